// The editor control without a window: the page of the command-line runner and of most tests.
//
// The text is a list of lines (TTextLines, compact enough for pages of hundreds of megabytes); an
// empty page has no lines at all. Every change goes through one
// primitive (replace a range by a text), which keeps carets, selections and markers on the text
// they stood by and records the change for undo. Visual commands (scrolling, zoom, folding, focus)
// do nothing here; there is no view, so page-wise movement uses a page of LinesInPage lines and
// CharsInPage columns, and the page top and bottom are the first and last lines. Undo and redo put
// the carets and selections back as they were before and after the step. Writing the selected
// text acts on the active selection alone and leaves one caret.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "editor/EditorControl.h"
#include "editor/TextLines.h"

namespace plumet {

class TMemoryEditorControl final : public TEditorControl {
public:
    static constexpr int32_t LinesInPage = 20;
    static constexpr int32_t CharsInPage = 80;

    TMemoryEditorControl() = default;

    cws::UnicodeString GetText() const override;
    void SetText(const cws::UnicodeString& text) override;
    void Clear() override;

    int32_t LineCount() const override;
    cws::UnicodeString GetLine(int32_t index) const override;
    void PutLine(int32_t index, const cws::UnicodeString& text) override;
    void AddLine(const cws::UnicodeString& text) override;
    void DeleteLine(int32_t index) override;

    int32_t CaretX() const override;
    int32_t CaretY() const override;
    void SetCaretX(int32_t column) override;
    void SetCaretY(int32_t line) override;
    void SetCaretXY(TTextPos pos) override;

    TTextPos BlockBegin() const override;
    TTextPos BlockEnd() const override;
    void SetBlockBegin(TTextPos pos) override;
    void SetBlockEnd(TTextPos pos) override;
    cws::UnicodeString SelText() const override;
    void SetSelText(const cws::UnicodeString& text) override;

    void ExecuteCommand(TEditorCommand command, char16_t character, const TCommandData& data) override;

    void BeginUndoBlock() override;
    void EndUndoBlock() override;

    void SetHighlighter(THighlighter* highlighter) override { highlighter_ = highlighter; }

    // Beyond the contract: what the window would show.
    THighlighter* Highlighter() const { return highlighter_; }
    bool OverwriteMode() const { return overwrite_; }
    // Every caret, the active one included, in text order; each with its selection's other end.
    struct TCaret {
        TTextPos Caret;
        TTextPos Anchor;
        friend bool operator==(const TCaret&, const TCaret&) = default;
    };
    std::vector<TCaret> Carets() const;
    size_t MainCaret() const { return state_.main; }
    // Every caret with its anchor, `main` the active one: a control that keeps its own carets
    // hands them over before a command and takes them back after it.
    void SetCarets(const std::vector<TCaret>& carets, size_t main);
    // Columns of leading spaces one unindent removes.
    int32_t TabWidth() const { return tabWidth_; }
    void SetTabWidth(int32_t width) { tabWidth_ = width < 1 ? 1 : width; }

private:
    // 0-based line and code-unit column.
    using Pos = TLineCol;
    struct Selection {
        Pos anchor;
        Pos caret;
        Pos start() const { return anchor < caret ? anchor : caret; }
        Pos end() const { return anchor < caret ? caret : anchor; }
        bool empty() const { return anchor == caret; }
    };
    struct SelectionState {
        std::vector<Selection> selections;
        size_t main = 0;
    };
    // One replace as it happened; the page's emptiness is kept apart because an empty page and a
    // page of one empty line have the same text.
    struct Change {
        Pos from;
        Pos removedEnd;
        Pos insertedEnd;
        cws::UnicodeString removed;
        cws::UnicodeString inserted;
        bool emptyBefore = false;
        bool emptyAfter = false;
    };
    struct UndoStep {
        std::vector<Change> changes;
        SelectionState before;
        SelectionState after;
    };
    class EditGroup;
    using Movement = Pos (TMemoryEditorControl::*)(Pos) const;

    // Text access.
    int32_t lineLength(int32_t line) const;
    Pos endPos() const;
    Pos clampPos(TTextPos pos) const;
    static TTextPos toTextPos(Pos pos) { return {pos.col + 1, pos.line + 1}; }
    cws::UnicodeString textBetween(Pos from, Pos to) const;
    char16_t charAt(Pos pos) const;

    // Changing text; everything ends in applyReplace.
    Pos edit(Pos from, Pos to, std::u16string_view text);
    // The same, keeping the very text given for undo: a whole page set is not copied.
    Pos editSharing(Pos from, Pos to, const cws::UnicodeString& text);
    void materialize();
    void makeEmpty();
    Pos applyReplace(Pos from, Pos to, std::u16string_view text);
    void trackPositions(Pos from, Pos to, Pos insertedEnd);
    void record(Change change);
    void checkIndex(int32_t index) const;

    // Undo.
    void openGroup();
    void closeGroup();
    void undo();
    void redo();
    void restore(const SelectionState& state);

    // Selections.
    Selection& mainSelection() { return state_.selections[state_.main]; }
    const Selection& mainSelection() const { return state_.selections[state_.main]; }
    void setSingle(Pos anchor, Pos caret);
    void keepMainOnly();
    void normalizeSelections();
    std::vector<size_t> selectionsFromLast() const;
    void replaceEachSelection(std::u16string_view text);

    // Commands (MemoryEditorControlCommands.cpp).
    void runCommand(TEditorCommand command, char16_t character, const TCommandData& data);
    void move(Movement movement, bool extend, bool collapseToStart = false, bool collapseToEnd = false);
    void moveTo(Pos pos, bool extend);
    Pos left(Pos p) const;
    Pos right(Pos p) const;
    Pos up(Pos p) const;
    Pos down(Pos p) const;
    Pos wordLeft(Pos p) const;
    Pos wordRight(Pos p) const;
    Pos lineStart(Pos p) const;
    Pos lineEnd(Pos p) const;
    Pos pageUp(Pos p) const;
    Pos pageDown(Pos p) const;
    Pos pageLeft(Pos p) const;
    Pos pageRight(Pos p) const;
    Pos pageTop(Pos p) const;
    Pos pageBottom(Pos p) const;
    Pos editorTop(Pos p) const;
    Pos editorBottom(Pos p) const;
    int charClass(char16_t c) const;
    std::pair<Pos, Pos> wordAt(Pos p) const;
    std::optional<Pos> matchingBracket(Pos p) const;
    std::pair<int32_t, int32_t> selectedLines() const;
    void typeCharacter(char16_t c);
    void deleteEachSelectionOr(Movement movement, bool forward);
    void deleteLines();
    void copyLines(bool down);
    void moveLines(bool down);
    void indentLines();
    void unindentLines();
    void changeCase(TEditorCommand command);
    void selectColumn(TEditorCommand command, bool continuing);
    void selectMatchingText();
    void caretsAtLineEnds();
    void cancelSelections();
    void insertLineKeepingCaret();

    TTextLines lines_;
    SelectionState state_{{Selection{}}, 0};
    std::array<std::optional<Pos>, 10> markers_;
    cws::UnicodeString clipboard_;
    THighlighter* highlighter_ = nullptr;
    bool overwrite_ = false;
    int32_t tabWidth_ = 4;
    // Column selection: the corner it grows from and the column the caret aims at.
    bool columnMode_ = false;
    Pos columnAnchor_;
    Pos columnCaret_;

    std::vector<UndoStep> undoSteps_;
    std::vector<UndoStep> redoSteps_;
    UndoStep pending_;
    int32_t groupDepth_ = 0;  // open edit groups: the caller's undo blocks and the operation running
    int32_t blockDepth_ = 0;  // the caller's undo blocks alone
    bool replaying_ = false;
};

} // namespace plumet
