#include <cmath>

#include "Matrix/Observation.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/StatisticsCache.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeMeanAbsolutePercentageError";
}  // namespace

double meanAbsolutePercentageError(Series& series, std::int32_t last, std::int32_t count)
{
    const CacheRule rule{QD_MEAN_ABSOLUTE_PERCENTAGE_ERROR, StatisticInputs::VALUES_AND_FORECASTS, 1};
    return cachedStatistic(series, last, count, rule, [&](StatisticRange range) -> StatisticValue {
        const double* a = series.values(0);
        const double* f = series.forecastValues(0);
        double sum = 0.0;
        std::int32_t used = 0;
        for (std::int32_t i = range.first(); i <= range.last; ++i) {
            // The forecast periods appended after the data end the walk.
            if (series.observation(i).originType == QD_COMPUTED)
                break;
            if (std::fabs(a[i]) > 1e-12) {
                sum += relativeError(a[i], f[i]);
                ++used;
            }
        }
        const double result = used == 0 ? 0.0 : sum / used;
        if (std::isfinite(result))
            return result;
        // The terms are finite but their sum overflowed: the mean of the
        // terms divided by their count first.
        double mean = 0.0;
        for (std::int32_t i = range.first(); i <= range.last; ++i) {
            if (series.observation(i).originType == QD_COMPUTED)
                break;
            if (std::fabs(a[i]) > 1e-12)
                mean += relativeError(a[i], f[i]) / used;
        }
        return finiteResult(mean, QD_SOURCE_PATH, __LINE__);
    });
}

double SeriesComputeMeanAbsolutePercentageError::compute(Series& series)
{
    return meanAbsolutePercentageError(series, last, count);
}

} // namespace qd
