#include <cmath>

#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/StatisticsCache.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeSumSquaredDeviation";
}  // namespace

// The plain sum first; the scaled deviations where it overflowed, where its
// squares may have lost digits below the normal range, or where the mean
// drifted from the values (+Inf when a double cannot hold the sum: the
// ratios built on it rescale then).
double sumSquaredDeviationOfArray(const double* a, std::int32_t first, std::int32_t count, double m)
{
    const std::int32_t last = first + count - 1;
    double sum = 0.0;
    double drift = 0.0;
    double spread = 0.0;
    for (std::int32_t i = first; i <= last; ++i) {
        const double d = a[i] - m;
        sum += d * d;
        drift += d;
        spread += std::fabs(d);
    }
    if (squareSumNeedsCare(sum) || deviationsDrift(drift, spread)) {
        const ScaledDeviations scaled(a, first, count);
        return unscaled(scaled.powerSum(2), 2 * scaled.exponent);
    }
    return sum;
}

double sumSquaredDeviation(Series& series, std::int32_t last, std::int32_t count)
{
    const CacheRule rule{QD_SUM_SQUARED_DEVIATION, StatisticInputs::VALUES, 1};
    return cachedStatistic(series, last, count, rule, [&](StatisticRange range) -> StatisticValue {
        const double m = meanOfValues(series, range.last, range.count);
        return sumSquaredDeviationOfArray(series.values(0), range.first(), range.count, m);
    });
}

double SeriesComputeSumSquaredDeviation::compute(Series& series)
{
    return finiteResult(sumSquaredDeviation(series, last, count), QD_SOURCE_PATH, __LINE__);
}

} // namespace qd
