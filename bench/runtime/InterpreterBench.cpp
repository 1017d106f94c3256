/*
 * Times complete runs of small programs whose expression trees are assembled by hand, without
 * tokenizing or parsing. A Loop holds the program, its basic types and its variable symbols, and
 * supplies nodes from the program's arena. Each benchmark builds its tree once, hangs it on
 * MainCode, and then starts a new execution per iteration, so the time covers setting up a run as
 * well as evaluating the tree.
 */
#include <benchmark/benchmark.h>

#include "script/runtime/cwsAssignExprs.h"
#include "script/runtime/cwsCompilerContext.h"
#include "script/runtime/cwsFlowExprs.h"
#include "script/runtime/cwsOperatorExprs.h"
#include "script/runtime/cwsProgram.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsDataSymbols.h"

using namespace cws;

namespace {

// Programs built node by node, as the compiler will build them, with the same rewrites.
struct Loop {
    Ref<TBaseIntegerSymbol> integer = makeRef<TBaseIntegerSymbol>();
    Ref<TBaseStringSymbol> string = makeRef<TBaseStringSymbol>();
    Ref<TBaseBooleanSymbol> boolean = makeRef<TBaseBooleanSymbol>();
    Ref<TcwsMainProgram> program = makeRef<TcwsMainProgram>();
    // Var hands out raw pointers, so this list holds the references that keep the symbols alive.
    std::vector<Ref<TSymbol>> symbols;

    // The arena owns the nodes. They are never deleted one by one, and one node may appear at
    // several places in a tree.
    template <class T, class... A>
    T* New(A&&... args) { return program->Arena().New<T>(std::forward<A>(args)...); }

    TScriptDataSymbol* Var(const char16_t* name, TTypeSymbol* type) {
        auto s = makeRef<TScriptDataSymbol>(name, type);
        // The variable gets its place in the main program's frame before a node is built on it.
        AssignFrameAddress(*s, program->Locals);
        symbols.push_back(s);
        return s.get();
    }
};

// i := 0; while i < 1000000 do i := i + 1;
static void BM_IntegerLoopMillion(benchmark::State& state) {
    Loop l;
    TcwsCompilerContext context(*l.program, l.program->Arena(), l.program->CompileMessages());
    auto* i = l.New<TIntVarExpr>(NullPos, l.Var(u"i", l.integer.get()));
    auto* main = l.New<TBlockRawExpr>(NullPos);
    // Simplify may return a different node, so its result is what must be added, not the
    // assignment itself.
    main->AddStatement(l.New<TAssignExpr>(NullPos, i, l.New<TConstIntExpr>(NullPos, l.integer.get(), 0))->Simplify(context));
    // The bound is exclusive: i runs from 0 to 999999, which makes exactly 1000000 passes.
    auto* less = l.New<TRelLessIntExpr>(NullPos, ttLESS, l.boolean.get(), i, l.New<TConstIntExpr>(NullPos, l.integer.get(), 1000000));
    // Stands for i := i + 1 as a single increment node, in place of an assignment over an
    // addition.
    auto* body = l.New<TIncIntVarWithConstExpr>(NullPos, i, nullptr, 1);
    main->AddStatement(l.New<TWhileExpr>(NullPos, less, body));
    l.program->MainCode = main;
    for (auto _ : state) {
        auto run = l.program->RunNewExecution();
        benchmark::DoNotOptimize(run.get());
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_IntegerLoopMillion)->Unit(benchmark::kMillisecond);

// s := ''; for i := 1 to 1000000 do s := s + 'x';
static void BM_StringAppendMillion(benchmark::State& state) {
    Loop l;
    TcwsCompilerContext context(*l.program, l.program->Arena(), l.program->CompileMessages());
    auto* i = l.New<TIntVarExpr>(NullPos, l.Var(u"i", l.integer.get()));
    auto* s = l.New<TStrVarExpr>(NullPos, l.Var(u"s", l.string.get()));
    auto* main = l.New<TBlockRawExpr>(NullPos);
    // Appends to s directly, with no node for the concatenation s + 'x'.
    auto* append = l.New<TAppendConstStringVarExpr>(NullPos, s, nullptr, UnicodeString(u"x"));
    // Both bounds are included, so 1 to 1000000 appends a million times.
    main->AddStatement(l.New<TForUpwardExpr>(NullPos, i, l.New<TConstIntExpr>(NullPos, l.integer.get(), 1),
                                             l.New<TConstIntExpr>(NullPos, l.integer.get(), 1000000), append));
    l.program->MainCode = main;
    for (auto _ : state) {
        auto run = l.program->RunNewExecution();
        benchmark::DoNotOptimize(run.get());
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_StringAppendMillion)->Unit(benchmark::kMillisecond);

} // namespace

#include "script/runtime/cwsFuncExprs.h"

namespace {

// function Fib(n: Integer): Integer; begin if n < 2 then Result := n else Result := Fib(n-1) + Fib(n-2) end;
static void BM_RecursiveFib27(benchmark::State& state) {
    Loop l;
    auto fib = makeRef<TFuncSymbol>(u"Fib", TRoutineKind::rkFunction, int16_t(1));
    // The parameter and the result type must be in place before the code below asks for Param(0)
    // and ResultSymbol.
    fib->AppendParam(makeRef<TParamSymbol>(u"n", l.integer.get()));
    fib->AssignResultType(l.integer.get());
    TcwsProcedure* body = l.program->NewProcedure(l.program.get(), fib.get());
    auto constant = [&](int64_t v) { return l.New<TConstIntExpr>(NullPos, l.integer.get(), v); };
    // The same node serves the comparison, both subtractions and the assignment.
    auto* n = l.New<TIntVarExpr>(NullPos, fib->Param(0));
    auto* result = l.New<TIntVarExpr>(NullPos, fib->ResultSymbol);
    // Arguments are added before PrepareCall. The call refers to the symbol, not to the body, so
    // recursive calls can be built while the body is still empty.
    auto call = [&](TTypedExpr* arg) {
        auto* c = l.New<TFuncExpr>(NullPos, fib.get());
        c->Args.push_back(arg);
        c->PrepareCall();
        return c;
    };
    auto* sum = l.New<TAddIntExpr>(NullPos, ttPLUS, l.integer.get(),
                                   call(l.New<TSubIntExpr>(NullPos, ttMINUS, l.integer.get(), n, constant(1))),
                                   call(l.New<TSubIntExpr>(NullPos, ttMINUS, l.integer.get(), n, constant(2))));
    // Calls with n below 2 end the recursion: Fib(1) is 1 and Fib(0) is 0.
    body->MainCode = l.New<TIfThenElseExpr>(NullPos, l.New<TRelLessIntExpr>(NullPos, ttLESS, l.boolean.get(), n, constant(2)),
                                            l.New<TAssignExpr>(NullPos, result, n), l.New<TAssignExpr>(NullPos, result, sum));
    auto* main = l.New<TBlockRawExpr>(NullPos);
    main->AddStatement(call(constant(27)));
    l.program->MainCode = main;
    for (auto _ : state) {
        auto run = l.program->RunNewExecution();
        benchmark::DoNotOptimize(run.get());
    }
    // A call with n >= 2 makes two more. For Fib(3) these are n = 3 and n = 2, so 4 inner calls;
    // for Fib(27) there are 317810, so 635620. The outermost call is not included.
    state.SetItemsProcessed(state.iterations() * 317810 * 2);  // calls made
}
BENCHMARK(BM_RecursiveFib27)->Unit(benchmark::kMillisecond);

} // namespace
