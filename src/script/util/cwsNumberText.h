// Numbers to text and back, with the platform's rules: printed numbers are visible output and must
// be identical wherever they are produced. The decimal separator is always '.'.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/util/cwsUnicodeString.h"

namespace cws {

UnicodeString intToText(int64_t value);
UnicodeString uintToText(uint64_t value);

// General float text: rounded to significantDigits (1..17) with trailing zeros dropped; fixed
// notation for 0 and for |v| >= 0.00001 with at most significantDigits before the point, otherwise
// d.dddE-x / d.dddEx. NaN and infinities give NAN, INF and -INF.
UnicodeString floatToGeneralText(double value, int significantDigits = 15);
// The same layout with as many digits as reading the text back into the same double needs.
UnicodeString floatToShortestText(double value);
// Fixed notation with exactly `decimals` digits after the point (none and no point for 0);
// digits beyond the 17th significant one are zeros. Optionally groups thousands with ','.
UnicodeString floatToFixedText(double value, int decimals, bool groupThousands = false);
// d.ddd...E+ddd: significantDigits in all (1..18), a signed exponent of at least three digits.
UnicodeString floatToExponentText(double value, int significantDigits);

// The text-to-64-bit-integer conversion of StrToInt and of variant casts: leading blanks, an
// optional sign, decimal digits or hexadecimal ones after '$'; nothing may follow; overflow fails.
bool tryTextToInt64(std::u16string_view text, int64_t& value);

// The decimal parser of the value conversions: leading blanks and tabs, an optional sign, digits
// with an optional fraction after '.' or ',', an optional exponent of at most three digits; the
// number must end the text or be followed by a blank, tab, CR or LF. At most 17 significant
// digits count. An exponent out of range or a value beyond the double range fails.
bool tryTextToFloat(std::u16string_view text, double& value);

// True for "1", "T", "t", "Y", "y", "yes" and "true" in any case, and for digit strings with a
// non-zero digit; False for everything else, the empty text included.
bool textToBoolean(std::u16string_view text);

namespace detail {
// Decimal digits of |value| (at most 17) rounded half away from zero to significantDigits, and
// the decimal exponent of the first.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};
DecimalDigits decimalDigits(double value, int significantDigits);
void roundDigits(DecimalDigits& digits, int count);
} // namespace detail

} // namespace cws
