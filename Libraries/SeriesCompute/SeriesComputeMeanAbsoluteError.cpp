/*
 * Computes the mean absolute error between values and forecasts over a range through
 * cachedStatistic; compute only forwards its stored range.
 */
#include <cmath>

#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/StatisticsCache.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeMeanAbsoluteError";
}  // namespace

double meanAbsoluteError(Series& series, std::int32_t last, std::int32_t count)
{
    const CacheRule rule{QD_MEAN_ABSOLUTE_ERROR, StatisticInputs::VALUES_AND_FORECASTS, 1};
    return cachedStatistic(series, last, count, rule, [&](StatisticRange range) -> StatisticValue {
        const double* a = series.values(0);
        const double* f = series.forecastValues(0);
        double sum = 0.0;
        for (std::int32_t i = range.first(); i <= range.last; ++i)
            sum += std::fabs(a[i] - f[i]);
        // Example: values 3 and 5 against forecasts 1 and 6 give (2 + 1) / 2 = 1.5.
        const double result = sum / range.count;
        if (std::isfinite(result))
            return result;
        // An error or the sum overflowed: the mean of the scaled magnitudes.
        const ScaledErrors scaled(a, f, range.first(), range.count);
        // Only this fallback goes through finiteResult, because the plain result returns only once
        // it has tested finite.
        return finiteResult(unscaled(scaled.absoluteSum() / range.count, scaled.exponent), QD_SOURCE_PATH, __LINE__);
    });
}

double SeriesComputeMeanAbsoluteError::compute(Series& series)
{
    return meanAbsoluteError(series, last, count);
}

} // namespace qd
