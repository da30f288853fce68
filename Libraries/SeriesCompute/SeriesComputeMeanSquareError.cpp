/*
 * Gives the mean square error of a range, which is the summed squared errors between values and
 * forecasts divided by the count, worked out through cachedStatistic. The compute method passes
 * the object's last and count.
 */
#include <cmath>

#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/StatisticsCache.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeMeanSquareError";
}  // namespace

double meanSquareError(Series& series, std::int32_t last, std::int32_t count)
{
    const CacheRule rule{QD_MEAN_SQUARE_ERROR, StatisticInputs::VALUES_AND_FORECASTS, 1};
    return cachedStatistic(series, last, count, rule, [&](StatisticRange range) -> StatisticValue {
        const double sse = sumSquaredError(series, range.last, range.count);
        // The arrays go in along with the sum and the count as divisor, so errors of 1, 2 and 3
        // give sse 14 and a result of 14 / 3.
        const double result =
            squaredErrorsOver(series.values(0), series.forecastValues(0), range.first(), range.count, sse, range.count);
        // A mean that a double cannot hold is refused here rather than returned.
        return finiteResult(result, QD_SOURCE_PATH, __LINE__);
    });
}

double SeriesComputeMeanSquareError::compute(Series& series)
{
    return meanSquareError(series, last, count);
}

} // namespace qd
