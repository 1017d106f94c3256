/*
 * Builds small script programs by hand as trees of expression nodes, runs them, and compares the
 * printed text and error messages exactly. Apart from the last test, which feeds a result object
 * directly, each one takes its program, types, variables and nodes from a ProgramBuilder.
 * Statements are queued with Add, Run returns the execution, and the static Messages and Output
 * helpers read back what it reported and printed. Positions given to nodes matter wherever an
 * expected message contains a line and column. Small callback nodes stand in for script code when
 * a test needs to throw, recurse, loop or set a status.
 */
#include <gtest/gtest.h>

#include "ProgramBuilder.h"
#include "script/runtime/cwsAssignExprs.h"
#include "script/runtime/cwsCompilerContext.h"
#include "script/runtime/cwsStringExprs.h"

using namespace cws;
using namespace cws::testing;

TEST(Execution, VariablesAssignmentsAndOutput) {
    ProgramBuilder b;
    auto* i = b.Var(u"i", b.Integer.get());
    auto* f = b.Var(u"f", b.Float.get());
    auto* s = b.Var(u"s", b.String.get());
    auto* iv = b.New<TIntVarExpr>(b.At(1, 1), i);
    auto* fv = b.New<TFloatVarExpr>(b.At(1, 1), f);
    auto* sv = b.New<TStrVarExpr>(b.At(1, 1), s);
    TcwsCompilerContext context(*b.Program, b.Program->Arena(), b.Program->CompileMessages());

    // Simplify may hand back a different node, so its return value must replace the old pointer
    // before Add. The other statements are added without simplification, so the plain assignment
    // node gets executed too.
    TExprBase* assign = b.New<TAssignExpr>(b.At(1, 3), iv, b.New<TConstIntExpr>(b.At(1, 6), b.Integer.get(), 40));
    assign = assign->Simplify(context);
    EXPECT_EQ(assign->ClassName(), u"TAssignConstToIntegerVarExpr");
    b.Add(assign);
    b.Add(b.New<TIncIntVarWithConstExpr>(b.At(2, 3), iv, nullptr, 2));
    b.Add(b.New<TAssignExpr>(b.At(3, 3), fv, b.New<TConstFloatExpr>(b.At(3, 6), b.Float.get(), 1.5)));
    // 1.5 divided by integer zero yields an infinite float, not a runtime error, which is why INF
    // is printed and the message list stays empty.
    b.Add(b.New<TDivideAssignExpr>(b.At(4, 3), fv, b.New<TConstIntExpr>(b.At(4, 6), b.Integer.get(), 0)));
    b.Add(b.New<TAssignExpr>(b.At(5, 3), sv, b.New<TConstStringExpr>(b.At(5, 6), b.String.get(), u"ab")));
    b.Add(b.New<TAppendConstStringVarExpr>(b.At(6, 3), sv, nullptr, u"cd"));
    // Source and target are the same variable, so the append must cope with its input changing
    // underneath it: "abcd" becomes "abcdabcd".
    b.Add(b.New<TAppendStringVarExpr>(b.At(6, 3), sv, sv));
    b.Add(b.New<TTestPrintExpr>(b.At(7, 1), iv));
    b.Add(b.New<TTestPrintExpr>(b.At(7, 1), fv));
    b.Add(b.New<TTestPrintExpr>(b.At(7, 1), sv));
    auto run = b.Run();
    EXPECT_EQ(ProgramBuilder::Messages(*run), "");
    EXPECT_EQ(ProgramBuilder::Output(*run), "42\r\nINF\r\nabcdabcd\r\n");

    // Running again starts from a fresh stack with fresh output.
    run->RunToEnd();
    EXPECT_EQ(ProgramBuilder::Output(*run), "42\r\nINF\r\nabcdabcd\r\n");
}

TEST(Execution, IntegerArithmeticWraps) {
    ProgramBuilder b;
    auto* i = b.Var(u"i", b.Integer.get());
    auto* iv = b.New<TIntVarExpr>(b.At(1, 1), i);
    b.Add(b.New<TAssignExpr>(b.At(1, 3), iv, b.New<TConstIntExpr>(NullPos, b.Integer.get(), INT64_MAX)));
    // Overflow wraps in two's complement instead of failing: INT64_MAX + 1 becomes
    // -9223372036854775808.
    b.Add(b.New<TIncIntVarWithConstExpr>(b.At(2, 3), iv, nullptr, 1));
    b.Add(b.New<TTestPrintExpr>(NullPos, iv));
    // Negating the smallest value would give 2^63, which does not fit and wraps back to the same
    // number, so both printed lines are equal.
    b.Add(b.New<TMultAssignIntExpr>(b.At(3, 3), iv, b.New<TConstIntExpr>(NullPos, b.Integer.get(), -1)));
    b.Add(b.New<TTestPrintExpr>(NullPos, iv));
    auto run = b.Run();
    EXPECT_EQ(ProgramBuilder::Output(*run), "-9223372036854775808\r\n-9223372036854775808\r\n");
}

TEST(Execution, StringIndexingErrors) {
    struct Case { int64_t index; const char16_t* value; const char* message; const char* output; };
    // Indexes are 1-based, so for "abc" both 0 and 4 are out of range, each with its own message.
    // The replacement must be exactly one character long. The failing rows expect no output
    // because the error ends the run before either print statement.
    const Case cases[] = {
        {0, u"x", "Runtime Error: Lower bound exceeded! Index 0 [line: 2, column: 4]\r\n", ""},
        {4, u"x", "Runtime Error: Upper bound exceeded! Index 4 [line: 2, column: 4]\r\n", ""},
        {1, u"ab", "Runtime Error: Input data of invalid size: 2 instead of 1 [line: 2, column: 4]\r\n", ""},
        {2, u"X", "", "aXc\r\nX\r\n"},
    };
    for (const Case& c : cases) {
        ProgramBuilder b;
        auto* s = b.Var(u"s", b.String.get());
        auto* sv = b.New<TStrVarExpr>(b.At(1, 1), s);
        auto* index = b.New<TConstIntExpr>(NullPos, b.Integer.get(), c.index);
        b.Add(b.New<TAssignExpr>(b.At(1, 3), sv, b.New<TConstStringExpr>(NullPos, b.String.get(), u"abc")));
        // This node carries the 2:4 seen in the expected messages; its index and value have no
        // position of their own.
        b.Add(b.New<TVarStringArraySetExpr>(b.At(2, 4), sv, index,
                                            b.New<TConstStringExpr>(NullPos, b.String.get(), c.value)));
        b.Add(b.New<TTestPrintExpr>(NullPos, sv));
        b.Add(b.New<TTestPrintExpr>(NullPos, b.New<TStringArrayOpExpr>(b.At(3, 9), b.String.get(), sv, index)));
        auto run = b.Run();
        EXPECT_EQ(ProgramBuilder::Messages(*run), c.message) << c.index;
        EXPECT_EQ(ProgramBuilder::Output(*run), c.output) << c.index;
    }
}

TEST(Execution, FlowStatusOutsideLoops) {
    for (auto [status, text] : {std::pair{TFlowStatus::esBreak, "break"}, std::pair{TFlowStatus::esContinue, "continue"}}) {
        ProgramBuilder b;
        // The status is left set at the top level, where no enclosing construct can consume it, so
        // the run turns it into an error. The expected text has no position although the node sits
        // at 1:1.
        b.Add(b.New<TTestActionExpr>(b.At(1, 1), [status](TcwsExecution& e, const TTestActionExpr&) { e.Status = status; }));
        auto run = b.Run();
        EXPECT_EQ(ProgramBuilder::Messages(*run),
                  std::string("Runtime Error: ") + text + " without for/while/repeat or case\r\n");
    }
}

TEST(Execution, HostErrorsNameTheRoutineAndCallStack) {
    ProgramBuilder b;
    // A call at 2:5 enters a routine; inside it, a host failure.
    auto* failing = b.New<TTestActionExpr>(b.At(7, 3), [](TcwsExecution&, const TTestActionExpr&) {
        throw EConvertError(u8s("bad value"));
    });
    // The same node is passed to EnterCall and RecordErrorExpr, hence 2:5 appears twice: once for
    // the error and once on the call stack line. The name given as the last argument is the one
    // reported after "in".
    auto* call = b.New<TTestActionExpr>(b.At(2, 5), [&](TcwsExecution& e, const TTestActionExpr& self) {
        e.EnterCall(&self);
        e.RecordErrorExpr(&self);
        failing->Perform(e);
    }, u"Helper");
    b.Add(call);
    auto run = b.Run();
    EXPECT_EQ(ProgramBuilder::Messages(*run),
              "Runtime Error: bad value in Helper [line: 2, column: 5]\r\n [line: 2, column: 5]\r\n");
}

TEST(Execution, AnErrorReportedOnceNoLongerPlacesTheNextOne) {
    ProgramBuilder b;
    auto failAt = [&](int line, const char* text) {
        // The text pointer is captured by value because the parameter is gone by the time the node
        // runs; it points to a string literal, which outlives the run.
        return b.New<TTestActionExpr>(b.At(line, 1), [text](TcwsExecution& e, const TTestActionExpr& self) {
            e.RecordErrorExpr(&self);
            throw EConvertError(u8s(text));
        });
    };
    b.Add(failAt(2, "in the main code"));
    // The finalization runs even though the main code failed, and its error is reported in
    // addition to the first, with its own position.
    b.Program->FinalCode = failAt(5, "in the finalization");
    auto run = b.Run();
    EXPECT_EQ(ProgramBuilder::Messages(*run),
              "Runtime Error: in the main code [line: 2, column: 1]\r\n"
              "Runtime Error: in the finalization [line: 5, column: 1]\r\n");
}

TEST(Execution, RecursionLimit) {
    ProgramBuilder b;
    int depth = 0;
    // Declared before the node is created so that the callback can capture the variable by
    // reference and find the finished node in it at run time.
    TTestActionExpr* recurse = nullptr;
    recurse = b.New<TTestActionExpr>(b.At(3, 7), [&](TcwsExecution& e, const TTestActionExpr& self) {
        e.EnterCall(&self);
        // Counted after EnterCall, so a refused call is not included: 1023 calls get through and
        // the next throws first.
        ++depth;
        recurse->Perform(e);
    }, u"Recurse");
    b.Add(recurse);
    auto run = b.Run();
    EXPECT_EQ(depth, 1023);  // the 1024th call is refused
    // Only the first line is compared, since call stack lines may follow it.
    std::string messages = ProgramBuilder::Messages(*run);
    EXPECT_EQ(messages.substr(0, messages.find("\r\n")),
              "Runtime Error: Maximal recursion exceeded (1024 calls) [line: 3, column: 7]");
}

TEST(Execution, TimeLimitStopsAtTheNextStatement) {
    ProgramBuilder b;
    auto* step = b.New<TNullExpr>(b.At(4, 2));
    b.Add(b.New<TTestActionExpr>(b.At(3, 1), [step](TcwsExecution& e, const TTestActionExpr&) {
        // The loop has no exit of its own; it ends only when Step throws once the limit is
        // reached. The error takes its position from the node passed to Step, 4:2, not from the
        // action at 3:1.
        for (;;) e.Step(*step);
    }));
    auto run = b.Run(100);
    EXPECT_TRUE(run->TimedOut());
    EXPECT_EQ(ProgramBuilder::Messages(*run), "Runtime Error: Script was stopped [line: 4, column: 2]\r\n");
}

TEST(Execution, FailureWhileBeginningIsReported) {
    ProgramBuilder b;
    b.Program->StackLimits.ByteCeiling = 24 * 10;  // ten cells
    // 50 cells are requested against a ceiling of 240 bytes, or ten cells of 24 bytes, so the
    // start fails. The message quotes the ceiling, not the request.
    b.Program->Locals.CellsAllocated = 50;
    auto run = b.Run();
    EXPECT_EQ(ProgramBuilder::Messages(*run), "Runtime Error: Maximal data size exceeded (10 Variants)\r\n");
    EXPECT_EQ(run->State(), TProgramState::psReadyToRun);
}

TEST(Execution, ProgramStates) {
    ProgramBuilder b;
    auto run = b.Run();
    EXPECT_EQ(ProgramBuilder::Output(*run), "");
    // Run has already completed the empty program, so running the body without a new BeginProgram
    // is refused with a message rather than an exception.
    run->RunBody();
    EXPECT_EQ(ProgramBuilder::Messages(*run), "Runtime Error: Program state psRunning expected\r\n");
    EXPECT_TRUE(run->BeginProgram());
    // A second begin while running fails. The message list then holds only this error, so the
    // successful begin before it has dropped the earlier one.
    EXPECT_FALSE(run->BeginProgram());
    EXPECT_EQ(ProgramBuilder::Messages(*run), "Runtime Error: Script is already running\r\n");
    run->FinishProgram();
    // The program was finished just above; finishing it twice throws instead of adding a message.
    EXPECT_THROW(run->FinishProgram(), Exception);

    // One reported compile error is enough to make NewExecution refuse the program.
    b.Program->CompileMessages().ReportError(NullPos, u"broken");
    try {
        b.Program->NewExecution();
        FAIL();
    } catch (const EScriptException& e) {
        EXPECT_EQ(e.Message().toUtf8(), "Script compiled with errors. Cannot execute");
    }
}

TEST(Execution, RandomFloatsFollowTheXorshiftSequence) {
    ProgramBuilder b;
    auto run = b.Run();
    TcwsProgramExecution& e = run->ExecutionInstance();
    e.RandomState = 0;  // replaced by the fixed seed 0x0139408DCBBF7A44
    // The states of x ^= x << 13, x ^= x >> 17, x ^= x << 5, each draw being (state >> 1) * 2^-63.
    const uint64_t states[] = {0x0c3540a55957efdfull, 0x20168a757c106ca9ull, 0xda53f6370ca0790bull};
    // Exact comparison of doubles works because both sides use the same conversion and scaling by
    // a power of two. The generator keeps the new state, so it can be checked after each draw.
    for (uint64_t state : states) {
        EXPECT_EQ(e.RandomFloat(), double(state >> 1) * 0x1p-63);
        EXPECT_EQ(e.RandomState, state);
    }
    // Zero selects the fixed seed again, so the sequence restarts at its first state: 0x0c35...
    // divided by 2^64 is about 0.0477.
    e.RandomState = 0;
    EXPECT_EQ(e.RandomFloat(), 0.04768756901589177);
}

#include "script/runtime/cwsOperatorExprs.h"

TEST(Execution, AssignmentRewrites) {
    ProgramBuilder b;
    TcwsCompilerContext context(*b.Program, b.Program->Arena(), b.Program->CompileMessages());
    auto* i = b.New<TIntVarExpr>(NullPos, b.Var(u"i", b.Integer.get()));
    auto* s = b.New<TStrVarExpr>(NullPos, b.Var(u"s", b.String.get()));
    auto* t = b.New<TStrVarExpr>(NullPos, b.Var(u"t", b.String.get()));
    auto str = [&](const char16_t* v) { return b.New<TConstStringExpr>(NullPos, b.String.get(), v); };
    auto one = b.New<TConstIntExpr>(NullPos, b.Integer.get(), 1);
    struct Case { TExprBase* node; std::u16string_view rewritten; };
    // A rewrite needs the target as the left operand: i - 1 becomes a decrement, but 1 - i stays a
    // plain assignment, and t + s stays one because it would prepend to s. Adding a constant
    // through the compound form gives a different node than i := i + 1 does.
    const Case cases[] = {
        {b.New<TAssignExpr>(NullPos, i, b.New<TAddIntExpr>(NullPos, ttPLUS, b.Integer.get(), i, one)), u"TIncIntVarExpr"},
        {b.New<TAssignExpr>(NullPos, i, b.New<TSubIntExpr>(NullPos, ttMINUS, b.Integer.get(), i, one)), u"TDecIntVarExpr"},
        {b.New<TAssignExpr>(NullPos, i, b.New<TSubIntExpr>(NullPos, ttMINUS, b.Integer.get(), one, i)), u"TAssignExpr"},
        {b.New<TAssignExpr>(NullPos, s, b.New<TAddStrExpr>(NullPos, ttPLUS, b.String.get(), s, str(u"x"))), u"TAppendConstStringVarExpr"},
        {b.New<TAssignExpr>(NullPos, s, b.New<TAddStrExpr>(NullPos, ttPLUS, b.String.get(), s, t)), u"TAppendStringVarExpr"},
        {b.New<TAssignExpr>(NullPos, s, b.New<TAddStrExpr>(NullPos, ttPLUS, b.String.get(), t, s)), u"TAssignExpr"},
        {b.New<TPlusAssignIntExpr>(NullPos, i, one), u"TIncIntVarWithConstExpr"},
        {b.New<TPlusAssignIntExpr>(NullPos, i, i), u"TIncIntVarExpr"},
        {b.New<TMinusAssignIntExpr>(NullPos, i, one), u"TDecIntVarExpr"},
        {b.New<TPlusAssignStrExpr>(NullPos, s, t), u"TAppendStringVarExpr"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.node->Simplify(context)->ClassName(), c.rewritten);

    // s := s + t + 'y' with the flattened concatenation still appends both pieces in order.
    auto* many = b.New<TAddStrExpr>(NullPos, ttPLUS, b.String.get(), b.New<TAddStrExpr>(NullPos, ttPLUS, b.String.get(), s, t), str(u"y"));
    b.Add(b.New<TAssignExpr>(NullPos, s, str(u"a"))->Simplify(context));
    b.Add(b.New<TAssignExpr>(NullPos, t, str(u"b"))->Simplify(context));
    // The concatenation is simplified first, then the assignment around it. The cast is unchecked
    // and relies on the simplified concatenation still being a typed expression.
    b.Add(b.New<TAssignExpr>(NullPos, s, static_cast<TTypedExpr*>(many->Simplify(context)))->Simplify(context));
    b.Add(b.New<TTestPrintExpr>(NullPos, s));
    auto run = b.Run();
    EXPECT_EQ(ProgramBuilder::Output(*run), "aby\r\n");
}

TEST(Execution, PrintedTextIsReadInPiecesThatKeepLineBreaksWhole) {
    // A CR LF straddling the first piece's end (32768 code units) stays together in the next one.
    TcwsDefaultResult result;
    // 32767 units plus CR would fill the first piece exactly and leave LF for the next. The piece
    // therefore ends one unit early, and the second holds CR LF and "tail".
    result.AppendText(std::u16string(32767, u'x'));
    result.AppendLineBreak();
    result.AppendText(u"tail");
    std::u16string joined;
    std::vector<std::u16string> pieces;
    result.ForEachTextPiece([&](std::u16string_view piece) {
        pieces.emplace_back(piece);
        joined += piece;
    });
    // Stops the test here on a wrong count, since the checks below index both pieces.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], std::u16string(32767, u'x'));
    EXPECT_EQ(pieces[1], u"\r\ntail");
    EXPECT_EQ(joined, result.ToText().view());
}
