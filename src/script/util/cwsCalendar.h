// Calendar arithmetic on date-time values: a Float counting days since 30 December 1899 00:00,
// the fraction being the time of day. Proleptic Gregorian, years 1 to 9999.
//
// A negative value keeps its time of day as a positive fraction after the whole days: -1.25 is
// 29 December 1899 06:00. Values are taken to the nearest millisecond before being decoded.
#pragma once

#include <cstdint>

namespace cws {

inline constexpr double kUnixEpochSerial = 25569.0;
inline constexpr int64_t kMSecsPerDay = 86400000;

struct TDateParts {
    int Year = 0, Month = 0, Day = 0;
};
struct TTimeParts {
    int Hour = 0, Minute = 0, Second = 0, MSec = 0;
};

bool IsLeapYear(int64_t year) noexcept;
int DaysInMonth(int64_t year, int month) noexcept;

// The whole-day serial of a date, or false when a component is out of range (years 1 to 9999).
bool TryEncodeDate(int64_t year, int64_t month, int64_t day, double& serial) noexcept;
bool TryEncodeTime(int64_t hour, int64_t minute, int64_t second, int64_t msec, double& fraction) noexcept;
// Date plus time, the time counted away from zero for dates before the epoch.
double CombineDateTime(double date, double time) noexcept;

// False when the value lies outside years 1 to 9999 (or is not finite).
bool TryDecodeDate(double value, TDateParts& parts) noexcept;
TTimeParts DecodeTime(double value) noexcept;

// 1 for Sunday ... 7 for Saturday.
int DayOfWeek(double value) noexcept;
// 1 for Monday ... 7 for Sunday.
int DayOfTheWeek(double value) noexcept;
// Whole days of the value (towards zero), as the serial of its midnight.
double DateOf(double value) noexcept;
// The same time of day `months` calendar months later, the day clipped to the target month.
// False when the target leaves years 1 to 9999.
bool TryIncMonth(double value, int64_t months, double& result) noexcept;

int ISOWeekNumber(double value) noexcept;
int ISOWeekYear(double value) noexcept;

} // namespace cws
