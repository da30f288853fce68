#include <cmath>

#include "SeriesCompute/FitCriteria.h"
#include "SeriesCompute/PrecisionRules.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/StatisticsCache.h"

namespace qd {

double computeRSquare(Series& series, std::int32_t last, std::int32_t count)
{
    resolveSeriesRange(series, last, count);
    checkSeriesRange(series, last, count, 1);
    double cached = 0.0;
    if (lookupCachedStatistic(series, QD_R_SQUARE, last, count, 0, StatisticInputs::VALUES_AND_FORECASTS, cached))
        return cached;
    double sse = sumSquaredError(series, last, count);
    double ssd = sumSquaredDeviation(series, last, count);
    double level = largestMagnitude(series, last, count);
    if (squareSumNeedsCare(sse) || squareSumNeedsCare(ssd)) {
        // Sums whose squares overflow or fall below the normal range: both on
        // the values scaled by the power of two of their deviations, the
        // errors brought to the same power.
        const std::int32_t first = last - count + 1;
        const ScaledDeviations deviations(series.values(0), first, count);
        const ScaledErrors errors(series.values(0), series.forecastValues(0), first, count);
        ssd = deviations.powerSum(2);
        sse = std::ldexp(errors.powerSum(2), 2 * (errors.exponent - deviations.exponent));
        level = std::ldexp(level, -deviations.exponent);
    }
    double r2 = 0.0;
    // Values without variation (beyond the rounding of their level) leave
    // nothing to explain.
    if (!fitIsExact(ssd, count, level)) {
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
