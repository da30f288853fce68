#include <cmath>

#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/StatisticsCache.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeRootMeanSquare";
}  // namespace

// The root of the mean squared deviation from the mean (not of the mean
// square of the values).
double SeriesComputeRootMeanSquare::compute(Series& series)
{
    const CacheRule rule{QD_ROOT_MEAN_SQUARE, StatisticInputs::VALUES, CacheRule::noRangeCheck};
    const double value = cachedStatistic(series, last, count, rule, [&](StatisticRange range) -> StatisticValue {
        const double ssd = sumSquaredDeviation(series, range.last, range.count);
        const double result = rootSquaredDeviationsOver(series.values(0), range.first(), range.count, ssd, range.count);
        return finiteResult(result, QD_SOURCE_PATH, __LINE__);
    });
    return value;
}

} // namespace qd
