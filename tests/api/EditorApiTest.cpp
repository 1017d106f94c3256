/*
 * Checks how TEditorApi turns calls with lines and columns counted from 1 into edits, caret moves
 * and undo blocks on the control it wraps. Most tests load a page from marked text, make one call
 * and compare the result in the same notation, where | is the caret and ^ the other end of the
 * selection. The fixture's editor works on the fixture's control, so a test can act on one and
 * observe the other. The undo tests inject failures and count calls to see that the editor's block
 * count keeps in step with the control. The final test uses an editor that has no control.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "../editor/EditorTestText.h"
#include "../editor/ObservedEditorControl.h"
#include "api/EditorApi.h"
#include "script/util/cwsExceptions.h"

namespace plumet::test {
namespace {

// The message of the error an action raises; empty when it raises none.
std::string errorOf(const std::function<void()>& action) {
    // Only cws::Exception is turned into text; any other exception escapes and fails the calling
    // test.
    try {
        action();
    } catch (const cws::Exception& e) {
        return e.Message().toUtf8();
    }
    return {};
}

class EditorApi : public ::testing::Test {
protected:
    // Reads the control directly, with indexes from 0, so the checks on line operations do not
    // depend on the editor's own GetLine.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        for (int32_t i = 0; i < control.LineCount(); ++i) result.push_back(utf8(control.GetLine(i)));
        return result;
    }
    void setPage(std::string_view markedPage) { setMarked(control, markedPage); }

    // Declared before editor, which is initialised with it: the control is built first and
    // destroyed last.
    TObservedEditorControl control;
    TEditorApi editor{control};
};

} // namespace

// ---- Reading the page --------------------------------------------------------------------------

TEST_F(EditorApi, AnEmptyPageHasNoLinesAndNoText) {
    EXPECT_EQ(editor.LineCount(), 0);
    EXPECT_EQ(utf8(editor.GetLine(1)), "");
    EXPECT_EQ(utf8(editor.Text()), "");
    EXPECT_EQ(utf8(editor.SelText()), "");
    EXPECT_EQ(editor.BlockBegin(), (TPoint{1, 1}));
}

TEST_F(EditorApi, GetLineCountsFromOneAndGivesNothingOutsideThePage) {
    setPage("first\nsecond|");
    struct Case {
        int32_t line;
        const char* text;
    };
    // Lines outside the page give empty text instead of the nearest line. INT_MIN matters because
    // subtracting 1 to get an index from 0 would overflow.
    const Case cases[] = {{1, "first"}, {2, "second"}, {0, ""}, {3, ""}, {-1, ""}, {INT_MIN, ""}, {INT_MAX, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(utf8(editor.GetLine(c.line)), c.text);
    }
}

TEST_F(EditorApi, TextReadsAndReplacesTheWholePage) {
    // Both kinds of line break split lines on the way in; reading joins them with \r\n and adds
    // none after the last line.
    editor.SetText(u("a\r\nb\nc"));
    EXPECT_EQ(lines(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(utf8(editor.Text()), "a\r\nb\r\nc");
    EXPECT_EQ(editor.LineCount(), 3);
}

// ---- Caret and selection -----------------------------------------------------------------------

TEST_F(EditorApi, CaretPropertiesMoveOneCoordinateAndKeepTheOther) {
    struct Case {
        const char* start;
        char which;
        int32_t value;
        const char* expected;
    };
    const Case cases[] = {
        {"ab|c\ndef", 'y', 2, "abc\nde|f"},
        {"abc\nde|f", 'x', 1, "abc\n|def"},
        {"abc\nde|f", 'x', 99, "abc\ndef|"},
        {"abc\nde|f", 'y', 0, "ab|c\ndef"},
        {"a^bc|\ndef", 'x', 2, "a|bc\ndef"},  // and the selection goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        setPage(c.start);
        if (c.which == 'x')
            editor.SetCaretX(c.value);
        else
            editor.SetCaretY(c.value);
        EXPECT_EQ(marked(control), c.expected);
    }
    setPage("abc\nde|f");
    EXPECT_EQ(editor.CaretX(), 3);
    EXPECT_EQ(editor.CaretY(), 2);
}

TEST_F(EditorApi, MoveCaretSetsTheLineBeforeTheColumn) {
    struct Case {
        int32_t line;
        int32_t column;
        const char* expected;
    };
    const Case cases[] = {
        {2, 5, "a\nbcde|f"},  // column 5 exists only on line 2
        {1, 5, "a|\nbcdef"},
        {9, 9, "a\nbcdef|"},
        {0, 0, "|a\nbcdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        setPage("a|\nbcdef");
        editor.MoveCaret(c.line, c.column);
        EXPECT_EQ(marked(control), c.expected);
    }
}

TEST_F(EditorApi, SelectRangeSelectsFromStartToEndWithTheCaretAtTheEnd) {
    struct Case {
        int32_t startLine, startChar, endLine, endChar;
        const char* expected;
        TPoint begin;
        TPoint end;
    };
    const Case cases[] = {
        {1, 2, 2, 3, "a^bc\nde|f", {2, 1}, {3, 2}},
        {2, 3, 1, 2, "a|bc\nde^f", {2, 1}, {3, 2}},  // backwards: BlockBegin is still the earlier end
        {0, 0, 9, 9, "^abc\ndef|", {1, 1}, {4, 2}},
        {1, 2, 1, 2, "a|bc\ndef", {2, 1}, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        setPage("abc\ndef|");
        editor.SelectRange(c.startLine, c.startChar, c.endLine, c.endChar);
        EXPECT_EQ(marked(control), c.expected);
        EXPECT_EQ(editor.BlockBegin(), c.begin);
        EXPECT_EQ(editor.BlockEnd(), c.end);
    }
}

TEST_F(EditorApi, BlockBeginGivesTheColumnAsXAndTheLineAsY) {
    setPage("abc\nd^ef\ng|h");
    EXPECT_EQ(editor.BlockBegin().X, 2);
    EXPECT_EQ(editor.BlockBegin().Y, 2);
    EXPECT_EQ(editor.BlockEnd(), (TPoint{2, 3}));
    EXPECT_EQ(utf8(editor.SelText()), "ef\r\ng");
}

TEST_F(EditorApi, WritingSelTextReplacesTheSelectionOrInsertsAtTheCaret) {
    struct Case {
        const char* start;
        const char* text;
        const char* expected;
    };
    // In the last case the selected "b" gives way to two lines, and the caret ends after the
    // inserted text, on the new second line.
    const Case cases[] = {
        {"^abc|", "x", "x|"},
        {"a|b", "x", "ax|b"},
        {"a^b|", "1\r\n2", "a1\n2|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        setPage(c.start);
        editor.SetSelText(u(c.text));
        EXPECT_EQ(marked(control), c.expected);
    }
}

// ---- Inserting ---------------------------------------------------------------------------------

TEST_F(EditorApi, InsertAddsAtTheCaretAndNeverOverSelectedText) {
    struct Case {
        const char* start;
        TEditorCommand before;  // run first, to make several selections
        const char* expected;
    };
    // With a selection, the text goes in at the caret's end of it, so the first two cases differ
    // only in direction. The last three start from several carets or selections, yet just one x
    // may appear on the page.
    const Case cases[] = {
        {"^abc|", ecNone, "abcx"},
        {"|abc^", ecNone, "xabc"},
        {"a|bc", ecNone, "axbc"},
        {"a^b\ncd|", ecCaretsAtLineEnds, "ab\ncdx"},
        {"ab|\nab", ecSelMatchingText, "abx\nab"},
        {"a|bc\ndef", ecSelColumnDown, "abc\ndexf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        setPage(c.start);
        if (c.before == ecSelColumnDown) {
            control.ExecuteCommand(ecSelColumnDown, 0, {});
            control.ExecuteCommand(ecSelColumnRight, 0, {});
        } else if (c.before != ecNone) {
            control.ExecuteCommand(c.before, 0, {});
        }
        editor.Insert(u("x"));
        EXPECT_EQ(pageText(control), c.expected);
    }
}

// ---- Line operations ---------------------------------------------------------------------------

TEST_F(EditorApi, LineOperationsFillThePageUpToTheirLine) {
    struct Case {
        const char* name;
        std::function<void(TEditorApi&)> op;
        const char* start;
        std::vector<std::string> lines;
    };
    // Missing lines before the target are added empty. InsertLine past the end also leaves an
    // empty line after its text, because the line that was added at the target is pushed down.
    // Deleting the only line leaves a page of no lines, not one empty line.
    const Case cases[] = {
        {"SetLine 5", [](TEditorApi& e) { e.SetLine(5, u("x")); }, "a\nb", {"a", "b", "", "", "x"}},
        {"SetLine 1 on empty", [](TEditorApi& e) { e.SetLine(1, u("x")); }, "", {"x"}},
        {"SetLine 2", [](TEditorApi& e) { e.SetLine(2, u("x")); }, "a\nb\nc", {"a", "x", "c"}},
        {"SetLine with breaks", [](TEditorApi& e) { e.SetLine(1, u("x\r\ny")); }, "a\nb", {"x", "y", "b"}},
        {"SetLine empty", [](TEditorApi& e) { e.SetLine(1, {}); }, "a\nb", {"", "b"}},
        {"InsertLine 1", [](TEditorApi& e) { e.InsertLine(1, u("a")); }, "b", {"a", "b"}},
        {"InsertLine 2", [](TEditorApi& e) { e.InsertLine(2, u("x")); }, "a\nb", {"a", "x", "b"}},
        {"InsertLine on empty", [](TEditorApi& e) { e.InsertLine(1, u("x")); }, "", {"x", ""}},
        {"InsertLine after last", [](TEditorApi& e) { e.InsertLine(3, u("x")); }, "a\nb", {"a", "b", "x", ""}},
        {"InsertLine far", [](TEditorApi& e) { e.InsertLine(4, u("x")); }, "a", {"a", "", "", "x", ""}},
        {"InsertTextAtLineStart 2", [](TEditorApi& e) { e.InsertTextAtLineStart(2, u("> ")); }, "a\nb", {"a", "> b"}},
        {"InsertTextAtLineStart far", [](TEditorApi& e) { e.InsertTextAtLineStart(3, u("> ")); }, "a", {"a", "", "> "}},
        {"AppendTextAtLine 1", [](TEditorApi& e) { e.AppendTextAtLine(1, u("!")); }, "ab", {"ab!"}},
        {"AppendTextAtLine far", [](TEditorApi& e) { e.AppendTextAtLine(3, u("!")); }, "", {"", "", "!"}},
        {"DeleteLine 1", [](TEditorApi& e) { e.DeleteLine(1); }, "a\nb", {"b"}},
        {"DeleteLine last", [](TEditorApi& e) { e.DeleteLine(2); }, "a\nb", {"a"}},
        {"DeleteLine only", [](TEditorApi& e) { e.DeleteLine(1); }, "a", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPage(c.start);
        c.op(editor);
        EXPECT_EQ(lines(), c.lines);
    }
}

// A line far beyond the page is filled in one call of the control (not one per line, each of which
// crosses threads in the window); beyond the largest page nothing is allocated at all.
TEST_F(EditorApi, FarLinesFillInOneCallUpToTheLargestPage) {
    setPage("a");
    editor.SetLine(200000, u("end"));
    // The count is compared as a total, not a difference, so this holds only while loading the
    // page makes no counted call.
    EXPECT_EQ(control.AddLineCalls(), 1);
    EXPECT_EQ(editor.LineCount(), 200000);
    EXPECT_EQ(utf8(editor.GetLine(200000)), "end");
    EXPECT_EQ(utf8(editor.GetLine(199999)), "");
    EXPECT_EQ(errorOf([&] { editor.AppendTextAtLine(2000000000, u("x")); }),
              "Line 2000000000 is beyond the largest page (10000000 lines)");
    // The refused call left the page at its earlier length, so the limit applies before any line
    // is added.
    EXPECT_EQ(editor.LineCount(), 200000);
}

TEST_F(EditorApi, LineOperationsIgnoreLinesThatCannotBeMeant) {
    const std::vector<std::function<void(TEditorApi&, int32_t)>> ops = {
        [](TEditorApi& e, int32_t line) { e.SetLine(line, u("x")); },
        [](TEditorApi& e, int32_t line) { e.InsertLine(line, u("x")); },
        [](TEditorApi& e, int32_t line) { e.InsertTextAtLineStart(line, u("x")); },
        [](TEditorApi& e, int32_t line) { e.AppendTextAtLine(line, u("x")); },
        [](TEditorApi& e, int32_t line) { e.DeleteLine(line); },
    };
    // The marked page includes the selection, so this also shows that an ignored call neither
    // moves the caret nor drops the selection.
    for (size_t i = 0; i < ops.size(); ++i) {
        for (int32_t line : {0, -1, INT_MIN}) {
            SCOPED_TRACE(std::to_string(i) + " at " + std::to_string(line));
            setPage("a^b\ncd|");
            ops[i](editor, line);
            EXPECT_EQ(marked(control), "a^b\ncd|");
        }
    }
    for (int32_t line : {3, INT_MAX}) {  // DeleteLine alone does not grow the page
        setPage("a^b\ncd|");
        editor.DeleteLine(line);
        EXPECT_EQ(marked(control), "a^b\ncd|");
    }
}

TEST_F(EditorApi, AppendTextAtLineAppendsWhereverTheCaretWas) {
    const char* starts[] = {"|ab", "a|b", "^ab|", "a|b^", "ab\n|cd", "^ab\ncd|", "ab\ncd\n|"};
    for (const char* start : starts) {
        SCOPED_TRACE(start);
        setPage(start);
        editor.AppendTextAtLine(1, u("!"));
        EXPECT_EQ(utf8(editor.GetLine(1)), "ab!");
        EXPECT_EQ(editor.CaretY(), 1);
        EXPECT_EQ(editor.CaretX(), 4);
    }
    setPage("ab|\ncd\nef");
    control.ExecuteCommand(ecSelColumnDown, 0, {});
    control.ExecuteCommand(ecSelColumnDown, 0, {});
    editor.AppendTextAtLine(2, u("!"));
    EXPECT_EQ(pageText(control), "ab\ncd!\nef");
}

TEST_F(EditorApi, LineOperationsLeaveTheCaretAtTheLineTheyWorkedOn) {
    struct Case {
        std::function<void(TEditorApi&)> op;
        const char* start;
        const char* expected;
    };
    // After an insertion at the line start the caret stands behind the new text, and after
    // InsertLine at the start of the line pushed down. SetLine leaves it at the end of the new
    // text. DeleteLine leaves it at the start of the line that moved up or, when the last line
    // went, of the line before.
    const Case cases[] = {
        {[](TEditorApi& e) { e.InsertTextAtLineStart(2, u("> ")); }, "a\nb|c", "a\n> |bc"},
        {[](TEditorApi& e) { e.InsertLine(2, u("x")); }, "a|\nb", "a\nx\n|b"},
        {[](TEditorApi& e) { e.SetLine(1, u("xy")); }, "abc\nd|", "xy|\nd"},
        {[](TEditorApi& e) { e.DeleteLine(1); }, "a\nb|c", "|bc"},
        {[](TEditorApi& e) { e.DeleteLine(2); }, "ab\nc|", "|ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        setPage(c.start);
        c.op(editor);
        EXPECT_EQ(marked(control), c.expected);
    }
}

// ---- Commands ----------------------------------------------------------------------------------

TEST_F(EditorApi, ExecuteCommandPassesTheLowSixteenBitsOfTheCode) {
    struct Case {
        int32_t command;
        TEditorCommand passed;
    };
    // 65537 is 0x10001, whose low sixteen bits are 1, the code of ecLeft. -1 keeps all sixteen
    // bits set, and INT_MIN keeps none, so 0 is passed.
    const Case cases[] = {
        {ecLeft, ecLeft},       {65537, ecLeft},    {0x10000 + ecCaretsAtLineEnds, ecCaretsAtLineEnds},
        {-1, 0xFFFF},          {INT_MIN, 0},       {ecUserFirst, ecUserFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        editor.ExecuteCommand(c.command);
        EXPECT_EQ(control.Commands().back(), c.passed);
    }
    // The recorded code alone would not show that the control acts on it; the caret moving one
    // column left does.
    setPage("ab|c");
    editor.ExecuteCommand(65537);
    EXPECT_EQ(marked(control), "a|bc");
}

// ---- Undo blocks -------------------------------------------------------------------------------

TEST_F(EditorApi, EndUndoBlockNeedsABlockBegunThroughTheEditor) {
    // The editor consults its own count first: with no block begun, it raises the error and the
    // control receives no call.
    EXPECT_EQ(errorOf([&] { editor.EndUndoBlock(); }), "Not begin undo block.");
    EXPECT_EQ(control.EndUndoBlockCalls(), 0);
    editor.BeginUndoBlock();
    EXPECT_EQ(errorOf([&] { editor.EndUndoBlock(); }), "");
    EXPECT_EQ(errorOf([&] { editor.EndUndoBlock(); }), "Not begin undo block.");
    EXPECT_EQ(editor.UndoCount(), 0);

    // Blocks begun on the control directly are not the macro's to end.
    control.BeginUndoBlock();
    // The control does have an open block now, but the editor's count is still 0, so the call is
    // refused as before.
    EXPECT_EQ(errorOf([&] { editor.EndUndoBlock(); }), "Not begin undo block.");
}

TEST_F(EditorApi, AFailingControlLeavesTheCountAsItWas) {
    struct Case {
        std::function<void()> fail;
        const char* message;
    };
    // An EAssertionFailed from the control is reported with the editor's own message; a different
    // error keeps its message.
    const Case cases[] = {
        {[] { throw EAssertionFailed("assertion"); }, "Can not end undo block."},
        {[] { throw cws::EListError("other failure"); }, "other failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TObservedEditorControl failing;
        TEditorApi api(failing);
        // Two blocks are opened so that a wrong result can be told apart: 1 would mean the failed
        // end was counted, 0 that the count was reset.
        api.BeginUndoBlock();
        api.BeginUndoBlock();
        failing.FailEndUndoBlock(1, c.fail);
        EXPECT_EQ(errorOf([&] { api.EndUndoBlock(); }), c.message);
        EXPECT_EQ(api.UndoCount(), 2);
    }
    TObservedEditorControl failing;
    TEditorApi api(failing);
    api.BeginUndoBlock();
    failing.FailEndUndoBlock(1, [] { throw cws::EListError("other failure"); });
    // Message comparison cannot show the class of the exception, so the type is checked here.
    EXPECT_THROW(api.EndUndoBlock(), cws::EListError);  // propagates unchanged
}

TEST_F(EditorApi, ChangesBetweenBeginAndEndAreUndoneAsOne) {
    setPage("a|");
    editor.BeginUndoBlock();
    editor.SetLine(3, u("c"));
    editor.AppendTextAtLine(1, u("!"));
    editor.EndUndoBlock();
    EXPECT_EQ(lines(), (std::vector<std::string>{"a!", "", "c"}));
    editor.ExecuteCommand(ecUndo);
    EXPECT_EQ(marked(control), "a|");
}

TEST_F(EditorApi, CloseUnclosedUndoBlockEndsEveryBlockLeftOpen) {
    setPage("a|");
    // Taken after the page is loaded, so calls made while loading do not enter the difference.
    const int callsBefore = control.EndUndoBlockCalls();
    editor.BeginUndoBlock();
    editor.Insert(u("b"));
    editor.BeginUndoBlock();
    editor.Insert(u("c"));
    editor.BeginUndoBlock();
    editor.Insert(u("d"));
    editor.EndUndoBlock();
    editor.CloseUnclosedUndoBlock();
    EXPECT_EQ(editor.UndoCount(), 0);
    // One block is ended explicitly and the remaining two by CloseUnclosedUndoBlock, which makes
    // three calls on the control.
    EXPECT_EQ(control.EndUndoBlockCalls() - callsBefore, 3);
    EXPECT_THROW(control.EndUndoBlock(), EAssertionFailed);  // none left open in the control
    editor.ExecuteCommand(ecUndo);
    // A single undo takes back all three insertions, because the inner blocks are part of the
    // outermost one.
    EXPECT_EQ(marked(control), "a|");

    editor.CloseUnclosedUndoBlock();  // nothing open: nothing to do
    EXPECT_EQ(editor.UndoCount(), 0);
}

TEST_F(EditorApi, CloseUnclosedUndoBlockKeepsCountingWhenTheControlFailsPartWay) {
    for (int failingCall = 1; failingCall <= 3; ++failingCall) {
        SCOPED_TRACE(failingCall);
        TObservedEditorControl failing;
        TEditorApi api(failing);
        for (int i = 0; i < 3; ++i) api.BeginUndoBlock();
        failing.FailEndUndoBlock(failingCall, [] { throw cws::EListError("other failure"); });
        EXPECT_THROW(api.CloseUnclosedUndoBlock(), cws::EListError);
        // The count drops only after a successful end: failing on call 1 leaves 3, on call 2
        // leaves 2 and on call 3 leaves 1.
        EXPECT_EQ(api.UndoCount(), 3 - (failingCall - 1));
        // The count matches the blocks the control still has open, so ending them all succeeds.
        failing.FailEndUndoBlock(0, nullptr);
        api.CloseUnclosedUndoBlock();
        EXPECT_EQ(api.UndoCount(), 0);
        // An assertion from the control itself shows that it has no block left either, so both
        // counts reached zero together.
        EXPECT_THROW(failing.EndUndoBlock(), EAssertionFailed);
    }
}

TEST_F(EditorApi, CloseUnclosedUndoBlockForgetsBlocksTheControlDoesNotHave) {
    editor.BeginUndoBlock();
    editor.BeginUndoBlock();
    // Ending the blocks on the inner control bypasses the editor, whose count stays at 2 while the
    // control has none open.
    control.Inner().EndUndoBlock();
    control.Inner().EndUndoBlock();
    EXPECT_EQ(errorOf([&] { editor.EndUndoBlock(); }), "Can not end undo block.");
    EXPECT_EQ(editor.UndoCount(), 2);
    // Unlike EndUndoBlock, this lets the assertion through untranslated and clears the count.
    // Keeping it would leave the editor claiming blocks that can no longer be ended. Other errors
    // keep the remaining count, as the test before this one shows.
    EXPECT_THROW(editor.CloseUnclosedUndoBlock(), EAssertionFailed);
    EXPECT_EQ(editor.UndoCount(), 0);
    EXPECT_EQ(errorOf([&] { editor.EndUndoBlock(); }), "Not begin undo block.");
}

// ---- Notation ----------------------------------------------------------------------------------

TEST_F(EditorApi, NotationIsWhatTheHostSetUnchecked) {
    EXPECT_EQ(editor.Notation(), 0);
    // 0 follows 3 to show that the initial value can be set again; 42 and -1 show that no range is
    // enforced.
    for (int32_t notation : {1, 2, 3, 0, 42, -1}) {
        editor.SetNotation(notation);
        EXPECT_EQ(editor.Notation(), notation);
    }
}

// ---- Without a control -------------------------------------------------------------------------

TEST(EditorApiWithoutControl, EveryPageOperationFailsWithoutTouchingAnything) {
    TEditorApi editor;
    const char* detached = "The editor object is not attached to an editor.";
    const std::vector<std::function<void()>> ops = {
        [&] { editor.AppendTextAtLine(1, u("x")); },
        [&] { editor.BeginUndoBlock(); },
        [&] { editor.DeleteLine(1); },
        [&] { editor.ExecuteCommand(ecLeft); },
        [&] { editor.GetLine(1); },
        [&] { editor.GetLine(0); },
        [&] { editor.Insert(u("x")); },
        [&] { editor.InsertLine(1, u("x")); },
        [&] { editor.InsertTextAtLineStart(1, u("x")); },
        [&] { editor.MoveCaret(1, 1); },
        [&] { editor.SelectRange(1, 1, 1, 1); },
        [&] { editor.SetLine(1, u("x")); },
        [&] { editor.BlockBegin(); },
        [&] { editor.BlockEnd(); },
        [&] { editor.CaretX(); },
        [&] { editor.SetCaretX(1); },
        [&] { editor.CaretY(); },
        [&] { editor.SetCaretY(1); },
        [&] { editor.LineCount(); },
        [&] { editor.SelText(); },
        [&] { editor.SetSelText(u("x")); },
        [&] { editor.Text(); },
        [&] { editor.SetText(u("x")); },
    };
    for (size_t i = 0; i < ops.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(errorOf(ops[i]), detached);
    }
    // The block count is tested before the control, so this message differs from the others. It
    // also shows that the failed BeginUndoBlock above did not raise the count.
    EXPECT_EQ(errorOf([&] { editor.EndUndoBlock(); }), "Not begin undo block.");
    EXPECT_EQ(editor.UndoCount(), 0);
    // With a count of 0 there is nothing to end, so this succeeds without a control, as does the
    // notation, which the editor holds itself.
    editor.CloseUnclosedUndoBlock();
    editor.SetNotation(2);
    EXPECT_EQ(editor.Notation(), 2);
}

} // namespace plumet::test
