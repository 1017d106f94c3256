/*
 * Presents a Scintilla widget as an editor control with lines and columns counted from 1 and
 * columns in UTF-16 units, while the widget counts bytes of UTF-8. positionOf and textPosOf
 * convert between the two, and the control's own text changes go through replaceRange. Scintilla
 * reports one line even for an empty text, so oneEmptyLine_ records whether that text means one
 * empty line or none; replaceRange clears it, and callers that need it set it afterwards.
 */
#include "app/gui/QsciEditorControl.h"

#include <string>

#include <Qsci/qsciscintilla.h>

#include "app/gui/HighlighterLexer.h"
#include "app/gui/QtText.h"
#include "editor/MemoryEditorControl.h"

namespace plumet {

using cws::UnicodeString;

namespace {

// Every break the contract knows becomes CR LF, the widget's only kind.
UnicodeString withCrLfBreaks(std::u16string_view text) {
    std::u16string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n' || c == u'\u2028') {
            // Skips the second half of a pair, so "a\r\nb" keeps one break where "a\r\rb" gets
            // two.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            result += u"\r\n";
        } else {
            result += c;
        }
    }
    return UnicodeString(result);
}

std::string utf8Of(const UnicodeString& text) { return text.toUtf8(); }

} // namespace

TQsciEditorControl::TQsciEditorControl(QsciScintilla& widget) : widget_(widget) {
    widget_.setUtf8(true);
    widget_.setEolMode(QsciScintilla::EolWindows);
}

long TQsciEditorControl::send(unsigned int message, unsigned long wParam, long lParam) const {
    return widget_.SendScintilla(message, wParam, lParam);
}

long TQsciEditorControl::lineStart(int32_t line) const { return send(QsciScintilla::SCI_POSITIONFROMLINE, line); }
long TQsciEditorControl::lineEnd(int32_t line) const { return send(QsciScintilla::SCI_GETLINEENDPOSITION, line); }

long TQsciEditorControl::positionOf(TTextPos pos) const {
    // An empty text may count 0 lines, and clamp needs an upper bound no lower than 1.
    const int32_t count = std::max(LineCount(), 1);
    const int32_t line = std::clamp(pos.Line, 1, count) - 1;
    const long start = lineStart(line);
    const long end = lineEnd(line);
    const long units = send(QsciScintilla::SCI_COUNTCODEUNITS, start, end);
    const long column = std::clamp<long>(pos.Char, 1, units + 1) - 1;
    return send(QsciScintilla::SCI_POSITIONRELATIVECODEUNITS, start, column);
}

// The inverse of positionOf: in "éa" the byte position 2, after the two-byte é, is one unit into
// the line and so column 2.
TTextPos TQsciEditorControl::textPosOf(long position) const {
    const auto line = int32_t(send(QsciScintilla::SCI_LINEFROMPOSITION, position));
    const long units = send(QsciScintilla::SCI_COUNTCODEUNITS, lineStart(line), position);
    return {int32_t(units) + 1, line + 1};
}

UnicodeString TQsciEditorControl::GetText() const {
    // Pasted or typed text may carry other breaks than the widget's own.
    return withCrLfBreaks(FromQString(widget_.text()).view());
}

// One undo step, like every other change.
void TQsciEditorControl::SetText(const UnicodeString& text) {
    replaceRange(0, send(QsciScintilla::SCI_GETLENGTH), withCrLfBreaks(text.view()));
    send(QsciScintilla::SCI_GOTOPOS, 0);
}

// Leaves no lines at all: replaceRange clears oneEmptyLine_, so LineCount answers 0.
void TQsciEditorControl::Clear() { SetText({}); }

int32_t TQsciEditorControl::LineCount() const {
    if (send(QsciScintilla::SCI_GETLENGTH) == 0) return oneEmptyLine_ ? 1 : 0;
    return int32_t(send(QsciScintilla::SCI_GETLINECOUNT));
}

UnicodeString TQsciEditorControl::GetLine(int32_t index) const {
    // An index out of range reads as an empty string, whereas PutLine and DeleteLine throw through
    // checkIndex.
    if (index < 0 || index >= LineCount()) return {};
    const long start = lineStart(index), end = lineEnd(index);
    // The extra byte takes the terminating zero that Scintilla writes; the resize below drops it
    // again.
    std::string bytes(size_t(end - start) + 1, '\0');
    widget_.SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, start, end, bytes.data());
    bytes.resize(size_t(end - start));
    return UnicodeString::fromUtf8(bytes);
}

void TQsciEditorControl::checkIndex(int32_t index) const {
    if (index < 0 || index >= LineCount()) throw cws::EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// A read-only pane (the messages) is read-only to the user, not to the program.
void TQsciEditorControl::replaceRange(long from, long to, const UnicodeString& text) {
    const bool readOnly = widget_.isReadOnly();
    if (readOnly) widget_.setReadOnly(false);
    // Puts the read-only state back on leaving the function, also when an exception ends it early.
    struct TRestore {
        QsciScintilla& Widget;
        bool ReadOnly;
        ~TRestore() { Widget.setReadOnly(ReadOnly); }
    } restore{widget_, readOnly};
    const std::string bytes = utf8Of(text);
    send(QsciScintilla::SCI_SETTARGETRANGE, from, to);
    // The length is passed in bytes, so the text is not cut at a zero character. The buffer has to
    // live until this call returns.
    send(QsciScintilla::SCI_REPLACETARGET, long(bytes.size()), reinterpret_cast<long>(bytes.data()));
    oneEmptyLine_ = false;
}

void TQsciEditorControl::PutLine(int32_t index, const UnicodeString& text) {
    checkIndex(index);
    // Worked out before the replacement, which changes what LineCount sees. Emptying the sole line
    // "abc" leaves a text of length 0 that must still count as one line.
    const bool empty = LineCount() == 1 && text.isEmpty();
    replaceRange(lineStart(index), lineEnd(index), text);
    oneEmptyLine_ = empty;
}

void TQsciEditorControl::AddLine(const UnicodeString& text) {
    if (LineCount() == 0) {
        replaceRange(0, 0, text);
        oneEmptyLine_ = text.isEmpty();
        return;
    }
    const long end = send(QsciScintilla::SCI_GETLENGTH);
    // The break goes before the new line, so the text does not end in a spare one; an empty text
    // takes the line without a break, above.
    replaceRange(end, end, u"\r\n" + text);
}

void TQsciEditorControl::DeleteLine(int32_t index) {
    checkIndex(index);
    const int32_t count = LineCount();
    // The only line leaves an empty text, a line with a successor goes together with the break
    // after it, and the last line goes with the break before it: deleting index 1 of "a\r\nb"
    // leaves "a".
    if (count == 1) replaceRange(0, send(QsciScintilla::SCI_GETLENGTH), {});
    else if (index < count - 1) replaceRange(lineStart(index), lineStart(index + 1), {});
    else replaceRange(lineEnd(index - 1), lineEnd(index), {});
}

int32_t TQsciEditorControl::CaretX() const { return textPosOf(send(QsciScintilla::SCI_GETCURRENTPOS)).Char; }
int32_t TQsciEditorControl::CaretY() const { return textPosOf(send(QsciScintilla::SCI_GETCURRENTPOS)).Line; }
void TQsciEditorControl::SetCaretX(int32_t column) { SetCaretXY({column, CaretY()}); }
void TQsciEditorControl::SetCaretY(int32_t line) { SetCaretXY({CaretX(), line}); }
void TQsciEditorControl::SetCaretXY(TTextPos pos) { send(QsciScintilla::SCI_SETSEL, positionOf(pos), positionOf(pos)); }

TTextPos TQsciEditorControl::BlockBegin() const { return textPosOf(send(QsciScintilla::SCI_GETSELECTIONSTART)); }
TTextPos TQsciEditorControl::BlockEnd() const { return textPosOf(send(QsciScintilla::SCI_GETSELECTIONEND)); }
// Collapses the selection to this point and so sets the anchor that SetBlockEnd extends from; the
// beginning has to be set first.
void TQsciEditorControl::SetBlockBegin(TTextPos pos) { SetCaretXY(pos); }

void TQsciEditorControl::SetBlockEnd(TTextPos pos) {
    const long anchor = send(QsciScintilla::SCI_GETANCHOR);
    send(QsciScintilla::SCI_SETSEL, anchor, positionOf(pos));
}

UnicodeString TQsciEditorControl::SelText() const { return withCrLfBreaks(FromQString(widget_.selectedText()).view()); }

void TQsciEditorControl::SetSelText(const UnicodeString& text) {
    const long from = send(QsciScintilla::SCI_GETSELECTIONSTART), to = send(QsciScintilla::SCI_GETSELECTIONEND);
    const UnicodeString normalized = withCrLfBreaks(text.view());
    replaceRange(from, to, normalized);
    // The end is counted in bytes of the normalized text: "é" inserted at 10 puts the caret at 12.
    const long end = from + long(utf8Of(normalized).size());
    send(QsciScintilla::SCI_SETSEL, end, end);
}

// The in-memory control is the one definition of the commands: it gets the text and the
// selection, runs the command, and the widget takes back what changed. Undo, redo, the clipboard
// and zoom are the widget's own.
void TQsciEditorControl::ExecuteCommand(TEditorCommand command, char16_t character, const TCommandData& data) {
    switch (command) {
    case ecUndo:
        widget_.undo();
        oneEmptyLine_ = false;
        return;
    case ecRedo:
        widget_.redo();
        oneEmptyLine_ = false;
        return;
    case ecCopy: widget_.copy(); return;
    case ecCut: widget_.cut(); return;
    case ecPaste: widget_.paste(); return;
    case ecZoomIn: widget_.zoomIn(); return;
    case ecZoomOut: widget_.zoomOut(); return;
    case ecZoomReset: widget_.zoomTo(0); return;
    default: break;
    }
    TMemoryEditorControl model;
    const UnicodeString before = GetText();
    model.SetText(before);
    // GetText is empty both for no lines and for one empty line, so the model has to be told of
    // the latter.
    if (oneEmptyLine_) model.AddLine({});
    model.SetCarets(carets(), size_t(send(QsciScintilla::SCI_GETMAINSELECTION)));
    model.ExecuteCommand(command, character, data);
    const UnicodeString after = model.GetText();
    // A command that merely moves carets leaves the text equal, and no replacement enters the undo
    // history.
    if (after != before) {
        replaceRange(0, send(QsciScintilla::SCI_GETLENGTH), after);
        oneEmptyLine_ = after.isEmpty() && model.LineCount() == 1;
    }
    // Comes after the text, because the positions are resolved against the lines now in the
    // widget.
    setCarets(model.Carets(), model.MainCaret());
}

std::vector<TMemoryEditorControl::TCaret> TQsciEditorControl::carets() const {
    std::vector<TMemoryEditorControl::TCaret> result;
    const long count = send(QsciScintilla::SCI_GETSELECTIONS);
    for (long i = 0; i < count; ++i)
        result.push_back({textPosOf(send(QsciScintilla::SCI_GETSELECTIONNCARET, i)),
                          textPosOf(send(QsciScintilla::SCI_GETSELECTIONNANCHOR, i))});
    return result;
}

void TQsciEditorControl::setCarets(const std::vector<TMemoryEditorControl::TCaret>& carets, size_t main) {
    for (size_t i = 0; i < carets.size(); ++i) {
        const long caret = positionOf(carets[i].Caret), anchor = positionOf(carets[i].Anchor);
        // The first call drops the selections the widget had; the rest are added to it. Each
        // addition becomes the main one, so the main selection is chosen last.
        if (i == 0) send(QsciScintilla::SCI_SETSELECTION, caret, anchor);
        else send(QsciScintilla::SCI_ADDSELECTION, caret, anchor);
    }
    if (main < carets.size()) send(QsciScintilla::SCI_SETMAINSELECTION, main);
}

void TQsciEditorControl::SetHighlighter(THighlighter* highlighter) {
    highlighter_ = highlighter;
    if (!highlighter) {
        widget_.setLexer(nullptr);
        return;
    }
    // A highlighter's first use creates a null entry, which the reference lets the next line fill.
    // Later uses find the same lexer, which belongs to the widget as its parent.
    THighlighterLexer*& lexer = lexers_[highlighter];
    if (!lexer) lexer = new THighlighterLexer(*highlighter, widget_.font(), &widget_);
    widget_.setLexer(lexer);
}

void TQsciEditorControl::BeginUndoBlock() {
    ++undoDepth_;
    send(QsciScintilla::SCI_BEGINUNDOACTION);
}

void TQsciEditorControl::EndUndoBlock() {
    // An end without a matching begin is refused before the widget or the depth is touched.
    if (undoDepth_ == 0) throw EAssertionFailed("No undo block is open");
    --undoDepth_;
    send(QsciScintilla::SCI_ENDUNDOACTION);
}

} // namespace plumet
