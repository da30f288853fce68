// Decomposition index, Fourier coefficients, histogram, safety stock,
// service level and confidence interval: checked against an independent
// computation on the airline series and two M3 series
// (make_seriesstats_reference.py), plus the errors and edge cases.
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "ComputeTestSupport.h"
#include "SeriesCompute/SeriesComputeApplyDecompositionIndex.h"
#include "SeriesCompute/SeriesComputeConfidenceInterval.h"
#include "SeriesCompute/SeriesComputeCreateDecompositionIndex.h"
#include "SeriesCompute/SeriesComputeFourier.h"
#include "SeriesCompute/SeriesComputeHistogram.h"
#include "SeriesCompute/SeriesComputeSafetyStock.h"
#include "SeriesCompute/SeriesComputeTValue.h"
#include "SeriesCompute/SeriesForecastSelvane.h"
#include "SeriesCompute/SeriesStatistics.h"

namespace {

#include "SeriesStatsReference.inc"
#include "FourierLevelReference.inc"

using namespace qd;

using qd::SeriesComputeApplyDecompositionIndex;
using qd::SeriesComputeConfidenceInterval;
using qd::SeriesComputeCreateDecompositionIndex;
using qd::SeriesComputeFourier;
using qd::SeriesComputeHistogram;
using qd::SeriesComputeSafetyStock;
using qd::SeriesComputeServiceLevel;

// Reads every entry of a multi-valued series result in index order. The count is asked with the
// type narrowed to int16. An entry whose lookup fails stays 0.0, because x starts at zero and the
// lookup's result is ignored.
std::vector<double> multipleValues(const Series& s, std::int32_t type)
{
    std::vector<double> v;
    const std::int32_t n = s.storedResults.count(static_cast<std::int16_t>(type));
    for (std::int32_t j = 0; j < n; ++j) {
        double x = 0.0;
        s.storedResults.lookupMultiple(type, j, x);
        v.push_back(x);
    }
    return v;
}

void expectAllNear(const std::vector<double>& actual, const std::vector<double>& expected, double relative,
                   double absolute = 0.0)
{
    // An ASSERT in a void helper returns only from the helper. A size mismatch therefore skips the
    // element checks, but the calling test goes on and is marked failed.
    ASSERT_EQ(actual.size(), expected.size());
    // Each element may differ by the larger of the absolute floor and relative times |expected|.
    // With relative 0 the check is purely absolute; with absolute 0 an expected zero must match
    // exactly.
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], std::max(absolute, relative * std::fabs(expected[i]))) << "at " << i;
}

bool holds(const Observation& o, std::int32_t type)
{
    // Only a lookup that reports QD_QUANTITY_FOUND counts; the value read is thrown away.
    double v = 0.0;
    return o.storedResults.lookup(type, v) == QD_QUANTITY_FOUND;
}

// The airline series with a naive forecast (the previous actual value) as
// the fitted value of every observation but the first.
void fillNaiveFits(Series& s, const std::vector<double>& values)
{
    fillSeries(s, values);
    // Observation 0 gets no forecast, and observation i gets values[i-1]. The forecast error at i
    // is therefore values[i] - values[i-1]; for example, observation 1's error is values[1] -
    // values[0].
    for (std::int32_t i = 1; i < s.numObservations(); ++i)
        s.observation(i).storedResults.store(QD_FORECAST, values[static_cast<std::size_t>(i - 1)]);
    s.setDirty(true, true);
}

// ---- decomposition index --------------------------------------------------------------

TEST(DecompositionIndex, AgreesWithIndependentComputation)
{
    for (const DecompositionCase& c : kDecompositionCases) {
        SCOPED_TRACE(c.what);
        Series s;
        fillSeries(s, *c.data);
        // Each reference case supplies last, count, seasonal length L and type. The final flag is
        // false in every case here, so the factors are computed from the values.
        SeriesComputeCreateDecompositionIndex create(c.last, c.count, c.L, c.type, false);
        // A successful create returns 0.0.
        EXPECT_EQ(create.compute(s), 0.0);
        expectAllNear(multipleValues(s, QD_DECOMPOSITION_INDEX), c.factors, 1e-12, 1e-12);
        // The create stores the same factors twice: once as the decomposition index and once as
        // the initial seasonal index. The two must match exactly.
        EXPECT_EQ(multipleValues(s, QD_INITIAL_SEASONAL_INDEX), multipleValues(s, QD_DECOMPOSITION_INDEX));
        EXPECT_EQ(s.seasonalLength, c.L);
        EXPECT_EQ(s.decompositionType, c.type);
    }
}

TEST(DecompositionIndex, ApplyChangesValuesAndForecastsOfTheRangeOnly)
{
    Series s;
    fillSeries(s, kAirline);
    // Type 2 multiplies, as the checks below show: each value in the range becomes its raw value
    // times the factor at its position.
    SeriesComputeCreateDecompositionIndex(-2, -1, 12, 2, false).compute(s);
    const std::vector<double> f = multipleValues(s, QD_DECOMPOSITION_INDEX);
    // A forecast stored before the apply is scaled too. Observation 140 sits at position 140 - 132
    // = 8, so 500 becomes 500 times f[8].
    s.observation(140).storedResults.store(QD_FORECAST, 500.0);
    // Range 132 .. 143: position 0 is observation 132.
    SeriesComputeApplyDecompositionIndex(-2, 12, 2).compute(s);
    // Observation 131 lies just before the twelve-value range and keeps its raw value.
    EXPECT_DOUBLE_EQ(s.observation(131).value, kAirline[131]);
    EXPECT_DOUBLE_EQ(s.observation(132).value, kAirline[132] * f[0]);
    EXPECT_DOUBLE_EQ(s.observation(143).value, kAirline[143] * f[11]);
    EXPECT_DOUBLE_EQ(s.observation(140).storedResults.value(QD_FORECAST), 500.0 * f[8]);
    // The apply leaves the series' decomposition type at 2.
    EXPECT_EQ(s.decompositionType, 2);

    // Additive twice adds twice.
    Series t;
    // Ten values and a hand-made two-entry index over the whole range. Position 0 is observation 0
    // and position 1 is observation 1.
    fillSeries(t, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    t.storedResults.createMultiple(QD_DECOMPOSITION_INDEX, 2);
    t.storedResults.storeMultiple(QD_DECOMPOSITION_INDEX, 0, 0.5);
    t.storedResults.storeMultiple(QD_DECOMPOSITION_INDEX, 1, -0.5);
    SeriesComputeApplyDecompositionIndex(-2, -1, 1).compute(t);
    // Type 1 adds the factor at each position, and a second apply adds it again. Observation 0
    // becomes 1 + 0.5 + 0.5 = 2, and observation 1 becomes 2 - 0.5 - 0.5 = 1.
    SeriesComputeApplyDecompositionIndex(-2, -1, 1).compute(t);
    EXPECT_DOUBLE_EQ(t.observation(0).value, 2.0);
    EXPECT_DOUBLE_EQ(t.observation(1).value, 1.0);
}

// A seasonal length to detect: twelve on the airline series, and the index
// is the one made with twelve.
TEST(DecompositionIndex, DetectedSeasonalLength)
{
    for (std::int32_t type : {1, 2}) {
        Series detected;
        fillSeries(detected, kAirline);
        // A seasonal length of -3 asks the create to detect the length. The result must match the
        // index built with L = 12, for both types 1 and 2.
        SeriesComputeCreateDecompositionIndex(-2, -1, -3, type, false).compute(detected);
        Series given;
        fillSeries(given, kAirline);
        SeriesComputeCreateDecompositionIndex(-2, -1, 12, type, false).compute(given);
        EXPECT_EQ(detected.seasonalLength, 12);
        ASSERT_EQ(detected.storedResults.count(static_cast<std::int16_t>(QD_DECOMPOSITION_INDEX)), 12);
        for (std::int32_t j = 0; j < 12; ++j) {
            double a = 0.0, b = 0.0;
            detected.storedResults.lookupMultiple(QD_DECOMPOSITION_INDEX, j, a);
            given.storedResults.lookupMultiple(QD_DECOMPOSITION_INDEX, j, b);
            // Exact equality, not a tolerance: once detection settles on twelve, the factors must
            // be bit for bit those of the given length.
            EXPECT_EQ(a, b) << j;
        }
    }
}

TEST(DecompositionIndex, Errors)
{
    Series s;
    fillSeries(s, kAirline);
    // Type 3 on the create is refused with 3083, and L = 0 with the flag false with 3051. A
    // six-value range ending at the last observation is refused with 3001 at the given source
    // location.
    EXPECT_MVR_CODE(SeriesComputeCreateDecompositionIndex(-2, -1, 12, 3, false).compute(s), 3083);
    EXPECT_MVR_CODE(SeriesComputeCreateDecompositionIndex(-2, -1, 0, 2, false).compute(s), 3051);
    EXPECT_MVR_AT(SeriesComputeCreateDecompositionIndex(-2, 6, 12, 2, false).compute(s), 3001,
                  "Libraries\\SeriesCompute\\SeriesComputeCreateDecompositionIndex", 109);
    // Too few values to detect a season: the detection's own refusal.
    Series shortSeries;
    fillSeries(shortSeries, {1, 2, 3, 4, 5, 6, 7});
    // Seven values are too few for detection to find a season, and the refusal surfaces as 3039.
    EXPECT_MVR_CODE(SeriesComputeCreateDecompositionIndex(-2, -1, -3, 2, false).compute(shortSeries), 3039);
    // At this point s holds no decomposition index yet, so the apply fails with 3081.
    EXPECT_MVR_CODE(SeriesComputeApplyDecompositionIndex(-2, -1, 2).compute(s), 3081);
    // A type other than 1 or 2 would add multiplicative factors: refused
    // before any value changes.
    SeriesComputeCreateDecompositionIndex(-2, -1, 12, 2, false).compute(s);
    for (std::int32_t type : {0, 3, -1}) {
        EXPECT_MVR_AT(SeriesComputeApplyDecompositionIndex(-2, -1, type).compute(s), 3082,
                      "Libraries\\SeriesCompute\\SeriesComputeApplyDecompositionIndex", 35);
    }
    // Every value must still be the raw airline value after the three refused applies. The ASSERT
    // stops at the first mismatch.
    for (std::int32_t i = 0; i < s.numObservations(); ++i)
        ASSERT_EQ(s.observation(i).value, kAirline[static_cast<std::size_t>(i)]);
    // The index created above survives the refused applies with all twelve factors.
    EXPECT_EQ(s.storedResults.count(static_cast<std::int16_t>(QD_DECOMPOSITION_INDEX)), 12);
}

TEST(DecompositionIndex, EdgeCases)
{
    // Zero averages: every multiplicative factor is 1.0.
    Series zeros;
    // Twenty-four zeros make two full seasons of zero averages. No factor can be a ratio to zero,
    // so each comes out as 1.0.
    fillSeries(zeros, std::vector<double>(24, 0.0));
    SeriesComputeCreateDecompositionIndex(-2, -1, 12, 2, false).compute(zeros);
    EXPECT_EQ(multipleValues(zeros, QD_DECOMPOSITION_INDEX), std::vector<double>(12, 1.0));

    // From the stored initial indexes: measurements kept, no index stored.
    Series s;
    fillSeries(s, {5, 6, 7, 8});
    s.storedResults.createMultiple(QD_INITIAL_SEASONAL_INDEX, 2);
    s.storedResults.storeMultiple(QD_INITIAL_SEASONAL_INDEX, 0, 1.2);
    s.storedResults.storeMultiple(QD_INITIAL_SEASONAL_INDEX, 1, 0.8);
    // With the final flag true and L = 0, the length comes from the two stored initial indexes.
    // The same L = 0 fails with 3051 when the flag is false.
    SeriesComputeCreateDecompositionIndex(-2, -1, 0, 2, true).compute(s);
    EXPECT_EQ(s.seasonalLength, 2);
    // The measurement stored on observation 3 equals its raw value 8, since no index is applied.
    EXPECT_EQ(s.observation(3).storedResults.value(QD_MEASUREMENT), 8.0);
    EXPECT_EQ(s.storedResults.count(static_cast<std::int16_t>(QD_DECOMPOSITION_INDEX)), 0);
}

// ---- Fourier ---------------------------------------------------------------------------

TEST(Fourier, AgreesWithDirectSums)
{
    for (const FourierCase& c : kFourierCases) {
        SCOPED_TRACE(c.what);
        Series s;
        fillSeries(s, *c.data);
        SeriesComputeFourier(c.last, c.count).compute(s);
        // The tolerance is absolute, 1e-11 times |A(0)|. Small harmonics are therefore judged
        // against the size of the level term, not their own size.
        const double scale = std::fabs(c.a[0]);
        expectAllNear(multipleValues(s, QD_FOURIER_ALPHA), c.a, 0.0, 1e-11 * scale);
        expectAllNear(multipleValues(s, QD_FOURIER_BETA), c.b, 0.0, 1e-11 * scale);
    }
}

TEST(Fourier, SmallCases)
{
    Series s;
    fillSeries(s, {1, 2, 3, 4});
    SeriesComputeFourier(-2, -1).compute(s);
    // For 1..4 with t counted from 1, A(0) is the mean 2.5. A(1) = (2/4)(-2 + 4) = 1 and B(1) =
    // (2/4)(1 - 3) = -1, from cos and sin of pi t / 2. Only two entries are stored for four
    // values.
    expectAllNear(multipleValues(s, QD_FOURIER_ALPHA), {2.5, 1.0}, 0.0, 1e-14);
    expectAllNear(multipleValues(s, QD_FOURIER_BETA), {0.0, -1.0}, 0.0, 1e-14);
    // last 2 and count 1 select observation 2 alone, whose value is 3. That gives A(0) = 3 and no
    // harmonic.
    SeriesComputeFourier(2, 1).compute(s);
    EXPECT_EQ(multipleValues(s, QD_FOURIER_ALPHA), std::vector<double>{3.0});

    Series one;
    fillSeries(one, {7});
    SeriesComputeFourier(-2, -1).compute(one);
    // The count under -1 is used throughout to check that nothing was stored. A single value
    // leaves it at 0.
    EXPECT_EQ(one.storedResults.count(-1), 0);
}

// A large level cost the harmonics their digits (A(1) = 0.98965 for
// 2000 values at 1e9, where it is 1): the recurrence runs on the values
// less the mean.
TEST(Fourier, LongSeriesWithALargeLevel)
{
    const double pi = 4.0 * std::atan(1.0);
    for (const FourierLevelCase& c : kFourierLevelCases) {
        SCOPED_TRACE(c.n);
        std::vector<double> x;
        for (std::int32_t t = 1; t <= c.n; ++t)
            x.push_back(c.level + std::cos(2.0 * pi * t / c.n) + 0.5 * std::sin(6.0 * pi * t / c.n));
        Series s;
        fillSeries(s, x);
        SeriesComputeFourier(-2, -1).compute(s);
        const std::vector<double> a = multipleValues(s, QD_FOURIER_ALPHA);
        const std::vector<double> b = multipleValues(s, QD_FOURIER_BETA);
        // Only A(0) scales its tolerance with the level. The harmonics must hold 1e-8 absolute
        // whatever the level.
        EXPECT_NEAR(c.a[0], a[0], 1e-13 * c.level);  // the mean, summed plainly
        // Checks harmonics 1 to 4, stopping at the first index where both reference coefficients
        // are exactly zero.
        for (int j = 1; j < 5 && (c.a[j] != 0.0 || c.b[j] != 0.0); ++j) {
            EXPECT_NEAR(c.a[j], a[static_cast<std::size_t>(j)], 1e-8) << j;
            EXPECT_NEAR(c.b[j], b[static_cast<std::size_t>(j)], 1e-8) << j;
        }
    }
}

// Values near the largest double: [1e308] x 5 gave NaN coefficients with
// success. A harmonic that no double holds is refused, and nothing stored.
TEST(Fourier, ValuesNearTheLargestDouble)
{
    Series s;
    // Five equal values give a mean of 1e308 and harmonics that are zero in exact arithmetic. The
    // tolerance 1e292 allows error only sixteen orders of magnitude below the level.
    fillSeries(s, {1e308, 1e308, 1e308, 1e308, 1e308});
    SeriesComputeFourier(-2, -1).compute(s);
    const std::vector<double> a = multipleValues(s, QD_FOURIER_ALPHA);
    const std::vector<double> b = multipleValues(s, QD_FOURIER_BETA);
    // Five values give three entries (harmonics 0, 1, 2). The ASSERT guards the indexing of a[1]
    // and a[2] below.
    ASSERT_EQ(3u, a.size());
    EXPECT_NEAR(1e308, a[0], 1e292);
    for (std::size_t j = 1; j < 3; ++j) {
        EXPECT_NEAR(0.0, a[j], 1e292) << j;
        EXPECT_NEAR(0.0, b[j], 1e292) << j;
    }
    // A(1) = 2/3 (0.85 + 0.85 + 1.7) 1e308, beyond the doubles.
    Series t;
    fillSeries(t, {-1.7e308, -1.7e308, 1.7e308});
    EXPECT_MVR_CODE(SeriesComputeFourier(-2, -1).compute(t), 3004);
    EXPECT_EQ(t.storedResults.count(-1), 0);
    // Near the smallest doubles the digits stay.
    Series u;
    fillSeries(u, {1e-300, 2e-300, 3e-300, 4e-300});
    SeriesComputeFourier(-2, -1).compute(u);
    // These are the coefficients of 1..4 scaled by 1e-300. The tolerance 1e-314 is far below the
    // values, so the small magnitudes must not cost the results their digits.
    expectAllNear(multipleValues(u, QD_FOURIER_ALPHA), {2.5e-300, 1e-300}, 0.0, 1e-314);
    expectAllNear(multipleValues(u, QD_FOURIER_BETA), {0.0, -1e-300}, 0.0, 1e-314);
}

// ---- histogram -------------------------------------------------------------------------

// Data spanning -1e308 to 1e308: the width (max - min) / n overflowed, a
// step of +Inf and counts {2, 0}. Now max / n - min / n, and the edges
// formed without overflow; a width no double holds is refused, as is a
// value that is not a number (it became the minimum, or counted as
// larger), and nothing is stored.
TEST(Histogram, RangesNearTheLargestDouble)
{
    Series s;
    fillSeries(s, {-1e308, 1e308});
    // Two bins over [-1e308, 1e308] give a step of 1e308 and edges at -1e308, 0 and 1e308, with
    // one value in each bin.
    SeriesComputeHistogram(-2, -1, 2, false, 0.0, 0.0, -1).compute(s);
    EXPECT_EQ(multipleValues(s, QD_HISTOGRAM), (std::vector<double>{1, 1}));
    EXPECT_EQ(s.storedResults.value(QD_HISTOGRAM_BASE_VALUE), -1e308);
    EXPECT_EQ(s.storedResults.value(QD_HISTOGRAM_STEP_LENGTH), 1e308);

    Series m;
    fillSeries(m, {-5e307, 5e307, 1e308, -1.5e308});
    // Here the range is given, so -1.5e308 falls below it and counts as smaller. 1e308 sits on the
    // upper edge and is counted in the last bin, which gives {1, 2}.
    SeriesComputeHistogram(-2, -1, 2, true, -1e308, 1e308, -1).compute(m);
    EXPECT_EQ(multipleValues(m, QD_HISTOGRAM), (std::vector<double>{1, 2}));
    EXPECT_EQ(m.storedResults.value(QD_HISTOGRAM_NUM_SMALLER), 1.0);
    EXPECT_EQ(m.storedResults.value(QD_HISTOGRAM_STEP_LENGTH), 1e308);

    Series w;
    fillSeries(w, {-1.7e308, -6e307, 0.0, 6e307, 1.7e308});
    // The step is 3.4e308 / 3 = 1.7e308 / 1.5, about 1.133e308, putting the inner edges near
    // -5.67e307 and 5.67e307. The values -6e307 and 6e307 therefore fall in the outer bins, and 0
    // alone in the middle: {2, 1, 2}.
    SeriesComputeHistogram(-2, -1, 3, false, 0.0, 0.0, -1).compute(w);
    EXPECT_EQ(multipleValues(w, QD_HISTOGRAM), (std::vector<double>{2, 1, 2}));
    EXPECT_NEAR(w.storedResults.value(QD_HISTOGRAM_STEP_LENGTH), 1.7e308 / 1.5, 1e293);

    Series refused;
    fillSeries(refused, {-1e308, 1e308});
    // A single bin would need a width of 2e308. The second call fills the same series again with a
    // NaN among the values, and the final count shows neither refusal stored anything.
    EXPECT_MVR_CODE(SeriesComputeHistogram(-2, -1, 1, false, 0.0, 0.0, -1).compute(refused), 3004);
    fillSeries(refused, {4.0, std::nan(""), 9.0, 1.0});
    EXPECT_MVR_CODE(SeriesComputeHistogram(-2, -1, 2, false, 0.0, 0.0, -1).compute(refused), 3004);
    EXPECT_EQ(refused.storedResults.count(-1), 0);
}

TEST(Histogram, AgreesWithExactEdges)
{
    for (const HistogramCase& c : kHistogramCases) {
        SCOPED_TRACE(c.what);
        Series s;
        fillSeries(s, *c.data);
        // Each reference case fixes bins, range mode and limits. Counts and tallies are compared
        // exactly; the step is compared within a relative 1e-12.
        SeriesComputeHistogram(-2, -1, c.bins, c.byMinMax, c.min, c.max, -1).compute(s);
        EXPECT_EQ(multipleValues(s, QD_HISTOGRAM), c.counts);
        EXPECT_EQ(s.storedResults.value(QD_HISTOGRAM_NUM_SMALLER), c.smaller);
        EXPECT_EQ(s.storedResults.value(QD_HISTOGRAM_NUM_LARGER), c.larger);
        EXPECT_EQ(s.storedResults.value(QD_HISTOGRAM_NUM_BINS), c.bins);
        EXPECT_DOUBLE_EQ(s.storedResults.value(QD_HISTOGRAM_BASE_VALUE), c.base);
        EXPECT_NEAR(s.storedResults.value(QD_HISTOGRAM_STEP_LENGTH), c.step, 1e-12 * c.step);
    }
}

TEST(Histogram, SmallCasesAndStatisticType)
{
    Series s;
    fillSeries(s, {1, 2, 3, 4});
    // The width is (4 - 1) / 3 = 1, with edges at 1, 2, 3 and 4. The counts {2, 1, 1} show that
    // the minimum is counted in the first bin and a value on an inner edge (2) goes to the lower
    // bin.
    SeriesComputeHistogram(-2, -1, 3, false, 0.0, 0.0, -1).compute(s);
    EXPECT_EQ(multipleValues(s, QD_HISTOGRAM), (std::vector<double>{2, 1, 1}));
    // The range [0, 2] with two bins of width 1 takes 1 and 2, one per bin. The values 3 and 4
    // count as larger.
    SeriesComputeHistogram(-2, -1, 2, true, 0.0, 2.0, -1).compute(s);
    EXPECT_EQ(multipleValues(s, QD_HISTOGRAM), (std::vector<double>{1, 1}));
    EXPECT_EQ(s.storedResults.value(QD_HISTOGRAM_NUM_LARGER), 2.0);
    // Quantity 29 where only some observations hold it: the others count as 0.
    s.observation(0).storedResults.store(QD_FORECAST, 5.0);
    // Observations 1 to 3 read as 0 and observation 0 reads as 5. The base is therefore 0, and the
    // single bin holds all four values.
    SeriesComputeHistogram(-2, -1, 1, false, 0.0, 0.0, QD_FORECAST).compute(s);
    EXPECT_EQ(s.storedResults.value(QD_HISTOGRAM_BASE_VALUE), 0.0);
    EXPECT_EQ(multipleValues(s, QD_HISTOGRAM), std::vector<double>{4});
}

TEST(Histogram, ErrorsAndHugeBinCountsChangeNothing)
{
    Series s;
    fillSeries(s, kAirline);
    // This ten-bin histogram is the baseline that each refusal and throw below must leave intact.
    SeriesComputeHistogram(-2, -1, 10, false, 0.0, 0.0, -1).compute(s);
    const std::vector<double> before = multipleValues(s, QD_HISTOGRAM);
    const double nan = std::nan("");
    // Zero bins are refused with 3118, statistic types 37 and -2 with 3145, and a minimum above
    // the maximum or a NaN minimum with 3121.
    EXPECT_MVR_CODE(SeriesComputeHistogram(-2, -1, 0, false, 0.0, 0.0, -1).compute(s), 3118);
    EXPECT_MVR_CODE(SeriesComputeHistogram(-2, -1, 3, false, 0.0, 0.0, 37).compute(s), 3145);
    EXPECT_MVR_CODE(SeriesComputeHistogram(-2, -1, 3, false, 0.0, 0.0, -2).compute(s), 3145);
    EXPECT_MVR_CODE(SeriesComputeHistogram(-2, -1, 3, true, 5.0, 1.0, -1).compute(s), 3121);
    EXPECT_MVR_CODE(SeriesComputeHistogram(-2, -1, 3, true, nan, 1.0, -1).compute(s), 3121);
    // Bin counts of int max and of one past maxBins() throw std::bad_alloc instead of returning a
    // code. The checks after them show the stored histogram is unchanged.
    EXPECT_THROW(SeriesComputeHistogram(-2, -1, std::numeric_limits<std::int32_t>::max(), false, 0.0, 0.0, -1)
                     .compute(s),
                 std::bad_alloc);
    EXPECT_THROW(SeriesComputeHistogram(-2, -1, SeriesComputeHistogram::maxBins() + 1, false, 0.0, 0.0, -1)
                     .compute(s),
                 std::bad_alloc);
    EXPECT_EQ(multipleValues(s, QD_HISTOGRAM), before);
    EXPECT_EQ(s.storedResults.value(QD_HISTOGRAM_NUM_BINS), 10.0);
}

// ---- safety stock and service level ------------------------------------------------------

TEST(SafetyStock, AgreesWithIndependentComputation)
{
    for (const SafetyStockCase& c : kSafetyStockCases) {
        SCOPED_TRACE(c.what);
        Series s;
        // Every case runs on the naive fits of the airline series. Mode 1 computes the safety
        // stock, and any other mode computes the service level.
        fillNaiveFits(s, kAirline);
        double r;
        if (c.mode == 1)
            r = SeriesComputeSafetyStock(c.last, c.count, c.lead, c.value, c.cl, c.periods, c.includeF).compute(s);
        else
            r = SeriesComputeServiceLevel(c.last, c.count, c.lead, c.value, c.cl, c.periods, c.includeF).compute(s);
        // The returned value must match the last entry of the reference results within a relative
        // 1e-7.
        EXPECT_NEAR(r, c.results.back(), 1e-7 * std::fabs(c.results.back()));
        // The series and the matrix level store the value of the last
        // period among the series' results, the observation level per
        // observation.
        if (c.cl != 1) {
            EXPECT_EQ(s.storedResults.value(c.mode == 1 ? QD_SAFETY_STOCK : QD_SERVICE_LEVEL), r);
            EXPECT_FALSE(holds(s.observation(c.last), QD_SAFETY_STOCK_RES_OBS));
        } else {
            for (std::int32_t i = 0; i < c.periods; ++i)
                EXPECT_NEAR(s.observation(c.last + i).storedResults.value(QD_SAFETY_STOCK_RES_OBS),
                            c.results[static_cast<std::size_t>(i)], 1e-7 * c.results[static_cast<std::size_t>(i)]);
        }
        // Ranges inside the data append no observations.
        EXPECT_EQ(s.numObservations(), static_cast<std::int32_t>(kAirline.size()));
    }
}

TEST(SafetyStock, LevelOneHalfGivesTheDemandAndExactFitsGiveCertainty)
{
    Series s;
    fillNaiveFits(s, kAirline);
    // With naive fits, the forecasts of observations 132, 133 and 134 are kAirline[131], [132] and
    // [133]. Lead time 2.5 sums the first two in full and half of the third. At level 0.5 the
    // quantile is zero, so the result is the demand alone.
    const double demand = kAirline[131] + kAirline[132] + 0.5 * kAirline[133];
    EXPECT_NEAR(SeriesComputeSafetyStock(131, 120, 2.5, 0.5, 2, 1, true).compute(s), demand, 1e-9);
    Series exact;
    fillSeries(exact, {10, 12, 14, 16, 18, 20});
    for (std::int32_t i = 0; i < 6; ++i)
        exact.observation(i).storedResults.store(QD_FORECAST, exact.observation(i).value);
    // Forecasts equal to the values leave zero errors, so a stock of 100 gives a service level of
    // exactly 1.0.
    EXPECT_EQ(SeriesComputeServiceLevel(3, 4, 1.0, 100.0, 2, 1, true).compute(exact), 1.0);
}

TEST(SafetyStock, Errors)
{
    const double nan = std::nan("");
    // Each case keeps every argument valid except the one its label names, and expects the
    // matching code.
    struct Case {
        const char* what;
        std::int32_t last, count;
        double lead, level;
        std::int32_t cl, periods;
        bool includeF;
        std::int32_t code;
    } cases[] = {
        {"level 0.4", 131, 120, 2.0, 0.4, 2, 1, true, 3088},
        {"level 1.0", 131, 120, 2.0, 1.0, 2, 1, true, 3088},
        {"level NaN", 131, 120, 2.0, nan, 2, 1, true, 3088},
        {"negative lead time", 131, 120, -1.0, 0.9, 2, 1, false, 3089},
        {"NaN lead time", 131, 120, nan, 0.9, 2, 1, false, 3089},
        {"zero lead time with forecasts", 131, 120, 0.0, 0.9, 2, 1, true, 3089},
        {"no periods", 131, 120, 2.0, 0.9, 1, 0, true, 3148},
        {"calculation level 0", 131, 120, 2.0, 0.9, 0, 1, true, 3044},
        {"calculation level 4", 131, 120, 2.0, 0.9, 4, 1, true, 3044},
        {"two observations only", 131, 2, 2.0, 0.9, 2, 1, false, 3001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Series s;
        fillNaiveFits(s, kAirline);
        EXPECT_MVR_CODE(SeriesComputeSafetyStock(c.last, c.count, c.lead, c.level, c.cl, c.periods, c.includeF)
                            .compute(s),
                        c.code);
        // A refusal leaves the series' length, its series-level results and the observation-level
        // result at last all untouched.
        EXPECT_EQ(s.numObservations(), 144);
        EXPECT_EQ(s.storedResults.count(-1), 0);
        EXPECT_FALSE(holds(s.observation(c.last), QD_SAFETY_STOCK_RES_OBS));
    }
    Series s;
    fillNaiveFits(s, kAirline);
    // Int max periods at the observation level, and a lead time of 1e300, throw std::bad_alloc
    // instead of returning a code.
    EXPECT_THROW(SeriesComputeSafetyStock(120, 60, 2.0, 0.9, 1, std::numeric_limits<std::int32_t>::max(), true)
                     .compute(s),
                 std::bad_alloc);
    EXPECT_THROW(SeriesComputeSafetyStock(120, 60, 1e300, 0.9, 2, 1, true).compute(s), std::bad_alloc);
}

// Forecasts beyond the data come from the automatic selection run on a
// copy of the actual values (hold-out and error type chosen by it, every
// seasonal candidate tried); the series itself only gains the forecasts it
// needs at the observation level.
TEST(SafetyStock, ForecastsBeyondTheDataFromTheSelection)
{
    Series copy;
    fillSeries(copy, kAirline);
    SeriesForecastSelvane selvane(0, 3, QD_COMPUTE, QD_OPTIMIZE_ALL, 1, QD_COMPUTE, QD_SELVANE_STANDARD);
    // The same selection run on a plain copy of the airline values gives the reference forecasts
    // for observations 144 to 146.
    SeriesOpApplySeriesForecast(selvane).apply(copy);
    const double f144 = copy.observation(144).storedResults.value(QD_FORECAST);
    const double f145 = copy.observation(145).storedResults.value(QD_FORECAST);
    const double f146 = copy.observation(146).storedResults.value(QD_FORECAST);

    Series s;
    fillNaiveFits(s, kAirline);
    // This is the error spread the expected stock below is built from, taken on the naive fits.
    const double sdE = standardDeviationError(s, 142, 143);
    // Lead time 2.5 at the series level: F(144) + F(145) + 0.5 F(146).
    const double stock = SeriesComputeSafetyStock(143, -1, 2.5, 0.9, 2, 1, true).compute(s);
    // The expected stock is the 0.9 t-value times the spread times lead time to the power 0.7,
    // plus the demand over the lead time.
    const double z = computeTValue(0.9, 10000.0, true);
    EXPECT_NEAR(stock, z * sdE * std::pow(2.5, 0.7) + f144 + f145 + 0.5 * f146, 1e-9 * stock);
    // At the series level the forecasts beyond the data are used without adding observations to s.
    EXPECT_EQ(s.numObservations(), 144);

    // Observation level, three periods from the last observation: the two
    // periods beyond the data are appended with their forecasts.
    Series t;
    fillNaiveFits(t, kAirline);
    SeriesComputeSafetyStock(143, -1, 1.0, 0.9, 1, 3, true).compute(t);
    // Three periods from observation 143 need observations 144 and 145, so two are appended and
    // the count becomes 146.
    ASSERT_EQ(t.numObservations(), 146);
    // The appended observation 144 carries the selection's forecast as its value. Observation 145
    // holds the forecast as a stored result, alongside its own safety-stock result.
    EXPECT_NEAR(t.observation(144).value, f144, 1e-9 * f144);
    EXPECT_NEAR(t.observation(145).storedResults.value(QD_FORECAST), f145, 1e-9 * f145);
    EXPECT_TRUE(holds(t.observation(145), QD_SAFETY_STOCK_RES_OBS));
}

// ---- confidence interval ------------------------------------------------------------------

TEST(ConfidenceInterval, AgreesWithIndependentComputation)
{
    for (const ConfidenceCase& c : kConfidenceCases) {
        SCOPED_TRACE(c.what);
        Series s;
        fillNaiveFits(s, kAirline);
        // Each case sets the forecast method number and stores alpha 0.3 and gamma 0.5 on the
        // series before computing.
        s.forecastMethodNumber = c.method;
        s.storedResults.store(QD_ALPHA, 0.3);
        s.storedResults.store(QD_GAMMA, 0.5);
        SeriesComputeConfidenceInterval(c.last, c.count, c.level).compute(s);
        std::vector<double> w;
        // Widths are read from every observation after last through the end of the series.
        for (std::int32_t i = c.last + 1; i < s.numObservations(); ++i)
            w.push_back(s.observation(i).storedResults.value(QD_CONFIDENCE_INTERVAL));
        // Relative tolerance 1e-7 with no absolute floor.
        expectAllNear(w, c.widths, 1e-7);
        // The observation at last itself gets no width.
        EXPECT_FALSE(holds(s.observation(c.last), QD_CONFIDENCE_INTERVAL));
    }
}

TEST(ConfidenceInterval, Errors)
{
    Series s;
    fillNaiveFits(s, kAirline);
    // Defaults over the whole series give 3000, while ending at the last observation with all
    // values gives 3001. A level of 0.998 or NaN is refused with 3088.
    EXPECT_MVR_CODE(SeriesComputeConfidenceInterval(-2, -1, 0.9).compute(s), 3000);
    EXPECT_MVR_CODE(SeriesComputeConfidenceInterval(143, -1, 0.9).compute(s), 3001);
    EXPECT_MVR_CODE(SeriesComputeConfidenceInterval(131, 60, 0.998).compute(s), 3088);
    EXPECT_MVR_CODE(SeriesComputeConfidenceInterval(131, 60, std::nan("")).compute(s), 3088);
    // A ten-value range ending at 143 returns no code here, yet still stores no width on
    // observation 143.
    SeriesComputeConfidenceInterval(143, 10, 0.9).compute(s);
    EXPECT_FALSE(holds(s.observation(143), QD_CONFIDENCE_INTERVAL));
}

}  // namespace
