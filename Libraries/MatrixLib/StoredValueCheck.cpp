/*
 * Checks a computed value before it is stored: every checked value must be finite, and a
 * Box-Jenkins order or seasonal length must also be a whole number in its range.
 * checkObservationResult and checkSeriesResult pick which types are checked and pass them to
 * checkStoredResult, which tests finiteness and then asks storedCountRange for a range. Each
 * failure throws through qdThrow with the caller's path and line.
 */
#include "Matrix/StoredValueCheck.h"

#include <cmath>

#include "Matrix/MVRBaseException.h"
#include "Matrix/ObservationQC.h"
#include "Matrix/SeriesQC.h"
#include "Matrix/QuantityTypes.h"
#include "Matrix/Series.h"

namespace qd {

// NaN and both infinities fail, all with the DividedByZero code.
void requireFiniteValue(double value, const char* path, std::int32_t line)
{
    if (!std::isfinite(value))
        qdThrow(path, line, ErrorCode::DividedByZero);
}

void requireFiniteValues(const double* values, std::size_t n, const char* path, std::int32_t line)
{
    for (std::size_t i = 0; i < n; ++i)
        requireFiniteValue(values[i], path, line);
}

std::int32_t wholeNumberIn(double value, std::int32_t lowest, std::int32_t highest, ErrorCode code,
                           const char* path, std::int32_t line)
{
    // Compared as doubles first: only a number inside the range is
    // converted (NaN fails both comparisons).
    if (!(value >= static_cast<double>(lowest) && value <= static_cast<double>(highest)))
        qdThrow(path, line, code);
    // The range test above keeps this conversion inside the int32 range. Example: 1.5 in [0, 2]
    // passes the range and converts to 1, and 1.0 != 1.5 throws; 2.0 returns 2.
    const std::int32_t whole = static_cast<std::int32_t>(value);
    if (static_cast<double>(whole) != value)
        qdThrow(path, line, code);
    return whole;
}

// Returns false for any other type, which then only has to be finite.
bool storedCountRange(std::int32_t type, std::int32_t& lowest, std::int32_t& highest, ErrorCode& code)
{
    lowest = 0;
    // An order or a seasonal length counts lags within one series.
    highest = Series::maxObservations();
    switch (type) {
    case QD_BOX_JENKINS_NONSEASONAL_P: code = ErrorCode::IllegalBoxJenkinsP; return true;
    case QD_BOX_JENKINS_NONSEASONAL_Q: code = ErrorCode::IllegalBoxJenkinsQ; return true;
    case QD_BOX_JENKINS_SEASONAL_P: code = ErrorCode::IllegalBoxJenkinsSeasonalP; return true;
    case QD_BOX_JENKINS_SEASONAL_Q: code = ErrorCode::IllegalBoxJenkinsSeasonalQ; return true;
    case QD_BOX_JENKINS_SEASONAL_LENGTH: code = ErrorCode::IllegalBoxJenkinsS; return true;
    // Differencing orders are limited to 0, 1 or 2.
    case QD_BOX_JENKINS_NONSEASONAL_D:
        highest = 2;
        code = ErrorCode::IllegalBoxJenkinsD;
        return true;
    case QD_BOX_JENKINS_SEASONAL_D:
        highest = 2;
        code = ErrorCode::IllegalBoxJenkinsSeasonalD;
        return true;
    default:
        return false;
    }
}

void checkStoredResult(std::int32_t type, double value, const char* path, std::int32_t line)
{
    requireFiniteValue(value, path, line);
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    // This starting code never reaches wholeNumberIn: storedCountRange sets code each time it
    // returns true.
    ErrorCode code = ErrorCode::DividedByZero;
    if (storedCountRange(type, lowest, highest, code))
        wholeNumberIn(value, lowest, highest, code, path, line);
}

void checkObservationResult(std::int32_t type, double value, const char* path, std::int32_t line)
{
    // Types outside the observation slots pass unchecked.
    if (type >= 0 && type < ObservationQC::NUM_SLOTS)
        checkStoredResult(type, value, path, line);
}

void checkSeriesResult(std::int32_t type, double value, const char* path, std::int32_t line)
{
    if ((type >= SeriesQC::FIRST_SINGLE && type <= SeriesQC::LAST_SINGLE) ||
        (type >= SeriesQC::FIRST_MULTIPLE && type <= SeriesQC::LAST_MULTIPLE))
        checkStoredResult(type, value, path, line);
}

} // namespace qd
