// Box-Jenkins: the model's recursion and search, the identification, the
// forecast end to end on the airline series, and the t-test of the
// coefficients. Reference values: make_boxjenkins_reference.py.
#include <cmath>
#include <chrono>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "ComputeTestSupport.h"
#include "Matrix/Observation.h"
#include "Matrix/SeriesOpApplySeriesCompute.h"
#include "Matrix/SeriesOpApplySeriesForecast.h"
#include "SeriesCompute/BJ_identifyModelClass.h"
#include "SeriesCompute/BJ_identify_dDClass.h"
#include "SeriesCompute/BoxJenkinsModel.h"
#include "SeriesCompute/SeriesComputePACF.h"
#include "SeriesCompute/SeriesComputeLjungBox.h"
#include "SeriesCompute/SeriesComputeTtest.h"
#include "SeriesCompute/SeriesForecastBoxJenkinsNew.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"

namespace {

#include "BoxJenkinsReference.inc"
#include "BoxJenkinsValleyReference.inc"
#include "BoxJenkinsBoundReference.inc"
#include "SeriesStatsReference.inc"

const char* const kForecastFile = "Libraries\\SeriesCompute\\SeriesForecastBoxJenkinsNew";

// Relative closeness for values that pass through exp/log, whose last bit
// differs between C runtimes.
void expectClose(double actual, double expected, double relative, const char* what)
{
    EXPECT_NEAR(actual, expected, relative * std::fabs(expected)) << what;
}

std::vector<double> differencedLogAirline()
{
    std::vector<double> v;
    for (double x : kAirline)
        v.push_back(std::log(x));
    std::vector<double> d1;
    for (std::size_t i = 1; i < v.size(); ++i)
        d1.push_back(v[i] - v[i - 1]);
    std::vector<double> d;
    for (std::size_t i = 12; i < d1.size(); ++i)
        d.push_back(d1[i] - d1[i - 12]);
    return d;
}

// The airline model: (0,1,1)(0,1,1)12, no constant, log transform,
// ForceThrough on, 12 periods.
void forecastAirline(Series& s, std::int32_t last = QD_LAST, std::int32_t count = QD_ALL)
{
    SeriesForecastBoxJenkinsNew bj(last, count, 12, QD_COMPUTE, 0, 1, 1, 0, 1, 1, 12, true, QD_LOG_TRANSFORM);
    SeriesOpApplySeriesForecast op(bj);
    op.apply(s);
}

std::vector<double> valuesOf(const Series& s)
{
    std::vector<double> v;
    for (std::int32_t i = 0; i < s.numObservations(); ++i)
        v.push_back(s.observation(i).value);
    return v;
}

TEST(BoxJenkinsModel, FitsTheAirlineModelByCoordinateSearch)
{
    const std::vector<double> w = differencedLogAirline();
    Series s;
    fillSeries(s, w);
    const std::int32_t n = s.numObservations();
    BoxJenkinsModel model(n - 1, n, 0, 36, false, 12, 0, 1, 0, 1);
    model.fit(s);
    // The search reaches the least-squares optimum: coefficients within a
    // few of its fine tolerance (1e-6), the sum within 1e-10 of the least.
    EXPECT_NEAR(model.maCoefficient(0), kAirlineTheta, 1e-6);
    EXPECT_NEAR(model.seasonalMaCoefficient(0), kAirlineSeasonalTheta, 1e-6);
    EXPECT_GE(model.residualSumOfSquares, kAirlineCss * (1.0 - 1e-14));
    EXPECT_LE(model.residualSumOfSquares, kAirlineCss * (1.0 + 1e-10));

    // Diagnostics store fitted values only and score the model.
    model.diagnose(s);
    EXPECT_EQ(s.numObservations(), n);
    EXPECT_EQ(model.score.numParameters, 2);
    EXPECT_EQ(model.score.ljungBoxQ, model.ljungBoxQ);
    EXPECT_GT(model.ljungBoxQ, 0.0);
    EXPECT_LT(model.bic, 0.0);  // small residuals of logarithms

    // A forecast appends its periods as computed observations.
    model.numPeriodsToForecast = 3;
    model.compute(s, 1);
    ASSERT_EQ(s.numObservations(), n + 3);
    EXPECT_EQ(s.observation(n).originType, QD_COMPUTED);
    EXPECT_EQ(s.observation(n).value, s.observation(n).storedResults.value(QD_FORECAST));
    EXPECT_EQ(s.observation(n + 2).value, s.observation(n + 2).storedResults.value(QD_BOX_JENKINS));
}

TEST(BoxJenkinsModel, CoefficientsCopiesAndEmptySearch)
{
    BoxJenkinsModel model(9, 10, 0, 2, true, 4, 2, 1, 1, 0);
    model.setArCoefficient(1, 0.25);
    model.setSeasonalArCoefficient(0, -0.5);
    EXPECT_EQ(model.arCoefficient(1), 0.25);
    const char* file = "Libraries\\SeriesCompute\\BoxJenkinsModel";
    EXPECT_MVR_CODE(model.arCoefficient(-1), 3000);
    EXPECT_MVR_CODE(model.setArCoefficient(2, 1.0), 3006);
    EXPECT_MVR_CODE(model.seasonalMaCoefficient(0), 3006);  // Q = 0: empty group
    try {
        model.maCoefficient(1);
        ADD_FAILURE();
    } catch (const MVRBaseException& e) {
        EXPECT_EQ(pathOf(e), file);
    }

    // Copies are deep, in both directions.
    BoxJenkinsModel copy(model);
    BoxJenkinsModel assigned;
    assigned = model;
    model.setArCoefficient(1, 0.75);
    EXPECT_EQ(copy.arCoefficient(1), 0.25);
    EXPECT_EQ(assigned.arCoefficient(1), 0.25);
    EXPECT_EQ(assigned.seasonalArCoefficient(0), -0.5);
    assigned = assigned;
    EXPECT_EQ(assigned.P, 1);

    // Without coefficients the search makes two empty passes.
    Series s;
    fillSeries(s, {1.0, 2.0, 3.0, 2.0, 1.0});
    BoxJenkinsModel none(4, 5, 0, 1, false, 0, 0, 0, 0, 0);
    none.fit(s);
    EXPECT_EQ(none.residualSumOfSquares, 0.0);
}

TEST(BoxJenkinsModel, PredictionTermsAndBackcasts)
{
    // AR(1) x seasonal AR(1) at S = 2 with a constant, written out by hand:
    // yhat(t) = mu (1 - phi - Phi + phi Phi) + Phi y(t-2) + phi y(t-1)
    //           - Phi phi y(t-3).
    BoxJenkinsModel m(5, 6, 0, 0, true, 2, 1, 0, 1, 0);
    m.setArCoefficient(0, 0.5);
    m.setSeasonalArCoefficient(0, 0.25);
    m.processMean = 2.0;
    const double y[] = {1.0, 3.0, 2.0, 5.0, 4.0, 6.0};
    const double none[6] = {};
    EXPECT_DOUBLE_EQ(m.predict(y, none, 4, nullptr),
                     2.0 * (1 - 0.5 - 0.25 + 0.125) + 0.25 * 2.0 + 0.5 * 5.0 - 0.125 * 3.0);
    // At t = 1 only the lag-1 terms lie inside the data.
    EXPECT_DOUBLE_EQ(m.predict(y, none, 1, nullptr), 2.0 * (1 - 0.5) + 0.5 * 1.0);
    // With initial values every term enters: y(-1) = 7, y(-2) = 8.
    const double initial[] = {0.0, 7.0, 8.0, 9.0};
    EXPECT_DOUBLE_EQ(m.predict(y, none, 1, initial),
                     2.0 * (1 - 0.5 - 0.25 + 0.125) + 0.25 * 7.0 + 0.5 * 1.0 - 0.125 * 8.0);
    // Backcasts run the reversed series forward: element k holds y(-k).
    double out[4] = {};
    m.backcast(6, 3, y, out);
    const double r[] = {6.0, 4.0, 5.0, 2.0, 3.0, 1.0};
    const double b1 = m.predict(r, none, 6, nullptr);
    EXPECT_DOUBLE_EQ(out[1], b1);
}

TEST(BoxJenkinsModel, ScoreOrdering)
{
    struct Case {
        BoxJenkinsScore a;
        BoxJenkinsScore b;
        bool aFirst;
        const char* why;
    };
    const Case cases[] = {
        {{3.0, 100.0, 1}, {4.0, 50.0, 1}, true, "only a passes (3.84 at 1 degree)"},
        {{4.0, 50.0, 1}, {3.0, 100.0, 1}, false, "only b passes"},
        {{1.0, 100.0, 1}, {1.0, 100.5, 2}, true, "within 1%: fewer parameters"},
        {{1.0, 100.5, 2}, {1.0, 100.0, 1}, false, "within 1%: more parameters"},
        {{1.0, 100.0, 2}, {1.0, 100.5, 2}, false, "within 1%, same count: neither"},
        {{1.0, 90.0, 3}, {1.0, 100.0, 1}, true, "outside 1%: lower BIC"},
        {{20.0, 90.0, 3}, {20.0, 100.0, 1}, true, "both fail: lower BIC"},
        // Negative BIC values (usual after a log transform): the band is
        // mirrored so that the simpler model still wins inside it.
        {{1.0, -100.0, 1}, {1.0, -100.5, 2}, true, "negative, within 1%: fewer parameters"},
        {{1.0, -100.5, 2}, {1.0, -100.0, 1}, false, "negative, within 1%: more parameters"},
        {{1.0, -110.0, 2}, {1.0, -100.0, 1}, true, "negative, outside 1%: lower BIC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoxJenkinsModel::isBetterThan(c.a, c.b), c.aFirst) << c.why;
    const BoxJenkinsScore same{1.0, 1.0, 1};
    EXPECT_FALSE(BoxJenkinsModel::isBetterThan(same, same));
}

TEST(BoxJenkinsIdentification, AutocorrelationsAndPartialAutocorrelations)
{
    Series s;
    fillSeries(s, differencedLogAirline());
    Series acf;
    autocorrelationsToSeries(s, acf, QD_LAST, QD_ALL, 10);
    Series pacf;
    SeriesComputePACF(acf, pacf, 10);
    ASSERT_EQ(pacf.numObservations(), 10);
    for (std::int32_t k = 0; k < 10; ++k) {
        EXPECT_NEAR(acf.observation(k).value, kDifferencedLogAcf[static_cast<std::size_t>(k)], 1e-13) << k;
        EXPECT_NEAR(pacf.observation(k).value, kDifferencedLogPacf[static_cast<std::size_t>(k)], 1e-12) << k;
        EXPECT_EQ(pacf.observation(k).originType, QD_COMPUTED);
    }
    EXPECT_MVR_AT(SeriesComputePACF(acf, pacf, -1), 3002, "Libraries\\SeriesCompute\\SeriesComputePACF", 44);
}

TEST(BoxJenkinsIdentification, SpikeAndDecayReadings)
{
    Series v;
    fillSeries(v, {0.9, 0.7, 0.5, 0.3, 0.25, 0.05, 0.02, 0.01});
    std::vector<double> spikes;
    // Bound 0.2, S = 0: five spikes, the fifth (lag 5) is kept since there
    // are more than four.
    EXPECT_EQ(BJ_identify_dDClass::leadingSpikes(v, 0.2, 0, 8, false, spikes), 5);
    // Steady decay: gaps 0.2, 0.2, 0.05 against 0.9 x 0.9 / 6 = 0.135.
    EXPECT_EQ(BJ_identify_dDClass::steadyDecay(spikes, 5), 0);
    // Bound 0.4: three spikes (lags 1-3), no trailing drop needed.
    EXPECT_EQ(BJ_identify_dDClass::leadingSpikes(v, 0.4, 0, 8, false, spikes), 3);
    Series late;
    fillSeries(late, {0.1, 0.1, 0.1, 0.1, 0.5, 0.6, 0.0, 0.0});
    // Spikes only at lags 5 and 6: dropped from the end, none remains.
    EXPECT_EQ(BJ_identify_dDClass::leadingSpikes(late, 0.2, 0, 8, false, spikes), 0);
    EXPECT_EQ(BJ_identify_dDClass::steadyDecay({0.9, 0.6}, 2), 0);  // fewer than 3
    EXPECT_EQ(BJ_identify_dDClass::steadyDecay({0.9, 0.6, 0.3, 0.1}, 4), 1);

    // Seasonal spikes at S = 4, offset 0: positions 3, 7 (lags 4, 8).
    Series seasonal;
    fillSeries(seasonal, {0.0, 0.0, 0.0, 0.8, 0.0, 0.0, 0.0, 0.5, 0.0, 0.0, 0.0, 0.1});
    EXPECT_EQ(BJ_identify_dDClass::seasonalSpikes(seasonal, 4, 0, 0.2, 12), 2);
    // With the seasonal check on, spikes at nearly every multiple mean -1.
    Series periodic;
    fillSeries(periodic, {0.0, 0.0, 0.0, 0.8, 0.0, 0.0, 0.0, 0.7, 0.0, 0.0, 0.0, 0.6});
    EXPECT_EQ(BJ_identify_dDClass::leadingSpikes(periodic, 0.2, 4, 12, true, spikes), -1);
}

// A seasonal pattern whose amplitude grows with time: one seasonal
// difference leaves a periodic series, which no plain differencing makes
// stationary.
std::vector<double> growingSeason(std::int32_t n)
{
    std::vector<double> v;
    for (std::int32_t t = 0; t < n; ++t)
        v.push_back(100.0 + (t + 1) * std::sin(2.0 * 3.141592653589793 * t / 12.0) + 0.01 * ((t * 7) % 5));
    return v;
}

TEST(BoxJenkinsIdentification, WhiteNoiseAndRequestedSeasonZero)
{
    Series noise;
    for (std::int32_t t = 0; t < 80; ++t)
        noise.addObservation(std::sin(t * 1.7) * std::cos(t * t * 0.3), QD_SUPPLIED, FdCString());
    Series working(noise);
    BJ_identifyModelClass id(0, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, false, 12,
                             working);
    id.identify();
    EXPECT_EQ(id.d, 0);
    EXPECT_EQ(id.D, 0);
    EXPECT_EQ(id.p, 1);
    EXPECT_EQ(id.q + id.P + id.Q, 0);
    EXPECT_EQ(id.modelClass, 1);
    EXPECT_EQ(id.acfSeries.numObservations(), 12);
    EXPECT_NEAR(id.acfBoundary, 1.96 / std::sqrt(80.0), 1e-15);
    EXPECT_EQ(valuesOf(working), valuesOf(noise));  // not differenced

    // S = 0 requested with a seasonal difference requested.
    Series again(noise);
    BJ_identifyModelClass seasonal(0, QD_COMPUTE, 1, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, false, 12, again);
    EXPECT_MVR_AT(seasonal.identify(), 3027, "Libraries\\SeriesCompute\\BJ_identifyModelClass", 112);
}

TEST(BoxJenkinsIdentification, SeasonalRandomWalkNeedsOneSeasonalDifference)
{
    // y(t) = y(t - 12) + small noise from a fixed linear congruential
    // sequence: (0,0), (1,0) and (2,0) fail, (0,1) passes.
    std::uint32_t state = 12345u;
    std::vector<double> y;
    for (std::int32_t t = 0; t < 120; ++t) {
        state = state * 1103515245u + 12345u;
        const double e = ((state >> 16) & 0x7fffu) / 32768.0 - 0.5;
        y.push_back((t < 12 ? 10.0 * std::sin(t * 0.5236) + 50.0 : y[static_cast<std::size_t>(t - 12)]) + e);
    }
    Series s;
    fillSeries(s, y);
    BJ_identifyModelClass id(12, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, false, 36, s);
    id.identify();
    EXPECT_EQ(id.d, 0);
    EXPECT_EQ(id.D, 1);
    EXPECT_EQ(id.modelClass, 3);
    EXPECT_LE(id.p, 2);
    EXPECT_LE(id.q, 2);
    EXPECT_NEAR(id.acfBoundary, 1.96 / std::sqrt(108.0), 1e-15);
    ASSERT_EQ(s.numObservations(), 108);
    for (std::int32_t i = 0; i < 108; ++i)
        EXPECT_EQ(s.observation(i).value, y[static_cast<std::size_t>(i + 12)] - y[static_cast<std::size_t>(i)]);
}

TEST(BoxJenkinsIdentification, ForcedThroughWithTheSeasonalDifferenceRequested)
{
    const std::vector<double> v = growingSeason(96);
    Series s;
    fillSeries(s, v);
    // Without ForceThrough no d makes the seasonally differenced series
    // stationary.
    Series refused(s);
    BJ_identifyModelClass strict(12, QD_COMPUTE, 1, QD_COMPUTE, 0, QD_COMPUTE, 0, false, 36, refused);
    EXPECT_MVR_CODE(strict.identify(), 3022);

    // With it, the requested D is applied and kept (d = 0), so the orders
    // reported are the orders applied.
    Series forced(s);
    BJ_identifyModelClass id(12, QD_COMPUTE, 1, QD_COMPUTE, 0, QD_COMPUTE, 0, true, 36, forced);
    id.identify();
    EXPECT_EQ(id.d, 0);
    EXPECT_EQ(id.D, 1);
    ASSERT_EQ(forced.numObservations(), 96 - 12);
    for (std::int32_t i = 0; i < forced.numObservations(); ++i)
        EXPECT_EQ(forced.observation(i).value, v[static_cast<std::size_t>(i + 12)] - v[static_cast<std::size_t>(i)]);

    // End to end the forecasts follow the growing season.
    SeriesForecastBoxJenkinsNew bj(QD_LAST, QD_ALL, 12, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, 0, 1, 0, 12,
                                   true, QD_NO_TRANSFORM);
    bj.compute(s, 1);
    EXPECT_EQ(s.storedResults.value(QD_BOX_JENKINS_NONSEASONAL_D), 0.0);
    EXPECT_EQ(s.storedResults.value(QD_BOX_JENKINS_SEASONAL_D), 1.0);
    const std::vector<double> truth = growingSeason(108);
    for (std::int32_t i = 96; i < 108; ++i)
        EXPECT_NEAR(s.observation(i).value, truth[static_cast<std::size_t>(i)], 2.0) << i;
}

TEST(BoxJenkinsForecast, AirlineSeasonalModelWithLogTransform)
{
    Series s;
    fillSeries(s, kAirline);
    forecastAirline(s);
    ASSERT_EQ(s.numObservations(), 156);
    for (std::int32_t i = 0; i < 144; ++i) {
        // Supplied values are never touched, bit for bit.
        EXPECT_EQ(s.observation(i).value, kAirline[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(s.observation(i).originType, QD_SUPPLIED);
    }
    // The first D S + d = 13 fitted values are the actual values.
    EXPECT_EQ(s.observation(12).storedResults.value(QD_FORECAST), kAirline[12]);
    for (std::int32_t j = 0; j < 12; ++j) {
        const Observation& o = s.observation(144 + j);
        EXPECT_EQ(o.originType, QD_COMPUTED);
        expectClose(o.value, kAirlineForecasts[static_cast<std::size_t>(j)], 1e-7, "forecast");
        EXPECT_EQ(o.storedResults.value(QD_FORECAST), o.value);
        EXPECT_EQ(o.storedResults.value(QD_BOX_JENKINS), o.value);
    }
    EXPECT_NEAR(s.observation(144).value, 450.0, 0.5);
    EXPECT_NEAR(s.observation(145).value, 426.0, 0.5);
    EXPECT_NEAR(s.observation(146).value, 479.5, 0.5);

    const SeriesQC& r = s.storedResults;
    EXPECT_EQ(s.forecastMethodNumber, QD_BOX_JENKINS);
    EXPECT_EQ(s.seasonalLength, 12);
    EXPECT_EQ(s.decompositionType, 2);
    EXPECT_EQ(r.value(QD_LAMDA), 0.0);
    EXPECT_EQ(r.value(QD_BOX_JENKINS_NONSEASONAL_D), 1.0);
    EXPECT_EQ(r.value(QD_BOX_JENKINS_SEASONAL_D), 1.0);
    EXPECT_EQ(r.value(QD_BOX_JENKINS_SEASONAL_LENGTH), 12.0);
    EXPECT_EQ(r.value(QD_BOX_JENKINS_NONSEASONAL_Q), 1.0);
    EXPECT_EQ(r.value(QD_BOX_JENKINS_SEASONAL_Q), 1.0);
    EXPECT_EQ(r.value(QD_BOX_JENKINS_NONSEASONAL_P), 0.0);
    EXPECT_EQ(r.value(QD_BOX_JENKINS_NUM_LAG_VALUES), 48.0);
    double v = 0.0;
    ASSERT_EQ(r.lookupMultiple(QD_BOX_JENKINS_MA_PARAM, 0, v), QD_QUANTITY_FOUND);
    EXPECT_NEAR(v, kAirlineTheta, 1e-6);
    ASSERT_EQ(r.lookupMultiple(QD_BOX_JENKINS_MA_SEASONAL_PARAM, 0, v), QD_QUANTITY_FOUND);
    EXPECT_NEAR(v, kAirlineSeasonalTheta, 1e-6);
    EXPECT_EQ(r.multiple(QD_BOX_JENKINS_AR_PARAM), nullptr);
    EXPECT_NE(r.lookup(QD_BOX_JENKINS_CONSTANT_PARAM, v), QD_QUANTITY_FOUND);  // d + D > 0
    ASSERT_NE(r.multiple(QD_AUTO_CORRELATION), nullptr);
    EXPECT_EQ(r.multiple(QD_AUTO_CORRELATION)->capacity(), 48);
    EXPECT_EQ(s.numParameters(QD_COMPUTE), 2);
}

TEST(BoxJenkinsForecast, ChosenModelFreeOfTheUnitOnLogarithms)
{
    // A yearly M3 series (N0297's 17 training values) that the log
    // transform fits best: a change of unit adds ln c to every working
    // value, which no decision of the identification, the fit or the
    // ranking may notice. The orders are those of the data as they are at
    // every unit, and the coefficients the same within 1e-6 (the shift is
    // not exact, not even for a power of two).
    const std::vector<double> base = {4316.5, 4310,   4359.5, 4731, 4824,   4481, 4464, 4538.5, 4566,
                                      4814,   5225,   5061.5, 4824.5, 4795.5, 4968, 5000, 5111};
    struct Fit {
        std::vector<double> orders, coefficients;
    };
    auto fitAt = [&](double unit) {
        std::vector<double> v;
        for (double x : base)
            v.push_back(x * unit);
        Series s;
        fillSeries(s, v);
        const std::int32_t C = QD_COMPUTE;
        SeriesForecastBoxJenkinsNew bj(QD_LAST, QD_ALL, 6, C, C, C, C, C, C, C, 0, true, QD_OPTIMIZE_TRANSFORM);
        SeriesOpApplySeriesForecast op(bj);
        op.apply(s);
        Fit f;
        const SeriesQC& r = s.storedResults;
        for (std::int32_t type : {QD_LAMDA, QD_BOX_JENKINS_NONSEASONAL_P, QD_BOX_JENKINS_NONSEASONAL_D,
                                  QD_BOX_JENKINS_NONSEASONAL_Q})
            f.orders.push_back(r.value(type));
        for (std::int32_t type : {QD_BOX_JENKINS_AR_PARAM, QD_BOX_JENKINS_MA_PARAM}) {
            const QuantitySlots* e = r.multiple(type);
            for (std::int32_t i = 0; e != nullptr && i < e->capacity(); ++i)
                f.coefficients.push_back(e->value(i));
        }
        return f;
    };
    const Fit plain = fitAt(1.0);
    EXPECT_EQ(plain.orders[0], 0.0);  // the logarithms
    for (double unit : {1e3, 1e-3, 1024.0, 1.0 / 1024.0, 1e6}) {
        SCOPED_TRACE(unit);
        const Fit other = fitAt(unit);
        EXPECT_EQ(other.orders, plain.orders);
        ASSERT_EQ(other.coefficients.size(), plain.coefficients.size());
        for (std::size_t i = 0; i < plain.coefficients.size(); ++i)
            EXPECT_NEAR(other.coefficients[i], plain.coefficients[i], 1e-6 * std::fabs(plain.coefficients[i]));
    }
}

TEST(BoxJenkinsForecast, LogTransformNeverTouchesTheCallersData)
{
    // A window that ends early: the observations after it keep their
    // values, the window's supplied values stay bit for bit, and only
    // computed observations take values.
    std::vector<double> data(kAirline.begin(), kAirline.end());
    data.push_back(1e300);
    data.push_back(0.3);
    Series s;
    fillSeries(s, data);
    forecastAirline(s, 143, 144);
    ASSERT_EQ(s.numObservations(), 156);
    for (std::int32_t i = 0; i < 146; ++i) {
        EXPECT_EQ(s.observation(i).value, data[static_cast<std::size_t>(i)]) << i;
        EXPECT_TRUE(std::isfinite(s.observation(i).storedResults.value(QD_FORECAST))) << i;
    }
    // Observations 144 and 145 hold the first two forecasts as fitted
    // values; the later ones are appended.
    expectClose(s.observation(144).storedResults.value(QD_FORECAST), kAirlineForecasts[0], 1e-7, "f1");
    expectClose(s.observation(146).value, kAirlineForecasts[2], 1e-7, "f3");

    // A failure after the window was taken leaves the series as it was.
    Series t;
    fillSeries(t, growingSeason(96));
    const std::vector<double> before = valuesOf(t);
    SeriesForecastBoxJenkinsNew failing(QD_LAST, QD_ALL, 12, QD_COMPUTE, QD_COMPUTE, 0, QD_COMPUTE, 0, 0, 0, 12,
                                        false, QD_LOG_TRANSFORM);
    EXPECT_MVR_CODE(failing.compute(t, 1), 3022);
    EXPECT_EQ(valuesOf(t), before);
    EXPECT_EQ(t.forecastMethodNumber, -1);
    double v = 0.0;
    EXPECT_NE(t.observation(5).storedResults.lookup(QD_FORECAST, v), QD_QUANTITY_FOUND);
}

TEST(BoxJenkinsForecast, ArgumentChecks)
{
    Series s;
    fillSeries(s, kAirline);
    const std::int32_t C = QD_COMPUTE;
    struct Case {
        std::int32_t last, count, h, p, d, q, P, D, Q, S;
        std::int32_t code;
        std::int32_t line;
    };
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    const Case cases[] = {
        {-5, -1, 1, C, C, C, C, C, C, 0, 3000, 140},
        {144, -1, 1, C, C, C, C, C, C, 0, 3006, 143},
        {10, 12, 1, C, C, C, C, C, C, 0, 3001, 146},
        {-2, -1, -1, C, C, C, C, C, C, 0, 3030, 149},
        {-2, -1, big - 100, C, C, C, C, C, C, 0, 3030, 149},  // past the 32-bit index range
        {-2, -1, 1, -1, C, C, C, C, C, 0, 3032, 153},
        {-2, -1, 1, C, 3, C, C, C, C, 0, 3033, 156},
        {-2, -1, 1, C, C, -2, C, C, C, 0, 3034, 159},
        {-2, -1, 1, C, C, C, -1, C, C, 12, 3035, 162},
        {-2, -1, 1, C, C, C, C, 3, C, 12, 3036, 165},
        {-2, -1, 1, C, C, C, C, C, -1, 12, 3037, 168},
        {-2, -1, 1, C, C, C, C, C, C, 145, 3038, 171},
        {-2, -1, 1, C, C, C, 1, C, C, 0, 3027, 177},
        // Spans that reach over the window are refused before any work.
        {-2, -1, 1, 1000000000, C, C, C, C, C, 0, 3032, 153},
        {-2, -1, 1, 1, C, C, 12, C, C, 12, 3035, 162},
        {-2, -1, 1, C, C, 144, C, C, C, 0, 3034, 159},
        {-2, -1, 1, C, C, 1, C, C, 2000000000, 12, 3037, 168},
        // The same with the seasonal length detected (12 on this series).
        {-2, -1, 1, 1, C, C, 12, C, C, C, 3035, 162},
        {-2, -1, 1, C, C, C, 20, C, C, C, 3035, 162},
        {-2, -1, 1, C, C, C, 2000, C, C, C, 3035, 162},
        {-2, -1, 1, C, C, 1, C, C, 12, C, 3037, 168},
        {-2, -1, 1, C, C, C, C, C, 2000000000, C, 3037, 168},
        {-2, 7, 1, C, C, C, C, C, C, 0, 3039, 236},
    };
    for (const Case& c : cases) {
        SeriesForecastBoxJenkinsNew bj(c.last, c.count, c.h, C, c.p, c.d, c.q, c.P, c.D, c.Q, c.S, false,
                                       QD_NO_TRANSFORM);
        EXPECT_MVR_AT(bj.compute(s, 1), c.code, kForecastFile, c.line);
    }
    EXPECT_EQ(s.numObservations(), 144);
    EXPECT_MVR_AT(SeriesForecastBoxJenkinsNew(-2, -1, 1, 2, C, C, C, C, C, C, 0, false, 1), 3031, kForecastFile, 72);

    // Log transform of a window holding zero: refused before any change.
    Series z;
    fillSeries(z, kAirline);
    z.observation(40).value = 0.0;
    SeriesForecastBoxJenkinsNew logged(QD_LAST, QD_ALL, 1, C, 0, 1, 1, 0, 1, 1, 12, true, QD_LOG_TRANSFORM);
    EXPECT_MVR_CODE(logged.compute(z, 1), 3075);
    EXPECT_EQ(z.numObservations(), 144);
    // The default transform chooses no transform there, without scoring.
    SeriesForecastBoxJenkinsNew optimised(QD_LAST, QD_ALL, 1, C, 0, 1, 1, 0, 1, 1, 12, true, QD_OPTIMIZE_TRANSFORM);
    optimised.compute(z, 1);
    EXPECT_EQ(z.storedResults.value(QD_LAMDA), 1.0);
    // On the airline series the default transform picks the logarithms.
    Series a;
    fillSeries(a, kAirline);
    SeriesForecastBoxJenkinsNew chosen(QD_LAST, QD_ALL, 1, C, 0, 1, 1, 0, 1, 1, 12, true, QD_OPTIMIZE_TRANSFORM);
    chosen.compute(a, 1);
    EXPECT_EQ(a.storedResults.value(QD_LAMDA), 0.0);
}

TEST(BoxJenkinsForecast, ConstantStoredOnlyWithTheModel)
{
    Series s;
    fillSeries(s, kArmaSeries);
    SeriesForecastBoxJenkinsNew with(QD_LAST, QD_ALL, 2, 1, 1, 0, 0, 0, 0, 0, 0, true, QD_NO_TRANSFORM);
    with.compute(s, 1);
    double v = 0.0;
    ASSERT_EQ(s.storedResults.lookup(QD_BOX_JENKINS_CONSTANT_PARAM, v), QD_QUANTITY_FOUND);
    EXPECT_EQ(s.numParameters(QD_COMPUTE), 2);
    SeriesForecastBoxJenkinsNew without(QD_LAST, 20, 2, 0, 1, 0, 0, 0, 0, 0, 0, true, QD_NO_TRANSFORM);
    without.compute(s, 1);
    EXPECT_NE(s.storedResults.lookup(QD_BOX_JENKINS_CONSTANT_PARAM, v), QD_QUANTITY_FOUND);
    EXPECT_EQ(s.numParameters(QD_COMPUTE), 1);
}

TEST(BoxJenkinsTtest, AirlineModelOnTheLogScale)
{
    Series s;
    fillSeries(s, kAirline);
    forecastAirline(s);
    struct Case {
        std::int32_t parameter;
        double expected;
    };
    const Case cases[] = {{QD_BOX_JENKINS_MA_PARAM, kAirlineTValues[0]},
                          {QD_BOX_JENKINS_MA_SEASONAL_PARAM, kAirlineTValues[1]}};
    for (const Case& c : cases) {
        SeriesComputeTtest t(QD_BOX_JENKINS, c.parameter);
        SeriesOpApplySeriesCompute op(t);
        op.apply(s);
        double v = 0.0;
        ASSERT_EQ(s.storedResults.lookupMultiple(QD_T_TEST, 0, v), QD_QUANTITY_FOUND);
        EXPECT_EQ(s.storedResults.multiple(QD_T_TEST)->capacity(), 1);
        // The reference uses the least-squares coefficients; the engine's
        // own agree with them to about 1e-7.
        expectClose(v, c.expected, 1e-5, "t");
    }
    // A group of order 0 gives an empty entry.
    SeriesComputeTtest ar(QD_BOX_JENKINS, QD_BOX_JENKINS_AR_PARAM);
    ar.compute(s);
    EXPECT_EQ(s.storedResults.multiple(QD_T_TEST), nullptr);
}

// A series whose stored results describe an ARMA(1,1) with a constant.
void storeArmaModel(Series& s, const std::vector<double>& values, double mu, double phi, double theta)
{
    fillSeries(s, values);
    for (std::int32_t i = 0; i < s.numObservations(); ++i)
        s.observation(i).storedResults.store(QD_BOX_JENKINS, values[static_cast<std::size_t>(i)]);
    s.forecastMethodNumber = QD_BOX_JENKINS;
    SeriesQC& r = s.storedResults;
    r.store(QD_BOX_JENKINS_NONSEASONAL_P, 1);
    r.store(QD_BOX_JENKINS_NONSEASONAL_Q, 1);
    r.store(QD_BOX_JENKINS_CONSTANT_PARAM, mu);
    r.createMultiple(QD_BOX_JENKINS_AR_PARAM, 1);
    r.storeMultiple(QD_BOX_JENKINS_AR_PARAM, 0, phi);
    r.createMultiple(QD_BOX_JENKINS_MA_PARAM, 1);
    r.storeMultiple(QD_BOX_JENKINS_MA_PARAM, 0, theta);
}

TEST(BoxJenkinsTtest, ConstantAndArmaCoefficientsAgainstXtXInverse)
{
    Series s;
    storeArmaModel(s, kArmaSeries, 13.0, 0.6, 0.3);
    // A forecast period after the history never enters the test.
    s.addObservation(1e9, QD_COMPUTED, FdCString());
    const std::int32_t parameters[] = {QD_BOX_JENKINS_CONSTANT_PARAM, QD_BOX_JENKINS_AR_PARAM, QD_BOX_JENKINS_MA_PARAM};
    for (std::int32_t k = 0; k < 3; ++k) {
        SeriesComputeTtest t(QD_BOX_JENKINS, parameters[k]);
        t.compute(s);
        double v = 0.0;
        ASSERT_EQ(s.storedResults.lookupMultiple(QD_T_TEST, 0, v), QD_QUANTITY_FOUND);
        EXPECT_NEAR(v, kArmaTValues[static_cast<std::size_t>(k)], 1e-10) << parameters[k];
    }
    // t values are free of the data's unit: the same at any scale, also
    // where X'X and the sums of squares would overflow or underflow.
    for (double scale : {1e-3, 1e-6, 1e-12, 1e6, 1e160, 1e300, 1e-160, 1e-300}) {
        std::vector<double> scaled;
        for (double x : kArmaSeries)
            scaled.push_back(x * scale);
        Series z;
        storeArmaModel(z, scaled, 13.0 * scale, 0.6, 0.3);
        for (std::int32_t k = 0; k < 3; ++k) {
            SeriesComputeTtest t(QD_BOX_JENKINS, parameters[k]);
            t.compute(z);
            double v = 0.0;
            ASSERT_EQ(z.storedResults.lookupMultiple(QD_T_TEST, 0, v), QD_QUANTITY_FOUND);
            const double expected = kArmaTValues[static_cast<std::size_t>(k)];
            EXPECT_NEAR(v, expected, 1e-9 * std::fabs(expected)) << scale << " " << parameters[k];
        }
    }
}

// A series whose stored results describe any seasonal ARMA model.
struct StoredModel {
    std::int32_t S;
    bool hasConstant;
    double mu;
    std::vector<double> phi, theta, Phi, Theta;
};

void storeModel(Series& s, const std::vector<double>& values, const StoredModel& m)
{
    fillSeries(s, values);
    for (std::int32_t i = 0; i < s.numObservations(); ++i)
        s.observation(i).storedResults.store(QD_BOX_JENKINS, values[static_cast<std::size_t>(i)]);
    s.forecastMethodNumber = QD_BOX_JENKINS;
    SeriesQC& r = s.storedResults;
    r.store(QD_BOX_JENKINS_SEASONAL_LENGTH, m.S);
    if (m.hasConstant)
        r.store(QD_BOX_JENKINS_CONSTANT_PARAM, m.mu);
    const struct {
        std::int32_t order, vector;
        const std::vector<double>& values;
    } groups[] = {{QD_BOX_JENKINS_NONSEASONAL_P, QD_BOX_JENKINS_AR_PARAM, m.phi},
                  {QD_BOX_JENKINS_NONSEASONAL_Q, QD_BOX_JENKINS_MA_PARAM, m.theta},
                  {QD_BOX_JENKINS_SEASONAL_P, QD_BOX_JENKINS_AR_SEASONAL_PARAM, m.Phi},
                  {QD_BOX_JENKINS_SEASONAL_Q, QD_BOX_JENKINS_MA_SEASONAL_PARAM, m.Theta}};
    for (const auto& g : groups) {
        r.store(g.order, static_cast<double>(g.values.size()));
        r.createMultiple(g.vector, static_cast<std::int32_t>(g.values.size()));
        for (std::size_t i = 0; i < g.values.size(); ++i)
            r.storeMultiple(g.vector, static_cast<std::int32_t>(i), g.values[i]);
    }
}

// Every column of the regression is the derivative of the one-step
// prediction with respect to its coefficient, through the whole recursion
// (moving-average feedback and backcasts included); a design whose
// columns are merely alike is not singular.
TEST(BoxJenkinsTtest, EveryColumnIsTheDerivativeOfThePrediction)
{
    struct Case {
        const char* name;
        const std::vector<double>& values;
        StoredModel model;
        const std::vector<double>& expected;  // the constant first, then phi, theta, Phi, Theta
    };
    const Case cases[] = {
        {"ARMA(1,1) on 120 values", kArma120Series, {0, false, 0.0, {0.5}, {-0.3}, {}, {}}, kArma120TValues},
        {"(1,0,1)(1,0,1)4 with a constant", kSeasonalArmaSeries,
         {4, true, 20.1, {0.45}, {0.25}, {0.35}, {-0.3}}, kSeasonalArmaTValues},
        {"AR(6) with alike columns", kSmoothSeries, {0, false, 0.0, {0.9, 0.3, -0.1, -0.2, 0.05, 0.02}, {}, {}, {}},
         kSmoothAr6TValues},
        // A unit root with a constant: the mean drops out of the predictions
        // (its column is zero, or the rounding of 1 less weights that sum
        // to 1); the others are tested without it and the mean's t is 0.
        {"AR(1) at phi = 1 with a constant", kRandomWalkSeries, {0, true, 100.0, {1.0}, {}, {}, {}},
         kRandomWalkUnitRootTValues},
        {"(1,0,0)(1,0,0)4 at Phi = 1 with a constant", kSeasonalArmaSeries, {4, true, 20.1, {0.45}, {}, {1.0}, {}},
         kSeasonalUnitRootTValues},
        {"ARMA(1,1) at phi = 1 with a constant", kRandomWalkSeries, {0, true, 100.0, {1.0}, {0.4}, {}, {}},
         kRandomWalkArmaUnitRootTValues},
        // A level far above the noise: the constant's standard error is
        // tiny against the level, and its t is as large as it is.
        {"AR(1) with a constant on a level of 1e12", kLevel1e12Series, {0, true, 1e12, {0.5}, {}, {}, {}},
         kLevel1e12TValues},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Series s;
        storeModel(s, c.values, c.model);
        std::vector<double> got;
        const std::int32_t groups[] = {QD_BOX_JENKINS_CONSTANT_PARAM, QD_BOX_JENKINS_AR_PARAM, QD_BOX_JENKINS_MA_PARAM,
                                       QD_BOX_JENKINS_AR_SEASONAL_PARAM, QD_BOX_JENKINS_MA_SEASONAL_PARAM};
        for (std::int32_t group : groups) {
            if (group == QD_BOX_JENKINS_CONSTANT_PARAM && !c.model.hasConstant)
                continue;
            SeriesComputeTtest(QD_BOX_JENKINS, group).compute(s);
            const QuantitySlots* entry = s.storedResults.multiple(QD_T_TEST);
            for (std::int32_t i = 0; entry != nullptr && i < entry->capacity(); ++i)
                got.push_back(entry->value(i));
        }
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            if (c.expected[i] == 0.0) {
                EXPECT_EQ(got[i], 0.0) << i;
            } else {
                EXPECT_NEAR(got[i], c.expected[i], 1e-8 * std::fabs(c.expected[i])) << i;
            }
    }
}

TEST(BoxJenkinsTtest, CommonFactorLeavesTheSeasonalGroupsDetermined)
{
    // (1,0,1)(1,0,1)4 with a constant at phi = theta = 0 and Phi = 1: the
    // regular AR and MA operators cancel, so that phi and theta are not
    // determined (3025); the mean (whose column is only the start-up of
    // the backcasts), Phi and Theta are tested.
    Series s;
    storeModel(s, kSeasonalArmaSeries, {4, true, 20.1, {0.0}, {0.0}, {1.0}, {-0.3}});
    double v = -1.0;
    SeriesComputeTtest(QD_BOX_JENKINS, QD_BOX_JENKINS_CONSTANT_PARAM).compute(s);
    ASSERT_EQ(s.storedResults.lookupMultiple(QD_T_TEST, 0, v), QD_QUANTITY_FOUND);
    EXPECT_NEAR(v, kCommonFactorTValues[0], 1e-6 * std::fabs(kCommonFactorTValues[0]));
    SeriesComputeTtest(QD_BOX_JENKINS, QD_BOX_JENKINS_AR_SEASONAL_PARAM).compute(s);
    ASSERT_EQ(s.storedResults.lookupMultiple(QD_T_TEST, 0, v), QD_QUANTITY_FOUND);
    EXPECT_NEAR(v, kCommonFactorTValues[1], 1e-8 * std::fabs(kCommonFactorTValues[1]));
    SeriesComputeTtest(QD_BOX_JENKINS, QD_BOX_JENKINS_MA_SEASONAL_PARAM).compute(s);
    ASSERT_EQ(s.storedResults.lookupMultiple(QD_T_TEST, 0, v), QD_QUANTITY_FOUND);
    EXPECT_NEAR(v, kCommonFactorTValues[2], 1e-8 * std::fabs(kCommonFactorTValues[2]));
    EXPECT_MVR_CODE(SeriesComputeTtest(QD_BOX_JENKINS, QD_BOX_JENKINS_AR_PARAM).compute(s), 3025);
    EXPECT_MVR_CODE(SeriesComputeTtest(QD_BOX_JENKINS, QD_BOX_JENKINS_MA_PARAM).compute(s), 3025);
    // The refused groups leave the last stored entry as it was.
    ASSERT_EQ(s.storedResults.lookupMultiple(QD_T_TEST, 0, v), QD_QUANTITY_FOUND);
    EXPECT_NEAR(v, kCommonFactorTValues[2], 1e-8 * std::fabs(kCommonFactorTValues[2]));
}

// An exact decimal line fitted as (0,1,1) with a constant is an exact fit:
// the constant (the slope) takes part and gets the exact-fit t of the
// regression, 1e12; the MA coefficient, fitted to the rounding of the
// differences (theta near 1), adds only rounding and gets 0 (it got t of 4
// to 11; the constant got about 1e16, or 0 where the residuals were exactly
// 0). At any scale and level; the same line with noise is tested as data.
TEST(BoxJenkinsTtest, ExactLineFollowsTheExactFitConvention)
{
    struct Case {
        double intercept, slope, noise;
    };
    const Case cases[] = {{-42.37, -1.64, 0.0},    {27.99, -1.09, 0.0},      {22.35, -0.27, 0.0},
                          {-0.01, 0.17, 0.0},      {-4.237e-5, -1.64e-6, 0.0}, {-423.7, -16.4, 0.0},
                          {1e6 + 0.37, 0.01, 0.0}, {1e9 + 0.37, 0.01, 0.0},  {-4.237e-199, -1.64e-200, 0.0},
                          {-42.37, -1.64, 1e-3},   {1e6 + 0.37, 0.01, 1e-3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.intercept << " + " << c.slope << " t, noise " << c.noise);
        Series s;
        for (std::int32_t t = 0; t < 36; ++t) {
            // A fixed wobble of sd about 0.7 for the noisy cases.
            const double wobble = c.noise * (((t * 7) % 5) - 2.0 + 0.5 * ((t * 3) % 4 == 1));
            s.addObservation(c.intercept + c.slope * t + wobble, QD_SUPPLIED, FdCString());
        }
        SeriesForecastBoxJenkinsNew fit(QD_LAST, QD_ALL, 2, 1, 0, 1, 1, 0, 0, 0, 0, true, QD_NO_TRANSFORM);
        fit.compute(s, 1);
        double constant = 0.0, theta = 0.0;
        SeriesComputeTtest(QD_BOX_JENKINS, QD_BOX_JENKINS_CONSTANT_PARAM).compute(s);
        ASSERT_EQ(s.storedResults.lookupMultiple(QD_T_TEST, 0, constant), QD_QUANTITY_FOUND);
        SeriesComputeTtest(QD_BOX_JENKINS, QD_BOX_JENKINS_MA_PARAM).compute(s);
        ASSERT_EQ(s.storedResults.lookupMultiple(QD_T_TEST, 0, theta), QD_QUANTITY_FOUND);
        if (c.noise == 0.0) {
            EXPECT_EQ(constant, 1e12);
            EXPECT_EQ(theta, 0.0);
        } else {
            EXPECT_TRUE(std::isfinite(constant) && std::fabs(constant) < 1e6) << constant;
            EXPECT_NE(theta, 0.0);
            EXPECT_LT(std::fabs(theta), 1e6);
        }
    }
    // An integer line leaves residuals of exactly 0: the constant takes
    // part (t 1e12, it was 0); the MA coefficient's column, the lagged
    // residuals, is zero, so that it is not determined (3025, as before).
    Series integers;
    for (std::int32_t t = 0; t < 36; ++t)
        integers.addObservation(185.0 + 3.0 * t, QD_SUPPLIED, FdCString());
    SeriesForecastBoxJenkinsNew(QD_LAST, QD_ALL, 2, 1, 0, 1, 1, 0, 0, 0, 0, true, QD_NO_TRANSFORM).compute(integers, 1);
    double constant = 0.0;
    SeriesComputeTtest(QD_BOX_JENKINS, QD_BOX_JENKINS_CONSTANT_PARAM).compute(integers);
    ASSERT_EQ(integers.storedResults.lookupMultiple(QD_T_TEST, 0, constant), QD_QUANTITY_FOUND);
    EXPECT_EQ(constant, 1e12);
    EXPECT_MVR_CODE(SeriesComputeTtest(QD_BOX_JENKINS, QD_BOX_JENKINS_MA_PARAM).compute(integers), 3025);
}

TEST(BoxJenkinsTtest, Refusals)
{
    const char* file = "Libraries\\SeriesCompute\\SeriesComputeTtest";
    Series shortSeries;
    storeArmaModel(shortSeries, {1, 2, 3, 4, 5, 6, 7}, 1.0, 0.5, 0.5);
    EXPECT_MVR_AT(SeriesComputeTtest(18, 4005).compute(shortSeries), 3058, file, 60);

    Series s;
    storeArmaModel(s, kArmaSeries, 13.0, 0.6, 0.3);
    EXPECT_MVR_AT(SeriesComputeTtest(5, 4005).compute(s), 3057, file, 64);
    EXPECT_MVR_AT(SeriesComputeTtest(18, 4009).compute(s), 3057, file, 75);
    s.storedResults.createMultiple(QD_T_TEST, 1);
    s.storedResults.storeMultiple(QD_T_TEST, 0, 42.0);
    Series noMa(s);
    noMa.storedResults.createMultiple(QD_BOX_JENKINS_MA_PARAM, 0);
    EXPECT_MVR_AT(SeriesComputeTtest(18, 4006).compute(noMa), 3057, file, 86);
    Series noConstant(s);
    noConstant.storedResults.removeQuantity(QD_BOX_JENKINS_CONSTANT_PARAM);
    EXPECT_MVR_AT(SeriesComputeTtest(18, 2053).compute(noConstant), 3057, file, 82);
    Series other(s);
    other.forecastMethodNumber = QD_EXPONENTIAL_SMOOTHING;
    EXPECT_MVR_AT(SeriesComputeTtest(18, 4005).compute(other), 3057, file, 64);

    // A constant history makes X'X singular, at any scale; nothing is stored.
    for (double level : {5.0, 3e8}) {
        Series flat;
        storeArmaModel(flat, std::vector<double>(20, level), level, 0.5, 0.2);
        flat.storedResults.createMultiple(QD_T_TEST, 1);
        flat.storedResults.storeMultiple(QD_T_TEST, 0, 42.0);
        EXPECT_MVR_CODE(SeriesComputeTtest(18, 4005).compute(flat), 3025);
        double v = 0.0;
        EXPECT_EQ(flat.storedResults.lookupMultiple(QD_T_TEST, 0, v), QD_QUANTITY_FOUND);
        EXPECT_EQ(v, 42.0) << level;
    }
    // More regressors than rows.
    Series wide;
    storeArmaModel(wide, {1, 3, 2, 5, 4, 6, 5, 8, 7, 9}, 5.0, 0.5, 0.2);
    wide.storedResults.store(QD_BOX_JENKINS_SEASONAL_LENGTH, 2);
    wide.storedResults.store(QD_BOX_JENKINS_SEASONAL_P, 3);
    wide.storedResults.createMultiple(QD_BOX_JENKINS_AR_SEASONAL_PARAM, 3);
    EXPECT_MVR_CODE(SeriesComputeTtest(18, 4005).compute(wide), 3058);
}

TEST(BoxJenkinsModel, FitReachesTheLeastSquaresOptimumAtEveryUnit)
{
    // ARMA(1,1) with a constant, level 50, standard deviation about 4, in
    // its own unit and times 100, 1024, 1e-3 and 1e6: the fitted mean,
    // phi and theta are the least-squares ones (the mean in the data's
    // unit), and the sum of squares is the least one.
    const std::int32_t n = static_cast<std::int32_t>(kLevel50Series.size());
    const double units[] = {1.0, 100.0, 1024.0, 1e-3, 1e6};
    std::vector<BoxJenkinsModel> fits;
    for (double unit : units) {
        std::vector<double> v;
        for (double x : kLevel50Series)
            v.push_back(x * unit);
        Series s;
        fillSeries(s, v);
        BoxJenkinsModel model(n - 1, n, 0, 12, true, 0, 1, 1, 0, 0);
        model.fit(s);
        EXPECT_NEAR(model.processMean / unit, kLevel50Fit[0], 1e-6) << unit;
        EXPECT_NEAR(model.arCoefficient(0), kLevel50Fit[1], 1e-6) << unit;
        EXPECT_NEAR(model.maCoefficient(0), kLevel50Fit[2], 1e-6) << unit;
        const double least = kLevel50Css * unit * unit;
        EXPECT_GE(model.residualSumOfSquares, least * (1.0 - 1e-12)) << unit;
        EXPECT_LE(model.residualSumOfSquares, least * (1.0 + 1e-10)) << unit;
        fits.push_back(model);
    }
    // An exact change of unit (1024) gives the same coefficients bit for
    // bit; a decimal one the same to well within the tolerance.
    EXPECT_EQ(fits[2].arCoefficient(0), fits[0].arCoefficient(0));
    EXPECT_EQ(fits[2].maCoefficient(0), fits[0].maCoefficient(0));
    EXPECT_EQ(fits[2].processMean, fits[0].processMean * 1024.0);
    for (std::size_t k : {1u, 3u, 4u}) {
        EXPECT_NEAR(fits[k].arCoefficient(0), fits[0].arCoefficient(0), 1e-6 * std::fabs(fits[0].arCoefficient(0)));
        EXPECT_NEAR(fits[k].maCoefficient(0), fits[0].maCoefficient(0), 1e-6 * std::fabs(fits[0].maCoefficient(0)));
    }
}

TEST(BoxJenkinsModel, FitLeavesAPointWhereACoefficientStoppedOnItsBound)
{
    // (1,0,0)(1,0,0)12 with a constant on the logarithms of a falling M3
    // series (N2821, 53 values). A coordinate search can reach phi = 1,
    // where the mean drops out of the recursion and no single coordinate
    // goes downhill, at a sum of squares 20% above the least one; the
    // least one lies where the mean is the smallest value, phi 0.974.
    // Reference: Gauss-Newton at 40 digits over the fit's own region.
    const std::int32_t n = static_cast<std::int32_t>(kN2821Logs.size());
    Series s;
    fillSeries(s, kN2821Logs);
    BoxJenkinsModel model(n - 1, n, 0, 12, true, 12, 1, 0, 1, 0);
    model.fit(s);
    EXPECT_GE(model.residualSumOfSquares, kN2821Css * (1.0 - 1e-12));
    EXPECT_LE(model.residualSumOfSquares, kN2821Css * (1.0 + 1e-9));
    EXPECT_LT(model.residualSumOfSquares, kN2821UnitRootCss);
    EXPECT_NEAR(model.processMean, kN2821Fit[0], 1e-8);
    EXPECT_NEAR(model.arCoefficient(0), kN2821Fit[1], 1e-4);
    EXPECT_NEAR(model.seasonalArCoefficient(0), kN2821Fit[2], 1e-4);
}

TEST(BoxJenkinsModel, FitFollowsValleysAndEdgesToTheLeastSquares)
{
    // Least sums that no search of one coefficient at a time reaches: along
    // the phi ~ theta ridge of an ARMA(1,1) (N1513), far along the valley
    // of an AR(2) whose mean lies on the smallest value (N0475), and on
    // the edge phi1 + phi2 = 1 of the stationarity triangle, where the fit
    // must slide along the edge. Reference: Newton at 40 digits over the
    // fit's own region (make_boxjenkins_valley_reference.py).
    struct Case {
        const char* name;
        const std::vector<double>& values;
        bool constant;
        std::int32_t p, q;
        const std::vector<double>& fit;  // the mean first with a constant, then phi, theta
        double css;
    };
    const Case cases[] = {
        {"N1513 ARMA(1,1)", kN1513Values, true, 1, 1, kN1513Fit, kN1513Css},
        {"N0475 AR(2)", kN0475Values, true, 2, 0, kN0475Fit, kN0475Css},
        {"edge AR(2)", kEdgeValues, false, 2, 0, kEdgeFit, kEdgeCss},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t n = static_cast<std::int32_t>(c.values.size());
        Series s;
        fillSeries(s, c.values);
        BoxJenkinsModel model(n - 1, n, 0, 12, c.constant, 0, c.p, c.q, 0, 0);
        model.fit(s);
        EXPECT_GE(model.residualSumOfSquares, c.css * (1.0 - 1e-12));
        EXPECT_LE(model.residualSumOfSquares, c.css * (1.0 + 1e-9));
        std::size_t k = 0;
        if (c.constant) {
            EXPECT_NEAR(model.processMean, c.fit[k++], 1e-5 * std::fabs(c.fit[0]));
        }
        for (std::int32_t i = 0; i < c.p; ++i)
            EXPECT_NEAR(model.arCoefficient(i), c.fit[k++], 1e-5);
        for (std::int32_t i = 0; i < c.q; ++i)
            EXPECT_NEAR(model.maCoefficient(i), c.fit[k++], 1e-5);
        if (!c.constant && c.p == 2) {  // on the edge, and not beyond it
            EXPECT_LE(model.arCoefficient(1), 1.0 - std::fabs(model.arCoefficient(0)));
        }
    }
}

}  // namespace

namespace {

// S left to the engine: the seasonal-length detection finds 12 on the
// airline series; the lags are then 4 S = 48.
TEST(BoxJenkinsForecast, DetectedSeasonalLength)
{
    Series s;
    fillSeries(s, kAirline);
    SeriesForecastBoxJenkinsNew bj(QD_LAST, QD_ALL, 3, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE,
                                   QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, true, QD_OPTIMIZE_TRANSFORM);
    bj.compute(s, 1);
    EXPECT_EQ(s.storedResults.value(QD_BOX_JENKINS_SEASONAL_LENGTH), 12.0);
    EXPECT_EQ(s.storedResults.value(QD_BOX_JENKINS_NUM_LAG_VALUES), 48.0);
    EXPECT_EQ(s.seasonalLength, 12);
    EXPECT_EQ(s.numObservations(), 147);
}

}  // namespace

namespace {

// Records the trial values of the first minimisation.
class RecordingModel : public BoxJenkinsModel {
public:
    using BoxJenkinsModel::BoxJenkinsModel;
    double evaluate(double x) override
    {
        if (trials.size() < 3)
            trials.push_back(x);
        return BoxJenkinsModel::evaluate(x);
    }
    std::vector<double> trials;
};

TEST(BoxJenkinsModel, SearchIntervalTurnedTheRightWayUp)
{
    // From order 3 a neighbour can lie above 1: phi(1) is then searched on
    // [phi(2) - 1, 1 - phi(2)] = [0.5, -0.5], taken as [-0.5, 0.5], so that
    // no trial value leaves the interval (the midpoint of the reversed
    // ends would be 1.0).
    Series s;
    fillSeries(s, kArmaSeries);
    RecordingModel model(19, 20, 0, 4, false, 0, 3, 0, 0, 0);
    model.setArCoefficient(1, 1.5);
    model.fit(s);
    ASSERT_EQ(model.trials.size(), 3u);
    for (double x : model.trials) {
        EXPECT_GE(x, -0.5);
        EXPECT_LE(x, 0.5);
    }
    EXPECT_TRUE(std::isfinite(model.residualSumOfSquares));
}

// y(t) = 0.8 y(t - 1) + e(t) around 50, e from a fixed linear congruential
// sequence, times `scale`.
std::vector<double> autoregressive(std::int32_t n, double scale)
{
    std::uint32_t state = 2024u;
    std::vector<double> y;
    double level = 0.0;
    for (std::int32_t t = 0; t < n; ++t) {
        state = state * 1103515245u + 12345u;
        const double e = ((state >> 16) & 0x7fffu) / 32768.0 - 0.5;
        level = 0.8 * level + e;
        y.push_back((50.0 + level) * scale);
    }
    return y;
}

TEST(BoxJenkinsIdentification, SameReadingAtEveryScaleOfTheData)
{
    // The autocorrelations are free of the data's unit, so the identified
    // orders, the stored correlograms and the Ljung-Box statistic of a
    // fixed set of residuals are the same at every scale.
    const double scales[] = {1.0, 1e-3, 1e-5, 1e-6, 1e-9, 1e-150, 1e5, 1e150};
    Series base;
    fillSeries(base, autoregressive(100, 1.0));
    BJ_identifyModelClass reference(0, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, true,
                                    12, base);
    reference.identify();
    Series residualsAtOne;
    fillSeries(residualsAtOne, autoregressive(40, 1.0));
    for (std::int32_t i = 0; i < 40; ++i)
        residualsAtOne.observation(i).storedResults.store(QD_FORECAST, 50.0);
    const double q = ljungBox(residualsAtOne, QD_LAST, QD_ALL, 6);
    EXPECT_GT(q, 10.0);
    for (double scale : scales) {
        Series s;
        fillSeries(s, autoregressive(100, scale));
        BJ_identifyModelClass id(0, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, true, 12, s);
        id.identify();
        EXPECT_EQ(id.d, reference.d) << scale;
        EXPECT_EQ(id.p, reference.p) << scale;
        EXPECT_EQ(id.q, reference.q) << scale;
        ASSERT_EQ(id.acfSeries.numObservations(), 12);
        for (std::int32_t k = 0; k < 12; ++k) {
            EXPECT_NEAR(id.acfSeries.observation(k).value, reference.acfSeries.observation(k).value, 1e-12) << scale;
            EXPECT_NEAR(id.pacfSeries.observation(k).value, reference.pacfSeries.observation(k).value, 1e-12)
                << scale;
        }
        // The public autocorrelation and partial autocorrelation.
        Series whole;
        fillSeries(whole, autoregressive(100, scale));
        Series wholeAtOne;
        fillSeries(wholeAtOne, autoregressive(100, 1.0));
        for (std::int32_t lag = 1; lag <= 3; ++lag) {
            EXPECT_NEAR(autocorrelation(whole, QD_LAST, QD_ALL, lag, -1.0),
                        autocorrelation(wholeAtOne, QD_LAST, QD_ALL, lag, -1.0), 1e-12)
                << scale;
            EXPECT_NEAR(partialAutocorrelation(whole, QD_LAST, QD_ALL, lag),
                        partialAutocorrelation(wholeAtOne, QD_LAST, QD_ALL, lag), 1e-12)
                << scale;
        }
        Series residuals;
        fillSeries(residuals, autoregressive(40, scale));
        for (std::int32_t i = 0; i < 40; ++i)
            residuals.observation(i).storedResults.store(QD_FORECAST, 50.0 * scale);
        EXPECT_NEAR(ljungBox(residuals, QD_LAST, QD_ALL, 6), q, 1e-9 * q) << scale;
    }
    // End to end, at a scale where the old absolute floor took every
    // autocorrelation for 0: the same orders as at scale 1.
    std::vector<std::vector<double>> orders;
    for (double scale : {1.0, 1e-6}) {
        Series s;
        fillSeries(s, autoregressive(100, scale));
        SeriesForecastBoxJenkinsNew bj(QD_LAST, QD_ALL, 1, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, 0, 0, 0, 0,
                                       true, QD_NO_TRANSFORM);
        bj.compute(s, 1);
        orders.push_back({s.storedResults.value(QD_BOX_JENKINS_NONSEASONAL_P_INITIAL),
                          s.storedResults.value(QD_BOX_JENKINS_NONSEASONAL_D),
                          s.storedResults.value(QD_BOX_JENKINS_NONSEASONAL_Q_INITIAL)});
    }
    EXPECT_EQ(orders[0], orders[1]);
}

TEST(BoxJenkinsIdentification, ConstantRangesHaveNoCorrelation)
{
    // Equal values whose mean does not round back to the value: the
    // deviations are rounding only, and every correlation is exactly 0.
    const double constants[] = {1e20, 33333333.33, 0.1, -7e-200, 1e300};
    for (double c : constants) {
        Series s;
        fillSeries(s, std::vector<double>(101, c));
        for (std::int32_t lag = 1; lag <= 3; ++lag) {
            EXPECT_EQ(autocorrelation(s, QD_LAST, QD_ALL, lag, -1.0), 0.0) << c;
            EXPECT_EQ(partialAutocorrelation(s, QD_LAST, QD_ALL, lag), 0.0) << c;
            EXPECT_EQ(autocovariance(s, QD_LAST, QD_ALL, lag), 0.0) << c;
        }
        SeriesComputeAutoCorrelation functor(QD_LAST, QD_ALL, 1);
        EXPECT_EQ(functor.compute(s), 0.0) << c;
    }
    // Values that differ from each other only in their last bits still
    // differ: their correlation is that of the pattern (exact rationals,
    // make_level_free_reference.py, "lastPlace1e20").
    std::vector<double> nearly(101, 1e20);
    for (std::size_t i = 0; i < nearly.size(); i += 3)
        nearly[i] = std::nextafter(1e20, 2e20);
    Series s;
    fillSeries(s, nearly);
    EXPECT_NEAR(autocorrelation(s, QD_LAST, QD_ALL, 1, -1.0), -0.4975616964681543, 1e-13);
    // The same pattern on a spread well above the rounding keeps its
    // correlation (lag 3 repeats the pattern exactly).
    std::vector<double> spread(101, 1e20);
    for (std::size_t i = 0; i < spread.size(); i += 3)
        spread[i] = 1e20 + 1e8;
    Series t;
    fillSeries(t, spread);
    EXPECT_GT(autocorrelation(t, QD_LAST, QD_ALL, 3, -1.0), 0.9);
}

TEST(BoxJenkinsForecast, OrdersTheWindowCannotCarryAreRefusedPromptly)
{
    // With n the values the model is fitted on (the window less the given
    // differences): an order above 2 whose own lag is n or more pairs no
    // values, and at most floor(10 log10 n) coefficients (never fewer than
    // 8). W = 144: lags up to 143 and 21 coefficients; with d = D = 1 at
    // S = 12: n = 131, 130 and 21.
    Series s;
    fillSeries(s, kAirline);
    const std::int32_t C = QD_COMPUTE;
    struct Case {
        std::int32_t p, d, q, P, D, Q, S;
        std::int32_t code, line;
    };
    const Case cases[] = {
        {143, 0, 0, 0, 0, 0, 0, 3032, 153},  // an AR span of W - 1
        {73, C, C, C, C, C, 0, 3032, 153},
        {22, 0, 0, 0, 0, 0, 0, 3032, 153},  // more coefficients than 21
        {C, C, 73, C, C, C, 0, 3034, 159},
        {0, 0, 22, 0, 0, 0, 0, 3034, 159},
        {10, 0, 12, 0, 0, 0, 0, 3034, 159},  // 22 together, blamed on the larger
        {1, C, C, 12, C, C, 12, 3035, 162},  // a lag of 144
        {C, C, 1, C, C, 12, 12, 3037, 168},
        {C, 1, 0, C, 1, 11, 12, 3037, 168},  // a lag of 132 on 131 values
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        SeriesForecastBoxJenkinsNew bj(QD_LAST, QD_ALL, 1, 0, c.p, c.d, c.q, c.P, c.D, c.Q, c.S, true,
                                       QD_NO_TRANSFORM);
        SCOPED_TRACE(testing::Message() << "p " << c.p << " q " << c.q << " P " << c.P << " Q " << c.Q);
        EXPECT_MVR_AT(bj.compute(s, 1), c.code, kForecastFile, c.line);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
    // The detected seasonal length bounds the seasonal spans the same way.
    SeriesForecastBoxJenkinsNew detected(QD_LAST, QD_ALL, 1, 0, 1, C, C, 12, C, C, C, true, QD_NO_TRANSFORM);
    EXPECT_MVR_AT(detected.compute(s, 1), 3035, kForecastFile, 162);
    EXPECT_EQ(s.numObservations(), 144);

    // At the bounds the model is fitted, promptly: 21 coefficients on 144
    // values, and AR lags up to 30 and 31 on a window of 60.
    const auto start = std::chrono::steady_clock::now();
    SeriesForecastBoxJenkinsNew most(QD_LAST, QD_ALL, 1, 0, 21, 0, 0, 0, 0, 0, 0, true, QD_NO_TRANSFORM);
    most.compute(s, 1);
    EXPECT_EQ(s.storedResults.value(QD_BOX_JENKINS_NONSEASONAL_P), 21.0);
    Series window;
    fillSeries(window, std::vector<double>(kAirline.begin(), kAirline.begin() + 60));
    SeriesForecastBoxJenkinsNew half(QD_LAST, QD_ALL, 1, 0, 6, 0, 0, 2, 0, 0, 12, true, QD_NO_TRANSFORM);
    half.compute(window, 1);
    EXPECT_EQ(window.storedResults.value(QD_BOX_JENKINS_SEASONAL_P), 2.0);
    SeriesForecastBoxJenkinsNew wider(QD_LAST, QD_ALL, 1, 0, 7, 0, 0, 2, 0, 0, 12, true, QD_NO_TRANSFORM);
    wider.compute(window, 1);
    EXPECT_EQ(window.storedResults.value(QD_BOX_JENKINS_NONSEASONAL_P), 7.0);
    // The window has grown by the two forecasts: a seasonal lag of 72 on 62.
    SeriesForecastBoxJenkinsNew over(QD_LAST, QD_ALL, 1, 0, 0, 0, 0, 6, 0, 0, 12, true, QD_NO_TRANSFORM);
    EXPECT_MVR_AT(over.compute(window, 1), 3035, kForecastFile, 162);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// Every model whose coefficients the window can estimate is fitted: the
// airline model on three years of monthly data and a seasonal model of the
// kind the identification chooses, given back as orders. A window that
// differencing empties refuses a given order with that order's own code.
TEST(BoxJenkinsForecast, ShortWindowsCarryTheModelsTheyCanEstimate)
{
    const std::int32_t C = QD_COMPUTE;
    struct Case {
        std::int32_t W, p, d, q, P, D, Q, S;
        std::int32_t transform;
        std::int32_t code;  // 0: fitted with these orders
    };
    const Case cases[] = {
        {36, 0, 1, 1, 0, 1, 1, 12, QD_LOG_TRANSFORM, 0},  // 23 values after differencing
        {37, 0, 1, 1, 0, 1, 1, 12, QD_LOG_TRANSFORM, 0},
        {38, 0, 1, 1, 0, 1, 1, 12, QD_LOG_TRANSFORM, 0},
        {47, 0, 0, 0, 1, 2, 0, 12, QD_NO_TRANSFORM, 0},   // identified orders, n = 23
        {2, 0, 2, 2, 0, 0, 0, 0, QD_NO_TRANSFORM, 3034},  // nothing left after differencing
        {2, 2, 2, 0, 0, 0, 0, 0, QD_NO_TRANSFORM, 3032},
        {3, 0, 1, 0, 1, 1, 0, 2, QD_NO_TRANSFORM, 3035},
        {3, 0, 1, 0, 0, 1, 1, 2, QD_NO_TRANSFORM, 3037},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "W " << c.W << " (" << c.p << "," << c.d << "," << c.q << ")(" << c.P << ","
                                        << c.D << "," << c.Q << ")" << c.S);
        Series s;
        fillSeries(s, std::vector<double>(kAirline.begin(), kAirline.begin() + c.W));
        SeriesForecastBoxJenkinsNew bj(QD_LAST, QD_ALL, 12, C, c.p, c.d, c.q, c.P, c.D, c.Q, c.S, true, c.transform);
        if (c.code != 0) {
            EXPECT_MVR_CODE(bj.compute(s, 1), c.code);
            continue;
        }
        bj.compute(s, 1);
        const SeriesQC& r = s.storedResults;
        EXPECT_EQ(r.value(QD_BOX_JENKINS_NONSEASONAL_Q), c.q);
        EXPECT_EQ(r.value(QD_BOX_JENKINS_SEASONAL_P), c.P);
        EXPECT_EQ(r.value(QD_BOX_JENKINS_SEASONAL_Q), c.Q);
        EXPECT_EQ(s.numObservations(), c.W + 12);
    }
}

// Autocorrelations whose matrix cannot be inverted have no partial
// autocorrelations: an engine code, not the foundation's internal error.
TEST(BoxJenkinsIdentification, SingularAutocorrelationsAreRefusedWithACode)
{
    for (double r1 : {1.0, -1.0}) {
        Series acf;
        fillSeries(acf, {r1, 1.0, r1});
        Series pacf;
        SCOPED_TRACE(r1);
        EXPECT_MVR_CODE(SeriesComputePACF(acf, pacf, 3), 3025);
    }
}

TEST(BoxJenkinsForecast, OverflowingBackTransformIsRefused)
{
    // exp(5 i) for 60 values, 150 periods ahead on the log scale: the
    // forecasts pass exp(709.8) and have no double value.
    std::vector<double> v;
    for (std::int32_t i = 0; i < 60; ++i)
        v.push_back(std::exp(5.0 * i));
    Series s;
    fillSeries(s, v);
    SeriesForecastBoxJenkinsNew far(QD_LAST, QD_ALL, 150, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE,
                                    QD_COMPUTE, QD_COMPUTE, 0, true, QD_LOG_TRANSFORM);
    EXPECT_MVR_CODE(far.compute(s, 1), 3004);
    EXPECT_EQ(s.numObservations(), 60);
    EXPECT_EQ(valuesOf(s), v);
    double stored = 0.0;
    EXPECT_NE(s.observation(59).storedResults.lookup(QD_FORECAST, stored), QD_QUANTITY_FOUND);
    // A horizon whose forecasts a double holds is stored as before.
    SeriesForecastBoxJenkinsNew near(QD_LAST, QD_ALL, 20, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE,
                                     QD_COMPUTE, QD_COMPUTE, 0, true, QD_LOG_TRANSFORM);
    near.compute(s, 1);
    ASSERT_EQ(s.numObservations(), 80);
    for (std::int32_t i = 60; i < 80; ++i)
        EXPECT_TRUE(std::isfinite(s.observation(i).value)) << i;
}

// The optimised transform compares the error sums of the values and of
// their logarithm; near the largest double both sums overflow, so they are
// compared in a power-of-two unit: the window is fitted, with the transform
// chosen at unit scale.
TEST(BoxJenkinsForecast, TransformChoiceNearTheLargestDouble)
{
    std::vector<double> unit;
    for (std::int32_t i = 0; i < 49; ++i)
        unit.push_back(1.0 + 0.5 * (((i * 17) % 13) / 12.0) * (i % 2 == 0 ? 1.0 : 0.6));
    std::vector<double> lambdas;
    for (double scale : {1.0, 1e300}) {
        SCOPED_TRACE(scale);
        std::vector<double> v = unit;
        for (double& x : v)
            x *= scale;
        Series s;
        fillSeries(s, v);
        SeriesForecastBoxJenkinsNew bj(QD_LAST, QD_ALL, 2, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE,
                                       QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, 0, true, QD_OPTIMIZE_TRANSFORM);
        bj.compute(s, 1);
        ASSERT_EQ(s.numObservations(), 51);
        for (std::int32_t i = 49; i < 51; ++i)
            EXPECT_TRUE(std::isfinite(s.observation(i).value)) << i;
        lambdas.push_back(s.storedResults.value(QD_LAMDA));
    }
    EXPECT_EQ(lambdas[0], lambdas[1]);
}

TEST(BoxJenkinsModel, SearchFreeOfTheDatasPowerOfTwoUnit)
{
    // The same series times 2^600 and times 2^300, and times 2^-600 and
    // 2^-300: the sums of squares of the larger (smaller) one overflow
    // (underflow), yet the search finds the same coefficients, bit for bit.
    // (The stop rule judges the change in the data's unit: both large
    // scales run every pass and both small ones stop after the second, so
    // each pair takes the same path.)
    const std::vector<double> base = autoregressive(80, 1.0);
    auto fitted = [&](int exponent, bool constant) {
        std::vector<double> v;
        for (double x : base)
            v.push_back(std::ldexp(x - 50.0, exponent));
        Series s;
        fillSeries(s, v);
        BoxJenkinsModel model(79, 80, 0, 12, constant, 0, 1, 1, 0, 0);
        model.fit(s);
        return model;
    };
    const std::pair<int, int> pairs[] = {{600, 300}, {1000, 300}, {-600, -300}, {-1000, -300}};
    for (const auto& pair : pairs) {
        const BoxJenkinsModel extreme = fitted(pair.first, false);
        const BoxJenkinsModel ordinary = fitted(pair.second, false);
        EXPECT_EQ(extreme.arCoefficient(0), ordinary.arCoefficient(0)) << pair.first;
        EXPECT_EQ(extreme.maCoefficient(0), ordinary.maCoefficient(0)) << pair.first;
        EXPECT_GT(extreme.arCoefficient(0), 0.3) << pair.first;
    }
    // With the mean searched too, the same: its tolerance is a fraction of
    // the data's range, so that every scale takes the same path.
    const BoxJenkinsModel plain = fitted(0, true);
    for (int exponent : {1000, -1000, 10}) {
        const BoxJenkinsModel model = fitted(exponent, true);
        EXPECT_EQ(model.arCoefficient(0), plain.arCoefficient(0)) << exponent;
        EXPECT_EQ(model.maCoefficient(0), plain.maCoefficient(0)) << exponent;
        EXPECT_EQ(std::ldexp(model.processMean, -exponent), plain.processMean) << exponent;
    }
}

}  // namespace

namespace {

// The residuals enter only where a forecast exists; the no-forecast rule is
// for a range that holds none. Residuals within the rounding of a fit to
// the data's level are an exact fit's: Q = 0 at any scale or level.
TEST(LjungBox, ResidualsOnlyWhereAForecastExistsAndExactFitsAreZero)
{
    const std::vector<double> first30(kAirline.begin(), kAirline.begin() + 30);
    Series late;
    fillSeries(late, first30);
    for (std::int32_t i = 12; i < 30; ++i)
        late.observation(i).storedResults.store(QD_FORECAST, first30[static_cast<std::size_t>(i - 1)]);
    late.setDirty(true, true);
    EXPECT_NEAR(ljungBox(late, QD_LAST, QD_ALL, 6), kLjungBoxLate6, 1e-10);

    // Forecasts that are the values up to a unit of rounding (a straight
    // line 5 + 2 i fitted, say), and ones that miss by a correlated 1e-9 of
    // the level, or by a correlated 8 units in the last place of it (data:
    // the allowance was 16 eps times the level, 16 to 32 such units).
    struct Case {
        double scale, shift, miss;
        bool exact;
    };
    const double eps = std::numeric_limits<double>::epsilon();
    const Case cases[] = {{1.0, 0.0, 0.0, true},     {1e-3, 0.0, 0.0, true},      {1e300, 0.0, 0.0, true},
                          {1.0, 1e6, 0.0, true},     {1.0, 0.0, 1e-9, false},     {1e-3, 0.0, 1e-9, false},
                          {1.0, 1e6, 8 * eps, false}, {1e300, 0.0, 8 * eps, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.shift << " " << c.miss);
        std::vector<double> values;
        for (std::int32_t i = 0; i < 40; ++i)
            values.push_back((5.0 + 2.0 * i) * c.scale + c.shift);
        Series s;
        fillSeries(s, values);
        const double level = values.back();
        for (std::int32_t i = 0; i < 40; ++i) {
            const double v = values[static_cast<std::size_t>(i)];
            const double rounding = v * ((i % 3) - 1) * eps / 2.0;
            const double miss = c.miss * level * std::sin(0.3 * i);
            s.observation(i).storedResults.store(QD_FORECAST, v + rounding + miss);
        }
        s.setDirty(true, true);
        const double q = ljungBox(s, QD_LAST, QD_ALL, 6);
        if (c.exact) {
            EXPECT_EQ(q, 0.0);
        } else {
            EXPECT_GT(q, chiSquareCritical95(6));
        }
    }

    // Box-Jenkins on exp(0.3 i) with the log transform fits exactly.
    std::vector<double> growth;
    for (std::int32_t i = 0; i <= 45; ++i)
        growth.push_back(std::exp(0.3 * i));
    Series g;
    fillSeries(g, growth);
    SeriesForecastBoxJenkinsNew bj(QD_LAST, QD_ALL, 1, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE,
                                   QD_COMPUTE, QD_COMPUTE, 0, false, QD_LOG_TRANSFORM);
    bj.compute(g, 1);
    EXPECT_EQ(g.storedResults.value(QD_LJUNG_BOX), 0.0);
}

}  // namespace
