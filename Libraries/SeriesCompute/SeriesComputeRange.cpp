#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/StatisticsCache.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeRange";
}  // namespace

// A range wider than the largest double, or one holding a value that is not
// finite, fails with 3004.
double SeriesComputeRange::compute(Series& series)
{
    const CacheRule rule{QD_RANGE, StatisticInputs::VALUES, CacheRule::noRangeCheck};
    const double value = cachedStatistic(series, last, count, rule, [&](StatisticRange range) -> StatisticValue {
        const double high = maximumOfValues(series, range.last, range.count);
        const double result = high - minimumOfValues(series, range.last, range.count);
        return finiteResult(result, QD_SOURCE_PATH, __LINE__);
    });
    return finiteOverRange(series, last, count, value, QD_SOURCE_PATH, __LINE__);
}

} // namespace qd
