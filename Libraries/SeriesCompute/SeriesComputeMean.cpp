#include <cmath>

#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/StatisticsCache.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeMean";
}  // namespace

double meanOfArray(const double* a, std::int32_t first, std::int32_t count)
{
    const std::int32_t last = first + count - 1;
    double sum = 0.0;
    for (std::int32_t i = first; i <= last; ++i)
        sum += a[i];
    const double result = sum / count;
    double drift = 0.0;
    double spread = 0.0;
    if (std::isfinite(result)) {
        for (std::int32_t i = first; i <= last; ++i) {
            const double d = a[i] - result;
            drift += d;
            spread += std::fabs(d);
        }
    }
    if (!std::isfinite(result) || !std::isfinite(spread)) {
        // The sum or the deviations overflowed: the mean of the scaled
        // values, scaled back.
        const ScaledDeviations scaled(a, first, count);
        return unscaled(scaled.mean + scaled.correction, scaled.exponent);
    }
    // A rounded sum of nearly equal values can miss their mean by more
    // than rounding (n equal values need not give that value): the
    // deviations' mean puts it back.
    if (deviationsDrift(drift, spread))
        return result + drift / count;
    return result;
}

double meanOfValues(Series& series, std::int32_t last, std::int32_t count)
{
    // Callers check the range first; a range that would read outside the
    // series, or an empty one (no mean), is refused all the same.
    const CacheRule rule{QD_MEAN, StatisticInputs::VALUES, 1};
    return cachedStatistic(series, last, count, rule, [&](StatisticRange range) -> StatisticValue {
        return meanOfArray(series.values(0), range.first(), range.count);
    });
}

double checkedMean(Series& series, std::int32_t last, std::int32_t count)
{
    resolveSeriesRange(series, last, count);
    checkSeriesRange(series, last, count, 1);
    return meanOfValues(series, last, count);
}

// A range holding a value that is not a number, or an infinite one, has no
// mean to store: 3004, as every other statistic of the values.
double SeriesComputeMean::compute(Series& series)
{
    return finiteOverRange(series, last, count, checkedMean(series, last, count), QD_SOURCE_PATH, __LINE__);
}

} // namespace qd
