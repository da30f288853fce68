#include "SeriesCompute/SeriesComputeCovariance.h"

#include <cmath>
#include <cstdint>

#include "Matrix/MVRBaseException.h"
#include "Matrix/QuantityTypes.h"
#include "SeriesCompute/PrecisionRules.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeCovariance";

// The sum of the products of the scaled deviations of the two ranges.
double scaledCrossSum(const ScaledDeviations& a, const ScaledDeviations& b, std::int32_t first, std::int32_t last)
{
    double sum = 0.0;
    for (std::int32_t i = first; i <= last; ++i)
        sum += a(i) * b(i);
    return sum;
}

// QD_LAST and QD_ALL against the shorter of the two series.
void resolvePairRange(const Series& a, const Series& b, std::int32_t& last, std::int32_t& count)
{
    const std::int32_t shorter = a.numObservations() < b.numObservations() ? a.numObservations() : b.numObservations();
    if (last == QD_LAST)
        last = shorter - 1;
    if (count == QD_ALL)
        count = shorter;
}

// The range checks of a pair, on a resolved range.
void checkPairRange(const Series& a, const Series& b, std::int32_t last, std::int32_t count)
{
    if (last < 0)
        qdThrow(QD_SOURCE_PATH, 41, ErrorCode::NegativeIndex);
    if (count < 1)
        qdThrow(QD_SOURCE_PATH, 44, ErrorCode::IllegalNumHistoricalValues);
    if (last >= a.numObservations())
        qdThrow(QD_SOURCE_PATH, 47, ErrorCode::OutOfBounds);
    if (last - count + 1 < 0)
        qdThrow(QD_SOURCE_PATH, 51, ErrorCode::NotEnoughHistoricalData);
    if (last >= b.numObservations())
        qdThrow(QD_SOURCE_PATH, 54, ErrorCode::OutOfBounds);
    if (count == 1)
        qdThrow(QD_SOURCE_PATH, 57, ErrorCode::DividedByZero);
}

// The sums of the products of a range's deviations from the two means:
// of a with b, of a with itself and of b with itself, from the plain
// deviations, and whether those can be trusted: no sum overflowed and
// neither mean drifted from its values (a range of large values with a
// small spread, whose rounded mean is off by more than rounding against
// that spread; the variance then takes the scaled deviations, and so must
// every sum that is set against it).
struct PairSums {
    double ab = 0.0;
    double aa = 0.0;
    double bb = 0.0;
    bool plain = false;
};

PairSums plainPairSums(Series& a, Series& b, std::int32_t last, std::int32_t count)
{
    const std::int32_t first = last - count + 1;
    const double ma = meanOfValues(a, last, count);
    const double mb = meanOfValues(b, last, count);
    PairSums sums;
    double driftA = 0.0;
    double spreadA = 0.0;
    double driftB = 0.0;
    double spreadB = 0.0;
    for (std::int32_t i = first; i <= last; ++i) {
        const double da = a.observation(i).value - ma;
        const double db = b.observation(i).value - mb;
        sums.ab += da * db;
        sums.aa += da * da;
        sums.bb += db * db;
        driftA += da;
        spreadA += std::fabs(da);
        driftB += db;
        spreadB += std::fabs(db);
    }
    sums.plain = std::isfinite(sums.ab) && std::isfinite(spreadA) && std::isfinite(spreadB) &&
                 !deviationsDrift(driftA, spreadA) && !deviationsDrift(driftB, spreadB);
    return sums;
}

// The covariance of a checked range; +-Inf or NaN when a double cannot
// hold it.
double covarianceValue(Series& a, Series& b, std::int32_t last, std::int32_t count)
{
    const PairSums sums = plainPairSums(a, b, last, count);
    const double result = sums.ab / (count - 1);
    if (sums.plain && std::isfinite(result))
        return result;
    const std::int32_t first = last - count + 1;
    const ScaledDeviations da(a.values(0), first, count);
    const ScaledDeviations db(b.values(0), first, count);
    return unscaled(scaledCrossSum(da, db, first, last) / (count - 1), da.exponent + db.exponent);
}

// sab / sqrt(saa sbb), no larger than 1 in magnitude: for a range with
// itself (saa, sbb and sab the same sum) exactly 1, as sqrt(s s) is s.
double correlationOfSums(double sab, double saa, double sbb)
{
    const double product = saa * sbb;
    const double root = squareSumNeedsCare(product) ? std::sqrt(saa) * std::sqrt(sbb) : std::sqrt(product);
    const double r = sab / root;
    return std::fmax(-1.0, std::fmin(1.0, r));
}

}  // namespace

double SeriesComputeCovariance(Series& a, Series& b, std::int32_t last, std::int32_t count)
{
    resolvePairRange(a, b, last, count);
    checkPairRange(a, b, last, count);
    return finiteResult(covarianceValue(a, b, last, count), QD_SOURCE_PATH, __LINE__);
}

double correlation(Series& a, Series& b, std::int32_t last, std::int32_t count)
{
    resolvePairRange(a, b, last, count);
    checkPairRange(a, b, last, count);
    // A constant range (all its values equal, whatever their unit or level)
    // has no correlation; values that differ at all are data.
    const std::int32_t first = last - count + 1;
    if (rangeIsConstant(a.values(0) + first, count) || rangeIsConstant(b.values(0) + first, count))
        return 0.0;
    // The three sums from the same deviations (of exactly this range), so
    // that a series with itself, or with a copy, has correlation 1 exactly:
    // the plain deviations where they can be trusted, else the scaled ones
    // (large values with a small spread, sums beyond a double, squares
    // below its normal range).
    const PairSums sums = plainPairSums(a, b, last, count);
    if (sums.plain && !squareSumNeedsCare(sums.aa) && !squareSumNeedsCare(sums.bb))
        return correlationOfSums(sums.ab, sums.aa, sums.bb);
    const ScaledDeviations da(a.values(0), first, count);
    const ScaledDeviations db(b.values(0), first, count);
    return correlationOfSums(scaledCrossSum(da, db, first, last), da.powerSum(2), db.powerSum(2));
}

}  // namespace qd
