// The conformance suite for every control of this program: the in-memory control, and the same
// control reached through the proxy from another thread.
#include "EditorControlConformance.h"
#include "ThreadedEditorControl.h"
#include "editor/MemoryEditorControl.h"

namespace plumet::test {

INSTANTIATE_TEST_SUITE_P(Memory, EditorControlConformance,
                         ::testing::Values(EditorControlFactory{"Memory", [] { return std::make_unique<TMemoryEditorControl>(); }}),
                         EditorControlFactory::Name);

INSTANTIATE_TEST_SUITE_P(Proxy, EditorControlConformance,
                         ::testing::Values(EditorControlFactory{"Proxy", [] { return std::make_unique<TThreadedControl>(); }}),
                         EditorControlFactory::Name);

} // namespace plumet::test
