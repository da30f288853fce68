#include <cmath>

#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/StatisticsCache.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeSumSquaredError";
}  // namespace

double sumSquaredError(Series& series, std::int32_t last, std::int32_t count)
{
    const CacheRule rule{QD_SUM_SQUARED_ERROR, StatisticInputs::VALUES_AND_FORECASTS, 1};
    return cachedStatistic(series, last, count, rule, [&](StatisticRange range) -> StatisticValue {
        const double* a = series.values(0);
        const double* f = series.forecastValues(0);
        double sum = 0.0;
        for (std::int32_t i = range.first(); i <= range.last; ++i) {
            const double e = a[i] - f[i];
            sum += e * e;
        }
        // Errors too large or too small for their squares: the scaled
        // errors, scaled back (+Inf when a double cannot hold the sum; the
        // statistic then fails, and the fitting objectives rescale).
        if (squareSumNeedsCare(sum)) {
            const ScaledErrors scaled(a, f, range.first(), range.count);
            return unscaled(scaled.powerSum(2), 2 * scaled.exponent);
        }
        return sum;
    });
}

double SeriesComputeSumSquaredError::compute(Series& series)
{
    return finiteResult(sumSquaredError(series, last, count), QD_SOURCE_PATH, __LINE__);
}

} // namespace qd
