#include "SeriesCompute/SeriesComputeStandardizedMAE.h"

#include <cmath>

#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/StatisticsCache.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeStandardizedMAE";
}  // namespace

double SeriesComputeStandardizedMAE::compute(Series& series)
{
    std::int32_t l = last;
    std::int32_t c = count;
    resolveSeriesRange(series, l, c);
    checkSeriesRange(series, l, c, 1);
    double cached = 0.0;
    if (lookupCachedStatistic(series, QD_STANDARDIZED_MAE, l, c, 0, StatisticInputs::VALUES_AND_FORECASTS, cached))
        return cached;
    const double* a = series.values(0);
    const double* f = series.forecastValues(0);
    // Errors whose mean passes the largest double while their ratio to the
    // values' does not: the ratio from the scaled errors (the mean absolute
    // error itself is then not stored).
    double errorSum = 0.0;
    for (std::int32_t i = l - c + 1; i <= l; ++i)
        errorSum += std::fabs(a[i] - f[i]);
    const bool errorsFit = std::isfinite(errorSum / c);
    const double mae = errorsFit ? meanAbsoluteError(series, l, c) : 0.0;
    double sum = 0.0;
    for (std::int32_t i = l - c + 1; i <= l; ++i)
        sum += std::fabs(a[i]);
    double m = sum / c;
    if (!std::isfinite(m)) {
        // The magnitudes' sum overflowed: each divided by the count first.
        m = 0.0;
        for (std::int32_t i = l - c + 1; i <= l; ++i)
            m += std::fabs(a[i]) / c;
    }
    double result = m == 0.0 ? 0.0 : mae / m;
    if (!errorsFit && m != 0.0) {
        const ScaledErrors scaled(a, f, l - c + 1, c);
        const std::int32_t e = binaryExponent(m);
        result = finiteResult(unscaled((scaled.absoluteSum() / c) / std::ldexp(m, -e), scaled.exponent - e),
                              QD_SOURCE_PATH, __LINE__);
    }
    storeCachedStatistic(series, QD_STANDARDIZED_MAE, l, c, 0, result);
    return result;
}

}  // namespace qd
