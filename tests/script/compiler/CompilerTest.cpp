/*
 * Runs short macros through the compiler and the runtime and compares the text a user would see
 * with an expected string. The helper stops at the compile messages when there are errors;
 * otherwise it executes the program and joins warnings, hints, run messages and output into one
 * text. Two tests are tables of sources fed to that helper. The last one drives a compiler object
 * directly, because the abort request is state of that object and has to be seen across two
 * compilations.
 */
#include <gtest/gtest.h>

#include "script/compiler/cwsCompiler.h"
#include "script/lib/cwsDefaultUnit.h"
#include "script/runtime/cwsProgram.h"
#include "script/symbols/cwsSymbolTable.h"

using namespace cws;

namespace {

// What the message pane shows: compile messages, or the run's messages and output.
std::string run(std::u16string_view source) {
    // Static, so the Default unit table is built in the first call and shared by the later ones;
    // the check for empty units keeps it from being added twice. Compiler and program are new in
    // each call.
    static TcwsConfiguration configuration;
    if (configuration.Units.empty()) configuration.Units.push_back({UnicodeString(u"Default"), BuildDefaultUnitTable()});
    TcwsCompiler compiler;
    Ref<TcwsMainProgram> program = compiler.Compile(UnicodeString(source), configuration);
    std::string compileText = program->CompileMessages().InfoText().toUtf8();
    // Warnings and hints do not stop the run. That is why "exit; PrintLn('x');" can show its
    // warning and still prove, by the lack of output, that exit ended the program.
    if (program->CompileMessages().HasErrors()) return compileText;
    auto execution = program->RunNewExecution();
    return compileText + execution->RunMessages().InfoText().toUtf8() + execution->Output().ToText().toUtf8();
}

} // namespace

// Each source is a whole program, and the output checks its final state. In the while loop x goes
// 10, 7, 4 and the break leaves it at 4. String indexes start at 1, so writing 'X' to s[2] turns
// 'abc' into 'aXc', and the appended s[3] gives "aXcc".
TEST(Compiler, FirstMacros) {
    struct Case { const char16_t* source; const char* expected; };
    const Case cases[] = {
        {u"", ""},
        {u"PrintLn('Hello');", "Hello\r\n"},
        {u"var i := 1 + 2 * 3; PrintLn(i);", "7\r\n"},
        {u"var s: String; s := 'a'; s := s + 'b'; s += 'c'; PrintLn(s, Length(s));", "abc3\r\n"},
        {u"var i: Integer; for i := 1 to 3 do Print(i); PrintLn;", "123\r\n"},
        {u"var x := 10; while x > 0 do begin x := x - 3; if x = 4 then break; end; PrintLn(x);", "4\r\n"},
        {u"var f := 1.5; f *= 2; PrintLn(f); PrintLn(7 / 2); PrintLn(7 div 2, ' ', 7 mod 2);", "3\r\n3.5\r\n3 1\r\n"},
        {u"case 5 of 1: PrintLn('one'); 2..6: PrintLn('range'); else PrintLn('else'); end;", "range\r\n"},
        {u"var s := 'abc'; s[2] := 'X'; PrintLn(s, s[3]);", "aXcc\r\n"},
        {u"program P; begin PrintLn('x') end. PrintLn('never')", "x\r\n"},
        {u"PrintLn(High(Integer)); PrintLn(Low(Integer));", "9223372036854775807\r\n-9223372036854775808\r\n"},
        {u"var b := True; if not b then PrintLn('no') else PrintLn('yes');", "yes\r\n"},
        {u"var v: Variant := '12'; v := v + 3; PrintLn(v);", "15\r\n"},
        {u"repeat PrintLn('once') until True;", "once\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.source), c.expected) << UnicodeString(c.source);
}

// Columns count from 1 and an operator's error points at the operator: the failed assignment is at
// the ":=" in column 19. A constant zero divisor is caught while compiling, but x - 1 becomes zero
// only when the program runs, so that case ends in a runtime error. The endless loop sits behind
// "if False", so running the case still ends.
TEST(Compiler, Messages) {
    struct Case { const char16_t* source; const char* expected; };
    const Case cases[] = {
        {u"PrintLn(x);", "Syntax Error: Unknown name \"x\" [line: 1, column: 9]\r\n"},
        {u"var i: Integer; i := 'a';",
         "Syntax Error: Incompatible types: Cannot assign \"String\" to \"Integer\" [line: 1, column: 19]\r\n"},
        {u"PrintLn('a') PrintLn('b')", "Syntax Error: Unexpected \"name\" [line: 1, column: 14]\r\n"},
        {u"exit; PrintLn('x');", "Warning: Unreachable code [line: 1, column: 7]\r\n"},
        {u"if False then while True do ;", "Warning: Infinite loop [line: 1, column: 15]\r\n"},
        {u"break;", "Syntax Error: \"Break\" outside of loop [line: 1, column: 1]\r\n"},
        {u"var i := 1 div 0;", "Syntax Error: Division by zero [line: 1, column: 12]\r\n"},
        {u"if 1 then PrintLn('x');", "Syntax Error: Boolean expected [line: 1, column: 4]\r\n"},
        {u"var i: Integer; for i := 1 to 10 step 0 do ;",
         "Syntax Error: FOR loop STEP should be strictly positive: 0 [line: 1, column: 39]\r\n"
         "Hint: Empty FOR loop [line: 1, column: 44]\r\n"},
        {u"var i: Integer; i := i;", "Hint: Assigning i to itself [line: 1, column: 19]\r\n"},
        {u"var x := 1; x := 10 div (x - 1);", "Runtime Error: Division by zero [line: 1, column: 21]\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.source), c.expected) << UnicodeString(c.source);
}

TEST(Compiler, AbortRequestStopsAtTheNextRootStatementOnce) {
    TcwsConfiguration configuration;
    TcwsCompiler compiler;
    // Asked for before Compile starts, so beginning a compilation must not clear a pending
    // request.
    compiler.RequestAbort();
    Ref<TcwsMainProgram> aborted = compiler.Compile(UnicodeString(u"var i := 1;\ni := 2;"), configuration);
    EXPECT_EQ(aborted->CompileMessages().InfoText().toUtf8(), "Syntax Error: Compilation aborted [line: 1, column: 1]\r\n");
    // The same compiler is used again: the first compilation has used up the request, and this one
    // must run through.
    Ref<TcwsMainProgram> next = compiler.Compile(UnicodeString(u"var i := 1;"), configuration);
    EXPECT_FALSE(next->CompileMessages().HasErrors());
}
