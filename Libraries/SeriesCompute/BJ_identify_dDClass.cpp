/*
 * Differences a series in place and judges whether it is stationary, for the Box-Jenkins
 * identification. isStationary finds the autocorrelations of the series as it stands. It counts
 * the lags whose magnitude exceeds the boundary 1.96 / sqrt(m), among the leading lags and, for a
 * seasonal series, around each seasonal lag. It then asks whether those spikes decay steadily.
 * acfBoundary keeps the boundary of the last test for the caller, and the spike and decay counters
 * are also called directly by the order identification.
 */
#include "SeriesCompute/BJ_identify_dDClass.h"

#include <cmath>

#include "Matrix/MVRBaseException.h"
#include "Matrix/Observation.h"
#include "Matrix/QuantityTypes.h"
#include "SeriesCompute/PrecisionRules.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {

const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\BJ_identify_dDClass";

double absAt(const Series& v, std::int64_t k)
{
    return std::fabs(v.observation(static_cast<std::int32_t>(k)).value);
}

}  // namespace

BJ_identify_dDClass::BJ_identify_dDClass(std::int32_t numLagValues, std::int32_t S)
    : numLagValues(numLagValues), S(S), acfBoundary(0.0)
{
}

// Example: values 3, 5, 9 at lag 1 give 2, 4, and at lag 2 give 6; a lag of n or more gives none.
// The result is built apart, so a count under minimumLength throws with the series untouched.
void BJ_identify_dDClass::difference(Series& series, std::int32_t lag, std::int32_t minimumLength)
{
    const std::int64_t n = series.numObservations();
    const std::int64_t left = n - lag;
    Series result(left > 0 ? static_cast<std::int32_t>(left) : 0);
    for (std::int64_t i = 0; i < left; ++i)
        result.addObservation(series.observation(static_cast<std::int32_t>(i + lag)).value -
                                  series.observation(static_cast<std::int32_t>(i)).value,
                              QD_SUPPLIED, FdCString());
    if (result.numObservations() < minimumLength)
        qdThrow(QD_SOURCE_PATH, 118, ErrorCode::TooSmallAfterDifferencing);
    series.clearObservations();
    for (std::int32_t i = 0; i < result.numObservations(); ++i)
        series.addObservation(result.observation(i).value, QD_SUPPLIED, FdCString());
    // Each in-place edit makes the cached statistics of the old values
    // (mean, deviations, autocorrelations) meaningless.
    series.setDirty(true, true);
}

// Fewer than one difference is never judged constant; otherwise the last argument is
// 2^differences, e.g. 4 after two differences.
bool BJ_identify_dDClass::differencedIsConstant(Series& series, std::int32_t differences, double level)
{
    if (differences < 1)
        return false;
    return differencesAreRounding(series.values(0), series.numObservations(), level,
                                  std::ldexp(1.0, differences));
}

bool BJ_identify_dDClass::isStationary(Series& series, std::int32_t d, std::int32_t differences)
{
    const std::int32_t m = series.numObservations();
    // Example: m 100 gives a boundary of 0.196.
    acfBoundary = std::fabs(1.96 / std::sqrt(static_cast<double>(m)));
    // Constant differences have no autocorrelation, whatever their rounding
    // would correlate to.
    if (differencedIsConstant(series, differences, dataLevel))
        return true;
    Series acf(numLagValues);
    autocorrelationsToSeries(series, acf, QD_LAST, QD_ALL, numLagValues);
    std::vector<double> spikes;
    const std::int32_t k = leadingSpikes(acf, acfBoundary, S, numLagValues, true, spikes);
    const std::int32_t r = steadyDecay(spikes, k);
    // Not stationary when the seasonal check found spikes around nearly every seasonal lag (-1),
    // or when there are four or more leading spikes that do not decay steadily.
    if (k == -1 || (k >= 4 && r != 1))
        return false;
    if (S == 0)
        return true;
    // A seasonal series must also not have four or more seasonal spikes without steady decay.
    const std::int32_t k2 = seasonalSpikes(acf, S, d, acfBoundary, numLagValues);
    const std::int32_t r2 = seasonalDecay(acf, k2, S, d, acfBoundary, numLagValues);
    return !(k2 >= 4 && r2 != 1);
}

std::int32_t BJ_identify_dDClass::leadingSpikes(const Series& v, double b, std::int32_t S, std::int32_t N,
                                                bool seasonalCheck, std::vector<double>& spikeValues)
{
    const std::int64_t length = v.numObservations();
    spikeValues.clear();
    // The check looks at index i S - 1 and its neighbours while i S - 1 < N. Example: S 4 and N 12
    // examine c = -1, 3, 7, 11, four lags; with at most one of them quiet the result is -1.
    if (seasonalCheck && S > 0) {
        std::int32_t examined = 0;
        std::int32_t quiet = 0;
        for (std::int64_t i = 0;; ++i) {
            const std::int64_t c = i * S - 1;
            if (!(c < N))
                break;
            const bool spike = (c >= 0 && c < length && absAt(v, c) > b) ||
                               (c - 1 >= 0 && c - 1 < length && absAt(v, c - 1) > b) ||
                               (c + 1 >= 0 && c + 1 < length && c + 1 < N && absAt(v, c + 1) > b);
            ++examined;
            if (!spike)
                ++quiet;
        }
        if (examined > 2 && quiet <= 1)
            return -1;
    }
    // The leading window covers the first S entries of a seasonal series and all N of a plain one.
    const std::int64_t L = S >= 1 ? S : N;
    std::vector<std::int64_t> positions;
    for (std::int64_t j = 0; j < L && j < length; ++j) {
        if (absAt(v, j) > b) {
            positions.push_back(j);
            spikeValues.push_back(v.observation(static_cast<std::int32_t>(j)).value);
        }
    }
    // A plain series with one to four spikes drops those past index 3 from the end. Example:
    // positions 0, 1, 5 become 0, 1 and count 2.
    if (S == 0 && !positions.empty() && positions.size() <= 4) {
        while (!positions.empty() && positions.back() > 3) {
            positions.pop_back();
            spikeValues.pop_back();
        }
    }
    return static_cast<std::int32_t>(positions.size());
}

std::int32_t BJ_identify_dDClass::steadyDecay(const std::vector<double>& w, std::int32_t k)
{
    // Fewer than three spikes never count as decaying.
    if (k < 3 || w.size() < 2)
        return 0;
    const double w0 = std::fabs(w[0]);
    const double w1 = std::fabs(w[1]);
    // Example: magnitudes 0.9, 0.6, 0.3 with k 3 give t = 0.9 × 0.9 / 6 = 0.135; the one gap
    // checked, 0.3, exceeds it, so the result is 1. Any gap up to t, among at most five checked,
    // gives 0.
    const double t = 0.9 * (w0 >= w1 ? w0 : w1) / 6.0;
    const std::int32_t lastJ = k - 2 < 5 ? k - 2 : 5;
    for (std::int32_t j = 1; j <= lastJ && static_cast<std::size_t>(j + 1) < w.size(); ++j) {
        if (std::fabs(std::fabs(w[static_cast<std::size_t>(j)]) - std::fabs(w[static_cast<std::size_t>(j + 1)])) <= t)
            return 0;
    }
    return 1;
}

std::int32_t BJ_identify_dDClass::seasonalSpikes(const Series& v, std::int32_t S, std::int32_t d, double b,
                                                 std::int32_t N)
{
    if (N < 2)
        return 0;
    const std::int64_t length = v.numObservations();
    auto spikeAt = [&](std::int64_t k) { return k >= 0 && k < N && k < length && absAt(v, k) > b; };
    std::int32_t count = 0;
    for (std::int64_t i = 1; i < N; ++i) {
        // Seasonal lag i is centred at c = i S - d and counts once if c - 2, c - 1 or c is a
        // spike. Example: S 12, d 1 and N 36 check around 11, 23 and 35.
        const std::int64_t c = i * S - d;
        if (!(c - 1 < N))
            break;
        if (spikeAt(c - 1) || spikeAt(c - 2) || spikeAt(c))
            ++count;
    }
    return count;
}

std::int32_t BJ_identify_dDClass::seasonalDecay(const Series& v, std::int32_t k, std::int32_t S, std::int32_t d,
                                                double b, std::int32_t N)
{
    if (k < 3)
        return 0;
    const std::int64_t length = v.numObservations();
    auto spikeAt = [&](std::int64_t j) { return j >= 0 && j < N && j < length && absAt(v, j) > b; };
    std::vector<std::int64_t> positions;
    for (std::int64_t i = 1; i < N; ++i) {
        const std::int64_t c = i * S - d;
        if (!(c - 1 < N))
            break;
        // Each seasonal lag gives at most one position, preferring c - 1, then c, then c - 2.
        if (spikeAt(c - 1))
            positions.push_back(c - 1);
        else if (spikeAt(c))
            positions.push_back(c);
        else if (spikeAt(c - 2))
            positions.push_back(c - 2);
    }
    if (positions.empty())
        return 0;
    // The threshold is a sixth of the first position's magnitude; a gap up to it between
    // consecutive positions, from the second to the seventh, gives 0.
    const double t = absAt(v, positions[0]) / 6.0;
    for (std::size_t j = 1; j <= 5 && j + 1 < positions.size(); ++j) {
        if (std::fabs(absAt(v, positions[j]) - absAt(v, positions[j + 1])) <= t)
            return 0;
    }
    return 1;
}

}  // namespace qd
