// The text rules of the string library, apart from the routines that read their arguments.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/util/cwsUnicodeString.h"

namespace cws {

// Digits of the value in base 2..36 (lower-case letters), "-" before negatives.
UnicodeString intToBaseText(int64_t value, int base);
// Digits of the unsigned value, zeros added in front up to minDigits.
UnicodeString unsignedToDigits(uint64_t value, int base, int minDigits, bool upperCase);
// An optional sign, then digits below the base (either letter case); nothing else; no overflow.
bool tryBaseTextToInt64(std::u16string_view text, int base, int64_t& value);
// The value brought to the nearest multiple of 10^power (half away from zero), without decimals.
UnicodeString floatRoundedToTenPowerText(double value, int power);

// count code units from the 1-based index: an index below 1 counts as 1, a negative count or an
// index beyond the end gives "".
UnicodeString copyUnits(const UnicodeString& text, int64_t index, int64_t count);
// 1-based position of the first needle at or after from, 0 when none, when needle is empty or
// when from < 1.
int64_t findFrom(std::u16string_view needle, std::u16string_view haystack, int64_t from);
// 1-based position of the last needle, 0 when none or when needle is empty.
int64_t findLast(std::u16string_view needle, std::u16string_view haystack);

// Every occurrence of sub, left to right and not overlapping, replaced; an empty sub changes nothing.
UnicodeString replaceAll(const UnicodeString& text, std::u16string_view sub, std::u16string_view replacement);
// The code points in reverse order: a surrogate pair stays a pair.
UnicodeString reverseCodePoints(std::u16string_view text);


// Code units compare with ASCII letters folded to upper case; from the first differing pair with
// a unit above 127 on, Unicode case-insensitive comparison decides. A prefix sorts first.
int64_t compareTextIgnoringCase(std::u16string_view a, std::u16string_view b);
// Equal for texts that compare equal above.
uint64_t hashTextIgnoringCase(std::u16string_view text);
// Ordinal code-unit comparison: the difference of the first differing units, else of the lengths.
int64_t compareOrdinal(std::u16string_view a, std::u16string_view b);
// Collation of the user's default locale, case-sensitive: -1, 0 or 1.
int64_t compareInDefaultLocale(std::u16string_view a, std::u16string_view b);
// Collation of the named locale: -1, 0 or 1. False when the locale is unknown.
bool tryCompareInLocale(std::u16string_view a, std::u16string_view b, const std::string& locale, bool caseSensitive,
                        int64_t& result);
// Unicode normalisation by form "NFC" (also ""), "NFD", "NFKC" or "NFKD". False for another form.
bool tryNormalize(std::u16string_view text, std::u16string_view form, UnicodeString& result);

// File-name mask: '*' any run of units, '?' one unit, '[...]' one of a set (ranges "a-z", "!" in
// front negates); letters compare ignoring case.
bool matchesMask(std::u16string_view text, std::u16string_view mask);

} // namespace cws
