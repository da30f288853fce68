/*
 * Applies a stored seasonal decomposition index to a range of a series, which the constructor
 * fixes and each call resolves against the series. Each value, and each stored forecast, is
 * multiplied by the factor for its place in the season when the type is multiplicative, or has
 * that factor added when it is additive. The factors are read from the series' stored
 * QD_DECOMPOSITION_INDEX, and their count L is the season length. The series is marked dirty and
 * takes the decomposition type only after every observation in the range has been rewritten.
 */
#include "SeriesCompute/SeriesComputeApplyDecompositionIndex.h"

#include <vector>

#include "Matrix/MVRBaseException.h"
#include "Matrix/StoredValueCheck.h"
#include "SeriesCompute/DecompositionType.h"
#include "SeriesCompute/SeriesStatistics.h"

namespace qd {

namespace {

const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeApplyDecompositionIndex";

}  // namespace

SeriesComputeApplyDecompositionIndex::SeriesComputeApplyDecompositionIndex(std::int32_t last, std::int32_t count,
                                                                           std::int32_t decompType, bool)
    : SeriesCompute(last, count), decompType(decompType), numFactors(0)
{
}

double SeriesComputeApplyDecompositionIndex::compute(Series& series)
{
    // Resolved for this series only: the object runs over every series of
    // a matrix.
    std::int32_t last = this->last;
    std::int32_t count = this->count;
    // Any other type would add the factors of a multiplicative index.
    if (decompType != kAdditiveDecomposition && decompType != kMultiplicativeDecomposition)
        qdThrow(QD_SOURCE_PATH, 35, ErrorCode::IllegalDecompositionType);
    resolveSeriesRange(series, last, count);
    checkSeriesRange(series, last, count, 1);
    // L is the number of stored factors, so it sets the cycle without any separate season length;
    // a series with no created index fails here.
    const std::int32_t L = series.storedResults.count(static_cast<std::int16_t>(QD_DECOMPOSITION_INDEX));
    if (L <= 0)
        qdThrow(QD_SOURCE_PATH, 47, ErrorCode::NoDecompositionIndex);
    // numFactors keeps the last series' L after the call.
    numFactors = L;
    std::vector<double> factors(static_cast<std::size_t>(L), 0.0);
    for (std::int32_t j = 0; j < L; ++j)
        series.storedResults.lookupMultiple(QD_DECOMPOSITION_INDEX, j, factors[static_cast<std::size_t>(j)]);
    const bool multiplicative = decompType == kMultiplicativeDecomposition;
    const std::int32_t start = last - count + 1;
    auto applied = [&](std::int32_t i, double x) {
        // The factor follows the position from the range's first observation, not the absolute
        // index: with L = 4 and start = 10, observation 13 takes factor 3 and observation 14 takes
        // factor 0.
        const double f = factors[static_cast<std::size_t>((i - start) % L)];
        return multiplicative ? x * f : x + f;
    };
    // A value or forecast that the factors take beyond a double is refused
    // before anything changes.
    for (std::int32_t i = start; i <= last; ++i) {
        const Observation& o = series.observation(i);
        // The checks use the same lambda as the writes, so the checked result is exactly the value
        // that will be stored.
        requireFiniteValue(applied(i, o.value), QD_SOURCE_PATH, __LINE__);
        double forecast = 0.0;
        if (o.storedResults.lookup(QD_FORECAST, forecast) == QD_QUANTITY_FOUND)
            requireFiniteValue(applied(i, forecast), QD_SOURCE_PATH, __LINE__);
    }
    for (std::int32_t i = start; i <= last; ++i) {
        Observation& o = series.observation(i);
        o.value = applied(i, o.value);
        double forecast = 0.0;
        if (o.storedResults.lookup(QD_FORECAST, forecast) == QD_QUANTITY_FOUND)
            o.storedResults.store(QD_FORECAST, applied(i, forecast));
    }
    series.setDirty(true, true);
    series.decompositionType = decompType;
    return 0.0;
}

}  // namespace qd
