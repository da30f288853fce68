#include <cmath>

#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/StatisticsCache.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeVariance";
}  // namespace

// A variance that a double cannot hold fails with 3004 here, so that no
// caller receives an infinity.
double variance(Series& series, std::int32_t last, std::int32_t count)
{
    const CacheRule rule{QD_VARIANCE, StatisticInputs::VALUES, 2};
    return cachedStatistic(series, last, count, rule, [&](StatisticRange range) -> StatisticValue {
        const double ssd = sumSquaredDeviation(series, range.last, range.count);
        const double result = squaredDeviationsOver(series.values(0), range.first(), range.count, ssd, range.count - 1);
        return finiteResult(result, QD_SOURCE_PATH, __LINE__);
    });
}

double SeriesComputeVariance::compute(Series& series)
{
    return variance(series, last, count);
}

} // namespace qd
