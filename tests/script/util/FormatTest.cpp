/*
 * Checks Format's output and its error messages by running small tables of format strings and
 * arguments. Successful cases call Format directly and compare UTF-8 text; failing ones go through
 * fmtError, which turns the exception into a string, so both kinds end in a plain text comparison.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "script/util/cwsExceptions.h"
#include "script/util/cwsFormat.h"
#include "script/util/cwsVariant.h"

using namespace cws;

namespace {

std::string fmt(const char16_t* format, std::initializer_list<Variant> args) {
    std::vector<Variant> v(args);
    return Format(format, v).toUtf8();
}

// Returns the message of the EConvertError that fmt raises. The marker text comes back when
// nothing is thrown, so a format accepted by mistake shows up as a readable mismatch; an exception
// of another type passes through.
std::string fmtError(const char16_t* format, std::initializer_list<Variant> args) {
    try {
        fmt(format, args);
    } catch (const EConvertError& e) {
        return e.Message().toUtf8();
    }
    return "(no error)";
}

} // namespace

TEST(Format, Specifiers) {
    struct Case { const char16_t* format; std::vector<Variant> args; const char* text; };
    // An explicit index also moves the position for what follows: after 0: the plain %s takes
    // argument 1, giving "c a b". A star takes its width or precision from the list just before
    // the value, so 4, 1 prints 1 in four columns.
    const Case cases[] = {
        {u"plain", {}, "plain"},
        {u"100%%", {}, "100%"},
        {u"%d|%5d|%-5d|%.4d|%.4d", {1, 42, 42, 7, -7}, "1|   42|42   |0007|-0007"},
        {u"%d", {int64_t(INT64_MIN)}, "-9223372036854775808"},
        {u"%u", {-1}, "18446744073709551615"},
        {u"%x|%.4x|%X", {255, 10, -1}, "FF|000A|FFFFFFFFFFFFFFFF"},
        {u"%s and %s", {u"a", u"b"}, "a and b"},
        {u"[%6s][%-6s][%.2s]", {u"abc", u"abc", u"abcdef"}, "[   abc][abc   ][ab]"},
        {u"%2:s %0:s %s", {u"a", u"b", u"c"}, "c a b"},
        {u"%*d|%-*d|%.*f", {4, 1, 3, 2, 1, 2.25}, "   1|2  |2.3"},
        {u"%f|%.0f|%.3f", {1.5, 2.5, -0.0005}, "1.50|3|-0.001"},
        {u"%e|%.3e", {1.5, -1234.5}, "1.50000000000000E+000|-1.23E+003"},
        {u"%g|%g|%g|%.3g", {1.5, 1e20, 0.000001, 1234.5}, "1.5|1E20|1E-6|1.23E3"},
        {u"%n|%.0n", {1234567.891, -1234.5}, "1,234,567.89|-1,235"},
        {u"%m|%m", {1234.5, -2.0}, "$1,234.50|-$2.00"},
        {u"%p", {255}, "00000000000000FF"},
        {u"%8.2f|", {3.14159}, "    3.14|"},
        {u"%S %D", {u"up", 5}, "up 5"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.format, c.args).toUtf8(), c.text) << UnicodeString(c.format);
}

// Arguments are not converted to suit a specifier: the integer 1 is refused by both %s and %f. The
// messages quote the whole format string, not just the specifier that failed.
TEST(Format, Errors) {
    EXPECT_EQ(fmtError(u"%d", {u"x"}), "Format '%d' invalid or incompatible with argument");
    EXPECT_EQ(fmtError(u"%s", {1}), "Format '%s' invalid or incompatible with argument");
    EXPECT_EQ(fmtError(u"%f", {1}), "Format '%f' invalid or incompatible with argument");
    EXPECT_EQ(fmtError(u"%d %d", {1}), "No argument for format '%d %d'");
    EXPECT_EQ(fmtError(u"%3:d", {1}), "No argument for format '%3:d'");
    EXPECT_EQ(fmtError(u"%q", {1}), "Format '%q' invalid or incompatible with argument");
    EXPECT_EQ(fmtError(u"abc %", {}), "Format 'abc %' invalid or incompatible with argument");
    EXPECT_EQ(fmtError(u"%99999999999d", {1}), "Format '%99999999999d' invalid or incompatible with argument");
    EXPECT_EQ(fmtError(u"%*d", {u"x", 1}), "Format '%*d' invalid or incompatible with argument");
}
