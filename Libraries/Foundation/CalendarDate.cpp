/*
 * Converts between dates of the Gregorian calendar, extended before its adoption, and Julian day
 * numbers held in 32 bits, where 0 stands for an invalid date. julianOf and monthDayYear64 do the
 * arithmetic in 64 bits with floor division, so years before 0 convert like the others. julianDay
 * checks the day against its month, converts it, and keeps the result only when it reads back to
 * the same date and fits checkedJulian's range. Every constructor that takes a calendar date,
 * whether from a day count, a tm record, text or the local clock, ends in julianDay, and the
 * accessors decode julian_ again on each call.
 */
#include "Foundation/CalendarDate.h"

#include "Foundation/TimeRecord.h"
#include "Foundation/TimeZone.h"

#include <cstring>
#include <limits>

namespace qd {

namespace {

const std::uint32_t DAYS_IN_MONTH[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const std::uint32_t DAYS_BEFORE_MONTH[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Julian day number of December 31st, 1900.
constexpr std::int64_t DAY_BEFORE_1901 = 2415385;
// Julian day number of March 1st of year 0 minus one.
constexpr std::int64_t EPOCH = 1721119;

// Division rounding towards minus infinity (a shift for division by 4).
std::int64_t floorDiv(std::int64_t a, std::int64_t b) noexcept
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

// x mod 7 in 0 ... 6.
std::int64_t mod7(std::int64_t x) noexcept
{
    // Adding 7 before the second modulo turns a negative remainder into 0 to 6; for example, -3
    // gives 4.
    return ((x % 7) + 7) % 7;
}

// Narrows a 64-bit year from the day arithmetic to the 32-bit year of the public interface,
// saturating at either end instead of wrapping.
std::int32_t clampYear(std::int64_t y) noexcept
{
    if (y > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (y < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(y);
}

// Julian day number in 64 bits; the year is taken as given.
std::int64_t julianOf(std::int64_t month, std::int64_t day, std::int64_t year) noexcept
{
    std::int64_t m = 0;
    std::int64_t y = 0;
    if (month > 2) {
        m = month - 3;
        y = year;
    } else {
        m = month + 9;
        y = year - 1;
    }
    // Centuries rounded down, so that years before 0 count like the others.
    const std::int64_t c = floorDiv(y, 100);
    const std::int64_t a = y - 100 * c;
    return floorDiv(146097 * c, 4) + floorDiv(1461 * a, 4) + (153 * m + 2) / 5 + day + EPOCH;
}

void monthDayYear64(std::int64_t julian, std::int64_t& month, std::int64_t& day, std::int64_t& year) noexcept
{
    // Divisions rounded down: before March 1st of year 0 the day count j is
    // negative, and the 400-year cycle and the day within it must still be
    // found as for any other day (t is then 0 ... 36524 as always).
    const std::int64_t j = julian - EPOCH;
    // y first counts centuries, since 146097 days make 400 years; t is then the day within the
    // century, and (4t + 3) / 1461 is the year within it.
    std::int64_t y = floorDiv(4 * j - 1, 146097);
    const std::int64_t t = floorDiv(4 * j - 1 - 146097 * y, 4);
    const std::int64_t u = (((4 * t + 3) % 1461) + 4) / 4 * 5 - 3;
    std::int64_t m = u / 153;
    const std::int64_t d = (u - 153 * m + 5) / 5;
    y = 100 * y + (4 * t + 3) / 1461;
    // m counts months from March, so 10 and 11 are January and February of the following calendar
    // year.
    if (m >= 10) {
        m -= 9;
        ++y;
    } else {
        m += 3;
    }
    month = m;
    day = d;
    year = y;
}

}  // namespace

// Day numbers below 1 or above the 32-bit range map to 0, the invalid date.
std::uint32_t CalendarDate::checkedJulian(std::int64_t julian) noexcept
{
    if (julian < 1 || julian > static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max())) {
        return 0;
    }
    return static_cast<std::uint32_t>(julian);
}

bool CalendarDate::leapYear(std::int64_t year) noexcept
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

std::uint32_t CalendarDate::daysInMonthYear(std::uint32_t month, std::int64_t year) noexcept
{
    if (!monthInRange(month)) {
        return 0;
    }
    if (month == 2 && leapYear(year)) {
        return 29;
    }
    return DAYS_IN_MONTH[month - 1];
}

std::uint32_t CalendarDate::daysInYear(std::int64_t year) noexcept
{
    return leapYear(year) ? 366u : 365u;
}

bool CalendarDate::dayWithinMonth(std::uint32_t month, std::uint32_t day, std::int64_t year) noexcept
{
    return day >= 1 && monthInRange(month) && day <= daysInMonthYear(month, year);
}

// A year below 100 is read as 1900 plus that year, so 99 means 1999 and 0 means 1900.
std::uint32_t CalendarDate::julianDay(std::uint32_t month, std::uint32_t day, std::int32_t year) noexcept
{
    std::int64_t y = year;
    if (y < 100) {
        y += 1900;
    }
    if (!dayWithinMonth(month, day, y)) {
        return 0;
    }
    const std::int64_t julian = julianOf(month, day, y);
    // A day number is only a date when it reads back as the same day, month
    // and year.
    std::int64_t m = 0;
    std::int64_t d = 0;
    std::int64_t yearOfJulian = 0;
    monthDayYear64(julian, m, d, yearOfJulian);
    if (yearOfJulian != y || m != month || d != day) {
        return 0;
    }
    return checkedJulian(julian);
}

void CalendarDate::monthDayYear(std::uint32_t julian, std::uint32_t& month, std::uint32_t& day,
                                std::int32_t& year) noexcept
{
    std::int64_t m = 0;
    std::int64_t d = 0;
    std::int64_t y = 0;
    monthDayYear64(julian, m, d, y);
    month = static_cast<std::uint32_t>(m);
    day = static_cast<std::uint32_t>(d);
    year = clampYear(y);
}

// When year is nonzero, dayCount counts from the last day of the year before, so 1 is January 1st;
// that year also passes through julianDay's two-digit rule. When year is 0, dayCount 0 is January
// 1st, 1901.
CalendarDate::CalendarDate(std::uint32_t dayCount, std::int32_t year) noexcept : julian_(0)
{
    if (year != 0) {
        const std::uint32_t yearEnd = julianDay(12, 31, clampYear(static_cast<std::int64_t>(year) - 1));
        // A year without a day number of its own gives the invalid date, not
        // day dayCount of the Julian period.
        julian_ = yearEnd == 0 ? 0u : checkedJulian(static_cast<std::int64_t>(yearEnd) + dayCount);
    } else {
        julian_ = checkedJulian(DAY_BEFORE_1901 + 1 + dayCount);
    }
}

CalendarDate::CalendarDate(std::uint32_t day, std::uint32_t month, std::int32_t year) noexcept
    : julian_(julianDay(month, day, year))
{
}

CalendarDate::CalendarDate(std::uint32_t day, const FdCString& monthName, std::int32_t year, const FdLocale& locale)
    : julian_(julianDay(monthIndex(monthName.data(), locale), day, year))
{
}

// tm_mon counts from 0 and tm_year from 1900. The year limit keeps the narrowing cast exact; any
// other out-of-range field leaves the date invalid.
CalendarDate::CalendarDate(const std::tm& record) noexcept : julian_(0)
{
    const std::int64_t month = static_cast<std::int64_t>(record.tm_mon) + 1;
    const std::int64_t year = static_cast<std::int64_t>(record.tm_year) + 1900;
    if (month >= 1 && month <= 12 && record.tm_mday >= 1 && year <= std::numeric_limits<std::int32_t>::max()) {
        julian_ = julianDay(static_cast<std::uint32_t>(month), static_cast<std::uint32_t>(record.tm_mday),
                            static_cast<std::int32_t>(year));
    }
}

// Text that the locale cannot parse leaves the date invalid.
CalendarDate::CalendarDate(const char* text, const FdLocale& locale) : julian_(0)
{
    std::tm record;
    std::memset(&record, 0, sizeof record);
    if (locale.parseDate(text, record)) {
        julian_ = CalendarDate(record).julian_;
    }
}

// A failed conversion to local time returns a default-constructed date.
CalendarDate CalendarDate::today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local;
    std::memset(&local, 0, sizeof local);
#ifdef _WIN32
    if (localtime_s(&local, &now) != 0) {
        return CalendarDate();
    }
#else
    if (localtime_r(&now, &local) == nullptr) {
        return CalendarDate();
    }
#endif
    return CalendarDate(local);
}

CalendarDate CalendarDate::fromJulian(std::uint32_t julian) noexcept
{
    CalendarDate date;
    date.julian_ = julian;
    return date;
}

std::uint32_t CalendarDate::dayOfMonth() const noexcept
{
    std::uint32_t m = 0;
    std::uint32_t d = 0;
    std::int32_t y = 0;
    monthDayYear(julian_, m, d, y);
    return d;
}

std::uint32_t CalendarDate::month() const noexcept
{
    std::uint32_t m = 0;
    std::uint32_t d = 0;
    std::int32_t y = 0;
    monthDayYear(julian_, m, d, y);
    return m;
}

std::int32_t CalendarDate::year() const noexcept
{
    std::uint32_t m = 0;
    std::uint32_t d = 0;
    std::int32_t y = 0;
    monthDayYear(julian_, m, d, y);
    return y;
}

// Returns the day of the year, with January 1st counting as 1.
std::uint32_t CalendarDate::day() const noexcept
{
    if (!isValid()) {
        return 0;
    }
    // The year is the date's own full year: the two-digit rule of julianDay
    // must not turn the year before (1 to 99) into 1901 to 1999.
    const std::int64_t yearEnd = julianOf(12, 31, static_cast<std::int64_t>(year()) - 1);
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(julian_) - yearEnd);
}

// Returns the day of the year on which the given month begins in this date's year; for March in a
// leap year that is 59 + 1 + 1 = 61.
std::uint32_t CalendarDate::firstDayOfMonth(std::uint32_t month) const noexcept
{
    if (!monthInRange(month)) {
        return 0;
    }
    std::uint32_t first = DAYS_BEFORE_MONTH[month - 1] + 1;
    if (month > 2 && leap()) {
        ++first;
    }
    return first;
}

// Julian day numbers modulo 7 run from 0 for Monday, so this gives 1 for Monday through 7 for
// Sunday. For example, 2451605 % 7 = 2, so March 1st, 2000 gives 3, a Wednesday.
std::uint32_t CalendarDate::weekday() const noexcept
{
    return julian_ % 7u + 1u;
}

bool CalendarDate::leap() const noexcept
{
    return leapYear(year());
}

// The invalid date, 0, sorts before every valid one.
int CalendarDate::compareTo(const CalendarDate& other) const noexcept
{
    if (julian_ < other.julian_) {
        return -1;
    }
    return julian_ == other.julian_ ? 0 : 1;
}

// On a tie, a is returned; later below does the same.
CalendarDate CalendarDate::earlier(const CalendarDate& a, const CalendarDate& b) noexcept
{
    return b.julian_ < a.julian_ ? b : a;
}

CalendarDate CalendarDate::later(const CalendarDate& a, const CalendarDate& b) noexcept
{
    return b.julian_ > a.julian_ ? b : a;
}

// The step is always 1 to 7, so the result lies strictly after this date; the same weekday is 7
// days ahead. From Wednesday (3) to Monday (1), mod7(1 + 6 - 3) + 1 = 5 days.
CalendarDate CalendarDate::next(std::uint32_t weekday) const noexcept
{
    const std::int64_t step = mod7(static_cast<std::int64_t>(weekday) + 6 - this->weekday()) + 1;
    return fromJulian(checkedJulian(static_cast<std::int64_t>(julian_) + step));
}

CalendarDate CalendarDate::previous(std::uint32_t weekday) const noexcept
{
    // Mirrors next: the step back is 1 to 7 days, and a result below day 1 becomes the invalid
    // date.
    const std::int64_t step = mod7(static_cast<std::int64_t>(this->weekday()) + 6 - weekday) + 1;
    return fromJulian(checkedJulian(static_cast<std::int64_t>(julian_) - step));
}

CalendarDate CalendarDate::next(const char* weekdayName, const FdLocale& locale) const
{
    return next(weekdayIndex(weekdayName, locale));
}

CalendarDate CalendarDate::previous(const char* weekdayName, const FdLocale& locale) const
{
    return previous(weekdayIndex(weekdayName, locale));
}

// Fills only the date fields, at midnight. tm_isdst -1 leaves the daylight-saving question open,
// and tm_yday counts from 0.
void CalendarDate::toTimeRecord(std::tm& record) const noexcept
{
    if (!isValid()) {
        clearTimeRecord(record);
        return;
    }
    std::uint32_t m = 0;
    std::uint32_t d = 0;
    std::int32_t y = 0;
    monthDayYear(julian_, m, d, y);
    if (!monthInRange(m)) {
        clearTimeRecord(record);
        return;
    }
    std::memset(&record, 0, sizeof record);
    record.tm_year = static_cast<int>(static_cast<std::int64_t>(y) - 1900);
    record.tm_mon = static_cast<int>(m) - 1;
    record.tm_mday = static_cast<int>(d);
    // Taking the weekday modulo 7 turns Sunday's 7 into the 0 that tm_wday uses, while Monday to
    // Saturday keep 1 to 6.
    record.tm_wday = static_cast<int>(weekday() % 7u);
    int yday = static_cast<int>(DAYS_BEFORE_MONTH[m - 1] + d) - 1;
    if (m > 2 && leapYear(y)) {
        ++yday;
    }
    record.tm_yday = yday;
    record.tm_sec = 0;
    record.tm_min = 0;
    record.tm_hour = 0;
    record.tm_isdst = -1;
}

// Formats a cleared record that holds only the weekday, using the locale's full-name conversion
// 'A'; out-of-range weekdays give an empty string.
FdCString CalendarDate::weekdayName(std::uint32_t weekday, const FdLocale& locale)
{
    if (weekday < 1 || weekday > 7) {
        return FdCString();
    }
    std::tm record;
    clearTimeRecord(record);
    record.tm_wday = static_cast<int>(weekday % 7u);
    return locale.format(record, 'A', TimeZone::local());
}

FdCString CalendarDate::monthName(std::uint32_t month, const FdLocale& locale)
{
    if (!monthInRange(month)) {
        return FdCString();
    }
    std::tm record;
    clearTimeRecord(record);
    record.tm_mon = static_cast<int>(month) - 1;
    return locale.format(record, 'B', TimeZone::local());
}

// Any locale result outside 1 to 7 becomes 0, which next and previous then treat like any other
// weekday number; monthIndex maps results outside 1 to 12 to 0, which julianDay refuses.
std::uint32_t CalendarDate::weekdayIndex(const char* name, const FdLocale& locale)
{
    const std::int32_t k = locale.weekdayIndex(name);
    return k >= 1 && k <= 7 ? static_cast<std::uint32_t>(k) : 0u;
}

std::uint32_t CalendarDate::monthIndex(const char* name, const FdLocale& locale)
{
    const std::int32_t k = locale.monthIndex(name);
    return k >= 1 && k <= 12 ? static_cast<std::uint32_t>(k) : 0u;
}

} // namespace qd
