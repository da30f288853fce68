/*
 * Computes the mean absolute deviation of a range of values about their mean, through
 * cachedStatistic with no range check of its own. checkedMean, inside the lambda, resolves and
 * checks the range before any value is read.
 */
#include <cmath>

#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/StatisticsCache.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeMeanAbsDeviation";
}  // namespace

// The plain form first; the scaled deviations where a deviation or the sum
// overflowed, or where the mean drifted from the values.
double SeriesComputeMeanAbsDeviation::compute(Series& series)
{
    const CacheRule rule{QD_MEAN_ABS_DEVIATION, StatisticInputs::VALUES, CacheRule::noRangeCheck};
    return cachedStatistic(series, last, count, rule, [&](StatisticRange range) -> StatisticValue {
        const double m = checkedMean(series, range.last, range.count);
        const double* a = series.values(0);
        double sum = 0.0;
        double drift = 0.0;
        for (std::int32_t i = range.first(); i <= range.last; ++i) {
            // drift sums the signed deviations, which cancel for an exact mean; deviationsDrift
            // weighs it against the absolute sum to decide whether the mean has drifted.
            sum += std::fabs(a[i] - m);
            drift += a[i] - m;
        }
        const double result = sum / range.count;
        if (std::isfinite(result) && !deviationsDrift(drift, sum))
            return result;
        // The deviations are taken again on one common scale so that their sum stays finite, then
        // the mean is scaled back by scaled.exponent.
        const ScaledDeviations scaled(a, range.first(), range.count);
        double scaledSum = 0.0;
        for (std::int32_t i = range.first(); i <= range.last; ++i)
            scaledSum += std::fabs(scaled(i));
        return finiteResult(unscaled(scaledSum / range.count, scaled.exponent), QD_SOURCE_PATH, __LINE__);
    });
}

} // namespace qd
