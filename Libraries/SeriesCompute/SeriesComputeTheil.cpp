#include <algorithm>
#include <cmath>
#include <vector>

#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/StatisticsCache.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeTheil";
}

// Theil's U over the pairs of consecutive observations (i, i + 1) for
// i = last - count + 1 .. last: the relative errors of the forecasts of
// i + 1 against the relative changes of a no-change forecast.
double theilStatistic(Series& series, std::int32_t last, std::int32_t count)
{
    const std::int32_t n = series.numObservations();
    // The last pair needs observation last + 1.
    if (last == QD_LAST)
        last = n - 2;
    if (count == QD_ALL)
        count = n - 1;
    if (last < 0)
        qdThrow(QD_SOURCE_PATH, publishedLine(57), ErrorCode::NegativeIndex);
    if (last >= n - 1)
        qdThrow(QD_SOURCE_PATH, publishedLine(60), ErrorCode::OutOfBounds);
    if (count <= 1)
        qdThrow(QD_SOURCE_PATH, publishedLine(63), ErrorCode::IllegalNumHistoricalValues);
    if (last - count + 1 < 0)
        qdThrow(QD_SOURCE_PATH, publishedLine(66), ErrorCode::NotEnoughHistoricalData);

    const CacheRule rule{QD_THEIL, StatisticInputs::VALUES_AND_FORECASTS, CacheRule::noRangeCheck};
    return cachedStatistic(series, last, count, rule, [&](StatisticRange range) -> StatisticValue {
        const double* a = series.values(0);
        const std::int32_t first = range.first();
        // Values or forecasts that are not finite are refused; the
        // forecasts are those of observations first + 1 .. last + 1, and
        // without one there is no statistic.
        requireFinitePercentageOperands(a, a, first, range.last + 2, QD_SOURCE_PATH, __LINE__);
        std::vector<double> forecasts(static_cast<std::size_t>(range.count));
        for (std::int32_t i = first; i <= range.last; ++i) {
            double& forecast = forecasts[static_cast<std::size_t>(i - first)];
            if (series.observation(i + 1).storedResults.lookup(QD_FORECAST, forecast) != QD_QUANTITY_FOUND)
                return StatisticValue::notCached(0.0);
        }
        requireFinitePercentageOperands(forecasts.data(), forecasts.data(), 0, range.count, QD_SOURCE_PATH,
                                        __LINE__);
        // A pair counts when its base A[i] is not zero.
        std::vector<std::int32_t> counted;
        for (std::int32_t i = first; i <= range.last; ++i)
            if (!percentageBaseIsZero(a[i]))
                counted.push_back(i);
        double d = 0.0;
        for (std::int32_t i : counted) {
            const double change = relativeDifference(a[i + 1], a[i], a[i]);
            d += change * change;
        }
        // No relative change at all: the values of the counted pairs are
        // equal.
        if (d == 0.0)
            return StatisticValue::notCached(0.0);

        double numerator = 0.0;
        for (std::int32_t i : counted) {
            const double error = relativeDifference(forecasts[static_cast<std::size_t>(i - first)], a[i + 1], a[i]);
            numerator += error * error;
        }
        const double result = std::sqrt(numerator / d);
        if (std::isfinite(result) && !squareSumNeedsCare(d) && (numerator == 0.0 || !squareSumNeedsCare(numerator)))
            return result;
        // Terms or squares beyond a double, or squares below its normal
        // range: each sum on its own terms scaled by a power of two, the
        // largest below 1; sqrt(N / D) = sqrt(N' / D') 2^(eN - eD).
        std::int32_t eD = relativeDifferenceExponent(a[counted[0] + 1], a[counted[0]], a[counted[0]]);
        std::int32_t eN = eD;
        for (std::int32_t i : counted) {
            eD = std::max(eD, relativeDifferenceExponent(a[i + 1], a[i], a[i]));
            eN = std::max(eN, relativeDifferenceExponent(forecasts[static_cast<std::size_t>(i - first)], a[i + 1], a[i]));
        }
        double scaledD = 0.0;
        double scaledN = 0.0;
        for (std::int32_t i : counted) {
            const double change = scaledRelativeDifference(a[i + 1], a[i], a[i], eD);
            const double error = scaledRelativeDifference(forecasts[static_cast<std::size_t>(i - first)], a[i + 1], a[i], eN);
            scaledD += change * change;
            scaledN += error * error;
        }
        return finiteResult(unscaled(std::sqrt(scaledN / scaledD), eN - eD), QD_SOURCE_PATH, __LINE__);
    });
}

double SeriesComputeTheil::compute(Series& series)
{
    return theilStatistic(series, last, count);
}

} // namespace qd
