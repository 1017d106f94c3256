// Date-time values as text: patterns written and read with an execution's settings, ISO 8601 and
// RFC 822. Values are days since 1899-12-30 (see cwsCalendar.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "script/util/cwsExceptions.h"
#include "script/util/cwsFormatSettings.h"

namespace cws {

CWS_EXCEPTION_CLASS(EISO8601Exception, Exception);

// The zone a value is taken in: the argument, or the settings' zone for dtzDefault.
int64_t ResolveZone(const TcwsFormatSettings& settings, int64_t zone);

// Raises EConvertError "Invalid date/time" outside -693592 .. 2146790052, and a plain exception
// "Invalid date (%f)" when a date item meets a value with no valid date.
UnicodeString FormatDateTimeText(const TcwsFormatSettings& settings, std::u16string_view pattern, double value,
                                 int64_t zone);
// False when the text does not match the pattern.
bool ParseDateTimeText(const TcwsFormatSettings& settings, std::u16string_view pattern, std::u16string_view text,
                       int64_t zone, double& value);

enum class TISO8601Precision { Default, Seconds, Milliseconds };
UnicodeString DateTimeToISO8601Text(double value, TISO8601Precision precision);
// Raises EISO8601Exception for a text it cannot read.
double ISO8601TextToDateTime(std::u16string_view text);

UnicodeString DateTimeToRFC822Text(double value);
// 0 for a text it cannot read.
double RFC822TextToDateTime(std::u16string_view text);

} // namespace cws
