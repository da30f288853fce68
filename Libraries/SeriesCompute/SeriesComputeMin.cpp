#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/StatisticsCache.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeMin";
}  // namespace

double minimumOfValues(Series& series, std::int32_t last, std::int32_t count)
{
    const CacheRule rule{QD_MIN, StatisticInputs::VALUES, 1};
    return cachedStatistic(series, last, count, rule, [&](StatisticRange range) -> StatisticValue {
        const double* a = series.values(0);
        double result = a[range.first()];
        for (std::int32_t i = range.last - range.count + 2; i <= range.last; ++i) {
            if (a[i] < result)
                result = a[i];
        }
        return result;
    });
}

// A range holding a value that is not a number (which the comparisons would
// pass over) or an infinite one fails with 3004.
double SeriesComputeMin::compute(Series& series)
{
    return finiteOverRange(series, last, count, minimumOfValues(series, last, count), QD_SOURCE_PATH, __LINE__);
}

} // namespace qd
