#include <cmath>

#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/StatisticsCache.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

double meanOfValues(Series& series, std::int32_t last, std::int32_t count)
{
    // Callers check the range first; a range that would read outside the
    // series, or an empty one (no mean), is refused all the same.
    const CacheRule rule{QD_MEAN, StatisticInputs::VALUES, 1};
    return cachedStatistic(series, last, count, rule, [&](StatisticRange range) -> StatisticValue {
        const double* a = series.values(0);
        double sum = 0.0;
        for (std::int32_t i = range.first(); i <= range.last; ++i)
            sum += a[i];
        const double result = sum / range.count;
        double drift = 0.0;
        double spread = 0.0;
        if (std::isfinite(result)) {
            for (std::int32_t i = range.first(); i <= range.last; ++i) {
                const double d = a[i] - result;
                drift += d;
                spread += std::fabs(d);
            }
        }
        if (!std::isfinite(result) || !std::isfinite(spread)) {
            // The sum or the deviations overflowed: the mean of the scaled
            // values, scaled back.
            const ScaledDeviations scaled(a, range.first(), range.count);
            return unscaled(scaled.mean + scaled.correction, scaled.exponent);
        }
        // A rounded sum of nearly equal values can miss their mean by more
        // than rounding (n equal values need not give that value): the
        // deviations' mean puts it back.
        if (deviationsDrift(drift, spread))
            return result + drift / range.count;
        return result;
    });
}

double checkedMean(Series& series, std::int32_t last, std::int32_t count)
{
    resolveSeriesRange(series, last, count);
    checkSeriesRange(series, last, count, 1);
    return meanOfValues(series, last, count);
}

double SeriesComputeMean::compute(Series& series)
{
    return checkedMean(series, last, count);
}

} // namespace qd
