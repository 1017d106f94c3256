// Calendar arithmetic against dates whose serials and weekdays are known, over the whole range.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "script/util/cwsCalendar.h"

using namespace cws;

namespace {

// The serial starts as NAN, which equals nothing, so a date that fails to encode also fails the
// caller's equality check.
double date(int y, int m, int d) {
    double serial = NAN;
    EXPECT_TRUE(TryEncodeDate(y, m, d, serial)) << y << "-" << m << "-" << d;
    return serial;
}

} // namespace

// Serials count whole days from 30 December 1899, which is 0 and a Saturday; earlier dates are
// negative, and their weekday must still fall in 1 to 7.
TEST(Calendar, SerialsOfKnownDates) {
    struct Case {
        int y, m, d;
        double serial;
        int dayOfWeek;  // 1 = Sunday
    } cases[] = {
        {1899, 12, 30, 0, 7},   {1899, 12, 29, -1, 6},  {1900, 1, 1, 2, 2},        {1900, 3, 1, 61, 5},
        {1970, 1, 1, 25569, 5}, {2000, 2, 29, 36585, 3}, {2024, 1, 7, 45298, 1},    {1, 1, 1, -693593, 2},
        {9999, 12, 31, 2958465, 6}, {1600, 2, 29, -109512, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(date(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(DayOfWeek(c.serial), c.dayOfWeek) << c.serial;
        TDateParts parts;
        // Adding a time must not change the day, even below zero: serial -1 with 0.75 becomes
        // -1.75, and rounding that down would give the day before.
        ASSERT_TRUE(TryDecodeDate(CombineDateTime(c.serial, 0.75), parts));
        EXPECT_EQ(parts.Year * 10000 + parts.Month * 100 + parts.Day, c.y * 10000 + c.m * 100 + c.d);
    }
}

TEST(Calendar, InvalidComponentsAndRange) {
    double serial = 0;
    // 1900 is divisible by 100 but not by 400, so it has no 29 February.
    for (auto [y, m, d] : {std::array{0, 1, 1}, std::array{10000, 1, 1}, std::array{2023, 2, 29},
                           std::array{1900, 2, 29}, std::array{2024, 13, 1}, std::array{2024, 4, 31},
                           std::array{2024, 0, 1}, std::array{2024, 1, 0}})
        EXPECT_FALSE(TryEncodeDate(y, m, d, serial)) << y << "-" << m << "-" << d;
    TDateParts parts;
    // These two serials lie one day outside the range. The NAN, infinite and huge values have to
    // be refused before any conversion to an integer, which C++ leaves undefined for them.
    EXPECT_FALSE(TryDecodeDate(-693594, parts));
    EXPECT_FALSE(TryDecodeDate(2958466, parts));
    EXPECT_FALSE(TryDecodeDate(NAN, parts));
    EXPECT_FALSE(TryDecodeDate(INFINITY, parts));
    EXPECT_FALSE(TryDecodeDate(1e300, parts));
}

TEST(Calendar, TimeOfDayOfNegativeValuesCountsForward) {
    // -1.25 is 29 December 1899 06:00; the same rule encodes and decodes.
    double time = 0;
    ASSERT_TRUE(TryEncodeTime(6, 0, 0, 0, time));
    EXPECT_EQ(CombineDateTime(-1, time), -1.25);
    const TTimeParts t = DecodeTime(-1.25);
    EXPECT_EQ(t.Hour * 100 + t.Minute, 600);
    // Rounded to the millisecond: 23:59:59.9996 is the next day's midnight.
    const double almost = 1.0 - 0.0004 / 86400.0;
    TDateParts d;
    ASSERT_TRUE(TryDecodeDate(almost, d));
    // Serial 1 is 31 December 1899, so the date must carry over together with the hour.
    EXPECT_EQ(d.Day, 31);
    EXPECT_EQ(DecodeTime(almost).Hour, 0);
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, time));
    EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, time));
    EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000, time));
}

TEST(Calendar, IncMonthClipsTheDayAndKeepsTheTime) {
    double result = 0;
    // 31 January plus one month is clipped to 29 February, as 2024 is a leap year, and the half
    // day stays.
    ASSERT_TRUE(TryIncMonth(date(2024, 1, 31) + 0.5, 1, result));
    EXPECT_EQ(result, date(2024, 2, 29) + 0.5);
    ASSERT_TRUE(TryIncMonth(date(2024, 1, 15), -1, result));
    EXPECT_EQ(result, date(2023, 12, 15));
    // 9998 years and 11 months lead from January of year 1 to December 9999, the last month there
    // is.
    ASSERT_TRUE(TryIncMonth(date(1, 1, 1), 12 * 9998 + 11, result));
    EXPECT_EQ(result, date(9999, 12, 1));
    EXPECT_FALSE(TryIncMonth(date(9999, 12, 1), 1, result));
    EXPECT_FALSE(TryIncMonth(date(1, 1, 1), -1, result));
    // So large a count must be refused without overflowing the month arithmetic.
    EXPECT_FALSE(TryIncMonth(date(2000, 1, 1), INT64_MAX, result));
}

// A week belongs to the year that holds its Thursday. 30 December 2024 is a Monday whose Thursday
// is 2 January 2025, hence week 1 of 2025.
TEST(Calendar, ISOWeeks) {
    struct Case {
        int y, m, d, week, weekYear;
    } cases[] = {{2021, 1, 1, 53, 2020}, {2021, 1, 4, 1, 2021},   {2024, 12, 30, 1, 2025}, {2026, 12, 31, 53, 2026},
                 {2027, 1, 3, 53, 2026}, {2027, 1, 4, 1, 2027},   {2008, 12, 29, 1, 2009}, {2010, 1, 3, 53, 2009},
                 {2018, 12, 31, 1, 2019}, {2024, 6, 15, 24, 2024}};
    for (const Case& c : cases) {
        EXPECT_EQ(ISOWeekNumber(date(c.y, c.m, c.d)), c.week) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(ISOWeekYear(date(c.y, c.m, c.d)), c.weekYear) << c.y << "-" << c.m << "-" << c.d;
    }
}
