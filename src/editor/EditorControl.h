// The editor control as the rest of the system sees it: the page pane, the macro pane and the
// message pane all are one of these. Two implementations exist, the in-memory control here and the
// window's control; one conformance suite holds them to the rules written below.
#pragma once

#include <cstdint>
#include <variant>

#include "editor/EditorCommands.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsUnicodeString.h"

namespace plumet {

// Opaque here: the control hands it to its painting and never looks inside.
class THighlighter;

// A caret or selection position. Both count from 1; columns count UTF-16 code units.
struct TTextPos {
    int32_t Char = 1;
    int32_t Line = 1;

    friend bool operator==(const TTextPos&, const TTextPos&) = default;
};

// What some commands take besides their code: a position (ecGotoXY, ecSelGotoXY) or a text
// (ecString, ecImeStr). Commands given data of another kind ignore it.
using TCommandData = std::variant<std::monostate, TTextPos, cws::UnicodeString>;

// Raised by a control whose caller broke its protocol, such as ending an undo block that was never
// begun. Callers that can tell the user something better catch exactly this.
class EAssertionFailed : public cws::Exception {
public:
    using Exception::Exception;
    std::u16string_view ClassName() const noexcept override { return u"EAssertionFailed"; }
};

class TEditorControl {
public:
    virtual ~TEditorControl() = default;

    // Whole text: lines joined by CR LF with no break after the last one. Setting splits at CR LF,
    // CR, LF and U+2028; a text ending in a break gets an empty last line, so the text read back
    // equals a text set with CR LF breaks. Setting the empty text, and clearing, leave no lines at all.
    // Both leave one caret at (1, 1) without a selection.
    virtual cws::UnicodeString GetText() const = 0;
    virtual void SetText(const cws::UnicodeString& text) = 0;
    virtual void Clear() = 0;

    // Line list, indexed from 0; lines never contain breaks. Reading outside the list gives the
    // empty string; putting or deleting outside it raises cws::EListError and changes nothing. A text
    // put or added that contains breaks becomes several lines. Adding to an empty page makes line 0.
    virtual int32_t LineCount() const = 0;
    virtual cws::UnicodeString GetLine(int32_t index) const = 0;
    virtual void PutLine(int32_t index, const cws::UnicodeString& text) = 0;
    virtual void AddLine(const cws::UnicodeString& text) = 0;
    virtual void DeleteLine(int32_t index) = 0;

    // Caret. Setting leaves one caret without a selection. A line beyond the last is taken as the
    // last and one below 1 as 1; a column beyond the end of its line as one past the end and one
    // below 1 as 1. Setting the line keeps the column, setting the column keeps the line.
    virtual int32_t CaretX() const = 0;
    virtual int32_t CaretY() const = 0;
    virtual void SetCaretX(int32_t column) = 0;
    virtual void SetCaretY(int32_t line) = 0;
    virtual void SetCaretXY(TTextPos pos) = 0;

    // The active selection. BlockBegin is the earlier end and BlockEnd the later one, both the
    // caret when nothing is selected. Setting the begin makes an empty selection there, caret
    // included; setting the end then extends it from there to the end given, where the caret goes.
    // Positions are limited as the caret's are. Writing the selected text replaces the selection (or
    // inserts at the caret) and leaves the caret after the text written, without a selection.
    virtual TTextPos BlockBegin() const = 0;
    virtual TTextPos BlockEnd() const = 0;
    virtual void SetBlockBegin(TTextPos pos) = 0;
    virtual void SetBlockEnd(TTextPos pos) = 0;
    virtual cws::UnicodeString SelText() const = 0;
    virtual void SetSelText(const cws::UnicodeString& text) = 0;

    // Runs an editor command. ecCancelSelections removes a single selection, leaving the caret where
    // it is, and of several selections keeps only the active one. ecCaretsAtLineEnds puts a caret at
    // the end of every line from the selection's first line to its last (without a selection, of
    // the caret's line), the last caret being the active one. ecUndo and ecRedo undo and redo.
    // Other codes do what their names say where they act on text, caret or selection; codes the
    // control does not know do nothing.
    virtual void ExecuteCommand(TEditorCommand command, char16_t character, const TCommandData& data) = 0;

    // Changes made between a begin and its end form one undo step; blocks nest, and only the
    // outermost end closes the step. Ending a block when none is open raises EAssertionFailed.
    virtual void BeginUndoBlock() = 0;
    virtual void EndUndoBlock() = 0;

    // The control colours its text with this highlighter from now on; null for none. Not owned.
    virtual void SetHighlighter(THighlighter* highlighter) = 0;
};

} // namespace plumet
