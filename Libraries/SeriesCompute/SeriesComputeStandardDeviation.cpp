#include <cmath>

#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/StatisticsCache.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeStandardDeviation";
}  // namespace

// The root is taken before scaling back, so that a deviation whose variance
// is beyond a double (or below its normal range) is still exact; one that a
// double cannot hold fails with 3004.
double standardDeviation(Series& series, std::int32_t last, std::int32_t count)
{
    const CacheRule rule{QD_STANDARD_DEVIATION, StatisticInputs::VALUES, 2};
    return cachedStatistic(series, last, count, rule, [&](StatisticRange range) -> StatisticValue {
        const double ssd = sumSquaredDeviation(series, range.last, range.count);
        const double result =
            rootSquaredDeviationsOver(series.values(0), range.first(), range.count, ssd, range.count - 1);
        return finiteResult(result, QD_SOURCE_PATH, __LINE__);
    });
}

double standardDeviationOfArray(const double* a, std::int32_t first, std::int32_t count)
{
    const double ssd = sumSquaredDeviationOfArray(a, first, count, meanOfArray(a, first, count));
    return finiteResult(rootSquaredDeviationsOver(a, first, count, ssd, count - 1), QD_SOURCE_PATH, __LINE__);
}

double SeriesComputeStandardDeviation::compute(Series& series)
{
    return standardDeviation(series, last, count);
}

} // namespace qd
