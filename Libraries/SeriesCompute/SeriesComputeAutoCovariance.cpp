#include <cmath>

#include "SeriesCompute/PrecisionRules.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeAutoCovariance";
}

// The sum of (A[i + lag] - m)(A[i] - m) over the range, divided by count
// (not by count - lag); 0 for a range of equal values. Deviations from a
// mean that they show to have drifted (a nearly constant range), and sums
// that overflow, are taken again from the corrected mean on the scaled
// values. Not cached.
double autocovariance(Series& series, std::int32_t last, std::int32_t count, std::int32_t lag)
{
    resolveSeriesRange(series, last, count);
    if (count == 0)
        qdThrow(QD_SOURCE_PATH, publishedLine(51), ErrorCode::IllegalNumHistoricalValues);
    if (lag < 0 || lag > count)
        qdThrow(QD_SOURCE_PATH, publishedLine(55), ErrorCode::IllegalNumLagValues);
    const double m = checkedMean(series, last, count);
    const double* a = series.values(0);
    const std::int32_t first = last - count + 1;
    if (rangeIsConstant(a + first, count))
        return 0.0;
    const LaggedDeviationSums plain = laggedDeviationSums(a, first, count, lag, m);
    const double result = plain.product / count;
    if (std::isfinite(result) && std::isfinite(plain.spread) && !deviationsDrift(plain.drift, plain.spread))
        return result;
    const ScaledDeviations scaled(a, first, count);
    return unscaled(scaled.laggedProductSum(lag) / count, 2 * scaled.exponent);
}

double SeriesComputeAutoCovariance::compute(Series& series)
{
    return finiteResult(autocovariance(series, last, count, numLagValues), QD_SOURCE_PATH, __LINE__);
}

} // namespace qd
