// Dates before year 1 and in years 1 to 100. Reference day numbers come from
// date_reference.py (the proleptic Gregorian calendar counted year by year).
#include "Foundation/CalendarDate.h"
#include "Foundation/TimeRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

using namespace qd;

namespace {

// julianDay takes a year below 100 as 1900 + year: the year to pass for a
// full year y.
std::int32_t argumentYear(std::int32_t y)
{
    return y < 100 ? y - 1900 : y;
}

}  // namespace

TEST(CalendarDateEarlyYears, KnownDayNumbersBeforeYearOne)
{
    struct Case {
        std::uint32_t month, day;
        std::int32_t year;
        std::uint32_t julian;
    };
    const Case cases[] = {
        {1, 1, -4712, 38},       {11, 25, -4713, 1},      {11, 24, -4713, 0},      {3, 1, -4712, 98},
        {2, 28, -4701, 4114},    {3, 1, -4700, 4480},     {3, 1, -101, 1684230},   {2, 28, -100, 1684594},
        {12, 31, -1, 1721059},   {2, 29, 0, 1721119},     {3, 1, 0, 1721120},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalendarDate::julianDay(c.month, c.day, argumentYear(c.year)), c.julian)
            << c.year << "-" << c.month << "-" << c.day;
        if (c.julian == 0) continue;
        std::uint32_t m = 0;
        std::uint32_t d = 0;
        std::int32_t y = 0;
        CalendarDate::monthDayYear(c.julian, m, d, y);
        EXPECT_EQ(m, c.month) << c.julian;
        EXPECT_EQ(d, c.day) << c.julian;
        EXPECT_EQ(y, c.year) << c.julian;
    }
}

// Every day number from the first up to the end of year 101 reads back as a
// valid date that converts to the same number; the day of the year counts
// 1, 2, ... from each January 1st; the time record never sees a month
// outside 1 ... 12; stepping back weekday by weekday ends at the invalid
// date, never at a month 0.
TEST(CalendarDateEarlyYears, EveryDayUpToYear101RoundTrips)
{
    const std::uint32_t lastDay = 1721426u + 101u * 366u;
    std::int32_t previousYear = 0;
    std::uint32_t expectedDay = 0;
    for (std::uint32_t julian = 1; julian <= lastDay; ++julian) {
        std::uint32_t m = 0;
        std::uint32_t d = 0;
        std::int32_t y = 0;
        CalendarDate::monthDayYear(julian, m, d, y);
        ASSERT_TRUE(m >= 1 && m <= 12) << julian;
        ASSERT_TRUE(d >= 1 && d <= CalendarDate::daysInMonthYear(m, y)) << julian;
        ASSERT_EQ(CalendarDate::julianDay(m, d, argumentYear(y)), julian) << y << "-" << m << "-" << d;
        const CalendarDate date = CalendarDate::fromJulian(julian);
        if (m == 1 && d == 1) {
            expectedDay = 1;
            previousYear = y;
        } else {
            ++expectedDay;
        }
        if (julian >= 38) {  // from the first January 1st on
            ASSERT_EQ(date.day(), expectedDay) << y << "-" << m << "-" << d;
            ASSERT_EQ(date.year(), previousYear);
        }
        std::tm record;
        date.toTimeRecord(record);
        ASSERT_EQ(record.tm_mon, static_cast<int>(m) - 1) << julian;
        ASSERT_EQ(record.tm_mday, static_cast<int>(d)) << julian;
        ASSERT_EQ(record.tm_year, y - 1900) << julian;
    }
    EXPECT_EQ(CalendarDate::fromJulian(1721426u + 99u * 365u + 24u).day(), 1u);  // 100-01-01
    EXPECT_EQ(CalendarDate::fromJulian(1721426u + 100u * 365u + 24u - 1u).day(), 365u);  // 100-12-31

    CalendarDate step = CalendarDate::fromJulian(38);
    for (int i = 0; i < 10 && step.isValid(); ++i) {
        std::tm record;
        step.toTimeRecord(record);
        ASSERT_TRUE(record.tm_mon >= 0 && record.tm_mon <= 11);
        step = step.previous(1);
    }
    EXPECT_FALSE(step.isValid());
}
