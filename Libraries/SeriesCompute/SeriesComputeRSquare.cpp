#include <cmath>

#include "SeriesCompute/FitCriteria.h"
#include "SeriesCompute/PrecisionRules.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/StatisticsCache.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeRSquare";
}  // namespace

double computeRSquare(Series& series, std::int32_t last, std::int32_t count)
{
    resolveSeriesRange(series, last, count);
    checkSeriesRange(series, last, count, 1);
    double cached = 0.0;
    if (lookupCachedStatistic(series, QD_R_SQUARE, last, count, 0, StatisticInputs::VALUES_AND_FORECASTS, cached))
        return cached;
    const std::int32_t first = last - count + 1;
    // Values or fitted values beyond a double (or not numbers) have no
    // spread or error to compare: refused, never read as no spread.
    const double* values = series.values(0);
    const double* fitted = series.forecastValues(0);
    for (std::int32_t i = first; i <= last; ++i)
        if (!std::isfinite(values[i]) || !std::isfinite(fitted[i]))
            qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::DividedByZero);
    double sse = sumSquaredError(series, last, count);
    double ssd = sumSquaredDeviation(series, last, count);
    if (squareSumNeedsCare(sse) || squareSumNeedsCare(ssd)) {
        // Sums whose squares overflow or fall below the normal range: both on
        // the values scaled by the power of two of their deviations, the
        // errors brought to the same power.
        const ScaledDeviations deviations(series.values(0), first, count);
        const ScaledErrors errors(series.values(0), series.forecastValues(0), first, count);
        ssd = deviations.powerSum(2);
        sse = std::ldexp(errors.powerSum(2), 2 * (errors.exponent - deviations.exponent));
    }
    double r2 = 0.0;
    // Equal values leave nothing to explain; values that differ at all are
    // data, however small their spread against their level. Fitted values
    // within the rounding of the values explain them all.
    if (rangeIsConstant(values + first, count)) {
        r2 = 0.0;
    } else if (rangeFitsExactly(series, last, count)) {
        r2 = 1.0;
    } else {
        r2 = 1.0 - sse / ssd;
        if (r2 < 0.0)
            r2 = 0.0;
    }
    storeCachedStatistic(series, QD_R_SQUARE, last, count, 0, r2);
    return r2;
}

double SeriesComputeRSquare::compute(Series& series)
{
    return computeRSquare(series, last, count);
}

}  // namespace qd
