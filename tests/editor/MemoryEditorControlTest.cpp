// The in-memory control where it goes beyond the contract: choices a windowed control may make
// differently, several carets, and the commands with no counterpart in the conformance suite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorTestText.h"
#include "editor/MemoryEditorControl.h"

namespace plumet::test {
namespace {

// gtest builds a new fixture for each test, so a test starts with an untouched control. Rows of a
// table inside one test share it: setMarked replaces text, caret and selection between rows, but
// settings such as overwrite mode must be set again by the row.
class MemoryEditorControl : public ::testing::Test {
protected:
    void run(TEditorCommand command, char16_t character = 0, const TCommandData& data = {}) {
        edit.ExecuteCommand(command, character, data);
    }

    TMemoryEditorControl edit;
};

// Both texts use the notation of setMarked and marked, so one row checks text, caret and selection
// together.
struct MarkedCase {
    const char* start;
    TEditorCommand command;
    const char* expected;
};

// gtest finds this by argument-dependent lookup, so PrintToString in the traces names the failing
// row instead of dumping its bytes.
void PrintTo(const MarkedCase& c, std::ostream* os) { *os << c.command << " on " << c.start; }

} // namespace

TEST_F(MemoryEditorControl, KeepsTheHighlighterItIsGiven) {
    // Any non-null address will do, since the test compares the pointer and never dereferences it.
    auto* highlighter = reinterpret_cast<THighlighter*>(&edit);
    edit.SetHighlighter(highlighter);
    EXPECT_EQ(edit.Highlighter(), highlighter);
    edit.SetHighlighter(nullptr);
    EXPECT_EQ(edit.Highlighter(), nullptr);
}

// Zero lines and one empty line are different states, though marked prints both as "|"; hence the
// checks on LineCount.
TEST_F(MemoryEditorControl, DeletingAllCharactersLeavesOneEmptyLineButClearingLeavesNone) {
    setMarked(edit, "^ab\ncd|");
    edit.SetSelText({});
    EXPECT_EQ(edit.LineCount(), 1);
    setMarked(edit, "ab|");
    run(ecDeleteLastChar);
    run(ecDeleteLastChar);
    EXPECT_EQ(edit.LineCount(), 1);
    run(ecClearAll);
    EXPECT_EQ(edit.LineCount(), 0);
}

TEST_F(MemoryEditorControl, LineListChangesCarryCaretsAlongAndAreUndoneOneByOne) {
    struct Case {
        const char* start;
        // 'd' deletes a line, 'p' puts one, 'a' adds one at the end and ignores index.
        char kind;
        // Counts from 0, while the lines of a TTextPos count from 1.
        int32_t index;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"a\nb|c", 'd', 0, "", "b|c"},
        {"a\nb|c\nd", 'd', 1, "", "a\n|d"},
        {"ab\nc|", 'd', 1, "", "ab|"},
        {"a|", 'd', 0, "", "|"},
        {"a|b\nc", 'p', 1, "xyz", "a|b\nxyz"},
        {"a^b\nc|d", 'p', 0, "xyz", "^xyz\nc|d"},
        {"a\nb|c", 'p', 0, "x\r\ny", "x\ny\nb|c"},
        {"ab|\nc", 'a', 0, "d", "ab|\nc\nd"},
        {"ab\nc|", 'a', 0, "d", "ab\nc|\nd"},
        {"|", 'a', 0, "", "|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        setMarked(edit, c.start);
        const int32_t count = edit.LineCount();
        if (c.kind == 'd') edit.DeleteLine(c.index);
        if (c.kind == 'p') edit.PutLine(c.index, u(c.text));
        if (c.kind == 'a') edit.AddLine(u(c.text));
        EXPECT_EQ(marked(edit), c.expected);
        // One undo must restore the start exactly, without reaching back into the SetText of
        // setMarked.
        run(ecUndo);
        EXPECT_EQ(marked(edit), c.start);
        EXPECT_EQ(edit.LineCount(), count);
        run(ecRedo);
        EXPECT_EQ(marked(edit), c.expected);
    }
}

// Starts from the control's initial zero lines. Adding an empty line to it already counts as a
// change, so two undos lead through one line to none, and two redos lead back.
TEST_F(MemoryEditorControl, TheEmptyPageComesBackWithUndo) {
    edit.AddLine({});
    edit.AddLine(u("a"));
    EXPECT_EQ(edit.LineCount(), 2);
    run(ecUndo);
    run(ecUndo);
    EXPECT_EQ(edit.LineCount(), 0);
    run(ecRedo);
    EXPECT_EQ(edit.LineCount(), 1);
    run(ecRedo);
    EXPECT_EQ(pageText(edit), "\na");
}

TEST_F(MemoryEditorControl, UndoAndRedoPutCaretAndSelectionBackAsTheyWere) {
    setMarked(edit, "a^bc|\nd");
    // The block joins replacement, caret move and typing into one step: a single undo returns to
    // "a^bc|\nd" with its selection, and a single redo goes to the final caret.
    edit.BeginUndoBlock();
    edit.SetSelText(u("x"));
    edit.SetCaretXY({1, 2});
    run(ecChar, u'y');
    edit.EndUndoBlock();
    EXPECT_EQ(marked(edit), "ax\ny|d");
    run(ecUndo);
    EXPECT_EQ(marked(edit), "a^bc|\nd");
    run(ecRedo);
    EXPECT_EQ(marked(edit), "ax\ny|d");
    setMarked(edit, "a^b\ncd|\ne");
    run(ecCaretsAtLineEnds);
    run(ecChar, u'z');
    run(ecUndo);
    // marked shows the active caret alone, so the size check proves that the second caret came
    // back as well.
    EXPECT_EQ(marked(edit), "ab\ncd|\ne");
    EXPECT_EQ(edit.Carets().size(), 2u);
    run(ecRedo);
    EXPECT_EQ(marked(edit), "abz\ncdz|\ne");
    EXPECT_EQ(edit.Carets().size(), 2u);
}

TEST_F(MemoryEditorControl, OverwriteModeReplacesTheCharacterAfterTheCaret) {
    struct Case {
        TEditorCommand mode;
        const char* start;
        const char* expected;
        bool overwrite;
    };
    // The selection row ends as "ax|d": replacing "bc" uses up the keystroke, and the 'd' after it
    // stays. The emoji takes two UTF-16 units, and both must go.
    const Case cases[] = {
        {ecOverwriteMode, "a|bc", "ax|c", true},
        {ecOverwriteMode, "ab|\nc", "abx|\nc", true},  // at a line end it adds
        {ecOverwriteMode, "a^bc|d", "ax|d", true},     // a selection is replaced as always
        {ecOverwriteMode, "a|😀b", "ax|b", true},      // a surrogate pair is one character
        {ecInsertMode, "a|bc", "ax|bc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        run(c.mode);
        EXPECT_EQ(edit.OverwriteMode(), c.overwrite);
        setMarked(edit, c.start);
        run(ecChar, u'x');
        EXPECT_EQ(marked(edit), c.expected);
    }
    // The last row left the control in insert mode, so the first toggle turns overwriting on.
    run(ecToggleMode);
    EXPECT_TRUE(edit.OverwriteMode());
    run(ecToggleMode);
    EXPECT_FALSE(edit.OverwriteMode());
}

// The undo empties the open block without closing it. The "b" typed afterwards is then all the
// block holds, so the later redo brings back "b" and not "a".
TEST_F(MemoryEditorControl, UndoInsideAnOpenBlockTakesBackWhatTheBlockHoldsSoFar) {
    edit.BeginUndoBlock();
    edit.SetSelText(u("a"));
    run(ecUndo);
    EXPECT_EQ(marked(edit), "|");
    edit.SetSelText(u("b"));
    edit.EndUndoBlock();
    EXPECT_EQ(marked(edit), "b|");
    run(ecUndo);
    EXPECT_EQ(marked(edit), "|");
    run(ecRedo);
    EXPECT_EQ(marked(edit), "b|");
}

TEST_F(MemoryEditorControl, CaretsAtLineEndsMakesOneCaretPerLineTheLastActive) {
    setMarked(edit, "a|b\ncde\nf^g\nh");
    run(ecCaretsAtLineEnds);
    const std::vector<TMemoryEditorControl::TCaret> expected = {
        {{3, 1}, {3, 1}}, {{4, 2}, {4, 2}}, {{3, 3}, {3, 3}}};
    EXPECT_EQ(edit.Carets(), expected);
    EXPECT_EQ(edit.CaretY(), 3);
}

// All three carets land on (1, 1). Without merging, the single keystroke would insert three x's.
TEST_F(MemoryEditorControl, CaretsThatMeetBecomeOne) {
    setMarked(edit, "a|b\ncd\nef^");
    run(ecCaretsAtLineEnds);
    run(ecEditorTop);
    EXPECT_EQ(edit.Carets().size(), 1u);
    run(ecChar, u'x');
    EXPECT_EQ(pageText(edit), "xab\ncd\nef");
}

TEST_F(MemoryEditorControl, MovementAndDeletionActAtEveryCaret) {
    setMarked(edit, "ab|c\ndef^");
    run(ecCaretsAtLineEnds);
    run(ecLeft);
    run(ecDeleteLastChar);
    EXPECT_EQ(pageText(edit), "ac\ndf");
    run(ecLineBreak);
    EXPECT_EQ(pageText(edit), "a\nc\nd\nf");
    // A command acting at two carets is one undo step: the first undo takes back both line breaks,
    // the second both deletions.
    run(ecUndo);
    run(ecUndo);
    EXPECT_EQ(pageText(edit), "abc\ndef");
}

TEST_F(MemoryEditorControl, ColumnSelectionSelectsTheSameColumnsOnEachLine) {
    setMarked(edit, "abc|d\ne\nfghi");
    run(ecSelColumnDown);
    run(ecSelColumnDown);
    run(ecSelColumnRight);
    const std::vector<TMemoryEditorControl::TCaret> expected = {
        {{5, 1}, {4, 1}}, {{2, 2}, {2, 2}}, {{5, 3}, {4, 3}}};
    EXPECT_EQ(edit.Carets(), expected);
    EXPECT_EQ(edit.CaretY(), 3);
    run(ecChar, u'x');
    EXPECT_EQ(pageText(edit), "abcx\nex\nfghx");

    // Going right twice and left once leaves one column selected, so 'b' and 'e' are deleted.
    setMarked(edit, "a|bc\ndef");
    run(ecSelColumnRight);
    run(ecSelColumnDown);
    run(ecSelColumnRight);
    run(ecSelColumnLeft);
    run(ecDeleteSelections);
    EXPECT_EQ(pageText(edit), "ac\ndf");

    setMarked(edit, "a|bc\ndef");
    run(ecSelColumnDown);
    run(ecSelColumnRight);
    run(ecCancelSelections);
    EXPECT_EQ(edit.Carets().size(), 1u);
    EXPECT_EQ(marked(edit), "abc\nd^e|f");
}

TEST_F(MemoryEditorControl, CaretsPushedTogetherByAnEditBecomeOne) {
    setMarked(edit, "a|b\ncd\nef^");
    run(ecCaretsAtLineEnds);
    // Deletes from the bottom up, so index 1 still means "cd" in the second call.
    edit.DeleteLine(2);
    edit.DeleteLine(1);
    EXPECT_EQ(edit.Carets().size(), 1u);
    run(ecChar, u'x');
    EXPECT_EQ(pageText(edit), "abx");

    setMarked(edit, "a|b\ncd\nef");
    run(ecSelColumnDown);
    run(ecSelColumnDown);
    edit.DeleteLine(2);
    edit.DeleteLine(1);
    run(ecSelColumnUp);  // starts anew: the rectangle it grew from is gone
    run(ecChar, u'x');
    EXPECT_EQ(pageText(edit), "abx");
}

TEST_F(MemoryEditorControl, SelectMatchingTextSelectsEveryOccurrence) {
    struct Case {
        const char* start;
        std::vector<TMemoryEditorControl::TCaret> carets;
        const char* typed;
    };
    // Without a selection the word at the caret is matched; with one, its exact text, even inside
    // the word "xab" or across a line break, as "b\nc" shows.
    const Case cases[] = {
        {"foo bar fo|o", {{{4, 1}, {1, 1}}, {{12, 1}, {9, 1}}}, "X bar X"},
        {"^ab|\nxab\nab", {{{3, 1}, {1, 1}}, {{4, 2}, {2, 2}}, {{3, 3}, {1, 3}}}, "X\nxX\nX"},
        {"a^b\nc|d\nab\ncx", {{{2, 2}, {2, 1}}, {{2, 4}, {2, 3}}}, "aXd\naXx"},
        {" | ", {{{2, 1}, {2, 1}}}, " X "},  // no word at the caret: nothing to match
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        setMarked(edit, c.start);
        run(ecSelMatchingText);
        EXPECT_EQ(edit.Carets(), c.carets);
        run(ecChar, u'X');
        EXPECT_EQ(pageText(edit), c.typed);
    }
}

TEST_F(MemoryEditorControl, CancellingSeveralSelectionsKeepsTheActiveOneWithItsSelectedText) {
    setMarked(edit, "ab|\nab");
    run(ecSelMatchingText);
    run(ecCancelSelections);
    EXPECT_EQ(marked(edit), "^ab|\nab");
    run(ecCancelSelections);
    EXPECT_EQ(marked(edit), "ab|\nab");
}

TEST_F(MemoryEditorControl, MarkersStayWithTheirText) {
    setMarked(edit, "ab\nc|d");
    run(ecSetMarker3);
    run(ecGotoMarker5);  // never set
    EXPECT_EQ(marked(edit), "ab\nc|d");
    edit.SetCaretXY({1, 1});
    edit.SetSelText(u("new\r\n"));
    run(ecGotoMarker3);
    EXPECT_EQ(marked(edit), "new\nab\nc|d");
}

TEST_F(MemoryEditorControl, MatchBracketJumpsToThePartner) {
    // The caret keeps its side of the bracket: before one goes to before its partner. Nested pairs
    // are counted, across empty lines too, and without a partner the caret stays put. The
    // selecting command leaves the closing bracket outside the selection.
    const MarkedCase cases[] = {
        {"|(a[b]c)", ecMatchBracket, "(a[b]c|)"},
        {"(a[b]c|)", ecMatchBracket, "|(a[b]c)"},
        {"(a[b]c)|", ecMatchBracket, "(|a[b]c)"},  // after a bracket: after its partner
        {"(a|[b]c)", ecMatchBracket, "(a[b|]c)"},
        {"|((a)\n\nb)", ecMatchBracket, "((a)\n\nb|)"},
        {"((a)\n\nb|)", ecMatchBracket, "|((a)\n\nb)"},
        {"a|b", ecMatchBracket, "a|b"},
        {"|(a", ecMatchBracket, "|(a"},
        {"|(ab)", ecSelMatchBracket, "^(ab|)"},
    };
    for (const MarkedCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        setMarked(edit, c.start);
        run(c.command);
        EXPECT_EQ(marked(edit), c.expected);
    }
}

TEST_F(MemoryEditorControl, PageMovementGoesByAPageOfLines) {
    std::string text;
    for (int i = 1; i <= 50; ++i) text += (i > 1 ? "\r\n" : "") + std::to_string(i);
    struct Case {
        TTextPos start;
        TEditorCommand command;
        TTextPos expected;
    };
    const Case cases[] = {
        {{2, 1}, ecPageDown, {2, 21}},   {{3, 45}, ecPageDown, {3, 50}}, {{3, 50}, ecPageUp, {3, 30}},
        {{2, 5}, ecPageUp, {2, 1}},      {{3, 30}, ecPageTop, {2, 1}},   {{1, 30}, ecPageBottom, {1, 50}},
        {{3, 12}, ecPageLeft, {1, 12}},  {{1, 12}, ecPageRight, {3, 12}},
    };
    edit.SetText(u(text));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        edit.SetCaretXY(c.start);
        run(c.command);
        // The extra parentheses keep the preprocessor from splitting the braced position at its
        // comma.
        EXPECT_EQ((TTextPos{edit.CaretX(), edit.CaretY()}), c.expected);
    }
}

TEST_F(MemoryEditorControl, ASurrogatePairIsOneCharacterToTheCaret) {
    // The pair fills columns 2 and 3, so moving left from 'b' goes from column 4 to 2. Stopping at
    // 3, or deleting one unit, would split the character.
    const MarkedCase cases[] = {
        {"a😀|b", ecLeft, "a|😀b"},
        {"a|😀b", ecRight, "a😀|b"},
        {"a😀|b", ecDeleteLastChar, "a|b"},
        {"a|😀b", ecDeleteChar, "a|b"},
        {"a|😀b", ecSelRight, "a^😀|b"},
    };
    for (const MarkedCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        setMarked(edit, c.start);
        run(c.command);
        EXPECT_EQ(marked(edit), c.expected);
    }
}

TEST_F(MemoryEditorControl, UnindentTakesATabOrUpToATabWidthOfSpaces) {
    struct Case {
        int32_t tabWidth;
        const char* start;
        const char* expected;
    };
    // With width 4, six leading spaces become two. In " \ta" the space before the tab goes and the
    // tab stays, so one call removes spaces or a tab, not both.
    const Case cases[] = {
        {4, "      a|", "  a"}, {4, "  a|", "a"},  {2, "    a|", "  a"},
        {4, "\t\ta|", "\ta"},  {4, " \ta|", "\ta"}, {4, "a|", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        edit.SetTabWidth(c.tabWidth);
        setMarked(edit, c.start);
        run(ecBlockUnindent);
        EXPECT_EQ(pageText(edit), c.expected);
    }
}

TEST_F(MemoryEditorControl, CommandsPlaceTheCaretWhereAnEditorUserExpectsIt) {
    // A copied line keeps the caret on the upper or lower copy, by the command's direction. A
    // selection ending in column 1 does not include that line, so "e" is moved past rather than
    // along. ecDeleteLine keeps the column, giving "a|b", where the method DeleteLine goes to the
    // line end. ecInsertLine breaks the line but leaves the caret before the break.
    const MarkedCase cases[] = {
        {"hel|lo world", ecUpperCase, "HEL|LO world"},  // no selection: the word at the caret
        {"ab |", ecUpperCase, "ab |"},
        {"^ab\ncd|", ecTitleCase, "^Ab\nCd|"},
        {"a|b\nc", ecCopyLineUp, "a|b\nab\nc"},
        {"a|b\nc", ecCopyLineDown, "ab\na|b\nc"},
        {"^ab\nc|d\ne", ecCopyLineDown, "ab\ncd\n^ab\nc|d\ne"},
        {"^ab\ncd\n|e", ecMoveLineDown, "e\n^ab\ncd|"},
        {"a\nb|c\nde", ecDeleteLine, "a\nd|e"},
        {"ab\nc|", ecDeleteLine, "a|b"},
        {"^ab\ncd|", ecDeleteLine, "|"},
        {"a^b\nc|d", ecTab, "\ta^b\n\tc|d"},  // several lines: indent, not replace
        {"fo|o bar", ecSelWord, "^foo| bar"},
        {"foo |", ecSelWord, "foo |"},
        {"a|b", ecInsertLine, "a|\nb"},
    };
    for (const MarkedCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        setMarked(edit, c.start);
        run(c.command);
        EXPECT_EQ(marked(edit), c.expected);
    }
}

} // namespace plumet::test
