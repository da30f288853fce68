#include <cmath>
#include <limits>

#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeAutoCorrelation";
}

namespace {

// A range's sum of squared deviations q below count x (count x eps x M)^2,
// M the largest magnitude of the range, is within the rounding of the
// range's mean (whose error can reach count x eps x M): such deviations
// are noise, and the autocorrelations of the range are 0. The test is on
// q x 2^-2e, M = f x 2^e with f in [0.5, 1), so it holds at every scale.
bool deviationsAreNoise(double scaledSsd, std::int32_t count)
{
    const double noise = count * std::numeric_limits<double>::epsilon();
    return scaledSsd <= count * noise * noise;
}

}  // namespace

// The sum of (A[i] - m)(A[i + lag] - m) over the range, divided by the
// range's sum of squared deviations; 0 for a constant range and for one
// whose deviations are no larger than the rounding of its mean. Not cached.
double autocorrelation(Series& series, std::int32_t last, std::int32_t count, std::int32_t lag, double ssd)
{
    resolveSeriesRange(series, last, count);
    if (lag == QD_COMPUTE)
        lag = 1;
    else if (lag < 0 || lag > count)
        qdThrow(QD_SOURCE_PATH, publishedLine(64), ErrorCode::IllegalNumLagValues);
    double q = 0.0;
    if (ssd >= 0.0) {
        // A sum supplied by the caller skips the sum's own range check; the
        // range is checked all the same before anything is read.
        checkSeriesRange(series, last, count, 1);
        q = ssd;
    } else {
        q = sumSquaredDeviation(series, last, count);
    }
    const std::int32_t first = last - count + 1;
    const double* a = series.values(0);
    // Equal values have no deviations, however their mean rounds.
    double largest = 0.0;
    bool constant = true;
    for (std::int32_t i = first; i <= last; ++i) {
        largest = std::fmax(largest, std::fabs(a[i]));
        if (!(a[i] == a[first]))
            constant = false;
    }
    if (constant)
        return 0.0;
    const std::int32_t exponent = binaryExponent(largest);
    // A sum far below the squares' range has lost its digits to underflow:
    // it is taken again on the scaled values.
    if (std::isfinite(q) && q >= 0x1p-900) {
        if (deviationsAreNoise(std::ldexp(q, -2 * exponent), count))
            return 0.0;
        const double m = meanOfValues(series, last, count);
        double sum = 0.0;
        for (std::int32_t i = first; i <= last - lag; ++i)
            sum += (a[i] - m) * (a[i + lag] - m);
        if (std::isfinite(sum))
            return sum / q;
    }
    // A ratio free of scale: the same on the scaled deviations.
    const ScaledDeviations scaled(a, first, count);
    const double scaledSsd = scaled.powerSum(2);
    if (deviationsAreNoise(scaledSsd, count))
        return 0.0;
    double scaledSum = 0.0;
    for (std::int32_t i = first; i <= last - lag; ++i)
        scaledSum += scaled(i) * scaled(i + lag);
    return scaledSum / scaledSsd;
}

double SeriesComputeAutoCorrelation::compute(Series& series)
{
    return finiteResult(autocorrelation(series, last, count, numLagValues, -1.0), QD_SOURCE_PATH, __LINE__);
}

} // namespace qd
