// The math library where a golden case cannot show it: the registrations themselves,
// the Randomize seed, and the generator belonging to each execution. Everything a macro can
// print is in tests/scripts/math.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RegistrationCheck.h"
#include "script/compiler/cwsCompiler.h"
#include "script/lib/cwsDefaultUnit.h"
#include "script/lib/cwsFunctions.h"
#include "script/lib/cwsMathFunctions.h"
#include "script/lib/cwsSystemUnit.h"
#include "script/runtime/cwsProgram.h"
#include "script/symbols/cwsHelperSymbols.h"
#include "script/symbols/cwsMethodSymbols.h"
#include "script/symbols/cwsSymbolTable.h"

using namespace cws;

namespace {


// The registration table in its order, without the four method-only rows on "array of Float".
const libtest::Registration kRegistrations[] = {
    {"function Odd(i: Integer): Boolean", "SO", "IsOdd"},
    {"function Sin(a: Float): Float", "S", "Sin"},
    {"function Sinh(a: Float): Float", "S", "Sinh"},
    {"function Cos(a: Float): Float", "S", "Cos"},
    {"function Cosh(a: Float): Float", "S", "Cosh"},
    {"function Tan(a: Float): Float", "S", "Tan"},
    {"function Tanh(a: Float): Float", "S", "Tanh"},
    {"function ArcSin(v: Float): Float", "S", "ArcSin"},
    {"function ArcSinh(v: Float): Float", "S", "ArcSinh"},
    {"function ArcCos(v: Float): Float", "S", "ArcCos"},
    {"function ArcCosh(v: Float): Float", "S", "ArcCosh"},
    {"function ArcTan(v: Float): Float", "S", "ArcTan"},
    {"function ArcTan2(y: Float; x: Float): Float", "S", ""},
    {"function ArcTanh(v: Float): Float", "S", "ArcTanh"},
    {"function Cotan(a: Float): Float", "S", "Cotan"},
    {"function Hypot(x: Float; y: Float): Float", "S", ""},
    {"function Haversine(lat1: Float; lon1: Float; lat2: Float; lon2: Float; r: Float): Float", "S", ""},
    {"function Factorial(v: Integer): Float", "S", "Factorial"},
    {"function Exp(v: Float): Float", "S", "Exp"},
    {"function Ln(v: Float): Float", "S", "Ln"},
    {"function Log2(v: Float): Float", "S", "Log2"},
    {"function Log10(v: Float): Float", "S", "Log10"},
    {"function LogN(n: Float; x: Float): Float", "S", "LogN"},
    {"function Power(base: Float; exponent: Float): Float", "S", "Power"},
    {"function IntPower(base: Float; exponent: Integer): Float", "SO", "Power"},
    {"function Sqr(v: Integer): Integer", "SO", "Sqr"},
    {"function Sqr(v: Float): Float", "SO", "Sqr"},
    {"function Sqrt(v: Float): Float", "S", "Sqrt"},
    {"function Int(v: Float): Float", "S", "Int"},
    {"function Frac(v: Float): Float", "S", "Fraction"},
    {"function Floor(v: Float): Integer", "S", "Floor"},
    {"function Ceil(v: Float): Integer", "S", "Ceiling"},
    {"function Trunc(v: Float): Integer", "S", "Truncate"},
    {"function Round(v: Float): Integer", "S", "Round"},
    {"function Unsigned32(v: Integer): Integer", "S", "Unsigned32"},
    {"function DegToRad(a: Float): Float", "S", "DegToRad"},
    {"function RadToDeg(a: Float): Float", "S", "RadToDeg"},
    {"function Sign(v: Float): Integer", "SO", "Sign"},
    {"function Sign(v: Integer): Integer", "SO", "Sign"},
    {"function Abs(v: type Float): Float", "SO", "Abs"},
    {"function Abs(v: type Integer): Integer", "SO", "Abs"},
    {"function Abs(v: type Variant): Variant", "SO", ""},
    {"function TestBit(i: Integer; bit: Integer): Boolean", "S", "TestBit"},
    {"function PopCount(i: Integer): Integer", "S", "PopCount"},
    {"function CompareNum(a: Integer; b: Integer): Integer", "SO", "Compare"},
    {"function CompareNum(a: Float; b: Float): Integer", "SO", "Compare"},
    {"function CompareNum(a: Float; b: Integer): Integer", "SO", "Compare"},
    {"function CompareNum(a: Integer; b: Float): Integer", "SO", "Compare"},
    {"procedure DivMod(dividend: Integer; divisor: Integer; var result: Integer; var remainder: Integer)", "O", ""},
    {"function Max(v1: Float; v2: Float): Float", "SO", "Max"},
    {"function Max(v1: Integer; v2: Integer): Integer", "SO", "Max"},
    {"function Min(v1: Float; v2: Float): Float", "SO", "Min"},
    {"function Min(v1: Integer; v2: Integer): Integer", "SO", "Min"},
    {"function Clamp(v: Float; min: Float; max: Float): Float", "S", "Clamp"},
    {"function MaxInt(): Integer", "SO", ""},
    {"function MaxInt(v1: Integer; v2: Integer): Integer", "SO", ""},
    {"function MinInt(v1: Integer; v2: Integer): Integer", "S", ""},
    {"function ClampInt(v: Integer; min: Integer; max: Integer): Integer", "S", "Clamp"},
    {"function Pi(): Float", "S", ""},
    {"function Infinity(): Float", "S", ""},
    {"function NaN(): Float", "S", ""},
    {"function IsNaN(v: Float): Boolean", "S", "IsNaN"},
    {"function IsInfinite(v: Float): Boolean", "S", "IsInfinite"},
    {"function IsFinite(v: Float): Boolean", "S", "IsFinite"},
    {"function Gcd(a: Integer; b: Integer): Integer", "SO", ""},
    {"function Lcm(a: Integer; b: Integer): Integer", "SO", ""},
    {"function IsPrime(n: Integer): Boolean", "SO", "IsPrime"},
    {"function LeastFactor(n: Integer): Integer", "S", "LeastFactor"},
    {"function Random(): Float", "", ""},
    {"function RandomInt(range: Integer): Integer", "", ""},
    {"procedure Randomize()", "", ""},
    {"function RandG(mean: Float; stdDev: Float): Float", "", ""},
    {"function RandSeed(): Integer", "D", ""},
    {"procedure SetRandSeed(seed: Integer)", "", ""},
};

// Compiles the source once against the Default unit and runs it in as many new executions as asked
// for, returning their texts joined in order. A source that does not compile is not run: its
// compile messages come back instead, so a test comparing output shows them in the failure.
std::string run(std::u16string_view source, int executions = 1) {
    // Several tests call this within one process, so registering has to tolerate being repeated.
    RegisterBuiltinLibraries();
    TcwsConfiguration configuration;
    // Without this unit the source could not use names such as PrintLn, since the configuration
    // starts out with what is added here.
    configuration.Units.push_back({UnicodeString(u"Default"), BuildDefaultUnitTable()});
    TcwsCompiler compiler;
    Ref<TcwsMainProgram> program = compiler.Compile(UnicodeString(source), configuration);
    // Compile messages only when there is an error, as the run command shows them.
    if (program->CompileMessages().HasErrors()) return program->CompileMessages().InfoText().toUtf8();
    std::string text;
    for (int i = 0; i < executions; ++i) {
        // The program is shared between the passes but the execution is new, so whatever state an
        // execution owns starts over each time.
        auto execution = program->RunNewExecution();
        // Runtime messages come first, so an error in the script changes the returned text even if
        // nothing was printed.
        text += execution->RunMessages().InfoText().toUtf8() + execution->Output().ToText().toUtf8();
    }
    return text;
}

} // namespace

// Each row gives the full declaration, the flag letters and the method name, which is empty where
// the function has none. Overloads have a row each, such as Sqr for Integer and for Float, so
// adding, removing or changing a registration means editing the table as well.
TEST(MathFunctions, EveryRegistrationOfThePartWithItsFlagsAndMethodName) {
    libtest::ExpectRegistrations(kRegistrations);
}

// The four operations on float arrays have no name of their own: only the method of "array of Float".
TEST(MathFunctions, FloatArrayOperationsAreMethodsOnly) {
    RegisterBuiltinLibraries();
    // The internal unit's table is built against this system table, and the array type is looked
    // up in the same one, so that both sides mean the same type symbol.
    auto system = makeRef<TSystemSymbols>();
    Ref<TStaticSymbolTable> internal = TInternalUnit::Instance().BuildUnitTable(*system);
    TTypeSymbol* floats = system->Table().LookupType(u"array of Float", TcwsVisibility::cvMagic);
    // The search for helpers below needs a real type, so a failed lookup ends the test here.
    ASSERT_NE(floats, nullptr);
    std::vector<std::string> found;
    internal->EachLocalHelper(floats, [&](TSymbol* symbol) {
        auto* helper = dynamic_cast<THelperSymbol*>(symbol);
        if (!helper) return false;
        for (int i = 0; i < helper->Members()->Count(); ++i) {
            // Other members of a helper are passed over; just the aliases lead from a method name
            // to the routine that implements it.
            auto* alias = dynamic_cast<TAliasMethodSymbol*>(helper->Members()->Entry(i));
            // Name, target and signature go into one string, so a method bound to the wrong
            // routine fails even if its own name is right.
            if (alias) found.push_back(alias->Name.toUtf8() + " -> " + alias->AliasTarget->FullName().toUtf8() + ": " +
                                       alias->AliasTarget->LongText().toUtf8());
        }
        return false;
    });
    // Sorting makes the result independent of the order in which helpers and members are walked.
    // The expected list has to stay in the same alphabetical order.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{
                         "Multiply -> array of Float$Multiply: function (a: array of Float; operand: Float): array of Float",
                         "MultiplyAdd -> array of Float$MultiplyAdd: function (a: array of Float; scale: Float; offset: Float): array of Float",
                         "Offset -> array of Float$Offset: function (a: array of Float; operand: Float): array of Float",
                         "Reciprocal -> array of Float$Reciprocal: function (a: array of Float): array of Float"}));
}

// The expected values follow one formula: x is the exclusive or of both arguments, and the result
// is x combined by exclusive or with x shifted left by 40 bits.
TEST(MathFunctions, RandomizeSeedMixesTheTicksWithThePreviousSeed) {
    EXPECT_EQ(RandomizeSeed(0, 0), 0u);
    // Here x is 1, so bit 0 stays and its copy appears at bit 40.
    EXPECT_EQ(RandomizeSeed(1, 0), 0x0000010000000001ull);
    // 0x1234 and 0x1000 share one bit, which cancels and leaves x = 0x0234 before the shift.
    EXPECT_EQ(RandomizeSeed(0x1234, 0x1000), 0x0234ull ^ (0x0234ull << 40));
    // Equal arguments cancel out completely, so the result is zero although neither of them is.
    EXPECT_EQ(RandomizeSeed(5, 5), 0u);
    // The bits shifted out at the top are lost.
    EXPECT_EQ(RandomizeSeed(0xFFFFFFFFFFFFFFFFull, 0), 0xFFFFFFFFFFFFFFFFull ^ 0xFFFFFF0000000000ull);
}

// The source sets the seed before it draws, so the text of two executions must be the text of one,
// repeated.
TEST(MathFunctions, EachExecutionHasItsOwnGenerator) {
    // One program, two executions: after SetRandSeed the same sequence in both.
    const std::string twice = run(u"SetRandSeed(42); PrintLn(Random, ' ', RandomInt(1000), ' ', RandG(0, 1));", 2);
    const std::string once = run(u"SetRandSeed(42); PrintLn(Random, ' ', RandomInt(1000), ' ', RandG(0, 1));");
    EXPECT_EQ(twice, once + once);
    // The exact digits fix the generator's algorithm, the draws each function takes and the
    // formatting of floats. A change in any of them shows here, even if both executions still
    // agree with each other.
    EXPECT_EQ(once, "0.0476875690164699 125 0.293653922266582\r\n");
}

TEST(MathFunctions, RandomizeChainsTheProcessWideSeed) {
    // Two Randomize calls in the same millisecond still give different seeds: the second mixes in
    // the first.
    const std::string seeds = run(u"Randomize; var a := RandSeed; Randomize; PrintLn(a <> RandSeed);");
    EXPECT_EQ(seeds, "True\r\n");
}
