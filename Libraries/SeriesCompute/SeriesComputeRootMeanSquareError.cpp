/*
 * Gives the root mean square error of a range, which is the square root of the summed squared
 * errors between values and forecasts over the count, worked out through cachedStatistic.
 */
#include <cmath>

#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/StatisticsCache.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeRootMeanSquareError";
}  // namespace

double rootMeanSquareError(Series& series, std::int32_t last, std::int32_t count)
{
    // The rule skips the range check, and the lambda applies it with a minimum of 1 instead.
    const CacheRule rule{QD_ROOT_MEAN_SQUARE_ERROR, StatisticInputs::VALUES_AND_FORECASTS, CacheRule::noRangeCheck};
    return cachedStatistic(series, last, count, rule, [&](StatisticRange range) -> StatisticValue {
        // The checks of the mean square error.
        checkSeriesRange(series, range.last, range.count, 1);
        const double sse = sumSquaredError(series, range.last, range.count);
        // Errors 3 and 4 give sse 25 and a result equal to the root of 12.5, about 3.54.
        const double result = rootSquaredErrorsOver(series.values(0), series.forecastValues(0), range.first(),
                                                    range.count, sse, range.count);
        // A result that is not finite is refused rather than returned.
        return finiteResult(result, QD_SOURCE_PATH, __LINE__);
    });
}

double SeriesComputeRootMeanSquareError::compute(Series& series)
{
    return rootMeanSquareError(series, last, count);
}

} // namespace qd
