// Brown's double and triple smoothing, Holt, adaptive smoothing and
// Holt-Winters against an independent computation (bit for bit in the
// written order of the operations, and against 50-digit arithmetic), the
// checks and their order, the horizon guard, objects applied to series of
// different lengths, the seasonal-length detection, the moving averages,
// and the mode and the median.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComputeTestSupport.h"
#include "Matrix/SeriesOpApplySeriesForecast.h"
#include "SeriesCompute/SeasonalLengthDetection.h"
#include "SeriesCompute/SeriesComputeModeMedian.h"
#include "SeriesCompute/SeriesForecastAdaptiveExponentialSmoothing.h"
#include "SeriesCompute/SeriesForecastCroston.h"
#include "SeriesCompute/SeriesForecastDoubleExponentialSmoothingBrown.h"
#include "SeriesCompute/SeriesForecastDoubleExponentialSmoothingHolt.h"
#include "SeriesCompute/SeriesForecastExponentialSmoothing.h"
#include "SeriesCompute/SeriesForecastMovingAverage.h"
#include "SeriesCompute/SeriesForecastTripleExponentialSmoothingBrown.h"
#include "SeriesCompute/SeriesForecastTripleExponentialSmoothingWinters.h"
#include "SeriesCompute/SeriesForecastWeightedMovingAverage.h"
#include "SeriesCompute/SeriesStatistics.h"

namespace {

#include "SmoothingFamilyReference.inc"

using namespace qd;

// A quiet NaN serves two ends here: as a smoothing constant that the argument checks must refuse,
// and as the default that storedByForecast keeps for a quantity the series does not hold. Since
// NaN never compares equal to itself, the unit tests check it with std::isnan instead of
// EXPECT_EQ.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// The largest 32-bit count, given as a horizon together with the count five below it. Every method
// is expected to refuse both with std::bad_alloc before it adds an observation.
const std::int32_t kHuge = std::numeric_limits<std::int32_t>::max();

// Each test in this file forecasts through this helper, so every class runs through the same
// operator path. The series is marked stale first so that each call computes from the current
// values; ModeMedian.CachedPerRange shows that a changed value is only seen after such a mark.
void forecast(Series& series, SeriesForecast& method)
{
    series.setDirty(true, true);
    SeriesOpApplySeriesForecast op(method);
    op.apply(series);
}

// Gives back a fresh, filled series, so each case and each repeated run starts from the same
// supplied observations with nothing stored.
Series seriesOf(const std::vector<double>& values)
{
    Series s;
    fillSeries(s, values);
    return s;
}

// Copies the first n values of the airline table. The callers here pass between 7 and 144.
std::vector<double> airline(std::int32_t n)
{
    return std::vector<double>(k_air144, k_air144 + n);
}

// Maps a reference case's method name to a forecast object. Four names are matched, and any other
// name builds Holt-Winters with the case's length and decomposition type. The adaptive class takes
// its constant before the horizon, unlike the other classes.
std::unique_ptr<SeriesForecast> methodFor(const FamilyCase& c)
{
    const std::string m = c.method;
    if (m == "brown2")
        return std::make_unique<SeriesForecastDoubleExponentialSmoothingBrown>(c.start, c.periods, c.c1);
    if (m == "brown3")
        return std::make_unique<SeriesForecastTripleExponentialSmoothingBrown>(c.start, c.periods, c.c1);
    if (m == "holt")
        return std::make_unique<SeriesForecastDoubleExponentialSmoothingHolt>(c.start, c.periods, c.c1, c.c2);
    if (m == "adaptive")
        return std::make_unique<SeriesForecastAdaptiveExponentialSmoothing>(c.start, c.c1, c.periods);
    return std::make_unique<SeriesForecastTripleExponentialSmoothingWinters>(c.start, c.length, c.periods, c.c1,
                                                                             c.c2, c.c3, c.decompType);
}

// For each reference case, each fitted value from the start observation to the end of the horizon
// must equal c.fit exactly. It must also be within 1e-9 of the 50-digit value c.exact, relative to
// that value but never tighter than 1e-9 absolute. An exact value of 500 allows 5e-7, and an exact
// value of 0.3 allows 1e-9, because fmax raises the scale to 1.
TEST(SmoothingFamily, MatchesIndependentComputation)
{
    for (const FamilyCase& c : kFamilyCases) {
        const std::string m = c.method;
        SCOPED_TRACE(m + " n " + std::to_string(c.n) + " start " + std::to_string(c.start) + " constants " +
                     std::to_string(c.c1) + " " + std::to_string(c.c2) + " " + std::to_string(c.c3) + " type " +
                     std::to_string(c.decompType));
        Series s;
        fillSeries(s, std::vector<double>(c.data, c.data + c.n));
        std::unique_ptr<SeriesForecast> method = methodFor(c);
        forecast(s, *method);

        // The method appends exactly one observation for each period of the horizon.
        ASSERT_EQ(s.numObservations(), c.n + c.periods);
        std::int32_t code = 0;
        // The reference arrays begin at the start observation, so observation i is compared with
        // the entry at i - start.
        for (std::int32_t i = c.start; i < c.n + c.periods; ++i) {
            const Observation& o = s.observation(i);
            const double fitted = o.storedResults.value(QD_FORECAST);
            const double expected = c.fit[i - c.start];
            EXPECT_EQ(fitted, expected) << i;
            EXPECT_NEAR(fitted, c.exact[i - c.start], 1e-9 * std::fmax(1.0, std::fabs(c.exact[i - c.start]))) << i;
            // Observations past the data are created by the method: they are marked as computed,
            // and their value is the forecast itself.
            if (i >= c.n) {
                EXPECT_EQ(o.originType, QD_COMPUTED);
                EXPECT_EQ(o.value, expected);
            }
        }
        // A count of 0 for type -1 is used throughout this file to mean that an observation
        // carries no stored results. Observations before the start must stay that way.
        for (std::int32_t i = 0; i < c.start; ++i)
            EXPECT_EQ(s.observation(i).storedResults.count(-1), 0) << i;
        // Each family stores its own series quantities. Brown stores alpha but no final level. The
        // adaptive method stores beta. Holt adds gamma and the final level and trend. Holt-Winters
        // also stores one current and one initial index per season, and the initial indices are
        // compared only within 1e-12.
        if (m == "brown2" || m == "brown3") {
            code = m == "brown2" ? QD_DOUBLE_EXPONENTIAL_SMOOTHING_BROWN : QD_TRIPLE_EXPONENTIAL_SMOOTHING_BROWN;
            EXPECT_EQ(s.storedResults.value(QD_ALPHA), c.k1);
            double unused = 0.0;
            EXPECT_EQ(s.storedResults.lookup(QD_LEVEL_FINAL_VALUE, unused), QD_QUANTITY_ABSENT);
        } else if (m == "adaptive") {
            code = QD_ADAPTIVE_EXPONENTIAL_SMOOTHING;
            EXPECT_EQ(s.storedResults.value(QD_BETA), c.k1);
        } else if (m == "holt") {
            code = QD_DOUBLE_EXPONENTIAL_SMOOTHING_HOLT;
            EXPECT_EQ(s.storedResults.value(QD_ALPHA), c.k1);
            EXPECT_EQ(s.storedResults.value(QD_GAMMA), c.k2);
            EXPECT_EQ(s.storedResults.value(QD_LEVEL_FINAL_VALUE), c.finalLevel);
            EXPECT_EQ(s.storedResults.value(QD_TREND_FINAL_VALUE), c.finalTrend);
        } else {
            code = QD_HOLT_WINTERS;
            EXPECT_EQ(s.storedResults.value(QD_ALPHA), c.k1);
            EXPECT_EQ(s.storedResults.value(QD_BETA), c.k2);
            EXPECT_EQ(s.storedResults.value(QD_GAMMA), c.k3);
            EXPECT_EQ(s.storedResults.value(QD_LEVEL_FINAL_VALUE), c.finalLevel);
            EXPECT_EQ(s.storedResults.value(QD_TREND_FINAL_VALUE), c.finalTrend);
            for (std::int32_t i = 0; i < c.length; ++i) {
                double v = 0.0;
                ASSERT_EQ(s.storedResults.lookupMultiple(QD_SEASONAL_INDEX, i, v), QD_QUANTITY_FOUND);
                EXPECT_EQ(v, c.factors[i]) << i;
                ASSERT_EQ(s.storedResults.lookupMultiple(QD_INITIAL_SEASONAL_INDEX, i, v), QD_QUANTITY_FOUND);
                EXPECT_NEAR(v, c.initial[i], 1e-12 * std::fmax(1.0, std::fabs(c.initial[i]))) << i;
            }
            EXPECT_EQ(s.seasonalLength, c.length);
            EXPECT_EQ(s.decompositionType, c.typeUsed);
        }
        // The series records the method's code, and the fitted value at the start is stored under
        // that code as well as under QD_FORECAST.
        EXPECT_EQ(s.forecastMethodNumber, code);
        EXPECT_EQ(s.observation(c.start).storedResults.value(code),
                  s.observation(c.start).storedResults.value(QD_FORECAST));
        // Only Holt-Winters sets a seasonal length or a decomposition type; the other families
        // leave both at 0.
        if (m != "winters") {
            EXPECT_EQ(s.seasonalLength, 0);
            EXPECT_EQ(s.decompositionType, 0);
        }
        // The supplied observations keep their values.
        for (std::int32_t i = 0; i < c.n; ++i)
            EXPECT_EQ(s.observation(i).value, c.data[i]);
    }
}

// Brown's double smoothing with alpha a is Holt's recurrence with level
// constant a(2 - a) and trend constant a / (2 - a), once both have the
// same level and trend.
TEST(SmoothingFamily, BrownDoubleIsTheEquivalentHoltModel)
{
    // 36 airline values are enough for the recurrence to be checked over many steps, with four
    // forecasts after them.
    const std::vector<double> y = airline(36);
    for (double a : {0.1, 0.35, 0.8}) {
        Series s = seriesOf(y);
        SeriesForecastDoubleExponentialSmoothingBrown brown(0, 4, a);
        forecast(s, brown);
        // Level and trend after observation 0 from Brown's two smoothings.
        const double s0 = (y[0] + y[1] + y[2]) / 3.0;
        const double s1 = a * y[0] + (1.0 - a) * s0;
        const double s2 = a * s1 + (1.0 - a) * s0;
        double level = 2.0 * s1 - s2;
        double trend = a * (s1 - s2) / (1.0 - a);
        // For a = 0.35 the equivalent Holt constants are ha = 0.35 * 1.65 = 0.5775 and hg = 0.35 /
        // 1.65, about 0.2121. For a = 0.1 they are 0.19 and about 0.0526.
        const double ha = a * (2.0 - a);
        const double hg = a / (2.0 - a);
        // The fitted value at t must be the level plus the trend from before y[t] is seen. Only
        // after that check is the pair updated with y[t], with the level first, because the trend
        // update needs both the old and the new level.
        for (std::size_t t = 1; t < y.size(); ++t) {
            EXPECT_NEAR(s.observation(static_cast<std::int32_t>(t)).storedResults.value(QD_FORECAST), level + trend,
                        1e-9 * y[t]) << t;
            const double next = ha * y[t] + (1.0 - ha) * (level + trend);
            trend = hg * (next - level) + (1.0 - hg) * trend;
            level = next;
        }
        // The horizon continues linearly from the final pair: forecast m is level + m * trend, at
        // observations 36 to 39.
        for (std::int32_t m = 1; m <= 4; ++m)
            EXPECT_NEAR(s.observation(35 + m).value, level + m * trend, 1e-9 * level) << m;
    }
}

// One argument check. The factory's raw pointer is owned by a unique_ptr in the loop. The code,
// file path and source line are the ones the thrown exception must report.
struct CheckCase {
    const char* name;
    std::function<SeriesForecast*()> make;
    std::int32_t code;
    const char* file;
    std::int32_t line;
};

// The paths are written with backslashes, because the exceptions are expected to report them that
// way. kBase is the shared header that reports the window checks of the moving averages and of
// mode and median.
const char* const kBrown2 = "Libraries\\SeriesCompute\\SeriesForecastDoubleExponentialSmoothingBrown";
const char* const kBrown3 = "Libraries\\SeriesCompute\\SeriesForecastTripleExponentialSmoothingBrown";
const char* const kHolt = "Libraries\\SeriesCompute\\SeriesForecastDoubleExponentialSmoothingHolt";
const char* const kAdaptive = "Libraries\\SeriesCompute\\SeriesForecastAdaptiveExponentialSmoothing";
const char* const kWinters = "Libraries\\SeriesCompute\\SeriesForecastTripleExponentialSmoothingWinters";
const char* const kMovingAverage = "Libraries\\SeriesCompute\\SeriesForecastMovingAverage";
const char* const kWeighted = "Libraries\\SeriesCompute\\SeriesForecastWeightedMovingAverage";
const char* const kBase = "INCLUDE\\SeriesCompute/SeriesCompute";

using W = SeriesForecastTripleExponentialSmoothingWinters;

// Every check fails before anything is written, in each class's order;
// a constant that is not a number fails with the constant's own code.
TEST(SmoothingFamily, ChecksComeBeforeAnyChange)
{
    // Two unit factors for the zero-demand constructor variants, whose trailing arguments are the
    // flag, the level, the trend and the factor array.
    static const double factors[] = {1.0, 1.0};
    // Each class checks its arguments in its own order, and the cases pin that order down. For
    // example, start -1 with alpha 2 gives Brown double the alpha code 3007 but gives Brown triple
    // the start code 3000. The adaptive method, given beta 2 and a horizon of -1, reports the
    // horizon code 3030 first. A start of 7 already fails for Holt on 8 observations, because Holt
    // needs two observations from the start.
    const std::vector<CheckCase> cases = {
        {"brown2 alpha 1", [] { return new SeriesForecastDoubleExponentialSmoothingBrown(0, 1, 1.0); }, 3007, kBrown2, 75},
        {"brown2 alpha NaN", [] { return new SeriesForecastDoubleExponentialSmoothingBrown(0, 1, kNaN); }, 3007, kBrown2, 75},
        {"brown2 order", [] { return new SeriesForecastDoubleExponentialSmoothingBrown(-1, 1, 2.0); }, 3007, kBrown2, 75},
        {"brown2 last", [] { return new SeriesForecastDoubleExponentialSmoothingBrown(QD_LAST, 1, 0.5); }, 3000, kBrown2, 78},
        {"brown2 end", [] { return new SeriesForecastDoubleExponentialSmoothingBrown(8, 1, 0.5); }, 3006, kBrown2, 81},
        {"brown2 periods", [] { return new SeriesForecastDoubleExponentialSmoothingBrown(0, -1, 0.5); }, 3030, kBrown2, 84},
        {"brown3 order", [] { return new SeriesForecastTripleExponentialSmoothingBrown(-1, 1, 2.0); }, 3000, kBrown3, 81},
        {"brown3 end", [] { return new SeriesForecastTripleExponentialSmoothingBrown(8, 1, 0.5); }, 3006, kBrown3, 84},
        {"brown3 periods", [] { return new SeriesForecastTripleExponentialSmoothingBrown(0, -1, 0.5); }, 3030, kBrown3, 87},
        {"brown3 alpha 1", [] { return new SeriesForecastTripleExponentialSmoothingBrown(0, 1, 1.0); }, 3007, kBrown3, 90},
        {"brown3 alpha NaN", [] { return new SeriesForecastTripleExponentialSmoothingBrown(0, 1, kNaN); }, 3007, kBrown3, 90},
        {"holt alpha", [] { return new SeriesForecastDoubleExponentialSmoothingHolt(0, 1, 1.0000001, 0.5); }, 3007, kHolt, 96},
        {"holt alpha NaN", [] { return new SeriesForecastDoubleExponentialSmoothingHolt(0, 1, kNaN, 0.5); }, 3007, kHolt, 96},
        {"holt gamma NaN", [] { return new SeriesForecastDoubleExponentialSmoothingHolt(0, 1, 0.5, kNaN); }, 3013, kHolt, 99},
        {"holt negative", [] { return new SeriesForecastDoubleExponentialSmoothingHolt(-1, 1, 0.5, 0.5); }, 3000, kHolt, 104},
        {"holt end", [] { return new SeriesForecastDoubleExponentialSmoothingHolt(7, 1, 0.5, 0.5); }, 3006, kHolt, 107},
        {"holt periods", [] { return new SeriesForecastDoubleExponentialSmoothingHolt(0, -1, 0.5, 0.5); }, 3030, kHolt, 110},
        {"adaptive order", [] { return new SeriesForecastAdaptiveExponentialSmoothing(0, 2.0, -1); }, 3030, kAdaptive, 74},
        {"adaptive negative", [] { return new SeriesForecastAdaptiveExponentialSmoothing(-1, 0.5, 1); }, 3000, kAdaptive, 77},
        {"adaptive end", [] { return new SeriesForecastAdaptiveExponentialSmoothing(8, 0.5, 1); }, 3006, kAdaptive, 80},
        {"adaptive beta NaN", [] { return new SeriesForecastAdaptiveExponentialSmoothing(0, kNaN, 1); }, 3008, kAdaptive, 83},
        {"winters negative", [] { return new W(-1, 4, 1, 0.5, 0.5, 0.5, 1); }, 3000, kWinters, 235},
        {"winters zero demand -3", [] { return new W(-3, 2, 1, 0.5, 0.5, 0.5, 1, true, 1.0, 0.0, factors); }, 3000, kWinters, 235},
        {"winters end", [] { return new W(8, 4, 1, 0.5, 0.5, 0.5, 1); }, 3006, kWinters, 238},
        {"winters periods", [] { return new W(0, 4, -1, 0.5, 0.5, 0.5, 1); }, 3030, kWinters, 241},
        {"winters alpha NaN", [] { return new W(0, 4, 1, kNaN, 0.5, 0.5, 1); }, 3007, kWinters, 244},
        {"winters beta NaN", [] { return new W(0, 4, 1, 0.5, kNaN, 0.5, 1); }, 3008, kWinters, 247},
        {"winters gamma NaN", [] { return new W(0, 4, 1, 0.5, 0.5, kNaN, 1); }, 3013, kWinters, 250},
        {"winters alpha", [] { return new W(0, 4, 1, 1.0000001, 0.5, 0.5, 1); }, 3007, kWinters, 244},
        {"winters type 0", [] { return new W(0, 4, 1, 0.5, 0.5, 0.5, 0); }, 3082, kWinters, 253},
        {"winters length -1", [] { return new W(0, -1, 1, 0.5, 0.5, 0.5, 1); }, 3051, kWinters, 269},
        {"winters zero demand 0", [] { return new W(0, 0, 1, 0.5, 0.5, 0.5, 1, true, 1.0, 0.0, factors); }, 3051, kWinters, 269},
        {"winters zero demand none", [] { return new W(0, 2, 1, 0.5, 0.5, 0.5, 1, true, 1.0, 0.0, nullptr); }, 3051, kWinters, 269},
        {"winters length 9", [] { return new W(0, 9, 1, 0.5, 0.5, 0.5, 1); }, 3051, kWinters, 272},
        {"moving average window", [] { return new SeriesForecastMovingAverage(3, 5, 1); }, 3005, kBase, 148},
        {"moving average periods", [] { return new SeriesForecastMovingAverage(QD_LAST, 2, -1); }, 3030, kMovingAverage, 47},
        {"weighted periods", [] { return new SeriesForecastWeightedMovingAverage(QD_LAST, 2, -1); }, 3030, kWeighted, 52},
        {"weighted window", [] { return new SeriesForecastWeightedMovingAverage(QD_LAST, 0, 1); }, 3001, kBase, 142},
    };
    // Each case runs on a fresh series of 8 observations. After the exception there must still be
    // 8 observations, no result stored on any of them or on the series, and a method number of -1,
    // so no check may come after a write.
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        Series s = seriesOf({4.0, 7.0, 5.0, 9.0, 6.0, 8.0, 5.0, 7.0});
        std::unique_ptr<SeriesForecast> method(c.make());
        EXPECT_MVR_AT(forecast(s, *method), c.code, c.file, c.line);
        EXPECT_EQ(s.numObservations(), 8);
        for (std::int32_t i = 0; i < 8; ++i)
            EXPECT_EQ(s.observation(i).storedResults.count(-1), 0) << i;
        EXPECT_EQ(s.storedResults.count(-1), 0);
        EXPECT_EQ(s.forecastMethodNumber, -1);
    }
}

// A horizon whose arrays cannot be described fails as out of memory before
// anything is written, in every class and in the zero-demand path.
TEST(SmoothingFamily, HugeHorizonIsRefusedBeforeAnyWrite)
{
    // Four factors for the zero-demand Holt-Winters maker of length 4, so that this path is
    // reached and its own horizon check is the one tested.
    static const double factors[] = {1.0, 2.0, 3.0, 4.0};
    const std::vector<std::function<SeriesForecast*(std::int32_t)>> makers = {
        [](std::int32_t h) { return new SeriesForecastDoubleExponentialSmoothingBrown(0, h, 0.5); },
        [](std::int32_t h) { return new SeriesForecastTripleExponentialSmoothingBrown(0, h, 0.5); },
        [](std::int32_t h) { return new SeriesForecastDoubleExponentialSmoothingHolt(0, h, 0.5, 0.5); },
        [](std::int32_t h) { return new SeriesForecastAdaptiveExponentialSmoothing(0, 0.5, h); },
        [](std::int32_t h) { return new W(0, 4, h, 0.5, 0.5, 0.5, 1); },
        [](std::int32_t h) { return new W(QD_LAST, 4, h, 0.0, 0.0, 0.0, 2, true, 10.0, 1.0, factors); },
        [](std::int32_t h) { return new SeriesForecastMovingAverage(QD_LAST, 3, h); },
        [](std::int32_t h) { return new SeriesForecastWeightedMovingAverage(QD_LAST, 3, h); },
    };
    // Both horizons must throw std::bad_alloc without adding observations, storing anything on the
    // last supplied observation or setting the method number.
    for (std::size_t k = 0; k < makers.size(); ++k) {
        for (std::int32_t h : {kHuge, kHuge - 5}) {
            SCOPED_TRACE("method " + std::to_string(k) + " periods " + std::to_string(h));
            Series s = seriesOf({4.0, 7.0, 5.0, 9.0, 6.0, 8.0, 5.0, 7.0});
            std::unique_ptr<SeriesForecast> method(makers[k](h));
            EXPECT_THROW(forecast(s, *method), std::bad_alloc);
            EXPECT_EQ(s.numObservations(), 8);
            EXPECT_EQ(s.observation(7).storedResults.count(-1), 0);
            EXPECT_EQ(s.forecastMethodNumber, -1);
        }
    }
}

// QD_LAST is resolved for each series: one object applied to a short and
// then a longer series forecasts each from its own end.
TEST(SmoothingFamily, LastObservationIsResolvedPerSeries)
{
    // Two factors, matching the zero-demand Holt-Winters maker's seasonal length of 2.
    static const double factors[] = {1.0, 2.0};
    const std::vector<std::function<SeriesForecast*()>> makers = {
        [] { return new SeriesForecastDoubleExponentialSmoothingHolt(QD_LAST, 1, 0.5, 0.5); },
        [] { return new W(QD_LAST, 2, 1, 0.0, 0.0, 0.0, 1, true, 10.0, 1.0, factors); },
        [] { return new SeriesForecastMovingAverage(QD_LAST, 2, 1); },
        [] { return new SeriesForecastWeightedMovingAverage(QD_LAST, 2, 1); },
    };
    // One object is used for all three series. The longer series must get its own one-period
    // forecast at index 8, so QD_LAST is not fixed by the first call. The shorter series must
    // still have 6 observations afterwards, which shows that the second call writes only to its
    // own series.
    for (std::size_t k = 0; k < makers.size(); ++k) {
        SCOPED_TRACE("method " + std::to_string(k));
        std::unique_ptr<SeriesForecast> method(makers[k]());
        Series shorter = seriesOf({1.0, 2.0, 3.0, 4.0, 5.0});
        forecast(shorter, *method);
        EXPECT_EQ(shorter.numObservations(), 6);
        Series longer = seriesOf({1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0});
        forecast(longer, *method);
        ASSERT_EQ(longer.numObservations(), 9);
        EXPECT_EQ(longer.observation(8).originType, QD_COMPUTED);
        EXPECT_EQ(shorter.numObservations(), 6);
        // A series shorter than the first fails nowhere either.
        Series shortest = seriesOf({1.0, 2.0, 3.0});
        // Three observations are fewer than the first series had. The same object must still
        // resolve QD_LAST for them and add one forecast.
        EXPECT_NO_THROW(forecast(shortest, *method));
        EXPECT_EQ(shortest.numObservations(), 4);
    }
}

// With one observation, Holt returns before any argument check: start -7, horizon -1 and constants
// of 9 pass without an exception, and nothing is added or stored.
TEST(SmoothingFamily, HoltEdgeCases)
{
    // Fewer than two observations: nothing tested, written or stored.
    Series one = seriesOf({5.0});
    SeriesForecastDoubleExponentialSmoothingHolt bad(-7, -1, 9.0, 9.0);
    EXPECT_NO_THROW(forecast(one, bad));
    EXPECT_EQ(one.numObservations(), 1);
    EXPECT_EQ(one.storedResults.count(-1), 0);
    // QD_LAST starts at the last but one observation.
    Series s = seriesOf({4.0, 7.0, 5.0, 9.0, 6.0});
    SeriesForecastDoubleExponentialSmoothingHolt last(QD_LAST, 0, 0.5, 0.5);
    forecast(s, last);
    // With QD_LAST on 5 observations the fit starts at observation 3. That observation carries two
    // results, the forecast under QD_FORECAST and under Holt's own code, and observation 2 carries
    // none.
    EXPECT_EQ(s.observation(2).storedResults.count(-1), 0);
    EXPECT_EQ(s.observation(3).storedResults.count(-1), 2);
    // The constants come back after a fit.
    SeriesForecastDoubleExponentialSmoothingHolt fitted(0, 1, -3.0, -3.0);
    Series t = seriesOf(airline(24));
    forecast(t, fitted);
    EXPECT_EQ(fitted.alpha, -3.0);
    EXPECT_EQ(fitted.gamma, -3.0);
}

TEST(SmoothingFamily, BrownTripleFromTheLastObservationRepeatsIt)
{
    Series s = seriesOf({4.0, 7.0, 5.0, 9.0, 6.0});
    // Starting at the last observation leaves nothing to smooth, so every fitted value and
    // forecast equals the last value, 6, even with alpha -3.
    SeriesForecastTripleExponentialSmoothingBrown method(4, 3, -3.0);
    forecast(s, method);
    ASSERT_EQ(s.numObservations(), 8);
    for (std::int32_t i = 4; i < 8; ++i)
        EXPECT_EQ(s.observation(i).storedResults.value(QD_FORECAST), 6.0) << i;
}

// On constant data each forecast is 3, and the given beta of 0.4 is stored unchanged.
TEST(SmoothingFamily, AdaptiveOnConstantDataKeepsBeta)
{
    Series s = seriesOf({3.0, 3.0, 3.0, 3.0, 3.0});
    SeriesForecastAdaptiveExponentialSmoothing method(0, 0.4, 2);
    forecast(s, method);
    for (std::int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(s.observation(i).storedResults.value(QD_FORECAST), 3.0) << i;
    EXPECT_EQ(s.storedResults.value(QD_BETA), 0.4);
}

TEST(HoltWinters, LengthZeroRunsHolt)
{
    Series s = seriesOf(airline(24));
    // Length 0 drops the seasonal part. Alpha 0.4 and the third constant, 0.2, then act as Holt's
    // alpha and gamma, and the beta of -3 is never fitted.
    W method(0, 0, 2, 0.4, -3.0, 0.2, 2);
    forecast(s, method);
    Series holt = seriesOf(airline(24));
    SeriesForecastDoubleExponentialSmoothingHolt reference(0, 2, 0.4, 0.2);
    forecast(holt, reference);
    ASSERT_EQ(s.numObservations(), 26);
    // The forecasts must match Holt's bit for bit, under QD_FORECAST and under Holt's own code.
    // The series still records Holt-Winters, with length 0, a stored beta of 0 and no seasonal
    // indices, and the object keeps its beta of -3.
    for (std::int32_t i = 0; i < 26; ++i) {
        EXPECT_EQ(s.observation(i).storedResults.value(QD_FORECAST),
                  holt.observation(i).storedResults.value(QD_FORECAST)) << i;
        EXPECT_EQ(s.observation(i).storedResults.value(QD_DOUBLE_EXPONENTIAL_SMOOTHING_HOLT),
                  holt.observation(i).storedResults.value(QD_FORECAST)) << i;
    }
    EXPECT_EQ(s.forecastMethodNumber, QD_HOLT_WINTERS);
    EXPECT_EQ(s.seasonalLength, 0);
    EXPECT_EQ(s.storedResults.value(QD_BETA), 0.0);
    EXPECT_EQ(s.storedResults.multiple(QD_SEASONAL_INDEX), nullptr);
    EXPECT_EQ(method.beta, -3.0);
}

TEST(HoltWinters, DetectedLengthAndDefaults)
{
    // Defaults with a detected length on the airline series.
    Series s = seriesOf(airline(144));
    // QD_COMPUTE asks for detection, and the constants of -3 ask for fitting. On 144 values the
    // detected length is 12, the multiplicative type is kept, and 12 forecasts bring the series to
    // 156 observations.
    W method(0, QD_COMPUTE, 12, -3.0, -3.0, -3.0, 2);
    forecast(s, method);
    EXPECT_EQ(s.seasonalLength, 12);
    EXPECT_EQ(s.decompositionType, 2);
    ASSERT_EQ(s.numObservations(), 156);
    // Seasonal forecasts: the summer peak of the last year comes back.
    EXPECT_GT(s.observation(144 + 6).value, s.observation(144 + 10).value);
    EXPECT_GT(s.observation(144 + 6).value, 550.0);
    EXPECT_EQ(method.seasonalityLength, QD_COMPUTE);
    // Too short to detect: the detection's failure reaches the caller.
    Series seven = seriesOf(airline(7));
    // With seven values, detection throws 3039 from the series library. Holt-Winters lets that
    // exception through unchanged and adds nothing.
    W detect(0, QD_COMPUTE, 1, 0.5, 0.5, 0.5, 1);
    EXPECT_MVR_AT(forecast(seven, detect), 3039, "Libraries\\MatrixLib\\Series", 568);
    EXPECT_EQ(seven.numObservations(), 7);
    EXPECT_EQ(method.alpha, -3.0);
    // Fewer than two observations from the start: nothing is done.
    Series t = seriesOf(airline(24));
    // A start of 23 leaves only one observation of the 24, so the call stores and adds nothing.
    W late(23, 12, 3, -3.0, -3.0, -3.0, 2);
    forecast(t, late);
    EXPECT_EQ(t.numObservations(), 24);
    EXPECT_EQ(t.storedResults.count(-1), 0);
}

TEST(HoltWinters, ZeroDemand)
{
    // Three factors, one per season, so the fourth forecast reuses the first factor.
    static const double factors[] = {0.5, 1.5, 1.0};
    // On an empty series from -1: observations 0 .. h - 1.
    Series empty;
    // With the zero-demand arguments, the multiplicative form forecasts (level + m*trend) *
    // factor. With level 10 and trend 2 that gives 12*0.5 = 6, 14*1.5 = 21, 16*1 = 16 and 18*0.5 =
    // 9. Calling compute directly with start -1 on an empty series creates observations 0 to 3.
    W mult(-1, 3, 4, 0.0, 0.0, 0.0, 2, true, 10.0, 2.0, factors);
    mult.compute(empty, 1);
    ASSERT_EQ(empty.numObservations(), 4);
    const double expected[] = {12.0 * 0.5, 14.0 * 1.5, 16.0 * 1.0, 18.0 * 0.5};
    for (std::int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(empty.observation(i).value, expected[i]) << i;
    EXPECT_EQ(empty.decompositionType, 2);
    EXPECT_EQ(empty.seasonalLength, 3);
    EXPECT_EQ(empty.storedResults.value(QD_LEVEL_FINAL_VALUE), 10.0);
    // Any type but 2 is additive and records 1.
    Series s = seriesOf({1.0, 2.0, 3.0});
    // Type 7, like any type other than 2, adds the factor instead of multiplying: 12 + 0.5 = 12.5,
    // then 14 + 1.5 = 15.5. The recorded type is 1.
    W other(QD_LAST, 3, 2, 0.0, 0.0, 0.0, 7, true, 10.0, 2.0, factors);
    forecast(s, other);
    ASSERT_EQ(s.numObservations(), 5);
    EXPECT_EQ(s.observation(3).value, 12.5);
    EXPECT_EQ(s.observation(4).value, 15.5);
    EXPECT_EQ(s.decompositionType, 1);
}

TEST(HoltWinters, DecompositionChoice)
{
    // With given constants a type-3 call still compares both forms and
    // keeps the smaller error; data with a zero are fitted additively.
    Series pos = seriesOf(airline(48));
    // Type 3 with given constants still fits both forms. The expected winner comes from the
    // additive and multiplicative runs compared by sumSquaredError, and a tie goes to the
    // multiplicative form.
    W choose(0, 12, 1, 0.3, 0.2, 0.1, 3);
    forecast(pos, choose);
    Series add = seriesOf(airline(48));
    W additive(0, 12, 1, 0.3, 0.2, 0.1, 1);
    forecast(add, additive);
    Series mul = seriesOf(airline(48));
    W multiplicative(0, 12, 1, 0.3, 0.2, 0.1, 2);
    forecast(mul, multiplicative);
    const double addError = sumSquaredError(add, 47, 48);
    const double mulError = sumSquaredError(mul, 47, 48);
    EXPECT_EQ(pos.decompositionType, mulError <= addError ? 2 : 1);
    EXPECT_EQ(pos.observation(48).value, (mulError <= addError ? mul : add).observation(48).value);

    // A single zero among the values is enough for type 3 to settle on the additive form.
    std::vector<double> withZero = airline(48);
    withZero[20] = 0.0;
    Series z = seriesOf(withZero);
    W zeroChoice(0, 12, 1, 0.3, 0.2, 0.1, 3);
    forecast(z, zeroChoice);
    EXPECT_EQ(z.decompositionType, 1);
}

// ---- seasonal-length detection --------------------------------------------

std::vector<double> quarterly(std::int32_t n)
{
    // A four-season pattern plus a trend of 2 per period and a small repeating term (7i mod 5). At
    // i = 1 that is 120 + 2 + 2 = 124, and at i = 5 it is 120 + 10 + 0 = 130.
    const double pattern[] = {80.0, 120.0, 140.0, 60.0};
    std::vector<double> v;
    for (std::int32_t i = 0; i < n; ++i)
        v.push_back(pattern[i % 4] + 2.0 * i + ((i * 7) % 5));
    return v;
}

// Detection must find 12 on the airline data and 4 on the quarterly data, and it must store
// nothing on the series it reads.
TEST(SeasonalLength, FindsTheSeason)
{
    std::int32_t length = -1;
    Series air = seriesOf(airline(144));
    EXPECT_EQ(detectSeasonalLength(air, 0, 0.4, 0.0, &length, 2.0), QD_SEASONALITY_FOUND);
    EXPECT_EQ(length, 12);
    // The series itself is unchanged.
    EXPECT_EQ(air.observation(0).storedResults.count(-1), 0);
    EXPECT_EQ(air.storedResults.count(-1), 0);

    Series q = seriesOf(quarterly(40));
    length = -1;
    EXPECT_EQ(detectSeasonalLength(q, 0, 0.4, 0.0, &length, 2.0), QD_SEASONALITY_FOUND);
    EXPECT_EQ(length, 4);
}

TEST(SeasonalLength, CandidatesAndChecks)
{
    const char* const file = "Libraries\\MatrixLib\\Series";
    std::int32_t length = -1;
    Series twenty = seriesOf(airline(20));
    // Each of these argument pairs is refused with 3055. A start before 0 gives 3000, and a start
    // at the end gives 3006.
    EXPECT_MVR_AT(detectSeasonalLength(twenty, 0, 0.2, 0.3, &length, 2.0), 3055, file, 535);
    EXPECT_MVR_AT(detectSeasonalLength(twenty, 0, kNaN, 0.0, &length, 2.0), 3055, file, 535);
    EXPECT_MVR_AT(detectSeasonalLength(twenty, 0, 1.5, 0.0, &length, 2.0), 3055, file, 535);
    EXPECT_MVR_AT(detectSeasonalLength(twenty, -1, 0.4, 0.0, &length, 2.0), 3000, file, 526);
    EXPECT_MVR_AT(detectSeasonalLength(twenty, 20, 0.4, 0.0, &length, 2.0), 3006, file, 530);
    // 20 observations try 4, 6 and 7; 8 try only 4; 7 too few.
    detectSeasonalLength(twenty, 0, 1.0, -1.0, &length, 2.0);
    EXPECT_TRUE(length == 4 || length == 6 || length == 7) << length;
    Series eight = seriesOf(airline(8));
    length = -1;
    detectSeasonalLength(eight, 0, 1.0, -1.0, &length, 2.0);
    EXPECT_EQ(length, 4);
    Series seven = seriesOf(airline(7));
    length = -1;
    EXPECT_MVR_AT(detectSeasonalLength(seven, 0, 0.4, 0.0, &length, 2.0), 3039, file, 568);
    EXPECT_EQ(length, -1);
    // Starting later copies only the observations from the start on.
    Series air = seriesOf(airline(30));
    // Only the 7 values from observation 23 on are examined, so the 30-value series fails like the
    // 7-value one.
    EXPECT_MVR_AT(detectSeasonalLength(air, 23, 0.4, 0.0, &length, 2.0), 3039, file, 568);
}

// ---- moving averages ----------------------------------------------------------

TEST(MovingAverage, WindowsAndForecasts)
{
    // Each forecast feeds the next window: (3+4)/2 = 3.5, then (4+3.5)/2 = 3.75, then (3.5+3.75)/2
    // = 3.625.
    Series s = seriesOf({1.0, 2.0, 3.0, 4.0});
    SeriesForecastMovingAverage method(QD_LAST, 2, 3);
    forecast(s, method);
    ASSERT_EQ(s.numObservations(), 7);
    EXPECT_EQ(s.observation(4).value, 3.5);
    EXPECT_EQ(s.observation(5).value, 3.75);
    EXPECT_EQ(s.observation(6).value, 3.625);
    EXPECT_EQ(s.observation(6).storedResults.value(QD_MOVING_AVERAGE), 3.625);
    // The window carries the fits of exponential smoothing with alpha 0.2.
    Series smoothed = seriesOf({1.0, 2.0, 3.0, 4.0});
    SeriesForecastExponentialSmoothing es(0, 0.2, 0, false, 0.0);
    forecast(smoothed, es);
    // On observations 2 and 3, the values stored under QD_MOVING_AVERAGE equal the fits of simple
    // smoothing with alpha 0.2, while observation 1 holds 0. The window, 2, is stored as
    // QD_PERIOD_LENGTH together with that alpha, and the object keeps QD_LAST and its window.
    for (std::int32_t i = 2; i < 4; ++i)
        EXPECT_EQ(s.observation(i).storedResults.value(QD_MOVING_AVERAGE),
                  smoothed.observation(i).storedResults.value(QD_FORECAST)) << i;
    EXPECT_EQ(s.observation(1).storedResults.value(QD_MOVING_AVERAGE), 0.0);
    EXPECT_EQ(s.storedResults.value(QD_PERIOD_LENGTH), 2.0);
    EXPECT_EQ(s.storedResults.value(QD_ALPHA), 0.2);
    EXPECT_EQ(s.forecastMethodNumber, QD_MOVING_AVERAGE);
    EXPECT_EQ(method.observationNumber, QD_LAST);
    EXPECT_EQ(method.numHistoricalValues, 2);

    // From inside the data the actual values stay and later windows use them.
    Series t = seriesOf({1.0, 2.0, 3.0, 4.0, 10.0});
    // From observation 2 inside the data, the forecast for 3 is (2+3)/2 = 2.5 and its value stays
    // 4. The forecast for 4 is (3+4)/2 = 3.5. The one new observation is (4+10)/2 = 7, because the
    // windows use the supplied values.
    SeriesForecastMovingAverage inside(2, 2, 3);
    forecast(t, inside);
    ASSERT_EQ(t.numObservations(), 6);
    EXPECT_EQ(t.observation(3).storedResults.value(QD_FORECAST), 2.5);
    EXPECT_EQ(t.observation(3).value, 4.0);
    EXPECT_EQ(t.observation(4).storedResults.value(QD_FORECAST), 3.5);
    EXPECT_EQ(t.observation(5).value, 7.0);
}

TEST(WeightedMovingAverage, WeightsAndHistory)
{
    Series s = seriesOf({1.0, 2.0, 3.0});
    SeriesForecastWeightedMovingAverage method(QD_LAST, 3, 3);
    forecast(s, method);
    ASSERT_EQ(s.numObservations(), 6);
    // The weights run from 1 for the oldest value to N for the newest, divided by 1+2+3 = 6. That
    // gives (1*1 + 2*2 + 3*3)/6 = 14/6 first, and each forecast then joins later windows as their
    // newest value.
    const double f1 = 14.0 / 6.0;
    const double f2 = (2.0 + 6.0 + 3.0 * f1) / 6.0;
    EXPECT_DOUBLE_EQ(s.observation(3).value, f1);
    EXPECT_DOUBLE_EQ(s.observation(4).value, f2);
    EXPECT_DOUBLE_EQ(s.observation(5).value, (3.0 + 2.0 * f1 + 3.0 * f2) / 6.0);
    Series smoothed = seriesOf({1.0, 2.0, 3.0});
    SeriesForecastExponentialSmoothing es(0, 0.2, 0, false, 0.0);
    forecast(smoothed, es);
    for (std::int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(s.observation(i).storedResults.value(QD_WEIGHTED_MOVING_AVERAGE),
                  smoothed.observation(i).storedResults.value(QD_FORECAST)) << i;
    EXPECT_EQ(s.storedResults.value(QD_PERIOD_LENGTH), 3.0);
    EXPECT_EQ(s.forecastMethodNumber, QD_WEIGHTED_MOVING_AVERAGE);

    // The history step leaves the values of computed observations (earlier
    // forecasts) as they were; the forecasts average those values.
    Series t = seriesOf({1.0, 2.0, 3.0});
    // A computed observation already in the series keeps its value of 10. Its stored history value
    // differs from 10, and the forecast uses the value: (1*3 + 2*10)/3 = 23/3.
    t.addObservation(10.0, QD_COMPUTED, FdCString("0"));
    SeriesForecastWeightedMovingAverage again(QD_LAST, 2, 1);
    forecast(t, again);
    EXPECT_EQ(t.observation(3).value, 10.0);
    EXPECT_NE(t.observation(3).storedResults.value(QD_WEIGHTED_MOVING_AVERAGE), 10.0);
    EXPECT_DOUBLE_EQ(t.observation(4).value, (3.0 + 2.0 * 10.0) / 3.0);

    // N = 1 repeats the last value.
    Series u = seriesOf({4.0, 9.0});
    SeriesForecastWeightedMovingAverage one(QD_LAST, 1, 3);
    forecast(u, one);
    for (std::int32_t i = 2; i < 5; ++i)
        EXPECT_EQ(u.observation(i).value, 9.0);
}

// 1 + ... + N beyond 32 bits (N >= 65,536 is reached with the defaults).
TEST(WeightedMovingAverage, LongWindowWeightSum)
{
    // With 70000 values and the whole history as the window, the weights sum to 70000*70001/2 =
    // 2,450,035,000, more than the largest signed 32-bit integer. The forecast of a constant
    // series must still be 5.
    Series s = seriesOf(std::vector<double>(70000, 5.0));
    SeriesForecastWeightedMovingAverage method(QD_LAST, QD_ALL, 1);
    forecast(s, method);
    ASSERT_EQ(s.numObservations(), 70001);
    EXPECT_NEAR(s.observation(70000).value, 5.0, 1e-9);
}

// ---- a change of unit ------------------------------------------------------------
//
// Smoothing is linear in the data, and multiplying data by a power of two is
// exact: every fitted constant, start choice and decision must come out the
// same at 2^k times the data, and every fitted value, forecast, level, trend
// and additive factor must be 2^k times the one at unit scale, bit for bit.
// Beyond about 2^510 the squared errors overflow, below about 2^-510 they
// underflow; at 2^-20 an absolute switch on the adaptive method's smoothed
// absolute error, and at 2^-30 an absolute test of a multiplicative
// Holt-Winters level, would be met where they are not at unit scale.

struct UnitCase {
    // A named method factory and its data, run once at unit scale and once again for each scale.
    const char* name;
    std::function<std::unique_ptr<SeriesForecast>()> make;
    std::vector<double> data;
};

std::vector<UnitCase> unitCases()
{
    // Each family gets data on which it fits its constants (given as -3). There is also one case
    // with a given alpha, where the start is chosen, one case with a small given beta on small
    // errors, and intermittent data for Croston.
    const std::vector<double> air = airline(48);
    const std::vector<double> choppy = {5, 1, 9, 2, 8, 3, 7, 4, 6, 5, 9, 1};
    const std::vector<double> intermittent = {0, 1, 0, 0, 3, 0, 2, 0, 0, 1};
    using P = std::unique_ptr<SeriesForecast>;
    return {
        {"simple fitted", [] { return P(new SeriesForecastExponentialSmoothing(0, -3.0, 3, false, 0.0)); }, air},
        {"simple 0.2 start choice", [] { return P(new SeriesForecastExponentialSmoothing(0, 0.2, 3, false, 0.0)); },
         {5, 1, 9, 2, 8}},
        {"simple fitted choppy", [] { return P(new SeriesForecastExponentialSmoothing(0, -3.0, 3, false, 0.0)); },
         choppy},
        {"brown double", [] { return P(new SeriesForecastDoubleExponentialSmoothingBrown(0, 3, -3.0)); }, air},
        {"brown triple", [] { return P(new SeriesForecastTripleExponentialSmoothingBrown(0, 3, -3.0)); }, air},
        {"holt", [] { return P(new SeriesForecastDoubleExponentialSmoothingHolt(0, 3, -3.0, -3.0)); }, air},
        {"adaptive", [] { return P(new SeriesForecastAdaptiveExponentialSmoothing(0, -3.0, 3)); }, air},
        {"adaptive choppy", [] { return P(new SeriesForecastAdaptiveExponentialSmoothing(0, -3.0, 3)); }, choppy},
        {"adaptive small errors", [] { return P(new SeriesForecastAdaptiveExponentialSmoothing(0, 0.3, 3)); },
         {1000, 1000.5, 999.5, 1000.25, 1000, 999.75, 1000.5, 1000, 1000.25, 999.5}},
        {"winters additive",
         [] { return P(new SeriesForecastTripleExponentialSmoothingWinters(0, 12, 3, -3.0, -3.0, -3.0, 1)); }, air},
        {"winters multiplicative",
         [] { return P(new SeriesForecastTripleExponentialSmoothingWinters(0, 12, 3, -3.0, -3.0, -3.0, 2)); }, air},
        {"winters chosen",
         [] { return P(new SeriesForecastTripleExponentialSmoothingWinters(0, 4, 3, -3.0, -3.0, -3.0, 3)); }, choppy},
        {"croston", [] { return P(new SeriesForecastCroston(0, 3, -3.0)); }, intermittent},
        {"moving average", [] { return P(new SeriesForecastMovingAverage(QD_LAST, 3, 3)); }, choppy},
        {"weighted moving average", [] { return P(new SeriesForecastWeightedMovingAverage(QD_LAST, 3, 3)); },
         choppy},
    };
}

// Everything a forecast stores: per observation its value and fitted value,
// then the series' stored constants, final values and factors.
std::vector<double> storedByForecast(const Series& s)
{
    // The layout is fixed, and inDataUnit depends on it: two numbers per observation, then five
    // series quantities in the listed order, with NaN kept for any that is absent, then the
    // current and the initial seasonal indices until a lookup fails.
    std::vector<double> out;
    for (std::int32_t i = 0; i < s.numObservations(); ++i) {
        out.push_back(s.observation(i).value);
        out.push_back(s.observation(i).storedResults.value(QD_FORECAST));
    }
    for (std::int32_t type : {QD_ALPHA, QD_BETA, QD_GAMMA, QD_LEVEL_FINAL_VALUE, QD_TREND_FINAL_VALUE}) {
        double v = kNaN;
        s.storedResults.lookup(type, v);
        out.push_back(v);
    }
    for (std::int32_t type : {QD_SEASONAL_INDEX, QD_INITIAL_SEASONAL_INDEX}) {
        double v = 0.0;
        for (std::int32_t i = 0; s.storedResults.lookupMultiple(type, i, v) == 0; ++i)
            out.push_back(v);
    }
    return out;
}

// Which numbers of storedByForecast(s) are in the data's unit (the rest,
// the constants and multiplicative factors, have none).
bool inDataUnit(const Series& s, std::size_t index)
{
    // Index mapping, for example with 51 observations: 0 to 101 are observation values and fits,
    // 102 to 104 are the constants, 105 and 106 are the final level and trend, and 107 on are
    // factors. The factors are in the data's unit except in multiplicative Holt-Winters.
    const std::size_t observationPlaces = 2 * static_cast<std::size_t>(s.numObservations());
    if (index < observationPlaces)
        return true;
    const std::size_t k = index - observationPlaces;
    if (k < 3)
        return false;  // alpha, beta, gamma
    if (k < 5)
        return true;  // final level and trend
    return !(s.forecastMethodNumber == QD_HOLT_WINTERS && s.decompositionType == 2);  // the factors
}

// The case's method run on its data with every value changed by `unit`:
// what it stores (storedByForecast) and whether each number is in the
// data's unit.
struct UnitRun {
    std::vector<double> stored;
    std::vector<bool> inUnit;
};

// Scales a copy of the case's data, forecasts it with a new object from the factory, and records
// for each stored number whether it should scale.
UnitRun runInUnit(const UnitCase& c, const std::function<double(double)>& unit)
{
    std::vector<double> data = c.data;
    for (double& v : data)
        v = unit(v);
    Series s = seriesOf(data);
    const auto method = c.make();
    forecast(s, *method);
    UnitRun run{storedByForecast(s), {}};
    for (std::size_t i = 0; i < run.stored.size(); ++i)
        run.inUnit.push_back(inDataUnit(s, i));
    return run;
}

// std::ldexp scales by 2^k without rounding as long as the result stays a normal double. Numbers
// in the data's unit must therefore be exactly ldexp of the unit-scale number, unitless numbers
// must be identical, and absent quantities must still be NaN.
TEST(SmoothingUnits, PowerOfTwoScalesEveryResultExactly)
{
    for (const UnitCase& c : unitCases()) {
        const UnitRun base = runInUnit(c, [](double v) { return v; });
        for (int k : {-20, -30, 600, -600, 1000, -900}) {
            SCOPED_TRACE(std::string(c.name) + " at 2^" + std::to_string(k));
            const UnitRun got = runInUnit(c, [k](double v) { return std::ldexp(v, k); });
            ASSERT_EQ(got.stored.size(), base.stored.size());
            for (std::size_t i = 0; i < got.stored.size(); ++i) {
                const double want = base.inUnit[i] ? std::ldexp(base.stored[i], k) : base.stored[i];
                if (std::isnan(want)) {
                    EXPECT_TRUE(std::isnan(got.stored[i])) << i;
                } else {
                    EXPECT_EQ(got.stored[i], want) << i;
                }
            }
        }
    }
}

// The examples of a change of decimal unit: the fitted constants stay
// those of unit scale, and the fitted values follow the unit.
TEST(SmoothingUnits, PowerOfTenKeepsTheFit)
{
    // Multiplying by a power of ten rounds, so the comparison uses tolerances. Numbers in the
    // data's unit must be within (1e-9 * |want| + 1e-12) * unit of want * unit, and constants and
    // multiplicative factors within 1e-9 of the unit-scale value. At unit 1e-6 and a value of 500,
    // the allowance is about 5e-13.
    for (const UnitCase& c : unitCases()) {
        const UnitRun base = runInUnit(c, [](double v) { return v; });
        for (double unit : {1e160, 1e-300, 1e-6}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(std::log10(unit)));
            const UnitRun got = runInUnit(c, [unit](double v) { return v * unit; });
            ASSERT_EQ(got.stored.size(), base.stored.size());
            for (std::size_t i = 0; i < got.stored.size(); ++i) {
                const double want = base.stored[i];
                if (std::isnan(want))
                    continue;
                if (base.inUnit[i]) {
                    EXPECT_NEAR(got.stored[i], want * unit, (1e-9 * std::fabs(want) + 1e-12) * unit) << i;
                } else {
                    EXPECT_NEAR(got.stored[i], want, 1e-9) << i;
                }
            }
        }
    }
}

// Near the largest double: the true fitted values and forecasts are stored
// where a double holds them, and a forecast that none can hold is refused.
TEST(SmoothingUnits, NearTheLargestDouble)
{
    // At 1e308, neighbouring differences of 2e308 and plain sums of several values would exceed
    // the largest double. The results can only match unit scale if the methods avoid forming those
    // numbers.
    const double big = 1e308;
    {
        // Errors of 2e308 between neighbours: the fit is that of the data at unit scale.
        Series unit = seriesOf({1, -1, 1, -1, 1, -1});
        SeriesForecastExponentialSmoothing a(0, -3.0, 1, false, 0.0);
        forecast(unit, a);
        Series s = seriesOf({big, -big, big, -big, big, -big});
        SeriesForecastExponentialSmoothing b(0, -3.0, 1, false, 0.0);
        forecast(s, b);
        EXPECT_NEAR(s.storedResults.value(QD_ALPHA), unit.storedResults.value(QD_ALPHA), 1e-9);
        // Six values and one forecast make seven observations, each within 1e-15 * 1e308 of 1e308
        // times its unit-scale fit.
        for (std::int32_t i = 0; i < 7; ++i)
            EXPECT_NEAR(s.observation(i).storedResults.value(QD_FORECAST),
                        big * unit.observation(i).storedResults.value(QD_FORECAST), 1e-15 * big) << i;
    }
    {
        // The moving averages of four values of 1e308 are 1e308.
        Series s = seriesOf({big, big, big, big});
        SeriesForecastMovingAverage ma(QD_LAST, QD_ALL, 2);
        forecast(s, ma);
        // Both averages of four values of 1e308 must come out as exactly 1e308, including
        // forecasts that average earlier forecasts.
        EXPECT_EQ(s.observation(4).value, big);
        EXPECT_EQ(s.observation(5).value, big);
        Series t = seriesOf({big, big, big, big});
        SeriesForecastWeightedMovingAverage wma(QD_LAST, QD_ALL, 2);
        forecast(t, wma);
        EXPECT_EQ(t.observation(4).value, big);
        EXPECT_EQ(t.observation(5).value, big);
    }
    {
        // A trend that carries the forecasts past the largest double.
        const std::vector<double> rising = {0.0, 0.4 * big, 0.8 * big, 1.2 * big, 1.6 * big};
        using P = std::unique_ptr<SeriesForecast>;
        const std::vector<std::pair<const char*, std::function<P()>>> methods = {
            {"brown double", [] { return P(new SeriesForecastDoubleExponentialSmoothingBrown(0, 3, 0.5)); }},
            {"brown triple", [] { return P(new SeriesForecastTripleExponentialSmoothingBrown(0, 3, 0.5)); }},
            {"holt", [] { return P(new SeriesForecastDoubleExponentialSmoothingHolt(0, 3, 0.5, 0.5)); }},
            {"winters", [] { return P(new SeriesForecastTripleExponentialSmoothingWinters(0, 2, 3, 0.5, 0.5, 0.5, 1)); }},
        };
        for (const auto& m : methods) {
            SCOPED_TRACE(m.first);
            Series s = seriesOf(rising);
            const auto method = m.second();
            // The trend carries the forecasts beyond the largest double, so each method must fail
            // with 3004 and leave no added observation, no fitted value and no stored alpha.
            EXPECT_MVR_CODE(forecast(s, *method), 3004);
            EXPECT_EQ(s.numObservations(), 5);
            double v = 0.0;
            EXPECT_NE(s.observation(2).storedResults.lookup(QD_FORECAST, v), 0);
            EXPECT_NE(s.storedResults.lookup(QD_ALPHA, v), 0);
        }
    }
}

// The multiplicative form asked for on data that are not all positive.
TEST(HoltWinters, MultiplicativeNeedsPositiveData)
{
    // Asking for the multiplicative form on data with a value of 0 or -5 fails with 3080 before
    // anything is added or stored.
    for (double low : {0.0, -5.0}) {
        Series s = seriesOf({10, 12, 14, 11, low, 13, 15, 12, 10, 12, 14, 11});
        SeriesForecastTripleExponentialSmoothingWinters method(0, 4, 2, -3.0, -3.0, -3.0, 2);
        EXPECT_MVR_CODE(forecast(s, method), 3080);
        EXPECT_EQ(s.numObservations(), 12);
        double v = 0.0;
        EXPECT_NE(s.storedResults.lookup(QD_ALPHA, v), 0);
    }
    // From a start after the value that is not positive, the form is fitted.
    Series s = seriesOf({-1, 12, 14, 11, 10, 13, 15, 12, 10, 12, 14, 11});
    // The -1 lies before the start, so the fitted values from observation 1 on are all positive
    // and the multiplicative form is accepted.
    SeriesForecastTripleExponentialSmoothingWinters later(1, 4, 2, -3.0, -3.0, -3.0, 2);
    forecast(s, later);
    EXPECT_EQ(s.decompositionType, 2);
}

// A method that chose the multiplicative form itself (not the client) runs
// the additive form on data that are not all positive: the same forecasts,
// constants and recorded type as an additive call, fitted or given.
TEST(HoltWinters, ChosenMultiplicativeFallsBackToAdditive)
{
    struct Case {
        double low;
        double constant;  // -3.0: fitted
    } cases[] = {{0.0, -3.0}, {-5.0, -3.0}, {0.0, 0.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        const std::vector<double> data = {10, 12, 14, 11, c.low, 13, 15, 12, 10, 12, 14, 11};
        Series chosen = seriesOf(data);
        SeriesForecastTripleExponentialSmoothingWinters method(0, 4, 2, c.constant, c.constant, c.constant, 2);
        // With this flag set, the request for type 2 is run as the additive form. Forecasts, fits,
        // the three constants, the final level and the recorded type 1 must then all match a plain
        // type-1 call.
        method.additiveWhenNotPositive = true;
        forecast(chosen, method);
        Series additive = seriesOf(data);
        SeriesForecastTripleExponentialSmoothingWinters plain(0, 4, 2, c.constant, c.constant, c.constant, 1);
        forecast(additive, plain);
        EXPECT_EQ(chosen.decompositionType, 1);
        ASSERT_EQ(chosen.numObservations(), additive.numObservations());
        for (std::int32_t i = 0; i < chosen.numObservations(); ++i) {
            EXPECT_EQ(chosen.observation(i).value, additive.observation(i).value) << i;
            EXPECT_EQ(chosen.observation(i).storedResults.value(QD_FORECAST),
                      additive.observation(i).storedResults.value(QD_FORECAST))
                << i;
        }
        for (std::int32_t type : {QD_ALPHA, QD_BETA, QD_GAMMA, QD_LEVEL_FINAL_VALUE})
            EXPECT_EQ(chosen.storedResults.value(type), additive.storedResults.value(type)) << type;
    }
    // On positive data the multiplicative form stays.
    Series positive = seriesOf(airline(48));
    // On all-positive data the flag changes nothing, and the multiplicative form is fitted and
    // recorded.
    SeriesForecastTripleExponentialSmoothingWinters method(0, 12, 1, 0.3, 0.2, 0.1, 2);
    method.additiveWhenNotPositive = true;
    forecast(positive, method);
    EXPECT_EQ(positive.decompositionType, 2);
}

// ---- mode and median ------------------------------------------------------------

TEST(ModeMedian, Values)
{
    // The expected mode is 0 where no value repeats, as in {1,2,3}. In {2,7,7,2}, where two values
    // tie, 2 is expected. The median of an even count averages the middle pair: 4.5 for {2,7,7,2},
    // and 0.875 * DBL_MAX for DBL_MAX and 0.75 * DBL_MAX, where a plain sum of the pair would
    // overflow.
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        std::vector<double> values;
        double mode;
        double median;
    } cases[] = {
        {{1, 2, 3}, 0.0, 2.0},
        {{5}, 0.0, 5.0},
        {{2, 7, 7, 2}, 2.0, 4.5},
        {{1, 3, 3, 1, 1}, 1.0, 1.0},
        {{2.4, 2.9, 2.9, 2.4, 2.9}, 2.9, 2.9},
        {{3, 1, 2}, 0.0, 2.0},
        {{4, 1, 3, 2}, 0.0, 2.5},
        // Keys that have no 32-bit or 64-bit integer conversion.
        {{1e300, -1e300, 1e300, 3e9, 3e9, 3e9}, 3e9, 3e9},
        {{inf, -inf, inf, 5e18, 1.0}, inf, 5e18},
        {{DBL_MAX, DBL_MAX * 0.75}, 0.0, DBL_MAX * 0.875},
        {{-DBL_MAX, -DBL_MAX}, -DBL_MAX, -DBL_MAX},
    };
    // For {inf, -inf, inf, 5e18, 1} the sorted middle value is 5e18, and inf is the mode because
    // it appears twice.
    for (const auto& c : cases) {
        Series s = seriesOf(c.values);
        SCOPED_TRACE(c.values.size());
        EXPECT_EQ(mode(s, QD_LAST, QD_ALL), c.mode);
        EXPECT_EQ(median(s, QD_LAST, QD_ALL), c.median);
    }
    // Values that are not numbers are counted and sorted without harm.
    Series nan = seriesOf({kNaN, 2, kNaN, 2});
    EXPECT_EQ(mode(nan, QD_LAST, QD_ALL), 2.0);
    EXPECT_NO_THROW(median(nan, QD_LAST, QD_ALL));
    Series s = seriesOf({1, 2, 3});
    // A window of 4 over 3 values gives 3005, and observation 3 of 3 gives 3006, both reported
    // from the shared header.
    EXPECT_MVR_AT(median(s, QD_LAST, 4), 3005, kBase, 148);
    EXPECT_MVR_AT(mode(s, 3, 1), 3006, kBase, 145);
    // The functors report their quantity ids, under which their results are cached.
    SeriesComputeMedian functor(QD_LAST, QD_ALL);
    EXPECT_EQ(functor.quantityId(), QD_MEDIAN);
    EXPECT_EQ(SeriesComputeMode(QD_LAST, QD_ALL).quantityId(), QD_MODE);
}

TEST(ModeMedian, CachedPerRange)
{
    // The range is given as an end observation and a count. All five values sort to 1,2,3,3,9,
    // with median 3 and mode 3. The three values ending at observation 2 are 9, 1 and 2, with
    // median 2 and mode 0 because none repeats.
    Series s = seriesOf({9, 1, 2, 3, 3});
    EXPECT_EQ(median(s, QD_LAST, QD_ALL), 3.0);
    EXPECT_EQ(median(s, 2, 3), 2.0);
    EXPECT_EQ(mode(s, QD_LAST, QD_ALL), 3.0);
    EXPECT_EQ(mode(s, 2, 3), 0.0);
    // A changed value is seen after the values are marked stale.
    s.observation(0).value = -1.0;
    s.setDirty(true, false);
    EXPECT_EQ(median(s, QD_LAST, QD_ALL), 2.0);
}

}  // namespace
