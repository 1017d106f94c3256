/*
 * Implements the numeric built-ins of the script language and registers them. Helpers at the top
 * carry the arithmetic rules: wrapping integers, checked conversion to Integer, powers and
 * divisors. The classes below them hold no fields; they read arguments by index and return one
 * value of the family they derive from. RegisterMathFunctions binds them to script names,
 * parameter types and method names, so a class and its parameter list must change together. The
 * random routines work on the calling execution's RandomState, and Randomize also on a seed shared
 * by the process.
 */
#include "script/lib/cwsMathFunctions.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>

#include "script/lib/cwsFunctions.h"
#include "script/runtime/cwsExecution.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsVariant.h"
#include "script/util/cwsXPlatform.h"

// Every float function is plain IEEE double arithmetic with the exceptions masked (the C++
// default): an overflow gives an infinity, an invalid operation a NaN, nothing raises. Integer
// arithmetic wraps: it goes through uint64_t wherever a result could leave the 64-bit range.

namespace cws {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The quiet NaN with the sign bit set, the one the platform's invalid operations give.
const double kNaN = std::bit_cast<double>(uint64_t(0xFFF8000000000000ull));

// Signed overflow is undefined in C++, unsigned arithmetic wraps. wrapNeg(5) is -5, while
// Low(Integer) comes back as itself.
int64_t wrapNeg(int64_t v) noexcept { return int64_t(0 - uint64_t(v)); }
int64_t wrapAdd(int64_t a, int64_t b) noexcept { return int64_t(uint64_t(a) + uint64_t(b)); }
// wrapMul(4294967296, 4294967296) would be 2^64 and so gives 0.
int64_t wrapMul(int64_t a, int64_t b) noexcept { return int64_t(uint64_t(a) * uint64_t(b)); }

// a div b and a mod b truncating, for b <> 0; Low(Integer) div -1 wraps to itself.
int64_t wrapDiv(int64_t a, int64_t b) noexcept { return b == -1 ? wrapNeg(a) : a / b; }
// The remainder by -1 is 0 for any a, but computing it for Low(Integer) is undefined in C++ and
// traps on common processors. Otherwise the sign follows a: wrapMod(-7, 2) is -1.
int64_t wrapMod(int64_t a, int64_t b) noexcept { return b == -1 ? 0 : a % b; }

// Towards zero; a value outside the 64-bit range, or NaN, gives Low(Integer).
int64_t truncToInteger(double v) noexcept {
    // The cast is undefined for values that do not fit. -2^63 is itself an Integer, 2^63 is one
    // too many, hence the closed and the open end; a NaN fails both comparisons.
    if (v >= -0x1p63 && v < 0x1p63) return int64_t(v);
    return std::numeric_limits<int64_t>::min();
}

// To the nearest integer, halves to the even neighbour: the default rounding mode, which the
// engine never changes.
int64_t roundToInteger(double v) noexcept { return truncToInteger(std::nearbyint(v)); }

// Keeps the sign of v: -2.5 gives -0.5. An infinity gives NaN, because infinity minus infinity is
// undefined.
double fracOf(double v) noexcept { return v - std::trunc(v); }

// Square and multiply, about one squaring per bit of the exponent. For 2^5: rest 5 is odd, so
// result becomes 2 and rest 4; two halvings square the base to 16; rest 1 then gives 2 * 16 = 32.
double intPower(double base, int64_t exponent) noexcept {
    // The magnitude is taken in unsigned arithmetic so that Low(Integer) becomes 2^63 without
    // overflow.
    uint64_t rest = exponent < 0 ? 0 - uint64_t(exponent) : uint64_t(exponent);
    double result = 1.0;
    while (rest > 0) {
        // Ends because rest is not 0 here and therefore has a set bit.
        while ((rest & 1) == 0) {
            rest >>= 1;
            base *= base;
        }
        --rest;
        result *= base;
    }
    // The reciprocal is taken once at the end, so a base of 0 with a negative exponent gives an
    // infinity.
    return exponent < 0 ? 1.0 / result : result;
}

// Chooses between exact special cases, repeated multiplication and logarithms; the order of the
// tests matters, as each later one relies on the earlier cases being gone.
double power(double base, double exponent) noexcept {
    // Comes first, so 0^0 and even NaN^0 are 1.
    if (exponent == 0) return 1.0;
    if (base == 0 && exponent > 0) return 0.0;
    // Whole exponents avoid the logarithm, which makes negative bases possible and small results
    // exact: (-2)^3 is -8. Larger whole exponents go on to the tests below.
    if (fracOf(exponent) == 0 && std::fabs(exponent) <= 2147483647.0) return intPower(base, int64_t(exponent));
    // A negative base reaching this point has no real power by way of the logarithm.
    if (base < 0) return kNaN;
    // 2^0.5 is exp(0.5 * 0.6931), about 1.4142. A base of 0 with a negative fractional exponent
    // has the logarithm -infinity and gives an infinity.
    return std::exp(exponent * std::log(base));
}

double factorial(int64_t n) noexcept {
    static constexpr double exact[] = {1, 1, 2, 6, 24, 120, 720, 5040, 40320, 362880, 3628800, 39916800, 479001600};
    // Negative numbers count as 0 here and give 1 instead of an error.
    if (n <= 1) return 1.0;
    if (n <= 12) return exact[n];
    // 479001600 * n * (n - 1) * ... * 13: once infinite it stays so, whatever n is.
    double product = 479001600.0;
    // For 14 this multiplies by 14 and 13, giving 87178291200. From 171 on the product exceeds a
    // double; the infinity test keeps a huge n from looping for ages.
    for (int64_t i = n; i >= 13 && !std::isinf(product); --i) product *= double(i);
    return product;
}

// Scales by the larger side so that squaring cannot overflow when the result itself fits. For 3
// and 4: ratio 0.75, root of 1.5625 is 1.25, times 4 is 5.
double hypotenuse(double x, double y) noexcept {
    double a = std::fabs(x), b = std::fabs(y);
    if (!(a < b)) std::swap(a, b);  // a the smaller, b the larger
    // Also covers two zeros, where the division below would be 0 / 0.
    if (a == 0) return b;
    const double ratio = a / b;
    return b * std::sqrt(ratio * ratio + 1);
}

// Pi / 180 and 180 / Pi, each rounded to a double.
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

// For 12 and 18 the pair goes (12, 18), (18, 12), (12, 6), (6, 0) and 6 is returned. The remainder
// takes the dividend's sign, so gcd(4, -6) is -2 and gcd(-4, 6) is 2.
int64_t gcd(int64_t a, int64_t b) noexcept {
    while (b != 0) {
        const int64_t r = wrapMod(a, b);
        a = b;
        b = r;
    }
    return a;
}

// The smallest divisor above 1, by trial division; a prime returns itself. 1 gives 1, while 0 and
// negative numbers give 0.
int64_t leastFactor(int64_t n) noexcept {
    if (n <= 1) return n == 1 ? 1 : 0;
    if (n % 2 == 0) return 2;
    if (n % 3 == 0) return 3;
    // The candidates 6k - 1 and 6k + 1 up to Round(Sqrt(n)), at most about 3.04e9.
    const int64_t limit = roundToInteger(std::sqrt(double(n)));
    // Multiples of 2 and 3 are gone, so candidates come in pairs: 5 and 7, 11 and 13. For 49 the
    // limit is 7; 5 leaves a remainder and 7 is returned.
    for (int64_t d = 5; d <= limit; d += 6) {
        if (n % d == 0) return d;
        // The pair's second member has its own limit test, since only its first is checked by the
        // loop.
        if (d + 2 <= limit && n % (d + 2) == 0) return d + 2;
    }
    // No divisor up to the square root means there is none but n itself, as a larger one would
    // have a smaller partner.
    return n;
}

// --- Trigonometry, logarithms and powers -------------------------------------------------------

class TSinFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return std::sin(args.AsFloat(0)); }
};
class TSinhFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return std::sinh(args.AsFloat(0)); }
};
class TCosFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return std::cos(args.AsFloat(0)); }
};
class TCoshFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return std::cosh(args.AsFloat(0)); }
};
class TTanFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return std::tan(args.AsFloat(0)); }
};
class TTanhFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return std::tanh(args.AsFloat(0)); }
};
class TArcSinFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return std::asin(args.AsFloat(0)); }
};
// Ln(v + Sqrt(v * v + 1))
class TArcSinhFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const double v = args.AsFloat(0);
        return std::log(v + std::sqrt(v * v + 1));
    }
};
class TArcCosFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return std::acos(args.AsFloat(0)); }
};
// Ln(v + Sqrt((v - 1) / (v + 1)) * (v + 1))
class TArcCoshFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const double v = args.AsFloat(0);
        // Sqrt((v - 1) / (v + 1)) * (v + 1) equals Sqrt(v * v - 1) for v >= 1 but does not square
        // v, so large values do not overflow. At 1 the result is 0; below 1 it is NaN.
        return std::log(v + std::sqrt((v - 1) / (v + 1)) * (v + 1));
    }
};
class TArcTanFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return std::atan(args.AsFloat(0)); }
};
// ArcTan2(y, x): the angle of the point (x, y).
class TArcTan2Func final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        // Read into a local first: C++ does not fix the order in which a call's arguments are
        // evaluated, and script expressions may have side effects.
        const double y = args.AsFloat(0);
        return std::atan2(y, args.AsFloat(1));
    }
};
// +-infinity at +-1, otherwise Ln((v + 1) / (1 - v)) * 0.5
class TArcTanhFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const double v = args.AsFloat(0);
        // The ends of the domain are answered directly, without dividing by zero. Inside it, 0.5
        // gives Ln(3) * 0.5, about 0.5493; beyond it the logarithm of a negative number gives NaN.
        if (v == 1) return kInfinity;
        if (v == -1) return -kInfinity;
        return std::log((v + 1) / (1 - v)) * 0.5;
    }
};
class TCotanFunc final : public TInternalMagicFloatFunction {
public:
    // At 0 the tangent is 0 and the quotient an infinity.
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return 1 / std::tan(args.AsFloat(0)); }
};
class THypotFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const double x = args.AsFloat(0);
        return hypotenuse(x, args.AsFloat(1));
    }
};
// The great-circle distance of two points given in degrees, on a sphere of radius r.
class THaversineFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const double lat1 = args.AsFloat(0), lon1 = args.AsFloat(1), lat2 = args.AsFloat(2), lon2 = args.AsFloat(3);
        const double r = args.AsFloat(4);
        const double k = kDegToRad;
        // Uses 1 - cos(d) = 2 * sin(d / 2)^2, so the factor 0.5 restores the usual haversine sum.
        // From (0, 0) to (0, 90) with r = 1: the sum is 1, half of it 0.5, its root 0.7071, the
        // arcsine Pi / 4, and doubled Pi / 2. The result is in the unit of r.
        return r * 2 *
               std::asin(std::sqrt((1 - std::cos((lat2 - lat1) * k) +
                                    std::cos(lat1 * k) * std::cos(lat2 * k) * (1 - std::cos((lon2 - lon1) * k))) *
                                   0.5));
    }
};
class TFactorialFunc final : public TInternalMagicFloatFunction {
public:
    // An Integer goes in and a Float comes out, since 21! already exceeds 64 bits.
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return factorial(args.AsInteger(0)); }
};
class TExpFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return std::exp(args.AsFloat(0)); }
};
class TLnFunc final : public TInternalMagicFloatFunction {
public:
    // 0 gives -infinity and a negative number NaN; the other logarithms below inherit this.
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return std::log(args.AsFloat(0)); }
};
// Ln(v) times the reciprocal of Ln(2), of Ln(10).
class TLog2Func final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        // Computed on the first call and then reused; the initialisation of a local static is
        // thread-safe.
        static const double invLn2 = 1 / std::log(2.0);
        return std::log(args.AsFloat(0)) * invLn2;
    }
};
class TLog10Func final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        static const double invLn10 = 1 / std::log(10.0);
        return std::log(args.AsFloat(0)) * invLn10;
    }
};
// LogN(n, x): Ln(x) / Ln(n).
class TLogNFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const double n = args.AsFloat(0);
        // LogN(2, 8) is 2.0794 / 0.6931 = 3, up to rounding. A base of 1 has the logarithm 0, so
        // the division gives an infinity or NaN.
        return std::log(args.AsFloat(1)) / std::log(n);
    }
};
class TPowerFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const double base = args.AsFloat(0);
        return power(base, args.AsFloat(1));
    }
};
class TIntPowerFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const double base = args.AsFloat(0);
        // Goes straight to the multiplication loop, so exponents beyond the 32-bit limit of
        // power() are multiplied out as well.
        return intPower(base, args.AsInteger(1));
    }
};
class TSqrIntFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        const int64_t v = args.AsInteger(0);
        // Wraps where the square leaves 64 bits, unlike the Float overload, which loses precision
        // instead.
        return wrapMul(v, v);
    }
};
class TSqrFloatFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const double v = args.AsFloat(0);
        return v * v;
    }
};
class TSqrtFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return std::sqrt(args.AsFloat(0)); }
};

// --- Rounding and conversion -------------------------------------------------------------------

class TIntFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return std::trunc(args.AsFloat(0)); }
};
class TFracFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return fracOf(args.AsFloat(0)); }
};
// Floor and Ceil keep the whole 64-bit result (the Part computes them in 32 bits, which cut
// Floor(3000000000.5) to -1294967296); out of range they give Low(Integer), as Trunc does.
class TFloorFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        const double v = args.AsFloat(0);
        const int64_t t = truncToInteger(v);
        // Truncation moves negative fractions up, so they need one step down: -2.5 truncates to -2
        // and becomes -3. Out-of-range values have a zero or NaN fraction and keep Low(Integer)
        // unadjusted.
        return fracOf(v) < 0 ? wrapAdd(t, -1) : t;
    }
};
class TCeilFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        const double v = args.AsFloat(0);
        const int64_t t = truncToInteger(v);
        // The mirror case: 2.5 truncates to 2 and becomes 3, while -2.5 is already right at -2.
        return fracOf(v) > 0 ? wrapAdd(t, 1) : t;
    }
};
class TTruncFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override { return truncToInteger(args.AsFloat(0)); }
};
class TRoundFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override { return roundToInteger(args.AsFloat(0)); }
};
class TUnsigned32Func final : public TInternalMagicIntFunction {
public:
    // Keeps the low 32 bits and zero-extends them: -1 becomes 4294967295.
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override { return int64_t(uint32_t(uint64_t(args.AsInteger(0)))); }
};
class TDegToRadFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return args.AsFloat(0) * kDegToRad; }
};
class TRadToDegFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return args.AsFloat(0) * kRadToDeg; }
};
// 0 for both zeros; otherwise the sign bit decides, also for a NaN.
class TSignFloatFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        const double v = args.AsFloat(0);
        if (v == 0) return 0;
        // The NaN that the script function NaN returns has its sign bit set, so its Sign is -1.
        return std::signbit(v) ? -1 : 1;
    }
};
class TSignIntFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        const int64_t v = args.AsInteger(0);
        return v < 0 ? -1 : v > 0 ? 1 : 0;
    }
};
class TAbsFloatFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return std::fabs(args.AsFloat(0)); }
};
// Low(Integer) has no positive counterpart and stays as it is.
class TAbsIntFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        const int64_t v = args.AsInteger(0);
        return v < 0 ? wrapNeg(v) : v;
    }
};
// The value converted to a float, without its sign.
class TAbsVariantFunc final : public TInternalMagicVariantFunction {
public:
    Variant DoEvalAsVariant(const TExprBaseListExec& args) override { return Variant(std::fabs(args.AsVariant(0).toFloat())); }
};

// --- Integers and bits ---------------------------------------------------------------------------

class TOddFunc final : public TInternalMagicBoolFunction {
public:
    // Testing the low bit also works for negative numbers: -3 has it set, whereas -3 mod 2 would
    // be -1.
    bool DoEvalAsBoolean(const TExprBaseListExec& args) override { return (args.AsInteger(0) & 1) != 0; }
};
// Bits 0 to 63 of the full 64-bit bit number; any other number (the Part read only its low 32
// bits) is no bit of i.
class TTestBitFunc final : public TInternalMagicBoolFunction {
public:
    bool DoEvalAsBoolean(const TExprBaseListExec& args) override {
        const uint64_t i = uint64_t(args.AsInteger(0));
        const uint64_t bit = uint64_t(args.AsInteger(1));
        // The range test comes first because shifting a 64-bit value by 64 or more is undefined. A
        // negative bit number turns into a huge unsigned one and fails here too.
        return bit <= 63 && ((i >> bit) & 1) != 0;
    }
};
class TPopCountFunc final : public TInternalMagicIntFunction {
public:
    // Counts over the two's complement pattern, so -1 has 64 bits set.
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override { return std::popcount(uint64_t(args.AsInteger(0))); }
};

// --- Comparison and limits ---------------------------------------------------------------------

class TCompareNumIntFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        const int64_t a = args.AsInteger(0), b = args.AsInteger(1);
        // Compares instead of subtracting, as a - b could wrap and show the wrong sign.
        return a < b ? -1 : a == b ? 0 : 1;
    }
};
// Both as floats; a NaN on either side compares as greater.
class TCompareNumFloatFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        const double a = args.AsFloat(0), b = args.AsFloat(1);
        return a < b ? -1 : a == b ? 0 : 1;
    }
};
// dividend div divisor into result, dividend mod divisor (sign of the dividend) into remainder.
class TDivModFunc final : public TInternalMagicProcedure {
public:
    void DoEvalProc(const TExprBaseListExec& args) override {
        // Both operands are read before either result is written, so a script may pass the same
        // variables in and out.
        const int64_t dividend = args.AsInteger(0), divisor = args.AsInteger(1);
        // Thrown before anything is written, so both variables keep their values; an integer
        // division by 0 would otherwise be undefined.
        if (divisor == 0) throw EDivByZero(u8s("Division by zero"));
        args.SetAsInteger(2, wrapDiv(dividend, divisor));
        // -7 and 2 give -3 and -1, so dividend = divisor * result + remainder holds. Written last,
        // the remainder wins if one variable receives both.
        args.SetAsInteger(3, wrapMod(dividend, divisor));
    }
};
// v1 when v1 > v2, otherwise v2: Max(NaN, 1) is 1 and Max(1, NaN) is NaN.
class TMaxFloatFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const double v1 = args.AsFloat(0), v2 = args.AsFloat(1);
        return v1 > v2 ? v1 : v2;
    }
};
class TMaxIntFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        const int64_t v1 = args.AsInteger(0), v2 = args.AsInteger(1);
        return v1 > v2 ? v1 : v2;
    }
};
// v1 when v2 > v1, otherwise v2: Min(NaN, 1) is 1 and Min(1, NaN) is NaN.
class TMinFloatFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const double v1 = args.AsFloat(0), v2 = args.AsFloat(1);
        return v2 > v1 ? v1 : v2;
    }
};
class TMinIntFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        const int64_t v1 = args.AsInteger(0), v2 = args.AsInteger(1);
        return v1 < v2 ? v1 : v2;
    }
};
// min when min > v, else max when max < v, else v (a NaN v comes back unchanged).
class TClampFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const double v = args.AsFloat(0), min = args.AsFloat(1), max = args.AsFloat(2);
        // With crossed limits the lower one is tested first: Clamp(5, 10, 1) is 10 and Clamp(20,
        // 10, 1) is 1.
        if (min > v) return min;
        if (max < v) return max;
        return v;
    }
};
// MaxInt without arguments is the largest 32-bit value, not the 64-bit one.
class TMaxInt32Func final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec&) override { return 2147483647; }
};
class TClampIntFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        const int64_t v = args.AsInteger(0), min = args.AsInteger(1), max = args.AsInteger(2);
        // Crossed limits behave as in the Float version: values below min give min, the others
        // max.
        if (v < min) return min;
        if (v <= max) return v;
        return max;
    }
};
class TPiFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec&) override { return std::numbers::pi; }
};
class TInfinityFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec&) override { return kInfinity; }
};
class TNaNFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec&) override { return kNaN; }
};
class TIsNaNFunc final : public TInternalMagicBoolFunction {
public:
    bool DoEvalAsBoolean(const TExprBaseListExec& args) override { return std::isnan(args.AsFloat(0)); }
};
class TIsInfiniteFunc final : public TInternalMagicBoolFunction {
public:
    bool DoEvalAsBoolean(const TExprBaseListExec& args) override { return std::isinf(args.AsFloat(0)); }
};
class TIsFiniteFunc final : public TInternalMagicBoolFunction {
public:
    bool DoEvalAsBoolean(const TExprBaseListExec& args) override { return std::isfinite(args.AsFloat(0)); }
};
// Euclid with truncating remainders: the sign follows the arguments, Gcd(0, 0) is 0.
class TGcdFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        const int64_t a = args.AsInteger(0);
        return gcd(a, args.AsInteger(1));
    }
};
// b * (a div Gcd(a, b)), wrapping; 0 when the Gcd is.
class TLcmFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        const int64_t a = args.AsInteger(0), b = args.AsInteger(1);
        const int64_t g = gcd(a, b);
        // Dividing before multiplying keeps the intermediate value small: for 4 and 6 the divisor
        // is 2, so 6 * 2 = 12. The test for 0 covers Lcm(0, 0), which would divide by 0.
        return g == 0 ? 0 : wrapMul(b, wrapDiv(a, g));
    }
};
class TIsPrimeFunc final : public TInternalMagicBoolFunction {
public:
    bool DoEvalAsBoolean(const TExprBaseListExec& args) override {
        const int64_t n = args.AsInteger(0);
        // Settles 2 and 3 as primes and 1, 0 and negative numbers as not prime.
        if (n <= 3) return n > 1;
        // The parity test spares even numbers the call; for 9 the least factor is 3, so it is not
        // prime.
        return (n & 1) != 0 && leastFactor(n) == n;
    }
};
class TLeastFactorFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override { return leastFactor(args.AsInteger(0)); }
};

// --- Random numbers ------------------------------------------------------------------------------
//
// Every random routine draws from the generator of the execution that runs it
// (TcwsExecution::RandomFloat on TcwsExecution::RandomState), so each run has its own sequence.
// One draw advances the 64-bit state x by
//     x := x xor (x shl 13);  x := x xor (x shr 17);  x := x xor (x shl 5)
// (a state of 0 counts as RandomSeedMix, 0x0139408DCBBF7A44) and answers (x shr 1) * 2^-63, a
// float in [0, 1). Scripts see the state through that mask: SetRandSeed(s) makes the state
// s xor RandomSeedMix (RandomSeedMix itself when that is 0) and RandSeed answers
// state xor RandomSeedMix. So after SetRandSeed(42) the draws are, in every execution, those of
// the state 42 xor RandomSeedMix: Random is the next draw, RandomInt(n) is Trunc(draw * n), and
// RandG takes two draws per try of the polar method.

std::atomic<uint64_t> lastRandomizeSeed{0};  // process-wide, 0 when the engine starts

void setRandomState(TcwsExecution& exec, uint64_t state) noexcept {
    // From a state of 0 the shifts and xors would produce 0 forever.
    exec.RandomState = state != 0 ? state : TcwsExecution::RandomSeedMix;
}

class TRandomFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return args.Exec.RandomFloat(); }
};
class TRandomIntFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        const double range = double(args.AsInteger(0));
        // A draw of 0.37 with range 10 gives 3. Since a draw stays below 1, small ranges give 0 to
        // range - 1; a negative range gives values from range + 1 to 0, and 0 gives 0.
        return truncToInteger(args.Exec.RandomFloat() * range);
    }
};
class TRandomizeFunc final : public TInternalMagicProcedure {
public:
    void DoEvalProc(const TExprBaseListExec& args) override {
        const uint64_t ticks = uint64_t(GetSystemMilliseconds());
        // Relaxed order is enough, because the seed is the only data the threads share here.
        uint64_t previous = lastRandomizeSeed.load(std::memory_order_relaxed);
        uint64_t seed;
        do {
            // A failed exchange loads the other thread's seed into previous, so the seed is
            // recomputed from it. Executions that randomize in the same millisecond thus build on
            // one another's seeds instead of starting alike.
            seed = RandomizeSeed(ticks, previous);
        } while (!lastRandomizeSeed.compare_exchange_weak(previous, seed, std::memory_order_relaxed));
        setRandomState(args.Exec, seed);
    }
};
// The polar method: u, w uniform in (-1, 1) until s = u^2 + w^2 < 1; then u * Sqrt(-2 Ln(s) / s).
class TRandGFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const double mean = args.AsFloat(0), stdDev = args.AsFloat(1);
        TcwsExecution& exec = args.Exec;
        double u, s;
        do {
            // u is drawn before w, in separate statements; swapping them would change the numbers
            // a fixed seed produces.
            u = 2 * exec.RandomFloat() - 1;
            const double w = 2 * exec.RandomFloat() - 1;
            s = u * u + w * w;
        } while (!(s < 1));
        // With u = 0.6 and w = 0, s is 0.36 and the factor about 2.382, giving 1.429 before
        // scaling. The method's second value, from w, is discarded, so nothing is carried over to
        // the next call.
        return u * std::sqrt(-2 * std::log(s) / s) * stdDev + mean;
    }
};
class TRandSeedFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        // Undoes the mask that SetRandSeed applies: after SetRandSeed(42), and before any draw,
        // the answer is 42. Each draw changes it.
        return int64_t(args.Exec.RandomState ^ TcwsExecution::RandomSeedMix);
    }
};
class TSetRandSeedFunc final : public TInternalMagicProcedure {
public:
    void DoEvalProc(const TExprBaseListExec& args) override {
        // The seed RandomSeedMix would make the state 0 and is replaced, so it starts the same
        // sequence as the seed 0.
        setRandomState(args.Exec, uint64_t(args.AsInteger(0)) ^ TcwsExecution::RandomSeedMix);
    }
};

// ---- In-place operations on arrays of floats ----

// The operands are read once, before the first element changes; the array itself is returned.
template <class Operation>
Ref<IScriptDynArray> updateEachFloat(const TExprBaseListExec& args, Operation operation) {
    Ref<IScriptDynArray> array = args.AsDynArray(0);
    // Reading the operands ahead of the loop matters when one comes from the array itself: [2, 3]
    // multiplied by its own first element gives [4, 6], where a later read would give 3 * 4 = 12.
    // A missing operand counts as 0.
    const double a = args.Count() > 1 ? args.AsFloat(1) : 0.0;
    const double b = args.Count() > 2 ? args.AsFloat(2) : 0.0;
    // A null array is handed back as it is, after its operands have been evaluated.
    if (!array) return array;
    // Works in place, so other references to this array see the new values as well.
    for (int32_t i = 0; i < array->ArrayLength(); ++i) array->SetAsFloat(i, operation(array->AsFloat(i), a, b));
    return array;
}

class TFloatArrayOffsetFunc final : public TInternalMagicDynArrayFunction {
public:
    Ref<IScriptDynArray> DoEvalAsDynArray(const TExprBaseListExec& args) override {
        return updateEachFloat(args, [](double x, double operand, double) { return x + operand; });
    }
};

class TFloatArrayMultiplyFunc final : public TInternalMagicDynArrayFunction {
public:
    Ref<IScriptDynArray> DoEvalAsDynArray(const TExprBaseListExec& args) override {
        return updateEachFloat(args, [](double x, double operand, double) { return x * operand; });
    }
};

class TFloatArrayMultiplyAddFunc final : public TInternalMagicDynArrayFunction {
public:
    Ref<IScriptDynArray> DoEvalAsDynArray(const TExprBaseListExec& args) override {
        // Multiplies first, then adds: 3 with scale 2 and offset 1 becomes 7.
        return updateEachFloat(args, [](double x, double scale, double offset) { return x * scale + offset; });
    }
};

class TFloatArrayReciprocalFunc final : public TInternalMagicDynArrayFunction {
public:
    Ref<IScriptDynArray> DoEvalAsDynArray(const TExprBaseListExec& args) override {
        // Takes no operands, so both lambda parameters are ignored; an element of 0 becomes an
        // infinity.
        return updateEachFloat(args, [](double x, double, double) { return 1.0 / x; });
    }
};

} // namespace

// Chains the clock with the previous seed. With ticks 1 and previous 0, z is 1 and the seed 1 +
// 2^40 = 1099511627777; a second call at the same tick has z = 2^40, whose shifted copy falls off
// the top, and gives 1099511627776.
uint64_t RandomizeSeed(uint64_t ticks, uint64_t previous) noexcept {
    const uint64_t z = ticks ^ previous;
    // Millisecond counts fill mostly low bits; the shifted copy spreads them into the upper part
    // of the seed.
    return z ^ (z << 40);
}

// The registrations, in their order. The four method-only registrations on
// "array of Float" (Offset, Multiply, MultiplyAdd, Reciprocal) are not made: arrays of floats are
// not compiled yet.
void RegisterMathFunctions() {
    // Routines that share a script name need the overloaded form. Those registered without either
    // constant depend on random state or change their arguments.
    const uint8_t S = bfPure, SO = bfPure | bfOverloaded;
    DeclareBuiltin(&MagicFunction<TOddFunc>, u"Odd", {u"i", u"Integer"}, u"Boolean", SO, u"IsOdd");
    DeclareBuiltin(&MagicFunction<TSinFunc>, u"Sin", {u"a", u"Float"}, u"Float", S, u"Sin");
    DeclareBuiltin(&MagicFunction<TSinhFunc>, u"Sinh", {u"a", u"Float"}, u"Float", S, u"Sinh");
    DeclareBuiltin(&MagicFunction<TCosFunc>, u"Cos", {u"a", u"Float"}, u"Float", S, u"Cos");
    DeclareBuiltin(&MagicFunction<TCoshFunc>, u"Cosh", {u"a", u"Float"}, u"Float", S, u"Cosh");
    DeclareBuiltin(&MagicFunction<TTanFunc>, u"Tan", {u"a", u"Float"}, u"Float", S, u"Tan");
    DeclareBuiltin(&MagicFunction<TTanhFunc>, u"Tanh", {u"a", u"Float"}, u"Float", S, u"Tanh");
    DeclareBuiltin(&MagicFunction<TArcSinFunc>, u"ArcSin", {u"v", u"Float"}, u"Float", S, u"ArcSin");
    DeclareBuiltin(&MagicFunction<TArcSinhFunc>, u"ArcSinh", {u"v", u"Float"}, u"Float", S, u"ArcSinh");
    DeclareBuiltin(&MagicFunction<TArcCosFunc>, u"ArcCos", {u"v", u"Float"}, u"Float", S, u"ArcCos");
    DeclareBuiltin(&MagicFunction<TArcCoshFunc>, u"ArcCosh", {u"v", u"Float"}, u"Float", S, u"ArcCosh");
    DeclareBuiltin(&MagicFunction<TArcTanFunc>, u"ArcTan", {u"v", u"Float"}, u"Float", S, u"ArcTan");
    DeclareBuiltin(&MagicFunction<TArcTan2Func>, u"ArcTan2", {u"y", u"Float", u"x", u"Float"}, u"Float", S);
    DeclareBuiltin(&MagicFunction<TArcTanhFunc>, u"ArcTanh", {u"v", u"Float"}, u"Float", S, u"ArcTanh");
    DeclareBuiltin(&MagicFunction<TCotanFunc>, u"Cotan", {u"a", u"Float"}, u"Float", S, u"Cotan");
    DeclareBuiltin(&MagicFunction<THypotFunc>, u"Hypot", {u"x", u"Float", u"y", u"Float"}, u"Float", S);
    DeclareBuiltin(&MagicFunction<THaversineFunc>, u"Haversine",
                   {u"lat1", u"Float", u"lon1", u"Float", u"lat2", u"Float", u"lon2", u"Float", u"r", u"Float"}, u"Float", S);
    DeclareBuiltin(&MagicFunction<TFactorialFunc>, u"Factorial", {u"v", u"Integer"}, u"Float", S, u"Factorial");
    DeclareBuiltin(&MagicFunction<TExpFunc>, u"Exp", {u"v", u"Float"}, u"Float", S, u"Exp");
    DeclareBuiltin(&MagicFunction<TLnFunc>, u"Ln", {u"v", u"Float"}, u"Float", S, u"Ln");
    DeclareBuiltin(&MagicFunction<TLog2Func>, u"Log2", {u"v", u"Float"}, u"Float", S, u"Log2");
    DeclareBuiltin(&MagicFunction<TLog10Func>, u"Log10", {u"v", u"Float"}, u"Float", S, u"Log10");
    DeclareBuiltin(&MagicFunction<TLogNFunc>, u"LogN", {u"n", u"Float", u"x", u"Float"}, u"Float", S, u"LogN");
    DeclareBuiltin(&MagicFunction<TPowerFunc>, u"Power", {u"base", u"Float", u"exponent", u"Float"}, u"Float", S, u"Power");
    // Its method is called Power too, so it joins the routine above in the helper for Float, told
    // apart by the exponent's type.
    DeclareBuiltin(&MagicFunction<TIntPowerFunc>, u"IntPower", {u"base", u"Float", u"exponent", u"Integer"}, u"Float", SO,
                   u"Power");
    DeclareBuiltin(&MagicFunction<TSqrIntFunc>, u"Sqr", {u"v", u"Integer"}, u"Integer", SO, u"Sqr");
    DeclareBuiltin(&MagicFunction<TSqrFloatFunc>, u"Sqr", {u"v", u"Float"}, u"Float", SO, u"Sqr");
    DeclareBuiltin(&MagicFunction<TSqrtFunc>, u"Sqrt", {u"v", u"Float"}, u"Float", S, u"Sqrt");
    DeclareBuiltin(&MagicFunction<TIntFunc>, u"Int", {u"v", u"Float"}, u"Float", S, u"Int");
    DeclareBuiltin(&MagicFunction<TFracFunc>, u"Frac", {u"v", u"Float"}, u"Float", S, u"Fraction");
    DeclareBuiltin(&MagicFunction<TFloorFunc>, u"Floor", {u"v", u"Float"}, u"Integer", S, u"Floor");
    DeclareBuiltin(&MagicFunction<TCeilFunc>, u"Ceil", {u"v", u"Float"}, u"Integer", S, u"Ceiling");
    DeclareBuiltin(&MagicFunction<TTruncFunc>, u"Trunc", {u"v", u"Float"}, u"Integer", S, u"Truncate");
    DeclareBuiltin(&MagicFunction<TRoundFunc>, u"Round", {u"v", u"Float"}, u"Integer", S, u"Round");
    DeclareBuiltin(&MagicFunction<TUnsigned32Func>, u"Unsigned32", {u"v", u"Integer"}, u"Integer", S, u"Unsigned32");
    DeclareBuiltin(&MagicFunction<TDegToRadFunc>, u"DegToRad", {u"a", u"Float"}, u"Float", S, u"DegToRad");
    DeclareBuiltin(&MagicFunction<TRadToDegFunc>, u"RadToDeg", {u"a", u"Float"}, u"Float", S, u"RadToDeg");
    DeclareBuiltin(&MagicFunction<TSignFloatFunc>, u"Sign", {u"v", u"Float"}, u"Integer", SO, u"Sign");
    DeclareBuiltin(&MagicFunction<TSignIntFunc>, u"Sign", {u"v", u"Integer"}, u"Integer", SO, u"Sign");
    // "!": the argument is taken as it is, without implicit conversion.
    DeclareBuiltin(&MagicFunction<TAbsFloatFunc>, u"Abs", {u"!v", u"Float"}, u"Float", SO, u"Abs");
    DeclareBuiltin(&MagicFunction<TAbsIntFunc>, u"Abs", {u"!v", u"Integer"}, u"Integer", SO, u"Abs");
    DeclareBuiltin(&MagicFunction<TAbsVariantFunc>, u"Abs", {u"!v", u"Variant"}, u"Variant", SO);
    DeclareBuiltin(&MagicFunction<TTestBitFunc>, u"TestBit", {u"i", u"Integer", u"bit", u"Integer"}, u"Boolean", S, u"TestBit");
    DeclareBuiltin(&MagicFunction<TPopCountFunc>, u"PopCount", {u"i", u"Integer"}, u"Integer", S, u"PopCount");
    DeclareBuiltin(&MagicFunction<TCompareNumIntFunc>, u"CompareNum", {u"a", u"Integer", u"b", u"Integer"}, u"Integer", SO,
                   u"Compare");
    DeclareBuiltin(&MagicFunction<TCompareNumFloatFunc>, u"CompareNum", {u"a", u"Float", u"b", u"Float"}, u"Integer", SO,
                   u"Compare");
    // The mixed pairs reuse the Float comparison, so the Integer side is converted; beyond 2^53
    // neighbouring integers can then compare as equal.
    DeclareBuiltin(&MagicFunction<TCompareNumFloatFunc>, u"CompareNum", {u"a", u"Float", u"b", u"Integer"}, u"Integer", SO,
                   u"Compare");
    DeclareBuiltin(&MagicFunction<TCompareNumFloatFunc>, u"CompareNum", {u"a", u"Integer", u"b", u"Float"}, u"Integer", SO,
                   u"Compare");
    // The two "@" parameters are the variables that TDivModFunc writes at indexes 2 and 3. As it
    // writes to them, it is not marked pure.
    DeclareBuiltinProcedure(&MagicFunction<TDivModFunc>, u"DivMod",
                            {u"dividend", u"Integer", u"divisor", u"Integer", u"@result", u"Integer", u"@remainder", u"Integer"},
                            bfOverloaded);
    DeclareBuiltin(&MagicFunction<TMaxFloatFunc>, u"Max", {u"v1", u"Float", u"v2", u"Float"}, u"Float", SO, u"Max");
    DeclareBuiltin(&MagicFunction<TMaxIntFunc>, u"Max", {u"v1", u"Integer", u"v2", u"Integer"}, u"Integer", SO, u"Max");
    DeclareBuiltin(&MagicFunction<TMinFloatFunc>, u"Min", {u"v1", u"Float", u"v2", u"Float"}, u"Float", SO, u"Min");
    DeclareBuiltin(&MagicFunction<TMinIntFunc>, u"Min", {u"v1", u"Integer", u"v2", u"Integer"}, u"Integer", SO, u"Min");
    DeclareBuiltin(&MagicFunction<TClampFunc>, u"Clamp", {u"v", u"Float", u"min", u"Float", u"max", u"Float"}, u"Float", S,
                   u"Clamp");
    // One name with two meanings, told apart by the argument count: a constant here, the larger of
    // two integers in the next registration.
    DeclareBuiltin(&MagicFunction<TMaxInt32Func>, u"MaxInt", {}, u"Integer", SO);
    DeclareBuiltin(&MagicFunction<TMaxIntFunc>, u"MaxInt", {u"v1", u"Integer", u"v2", u"Integer"}, u"Integer", SO);
    DeclareBuiltin(&MagicFunction<TMinIntFunc>, u"MinInt", {u"v1", u"Integer", u"v2", u"Integer"}, u"Integer", S);
    // ClampInt as a routine, but Clamp as a method of Integer, matching the Float method's name.
    DeclareBuiltin(&MagicFunction<TClampIntFunc>, u"ClampInt", {u"v", u"Integer", u"min", u"Integer", u"max", u"Integer"},
                   u"Integer", S, u"Clamp");
    DeclareBuiltin(&MagicFunction<TPiFunc>, u"Pi", {}, u"Float", S);
    DeclareBuiltin(&MagicFunction<TInfinityFunc>, u"Infinity", {}, u"Float", S);
    DeclareBuiltin(&MagicFunction<TNaNFunc>, u"NaN", {}, u"Float", S);
    DeclareBuiltin(&MagicFunction<TIsNaNFunc>, u"IsNaN", {u"v", u"Float"}, u"Boolean", S, u"IsNaN");
    DeclareBuiltin(&MagicFunction<TIsInfiniteFunc>, u"IsInfinite", {u"v", u"Float"}, u"Boolean", S, u"IsInfinite");
    DeclareBuiltin(&MagicFunction<TIsFiniteFunc>, u"IsFinite", {u"v", u"Float"}, u"Boolean", S, u"IsFinite");
    DeclareBuiltin(&MagicFunction<TGcdFunc>, u"Gcd", {u"a", u"Integer", u"b", u"Integer"}, u"Integer", SO);
    DeclareBuiltin(&MagicFunction<TLcmFunc>, u"Lcm", {u"a", u"Integer", u"b", u"Integer"}, u"Integer", SO);
    DeclareBuiltin(&MagicFunction<TIsPrimeFunc>, u"IsPrime", {u"n", u"Integer"}, u"Boolean", SO, u"IsPrime");
    DeclareBuiltin(&MagicFunction<TLeastFactorFunc>, u"LeastFactor", {u"n", u"Integer"}, u"Integer", S, u"LeastFactor");
    // Not pure, since each call advances the generator and equal arguments give different results.
    DeclareBuiltin(&MagicFunction<TRandomFunc>, u"Random", {}, u"Float");
    DeclareBuiltin(&MagicFunction<TRandomIntFunc>, u"RandomInt", {u"range", u"Integer"}, u"Integer");
    DeclareBuiltinProcedure(&MagicFunction<TRandomizeFunc>, u"Randomize", {});
    DeclareBuiltin(&MagicFunction<TRandGFunc>, u"RandG", {u"mean", u"Float", u"stdDev", u"Float"}, u"Float");
    // No deprecation text is given, so BuildUnitTable stores "!" as the note.
    DeclareBuiltin(&MagicFunction<TRandSeedFunc>, u"RandSeed", {}, u"Integer", bfDeprecated);
    DeclareBuiltinProcedure(&MagicFunction<TSetRandSeedFunc>, u"SetRandSeed", {u"seed", u"Integer"});
    // Not pure, because the array passed in is itself changed. The first parameter's type decides
    // that the method belongs to "array of Float".
    DeclareBuiltin(&MagicFunction<TFloatArrayOffsetFunc>, u"", {u"a", u"array of Float", u"operand", u"Float"},
                   u"array of Float", 0, u"Offset");
    DeclareBuiltin(&MagicFunction<TFloatArrayMultiplyFunc>, u"", {u"a", u"array of Float", u"operand", u"Float"},
                   u"array of Float", 0, u"Multiply");
    DeclareBuiltin(&MagicFunction<TFloatArrayMultiplyAddFunc>, u"",
                   {u"a", u"array of Float", u"scale", u"Float", u"offset", u"Float"}, u"array of Float", 0,
                   u"MultiplyAdd");
    DeclareBuiltin(&MagicFunction<TFloatArrayReciprocalFunc>, u"", {u"a", u"array of Float"}, u"array of Float", 0,
                   u"Reciprocal");
}

} // namespace cws
