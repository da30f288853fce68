#include <cmath>

#include "SeriesCompute/PrecisionRules.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeAutoCorrelation";
}

void requireLagWithinRange(std::int32_t lag, std::int32_t count)
{
    if (lag > count)
        qdThrow(QD_SOURCE_PATH, publishedLine(64), ErrorCode::IllegalNumLagValues);
}

// The sum of (A[i] - m)(A[i + lag] - m) over the range, divided by the
// range's sum of squared deviations; 0 for a range of equal values, and
// computed for any other, however small its spread against its level. Not
// cached.
double autocorrelation(Series& series, std::int32_t last, std::int32_t count, std::int32_t lag, double ssd)
{
    resolveSeriesRange(series, last, count);
    if (lag == QD_COMPUTE) {
        lag = 1;
    } else {
        if (lag < 0)
            qdThrow(QD_SOURCE_PATH, publishedLine(64), ErrorCode::IllegalNumLagValues);
        requireLagWithinRange(lag, count);
    }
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
    if (rangeIsConstant(a + first, count))
        return 0.0;
    // The plain deviations from the mean serve where their sums can be
    // trusted: no overflow, no products lost below the normal range (a sum
    // q far below the squares' range has lost its digits), and a mean that
    // the deviations confirm (the test of the sum of squared deviations q,
    // so that numerator and denominator agree).
    if (std::isfinite(q) && q >= 0x1p-900) {
        const double m = meanOfValues(series, last, count);
        const LaggedDeviationSums plain = laggedDeviationSums(a, first, count, lag, m);
        if (std::isfinite(plain.product) && !deviationsDrift(plain.drift, plain.spread))
            return plain.product / q;
    }
    // A ratio free of scale, on the deviations from the corrected mean.
    const ScaledDeviations scaled(a, first, count);
    const double scaledSsd = scaled.powerSum(2);
    // A value beyond a double (or not a number) leaves no spread to measure:
    // refused, never read as none.
    if (!std::isfinite(scaledSsd))
        qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::DividedByZero);
    if (scaledSsd == 0.0)
        return 0.0;
    return scaled.laggedProductSum(lag) / scaledSsd;
}

double SeriesComputeAutoCorrelation::compute(Series& series)
{
    return finiteResult(autocorrelation(series, last, count, numLagValues, -1.0), QD_SOURCE_PATH, __LINE__);
}

} // namespace qd
