// One compute object is applied to every series of a matrix. Whatever it
// resolves for one series (the range, the bounds, a fitted constant, a
// detected length) must not carry over to the next: the second series of a
// matrix gets exactly what it gets alone. A table over the forecasting
// methods and the series statistics that the matrix members run, each with
// the arguments its member passes.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComputeTestSupport.h"
#include "Matrix/Matrix.h"
#include "Matrix/MatrixOpApplySeriesCompute.h"
#include "Matrix/MatrixOpApplySeriesForecast.h"
#include "Matrix/SeriesOpApplySeriesCompute.h"
#include "SeriesCompute/SeriesComputeApplyDecompositionIndex.h"
#include "SeriesCompute/SeriesComputeChiSquare.h"
#include "SeriesCompute/SeriesComputeCochraneOrcutt.h"
#include "SeriesCompute/SeriesComputeConfidenceInterval.h"
#include "SeriesCompute/SeriesComputeCreateDecompositionIndex.h"
#include "SeriesCompute/SeriesComputeCumulativeMAPE.h"
#include "SeriesCompute/SeriesComputeFourier.h"
#include "SeriesCompute/SeriesComputeHistogram.h"
#include "SeriesCompute/SeriesComputeRollingMAPE.h"
#include "SeriesCompute/SeriesComputeSafetyStock.h"
#include "SeriesCompute/SeriesComputeStandardizedMAE.h"
#include "SeriesCompute/SeriesForecastAdaptiveExponentialSmoothing.h"
#include "SeriesCompute/SeriesForecastAverage.h"
#include "SeriesCompute/SeriesForecastBassModel.h"
#include "SeriesCompute/SeriesForecastBoxJenkinsNew.h"
#include "SeriesCompute/SeriesForecastCroston.h"
#include "SeriesCompute/SeriesForecastDoubleExponentialSmoothingBrown.h"
#include "SeriesCompute/SeriesForecastDoubleExponentialSmoothingHolt.h"
#include "SeriesCompute/SeriesForecastExponentialSmoothing.h"
#include "SeriesCompute/SeriesForecastLaggedForecast.h"
#include "SeriesCompute/SeriesForecastLinearRegression.h"
#include "SeriesCompute/SeriesForecastMovingAverage.h"
#include "SeriesCompute/SeriesForecastNewProductCurve.h"
#include "SeriesCompute/SeriesForecastNewProductOptimizedCurve.h"
#include "SeriesCompute/SeriesForecastSelvane.h"
#include "SeriesCompute/SeriesForecastSlowMovingDemand.h"
#include "SeriesCompute/SeriesForecastTripleExponentialSmoothingBrown.h"
#include "SeriesCompute/SeriesForecastTripleExponentialSmoothingWinters.h"
#include "SeriesCompute/SeriesForecastWeightedMovingAverage.h"
#include "SeriesCompute/SeriesStatistics.h"

namespace {

// The first series: short and small, so that anything resolved from it
// (its last index, its floor and ceiling, its level) is wrong for the
// second.
const std::vector<double> kFirst = {2.0, 3.5, 3.0, 2.5, 4.0, 5.0, 4.5, 3.5, 4.0, 5.5, 6.0, 5.0, 4.5, 6.5,
                                    7.0, 6.0, 5.5, 7.5, 8.0, 7.0, 6.5, 8.5, 9.0, 8.0, 7.5, 9.5, 10.0};

// The second: the first four years of the airline series.
const std::vector<double> kSecond = {112, 118, 132, 129, 121, 135, 148, 148, 136, 119, 104, 118,
                                     115, 126, 141, 135, 125, 149, 170, 170, 158, 133, 114, 140,
                                     145, 150, 178, 163, 172, 178, 199, 199, 184, 162, 146, 166,
                                     171, 180, 193, 181, 183, 218, 230, 242, 209, 191, 172, 194};

// Equality for comparing results, where two NaNs count as the same so that a result left undefined
// in both runs does not fail; 0.0 and -0.0 are equal under ==, so a sign of zero is not checked.
bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Every value, origin type, observation result and series result of b
// equals a's.
void expectSameSeries(const Series& a, const Series& b)
{
    // ASSERT returns from this void function on a size mismatch, so the loop below never indexes
    // past the end of b.
    ASSERT_EQ(a.numObservations(), b.numObservations());
    for (std::int32_t i = 0; i < a.numObservations(); ++i) {
        const Observation& x = a.observation(i);
        const Observation& y = b.observation(i);
        EXPECT_TRUE(same(x.value, y.value)) << "value " << i << ": " << x.value << " vs " << y.value;
        EXPECT_EQ(x.originType, y.originType) << i;
        // Observation result types 0 through 36 are probed one by one; the lookup status must
        // agree first (found in one but not the other fails), and values are compared only when
        // both are found.
        for (std::int32_t t = 0; t <= 36; ++t) {
            double u = 0.0, v = 0.0;
            const std::int32_t su = x.storedResults.lookup(t, u);
            const std::int32_t sv = y.storedResults.lookup(t, v);
            EXPECT_EQ(su, sv) << "observation " << i << " type " << t;
            if (su == QD_QUANTITY_FOUND && sv == QD_QUANTITY_FOUND) {
                EXPECT_TRUE(same(u, v)) << "observation " << i << " type " << t << ": " << u << " vs " << v;
            }
        }
    }
    // The single-valued series results, checked the same way over the range SeriesQC declares for
    // them.
    for (std::int32_t t = SeriesQC::FIRST_SINGLE; t <= SeriesQC::LAST_SINGLE; ++t) {
        double u = 0.0, v = 0.0;
        const std::int32_t su = a.storedResults.lookup(t, u);
        const std::int32_t sv = b.storedResults.lookup(t, v);
        EXPECT_EQ(su, sv) << "series type " << t;
        if (su == QD_QUANTITY_FOUND && sv == QD_QUANTITY_FOUND) {
            EXPECT_TRUE(same(u, v)) << "series type " << t << ": " << u << " vs " << v;
        }
    }
    // Multiple-valued results: both present or both absent, then equal capacity and, slot by slot,
    // the same type and value. The ASSERTs stop the function before q is dereferenced when only p
    // exists or the capacities differ.
    for (std::int32_t t = SeriesQC::FIRST_MULTIPLE; t <= SeriesQC::LAST_MULTIPLE; ++t) {
        const QuantitySlots* p = a.storedResults.multiple(t);
        const QuantitySlots* q = b.storedResults.multiple(t);
        ASSERT_EQ(p == nullptr, q == nullptr) << "series type " << t;
        if (p == nullptr)
            continue;
        ASSERT_EQ(p->capacity(), q->capacity()) << "series type " << t;
        for (std::int32_t k = 0; k < p->capacity(); ++k) {
            EXPECT_EQ(p->slot(k).type, q->slot(k).type) << "series type " << t << " slot " << k;
            EXPECT_TRUE(same(p->slot(k).value, q->slot(k).value)) << "series type " << t << " slot " << k;
        }
    }
    // The per-series fields a compute object resolves; a value left over from series 0 would show
    // up here as well as in the results.
    EXPECT_EQ(a.forecastMethodNumber, b.forecastMethodNumber);
    EXPECT_EQ(a.seasonalLength, b.seasonalLength);
    EXPECT_EQ(a.decompositionType, b.decompositionType);
}

// Series 0 gets kFirst and series 1 gets kSecond, so index 1 is always the series that follows
// another in the matrix.
void fillTwoSeries(Matrix& m)
{
    for (double v : kFirst)
        m.addObservation(0, v, QD_SUPPLIED, FdCString());
    for (double v : kSecond)
        m.addObservation(1, v, QD_SUPPLIED, FdCString());
}

// A named way to build a fresh compute object of the interface Base.
template <class Base>
struct Case {
    // Label shown by SCOPED_TRACE when a case fails.
    const char* name;
    // Called once per object needed; each call must give a new object so that nothing resolved in
    // one run is kept for another.
    std::function<std::unique_ptr<Base>()> make;
};

// The lambda captures the arguments by value, so every call builds a new T from the same
// arguments; the forecast test calls it three times per case.
template <class Base, class T, class... A>
std::function<std::unique_ptr<Base>()> maker(A... arguments)
{
    return [=] { return std::unique_ptr<Base>(new T(arguments...)); };
}

// Fixes the base to SeriesForecast so that the table entries need only name the method and its
// arguments.
template <class T, class... A>
std::function<std::unique_ptr<SeriesForecast>()> forecast(A... arguments)
{
    return maker<SeriesForecast, T>(arguments...);
}

// The same for the statistics table, with SeriesCompute as the base.
template <class T, class... A>
std::function<std::unique_ptr<SeriesCompute>()> statistic(A... arguments)
{
    return maker<SeriesCompute, T>(arguments...);
}

// The members of both matrix classes that forecast every series, with
// their automation defaults (and a second set of arguments where the
// defaults would not fit or would hide what is resolved).
const Case<SeriesForecast> kForecasts[] = {
    {"exponential smoothing", forecast<SeriesForecastExponentialSmoothing>(0, -3.0, 2, false, 0.0)},
    {"exponential smoothing, zero demand", forecast<SeriesForecastExponentialSmoothing>(-2, 0.3, 2, true, 5.0)},
    {"adaptive smoothing", forecast<SeriesForecastAdaptiveExponentialSmoothing>(0, -3.0, 2)},
    {"Brown's double", forecast<SeriesForecastDoubleExponentialSmoothingBrown>(0, 2, -3.0)},
    {"Holt", forecast<SeriesForecastDoubleExponentialSmoothingHolt>(0, 2, -3.0, -3.0)},
    {"Brown's triple", forecast<SeriesForecastTripleExponentialSmoothingBrown>(0, 2, -3.0)},
    {"Holt-Winters", forecast<SeriesForecastTripleExponentialSmoothingWinters>(0, -3, 2, -3.0, -3.0, -3.0, 2)},
    {"Holt-Winters, length 12", forecast<SeriesForecastTripleExponentialSmoothingWinters>(0, 12, 2, -3.0, -3.0,
                                                                                         -3.0, 1)},
    {"moving average", forecast<SeriesForecastMovingAverage>(-2, -1, 2)},
    {"moving average, window 4", forecast<SeriesForecastMovingAverage>(-2, 4, 2)},
    {"weighted moving average", forecast<SeriesForecastWeightedMovingAverage>(-2, -1, 2)},
    {"linear regression", forecast<SeriesForecastLinearRegression>(-2, -1, 2, true, 0.0, false, 0.0, 0.0)},
    {"linear regression, confidence", forecast<SeriesForecastLinearRegression>(-2, -1, 2, true, 0.95, false, 0.0,
                                                                                0.0)},
    {"linear regression, given line", forecast<SeriesForecastLinearRegression>(-2, -1, 2, true, 0.0, true, 1.5,
                                                                                2.0)},
    {"average", forecast<SeriesForecastAverage>(-2, -1, 2)},
    {"Bass", forecast<SeriesForecastBassModel>(-2, -1, 2, 0.03, 0.38, 100.0)},
    {"lagged forecast", forecast<SeriesForecastLaggedForecast>(0, 2, 3)},
    {"Box-Jenkins", forecast<SeriesForecastBoxJenkinsNew>(-2, -1, 2, -3, -3, -3, -3, -3, -3, -3, 0, true, 2)},
    {"Box-Jenkins, detected season", forecast<SeriesForecastBoxJenkinsNew>(-2, -1, 2, -3, -3, -3, -3, -3, -3, -3, -3,
                                                                            true, 2)},
    {"Croston", forecast<SeriesForecastCroston>(0, 2, -3.0)},
    {"Gompertz", forecast<SeriesForecastNewProductCurve>(-2, -1, 2, -3.0, -3.0, 2, 1)},
    {"Gompertz, fixed ceiling", forecast<SeriesForecastNewProductCurve>(-2, -1, 2, -3.0, -3.0, 1, 1)},
    {"logistic", forecast<SeriesForecastNewProductCurve>(-2, -1, 2, -3.0, -3.0, 2, 2)},
    {"logistic, fixed ceiling", forecast<SeriesForecastNewProductCurve>(-2, -1, 2, -3.0, -3.0, 1, 2)},
    {"probit", forecast<SeriesForecastNewProductCurve>(-2, -1, 2, -3.0, -3.0, 2, 3)},
    {"probit, fixed ceiling", forecast<SeriesForecastNewProductCurve>(-2, -1, 2, -3.0, -3.0, 1, 3)},
    {"optimised curve", forecast<SeriesForecastNewProductOptimizedCurve>(-2, -1, 2, -3.0, -3.0, 2, nullptr)},
    {"optimised curve, fixed ceiling", forecast<SeriesForecastNewProductOptimizedCurve>(-2, -1, 2, -3.0, -3.0, 1,
                                                                                        nullptr)},
    {"selection", forecast<SeriesForecastSelvane>(0, 2, 2024, -3, 1, 0, -3)},
    // Every period its own class: the number of classes is the history's.
    {"slow-moving demand, seasonal classes",
     forecast<SeriesForecastSlowMovingDemand>(0, 2, 1, -1, true, 1.0, 0.25, 3.0, 1, 5, 5.0, 2, 30, true, 1, 30, 1,
                                              2.0, 0.875, 1)},
    {"slow-moving demand, buckets", forecast<SeriesForecastSlowMovingDemand>(0, 2, 2, -1, true, 1.0, 0.25, 3.0, 1, 5,
                                                                             5.0, 2, 30, true, 1, 30, 1, 30.0,
                                                                             0.875, 1)},
};

// The slow-moving demand draws from its own generator, which has moved on
// by the time the matrix reaches the second series: the series alone
// starts from where the first series left it.
const std::uint32_t kSeed = 12345u;

// Only the slow-moving demand has a generator state to set; for every other method this does
// nothing.
void seed(SeriesForecast& method, std::uint32_t state)
{
    if (auto* smd = dynamic_cast<SeriesForecastSlowMovingDemand*>(&method))
        smd->setRandomState(state);
}

std::uint32_t stateAfter(SeriesForecast& method)
{
    // Gives 0 for methods without a generator, which seed then ignores, so the forecast test can
    // treat all cases alike.
    auto* smd = dynamic_cast<SeriesForecastSlowMovingDemand*>(&method);
    return smd != nullptr ? smd->randomState() : 0u;
}

}  // namespace

// Each case runs one method object over a two-series matrix, then runs new objects on each series
// alone and compares: series 0 against kFirst alone, and series 1 against kSecond alone.
TEST(MatrixReuse, EveryForecastFitsTheSecondSeriesAsAlone)
{
    for (const Case<SeriesForecast>& c : kForecasts) {
        SCOPED_TRACE(c.name);
        Matrix m;
        fillTwoSeries(m);
        // One object for both series of the matrix: this is the reuse under test.
        std::unique_ptr<SeriesForecast> method = c.make();
        seed(*method, kSeed);
        m.setDirty(true, true);
        MatrixOpApplySeriesForecast op(*method);
        // An ASSERT failure returns from the whole test, so the remaining cases in the table are
        // skipped.
        ASSERT_NO_THROW(m.apply(op));

        Series first;
        fillSeries(first, kFirst);
        // A new object seeded like the matrix's one, so the lone run of the first series draws the
        // same numbers as the matrix did.
        std::unique_ptr<SeriesForecast> before = c.make();
        seed(*before, kSeed);
        // This must run before stateAfter(*before) is read, since the generator state the second
        // series needs is the one left after the first series.
        applyForecast(first, *before);
        expectSameSeries(m.series(0), first);

        Series second;
        fillSeries(second, kSecond);
        std::unique_ptr<SeriesForecast> alone = c.make();
        // In the matrix, the second series starts from the state the first left behind; seeding
        // with that state makes the lone run start where the matrix run did.
        seed(*alone, stateAfter(*before));
        applyForecast(second, *alone);
        // Any value, bound or length resolved from the short first series and kept for the second
        // makes this comparison fail.
        expectSameSeries(m.series(1), second);
    }
}

namespace {

// The statistics the matrix members run over every series (defaults: the
// whole series up to its last observation).
const Case<SeriesCompute> kStatistics[] = {
    {"mean", statistic<SeriesComputeMean>(-2, -1)},
    {"Fourier", statistic<SeriesComputeFourier>(-2, -1)},
    {"histogram", statistic<SeriesComputeHistogram>(-2, -1, 5, false, 0.0, 0.0, 1)},
    {"safety stock", statistic<SeriesComputeSafetyStock>(-2, -1, 2.0, 0.9, 2, 1, true)},
    {"safety stock per observation", statistic<SeriesComputeSafetyStock>(-2, -1, 2.0, 0.9, 1, 3, true)},
    {"service level", statistic<SeriesComputeServiceLevel>(-2, -1, 2.0, 10.0, 2, 1, true)},
    {"confidence interval", statistic<SeriesComputeConfidenceInterval>(20, 10, 0.9)},
    {"decomposition index", statistic<SeriesComputeCreateDecompositionIndex>(-2, -1, 12, 2, false)},
    {"decomposition index, detected length", statistic<SeriesComputeCreateDecompositionIndex>(-2, -1, -3, 2, false)},
    {"chi-square", statistic<SeriesComputeChiSquare>(-2, -1, -3, true)},
    {"Cochrane-Orcutt", statistic<SeriesComputeCochraneOrcutt>(-2, -1)},
    {"rolling MAPE", statistic<SeriesComputeRollingMAPE>(-2, -1)},
    {"cumulative MAPE", statistic<SeriesComputeCumulativeMAPE>(-2, -1)},
    {"standardized MAE", statistic<SeriesComputeStandardizedMAE>(-2, -1)},
};

// Both series forecast by exponential smoothing first, so that the error
// statistics have errors to measure.
void prepare(Series& series)
{
    // Constructed with the same arguments on every call, so every series is prepared identically
    // in both matrices and the error statistics measure the same errors.
    SeriesForecastExponentialSmoothing method(0, 0.3, 1, false, 0.0);
    applyForecast(series, method);
}

}  // namespace

// Statistics are compared through the same applier on both sides, a two-series matrix against a
// one-series matrix, so that only carry-over between series can make them differ.
TEST(MatrixReuse, EveryStatisticMeasuresTheSecondSeriesAsAlone)
{
    for (const Case<SeriesCompute>& c : kStatistics) {
        SCOPED_TRACE(c.name);
        Matrix m;
        fillTwoSeries(m);
        // Both series get forecasts before the statistic runs, so that the first series' errors
        // are computed and could leak into the second.
        prepare(m.series(0));
        prepare(m.series(1));
        std::unique_ptr<SeriesCompute> compute = c.make();
        m.setDirty(true, true);
        MatrixOpApplySeriesCompute op(*compute);
        // An ASSERT failure here ends the test and skips the remaining cases.
        ASSERT_NO_THROW(m.apply(op));

        // Alone: the only series of a matrix, through the same applier.
        Matrix one;
        for (double v : kSecond)
            one.addObservation(0, v, QD_SUPPLIED, FdCString());
        prepare(one.series(0));
        // A new object, never run on kFirst, gives the reference for what the second series gets
        // alone.
        std::unique_ptr<SeriesCompute> alone = c.make();
        one.setDirty(true, true);
        MatrixOpApplySeriesCompute single(*alone);
        one.apply(single);
        // Series 1 of the shared matrix against the only series of the lone matrix.
        expectSameSeries(m.series(1), one.series(0));
    }
}

// The decomposition index created for every series, then applied to every
// series: each series gets its own factors.
TEST(MatrixReuse, DecompositionIndexAppliedToEverySeries)
{
    // The index is created for each series and then applied to each; if series 1 received factors
    // from series 0, its values would differ from the lone run below.
    Matrix m;
    fillTwoSeries(m);
    SeriesComputeCreateDecompositionIndex create(-2, -1, 12, 2, false);
    MatrixOpApplySeriesCompute createOp(create);
    m.setDirty(true, true);
    // Creation must run over the whole matrix before the apply step, which reads the index that
    // each series has stored.
    m.apply(createOp);
    SeriesComputeApplyDecompositionIndex apply(-2, -1, 2);
    MatrixOpApplySeriesCompute applyOp(apply);
    // The matrix is marked dirty again between the two passes, and the lone series below is marked
    // dirty at the same point.
    m.setDirty(true, true);
    ASSERT_NO_THROW(m.apply(applyOp));

    Series second;
    fillSeries(second, kSecond);
    // New create and apply objects for the lone series, so that nothing resolved in the matrix run
    // reaches the reference.
    SeriesComputeCreateDecompositionIndex create2(-2, -1, 12, 2, false);
    // The single-series applier is used here, so the reference does not pass through any matrix.
    SeriesOpApplySeriesCompute createSingle(create2);
    createSingle.apply(second);
    SeriesComputeApplyDecompositionIndex apply2(-2, -1, 2);
    SeriesOpApplySeriesCompute applySingle(apply2);
    second.setDirty(true, true);
    // Creation then application on one series gives the factors that series 1 of the matrix must
    // match.
    applySingle.apply(second);
    expectSameSeries(m.series(1), second);
}
