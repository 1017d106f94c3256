/*
 * Checks how script positions, source lists and message lists turn into the text shown to the
 * user, and which messages are kept and counted. Positions point into a source list, and the
 * message lists build their lines from the position, the kind of message and its text. Further
 * tests cover the abort exception, errors whose validity is decided after compiling, the
 * forwarding of runtime errors and the code an automatic fix inserts.
 */
#include <gtest/gtest.h>

#include "script/base/cwsErrors.h"
#include "script/base/cwsScriptSource.h"
#include "script/util/cwsVariant.h"

using namespace cws;

namespace {

std::string text(const UnicodeString& s) { return s.toUtf8(); }

// One source of each kind the tests need. The list is declared first because the other members are
// initialized by calling it, in order of declaration. Positions made from these pointers refer to
// the list's entries, so they are used while this object lives.
struct Sources {
    TScriptSourceList list;
    TSourceFile* main = list.AddSource(kMainModuleName, u"", TSourceKind::skMain);
    TSourceFile* inc = list.AddSource(u"lib.inc", u"", TSourceKind::skInclude, u"/x/lib.inc");
    TSourceFile* unit = list.AddSource(u"x", u"", TSourceKind::skUnit);
};

} // namespace

// A zero line or column is left out, and the file is named for sources other than the main one. A
// location is added in parentheses when the source has one, as lib.inc does and x does not. If
// nothing remains, the brackets go too.
TEST(ScriptPos, InfoText) {
    Sources s;
    struct Case { TScriptPos pos; const char* text; };
    const Case cases[] = {
        {TScriptPos(s.main, 12, 5), " [line: 12, column: 5]"},
        {TScriptPos(s.inc, 3, 1), " [line: 3, column: 1, file: lib.inc (/x/lib.inc)]"},
        {TScriptPos(s.main, 0, 5), " [column: 5]"},
        {TScriptPos(s.main, 4, 0), " [line: 4]"},
        {TScriptPos(s.main, 0, 0), ""},
        {TScriptPos(s.unit, 0, 0), " [file: x]"},
        {TScriptPos(s.unit, 2, 0), " [line: 2, file: x]"},
        {NullPos, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(text(c.pos.InfoText()), c.text);
}

// A position counts as set as soon as its line or column is not zero; a source alone is not
// enough. The null position still counts as being in the main source.
TEST(ScriptPos, SetTakeAndCompare) {
    Sources s;
    EXPECT_FALSE(NullPos.IsSet());
    EXPECT_TRUE(NullPos.InMainSource());
    EXPECT_FALSE(TScriptPos(s.main, 0, 0).IsSet());
    EXPECT_TRUE(TScriptPos(s.main, 0, 1).IsSet());
    EXPECT_FALSE(TScriptPos(s.inc, 1, 1).InMainSource());

    TScriptPos p(s.main, 1, 1);
    // An unset position is refused and leaves p as it was, even though it names another source.
    EXPECT_FALSE(p.TakeIfSet(TScriptPos(s.inc, 0, 0)));
    EXPECT_EQ(p, TScriptPos(s.main, 1, 1));
    EXPECT_TRUE(p.TakeIfSet(TScriptPos(s.inc, 7, 2)));
    EXPECT_EQ(p, TScriptPos(s.inc, 7, 2));

    // The line decides before the column: 2:9 comes before 3:1. On the same line the column
    // decides.
    EXPECT_EQ(TScriptPos(s.main, 2, 9).CompareTo(TScriptPos(s.main, 3, 1)), -1);
    EXPECT_EQ(TScriptPos(s.main, 3, 4).CompareTo(TScriptPos(s.main, 3, 1)), 1);
    EXPECT_EQ(TScriptPos(s.main, 3, 1).CompareTo(TScriptPos(s.main, 3, 1)), 0);
    // Different sources never compare equal: "*MainModule*" sorts before "lib.inc".
    EXPECT_EQ(TScriptPos(s.main, 1, 1).CompareTo(TScriptPos(s.inc, 1, 1)), 1);
    EXPECT_EQ(TScriptPos(s.inc, 1, 1).CompareTo(TScriptPos(s.main, 1, 1)), -1);
}

TEST(ScriptSourceList, NamesAreCaseInsensitiveAndTheFirstWins) {
    TScriptSourceList list;
    TSourceFile* a = list.AddSource(u"Unit1", u"first", TSourceKind::skUnit);
    // The name differs from the first in case alone, so the existing entry comes back; the new
    // spelling and the new code are dropped.
    TSourceFile* b = list.AddSource(u"UNIT1", u"second", TSourceKind::skUnit);
    EXPECT_EQ(a, b);
    EXPECT_EQ(text(a->SourceName), "Unit1");
    EXPECT_EQ(text(a->SourceCode), "first");
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.MainItem(), nullptr);
    list.AddSource(kMainModuleName, u"code", TSourceKind::skMain);
    // Index 1, because Unit1 holds index 0 and its duplicate added no entry.
    EXPECT_EQ(list.IndexOfName(u"*mainmodule*"), 1);
    EXPECT_EQ(list.MainItem(), list.FindItem(u"*MAINMODULE*"));
    // A name has to match as a whole; being the start of "Unit1" is not enough.
    EXPECT_EQ(list.IndexOfName(u"Unit"), -1);
    list.Reset();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.MainItem(), nullptr);
}

TEST(MessageList, DisplayTextsAndFiltering) {
    Sources s;
    TcwsCompileMessageList list;
    list.HintsLevel = TcwsHintsLevel::hlNormal;
    EXPECT_EQ(text(list.InfoText()), "");
    EXPECT_NE(list.ReportHint(TScriptPos(s.main, 2, 5), u"Variable \"i\" declared but not used"), nullptr);
    // A hint above the list's level is not stored, and the null result tells the caller so. It
    // takes no index either, which is why the errors below are items 2 and 3.
    EXPECT_EQ(list.ReportHint(TScriptPos(s.main, 2, 5), u"strict", TcwsHintsLevel::hlStrict), nullptr);
    list.ReportWarning(TScriptPos(s.main, 1, 1), u"careful");
    // Hints and warnings are stored without adding to the error total.
    EXPECT_EQ(list.ErrorTotal(), 0);
    EXPECT_EQ(text(list.InfoText()),
              "Hint: Variable \"i\" declared but not used [line: 2, column: 5]\r\n"
              "Warning: careful [line: 1, column: 1]\r\n");

    list.ReportErrorFmt(TScriptPos(s.main, 3, 9), u"Unknown name \"%s\"", {Variant(u"x")});
    list.ReportError(NullPos, u"Stop", TErrorMessageKind::emCompiler);
    EXPECT_EQ(list.ErrorTotal(), 2);
    EXPECT_EQ(text(list.Item(2)->InfoText()), "Syntax Error: Unknown name \"x\" [line: 3, column: 9]");
    // Without a position there are no brackets, and the message kind changes the prefix from
    // "Syntax Error" to "Compile Error".
    EXPECT_EQ(text(list.Item(3)->InfoText()), "Compile Error: Stop");

    list.HintsLevel = TcwsHintsLevel::hlDisabled;
    EXPECT_EQ(list.ReportHint(NullPos, u"h"), nullptr);
    list.WarningsDisabled = true;
    EXPECT_EQ(list.ReportWarning(NullPos, u"w"), nullptr);
    EXPECT_NE(list.ReportError(NullPos, u"e"), nullptr);  // errors are never dropped

    list.Reset();
    EXPECT_EQ(list.MessageCount(), 0u);
    EXPECT_EQ(list.ErrorTotal(), 0);
}

TEST(MessageList, AbortRecordsAndRaises) {
    Sources s;
    TcwsCompileMessageList list;
    try {
        list.ReportAbort(TScriptPos(s.main, 1, 2), u"Invalid character");
        // Reached only if ReportAbort returns instead of throwing.
        FAIL();
    } catch (const ECompileError& e) {
        EXPECT_EQ(text(e.Message()), "Invalid character");
        EXPECT_EQ(e.Pos, TScriptPos(s.main, 1, 2));
    }
    // The abort has also moved the list to its aborted phase, and the message was stored before
    // the exception left, so a caller that swallows the exception still finds the text.
    EXPECT_EQ(list.Phase(), TMessagesPhase::mpAborted);
    EXPECT_EQ(text(list.InfoText()), "Syntax Error: Invalid character [line: 1, column: 2]\r\n");
}

// Whether a class is still abstract may be known only at the end of compiling, so the message
// takes a callback that decides later. Revalidate asks it: true keeps the message and counts it as
// an error, false removes it.
TEST(MessageList, DeferredAbstractClassError) {
    Sources s;
    for (bool stillAbstract : {true, false}) {
        TcwsCompileMessageList list;
        // The callback captures the loop variable by reference, so it must not be called after
        // this pass; the list that holds it ends with the same pass.
        auto* m = list.ReportAbstractClassConstruction(TScriptPos(s.main, 4, 3),
                                                       u"Trying to create an instance of an abstract class", nullptr,
                                                       [&] { return stillAbstract; });
        EXPECT_EQ(text(m->Text), "Error: Trying to create an instance of an abstract class");
        EXPECT_EQ(list.ErrorTotal(), 0);  // not counted while compiling
        // The phase is set first because Revalidate depends on it. After an abort, as in the
        // second half, the message is dropped even though the callback answers true.
        list.SetPhase(TMessagesPhase::mpCompleted);
        list.Revalidate();
        EXPECT_EQ(list.ErrorTotal(), stillAbstract ? 1 : 0);
        EXPECT_EQ(list.MessageCount(), stillAbstract ? 1u : 0u);
    }
    TcwsCompileMessageList aborted;
    aborted.ReportAbstractClassConstruction(NullPos, u"Trying to use an abstract class", nullptr, [] { return true; });
    aborted.SetPhase(TMessagesPhase::mpAborted);
    aborted.Revalidate();
    EXPECT_EQ(aborted.MessageCount(), 0u);
}

TEST(MessageList, RuntimeErrorsAndForwarding) {
    Sources s;
    TcwsRuntimeMessageList run;
    run.ReportRuntimeError(NullPos, u"Boom");
    // The innermost call comes first. Each entry holds the line to show and the name of the
    // routine. Without a position of its own, the error names the outer routine, "Deep in Outer";
    // with a position it shows that instead.
    TcwsExprLocationArray stack = {{u"Inner [line: 3, column: 5]", u"Inner"}, {u" [line: 9, column: 1]", u"Outer"}};
    run.ReportRuntimeError(NullPos, u"Deep", stack);
    run.ReportRuntimeError(TScriptPos(s.main, 3, 5), u"Here", stack);
    EXPECT_EQ(text(run.InfoText()),
              "Runtime Error: Boom\r\n"
              "Runtime Error: Deep in Outer\r\nInner [line: 3, column: 5]\r\n [line: 9, column: 1]\r\n"
              "Runtime Error: Here [line: 3, column: 5]\r\nInner [line: 3, column: 5]\r\n [line: 9, column: 1]\r\n");

    TcwsCompileMessageList compile;
    // Errors reported here are stored in this list and passed on to the compile list, where they
    // count as errors.
    TcwsOptimizationMessageList optimization(&compile);
    optimization.ReportRuntimeError(TScriptPos(s.main, 1, 1), u"Division by zero");
    EXPECT_EQ(optimization.MessageCount(), 1u);
    EXPECT_EQ(compile.MessageCount(), 1u);
    EXPECT_EQ(compile.ErrorTotal(), 1);
}

TEST(MessageList, CaseMismatchHintIsPedantic) {
    Sources s;
    TcwsCompileMessageList list;
    // The strict level is not enough; the hint appears at the pedantic level.
    list.HintsLevel = TcwsHintsLevel::hlStrict;
    EXPECT_EQ(list.ReportCaseMismatch(TScriptPos(s.main, 1, 1), u"Begin", u"begin"), nullptr);
    list.HintsLevel = TcwsHintsLevel::hlPedantic;
    auto* m = list.ReportCaseMismatch(TScriptPos(s.main, 1, 1), u"Begin", u"begin");
    // Fatal on failure, because the next lines read through the pointer.
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(text(m->Expected), "begin");
    EXPECT_EQ(text(m->InfoText()), "Hint: Case mismatch for \"Begin\" should be \"begin\" [line: 1, column: 1]");
}

// The stub is the declaration with trailing blanks removed and a semicolon and an empty body
// added. Empty parentheses are dropped; before a result type a space is left in their place,
// giving "F : Integer".
TEST(AutoFix, AddImplementationCode) {
    EXPECT_EQ(text(TcwsAFAAddImplementation::CodeForDeclaration(u"procedure TFoo.Bar()  ")),
              "\r\nprocedure TFoo.Bar;\r\nbegin\r\n\t|\r\nend;\r\n");
    EXPECT_EQ(text(TcwsAFAAddImplementation::CodeForDeclaration(u"function F(): Integer")),
              "\r\nfunction F : Integer;\r\nbegin\r\n\t|\r\nend;\r\n");
    struct Buffer : IAutoFixBuffer {
        std::vector<std::string> lines;
        bool done = false;
        int InsertionLine() override { return int(lines.size()); }
        // The line is an index into the vector and must lie between 0 and its size. InsertionLine
        // returns the size, so the new text goes to the end.
        void InsertLine(int line, const UnicodeString& t) override { lines.insert(lines.begin() + line, t.toUtf8()); }
        void EditComplete() override { done = true; }
    } buffer;
    TcwsAFAAddImplementation fix(u"Add implementation", u"\r\nfunction F: Integer;\r\nbegin\r\nend;\r\n");
    fix.Apply(buffer);
    EXPECT_TRUE(buffer.done);
    // The text is split at its line breaks. The leading break makes the empty first line, while
    // the one after "end;" adds no fifth line.
    EXPECT_EQ(buffer.lines, (std::vector<std::string>{"", "function F: Integer;", "begin", "end;"}));
}
