#include <cmath>
#include <vector>

#include "Matrix/Observation.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/StatisticsCache.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeMeanAbsolutePercentageError";
}  // namespace

// An actual value of zero is skipped: no percentage of it can be formed.
// Values or fitted values that are not finite are refused (3004).
double meanAbsolutePercentageError(Series& series, std::int32_t last, std::int32_t count)
{
    const CacheRule rule{QD_MEAN_ABSOLUTE_PERCENTAGE_ERROR, StatisticInputs::VALUES_AND_FORECASTS, 1};
    return cachedStatistic(series, last, count, rule, [&](StatisticRange range) -> StatisticValue {
        const double* a = series.values(0);
        const double* f = series.forecastValues(0);
        // The forecast periods appended after the data end the walk.
        std::int32_t end = range.first();
        while (end <= range.last && series.observation(end).originType != QD_COMPUTED)
            ++end;
        requireFinitePercentageOperands(a, f, range.first(), end, QD_SOURCE_PATH, __LINE__);
        std::vector<std::int32_t> used;
        for (std::int32_t i = range.first(); i < end; ++i)
            if (!percentageBaseIsZero(a[i]))
                used.push_back(i);
        if (used.empty())
            return 0.0;
        const double divisor = static_cast<double>(used.size());
        return finiteResult(meanRelativeError(a, f, used, divisor), QD_SOURCE_PATH, __LINE__);
    });
}

double SeriesComputeMeanAbsolutePercentageError::compute(Series& series)
{
    return meanAbsolutePercentageError(series, last, count);
}

} // namespace qd
