#include "api/EditorApi.h"

#include "editor/EditorControl.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsNumberText.h"

namespace plumet {

using cws::UnicodeString;

namespace {

TPoint toPoint(TTextPos pos) { return {pos.Char, pos.Line}; }

void cancelSelections(TEditorControl& edit) { edit.ExecuteCommand(ecCancelSelections, 0, {}); }

} // namespace

TEditorControl& TEditorApi::edit() const {
    if (!FEdit) throw cws::Exception("The editor object is not attached to an editor.");
    return *FEdit;
}

// Lines up to `line` exist afterwards: the page grows by the empty lines missing, added as one text
// of line breaks (one call of the control, not one per line). A line far beyond any page is refused
// before anything is allocated.
void TEditorApi::fill(int32_t line) {
    TEditorControl& control = edit();
    const int32_t count = control.LineCount();
    if (count >= line) return;
    if (line > kMaxPageLines)
        throw cws::Exception(u"Line " + cws::intToText(line) + u" is beyond the largest page (" +
                             cws::intToText(kMaxPageLines) + u" lines)");
    UnicodeString breaks;
    breaks.reserve(size_t(line - count - 1) * 2);
    for (int32_t missing = line - count; missing > 1; --missing) breaks += u"\r\n";
    control.AddLine(breaks);
}

// ---- Host side ---------------------------------------------------------------------------------

// The count goes down with each block ended, so that it matches the control even when the control
// fails half-way. A control that finds no block open has none left to end, and the next run must
// not inherit blocks that exist only in the count.
void TEditorApi::CloseUnclosedUndoBlock() {
    while (FUndoCount > 0) {
        try {
            FEdit->EndUndoBlock();
        } catch (const EAssertionFailed&) {
            FUndoCount = 0;
            throw;
        }
        --FUndoCount;
    }
}

// ---- Methods -----------------------------------------------------------------------------------

void TEditorApi::AppendTextAtLine(int32_t line, const UnicodeString& text) {
    if (line < 1) return;
    fill(line);
    edit().SetCaretY(line);
    edit().ExecuteCommand(ecCaretsAtLineEnds, 0, {});
    Insert(text);
}

void TEditorApi::BeginUndoBlock() {
    edit().BeginUndoBlock();
    ++FUndoCount;
}

void TEditorApi::DeleteLine(int32_t line) {
    TEditorControl& control = edit();
    if (line < 1 || line > control.LineCount()) return;
    control.DeleteLine(line - 1);
    MoveCaret(line, 1);
}

void TEditorApi::EndUndoBlock() {
    if (FUndoCount == 0) throw cws::Exception("Not begin undo block.");
    try {
        edit().EndUndoBlock();
    } catch (const EAssertionFailed&) {
        throw cws::Exception("Can not end undo block.");
    }
    --FUndoCount;
}

void TEditorApi::ExecuteCommand(int32_t command) {
    edit().ExecuteCommand(TEditorCommand(uint32_t(command) & 0xFFFF), 0, {});
}

UnicodeString TEditorApi::GetLine(int32_t line) const {
    const TEditorControl& control = edit();
    if (line < 1) return {};
    return control.GetLine(line - 1);
}

// Inserts at the caret and never over selected text. With several selections one cancel keeps the
// active one, selection and all, so a second cancel drops that selection too.
void TEditorApi::Insert(const UnicodeString& text) {
    TEditorControl& control = edit();
    cancelSelections(control);
    if (control.BlockBegin() != control.BlockEnd()) cancelSelections(control);
    control.SetSelText(text);
}

void TEditorApi::InsertLine(int32_t line, const UnicodeString& text) {
    if (line < 1) return;
    fill(line);
    MoveCaret(line, 1);
    edit().SetSelText(text + u"\r\n");
}

void TEditorApi::InsertTextAtLineStart(int32_t line, const UnicodeString& text) {
    if (line < 1) return;
    fill(line);
    MoveCaret(line, 1);
    Insert(text);
}

void TEditorApi::MoveCaret(int32_t line, int32_t column) {
    TEditorControl& control = edit();
    control.SetCaretY(line);
    control.SetCaretX(column);
}

void TEditorApi::SelectRange(int32_t startLine, int32_t startChar, int32_t endLine, int32_t endChar) {
    TEditorControl& control = edit();
    control.SetCaretXY({endChar, endLine});
    control.SetBlockBegin({startChar, startLine});
    control.SetBlockEnd({endChar, endLine});
}

void TEditorApi::SetLine(int32_t line, const UnicodeString& text) {
    if (line < 1) return;
    fill(line);
    edit().PutLine(line - 1, {});
    MoveCaret(line, 1);
    edit().SetSelText(text);
}

// ---- Properties --------------------------------------------------------------------------------

TPoint TEditorApi::BlockBegin() const { return toPoint(edit().BlockBegin()); }
TPoint TEditorApi::BlockEnd() const { return toPoint(edit().BlockEnd()); }
int32_t TEditorApi::CaretX() const { return edit().CaretX(); }
void TEditorApi::SetCaretX(int32_t value) { edit().SetCaretX(value); }
int32_t TEditorApi::CaretY() const { return edit().CaretY(); }
void TEditorApi::SetCaretY(int32_t value) { edit().SetCaretY(value); }
int32_t TEditorApi::LineCount() const { return edit().LineCount(); }
UnicodeString TEditorApi::SelText() const { return edit().SelText(); }
void TEditorApi::SetSelText(const UnicodeString& value) { edit().SetSelText(value); }
UnicodeString TEditorApi::Text() const { return edit().GetText(); }
void TEditorApi::SetText(const UnicodeString& value) { edit().SetText(value); }

} // namespace plumet
