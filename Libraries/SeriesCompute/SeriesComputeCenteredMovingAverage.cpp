#include "SeriesCompute/SeriesComputeCenteredMovingAverage.h"

#include <cmath>
#include <utility>
#include <vector>

#include "Matrix/MVRBaseException.h"
#include "Matrix/QuantityTypes.h"
#include "SeriesCompute/SeriesCompute.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeCenteredMovingAverage";

// The averages of the values multiplied by 2^-exponent, scaled back, each
// with the index of the observation it belongs to, in the order written.
std::vector<std::pair<std::int32_t, double>> centeredAverages(const double* values, std::int32_t start,
                                                              std::int32_t last, std::int32_t L,
                                                              std::int32_t exponent)
{
    auto v = [values, exponent](std::int32_t i) { return exponent == 0 ? values[i] : std::ldexp(values[i], -exponent); };
    auto back = [exponent](double x) { return exponent == 0 ? x : unscaled(x, exponent); };
    const bool even = L % 2 == 0;
    const std::int32_t h = L / 2;
    std::vector<std::pair<std::int32_t, double>> written;
    double s = 0.0;
    for (std::int32_t i = start; i < start + L; ++i)
        s += v(i);
    if (!even) {
        written.emplace_back(start + h, back(s / L));
        for (std::int32_t i = start + 1; i <= last - L + 1; ++i) {
            s = s - v(i - 1) + v(i + L - 1);
            written.emplace_back(i + h, back(s / L));
        }
    } else {
        double previous = s / L;
        for (std::int32_t i = start + 1; i <= last - L + 1; ++i) {
            s = s - v(i - 1) + v(i + L - 1);
            const double m = s / L;
            written.emplace_back(i + h - 1, back((m + previous) * 0.5));
            previous = m;
        }
    }
    return written;
}

bool allFinite(const std::vector<std::pair<std::int32_t, double>>& written)
{
    for (const auto& w : written)
        if (!std::isfinite(w.second))
            return false;
    return true;
}
}  // namespace

double SeriesComputeCenteredMovingAverage(Series& series, std::int32_t last, std::int32_t count,
                                          std::int32_t seasonalLength)
{
    resolveSeriesRange(series, last, count);
    checkSeriesRange(series, last, count, 1);
    const std::int32_t L = seasonalLength;
    if (L < 1)
        qdThrow(QD_SOURCE_PATH, 52, ErrorCode::InvalidSeasonalLength);
    const bool even = L % 2 == 0;
    if (count < (even ? L + 1 : L))
        qdThrow(QD_SOURCE_PATH, 56, ErrorCode::IllegalNumHistoricalValues);
    const double* v = series.values(0);
    const std::int32_t start = last - count + 1;
    std::vector<std::pair<std::int32_t, double>> written = centeredAverages(v, start, last, L, 0);
    if (!allFinite(written)) {
        // A window sum beyond a double: the same on the values scaled by a
        // power of two below 1, so that no sum overflows. Values that are
        // not finite have no average: refused before any is written.
        written = centeredAverages(v, start, last, L, binaryExponent(largestMagnitude(v, start, last + 1)));
        if (!allFinite(written))
            qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::DividedByZero);
    }
    for (const auto& w : written)
        series.observation(w.first).storedResults.store(QD_CENTERED_MOVING_AVERAGE, w.second);
    return written.empty() ? 0.0 : written.back().second;
}

}  // namespace qd
