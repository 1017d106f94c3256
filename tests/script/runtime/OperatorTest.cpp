/*
 * Checks script operators in two ways, on expression nodes built by hand instead of parsed. The
 * first test puts a node into a small program, runs it with x set to 7 and compares the error
 * messages followed by the printed text. The second calls Simplify on nodes that never run and
 * looks at the class of the node that comes back. Both draw on one fixture, whose arena owns the
 * nodes and whose program collects the compile messages.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ProgramBuilder.h"
#include "script/runtime/cwsAssignExprs.h"
#include "script/runtime/cwsCompilerContext.h"
#include "script/runtime/cwsOperatorExprs.h"

using namespace cws;
using namespace cws::testing;

namespace {

struct Ops {
    ProgramBuilder b;
    // Initialised after b and before x, since members are built in declaration order and both
    // borrow from b. The context shares the program's arena and message list, so nodes made by
    // Simplify live as long as the tree, and its errors can be read back from the program.
    TcwsCompilerContext context{*b.Program, b.Program->Arena(), b.Program->CompileMessages()};
    TIntVarExpr* x = b.New<TIntVarExpr>(b.At(1, 1), b.Var(u"x", b.Integer.get()));
    TConstIntExpr* Int(int64_t v) { return b.New<TConstIntExpr>(b.At(1, 9), b.Integer.get(), v); }
    TConstFloatExpr* Flt(double v) { return b.New<TConstFloatExpr>(NullPos, b.Float.get(), v); }
    TConstStringExpr* Str(const char16_t* v) { return b.New<TConstStringExpr>(NullPos, b.String.get(), v); }
    template <class T>
    T* Bin(TTokenType op, TTypeSymbol* type, TTypedExpr* l, TTypedExpr* r) {
        return b.New<T>(b.At(2, 7), op, type, l, r);
    }
    // Evaluates at run time with x = 7.
    std::string Run(TExprBase* e) {
        // The assignment has to come first, because statements run in the order they were added
        // and the printed expression may read x.
        b.Add(b.New<TAssignExpr>(NullPos, x, Int(7)));
        b.Add(b.New<TTestPrintExpr>(NullPos, e));
        auto run = b.Run();
        // Messages come before output. When evaluation fails nothing has been printed, so the
        // result is the error line alone.
        return ProgramBuilder::Messages(*run) + ProgramBuilder::Output(*run);
    }
};

} // namespace

TEST(Operators, IntegerArithmeticAndErrors) {
    struct Case { std::function<TExprBase*(Ops&)> make; const char* expected; };
    // Worked values: 7 + INT64_MAX wraps to INT64_MIN + 6; -7 mod 3 is -1, as division truncates
    // toward zero; shl by 65 uses 65 mod 64 = 1 and gives 14; sar by 64 does not wrap but leaves
    // only the sign, -1. Zero and -1 divisors are written as subtractions such as x - x, so they
    // are not literal constants. "B" sorts before "a" because the comparison is by character code.
    const Case cases[] = {
        {[](Ops& o) { return o.Bin<TAddIntExpr>(ttPLUS, o.b.Integer.get(), o.x, o.Int(INT64_MAX)); }, "-9223372036854775802\r\n"},
        {[](Ops& o) { return o.Bin<TDivExpr>(ttDIV, o.b.Integer.get(), o.Int(-7), o.x); }, "-1\r\n"},
        {[](Ops& o) { return o.Bin<TModExpr>(ttMOD, o.b.Integer.get(), o.Int(-7), o.Int(3)); }, "-1\r\n"},
        {[](Ops& o) { return o.Bin<TDivExpr>(ttDIV, o.b.Integer.get(), o.x, o.Bin<TSubIntExpr>(ttMINUS, o.b.Integer.get(), o.x, o.x)); },
         "Runtime Error: Division by zero [line: 2, column: 7]\r\n"},
        {[](Ops& o) { return o.Bin<TModExpr>(ttMOD, o.b.Integer.get(), o.x, o.Bin<TSubIntExpr>(ttMINUS, o.b.Integer.get(), o.x, o.x)); },
         "Runtime Error: Division by zero [line: 2, column: 7]\r\n"},
        {[](Ops& o) { return o.Bin<TDivExpr>(ttDIV, o.b.Integer.get(), o.Int(INT64_MIN), o.Bin<TSubIntExpr>(ttMINUS, o.b.Integer.get(), o.Int(0), o.Int(1))); },
         "Runtime Error: Integer overflow [line: 2, column: 7]\r\n"},
        {[](Ops& o) { return o.Bin<TModExpr>(ttMOD, o.b.Integer.get(), o.Int(INT64_MIN), o.Bin<TSubIntExpr>(ttMINUS, o.b.Integer.get(), o.x, o.Int(8))); }, "0\r\n"},
        {[](Ops& o) { return o.Bin<TShlExpr>(ttSHL, o.b.Integer.get(), o.x, o.Int(65)); }, "14\r\n"},
        {[](Ops& o) { return o.Bin<TShrExpr>(ttSHR, o.b.Integer.get(), o.Int(-1), o.Int(60)); }, "15\r\n"},
        {[](Ops& o) { return o.Bin<TSarExpr>(ttSAR, o.b.Integer.get(), o.Int(-16), o.Int(2)); }, "-4\r\n"},
        {[](Ops& o) { return o.Bin<TSarExpr>(ttSAR, o.b.Integer.get(), o.Int(-16), o.Int(64)); }, "-1\r\n"},
        {[](Ops& o) { return o.Bin<TSarExpr>(ttSAR, o.b.Integer.get(), o.x, o.Int(99)); }, "0\r\n"},
        {[](Ops& o) { return o.Bin<TDivideExpr>(ttDIVIDE, o.b.Float.get(), o.x, o.Int(0)); }, "INF\r\n"},
        {[](Ops& o) { return o.Bin<TRelEqualFloatExpr>(ttEQ, o.b.Boolean.get(), o.Flt(std::nan("")), o.Flt(std::nan(""))); }, "False\r\n"},
        {[](Ops& o) { return o.Bin<TRelNotEqualFloatExpr>(ttNOT_EQ, o.b.Boolean.get(), o.Flt(std::nan("")), o.Flt(1)); }, "True\r\n"},
        {[](Ops& o) { return o.Bin<TRelLessStringExpr>(ttLESS, o.b.Boolean.get(), o.Str(u"B"), o.Str(u"a")); }, "True\r\n"},
        {[](Ops& o) { return o.Bin<TAddVariantExpr>(ttPLUS, o.b.VariantType.get(), o.Str(u"2"), o.x); }, "9\r\n"},
        {[](Ops& o) { return o.b.New<TNegFloatExpr>(NullPos, o.b.Float.get(), o.Flt(0.0)); }, "0\r\n"},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        // A new fixture for each case, since Run appends to the program's main block and a reused
        // one would print the earlier results again.
        Ops o;
        EXPECT_EQ(o.Run(cases[k].make(o)), cases[k].expected) << "case " << k;
    }
}

TEST(Operators, CompileTimeRewrites) {
    Ops o;
    auto simplify = [&](TExprBase* e) { return e->Simplify(o.context); };
    TExprBase* folded = simplify(o.Bin<TMultIntExpr>(ttTIMES, o.b.Integer.get(), o.Int(6), o.Int(7)));
    ASSERT_EQ(folded->ClassName(), u"TConstIntExpr");
    EXPECT_EQ(static_cast<TConstIntExpr*>(folded)->Value, 42);
    // Multiplying the variable node by itself becomes a square, which needs its operand only once.
    EXPECT_EQ(simplify(o.Bin<TMultIntExpr>(ttTIMES, o.b.Integer.get(), o.x, o.x))->ClassName(), u"TSqrIntExpr");
    auto* pow2 = simplify(o.Bin<TMultIntExpr>(ttTIMES, o.b.Integer.get(), o.Int(8), o.x));
    ASSERT_EQ(pow2->ClassName(), u"TMultIntPow2Expr");
    // The constant stands on the left here, so the rewrite has to handle either operand order for
    // this case: 8 * x becomes a shift by 3, as 8 = 2^3.
    EXPECT_EQ(static_cast<TMultIntPow2Expr*>(pow2)->Shift, 3);
    EXPECT_EQ(simplify(o.Bin<TDivExpr>(ttDIV, o.b.Integer.get(), o.x, o.Int(3)))->ClassName(), u"TDivConstExpr");
    // Compares pointers, not classes: a shift by zero returns the operand node itself and builds
    // nothing new.
    EXPECT_EQ(simplify(o.Bin<TShlExpr>(ttSHL, o.b.Integer.get(), o.x, o.Int(0))), o.x);
    // Nested as ("a" + x) + "c". Simplify must flatten the inner concatenation, giving one node
    // with three operands instead of two with two.
    auto* concat = o.Bin<TAddStrExpr>(ttPLUS, o.b.String.get(), o.Bin<TAddStrExpr>(ttPLUS, o.b.String.get(), o.Str(u"a"), o.x), o.Str(u"c"));
    auto* many = simplify(concat);
    ASSERT_EQ(many->ClassName(), u"TAddStrManyExpr");
    EXPECT_EQ(static_cast<TAddStrManyExpr*>(many)->Operands.size(), 3u);
    auto* decided = simplify(o.Bin<TBoolOrExpr>(ttOR, o.b.Boolean.get(), o.b.New<TConstBooleanExpr>(NullPos, o.b.Boolean.get(), true), o.x));
    EXPECT_EQ(decided->ClassName(), u"TConstBooleanExpr");

    // A constant zero divisor is a compile error at the operator; a failing fold is left to run time.
    simplify(o.Bin<TDivExpr>(ttDIV, o.b.Integer.get(), o.x, o.Int(0)));
    // The whole message text is compared, so this also shows that the earlier rewrites reported
    // nothing.
    EXPECT_EQ(o.b.Program->CompileMessages().InfoText().toUtf8(), "Syntax Error: Division by zero [line: 2, column: 7]\r\n");
    auto* overflow = o.Bin<TDivExpr>(ttDIV, o.b.Integer.get(), o.Int(INT64_MIN), o.Bin<TSubIntExpr>(ttMINUS, o.b.Integer.get(), o.Int(0), o.Int(1)));
    // INT64_MIN div -1 has no 64-bit result, so the division node must survive and raise its
    // overflow when it is run.
    EXPECT_EQ(simplify(overflow)->ClassName(), u"TDivExpr");
}
