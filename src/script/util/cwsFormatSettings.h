// The date and time texts of one execution: patterns, AM and PM strings, day and month names and
// the zone that values are taken in. Each execution starts from a copy of the user's locale.
#pragma once

#include <array>
#include <cstdint>

#include "script/util/cwsUnicodeString.h"

namespace cws {

// Values of the script enumeration DateTimeZone.
enum TDateTimeZone : int64_t { dtzDefault = 0, dtzLocal = 1, dtzUTC = 2 };

struct TcwsFormatSettings {
    UnicodeString ShortDateFormat, LongDateFormat, ShortTimeFormat, LongTimeFormat;
    UnicodeString TimeAMString, TimePMString;
    // Index 0 is Sunday, January.
    std::array<UnicodeString, 7> ShortDayNames, LongDayNames;
    std::array<UnicodeString, 12> ShortMonthNames, LongMonthNames;
    int64_t Zone = dtzLocal;
};

// The user's locale, read once per process.
const TcwsFormatSettings& PlatformFormatSettings();

// A locale's date or time pattern (ICU's letters) in the engine's pattern letters.
UnicodeString PatternFromLocalePattern(std::u16string_view localePattern);

} // namespace cws
