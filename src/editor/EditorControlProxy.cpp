/*
 * Forwards each control operation to the target by wrapping it in a lambda and handing that to
 * call, which runs it on the control's thread and brings back the result or exception. The lambdas
 * capture arguments by reference, which holds only because the calling thread waits until the run
 * is over.
 */
#include "editor/EditorControlProxy.h"

namespace plumet {

// The string comes back by value, so the caller holds a result of its own once the control's
// thread moves on.
cws::UnicodeString TEditorControlProxy::GetText() const { return call([&] { return target_.GetText(); }); }
void TEditorControlProxy::SetText(const cws::UnicodeString& text) { call([&] { target_.SetText(text); }); }
void TEditorControlProxy::Clear() { call([&] { target_.Clear(); }); }
int32_t TEditorControlProxy::LineCount() const { return call([&] { return target_.LineCount(); }); }
cws::UnicodeString TEditorControlProxy::GetLine(int32_t index) const { return call([&] { return target_.GetLine(index); }); }
void TEditorControlProxy::PutLine(int32_t index, const cws::UnicodeString& text) { call([&] { target_.PutLine(index, text); }); }
void TEditorControlProxy::AddLine(const cws::UnicodeString& text) { call([&] { target_.AddLine(text); }); }
void TEditorControlProxy::DeleteLine(int32_t index) { call([&] { target_.DeleteLine(index); }); }
int32_t TEditorControlProxy::CaretX() const { return call([&] { return target_.CaretX(); }); }
int32_t TEditorControlProxy::CaretY() const { return call([&] { return target_.CaretY(); }); }
void TEditorControlProxy::SetCaretX(int32_t column) { call([&] { target_.SetCaretX(column); }); }
void TEditorControlProxy::SetCaretY(int32_t line) { call([&] { target_.SetCaretY(line); }); }
void TEditorControlProxy::SetCaretXY(TTextPos pos) { call([&] { target_.SetCaretXY(pos); }); }
TTextPos TEditorControlProxy::BlockBegin() const { return call([&] { return target_.BlockBegin(); }); }
TTextPos TEditorControlProxy::BlockEnd() const { return call([&] { return target_.BlockEnd(); }); }
void TEditorControlProxy::SetBlockBegin(TTextPos pos) { call([&] { target_.SetBlockBegin(pos); }); }
void TEditorControlProxy::SetBlockEnd(TTextPos pos) { call([&] { target_.SetBlockEnd(pos); }); }
cws::UnicodeString TEditorControlProxy::SelText() const { return call([&] { return target_.SelText(); }); }
void TEditorControlProxy::SetSelText(const cws::UnicodeString& text) { call([&] { target_.SetSelText(text); }); }
// All three arguments, the data variant included, stay in the caller's frame while the command
// runs.
void TEditorControlProxy::ExecuteCommand(TEditorCommand command, char16_t character, const TCommandData& data) {
    call([&] { target_.ExecuteCommand(command, character, data); });
}
// Begin and end are separate trips: the control's thread is free in between and may handle other
// work while the block is open.
void TEditorControlProxy::BeginUndoBlock() { call([&] { target_.BeginUndoBlock(); }); }
// An EAssertionFailed for an unopened block is caught on the control's thread and raised again
// here.
void TEditorControlProxy::EndUndoBlock() { call([&] { target_.EndUndoBlock(); }); }
void TEditorControlProxy::SetHighlighter(THighlighter* highlighter) { call([&] { target_.SetHighlighter(highlighter); }); }

} // namespace plumet
