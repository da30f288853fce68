// Differences that vary only by the rounding of the data they were taken
// from: the shared rule, and the Box-Jenkins identification that reads
// such differences as constant (decimal straight lines) while real
// variation, however small against the level (jittering timestamps),
// stays data.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComputeTestSupport.h"
#include "Matrix/Observation.h"
#include "SeriesCompute/BJ_identifyModelClass.h"
#include "SeriesCompute/PrecisionRules.h"
#include "SeriesCompute/SeriesForecastBoxJenkinsNew.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"

namespace {

// (numerator + step i) 10^exponent for i = 0 .. count - 1, each the double
// nearest to that decimal, as a client's decimal text reads, or (computed)
// the start plus i steps in binary arithmetic, as a client's formula
// makes them; then multiplied by binaryScale (a power of two: exact).
struct DecimalLine {
    const char* what;
    long long numerator;
    long long step;
    int exponent;
    std::int32_t count;
    double binaryScale;
    bool computed;
};

double decimal(long long numerator, int exponent)
{
    const std::string text = std::to_string(numerator) + "e" + std::to_string(exponent);
    return std::strtod(text.c_str(), nullptr);
}

std::vector<double> valuesOf(const DecimalLine& line)
{
    std::vector<double> v;
    const double start = decimal(line.numerator, line.exponent);
    const double step = decimal(line.step, line.exponent);
    for (std::int32_t i = 0; i < line.count; ++i) {
        const double x = line.computed ? start + step * i : decimal(line.numerator + line.step * i, line.exponent);
        v.push_back(x * line.binaryScale);
    }
    return v;
}

std::vector<double> lagDifference(const std::vector<double>& v, std::size_t lag)
{
    std::vector<double> d;
    for (std::size_t i = lag; i < v.size(); ++i)
        d.push_back(v[i] - v[i - lag]);
    return d;
}

double level(const std::vector<double>& v)
{
    return largestMagnitude(v.data(), 0, static_cast<std::int32_t>(v.size()));
}

bool rounding(const std::vector<double>& differences, double dataLevel, double weight)
{
    return differencesAreRounding(differences.data(), static_cast<std::int32_t>(differences.size()), dataLevel,
                                  weight);
}

// Decimal straight lines at several starts, steps and lengths, in other
// decimal units (the same numbers entered as 8300 or 0.0083), a power of
// two away, and far from zero.
const DecimalLine kLines[] = {
    {"0.5 + 0.2 i", 5, 2, -1, 40, 1.0, false},
    {"0.5 + 0.2 i, computed", 5, 2, -1, 40, 1.0, true},
    {"500 + 200 i", 5, 2, 2, 40, 1.0, false},
    {"0.0005 + 0.0002 i", 5, 2, -4, 40, 1.0, false},
    {"0.0005 + 0.0002 i, computed", 5, 2, -4, 40, 1.0, true},
    {"(0.5 + 0.2 i) 1024", 5, 2, -1, 40, 1024.0, false},
    {"(0.5 + 0.2 i) 2^-20, computed", 5, 2, -1, 40, 0x1p-20, true},
    {"1000000.5 + 0.2 i", 10000005, 2, -1, 40, 1.0, false},
    {"1000000.5 + 0.2 i, computed", 10000005, 2, -1, 40, 1.0, true},
    {"1.3 + 0.03 i", 130, 3, -2, 60, 1.0, false},
    {"1.3 + 0.03 i, computed", 130, 3, -2, 60, 1.0, true},
    {"-2.7 - 0.7 i", -27, -7, -1, 50, 1.0, false},
    {"1000.1 + 0.01 i", 100010, 1, -2, 40, 1.0, false},
    {"0.001 + 0.003 i, computed", 1, 3, -3, 40, 1.0, true},
    {"12345.678 + 1.111 i", 12345678, 1111, -3, 45, 1.0, false},
    {"-0.3 + 0.1 i, through zero, computed", -3, 1, -1, 40, 1.0, true},
    {"1e-300 (3 + 7 i)", 3, 7, -300, 40, 1.0, false},
    {"1e300 (3 + 7 i), computed", 3, 7, 300, 40, 1.0, true},
};

// Timestamps whose steps jitter by a millisecond: far below their level's
// magnitude, far above its rounding.
std::vector<double> jitteredSeconds(std::int32_t count, double binaryScale)
{
    std::vector<double> v;
    for (std::int32_t i = 0; i < count; ++i)
        v.push_back(decimal(1700000000000LL + 60000LL * i + ((i * 7) % 3) - 1, -3) * binaryScale);
    return v;
}

TEST(DifferencedRounding, DecimalStraightLinesHaveConstantDifferences)
{
    for (const DecimalLine& line : kLines) {
        SCOPED_TRACE(line.what);
        const std::vector<double> v = valuesOf(line);
        const std::vector<double> d1 = lagDifference(v, 1);
        EXPECT_TRUE(rounding(d1, level(v), 2.0));
        EXPECT_TRUE(rounding(lagDifference(d1, 1), level(v), 4.0));
        // A seasonal difference of the first ones (lag 12) too.
        EXPECT_TRUE(rounding(lagDifference(d1, 12), level(v), 4.0));
    }
    // The rule is needed: the differences of the first line are not all
    // equal in binary.
    const std::vector<double> d = lagDifference(valuesOf(kLines[0]), 1);
    EXPECT_FALSE(rangeIsConstant(d.data(), static_cast<std::int32_t>(d.size())));
}

TEST(DifferencedRounding, RealVariationIsData)
{
    // Millisecond jitter on seconds since 1970, at two binary units, and
    // on integer milliseconds (1.7e12 with steps of 60000 +- 1).
    for (double scale : {1.0, 1024.0, 0x1p-30}) {
        const std::vector<double> t = jitteredSeconds(60, scale);
        EXPECT_FALSE(rounding(lagDifference(t, 1), level(t), 2.0)) << scale;
    }
    std::vector<double> ms;
    for (std::int32_t i = 0; i < 60; ++i)
        ms.push_back(1.7e12 + 60000.0 * i + ((i * 7) % 3) - 1);
    EXPECT_FALSE(rounding(lagDifference(ms, 1), level(ms), 2.0));
    // One value of a decimal line moved by 1e-12 (about 1000 units in the
    // last place of its level 8.3).
    std::vector<double> moved = valuesOf(kLines[0]);
    moved[17] += 1e-12;
    EXPECT_FALSE(rounding(lagDifference(moved, 1), level(moved), 2.0));
    // Nothing that is not a number reads as constant.
    std::vector<double> nan(10, 0.2);
    nan[4] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(rounding(nan, 8.3, 2.0));
    std::vector<double> inf(10, 0.2);
    inf[4] = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(rounding(inf, 8.3, 2.0));
    EXPECT_FALSE(rounding({0.2, 0.2 + 1e-15}, std::numeric_limits<double>::infinity(), 2.0));
    // Equal values are constant at any level.
    EXPECT_TRUE(rounding({0.2, 0.2, 0.2}, 0.0, 2.0));
}

// The identification with the given first difference (forced through, so
// that a non-stationary reading is kept): every autocorrelation of the
// differences it reads the orders from.
std::vector<double> identifiedAutocorrelations(const std::vector<double>& v, std::int32_t& d)
{
    Series s;
    fillSeries(s, v);
    BJ_identifyModelClass id(0, 1, 0, QD_COMPUTE, 0, QD_COMPUTE, 0, true, 12, s);
    try {
        id.identify();
    } catch (const MVRBaseException& e) {
        ADD_FAILURE() << "code " << e.code << " at " << pathOf(e) << ":" << e.line;
        return {};
    }
    d = id.d;
    std::vector<double> acf;
    for (std::int32_t i = 0; i < id.acfSeries.numObservations(); ++i)
        acf.push_back(id.acfSeries.observation(i).value);
    return acf;
}

TEST(DifferencedRounding, IdentificationReadsConstantDifferencesAndKeepsJitter)
{
    std::int32_t d = 0;
    // A decimal line: constant differences, no autocorrelation at all.
    for (double a : identifiedAutocorrelations(valuesOf(kLines[0]), d))
        EXPECT_EQ(a, 0.0);
    EXPECT_EQ(d, 1);
    // Jittering timestamps: the autocorrelations of their differences as
    // they are (the jitter repeats every 3 steps).
    const std::vector<double> t = jitteredSeconds(60, 1.0);
    const std::vector<double> acf = identifiedAutocorrelations(t, d);
    Series differences;
    fillSeries(differences, lagDifference(t, 1));
    ASSERT_EQ(acf.size(), 12u);
    for (std::int32_t lag = 1; lag <= 12; ++lag)
        EXPECT_EQ(acf[static_cast<std::size_t>(lag - 1)], autocorrelation(differences, QD_LAST, QD_ALL, lag, -1.0))
            << lag;
    EXPECT_GT(std::fabs(acf[2]), 0.5);
}

// Forecasts of a model fitted to a decimal straight line: the line
// continued, to the search's tolerance on its AR coefficient.
void expectLineContinued(const Series& s, const std::vector<double>& v, std::int32_t h)
{
    const std::int32_t n = static_cast<std::int32_t>(v.size());
    ASSERT_EQ(s.numObservations(), n + h);
    const double step = v[1] - v[0];
    for (std::int32_t k = 1; k <= h; ++k) {
        const double line = v[n - 1] + k * step;
        EXPECT_NEAR(s.observation(n - 1 + k).storedResults.value(QD_FORECAST), line, 0.05 * k * std::fabs(step))
            << k;
    }
}

TEST(DifferencedRounding, BoxJenkinsFitsDecimalStraightLines)
{
    // With an AR term (an identified p is 1 here: the differences have no
    // autocorrelation) the constant difference is carried on; an MA(1)
    // without a constant forecasts one step and then stays level.
    struct Orders {
        std::int32_t p, d, q;
        bool continuesLine;
    } given[] = {{0, 1, 0, true},
                 {0, 1, 1, false},
                 {1, 1, 0, true},
                 {1, 1, 1, true},
                 {QD_COMPUTE, 1, QD_COMPUTE, true},
                 {QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, true}};
    // 0.5 + 0.2 i read from decimal text and computed in binary.
    for (const DecimalLine* line : {&kLines[0], &kLines[1]}) {
        const std::vector<double> v = valuesOf(*line);
        for (const Orders& o : given) {
            SCOPED_TRACE(testing::Message() << line->what << " (" << o.p << "," << o.d << "," << o.q << ")");
            Series s;
            fillSeries(s, v);
            SeriesForecastBoxJenkinsNew bj(QD_LAST, QD_ALL, 3, QD_COMPUTE, o.p, o.d, o.q, 0, 0, 0, 0, false,
                                           QD_NO_TRANSFORM);
            if (!forecastRuns(s, bj))
                continue;
            EXPECT_EQ(s.storedResults.value(QD_BOX_JENKINS_NONSEASONAL_D), 1.0);
            if (o.continuesLine) {
                expectLineContinued(s, v, 3);
            } else {
                ASSERT_EQ(s.numObservations(), 43);
                for (std::int32_t k = 40; k < 43; ++k)
                    EXPECT_TRUE(std::isfinite(s.observation(k).storedResults.value(QD_FORECAST))) << k;
            }
        }
    }
    // Every line of the table with the orders and the transform left to
    // the engine, as the members' defaults do.
    for (const DecimalLine& line : kLines) {
        SCOPED_TRACE(line.what);
        const std::vector<double> w = valuesOf(line);
        Series s;
        fillSeries(s, w);
        SeriesForecastBoxJenkinsNew bj(QD_LAST, QD_ALL, 2, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE,
                                       QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, 0, false, QD_OPTIMIZE_TRANSFORM);
        if (!forecastRuns(s, bj))
            continue;
        EXPECT_EQ(s.storedResults.value(QD_BOX_JENKINS_NONSEASONAL_D), 1.0);
        if (s.storedResults.value(QD_LAMDA) == 1.0)
            expectLineContinued(s, w, 2);
    }
}

}  // namespace
