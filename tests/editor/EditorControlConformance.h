// What every editor control must do, written against the contract alone. A test program runs it
// for a control by including this header once and instantiating the suite with a factory:
//
//   INSTANTIATE_TEST_SUITE_P(Memory, EditorControlConformance,
//                            ::testing::Values(EditorControlFactory([] { return std::make_unique<...>(); })),
//                            [](const auto&) { return std::string("Memory"); });
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EditorTestText.h"
#include "editor/EditorControl.h"
#include "script/util/cwsExceptions.h"

namespace plumet::test {

// Makes a fresh control for each test; the name shows in the test names.
struct EditorControlFactory {
    // Becomes part of a gtest name, so it may contain nothing but letters, digits and underscores
    // and must be unique within an instantiation.
    std::string name;
    // Called once for each test; the test owns the control it gets.
    std::function<std::unique_ptr<TEditorControl>()> make;

    // Meant as the last argument of INSTANTIATE_TEST_SUITE_P, so that tests are named after the
    // control and not by number.
    static std::string Name(const ::testing::TestParamInfo<EditorControlFactory>& info) { return info.param.name; }
};

// gtest finds this by argument lookup; without it a parameter would be shown as raw bytes. It is
// inline because it is defined in a header.
inline void PrintTo(const EditorControlFactory& factory, std::ostream* os) { *os << factory.name; }

// Gives each test one fresh control. Tests with a table use that control for all their cases, so a
// case first sets the whole page, mostly with setMarked. In those page strings | is the caret and
// ^ the other end of the selection, and marked turns the state of the control back into the same
// form.
class EditorControlConformance : public ::testing::TestWithParam<EditorControlFactory> {
protected:
    void SetUp() override { control_ = GetParam().make(); }

    TEditorControl& edit() { return *control_; }
    // The defaults serve commands that need neither a character nor data.
    void run(TEditorCommand command, char16_t character = 0, const TCommandData& data = {}) {
        control_->ExecuteCommand(command, character, data);
    }
    // Reads the page line by line, which tells an empty page, with no lines, from a page of one
    // empty line.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        for (int32_t i = 0; i < control_->LineCount(); ++i) result.push_back(utf8(control_->GetLine(i)));
        return result;
    }
    // Column first, then line, both counted from 1, while the line list counts from 0.
    TTextPos caret() const { return {control_->CaretX(), control_->CaretY()}; }

    std::unique_ptr<TEditorControl> control_;
};

// ---- Whole text --------------------------------------------------------------------------------

TEST_P(EditorControlConformance, SettingTextSplitsAtEveryKindOfBreakAndReadsBackWithCrLf) {
    struct Case {
        const char* set;
        std::vector<std::string> lines;
        const char* get;
    };
    // Breaks stand between lines, so one break makes two lines and "a\r\n" ends with an empty one.
    // The empty text is the exception and has no lines at all. In "a\r\r\nb" the first CR is a
    // break of its own and the second belongs to the CR LF, which gives three lines. Whatever the
    // break was, it reads back as CR LF.
    const Case cases[] = {
        {"", {}, ""},
        {"a", {"a"}, "a"},
        {"a\r\nb", {"a", "b"}, "a\r\nb"},
        {"a\r\n", {"a", ""}, "a\r\n"},
        {"\r\n", {"", ""}, "\r\n"},
        {"\r\n\r\n", {"", "", ""}, "\r\n\r\n"},
        {"a\rb", {"a", "b"}, "a\r\nb"},
        {"a\nb", {"a", "b"}, "a\r\nb"},
        {"a\u2028b", {"a", "b"}, "a\r\nb"},
        {"a\n\rb", {"a", "", "b"}, "a\r\n\r\nb"},  // LF then CR are two breaks
        {"a\r\r\nb", {"a", "", "b"}, "a\r\n\r\nb"},
        {"a\n", {"a", ""}, "a\r\n"},
        {"日本\r\n語", {"日本", "語"}, "日本\r\n語"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.set)));
        edit().SetText(u(c.set));
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(edit().LineCount(), int32_t(c.lines.size()));
        EXPECT_EQ(utf8(edit().GetText()), c.get);
    }
}

TEST_P(EditorControlConformance, SettingTextOrClearingLeavesTheCaretAtTheStartWithoutSelection) {
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "clear" : "set text");
        // The caret starts at {3, 2} with a selection over two lines, so both have to be reset for
        // the checks to pass.
        setMarked(edit(), "a^b\ncd|e");
        if (clear)
            edit().Clear();
        else
            edit().SetText(u("xyz\r\nuvw"));
        EXPECT_EQ(caret(), (TTextPos{1, 1}));
        EXPECT_EQ(edit().BlockBegin(), edit().BlockEnd());
        EXPECT_EQ(utf8(edit().SelText()), "");
    }
    // The last round cleared the page, so its emptiness is checked here.
    EXPECT_EQ(edit().LineCount(), 0);
    EXPECT_EQ(utf8(edit().GetText()), "");
}

// ---- Line list ---------------------------------------------------------------------------------

TEST_P(EditorControlConformance, ReadingALineOutsideTheListGivesTheEmptyString) {
    for (const char* text : {"", "a\r\nb"}) {
        edit().SetText(u(text));
        // LineCount() is the first index outside the list, and on the empty page that is 0. The
        // extreme values catch index arithmetic that overflows. Reading never throws, unlike
        // putting and deleting.
        for (int32_t index : {-1, edit().LineCount(), edit().LineCount() + 1, INT_MAX, INT_MIN}) {
            SCOPED_TRACE(index);
            EXPECT_EQ(utf8(edit().GetLine(index)), "");
        }
    }
}

TEST_P(EditorControlConformance, LineListEditsChangeTheText) {
    // Adding always goes to the end, so index has no meaning for 'a'.
    struct Op {
        char kind;  // 'p' put, 'a' add, 'd' delete
        int32_t index;
        const char* text;
    };
    struct Case {
        const char* start;
        std::vector<Op> ops;
        std::vector<std::string> lines;
    };
    // Text with breaks may become several lines: putting "x\r\ny" over a moves b from the second
    // place to the third. Deleting the one line of a page leaves no lines, not one empty line.
    const Case cases[] = {
        {"", {{'a', 0, "a"}}, {"a"}},
        {"", {{'a', 0, ""}}, {""}},  // an empty page and a page of one empty line differ
        {"", {{'a', 0, ""}, {'a', 0, ""}}, {"", ""}},
        {"a\nb", {{'a', 0, "c"}}, {"a", "b", "c"}},
        {"a\n", {{'a', 0, "c"}}, {"a", "", "c"}},
        {"a\nb", {{'p', 1, "x"}}, {"a", "x"}},
        {"a\nb", {{'p', 0, ""}}, {"", "b"}},
        {"a\nb", {{'p', 0, "x\r\ny"}}, {"x", "y", "b"}},
        {"a", {{'a', 0, "x\ny"}}, {"a", "x", "y"}},
        {"a\nb\nc", {{'d', 1, ""}}, {"a", "c"}},
        {"a\nb\nc", {{'d', 0, ""}}, {"b", "c"}},
        {"a\nb\nc", {{'d', 2, ""}}, {"a", "b"}},
        {"a", {{'d', 0, ""}}, {}},
        {"", {{'a', 0, "x"}, {'d', 0, ""}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        setMarked(edit(), c.start);
        for (const Op& op : c.ops) {
            if (op.kind == 'p') edit().PutLine(op.index, u(op.text));
            if (op.kind == 'a') edit().AddLine(u(op.text));
            if (op.kind == 'd') edit().DeleteLine(op.index);
        }
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(edit().LineCount(), int32_t(c.lines.size()));
    }
}

TEST_P(EditorControlConformance, PuttingOrDeletingOutsideTheListFailsAndChangesNothing) {
    // The page has two lines, so index 2 is just past the end. Putting a line there fails and does
    // not append it.
    for (int32_t index : {-1, 2, 3, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(index);
        setMarked(edit(), "a\nb|");
        EXPECT_THROW(edit().PutLine(index, u("x")), cws::EListError);
        EXPECT_THROW(edit().DeleteLine(index), cws::EListError);
        // Compares the caret along with the text, so a failed call must not move it either.
        EXPECT_EQ(marked(edit()), "a\nb|");
    }
    edit().Clear();
    EXPECT_THROW(edit().PutLine(0, u("x")), cws::EListError);
    EXPECT_THROW(edit().DeleteLine(0), cws::EListError);
    EXPECT_EQ(edit().LineCount(), 0);
}

// ---- Caret -------------------------------------------------------------------------------------

TEST_P(EditorControlConformance, CaretPositionsAreLimitedToTheText) {
    struct Case {
        TTextPos set;
        TTextPos expected;
    };
    // The line is limited first and the column then to that line. "abc" allows columns 1 to 4 and
    // "de" 1 to 3, so {INT_MAX, INT_MAX} ends at {3, 2} and {2, 100} at {2, 2}.
    const Case cases[] = {
        {{1, 1}, {1, 1}},     {{3, 1}, {3, 1}},       {{4, 1}, {4, 1}},  // one past the end is allowed
        {{5, 1}, {4, 1}},     {{100, 1}, {4, 1}},     {{0, 1}, {1, 1}},
        {{-7, 2}, {1, 2}},    {{3, 2}, {3, 2}},       {{4, 2}, {3, 2}},
        {{2, 3}, {2, 2}},     {{2, 100}, {2, 2}},     {{2, 0}, {2, 1}},
        {{2, -5}, {2, 1}},    {{INT_MAX, INT_MAX}, {3, 2}}, {{INT_MIN, INT_MIN}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.set));
        edit().SetText(u("abc\r\nde"));
        edit().SetCaretXY(c.set);
        EXPECT_EQ(caret(), c.expected);
        // Back to the start, so that the two separate setters have to do the whole move
        // themselves.
        edit().SetCaretXY({1, 1});
        // The line goes first, because the column is limited by the line the caret is on at that
        // moment.
        edit().SetCaretY(c.set.Line);
        edit().SetCaretX(c.set.Char);
        EXPECT_EQ(caret(), c.expected);
    }
}

TEST_P(EditorControlConformance, SettingTheLineKeepsTheColumnAndSettingTheColumnKeepsTheLine) {
    struct Case {
        const char* start;
        char which;  // 'x' or 'y'
        int32_t value;
        const char* expected;
    };
    // From column 4 of "abc" the caret goes to column 3 on "de" and to column 2 on "f", the ends
    // of those lines. A line beyond the last, such as 9, means the last one.
    const Case cases[] = {
        {"ab|c\nde\nf", 'y', 2, "abc\nde|\nf"},
        {"abc|\nde\nf", 'y', 2, "abc\nde|\nf"},  // the column is limited on the shorter line
        {"abc|\nde\nf", 'y', 3, "abc\nde\nf|"},
        {"abc\nd|e\nf", 'y', 9, "abc\nde\nf|"},
        {"abc\nd|e\nf", 'x', 1, "abc\n|de\nf"},
        {"abc\nd|e\nf", 'x', 9, "abc\nde|\nf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        setMarked(edit(), c.start);
        if (c.which == 'x')
            edit().SetCaretX(c.value);
        else
            edit().SetCaretY(c.value);
        EXPECT_EQ(marked(edit()), c.expected);
    }
}

TEST_P(EditorControlConformance, OnAnEmptyPageTheCaretStaysAtTheStart) {
    edit().Clear();
    // The page has no lines, yet the caret and both ends of the selection report {1, 1}.
    for (TTextPos pos : {TTextPos{1, 1}, TTextPos{5, 1}, TTextPos{1, 5}, TTextPos{0, 0}, TTextPos{9, 9}}) {
        SCOPED_TRACE(::testing::PrintToString(pos));
        edit().SetCaretXY(pos);
        EXPECT_EQ(caret(), (TTextPos{1, 1}));
        EXPECT_EQ(edit().BlockBegin(), (TTextPos{1, 1}));
        EXPECT_EQ(edit().BlockEnd(), (TTextPos{1, 1}));
        EXPECT_EQ(utf8(edit().SelText()), "");
    }
}

TEST_P(EditorControlConformance, SettingTheCaretDropsTheSelection) {
    // The plus turns each lambda into a function pointer. Every lambda has a type of its own, and
    // a list can't be deduced from different types.
    const auto setters = {
        +[](TEditorControl& e) { e.SetCaretX(2); },
        +[](TEditorControl& e) { e.SetCaretY(1); },
        +[](TEditorControl& e) { e.SetCaretXY({2, 2}); },
    };
    for (auto set : setters) {
        // The caret starts at {2, 2}, so SetCaretX(2) and SetCaretXY({2, 2}) don't move it at all.
        // They still have to drop the selection, which rules out returning early when the position
        // is unchanged.
        setMarked(edit(), "a^bc\nd|e");
        set(edit());
        EXPECT_EQ(edit().BlockBegin(), edit().BlockEnd());
        EXPECT_EQ(edit().BlockBegin(), caret());
        EXPECT_EQ(utf8(edit().SelText()), "");
    }
}

// ---- Selection ---------------------------------------------------------------------------------

TEST_P(EditorControlConformance, SelectionRunsFromItsBeginToItsEndInTextOrder) {
    struct Case {
        TTextPos begin;
        TTextPos end;
        TTextPos blockBegin;
        TTextPos blockEnd;
        const char* selText;
    };
    // A selection from {4, 1} to {1, 2} holds nothing but the line break, which reads as CR LF.
    // One that is set backwards is reported with its ends swapped into text order.
    const Case cases[] = {
        {{2, 1}, {4, 1}, {2, 1}, {4, 1}, "bc"},
        {{2, 1}, {3, 2}, {2, 1}, {3, 2}, "bc\r\nde"},
        {{3, 2}, {2, 1}, {2, 1}, {3, 2}, "bc\r\nde"},  // set backwards
        {{0, 0}, {99, 99}, {1, 1}, {3, 2}, "abc\r\nde"},  // limited like the caret
        {{4, 1}, {1, 2}, {4, 1}, {1, 2}, "\r\n"},
        {{2, 1}, {2, 1}, {2, 1}, {2, 1}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.begin) + " " + ::testing::PrintToString(c.end));
        edit().SetText(u("abc\r\nde"));
        // The begin has to be set first, since setting it collapses the selection to that point
        // and would throw away an end set before.
        edit().SetBlockBegin(c.begin);
        EXPECT_EQ(edit().BlockBegin(), edit().BlockEnd());  // an empty selection at the begin
        edit().SetBlockEnd(c.end);
        EXPECT_EQ(edit().BlockBegin(), c.blockBegin);
        EXPECT_EQ(edit().BlockEnd(), c.blockEnd);
        EXPECT_EQ(utf8(edit().SelText()), c.selText);
    }
}

TEST_P(EditorControlConformance, WithoutSelectionBothEndsAreTheCaret) {
    setMarked(edit(), "abc\nd|e");
    EXPECT_EQ(edit().BlockBegin(), (TTextPos{2, 2}));
    EXPECT_EQ(edit().BlockEnd(), (TTextPos{2, 2}));
    EXPECT_EQ(utf8(edit().SelText()), "");
}

TEST_P(EditorControlConformance, WritingTheSelectedTextReplacesTheSelectionOrInsertsAtTheCaret) {
    struct Case {
        const char* start;
        const char* text;
        const char* expected;
    };
    // The caret ends up behind the new text, whichever end of the selection it was on: "a^bc|d"
    // and "a|bc^d" both give "ax|d". Empty text deletes the selection. Any kind of break in the
    // text starts a new line, so x, y, z and w land on four lines.
    const Case cases[] = {
        {"a^bc|d", "x", "ax|d"},
        {"a|bc^d", "x", "ax|d"},
        {"ab|c", "x", "abx|c"},
        {"a^b\nc|d", "x", "ax|d"},
        {"a^bc|d", "", "a|d"},
        {"ab|", "1\r\n2", "ab1\n2|"},
        {"a|b", "x\ny\rz\u2028w", "ax\ny\nz\nw|b"},
        {"a|b", "\r\n", "a\n|b"},
        {"|", "x", "x|"},
        {"a\n|", "x", "a\nx|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        setMarked(edit(), c.start);
        edit().SetSelText(u(c.text));
        EXPECT_EQ(marked(edit()), c.expected);
    }
}

TEST_P(EditorControlConformance, WritingNothingOnAnEmptyPageLeavesItEmpty) {
    edit().Clear();
    // Inserting text on an empty page creates its first line, but empty text must not, or the page
    // would end up with one empty line.
    edit().SetSelText({});
    EXPECT_EQ(edit().LineCount(), 0);
}

// ---- The two commands the Editor object relies on ----------------------------------------------

TEST_P(EditorControlConformance, CancelSelectionsRemovesASingleSelectionAndLeavesTheCaret) {
    struct Case {
        const char* start;
        const char* expected;
    };
    // The caret stays where | was, even when that is the left end of the selection; it doesn't
    // jump to the right end.
    const Case cases[] = {
        {"a^bc|d", "abc|d"},
        {"a|bc^d", "a|bcd"},
        {"a^b\ncd|", "ab\ncd|"},
        {"ab|c", "ab|c"},
        {"|", "|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        setMarked(edit(), c.start);
        run(ecCancelSelections);
        EXPECT_EQ(marked(edit()), c.expected);
    }
}

TEST_P(EditorControlConformance, CaretsAtLineEndsPutsACaretAtTheEndOfEverySelectedLine) {
    // active is the caret that the control reports among the several it then has.
    struct Case {
        const char* start;
        TTextPos active;
        const char* typed;  // after typing 'x' at every caret
    };
    const Case cases[] = {
        {"a^b\ncd\ne|f\ngh", {3, 3}, "abx\ncdx\nefx\ngh"},
        {"a|b\ncd\ne^f\ngh", {3, 3}, "abx\ncdx\nefx\ngh"},
        {"ab\nc|d\nef", {3, 2}, "ab\ncdx\nef"},  // without a selection: the caret's line
        {"a^b\n|cd", {3, 2}, "abx\ncdx"},       // the line the selection ends on counts
        {"|", {1, 1}, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        setMarked(edit(), c.start);
        run(ecCaretsAtLineEnds);
        EXPECT_EQ(caret(), c.active);
        EXPECT_EQ(edit().BlockBegin(), edit().BlockEnd());
        // Only the active caret can be read from the control, so the others are shown by typing a
        // character at all of them.
        run(ecChar, u'x');
        EXPECT_EQ(pageText(edit()), c.typed);
    }
}

TEST_P(EditorControlConformance, CancelSelectionsKeepsOnlyTheActiveCaretOfSeveral) {
    setMarked(edit(), "a^b\ncd\ne|f");
    run(ecCaretsAtLineEnds);
    run(ecCancelSelections);
    EXPECT_EQ(caret(), (TTextPos{3, 3}));
    run(ecChar, u'x');
    EXPECT_EQ(pageText(edit()), "ab\ncd\nefx");
}

TEST_P(EditorControlConformance, SettingTheCaretLeavesOneCaretOfSeveral) {
    setMarked(edit(), "a^b\ncd\ne|f");
    run(ecCaretsAtLineEnds);
    // The position is on a line that had a caret of its own, so a control that kept the others
    // would type more than one x.
    edit().SetCaretXY({1, 2});
    run(ecChar, u'x');
    EXPECT_EQ(pageText(edit()), "ab\nxcd\nef");
}

// ---- Undo --------------------------------------------------------------------------------------
// Where the caret goes on undo and redo is the control's business; the text is not.

TEST_P(EditorControlConformance, EachChangeOutsideAnUndoBlockIsAStepOfItsOwn) {
    // The second write starts where the first one ended, as typing does, and must still not be
    // merged with it into one step.
    setMarked(edit(), "ab|");
    edit().SetSelText(u("c"));
    edit().SetSelText(u("d"));
    run(ecUndo);
    EXPECT_EQ(pageText(edit()), "abc");
    run(ecUndo);
    EXPECT_EQ(pageText(edit()), "ab");
    run(ecRedo);
    EXPECT_EQ(pageText(edit()), "abc");
    run(ecRedo);
    EXPECT_EQ(pageText(edit()), "abcd");
}

TEST_P(EditorControlConformance, ChangesInsideAnUndoBlockAreOneStep) {
    setMarked(edit(), "a^b|\ncd");
    // The block mixes all kinds of change: the selection, the line list and a command. x and y go
    // into the first line, which is then deleted, so "CD" and "new" remain. One undo has to bring
    // back the page from before all of it.
    edit().BeginUndoBlock();
    edit().SetSelText(u("x"));
    edit().AddLine(u("new"));
    edit().PutLine(1, u("CD"));
    run(ecChar, u'y');
    edit().DeleteLine(0);
    edit().EndUndoBlock();
    EXPECT_EQ(pageText(edit()), "CD\nnew");
    run(ecUndo);
    EXPECT_EQ(pageText(edit()), "ab\ncd");
    run(ecRedo);
    EXPECT_EQ(pageText(edit()), "CD\nnew");
}

TEST_P(EditorControlConformance, NestedUndoBlocksCloseTheStepOnlyAtTheOutermostEnd) {
    setMarked(edit(), "|");
    edit().SetSelText(u("a"));
    edit().BeginUndoBlock();
    edit().SetSelText(u("b"));
    edit().BeginUndoBlock();
    edit().SetSelText(u("c"));
    // The inner end closes nothing, so d below still belongs to the step that began with b. Undo
    // then goes from "abcd" straight to "a", which was written before the block.
    edit().EndUndoBlock();
    edit().SetSelText(u("d"));
    edit().EndUndoBlock();
    EXPECT_EQ(pageText(edit()), "abcd");
    run(ecUndo);
    EXPECT_EQ(pageText(edit()), "a");
}

TEST_P(EditorControlConformance, EndingAnUndoBlockWhenNoneIsOpenFails) {
    // A fresh control has no open block, so the first end already fails.
    EXPECT_THROW(edit().EndUndoBlock(), EAssertionFailed);
    edit().BeginUndoBlock();
    edit().BeginUndoBlock();
    edit().EndUndoBlock();
    edit().EndUndoBlock();
    // Two begins took two ends, and a third has nothing to close. The count must not go below
    // zero, or a later begin would not open a block.
    EXPECT_THROW(edit().EndUndoBlock(), EAssertionFailed);
}

TEST_P(EditorControlConformance, UndoTakesBackWholeTextChangesAndTheEmptyPage) {
    // SetText and Clear each make a step of their own, so the first undo brings back "other" and
    // the second the page set here.
    setMarked(edit(), "a^bc|\nd");
    edit().SetText(u("other"));
    edit().Clear();
    run(ecUndo);
    EXPECT_EQ(pageText(edit()), "other");
    run(ecUndo);
    EXPECT_EQ(pageText(edit()), "abc\nd");
    run(ecRedo);
    run(ecRedo);
    // Redoing the clear has to give a page without lines again, not one with a single empty line.
    EXPECT_EQ(edit().LineCount(), 0);
}

TEST_P(EditorControlConformance, ANewChangeDropsWhatCouldBeRedone) {
    setMarked(edit(), "a|");
    edit().SetSelText(u("b"));
    run(ecUndo);
    // Where undo leaves the caret is up to the control, so it is placed here to make sure that c
    // lands after a.
    edit().SetCaretXY({2, 1});
    edit().SetSelText(u("c"));
    // "ab" was waiting to be redone until c was written, so this must do nothing.
    run(ecRedo);
    EXPECT_EQ(pageText(edit()), "ac");
}

TEST_P(EditorControlConformance, UndoAndRedoWithNothingToTakeBackDoNothing) {
    // There is no history yet on the fresh control.
    run(ecUndo);
    run(ecRedo);
    EXPECT_EQ(edit().LineCount(), 0);
    setMarked(edit(), "a^b|");
    run(ecRedo);
    // Redo with nothing waiting leaves the selection as it is too.
    EXPECT_EQ(marked(edit()), "a^b|");
    // Setting the page was a change as well, so undo can take it back to the page without lines
    // that the control began with.
    run(ecUndo);
    run(ecUndo);
    EXPECT_EQ(edit().LineCount(), 0);
}

// ---- Other commands ----------------------------------------------------------------------------

// An expected page without '|' compares the text alone: where the caret goes is the control's
// business there.
struct CommandCase {
    // The last two members have defaults, so most rows give just a page, a command and the
    // expected page.
    const char* start;
    TEditorCommand command;
    const char* expected;
    char16_t character = 0;
    TCommandData data = {};
};

// Names a case in the trace by its command number and starting page.
inline void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.command << " on " << c.start; }

TEST_P(EditorControlConformance, CommandsDoWhatTheirNamesSay) {
    // With a selection, ecLeft and ecRight go to its near end and don't move a further character:
    // "a^bc|d" gives "a|bcd" and "abc|d". The ecSel commands leave the ^ end in place and move
    // just the caret. ecGotoXY without a position and ecChar with character 0 do nothing.
    // ecInsertLine puts the break behind the caret, ecLineBreak before it. Deleting the last line
    // also removes the break in front of it, so "a\nb|c" becomes "a". The block commands work on
    // whole lines, with or without a selection.
    const CommandCase cases[] = {
        {"ab|c", ecLeft, "a|bc"},
        {"a\n|b", ecLeft, "a|\nb"},
        {"|ab", ecLeft, "|ab"},
        {"a^bc|d", ecLeft, "a|bcd"},
        {"a|b", ecRight, "ab|"},
        {"a|\nb", ecRight, "a\n|b"},
        {"ab|", ecRight, "ab|"},
        {"a^bc|d", ecRight, "abc|d"},
        {"ab\nc|d", ecUp, "a|b\ncd"},
        {"a\nbc|", ecUp, "a|\nbc"},
        {"a|b", ecUp, "a|b"},
        {"a|b\ncd", ecDown, "ab\nc|d"},
        {"abc|\nd", ecDown, "abc\nd|"},
        {"ab|c", ecLineStart, "|abc"},
        {"a|bc", ecLineEnd, "abc|"},
        {"ab\nc|d", ecEditorTop, "|ab\ncd"},
        {"a|b\ncd", ecEditorBottom, "ab\ncd|"},
        {"|foo bar", ecWordRight, "foo |bar"},
        {"foo bar|", ecWordLeft, "foo |bar"},
        {"ab\ncd|", ecGotoXY, "ab\nc|d", 0, TTextPos{2, 2}},
        {"ab\ncd|", ecGotoXY, "ab\ncd|", 0, TCommandData{}},
        {"ab|c", ecSelLeft, "a|b^c"},
        {"a|bc", ecSelRight, "a^b|c"},
        {"a^b|c", ecSelRight, "a^bc|"},
        {"ab\nc|d", ecSelUp, "a|b\nc^d"},
        {"a|b\ncd", ecSelDown, "a^b\nc|d"},
        {"ab|c", ecSelLineStart, "|ab^c"},
        {"a|bc", ecSelLineEnd, "a^bc|"},
        {"ab\nc|d", ecSelEditorTop, "|ab\nc^d"},
        {"a|b\ncd", ecSelEditorBottom, "a^b\ncd|"},
        {"|foo bar", ecSelWordRight, "^foo |bar"},
        {"ab\ncd|", ecSelGotoXY, "ab\nc|d^", 0, TTextPos{2, 2}},
        {"a|b\ncd", ecSelectAll, "^ab\ncd|"},

        {"a|b", ecChar, "ax|b", u'x'},
        {"a^bc|d", ecChar, "ax|d", u'x'},
        {"a|b", ecChar, "a|b", 0},
        {"a|b", ecString, "axy|b", 0, cws::UnicodeString(u"xy")},
        {"a|b", ecLineBreak, "a\n|b"},
        {"a^bc|d", ecLineBreak, "a\n|d"},
        {"a|b", ecInsertLine, "a|\nb"},
        {"a|b", ecTab, "a\t|b"},
        {"ab|c", ecDeleteLastChar, "a|c"},
        {"a\n|b", ecDeleteLastChar, "a|b"},
        {"|ab", ecDeleteLastChar, "|ab"},
        {"a^bc|d", ecDeleteLastChar, "a|d"},
        {"a|bc", ecDeleteChar, "a|c"},
        {"a|\nb", ecDeleteChar, "a|b"},
        {"ab|", ecDeleteChar, "ab|"},
        {"a|bc^d", ecDeleteChar, "a|d"},
        {"|foo bar", ecDeleteWord, "|bar"},
        {"foo bar|", ecDeleteLastWord, "foo |"},
        {"a|bc", ecDeleteEOL, "a|"},
        {"ab|c", ecDeleteBOL, "|c"},
        {"a\nb|c\nd", ecDeleteLine, "a\nd"},
        {"a\nb|c", ecDeleteLine, "a"},
        {"ab|\ncd", ecClearAll, ""},

        {"a^bc|d", ecUpperCase, "a^BC|d"},
        {"A^BC|D", ecLowerCase, "A^bc|D"},
        {"^aBc|", ecToggleCase, "^AbC|"},
        {"^hello wORLD|", ecTitleCase, "^Hello World|"},

        {"a|b\nc", ecCopyLineUp, "ab\nab\nc"},
        {"a|b\nc", ecCopyLineDown, "ab\nab\nc"},
        {"a\nb|c\nd", ecMoveLineUp, "b|c\na\nd"},
        {"a\nb|c\nd", ecMoveLineDown, "a\nd\nb|c"},
        {"a|b\nc", ecMoveLineUp, "a|b\nc"},
        {"a\nb|", ecMoveLineDown, "a\nb|"},
        {"a|b\ncd", ecBlockIndent, "\tab\ncd"},
        {"a^b\ncd|\ne", ecBlockIndent, "\tab\n\tcd\ne"},
        {"\ta|b", ecBlockUnindent, "ab"},
        {"\ta|b", ecShiftTab, "ab"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        setMarked(edit(), c.start);
        run(c.command, c.character, c.data);
        // Asking for marked would also fix the caret, so it is done only where the expected page
        // shows one.
        if (std::string(c.expected).find('|') == std::string::npos)
            EXPECT_EQ(pageText(edit()), c.expected);
        else
            EXPECT_EQ(marked(edit()), c.expected);
    }
}

TEST_P(EditorControlConformance, CommandsThatOnlyConcernTheViewOrAreUnknownChangeNothing) {
    const TEditorCommand commands[] = {
        ecNone,     ecSelection,    ecSelectColumn,  ecScrollUp,    ecScrollDown,     ecScrollLeft,
        ecScrollRight, ecZoomIn,    ecZoomOut,       ecZoomReset,   ecGotFocus,       ecLostFocus,
        ecFoldAll,  ecUnfoldAll,    ecFoldNearest,   ecUnfoldNearest, ecFoldLevel1,   ecFoldLevel2,
        ecFoldLevel3, ecUnfoldLevel1, ecUnfoldLevel2, ecUnfoldLevel3, ecFoldRegions,  ecUnfoldRegions,
        ecUserFirst, 999,           12345,           65535,
    };
    for (TEditorCommand command : commands) {
        SCOPED_TRACE(command);
        // Caret and selection are in the middle of the text, so a command that moves, selects or
        // deletes something would show.
        setMarked(edit(), "a^b\ncd|e");
        run(command);
        EXPECT_EQ(marked(edit()), "a^b\ncd|e");
    }
}

TEST_P(EditorControlConformance, CutCopyAndPasteMoveTextThroughTheClipboard) {
    setMarked(edit(), "a^bc|d");
    run(ecCopy);
    // Copying leaves bc selected, and a paste there would replace it with itself. At the end of
    // "abcd" the pasted text becomes visible.
    edit().SetCaretXY({5, 1});
    run(ecPaste);
    EXPECT_EQ(marked(edit()), "abcdbc|");
    setMarked(edit(), "x^yz|w");
    run(ecCut);
    EXPECT_EQ(marked(edit()), "x|w");
    // The cut left the caret where yz had been, so pasting restores the text, with the caret
    // behind it and nothing selected.
    run(ecPaste);
    EXPECT_EQ(marked(edit()), "xyz|w");
}

TEST_P(EditorControlConformance, ACommandIsOneUndoStep) {
    setMarked(edit(), "a^b\ncd|\ne");
    // Two lines are indented, and a single undo has to take back both.
    run(ecBlockIndent);
    run(ecUndo);
    EXPECT_EQ(pageText(edit()), "ab\ncd\ne");
    setMarked(edit(), "a^b\ncd\ne|f");
    run(ecCaretsAtLineEnds);
    // One x goes in at each of three carets, and together they are still one step.
    run(ecChar, u'x');
    run(ecUndo);
    EXPECT_EQ(pageText(edit()), "ab\ncd\nef");
}

} // namespace plumet::test
