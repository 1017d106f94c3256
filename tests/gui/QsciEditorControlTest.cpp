// The window's control passes the conformance suite that the in-memory control passes.
#include <memory>

#include <Qsci/qsciscintilla.h>

#include "../editor/EditorControlConformance.h"
#include "app/gui/QsciEditorControl.h"

namespace plumet::test {

namespace {

struct TWidgetHolder {
    std::unique_ptr<QsciScintilla> OwnWidget = std::make_unique<QsciScintilla>();
};

// The control with a widget of its own, made before the control and gone after it.
class TOwningQsciControl final : private TWidgetHolder, public TQsciEditorControl {
public:
    TOwningQsciControl() : TQsciEditorControl(*OwnWidget) {}
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Qsci, EditorControlConformance,
                         ::testing::Values(EditorControlFactory{"Qsci", [] { return std::make_unique<TOwningQsciControl>(); }}),
                         EditorControlFactory::Name);

} // namespace plumet::test
