/*
 * Gives the standard deviation of the forecast errors over a range. It is the root of the summed
 * squared errors between values and forecasts divided by count - 1, worked out through
 * cachedStatistic.
 */
#include <cmath>

#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/StatisticsCache.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeStandardDeviationError";
}  // namespace

double standardDeviationError(Series& series, std::int32_t last, std::int32_t count)
{
    // The count - 1 divisor needs at least two observations, so this rule carries 2 where the mean
    // square error's carries 1.
    const CacheRule rule{QD_STANDARD_DEVIATION_ERROR, StatisticInputs::VALUES_AND_FORECASTS, 2};
    return cachedStatistic(series, last, count, rule, [&](StatisticRange range) -> StatisticValue {
        const double sse = sumSquaredError(series, range.last, range.count);
        // Errors 1 and 3 give sse 10 and divisor 1, so the result is the root of 10, about 3.16.
        const double result = rootSquaredErrorsOver(series.values(0), series.forecastValues(0), range.first(),
                                                    range.count, sse, range.count - 1);
        return finiteResult(result, QD_SOURCE_PATH, __LINE__);
    });
}

double SeriesComputeStandardDeviationError::compute(Series& series)
{
    return standardDeviationError(series, last, count);
}

} // namespace qd
