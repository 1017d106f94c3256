/*
 * Converts between date-time serials and calendar parts, and builds weekdays, month steps and ISO
 * weeks on top of that. Decoding first rounds a value to whole milliseconds and splits it into
 * days and time of day, then turns the days into a date; encoding checks the ranges and goes the
 * other way. The two civil conversions count days from 1970-01-01, and kEpochDays shifts between
 * that count and the serials. Values that cannot be decoded yield false or a fixed fallback,
 * depending on the function.
 */
#include "script/util/cwsCalendar.h"

#include <cmath>

namespace cws {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (valid far beyond years 1 to 9999).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) noexcept {
    // Years are counted from 1 March, which puts the leap day at the end of the year; January and
    // February belong to the year before.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted first to round down: year -1
    // falls in era -1.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 31 for
    // April, 61 for May.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 is the day count at 1970-01-01, which
    // therefore gives 0.
    return era * 146097 + doe - 719468;
}

TDateParts civilFromDays(int64_t z) noexcept {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365. On the last day of an era, 146096, this
    // gives 145999 / 365 = 399 rather than 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    // Months 10 and 11 of the March-based year are January and February, for which the next line
    // adds the year back.
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    return TDateParts{int(yoe + era * 400 + (m <= 2)), int(m), int(d)};
}

// Must stay above the two serials below, which are computed from it.
const int64_t kEpochDays = daysFromCivil(1899, 12, 30);
// The serials of 0001-01-01 and of the day after 9999-12-31.
const int64_t kFirstSerial = daysFromCivil(1, 1, 1) - kEpochDays;
const int64_t kEndSerial = daysFromCivil(10000, 1, 1) - kEpochDays;

// The value in whole milliseconds, split into whole days (towards zero) and the time of day.
bool splitMilliseconds(double value, int64_t& days, int64_t& msOfDay) noexcept {
    if (!std::isfinite(value)) return false;
    const double ms = std::nearbyint(value * double(kMSecsPerDay));
    // Keeps the conversion to int64_t within range.
    if (std::fabs(ms) > 9.0e17) return false;
    const int64_t total = int64_t(ms);
    // For -1.25 the total is -108000000, giving day -1 and 21600000 ms, which is 06:00.
    days = total / kMSecsPerDay;
    msOfDay = (total < 0 ? -total : total) % kMSecsPerDay;
    return true;
}

} // namespace

bool IsLeapYear(int64_t year) noexcept { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int64_t year, int month) noexcept {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int64_t year, int64_t month, int64_t day, double& serial) noexcept {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, int(month)))
        return false;
    serial = double(daysFromCivil(year, month, day) - kEpochDays);
    return true;
}

bool TryEncodeTime(int64_t hour, int64_t minute, int64_t second, int64_t msec, double& fraction) noexcept {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return false;
    fraction = double(((hour * 60 + minute) * 60 + second) * 1000 + msec) / double(kMSecsPerDay);
    return true;
}

// Day -1 at 06:00 is -1 - 0.25 = -1.25, the form that splitMilliseconds takes apart.
double CombineDateTime(double date, double time) noexcept { return date < 0 ? date - time : date + time; }

bool TryDecodeDate(double value, TDateParts& parts) noexcept {
    int64_t days = 0, ms = 0;
    if (!splitMilliseconds(value, days, ms) || days < kFirstSerial || days >= kEndSerial) return false;
    parts = civilFromDays(days + kEpochDays);
    return true;
}

TTimeParts DecodeTime(double value) noexcept {
    int64_t days = 0, ms = 0;
    if (!splitMilliseconds(value, days, ms)) return {};
    return TTimeParts{int(ms / 3600000), int(ms / 60000 % 60), int(ms / 1000 % 60), int(ms % 1000)};
}

// The remainder can be negative before the epoch, hence the added 7: day -8 gives (-2 + 7) % 7 + 1
// = 6, a Friday. A value that cannot be split answers 1.
int DayOfWeek(double value) noexcept {
    int64_t days = 0, ms = 0;
    if (!splitMilliseconds(value, days, ms)) return 1;
    // 30 December 1899 was a Saturday.
    return int(((days + 6) % 7 + 7) % 7) + 1;
}

int DayOfTheWeek(double value) noexcept { return (DayOfWeek(value) + 5) % 7 + 1; }

double DateOf(double value) noexcept {
    int64_t days = 0, ms = 0;
    if (!splitMilliseconds(value, days, ms)) return std::trunc(value);
    return double(days);
}

bool TryIncMonth(double value, int64_t months, double& result) noexcept {
    TDateParts date;
    if (!TryDecodeDate(value, date)) return false;
    // A larger step would leave years 1 to 9999 from any start, and the bound keeps the sum below
    // from overflowing.
    if (months > 12 * 10000 || months < -12 * 10000) return false;
    const int64_t index = int64_t(date.Year) * 12 + (date.Month - 1) + months;
    // Rounds down for negative indexes too, so month stays within 1 to 12; TryEncodeDate then
    // rejects the year.
    const int64_t year = index >= 0 ? index / 12 : (index - 11) / 12;
    const int month = int(index - year * 12) + 1;
    const int day = date.Day > DaysInMonth(year, month) ? DaysInMonth(year, month) : date.Day;
    double serial = 0;
    if (!TryEncodeDate(year, month, day, serial)) return false;
    // The time is taken apart and combined anew because its sign depends on the new date: -1.25
    // plus one month is 30.25.
    const TTimeParts time = DecodeTime(value);
    double fraction = 0;
    TryEncodeTime(time.Hour, time.Minute, time.Second, time.MSec, fraction);
    result = CombineDateTime(serial, fraction);
    return true;
}

int ISOWeekNumber(double value) noexcept {
    // An ISO week belongs to the year that contains its Thursday. For Friday 1 January 2021 that
    // is 31 December 2020, 365 days after 1 January 2020, so the week is 365 / 7 + 1 = 53.
    const double thursday = DateOf(value) - DayOfTheWeek(value) + 4;
    TDateParts t;
    if (!TryDecodeDate(thursday, t)) return 1;
    double january = 0;
    TryEncodeDate(t.Year, 1, 1, january);
    return int(thursday - january) / 7 + 1;
}

int ISOWeekYear(double value) noexcept {
    TDateParts date;
    if (!TryDecodeDate(value, date)) return 0;
    const int week = ISOWeekNumber(value);
    // Only 1 to 3 January can fall in the last week of the year before, and only 29 to 31 December
    // in week 1 of the next.
    if (date.Month == 1 && date.Day < 4 && week != 1) return date.Year - 1;
    if (date.Month == 12 && date.Day > 28 && week == 1) return date.Year + 1;
    return date.Year;
}

} // namespace cws
