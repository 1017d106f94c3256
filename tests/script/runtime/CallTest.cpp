/*
 * Builds routines directly as expression trees, without the compiler, and runs them to check
 * calls, recursion and var parameters. A routine is made in steps: its symbol gets parameters and
 * a result type, NewProcedure ties a body to the symbol, and MainCode receives the statements.
 * Calls refer to the symbol, which is why a body can call itself before its code is complete. The
 * positions given to the nodes are the ones that runtime messages report.
 */
#include <gtest/gtest.h>

#include "ProgramBuilder.h"
#include "script/runtime/cwsAssignExprs.h"
#include "script/runtime/cwsFuncExprs.h"
#include "script/runtime/cwsOperatorExprs.h"

using namespace cws;
using namespace cws::testing;

namespace {

// function Fib(n: Integer): Integer;
// begin if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2); end;
struct FibProgram {
    ProgramBuilder b;
    Ref<TFuncSymbol> fib = makeRef<TFuncSymbol>(u"Fib", TRoutineKind::rkFunction, int16_t(1));
    TFuncExpr* Call(TTypedExpr* arg, const TScriptPos& pos) {
        auto* call = b.New<TFuncExpr>(pos, fib.get());
        call->Args.push_back(arg);
        // The arguments have to be in place first, since PrepareCall gets the call ready for the
        // arguments it then has.
        call->PrepareCall();
        return call;
    }
    TConstIntExpr* Int(int64_t v) { return b.New<TConstIntExpr>(NullPos, b.Integer.get(), v); }

    FibProgram() {
        fib->AppendParam(makeRef<TParamSymbol>(u"n", b.Integer.get()));
        // Comes before the body is built, because the body reads ResultSymbol to make its result
        // variable.
        fib->AssignResultType(b.Integer.get());
        TcwsProcedure* body = b.Program->NewProcedure(b.Program.get(), fib.get());
        // One node stands for n in the comparison, in both subtractions and in the assignment; the
        // tree shares nodes instead of copying them.
        auto* n = b.New<TIntVarExpr>(b.At(3, 7), fib->Param(0));
        auto* result = b.New<TIntVarExpr>(b.At(3, 20), fib->ResultSymbol);
        auto* less = b.New<TRelLessIntExpr>(b.At(3, 9), ttLESS, b.Boolean.get(), n, Int(2));
        auto* sum = b.New<TAddIntExpr>(b.At(3, 50), ttPLUS, b.Integer.get(),
                                       Call(b.New<TSubIntExpr>(NullPos, ttMINUS, b.Integer.get(), n, Int(1)), b.At(3, 40)),
                                       Call(b.New<TSubIntExpr>(NullPos, ttMINUS, b.Integer.get(), n, Int(2)), b.At(3, 52)));
        auto* block = b.New<TBlockExpr>(b.At(2, 1));
        block->AddStatement(b.New<TIfThenElseExpr>(b.At(3, 3), less, b.New<TAssignExpr>(b.At(3, 27), result, n),
                                                   b.New<TAssignExpr>(b.At(3, 37), result, sum)));
        body->MainCode = block;
    }
};

} // namespace

TEST(Calls, RecursiveFunction) {
    FibProgram f;
    f.b.Add(f.b.New<TTestPrintExpr>(NullPos, f.Call(f.Int(20), f.b.At(5, 9))));
    auto run = f.b.Run();
    EXPECT_EQ(ProgramBuilder::Messages(*run), "");
    EXPECT_EQ(ProgramBuilder::Output(*run), "6765\r\n");
    // Back at 0 after the whole recursion, so every frame that was pushed has been popped again.
    EXPECT_EQ(run->ExecutionInstance().Stack().TopIndex(), 0);
}

TEST(Calls, RecursionLimitNamesTheDeepestCall) {
    FibProgram f;
    f.b.Program->StackLimits.CallDepthLimit = 10;
    f.b.Add(f.b.New<TTestPrintExpr>(NullPos, f.Call(f.Int(30), f.b.At(5, 9))));
    auto run = f.b.Run();
    std::string messages = ProgramBuilder::Messages(*run);
    EXPECT_EQ(messages.substr(0, messages.find("\r\n")),
              "Runtime Error: Maximal recursion exceeded (10 calls) [line: 3, column: 40]");
    // The stored call stack is that of the nine calls that succeeded: one line each after the message.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1 + 9);
}

TEST(Calls, VarParameterWritesTheCallersVariable) {
    ProgramBuilder b;
    // procedure Bump(var x: Integer); begin x := x + 5; end;
    auto bump = makeRef<TFuncSymbol>(u"Bump", TRoutineKind::rkProcedure, int16_t(1));
    bump->AppendParam(makeRef<TVarParamSymbol>(u"x", b.Integer.get()));
    TcwsProcedure* body = b.Program->NewProcedure(b.Program.get(), bump.get());
    // Serves as target and as operand of the assignment, so reading and writing both go through to
    // the caller's variable.
    auto* x = b.New<TVarParamExpr>(NullPos, bump->Param(0));
    body->MainCode = b.New<TAssignExpr>(NullPos, x, b.New<TAddIntExpr>(NullPos, ttPLUS, b.Integer.get(), x,
                                                                       b.New<TConstIntExpr>(NullPos, b.Integer.get(), 5)));
    auto* v = b.New<TIntVarExpr>(NullPos, b.Var(u"v", b.Integer.get()));
    b.Add(b.New<TAssignExpr>(NullPos, v, b.New<TConstIntExpr>(NullPos, b.Integer.get(), 1)));
    auto* call = b.New<TFuncExpr>(NullPos, bump.get());
    call->Args.push_back(v);
    call->PrepareCall();
    b.Add(call);
    // The same call node is run twice on purpose: v goes from 1 to 6 and then to 11. Had the
    // procedure changed a copy, 1 would be printed.
    b.Add(call);
    b.Add(b.New<TTestPrintExpr>(NullPos, v));
    auto run = b.Run();
    EXPECT_EQ(ProgramBuilder::Messages(*run), "");
    EXPECT_EQ(ProgramBuilder::Output(*run), "11\r\n");
}
