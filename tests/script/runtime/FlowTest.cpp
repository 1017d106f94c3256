/*
 * Runs expression trees built by hand, for loops, conditional jumps and case selection, and
 * compares the text they print with the text expected. Nodes are made through a ProgramBuilder,
 * added to its main block in execution order and run, so no script source is parsed. Runtime
 * messages come before the output in most of the compared strings, which makes an unexpected error
 * fail the comparison too. The tests built on the loop fixture also print the counter after the
 * loop, so its final value is checked along with the passes. The case test simplifies its node
 * first and runs the result.
 */
#include <gtest/gtest.h>

#include "ProgramBuilder.h"
#include "script/runtime/cwsAssignExprs.h"

using namespace cws;
using namespace cws::testing;

namespace {

// All nodes of one test share the single Integer variable i, so the value a loop leaves behind can
// be printed later. The builder must stay declared before i, whose initializer already uses it.
struct LoopFixture {
    ProgramBuilder b;
    TIntVarExpr* i = b.New<TIntVarExpr>(b.At(1, 5), b.Var(u"i", b.Integer.get()));
    TConstIntExpr* Int(int64_t v) { return b.New<TConstIntExpr>(NullPos, b.Integer.get(), v); }
    TExprBase* PrintI() { return b.New<TTestPrintExpr>(NullPos, i); }
    // Call this last, after the loop has been added: it appends the "end" marker and a final print
    // of i before it runs. If the loop raises an error, neither is printed and the returned text
    // holds the message alone.
    std::string Run() {
        b.Add(b.New<TTestPrintExpr>(NullPos, b.New<TConstStringExpr>(NullPos, b.String.get(), u"end")));
        b.Add(PrintI());
        auto run = b.Run();
        return ProgramBuilder::Messages(*run) + ProgramBuilder::Output(*run);
    }
};

// Puts CR LF after each item, the last one included, because a print node ends its line that way.
std::string lines(std::initializer_list<const char*> items) {
    std::string s;
    for (const char* item : items) s += std::string(item) + "\r\n";
    return s;
}

} // namespace

TEST(Flow, ForLoops) {
    {
        LoopFixture f;
        // Start 1 is already above end 0, so the body does not run, yet i has received the start
        // value and prints 1 at the end.
        f.b.Add(f.b.New<TForUpwardExpr>(f.b.At(1, 1), f.i, f.Int(1), f.Int(0), f.PrintI()));
        EXPECT_EQ(f.Run(), lines({"end", "1"}));
    }
    {
        LoopFixture f;
        // The counter is advanced once more after the last pass, so i is left at 4, one past the
        // end value.
        f.b.Add(f.b.New<TForUpwardExpr>(f.b.At(1, 1), f.i, f.Int(1), f.Int(3), f.PrintI()));
        EXPECT_EQ(f.Run(), lines({"1", "2", "3", "end", "4"}));
    }
    {
        LoopFixture f;
        f.b.Add(f.b.New<TForDownwardExpr>(f.b.At(1, 1), f.i, f.Int(3), f.Int(2), f.PrintI()));
        EXPECT_EQ(f.Run(), lines({"3", "2", "end", "1"}));
    }
    {
        LoopFixture f;
        // The passes see 1, 4, 7 and 10; the next value, 13, exceeds 10 and stays in i.
        f.b.Add(f.b.New<TForUpwardStepExpr>(f.b.At(1, 1), f.i, f.Int(1), f.Int(10), f.PrintI(), f.Int(3)));
        EXPECT_EQ(f.Run(), lines({"1", "4", "7", "10", "end", "13"}));
    }
    {
        LoopFixture f;
        f.b.Add(f.b.New<TForUpwardStepExpr>(f.b.At(2, 1), f.i, f.Int(1), f.Int(10), f.PrintI(), f.Int(0)));
        EXPECT_EQ(f.Run(), lines({"Runtime Error: FOR loop STEP should be strictly positive: 0 [line: 2, column: 1]"}));
    }
    {
        // The end value High(Integer) ends the loop instead of wrapping the counter.
        LoopFixture f;
        // Both passes run, then the increment of i wraps to the lowest Integer. A loop that
        // compared the wrapped counter with the end value would find it smaller and go on.
        f.b.Add(f.b.New<TForUpwardExpr>(f.b.At(1, 1), f.i, f.Int(INT64_MAX - 1), f.Int(INT64_MAX), f.PrintI()));
        EXPECT_EQ(f.Run(), lines({"9223372036854775806", "9223372036854775807", "end", "-9223372036854775808"}));
    }
    {
        LoopFixture f;
        // The mirror case: the decrement below the lowest Integer wraps to the highest one, and
        // the loop must have ended by then.
        f.b.Add(f.b.New<TForDownwardExpr>(f.b.At(1, 1), f.i, f.Int(INT64_MIN + 1), f.Int(INT64_MIN), f.PrintI()));
        EXPECT_EQ(f.Run(), lines({"-9223372036854775807", "-9223372036854775808", "end", "9223372036854775807"}));
    }
    {
        LoopFixture f;
        // Adding 5 to High(Integer) - 1 would overflow. Unlike the loop without a step, this one
        // leaves i at the value of its last pass instead of a wrapped one.
        f.b.Add(f.b.New<TForUpwardStepExpr>(f.b.At(1, 1), f.i, f.Int(INT64_MAX - 1), f.Int(INT64_MAX), f.PrintI(), f.Int(5)));
        // A step beyond High(Integer) is beyond the end value too: the loop ends after one pass.
        EXPECT_EQ(f.Run(), lines({"9223372036854775806", "end", "9223372036854775806"}));
    }
}

// The loop takes its end value 5 from n on entry, and the first pass sets n to 1. Evaluating n
// again would end the loop after that pass. Value 2 is skipped by continue, 3 is printed, and
// break at 4 leaves i at 4 without advancing it.
TEST(Flow, BreakContinueAndBoundsEvaluatedOnce) {
    LoopFixture f;
    auto* n = f.b.New<TIntVarExpr>(NullPos, f.b.Var(u"n", f.b.Integer.get()));
    f.b.Add(f.b.New<TAssignExpr>(NullPos, n, f.Int(5)));
    auto* body = f.b.New<TBlockExprNoTable>(NullPos);
    body->AddStatement(f.b.New<TAssignExpr>(NullPos, n, f.Int(1)));  // changes nothing: To was taken already
    // if i = 2 then continue; if i = 4 then break; print i
    auto test = [&](int64_t value, TExprBase* then) {
        // The node keeps the variable rather than its value, so one node gives a fresh answer on
        // each pass.
        struct Eq final : TTypedExpr {
            Eq(TIntVarExpr* v, int64_t k) : TTypedExpr(nullptr), V(v), K(k) {}
            bool ComputeBool(TcwsExecution& e) override { return V->ComputeInt(e) == K; }
            Variant ComputeVariant(TcwsExecution& e) override { return Variant(ComputeBool(e)); }
            std::u16string_view ClassName() const noexcept override { return u"Eq"; }
            TIntVarExpr* V;
            int64_t K;
        };
        return f.b.New<TIfThenExpr>(NullPos, f.b.New<Eq>(f.i, value), then);
    };
    // Both tests stand before the print, so that a jump taken by either one skips it.
    body->AddStatement(test(2, f.b.New<TContinueExpr>(NullPos)));
    body->AddStatement(test(4, f.b.New<TBreakExpr>(NullPos)));
    body->AddStatement(f.PrintI());
    f.b.Add(f.b.New<TForUpwardExpr>(f.b.At(1, 1), f.i, f.Int(1), n, body));
    EXPECT_EQ(f.Run(), lines({"1", "3", "end", "4"}));
}

// The string holds four UTF-16 units: the letter a (97), a surrogate pair for code point 128512,
// and the lone surrogate. Each loop therefore makes two passes.
TEST(Flow, ForInStringWalksCodePoints) {
    ProgramBuilder b;
    auto* code = b.New<TIntVarExpr>(NullPos, b.Var(u"c", b.Integer.get()));
    auto* text = b.New<TStrVarExpr>(NullPos, b.Var(u"s", b.String.get()));
    std::u16string value = u"a\U0001F600";
    value += char16_t(0xDC00);  // a lone low surrogate is skipped
    auto* str = b.New<TConstStringExpr>(NullPos, b.String.get(), UnicodeString(value));
    b.Add(b.New<TForCharCodeInStrExpr>(NullPos, code, str, b.New<TTestPrintExpr>(NullPos, code)));
    // The body prints a constant, so the output counts the passes: two zeros show that this loop
    // skips the lone surrogate as well.
    b.Add(b.New<TForCharInStrExpr>(NullPos, text, str, b.New<TTestPrintExpr>(NullPos, b.New<TConstIntExpr>(NullPos, b.Integer.get(), 0))));
    auto run = b.Run();
    EXPECT_EQ(ProgramBuilder::Output(*run), "97\r\n128512\r\n0\r\n0\r\n");
}

// From its default 0, i rises by one per pass and continue goes to the until condition, which ends
// the loop at 3. A continue that went straight back to the body would bypass that condition and
// loop forever.
TEST(Flow, RepeatContinueGoesToTheTest) {
    LoopFixture f;
    auto* body = f.b.New<TBlockExprNoTable>(NullPos);
    // The amount is taken from the last argument, so the node for the right side can be null here.
    body->AddStatement(f.b.New<TIncIntVarWithConstExpr>(NullPos, f.i, nullptr, 1));
    body->AddStatement(f.b.New<TContinueExpr>(NullPos));
    body->AddStatement(f.PrintI());  // never reached
    struct AtLeast3 final : TTypedExpr {
        explicit AtLeast3(TIntVarExpr* v) : TTypedExpr(nullptr), V(v) {}
        bool ComputeBool(TcwsExecution& e) override { return V->ComputeInt(e) >= 3; }
        Variant ComputeVariant(TcwsExecution& e) override { return Variant(ComputeBool(e)); }
        std::u16string_view ClassName() const noexcept override { return u"AtLeast3"; }
        TIntVarExpr* V;
    };
    f.b.Add(f.b.New<TRepeatExpr>(NullPos, f.b.New<AtLeast3>(f.i), body));
    EXPECT_EQ(f.Run(), lines({"end", "3"}));
}

#include "script/runtime/cwsCaseExprs.h"
#include "script/runtime/cwsCompilerContext.h"

// The labels are 1 and 2..9, or 'a' and 'b'..'c' for strings. Selector 5 falls in the range, 1
// hits the single label and 99 reaches the else part. The Variant row compares the text "5" with
// Integer labels, so it keeps the general case node while the others become typed ones.
TEST(Flow, CaseOverIntegersStringsAndVariants) {
    struct Case { const char16_t* kind; Variant value; const char* output; std::u16string_view simplified; };
    const Case cases[] = {
        {u"int", Variant(5), "range\r\n", u"TCaseIntegerExpr"},
        {u"int", Variant(1), "one\r\n", u"TCaseIntegerExpr"},
        {u"int", Variant(99), "else\r\n", u"TCaseIntegerExpr"},
        {u"str", Variant(u"b"), "range\r\n", u"TCaseStringExpr"},
        {u"var", Variant(u"5"), "range\r\n", u"TCaseExpr"},
    };
    for (const Case& c : cases) {
        ProgramBuilder b;
        bool isInt = std::u16string_view(c.kind) == u"int", isStr = std::u16string_view(c.kind) == u"str";
        TTypeSymbol* type = isInt ? static_cast<TTypeSymbol*>(b.Integer.get())
                                  : isStr ? static_cast<TTypeSymbol*>(b.String.get()) : b.VariantType.get();
        auto* value = b.New<TConstExpr>(NullPos, type, c.value);
        auto text = [&](const char16_t* t) { return b.New<TTestPrintExpr>(NullPos, b.New<TConstStringExpr>(NullPos, b.String.get(), t)); };
        // Only the "str" row gets string labels; the "var" row keeps Integer ones, which forces a
        // comparison across types.
        auto constant = [&](int64_t i, const char16_t* s) -> TTypedExpr* {
            if (isStr) return b.New<TConstStringExpr>(NullPos, b.String.get(), s);
            return b.New<TConstIntExpr>(NullPos, b.Integer.get(), i);
        };
        auto* node = b.New<TCaseExpr>(b.At(1, 1), value);
        node->Conditions.push_back(std::make_unique<TCompareCaseCondition>(NullPos, text(u"one"), constant(1, u"a")));
        node->Conditions.push_back(std::make_unique<TRangeCaseCondition>(NullPos, text(u"range"), constant(2, u"b"), constant(9, u"c")));
        node->Else = text(u"else");
        TcwsCompilerContext context(*b.Program, b.Program->Arena(), b.Program->CompileMessages());
        // Simplify can return a different node, so the result is what goes into the program, and
        // running it shows that the typed form selects the same branch.
        TExprBase* simplified = node->Simplify(context);
        EXPECT_EQ(simplified->ClassName(), c.simplified);
        b.Add(simplified);
        auto run = b.Run();
        EXPECT_EQ(ProgramBuilder::Messages(*run) + ProgramBuilder::Output(*run), c.output) << UnicodeString(c.kind);
    }
}
