/*
 * Covers conversion between numbers and text in both directions. Integers and floats are written
 * in general, shortest, fixed and exponent form, and text is parsed to integers, floats and
 * booleans. The two try functions report failure through their result and leave the output
 * variable alone, which the tests check by presetting it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "script/util/cwsNumberText.h"

using namespace cws;

namespace {
std::string utf8(const UnicodeString& s) { return s.toUtf8(); }
const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
} // namespace

// INT64_MIN is the delicate case, because its magnitude does not fit in an int64_t and so it
// cannot simply be negated.
TEST(NumberText, Integers) {
    EXPECT_EQ(utf8(intToText(0)), "0");
    EXPECT_EQ(utf8(intToText(-42)), "-42");
    EXPECT_EQ(utf8(intToText(INT64_MIN)), "-9223372036854775808");
    EXPECT_EQ(utf8(intToText(INT64_MAX)), "9223372036854775807");
    EXPECT_EQ(utf8(uintToText(UINT64_MAX)), "18446744073709551615");
}

// Text is rounded to 15 significant digits before its form is chosen: 999999999999999.4 stays
// plain, while 999999999999999.9 rounds up to 1E15. Exponent form starts at 1E15 and, for small
// values, below 0.00001. Negative zero loses its sign.
TEST(NumberText, GeneralFloatText) {
    struct Case { double value; const char* text; };
    const Case cases[] = {
        {0.0, "0"}, {-0.0, "0"}, {0.1, "0.1"}, {1.0 / 3, "0.333333333333333"}, {2.0 / 3, "0.666666666666667"},
        {100, "100"}, {1e15, "1E15"}, {123456789012345.0, "123456789012345"},
        {999999999999999.4, "999999999999999"}, {999999999999999.9, "1E15"},
        {0.00001, "0.00001"}, {0.000001, "1E-6"}, {-1.5e-7, "-1.5E-7"}, {1e20, "1E20"},
        {-2.5, "-2.5"}, {1.5e300, "1.5E300"}, {5e-324, "4.94065645841247E-324"},
        {0.1 + 0.2, "0.3"}, {123.456, "123.456"}, {1234567.125, "1234567.125"},
        {kNan, "NAN"}, {kInf, "INF"}, {-kInf, "-INF"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8(floatToGeneralText(c.value)), c.text) << c.value;
}

// Uses as many digits as are needed to read the same double back, so 0.1 + 0.2 shows its 17 digits
// here but is "0.3" in the general form.
TEST(NumberText, ShortestRoundTripText) {
    struct Case { double value; const char* text; };
    const Case cases[] = {
        {0.1 + 0.2, "0.30000000000000004"}, {0.1, "0.1"}, {1.0 / 3, "0.3333333333333333"},
        {1e15, "1E15"}, {1e21, "1E21"}, {123456789012345678.0, "1.2345678901234568E17"},
        {-1.5e-7, "-1.5E-7"}, {0.0, "0"}, {kNan, "NAN"}, {-kInf, "-INF"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8(floatToShortestText(c.value)), c.text) << c.value;
}

TEST(NumberText, FixedAndExponentForms) {
    struct Fixed { double value; int decimals; bool group; const char* text; };
    // Exact halves round away from zero (2.5 gives 3), but -1.005 gives -1.00 because the stored
    // double is slightly nearer zero than that. Digits after the 17th significant one are written
    // as zeros, as 2 to the power 70 shows. A value that rounds to zero drops its minus sign, and
    // grouping follows rounding, so -999.5 becomes -1,000.
    const Fixed fixed[] = {
        {1.5, 2, false, "1.50"}, {-1.005, 2, false, "-1.00"}, {2.5, 0, false, "3"}, {3.5, 0, false, "4"},
        {-0.001, 2, false, "0.00"}, {1234567.891, 2, true, "1,234,567.89"}, {-999.5, 0, true, "-1,000"},
        {1e20, 2, false, "100000000000000000000.00"}, {std::ldexp(1.0, 70), 1, false, "1180591620717411300000.0"},
        {0.1, 20, false, "0.10000000000000001000"}, {0.25, 1, false, "0.3"}, {0.006, 2, false, "0.01"},
        {0.004, 2, false, "0.00"}, {0.5, 0, false, "1"}, {9.996, 2, false, "10.00"}, {kInf, 2, false, "INF"},
    };
    for (const Fixed& c : fixed)
        EXPECT_EQ(utf8(floatToFixedText(c.value, c.decimals, c.group)), c.text) << c.value << " " << c.decimals;

    struct Exp { double value; int digits; const char* text; };
    // Here the count is of significant digits, not decimals: -1234.5 with 4 gives -1.235E+003. A
    // carry moves the exponent, so 9.99 with 2 becomes 1.0E+001.
    const Exp exps[] = {
        {1.5, 15, "1.50000000000000E+000"}, {-1234.5, 4, "-1.235E+003"}, {0.0, 3, "0.00E+000"},
        {1e-300, 2, "1.0E-300"}, {9.99, 2, "1.0E+001"}, {7, 1, "7E+000"},
    };
    for (const Exp& c : exps) EXPECT_EQ(utf8(floatToExponentText(c.value, c.digits)), c.text) << c.value;
}

TEST(NumberText, TextToInt64) {
    struct Case { const char16_t* text; bool ok; int64_t value; };
    // Decimal text must fit the signed range, but hexadecimal may fill all 64 bits, so sixteen F
    // digits give -1. Leading spaces are accepted; a leading tab or a trailing space is not.
    const Case cases[] = {
        {u"0", true, 0}, {u"  42", true, 42}, {u"-17", true, -17}, {u"+5", true, 5},
        {u"9223372036854775807", true, INT64_MAX}, {u"-9223372036854775808", true, INT64_MIN},
        {u"9223372036854775808", false, 0}, {u"99999999999999999999", false, 0},
        {u"$FF", true, 255}, {u"0x1f", false, 0}, {u"x1", false, 0}, {u"X1F", false, 0}, {u"-$10", true, -16}, {u"$FFFFFFFFFFFFFFFF", true, -1},
        {u"$10000000000000000", false, 0},
        {u"", false, 0}, {u"-", false, 0}, {u"$", false, 0}, {u"12 ", false, 0}, {u"1.5", false, 0},
        {u"12abc", false, 0}, {u"\t1", false, 0},
    };
    for (const Case& c : cases) {
        // The preset value differs from the expected results, so a write on failure would be
        // noticed.
        int64_t v = 12345;
        bool ok = tryTextToInt64(c.text, v);
        EXPECT_EQ(ok, c.ok) << UnicodeString(c.text);
        EXPECT_EQ(v, ok ? c.value : 12345) << UnicodeString(c.text);
    }
}

TEST(NumberText, TextToFloat) {
    struct Case { const char16_t* text; bool ok; double value; };
    // Either a point or a comma separates decimals, and text after white space is ignored, whereas
    // "1.5x" fails. Overflow fails, and so does a nonzero number too small for a double: 1e-323 is
    // still accepted, 1e-324 is not. A zero mantissa is valid with a huge exponent.
    const Case cases[] = {
        {u"1.5", true, 1.5}, {u"  \t-2,25", true, -2.25}, {u".5", true, 0.5}, {u"5.", true, 5},
        {u"1e3", true, 1000}, {u"1E-2", true, 0.01}, {u"1e+0005", true, 1e5}, {u"2.5e0003", true, 2500},
        {u"1.5 tail", true, 1.5}, {u"7\r\nmore", true, 7}, {u"0.1", true, 0.1}, {u"0", true, 0},
        {u"123456789012345678901234", true, 1.2345678901234567e23},  // digits after the 17th only scale
        {u"0.000000000000000000001234567890123456789", true, 1.2345678901234567e-21},
        {u"1e308", true, 1e308}, {u"1e-323", true, 1e-323}, {u"0e999", true, 0},
        {u"1e309", false, 0}, {u"1e-324", false, 0}, {u"1.8e308", false, 0}, {u"1e1234", false, 0},
        {u"", false, 0}, {u".", false, 0}, {u"-", false, 0}, {u"1.5x", false, 0}, {u"e5", false, 0},
        {u"1e", false, 0}, {u"1e+", false, 0}, {u"1..5", false, 0}, {u"NAN", false, 0},
    };
    for (const Case& c : cases) {
        double v = 99;
        bool ok = tryTextToFloat(c.text, v);
        EXPECT_EQ(ok, c.ok) << UnicodeString(c.text);
        EXPECT_EQ(v, ok ? c.value : 99) << UnicodeString(c.text);
    }
}

// Words match in either case but must be complete, and nothing is trimmed, so "tru" and "yes " are
// false. Text made of digits is true when its value is not zero; a sign or a point makes it false.
TEST(NumberText, TextToBoolean) {
    const char16_t* yes[] = {u"1", u"T", u"t", u"Y", u"y", u"yes", u"YeS", u"true", u"TRUE", u"007", u"10"};
    const char16_t* no[] = {u"", u"0", u"000", u"no", u"false", u"F", u"yes ", u" 1", u"tru", u"-1", u"1.0"};
    for (auto t : yes) EXPECT_TRUE(textToBoolean(t)) << UnicodeString(t);
    for (auto t : no) EXPECT_FALSE(textToBoolean(t)) << UnicodeString(t);
}
