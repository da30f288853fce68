#include <cmath>

#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/StatisticsCache.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeCoefficientOfVariation";
}  // namespace

// 100 x standard deviation / mean, a percentage; 0 (not cached) when the
// mean is zero at the precision of the values (within 2^-40 of the largest
// magnitude, whatever their unit). A range holding a value that is not
// finite has neither: 3004.
double SeriesComputeCoefficientOfVariation::compute(Series& series)
{
    const CacheRule rule{QD_COEFFICIENT_OF_VARIATION, StatisticInputs::VALUES, 1};
    const double value = cachedStatistic(series, last, count, rule, [&](StatisticRange range) -> StatisticValue {
        // The checks of the variance.
        checkSeriesRange(series, range.last, range.count, 2);
        const double ssd = sumSquaredDeviation(series, range.last, range.count);
        const double m = meanOfValues(series, range.last, range.count);
        const double* a = series.values(0);
        double largest = 0.0;
        for (std::int32_t i = range.first(); i <= range.last; ++i)
            largest = std::fmax(largest, std::fabs(a[i]));
        if (!(std::fabs(m) > std::ldexp(largest, -40)))
            return StatisticValue::notCached(0.0);
        const double sd = rootSquaredDeviationsOver(a, range.first(), range.count, ssd, range.count - 1);
        const double result = 100.0 * sd / m;
        if (!std::isfinite(result)) {
            // The ratio of the scaled deviation to the scaled mean.
            const ScaledDeviations scaled(a, range.first(), range.count);
            return finiteResult(
                100.0 * (std::sqrt(scaled.powerSum(2) / (range.count - 1)) / (scaled.mean + scaled.correction)),
                QD_SOURCE_PATH, __LINE__);
        }
        return result;
    });
    return finiteOverRange(series, last, count, value, QD_SOURCE_PATH, __LINE__);
}

} // namespace qd
