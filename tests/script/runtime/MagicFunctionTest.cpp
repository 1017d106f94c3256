/*
 * Checks how built-in functions are declared, found and called. Parameter strings are parsed into
 * parameter symbols, routines are looked up in the table of the internal unit, and call nodes are
 * put together by hand from a routine and its body. The last test follows a host exception out of
 * a function body to the runtime error the script reports.
 */
#include <gtest/gtest.h>

#include "ProgramBuilder.h"
#include "script/lib/cwsFunctions.h"
#include "script/lib/cwsSystemUnit.h"
#include "script/symbols/cwsSymbolTable.h"

using namespace cws;
using namespace cws::testing;

namespace {

// Raises a host exception whenever it is called, so no integer ever comes back.
class TFailingFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec&) override { throw EConvertError(u8s("bad number")); }
};

} // namespace

TEST(MagicFunctions, ParameterStringsAndDefaults) {
    // The strings come in pairs of name and type, so twelve of them give six parameters. A prefix
    // on the name sets how it is passed, and text after "=" becomes the default, with the blank
    // before it dropped.
    TParamArray params = ParseParamStrings({u"@v", u"Integer", u"&s", u"String", u"!x", u"Float", u"...", u"Variant",
                                            u"base =10", u"Integer", u"n=MaxInt", u"Integer"});
    ASSERT_EQ(params.size(), 6u);
    EXPECT_TRUE(params[0].DeclIsVar);
    EXPECT_TRUE(params[1].DeclIsConst);
    EXPECT_EQ(params[2].DeclFlags, 1);
    EXPECT_EQ(params[3].DeclFlags, 4);
    EXPECT_EQ(params[4].DeclName, u"base");
    EXPECT_TRUE(params[4].DeclHasDefault);
    EXPECT_EQ(params[4].DeclDefault->ReadVariant(0).toText(), u"10");
    // The default may be a constant's name: MaxInt arrives as the number itself.
    EXPECT_EQ(params[5].DeclDefault->ReadInteger(0), INT64_MAX);
}

TEST(MagicFunctions, SystemBuiltinsThroughTheInternalUnit) {
    RegisterBuiltinLibraries();
    auto system = makeRef<TSystemSymbols>();
    Ref<TStaticSymbolTable> internal = TInternalUnit::Instance().BuildUnitTable(*system);
    EXPECT_EQ(TInternalUnit::Instance().BuildUnitTable(*system), internal);  // built once

    ProgramBuilder b;
    auto call = [&](const char16_t* name, std::vector<TTypedExpr*> args) {
        auto* routine = dynamic_cast<TMagicFuncSymbol*>(internal->LookupOwn(name));
        EXPECT_NE(routine, nullptr) << UnicodeString(name);
        auto* node = b.New<TMagicFuncExpr>(b.At(1, 1), routine, static_cast<TInternalMagicFunction*>(routine->Body));
        node->Args = std::move(args);
        return node;
    };
    auto integer = [&](int64_t v) { return b.New<TConstIntExpr>(NullPos, b.Integer.get(), v); };
    b.Add(b.New<TTestPrintExpr>(NullPos, call(u"ParamCount", {})));
    b.Add(b.New<TTestPrintExpr>(NullPos, call(u"ParamStr", {integer(0)})));
    b.Add(b.New<TTestPrintExpr>(NullPos, call(u"Param", {integer(-1)})));
    b.Add(b.New<TTestPrintExpr>(NullPos, call(u"ExceptObject", {})));
    // The execution is created here instead of through the builder's Run, because it is run a
    // second time below with parameters set.
    b.Program->MainCode = b.Main;
    auto run = b.Program->NewExecution();
    run->RunToEnd();
    EXPECT_EQ(ProgramBuilder::Output(*run), "0\r\n\r\n\r\nnil\r\n");

    // The output starts afresh on the second run. Index 0 now finds "first", while index -1 is
    // still out of range and gives an empty line.
    run->ExecutionInstance().Parameters = {Variant(u"first"), Variant(2)};
    run->RunToEnd();
    EXPECT_EQ(ProgramBuilder::Output(*run), "2\r\nfirst\r\n\r\nnil\r\n");
}

TEST(MagicFunctions, HostFailuresBecomeScriptErrorsAtTheCall) {
    ProgramBuilder b;
    auto routine = makeRef<TMagicFuncSymbol>(u"Failing", TRoutineKind::rkFunction);
    routine->AssignResultType(b.Integer.get());
    auto failing = makeRef<TFailingFunc>();
    routine->SetImplementation(Ref<RefCounted>(failing.get()), failing.get());
    auto* node = b.New<TMagicFuncExpr>(b.At(3, 8), routine.get(), failing.get());
    b.Add(b.New<TTestPrintExpr>(b.At(3, 1), node));
    auto run = b.Run();
    // The position is that of the call node, column 8, and not of the print statement around it at
    // column 1.
    EXPECT_EQ(ProgramBuilder::Messages(*run), "Runtime Error: bad number [line: 3, column: 8]\r\n");
}
