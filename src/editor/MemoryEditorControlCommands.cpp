// The editor commands of the in-memory control. Movement and typing act at every caret; commands
// that work on whole lines or on the clipboard use the active selection alone.
#include <algorithm>
#include <string_view>
#include <tuple>

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "editor/MemoryEditorControl.h"
#include "script/util/cwsUnicode.h"

namespace plumet {

using cws::UnicodeString;

namespace {

// The two strings pair up by index: matchingBracket finds a bracket in one and takes its partner
// from the same index in the other, so a new pair must go at the same place in both.
constexpr std::u16string_view openBrackets = u"([{<";
constexpr std::u16string_view closeBrackets = u")]}>";

// Classes compared by the word movements: a stretch of units of one class is crossed as a whole,
// so a run of punctuation counts as a stop of its own.
enum CharClass { ccSpace, ccWord, ccOther };

// Works on code points, not units, so a letter stored as a surrogate pair is swapped too. The
// mappings give one code point for one, so ß, which has no single capital there, stays as it is.
// Characters that are neither upper nor lower case pass through unchanged.
UnicodeString toggleCase(std::u16string_view text) {
    UnicodeString result;
    size_t i = 0;
    while (i < text.size()) {
        UChar32 c;
        // Moves i past the whole code point, by one unit or two. An unpaired surrogate comes out
        // as itself and is written back as one unit.
        U16_NEXT(text.data(), i, text.size(), c);
        if (u_isULowercase(c))
            c = u_toupper(c);
        else if (u_isUUppercase(c))
            c = u_tolower(c);
        // A code point takes at most two UTF-16 units; n ends up as 1 or 2.
        char16_t units[2];
        size_t n = 0;
        U16_APPEND_UNSAFE(units, n, c);
        result.append(std::u16string_view(units, n));
    }
    return result;
}

// ICU finds the word starts itself, as no break iterator is passed. Title case can be longer than
// its source (ß becomes Ss), so the first call tries a buffer of the source's length and a second
// call runs with the exact length if that was too small.
UnicodeString toTitleCase(std::u16string_view text) {
    if (text.empty()) return {};
    const auto length = int32_t(text.size());
    UErrorCode status = U_ZERO_ERROR;
    UnicodeString result;
    result.setLength(text.size());
    int32_t needed = u_strToTitle(result.mutableData(), length, text.data(), length, nullptr, "", &status);
    // On overflow ICU still returns the full length: for ß the first call has room for 1 unit and
    // reports 2. The status must be reset first, since ICU functions return at once when handed a
    // failure.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        result.setLength(size_t(needed));
        needed = u_strToTitle(result.mutableData(), needed, text.data(), length, nullptr, "", &status);
    }
    // A result that exactly fills the buffer leaves no room for a terminator, which is a warning
    // and not a failure. On a real failure the text comes back unchanged, so the caller never
    // replaces text with a half-filled buffer.
    if (U_FAILURE(status)) return UnicodeString(text);
    result.setLength(size_t(needed));
    return result;
}

// The default branch stands for ecTitleCase: changeCase is called from runCommand with the four
// case commands alone.
UnicodeString mapCase(TEditorCommand command, std::u16string_view text) {
    switch (command) {
    case ecUpperCase: return cws::toUpperCase(text);
    case ecLowerCase: return cws::toLowerCase(text);
    case ecToggleCase: return toggleCase(text);
    default: return toTitleCase(text);
    }
}

} // namespace

// One switch for every command: movements go to move or moveTo, deletions to
// deleteEachSelectionOr, insertions mostly to replaceEachSelection. A command whose data is
// missing or of the wrong kind does nothing.
void TMemoryEditorControl::runCommand(TEditorCommand command, char16_t character, const TCommandData& data) {
    // The flag is cleared for every command and set again only by selectColumn. So a run of column
    // commands grows one rectangle, and any other command in between makes the next one start
    // afresh from the active selection.
    const bool continuingColumn = columnMode_;
    columnMode_ = false;
    // Null unless the data holds that very alternative, so the cases below test the pointer before
    // using it.
    const auto* text = std::get_if<UnicodeString>(&data);
    const auto* target = std::get_if<TTextPos>(&data);
    // A reference into state_.selections: once a case has edited the text or replaced the list, it
    // has to ask mainSelection() again instead of reading this.
    const Selection& main = mainSelection();

    switch (command) {
    // With text selected, Left and Right only drop the selection and stop at its near edge,
    // without a further step. The other plain movements start from the caret's end of the
    // selection.
    case ecLeft: move(&TMemoryEditorControl::left, false, true); break;
    case ecRight: move(&TMemoryEditorControl::right, false, false, true); break;
    case ecUp: move(&TMemoryEditorControl::up, false); break;
    case ecDown: move(&TMemoryEditorControl::down, false); break;
    case ecWordLeft: move(&TMemoryEditorControl::wordLeft, false); break;
    case ecWordRight: move(&TMemoryEditorControl::wordRight, false); break;
    case ecLineStart: move(&TMemoryEditorControl::lineStart, false); break;
    case ecLineEnd: move(&TMemoryEditorControl::lineEnd, false); break;
    case ecPageUp: move(&TMemoryEditorControl::pageUp, false); break;
    case ecPageDown: move(&TMemoryEditorControl::pageDown, false); break;
    case ecPageLeft: move(&TMemoryEditorControl::pageLeft, false); break;
    case ecPageRight: move(&TMemoryEditorControl::pageRight, false); break;
    case ecPageTop: move(&TMemoryEditorControl::pageTop, false); break;
    case ecPageBottom: move(&TMemoryEditorControl::pageBottom, false); break;
    case ecEditorTop: move(&TMemoryEditorControl::editorTop, false); break;
    case ecEditorBottom: move(&TMemoryEditorControl::editorBottom, false); break;
    // The target is 1-based and may lie outside the text; clampPos turns it into a 0-based
    // position before the caret goes there.
    case ecGotoXY: if (target) moveTo(clampPos(*target), false); break;

    case ecSelLeft: move(&TMemoryEditorControl::left, true); break;
    case ecSelRight: move(&TMemoryEditorControl::right, true); break;
    case ecSelUp: move(&TMemoryEditorControl::up, true); break;
    case ecSelDown: move(&TMemoryEditorControl::down, true); break;
    case ecSelWordLeft: move(&TMemoryEditorControl::wordLeft, true); break;
    case ecSelWordRight: move(&TMemoryEditorControl::wordRight, true); break;
    case ecSelLineStart: move(&TMemoryEditorControl::lineStart, true); break;
    case ecSelLineEnd: move(&TMemoryEditorControl::lineEnd, true); break;
    case ecSelPageUp: move(&TMemoryEditorControl::pageUp, true); break;
    case ecSelPageDown: move(&TMemoryEditorControl::pageDown, true); break;
    case ecSelPageLeft: move(&TMemoryEditorControl::pageLeft, true); break;
    case ecSelPageRight: move(&TMemoryEditorControl::pageRight, true); break;
    case ecSelPageTop: move(&TMemoryEditorControl::pageTop, true); break;
    case ecSelPageBottom: move(&TMemoryEditorControl::pageBottom, true); break;
    case ecSelEditorTop: move(&TMemoryEditorControl::editorTop, true); break;
    case ecSelEditorBottom: move(&TMemoryEditorControl::editorBottom, true); break;
    case ecSelGotoXY: if (target) moveTo(clampPos(*target), true); break;

    case ecSelColumnLeft:
    case ecSelColumnRight:
    case ecSelColumnUp:
    case ecSelColumnDown:
    case ecSelColumnPageUp:
    case ecSelColumnPageDown: selectColumn(command, continuingColumn); break;

    case ecSelWord: {
        const auto [from, to] = wordAt(main.caret);
        setSingle(from, to);
        break;
    }
    case ecSelectAll: setSingle(Pos{}, endPos()); break;

    // Copying or cutting with nothing selected leaves the clipboard as it was, so an earlier copy
    // can still be pasted.
    case ecCopy:
        if (!main.empty()) clipboard_ = SelText();
        break;
    case ecCut:
        if (!main.empty()) {
            // The text is saved before the edit removes it, and the selection is fetched again
            // after keepMainOnly, which may change the list that main refers to.
            clipboard_ = SelText();
            keepMainOnly();
            const Pos at = edit(mainSelection().start(), mainSelection().end(), {});
            setSingle(at, at);
        }
        break;
    case ecPaste:
        // With an empty clipboard the selections are left alone; replacing them by nothing would
        // delete them.
        if (!clipboard_.isEmpty()) replaceEachSelection(clipboard_.view());
        break;

    case ecInsertMode: overwrite_ = false; break;
    case ecOverwriteMode: overwrite_ = true; break;
    case ecToggleMode: overwrite_ = !overwrite_; break;

    case ecMatchBracket:
    case ecSelMatchBracket:
        if (const std::optional<Pos> match = matchingBracket(main.caret)) moveTo(*match, command == ecSelMatchBracket);
        break;

    case ecGotoMarker0: case ecGotoMarker1: case ecGotoMarker2: case ecGotoMarker3: case ecGotoMarker4:
    case ecGotoMarker5: case ecGotoMarker6: case ecGotoMarker7: case ecGotoMarker8: case ecGotoMarker9:
        // The subtraction gives an index from 0 to 9 only while the ten codes are consecutive; the
        // same holds for the set commands. A marker never set leaves the caret where it is.
        if (const std::optional<Pos> marker = markers_[size_t(command - ecGotoMarker0)]) moveTo(*marker, false);
        break;
    case ecSetMarker0: case ecSetMarker1: case ecSetMarker2: case ecSetMarker3: case ecSetMarker4:
    case ecSetMarker5: case ecSetMarker6: case ecSetMarker7: case ecSetMarker8: case ecSetMarker9:
        markers_[size_t(command - ecSetMarker0)] = main.caret;
        break;

    // The flag must agree with the movement: true where it goes towards the end of the text, false
    // where it goes back. It decides which end of the deleted range is the caret.
    case ecDeleteLastChar: deleteEachSelectionOr(&TMemoryEditorControl::left, false); break;
    case ecDeleteChar: deleteEachSelectionOr(&TMemoryEditorControl::right, true); break;
    case ecDeleteWord: deleteEachSelectionOr(&TMemoryEditorControl::wordRight, true); break;
    case ecDeleteLastWord: deleteEachSelectionOr(&TMemoryEditorControl::wordLeft, false); break;
    case ecDeleteBOL: deleteEachSelectionOr(&TMemoryEditorControl::lineStart, false); break;
    case ecDeleteEOL: deleteEachSelectionOr(&TMemoryEditorControl::lineEnd, true); break;
    case ecDeleteLine: deleteLines(); break;
    // makeEmpty takes away the lines themselves, as a page with no lines differs from one with a
    // single empty line; the caret is then put at the start.
    case ecClearAll:
        makeEmpty();
        setSingle(Pos{}, Pos{});
        break;
    case ecLineBreak: replaceEachSelection(u"\r\n"); break;
    case ecInsertLine: insertLineKeepingCaret(); break;
    case ecChar: typeCharacter(character); break;
    case ecImeStr:
    case ecString:
        if (text && !text->isEmpty()) replaceEachSelection(text->view());
        break;

    case ecBlockIndent: indentLines(); break;
    case ecBlockUnindent:
    case ecShiftTab: unindentLines(); break;
    // The active selection decides for all: if it spans lines, its lines are indented; otherwise
    // the tab replaces the selection at every caret.
    case ecTab:
        if (main.start().line != main.end().line)
            indentLines();
        else
            replaceEachSelection(u"\t");
        break;

    case ecUpperCase:
    case ecLowerCase:
    case ecToggleCase:
    case ecTitleCase: changeCase(command); break;

    case ecCopyLineUp: copyLines(false); break;
    case ecCopyLineDown: copyLines(true); break;
    case ecMoveLineUp: moveLines(false); break;
    case ecMoveLineDown: moveLines(true); break;

    case ecCancelSelections: cancelSelections(); break;
    case ecDeleteSelections: replaceEachSelection({}); break;
    case ecSelMatchingText: selectMatchingText(); break;
    case ecCaretsAtLineEnds: caretsAtLineEnds(); break;

    default:
        // Scrolling, zoom, focus, folding, help, comments, change navigation, completion and the
        // host's own codes need a window or a language; so do codes no control knows.
        break;
    }
}

// ---- Movement ----------------------------------------------------------------------------------

// Moves every caret. Without extending, a selection collapses: to its start or end where the
// movement asks for it, else to where its caret moves.
void TMemoryEditorControl::move(Movement movement, bool extend, bool collapseToStart, bool collapseToEnd) {
    // The movement is always reckoned from the caret's end, never from the anchor. With extend the
    // anchor stays, so the selection grows or shrinks, and it may turn round when the caret passes
    // the anchor.
    for (Selection& selection : state_.selections) {
        Pos caret;
        if (!extend && !selection.empty() && collapseToStart)
            caret = selection.start();
        else if (!extend && !selection.empty() && collapseToEnd)
            caret = selection.end();
        else
            caret = (this->*movement)(selection.caret);
        selection.caret = caret;
        if (!extend) selection.anchor = caret;
    }
    // Carets can meet: from columns 3 and 7 of one line, both land on column 0 at line start. The
    // list is therefore put in order once all have moved.
    normalizeSelections();
}

// A jump to one given place makes no sense for several carets, so the others are dropped. The
// caller passes a position that is already within the text.
void TMemoryEditorControl::moveTo(Pos pos, bool extend) {
    keepMainOnly();
    mainSelection().caret = pos;
    if (!extend) mainSelection().anchor = pos;
}

// A surrogate pair is one character to the caret.
TMemoryEditorControl::Pos TMemoryEditorControl::left(Pos p) const {
    // Column 0 steps to the end of the line above, so the line break counts as one character. At
    // the start of the text the position comes back unchanged, which makes a backward delete there
    // an empty edit.
    if (p.col > 0) {
        const bool pair = p.col >= 2 && U16_IS_TRAIL(charAt({p.line, p.col - 1})) && U16_IS_LEAD(charAt({p.line, p.col - 2}));
        return {p.line, p.col - (pair ? 2 : 1)};
    }
    if (p.line > 0) return {p.line - 1, lineLength(p.line - 1)};
    return p;
}

TMemoryEditorControl::Pos TMemoryEditorControl::right(Pos p) const {
    const int32_t length = lineLength(p.line);
    if (p.col < length) {
        // The second unit is looked at only if it is still in the line; a lone lead surrogate at
        // the line's end is a step of one.
        const bool pair = p.col + 1 < length && U16_IS_LEAD(charAt(p)) && U16_IS_TRAIL(charAt({p.line, p.col + 1}));
        return {p.line, p.col + (pair ? 2 : 1)};
    }
    if (p.line + 1 < LineCount()) return {p.line + 1, 0};
    return p;
}

// The column is cut to the shorter line and not remembered: from column 10 over a line of 3 units,
// the caret goes on in column 3.
TMemoryEditorControl::Pos TMemoryEditorControl::up(Pos p) const {
    if (p.line == 0) return p;
    return {p.line - 1, std::min(p.col, lineLength(p.line - 1))};
}

TMemoryEditorControl::Pos TMemoryEditorControl::down(Pos p) const {
    if (p.line + 1 >= LineCount()) return p;
    return {p.line + 1, std::min(p.col, lineLength(p.line + 1))};
}

// Judges single units. Both halves of a surrogate pair count as word characters, so a run never
// ends between them.
int TMemoryEditorControl::charClass(char16_t c) const {
    if (c == u' ' || c == u'\t' || u_isUWhiteSpace(c)) return ccSpace;
    if (c == u'_' || U16_IS_SURROGATE(c) || u_isalnum(c)) return ccWord;
    return ccOther;
}

// To the start of the next word: over the rest of this word (or run of punctuation), then over
// the spaces after it; at a line end, to the next line.
TMemoryEditorControl::Pos TMemoryEditorControl::wordRight(Pos p) const {
    // In "foo, bar" the stops from column 0 are 3 (the comma is another class), then 5 (over the
    // comma and the space), then 8. Trailing spaces are crossed up to the line's end, and the next
    // call goes to the line below.
    const int32_t length = lineLength(p.line);
    if (p.col >= length) return p.line + 1 < LineCount() ? Pos{p.line + 1, 0} : p;
    auto classAt = [this, &p](int32_t col) { return charClass(charAt({p.line, col})); };
    int32_t col = p.col;
    const int cls = classAt(col);
    if (cls != ccSpace)
        while (col < length && classAt(col) == cls) ++col;
    while (col < length && classAt(col) == ccSpace) ++col;
    return {p.line, col};
}

// The mirror of wordRight: first the spaces before the caret, then the run before them. In "foo,
// bar" column 5 leads to 3 and then to 0. From column 0 it goes just to the end of the line above,
// not on to that line's last word.
TMemoryEditorControl::Pos TMemoryEditorControl::wordLeft(Pos p) const {
    if (p.col == 0) return p.line > 0 ? Pos{p.line - 1, lineLength(p.line - 1)} : p;
    auto classBefore = [this, &p](int32_t col) { return charClass(charAt({p.line, col - 1})); };
    int32_t col = p.col;
    while (col > 0 && classBefore(col) == ccSpace) --col;
    if (col > 0) {
        const int cls = classBefore(col);
        while (col > 0 && classBefore(col) == cls) --col;
    }
    return {p.line, col};
}

TMemoryEditorControl::Pos TMemoryEditorControl::lineStart(Pos p) const { return {p.line, 0}; }
TMemoryEditorControl::Pos TMemoryEditorControl::lineEnd(Pos p) const { return {p.line, lineLength(p.line)}; }

TMemoryEditorControl::Pos TMemoryEditorControl::pageUp(Pos p) const {
    const int32_t line = std::max(0, p.line - LinesInPage);
    return {line, std::min(p.col, lineLength(line))};
}

TMemoryEditorControl::Pos TMemoryEditorControl::pageDown(Pos p) const {
    const int32_t line = std::max(0, std::min(LineCount() - 1, p.line + LinesInPage));
    return {line, std::min(p.col, lineLength(line))};
}

TMemoryEditorControl::Pos TMemoryEditorControl::pageLeft(Pos p) const { return {p.line, std::max(0, p.col - CharsInPage)}; }

TMemoryEditorControl::Pos TMemoryEditorControl::pageRight(Pos p) const {
    return {p.line, std::min(lineLength(p.line), p.col + CharsInPage)};
}

TMemoryEditorControl::Pos TMemoryEditorControl::pageTop(Pos p) const { return {0, std::min(p.col, lineLength(0))}; }

TMemoryEditorControl::Pos TMemoryEditorControl::pageBottom(Pos p) const {
    const int32_t last = std::max(0, LineCount() - 1);
    return {last, std::min(p.col, lineLength(last))};
}

TMemoryEditorControl::Pos TMemoryEditorControl::editorTop(Pos) const { return {}; }
TMemoryEditorControl::Pos TMemoryEditorControl::editorBottom(Pos) const { return endPos(); }

// The word the caret stands in or just after; an empty range at the caret outside any word.
std::pair<TMemoryEditorControl::Pos, TMemoryEditorControl::Pos> TMemoryEditorControl::wordAt(Pos p) const {
    // Grows in both directions from the caret without leaving the line. In "foo, bar" column 3
    // gives 0 to 3, as the word ends there; column 4, between comma and space, gives an empty
    // range, which callers test for.
    int32_t from = p.col, to = p.col;
    const int32_t length = lineLength(p.line);
    while (from > 0 && charClass(charAt({p.line, from - 1})) == ccWord) --from;
    while (to < length && charClass(charAt({p.line, to})) == ccWord) ++to;
    return {{p.line, from}, {p.line, to}};
}

// Before a bracket, the caret goes before its partner; else, after a bracket, after its partner.
std::optional<TMemoryEditorControl::Pos> TMemoryEditorControl::matchingBracket(Pos p) const {
    // Walks from the bracket towards its partner, forward from an opening one and back from a
    // closing one, across lines. Only the two brackets of this kind are counted; other kinds in
    // between are passed over. Gives nothing if the position holds no bracket or the text ends
    // first.
    auto partner = [this](Pos at) -> std::optional<Pos> {
        const char16_t c = charAt(at);
        // The caret may stand behind the last character of its line, where there is no character
        // to look at.
        if (c == 0) return std::nullopt;
        size_t kind = openBrackets.find(c);
        const bool forward = kind != std::u16string_view::npos;
        if (!forward) kind = closeBrackets.find(c);
        if (kind == std::u16string_view::npos) return std::nullopt;
        const char16_t same = c;
        const char16_t other = forward ? closeBrackets[kind] : openBrackets[kind];
        // Inner pairs still open. In "(a(b)c)" from column 0, the bracket at 2 raises it to 1, the
        // one at 4 lowers it to 0, and the one at 6 finds it at 0 and is the partner.
        int depth = 0;
        Pos q = at;
        while (true) {
            if (forward) {
                if (q.col + 1 < lineLength(q.line)) {
                    ++q.col;
                } else {
                    // Empty lines have no column to stand on, so they are skipped; running off the
                    // page ends the search.
                    do {
                        if (++q.line >= LineCount()) return std::nullopt;
                    } while (lineLength(q.line) == 0);
                    q.col = 0;
                }
            } else {
                if (q.col > 0) {
                    --q.col;
                } else {
                    do {
                        if (--q.line < 0) return std::nullopt;
                    } while (lineLength(q.line) == 0);
                    q.col = lineLength(q.line) - 1;
                }
            }
            const char16_t d = charAt(q);
            if (d == same) {
                ++depth;
            } else if (d == other) {
                if (depth == 0) return q;
                --depth;
            }
        }
    };
    if (std::optional<Pos> match = partner(p)) return match;
    // The caret at column 7 of "(a(b)c)" has nothing after it, so the bracket at 6 is tried. Its
    // partner is at 0, and the caret goes behind it, to column 1.
    if (p.col > 0)
        if (std::optional<Pos> match = partner({p.line, p.col - 1})) return Pos{match->line, match->col + 1};
    return std::nullopt;
}

// ---- Editing -----------------------------------------------------------------------------------

void TMemoryEditorControl::typeCharacter(char16_t c) {
    // Control characters other than the tab are keys, not text.
    if (c < u' ' && c != u'\t') return;
    const std::u16string_view text(&c, 1);
    if (!overwrite_) {
        replaceEachSelection(text);
        return;
    }
    // Overwriting: a selection is replaced as a whole, while a bare caret swallows the character
    // after it, both units of a pair. At a line's end nothing is swallowed, so the line break
    // survives and the character is appended.
    for (size_t index : selectionsFromLast()) {
        // A copy, not a reference: edit moves the stored carets along with the text, while the
        // range here must stay as it was.
        const Selection selection = state_.selections[index];
        Pos to = selection.end();
        if (selection.empty() && to.col < lineLength(to.line)) to = right(to);
        const Pos end = edit(selection.start(), to, text);
        state_.selections[index] = {end, end};
    }
    normalizeSelections();
}

// Deletes each selection, or where there is none, the text between the caret and where the
// movement takes it.
void TMemoryEditorControl::deleteEachSelectionOr(Movement movement, bool forward) {
    // Going from the last selection to the first, an edit changes only text behind the selections
    // still to come, so their positions remain valid.
    for (size_t index : selectionsFromLast()) {
        const Selection selection = state_.selections[index];
        Pos from = selection.start(), to = selection.end();
        if (selection.empty()) {
            // Taken just before the edit, so the movement sees the text as the later deletions
            // left it. Where it cannot move, the range is empty and nothing is deleted.
            const Pos other = (this->*movement)(selection.caret);
            from = forward ? selection.caret : other;
            to = forward ? other : selection.caret;
        }
        const Pos at = edit(from, to, {});
        state_.selections[index] = {at, at};
    }
    normalizeSelections();
}

// Each selection gives way to a line break, but the caret stays in front of it. The start can be
// reused after the edit because the text before it has not changed.
void TMemoryEditorControl::insertLineKeepingCaret() {
    for (size_t index : selectionsFromLast()) {
        const Selection selection = state_.selections[index];
        edit(selection.start(), selection.end(), u"\r\n");
        state_.selections[index] = {selection.start(), selection.start()};
    }
    normalizeSelections();
}

// The lines the active selection covers; a selection ending at the very start of a line does not
// take that line.
std::pair<int32_t, int32_t> TMemoryEditorControl::selectedLines() const {
    const Selection& main = mainSelection();
    int32_t last = main.end().line;
    if (main.end().col == 0 && last > main.start().line) --last;
    return {main.start().line, last};
}

void TMemoryEditorControl::deleteLines() {
    keepMainOnly();
    if (lines_.empty()) return;
    // Read before the edit, which moves the selection.
    const auto [first, last] = selectedLines();
    const int32_t column = mainSelection().caret.col;
    const int32_t count = LineCount();
    if (first == 0 && last == count - 1)
        edit(Pos{}, endPos(), {});
    else if (last < count - 1)
        edit({first, 0}, {last + 1, 0}, {});
    else
        edit({first - 1, lineLength(first - 1)}, {last, lineLength(last)}, {});
    const int32_t line = std::min(first, LineCount() - 1);
    const Pos caret{line, std::min(column, lineLength(line))};
    setSingle(caret, caret);
}

void TMemoryEditorControl::copyLines(bool down) {
    keepMainOnly();
    if (lines_.empty()) return;
    const auto [first, last] = selectedLines();
    // Saved before the edit, which would carry the stored selection along with the text; the final
    // place is worked out from this copy.
    Selection selection = mainSelection();
    UnicodeString block = textBetween({first, 0}, {last, lineLength(last)});
    if (down) {
        const Pos end{last, lineLength(last)};
        edit(end, end, (u"\r\n" + block).view());
        const int32_t shift = last - first + 1;
        selection.anchor.line += shift;
        selection.caret.line += shift;
    } else {
        edit({first, 0}, {first, 0}, (block + u"\r\n").view());
    }
    setSingle(selection.anchor, selection.caret);
}

void TMemoryEditorControl::moveLines(bool down) {
    keepMainOnly();
    if (lines_.empty()) return;
    const auto [first, last] = selectedLines();
    // The block is already at the edge of the page and has no neighbour to change places with.
    if (down ? last + 1 >= LineCount() : first == 0) return;
    Selection selection = mainSelection();
    const UnicodeString block = textBetween({first, 0}, {last, lineLength(last)});
    // The block and its neighbour are swapped by one replacement over both, with one line break
    // between them as before. The page keeps its number of lines, and no line break has to be
    // added after the last line.
    if (down) {
        const UnicodeString below = lines_.line(last + 1);
        edit({first, 0}, {last + 1, lineLength(last + 1)}, (below + u"\r\n" + block).view());
    } else {
        const UnicodeString above = lines_.line(first - 1);
        edit({first - 1, 0}, {last, lineLength(last)}, (block + u"\r\n" + above).view());
    }
    // A selection ending at the start of the line below the block ends after the page's last line
    // once the block is moved to the bottom.
    const int32_t shift = down ? 1 : -1;
    auto shifted = [this, shift](Pos p) { return p.line + shift < LineCount() ? Pos{p.line + shift, p.col} : endPos(); };
    setSingle(shifted(selection.anchor), shifted(selection.caret));
}

// Tabs are typed into the text, so a level of indent is one tab.
void TMemoryEditorControl::indentLines() {
    keepMainOnly();
    const auto [first, last] = selectedLines();
    // Each insertion stays within its line, so the line numbers hold throughout the loop. The
    // selection is not set again here; edit moves it along with the text.
    for (int32_t line = first; line <= last; ++line) edit({line, 0}, {line, 0}, u"\t");
}

// One level out: a leading tab, or up to a tab's width of leading spaces.
void TMemoryEditorControl::unindentLines() {
    keepMainOnly();
    if (lines_.empty()) return;
    const auto [first, last] = selectedLines();
    for (int32_t line = first; line <= last; ++line) {
        // With a tab width of 4, six leading spaces lose four and two lose both. A leading tab
        // goes alone, and spaces behind it stay. The loop also stops at the first character that
        // is not a space, and a line without indent is not edited at all.
        int32_t count = 0;
        if (charAt({line, 0}) == u'\t')
            count = 1;
        else
            while (count < tabWidth_ && charAt({line, count}) == u' ') ++count;
        if (count > 0) edit({line, 0}, {line, count}, {});
    }
}

// Changes the case of each selection, or without one, of the word at the caret, which stays put.
void TMemoryEditorControl::changeCase(TEditorCommand command) {
    for (size_t index : selectionsFromLast()) {
        const Selection selection = state_.selections[index];
        if (selection.empty()) {
            const auto [from, to] = wordAt(selection.caret);
            // No word at this caret: it is left as it is, and the others are still dealt with.
            if (from == to) continue;
            const Pos end = edit(from, to, mapCase(command, textBetween(from, to).view()).view());
            // The column stays, unless the changed word is shorter and now ends before it.
            const Pos caret{selection.caret.line, std::min(selection.caret.col, end.col)};
            state_.selections[index] = {caret, caret};
        } else {
            const Pos from = selection.start();
            const Pos end = edit(from, selection.end(), mapCase(command, textBetween(from, selection.end()).view()).view());
            // The new length may differ from the old, so the far end comes from the edit. The
            // direction is kept, so that extending the selection later still moves the same end.
            const bool forward = selection.anchor < selection.caret;
            state_.selections[index] = forward ? Selection{from, end} : Selection{end, from};
        }
    }
    normalizeSelections();
}

// A rectangle from the corner where it began to the caret's line and column, one selection per
// line, cut at each line's end.
void TMemoryEditorControl::selectColumn(TEditorCommand command, bool continuing) {
    if (lines_.empty()) return;
    // A new rectangle starts from the active selection. A continued one uses the stored corners,
    // because the selections on the page have been cut to their lines and no longer show the
    // column aimed at.
    if (!continuing) {
        columnAnchor_ = mainSelection().anchor;
        columnCaret_ = mainSelection().caret;
    }
    Pos& caret = columnCaret_;
    const int32_t lastLine = LineCount() - 1;
    // The corners are kept from one command to the next, so they are brought back within the page
    // before any line's length is asked for.
    columnAnchor_.line = std::min(columnAnchor_.line, lastLine);
    caret.line = std::min(caret.line, lastLine);
    switch (command) {
    case ecSelColumnLeft: caret.col = std::max(0, caret.col - 1); break;
    case ecSelColumnRight: {
        // The caret may go as far right as the longest line in the rectangle, even where its own
        // line is shorter.
        int32_t widest = 0;
        for (int32_t line = std::min(columnAnchor_.line, caret.line); line <= std::max(columnAnchor_.line, caret.line); ++line)
            widest = std::max(widest, lineLength(line));
        caret.col = std::min(caret.col + 1, widest);
        break;
    }
    case ecSelColumnUp: caret.line = std::max(0, caret.line - 1); break;
    case ecSelColumnDown: caret.line = std::min(lastLine, caret.line + 1); break;
    case ecSelColumnPageUp: caret.line = std::max(0, caret.line - LinesInPage); break;
    default: caret.line = std::min(lastLine, caret.line + LinesInPage); break;
    }
    const int32_t first = std::min(columnAnchor_.line, caret.line);
    const int32_t last = std::max(columnAnchor_.line, caret.line);
    SelectionState state;
    // Built from top to bottom, so the list is in text order even when the rectangle grows
    // upwards. With the caret aimed at column 6, a line of 3 units gets its end at 3, and a longer
    // line below is reached at 6 again.
    for (int32_t line = first; line <= last; ++line) {
        const int32_t length = lineLength(line);
        state.selections.push_back({{line, std::min(columnAnchor_.col, length)}, {line, std::min(caret.col, length)}});
        // The caret's line is always the first or the last of the rectangle, so an active
        // selection is always found.
        if (line == caret.line) state.main = state.selections.size() - 1;
    }
    state_ = std::move(state);
    columnMode_ = true;
}

// Selects every occurrence of the selected text (of the word at the caret when nothing is
// selected); the selection it started from stays the active one.
void TMemoryEditorControl::selectMatchingText() {
    // A selection may span lines; the search runs over the whole text, line breaks included. With
    // neither a selection nor a word there is nothing to look for, and an empty needle would match
    // at the same place for ever.
    Pos from = mainSelection().start(), to = mainSelection().end();
    if (from == to) std::tie(from, to) = wordAt(mainSelection().caret);
    if (from == to) return;
    const UnicodeString needle = textBetween(from, to);
    const UnicodeString text = GetText();
    const std::u16string_view haystack = text.view();
    // Matches come in text order, so one walk over the lines turns their offsets into positions;
    // a line break counts two units, CR LF.
    int32_t line = 0;
    size_t lineStart = 0;
    auto posAt = [&](size_t offset) {
        while (line + 1 < LineCount() && offset > lineStart + size_t(lineLength(line))) {
            lineStart += size_t(lineLength(line)) + 2;
            ++line;
        }
        const size_t col = offset < lineStart ? 0 : std::min(offset - lineStart, size_t(lineLength(line)));
        return Pos{line, int32_t(col)};
    };
    SelectionState state;
    size_t at = 0;
    while ((at = haystack.find(needle.view(), at)) != std::u16string_view::npos) {
        const Pos start = posAt(at);
        state.selections.push_back({start, posAt(at + needle.length())});
        if (start == from) state.main = state.selections.size() - 1;
        // Continues behind the match, so matches do not overlap: "aa" is found in "aaaa" at 0 and
        // 2.
        at += needle.length();
    }
    if (state.selections.empty()) return;
    state_ = std::move(state);
}

void TMemoryEditorControl::caretsAtLineEnds() {
    if (lines_.empty()) {
        setSingle(Pos{}, Pos{});
        return;
    }
    // Unlike selectedLines, this takes in the last line even when the selection ends at its very
    // start. The other selections are dropped, and the caret on the last line becomes the active
    // one.
    const int32_t first = mainSelection().start().line;
    const int32_t last = mainSelection().end().line;
    SelectionState state;
    for (int32_t line = first; line <= last; ++line) {
        const Pos end{line, lineLength(line)};
        state.selections.push_back({end, end});
    }
    state.main = state.selections.size() - 1;
    state_ = std::move(state);
}

// Works in two steps: with several selections, the first call keeps the active one as it is, and
// the next drops its selection, leaving the caret in place.
void TMemoryEditorControl::cancelSelections() {
    if (state_.selections.size() > 1)
        keepMainOnly();
    else
        mainSelection().anchor = mainSelection().caret;
}

} // namespace plumet
