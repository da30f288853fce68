#include "SeriesCompute/SeriesComputeSumSquaredRegression.h"

#include <cmath>
#include <vector>

#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/StatisticsCache.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeSumSquaredRegression";
}  // namespace

double sumSquaredRegression(Series& series, std::int32_t last, std::int32_t count)
{
    resolveSeriesRange(series, last, count);
    checkSeriesRange(series, last, count, 1);
    double cached = 0.0;
    if (lookupCachedStatistic(series, QD_SUM_SQUARED_REGRESSION, last, count, 0,
                              StatisticInputs::VALUES_AND_FORECASTS, cached))
        return cached;
    const double mean = meanOfValues(series, last, count);
    const double* fitted = series.forecastValues(0);
    double ssr = 0.0;
    for (std::int32_t i = last - count + 1; i <= last; ++i) {
        const double d = fitted[i] - mean;
        ssr += d * d;
    }
    if (!std::isfinite(ssr)) {
        // A deviation or a square beyond a double: the squares on a common
        // power of two. A sum that no double holds, or values that are not
        // finite, are refused and nothing is cached.
        std::vector<ScaledNumber> squares;
        for (std::int32_t i = last - count + 1; i <= last; ++i) {
            const ScaledNumber d = scaledDifference(fitted[i], mean);
            squares.push_back(scaledProduct(d, d));
        }
        ssr = finiteResult(unscaled(scaledSum(squares)), QD_SOURCE_PATH, __LINE__);
    }
    storeCachedStatistic(series, QD_SUM_SQUARED_REGRESSION, last, count, 0, ssr);
    return ssr;
}

double SeriesComputeSumSquaredRegression::compute(Series& series)
{
    return sumSquaredRegression(series, last, count);
}

}  // namespace qd
