/*
 * Keeps a text as a list of lines with one or more selections, and records its changes for undo.
 * Public operations that edit open a group, pass through edit, editSharing or makeEmpty, and reach
 * applyReplace, which changes the lines and moves selections and markers along. Each change is
 * recorded in the pending step, which becomes one undo step when the outermost group closes. Undo
 * and redo replay those changes through applyReplace and then restore the saved selections.
 * Inside, positions count from 0; clampPos and toTextPos convert at the contract's edge. A page
 * with no lines differs from one with a single empty line, and changes carry flags to keep the two
 * apart.
 */
#include "editor/MemoryEditorControl.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

#include "script/util/cwsExceptions.h"

namespace plumet {

using cws::UnicodeString;

// Holds an undo group open for one scope, so that the group is closed on an early return or an
// exception too.
class TMemoryEditorControl::EditGroup {
public:
    explicit EditGroup(TMemoryEditorControl& control) : control_(control) { control_.openGroup(); }
    // Edits may have pushed selections onto one another.
    ~EditGroup() {
        // Normalizing comes before closing, because closeGroup saves the selections as the step's
        // state after the change.
        control_.normalizeSelections();
        control_.closeGroup();
    }
    // A copy would close the group a second time and upset the depth count.
    EditGroup(const EditGroup&) = delete;
    EditGroup& operator=(const EditGroup&) = delete;

private:
    TMemoryEditorControl& control_;
};

// ---- Text access -------------------------------------------------------------------------------

UnicodeString TMemoryEditorControl::GetText() const { return lines_.joined(); }

int32_t TMemoryEditorControl::LineCount() const { return lines_.count(); }

UnicodeString TMemoryEditorControl::GetLine(int32_t index) const {
    if (index < 0 || index >= LineCount()) return {};
    return lines_.line(index);
}

// Answering 0 outside the list lets clampPos work on a page without lines, where it yields {0, 0}.
int32_t TMemoryEditorControl::lineLength(int32_t line) const {
    if (line < 0 || line >= LineCount()) return 0;
    return lines_.length(line);
}

TMemoryEditorControl::Pos TMemoryEditorControl::endPos() const {
    if (lines_.empty()) return {};
    const int32_t last = LineCount() - 1;
    return {last, lineLength(last)};
}

TMemoryEditorControl::Pos TMemoryEditorControl::clampPos(TTextPos pos) const {
    const int32_t count = LineCount();
    int32_t line = 0;
    if (pos.Line > 1 && count > 0) line = std::min(pos.Line, count) - 1;
    const int32_t length = lineLength(line);
    int32_t col = 0;
    if (pos.Char > 1) col = std::min(pos.Char - 1, length);
    return {line, col};
}

// Joins the pieces with CR LF, whatever breaks the text was set with. From {0, 2} to {2, 1} over
// the lines abc, de and fgh it gives c, de and f with a break between each. A range that is empty
// or runs backwards gives the empty string.
UnicodeString TMemoryEditorControl::textBetween(Pos from, Pos to) const {
    UnicodeString text;
    if (lines_.empty() || !(from < to)) return text;
    if (from.line == to.line) {
        lines_.appendTo(text, from.line, from.col, to.col);
        return text;
    }
    lines_.appendTo(text, from.line, from.col, lineLength(from.line));
    for (int32_t line = from.line + 1; line < to.line; ++line) {
        text.append(u"\r\n");
        lines_.appendTo(text, line, 0, lineLength(line));
    }
    text.append(u"\r\n");
    lines_.appendTo(text, to.line, 0, to.col);
    return text;
}

// Answers 0 outside the text, and also at the end of a line, where a caret may stand but no unit
// does.
char16_t TMemoryEditorControl::charAt(Pos pos) const {
    if (pos.line < 0 || pos.line >= LineCount() || pos.col < 0 || pos.col >= lineLength(pos.line)) return 0;
    return lines_.at(pos);
}

// ---- Changing text -----------------------------------------------------------------------------

void TMemoryEditorControl::materialize() {
    // Goes from no lines to one empty line. The change carries no text, only the flag for an empty
    // page before it, by which undo knows to remove the line again.
    if (!lines_.empty()) return;
    lines_.addFirstLine();
    record({Pos{}, Pos{}, Pos{}, {}, {}, true, false});
}

// Makes the string that the undo record keeps; a call that would change nothing returns before
// that.
TMemoryEditorControl::Pos TMemoryEditorControl::edit(Pos from, Pos to, std::u16string_view text) {
    if (from == to && text.empty()) return from;
    return editSharing(from, to, UnicodeString(text));
}

// Replaces a range and records it, returning the end of the new text. It needs an open group,
// which record asserts.
TMemoryEditorControl::Pos TMemoryEditorControl::editSharing(Pos from, Pos to, const UnicodeString& text) {
    if (from == to && text.isEmpty()) return from;
    materialize();
    // The text about to go must be read before applyReplace removes it.
    Change change{from, to, Pos{}, textBetween(from, to), text, false, false};
    change.insertedEnd = applyReplace(from, to, text.view());
    const Pos end = change.insertedEnd;
    record(std::move(change));
    return end;
}

void TMemoryEditorControl::makeEmpty() {
    if (lines_.empty()) return;
    const Pos end = endPos();
    Change change{Pos{}, end, Pos{}, textBetween(Pos{}, end), {}, false, true};
    // Removing the text before dropping the lines takes every selection and marker to {0, 0};
    // clearing the lines alone would leave them pointing at lines that are gone.
    applyReplace(Pos{}, end, {});
    lines_.clear();
    record(std::move(change));
}

// The one place where lines change. Returns the end of the text put in.
TMemoryEditorControl::Pos TMemoryEditorControl::applyReplace(Pos from, Pos to, std::u16string_view text) {
    // All positions are tracked with the range as it was before the change, so from and to still
    // mean the old text here.
    const Pos insertedEnd = lines_.replace(from, to, text);
    trackPositions(from, to, insertedEnd);
    columnMode_ = false;
    return insertedEnd;
}

// Positions keep to the text around them: before the change they stay, inside the replaced range
// they go to its start, after it they move with the text that follows.
void TMemoryEditorControl::trackPositions(Pos from, Pos to, Pos insertedEnd) {
    // Say {1, 2} to {1, 5} is replaced and the new text ends at {3, 1}. Then {1, 4} goes to {1,
    // 2}, {1, 7} goes to {3, 1 + (7 - 5)} = {3, 3}, and {4, 2} goes to {6, 2}.
    auto track = [&](Pos& p) {
        // A position exactly at an insertion point stays in front of the new text; callers that
        // want the caret behind it set it themselves.
        if (p <= from) return;
        if (p <= to) {
            p = from;
        } else if (p.line == to.line) {
            p = {insertedEnd.line, insertedEnd.col + (p.col - to.col)};
        } else {
            p.line += insertedEnd.line - to.line;
        }
    };
    for (Selection& selection : state_.selections) {
        track(selection.anchor);
        track(selection.caret);
    }
    for (std::optional<Pos>& marker : markers_)
        if (marker) track(*marker);
}

void TMemoryEditorControl::record(Change change) {
    if (replaying_) return;
    // A replacement by the same text makes no step and keeps the redo steps. The flags are
    // compared as well, since gaining or losing the single empty line changes no text.
    if (change.removed == change.inserted && change.emptyBefore == change.emptyAfter) return;
    assert(groupDepth_ > 0);
    // A new change ends the line of history that the redo steps belonged to, and their positions
    // would no longer fit the text.
    redoSteps_.clear();
    pending_.changes.push_back(std::move(change));
}

void TMemoryEditorControl::checkIndex(int32_t index) const {
    if (index < 0 || index >= LineCount())
        throw cws::EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// ---- Contract: whole text and line list --------------------------------------------------------

void TMemoryEditorControl::SetText(const UnicodeString& text) {
    // The group opens before the selections are reset, so undo brings back the ones from before.
    EditGroup group(*this);
    if (text.isEmpty())
        makeEmpty();
    else
        editSharing(Pos{}, endPos(), text);
    setSingle(Pos{}, Pos{});
}

void TMemoryEditorControl::Clear() {
    EditGroup group(*this);
    makeEmpty();
    setSingle(Pos{}, Pos{});
}

void TMemoryEditorControl::PutLine(int32_t index, const UnicodeString& text) {
    // Checked before the group opens, so a bad index raises with nothing changed.
    checkIndex(index);
    EditGroup group(*this);
    edit({index, 0}, {index, lineLength(index)}, text.view());
}

void TMemoryEditorControl::AddLine(const UnicodeString& text) {
    EditGroup group(*this);
    if (lines_.empty()) {
        materialize();
        edit(Pos{}, Pos{}, text.view());
        return;
    }
    const Pos end = endPos();
    UnicodeString added(u"\r\n");
    // The break goes in front of the new line, as the last line has none after it.
    added.append(text.view());
    edit(end, end, added.view());
}

void TMemoryEditorControl::DeleteLine(int32_t index) {
    checkIndex(index);
    EditGroup group(*this);
    const int32_t count = LineCount();
    // Deleting the only line leaves no lines rather than one empty line. Otherwise a line goes
    // with the break after it, and the last line, having none, goes with the break before it.
    if (count == 1)
        makeEmpty();
    else if (index < count - 1)
        edit({index, 0}, {index + 1, 0}, {});
    else
        edit({index - 1, lineLength(index - 1)}, {index, lineLength(index)}, {});
}

// ---- Contract: caret and selection -------------------------------------------------------------

int32_t TMemoryEditorControl::CaretX() const { return mainSelection().caret.col + 1; }
int32_t TMemoryEditorControl::CaretY() const { return mainSelection().caret.line + 1; }

void TMemoryEditorControl::SetCaretX(int32_t column) {
    const Pos p = clampPos({column, CaretY()});
    setSingle(p, p);
}

void TMemoryEditorControl::SetCaretY(int32_t line) {
    // The column kept is the current one, not one remembered from earlier: moving from column 10
    // to a line of 3 units gives column 4, and moving back leaves it at 4.
    const Pos p = clampPos({CaretX(), line});
    setSingle(p, p);
}

void TMemoryEditorControl::SetCaretXY(TTextPos pos) {
    const Pos p = clampPos(pos);
    setSingle(p, p);
}

TTextPos TMemoryEditorControl::BlockBegin() const { return toTextPos(mainSelection().start()); }
TTextPos TMemoryEditorControl::BlockEnd() const { return toTextPos(mainSelection().end()); }

void TMemoryEditorControl::SetBlockBegin(TTextPos pos) {
    const Pos p = clampPos(pos);
    setSingle(p, p);
}

void TMemoryEditorControl::SetBlockEnd(TTextPos pos) {
    // The anchor stays and only the caret moves. An end given before the anchor makes a backward
    // selection, of which BlockBegin then reports the position given.
    keepMainOnly();
    mainSelection().caret = clampPos(pos);
}

UnicodeString TMemoryEditorControl::SelText() const {
    return textBetween(mainSelection().start(), mainSelection().end());
}

void TMemoryEditorControl::SetSelText(const UnicodeString& text) {
    EditGroup group(*this);
    // Other selections are dropped first, so just the active one is replaced; the group has
    // already saved them for undo.
    keepMainOnly();
    const Pos end = edit(mainSelection().start(), mainSelection().end(), text.view());
    setSingle(end, end);
}

std::vector<TMemoryEditorControl::TCaret> TMemoryEditorControl::Carets() const {
    std::vector<TCaret> carets;
    for (const Selection& s : state_.selections) carets.push_back({toTextPos(s.caret), toTextPos(s.anchor)});
    return carets;
}

void TMemoryEditorControl::setSingle(Pos anchor, Pos caret) {
    state_ = SelectionState{{Selection{anchor, caret}}, 0};
    columnMode_ = false;
}

void TMemoryEditorControl::SetCarets(const std::vector<TCaret>& carets, size_t main) {
    // An empty list is ignored because there must be at least one selection to act as the main
    // one.
    if (carets.empty()) return;
    SelectionState state;
    for (const TCaret& caret : carets) state.selections.push_back({clampPos(caret.Anchor), clampPos(caret.Caret)});
    // Limited while the list still matches the caller's order; normalizing then finds the main
    // selection's new index.
    state.main = std::min(main, carets.size() - 1);
    state_ = std::move(state);
    columnMode_ = false;
    normalizeSelections();
}

void TMemoryEditorControl::keepMainOnly() {
    const Selection main = mainSelection();
    setSingle(main.anchor, main.caret);
}

// Sorts the selections into text order and merges those that overlap or share a caret, so that no
// text is ever edited twice by one command.
void TMemoryEditorControl::normalizeSelections() {
    struct Item {
        Selection selection;
        bool main;
    };
    std::vector<Item> items;
    for (size_t i = 0; i < state_.selections.size(); ++i) items.push_back({state_.selections[i], i == state_.main});
    // Selections with the same start keep their order, so the result does not depend on the sort.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.selection.start() < b.selection.start(); });
    std::vector<Item> merged;
    for (const Item& item : items) {
        if (!merged.empty()) {
            Item& last = merged.back();
            const Pos lastEnd = last.selection.end();
            const Pos start = item.selection.start();
            // Ranges that merely touch stay apart: columns 0 to 3 and 3 to 6 remain two. A bare
            // caret at 3 merges with either, and 2 to 6 with 4 to 9 becomes 2 to 9.
            if (start < lastEnd || (start == lastEnd && (item.selection.empty() || last.selection.empty()))) {
                const Pos from = last.selection.start();
                const Pos to = std::max(lastEnd, item.selection.end());
                // The merged selection faces the way the active one (or else the first one) faced.
                const Selection& facing = item.main ? item.selection : last.selection;
                const bool forward = !(facing.caret < facing.anchor);
                last.selection = forward ? Selection{from, to} : Selection{to, from};
                last.main = last.main || item.main;
                continue;
            }
        }
        merged.push_back(item);
    }
    state_.selections.clear();
    state_.main = 0;
    for (size_t i = 0; i < merged.size(); ++i) {
        state_.selections.push_back(merged[i].selection);
        if (merged[i].main) state_.main = i;
    }
}

// Editing at several selections goes from the last to the first, so that an edit never moves text
// that an edit still to come stands before.
std::vector<size_t> TMemoryEditorControl::selectionsFromLast() const {
    std::vector<size_t> order(state_.selections.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indexes and not the selections, so callers can write back to the right entry. Starts
    // {0, 5}, {2, 0} and {1, 3} give the order 1, 2, 0.
    std::sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return state_.selections[b].start() < state_.selections[a].start();
    });
    return order;
}

// Replaces every selection with the same text and leaves a caret after each copy. With carets at
// columns 0 and 2 and the text xy, the second is done first and lands at 4; the insertion at 0
// then moves it to 6 and leaves the first at 2.
void TMemoryEditorControl::replaceEachSelection(std::u16string_view text) {
    for (size_t index : selectionsFromLast()) {
        // Taken as a copy, since edit moves the stored selections while it runs.
        const Selection selection = state_.selections[index];
        const Pos end = edit(selection.start(), selection.end(), text);
        state_.selections[index] = {end, end};
    }
    normalizeSelections();
}

// ---- Contract: commands and undo ---------------------------------------------------------------

void TMemoryEditorControl::ExecuteCommand(TEditorCommand command, char16_t character, const TCommandData& data) {
    // Undo and redo stay outside an edit group, as they replay recorded steps instead of making a
    // new one.
    if (command == ecUndo) {
        undo();
        return;
    }
    if (command == ecRedo) {
        redo();
        return;
    }
    EditGroup group(*this);
    runCommand(command, character, data);
}

void TMemoryEditorControl::BeginUndoBlock() {
    openGroup();
    // Counts just the blocks opened by callers, while groupDepth_ counts edit groups too; the
    // check in EndUndoBlock relies on the difference.
    ++blockDepth_;
}

void TMemoryEditorControl::EndUndoBlock() {
    if (blockDepth_ == 0) throw EAssertionFailed("No undo block is open");
    --blockDepth_;
    closeGroup();
}

void TMemoryEditorControl::openGroup() {
    // An inner group joins the outer one's step; only the outermost saves the selections to return
    // to.
    if (groupDepth_++ > 0) return;
    pending_ = UndoStep{{}, state_, {}};
}

void TMemoryEditorControl::closeGroup() {
    // A group without changes leaves no step, so moving the caret alone cannot be undone.
    if (--groupDepth_ > 0 || pending_.changes.empty()) return;
    pending_.after = state_;
    undoSteps_.push_back(std::move(pending_));
    pending_ = UndoStep{};
}

void TMemoryEditorControl::undo() {
    // Undoing inside an open undo block first closes what the block holds so far as a step of its
    // own: undo then takes back the latest changes, as the user sees them.
    if (groupDepth_ > 0 && !pending_.changes.empty()) {
        pending_.after = state_;
        undoSteps_.push_back(std::move(pending_));
    }
    if (!undoSteps_.empty()) {
        UndoStep step = std::move(undoSteps_.back());
        undoSteps_.pop_back();
        replaying_ = true;
        // Taken backwards, because each change's positions refer to the text as the changes before
        // it left it.
        for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change) {
            // The change ended with no lines, so a first line is needed to put the removed text
            // back into.
            if (change->emptyAfter) lines_.addFirstLine();
            applyReplace(change->from, change->insertedEnd, change->removed.view());
            if (change->emptyBefore) lines_.clear();
        }
        replaying_ = false;
        // Comes after the replay, which has moved the current selections about.
        restore(step.before);
        redoSteps_.push_back(std::move(step));
    }
    // A block still open goes on with a fresh step that starts from the selections just restored.
    pending_ = UndoStep{{}, state_, {}};
}

void TMemoryEditorControl::redo() {
    if (!redoSteps_.empty()) {
        UndoStep step = std::move(redoSteps_.back());
        redoSteps_.pop_back();
        replaying_ = true;
        // Runs forwards, with the flags swapped against undo: the line is added where the page was
        // empty before the change and dropped where it was empty after.
        for (const Change& change : step.changes) {
            if (change.emptyBefore) lines_.addFirstLine();
            applyReplace(change.from, change.removedEnd, change.inserted.view());
            if (change.emptyAfter) lines_.clear();
        }
        replaying_ = false;
        restore(step.after);
        undoSteps_.push_back(std::move(step));
    }
    // With no changes pending, an open block must start from the selections as redo left them.
    if (pending_.changes.empty()) pending_.before = state_;
}

void TMemoryEditorControl::restore(const SelectionState& state) {
    // Markers are not part of this state; they simply follow each replayed change.
    state_ = state;
    columnMode_ = false;
}

} // namespace plumet
