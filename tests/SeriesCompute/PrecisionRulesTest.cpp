// The precision rules on their own: half a unit in the last place, the
// rounding allowance of values against fitted values and the exact-fit
// verdict against it, in a table whose expected values come from exact
// arithmetic (PrecisionRulesReference.inc, make_precision_rules_reference.py);
// and the statistics of one fit agreeing on it down to the smallest doubles.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "ComputeTestSupport.h"
#include "SeriesCompute/FitCriteria.h"
#include "SeriesCompute/PrecisionRules.h"
#include "SeriesCompute/SeriesComputeLjungBox.h"
#include "SeriesCompute/SeriesStatistics.h"

namespace {
#include "PrecisionRulesReference.inc"

constexpr double kEps = std::numeric_limits<double>::epsilon();
const double kSmallest = std::ldexp(1.0, -1074);
}  // namespace

// Below 2^-1021 half the spacing of the doubles is below the smallest
// positive double: it stands for it there (it was 0, so that a value of
// 2^-1074 had no rounding at all).
TEST(PrecisionRules, HalfUnitInLastPlace)
{
    for (const HalfUnitCase& c : kHalfUnits) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(halfUnitInLastPlace(c.value), c.half);
    }
    EXPECT_TRUE(std::isnan(halfUnitInLastPlace(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(halfUnitInLastPlace(std::nan(""))));
}

// The allowance (to its own rounding: a few eps of it, or a unit of the
// smallest double), and residuals all equal to just within and just beyond
// twice the exact allowance.
TEST(PrecisionRules, RoundingAllowanceAndTheExactFitVerdict)
{
    for (const AllowanceCase& c : kAllowances) {
        SCOPED_TRACE(c.name);
        const double allowance = roundingAllowance(c.values, c.fitted, kAllowanceCount, c.carried, c.terms);
        EXPECT_NEAR(allowance, c.allowance, 4.0 * kEps * c.allowance + kSmallest);
        const std::vector<double> within(kAllowanceCount, c.within);
        const std::vector<double> beyond(kAllowanceCount, c.beyond);
        EXPECT_TRUE(residualsAreWithinRounding(within.data(), kAllowanceCount, allowance));
        EXPECT_FALSE(residualsAreWithinRounding(beyond.data(), kAllowanceCount, allowance));
        // The same on their sums of squares, where those are normal doubles.
        if (c.within > 1e-150) {
            EXPECT_TRUE(fitIsWithinRounding(kAllowanceCount * c.within * c.within, kAllowanceCount, allowance));
            EXPECT_FALSE(fitIsWithinRounding(kAllowanceCount * c.beyond * c.beyond, kAllowanceCount, allowance));
        }
    }
}

// Values alternating 0 and 2^-1074 against fitted values of 0 (errors of
// one unit of the smallest double, within twice its allowance): every
// statistic of the fit calls it exact (R square 1, AIC, DW, Ljung-Box's Q
// and the tracking signal 0; Q was 166 and the tracking signal 1 beside R
// square 1); errors of four such units are data for every one of them.
TEST(PrecisionRules, StatisticsOfOneFitAgreeAtTheSmallestDoubles)
{
    for (const double unit : {kSmallest, 4.0 * kSmallest}) {
        SCOPED_TRACE(unit);
        std::vector<double> values;
        for (std::int32_t i = 0; i < 40; ++i)
            values.push_back(i % 2 == 0 ? 0.0 : unit);
        Series s;
        fillSeries(s, values);
        const std::vector<double> fits(40, 0.0);
        bool has[40];
        std::fill(has, has + 40, true);
        storeFits(s, fits.data(), has, 40);
        const bool exact = unit == kSmallest;
        EXPECT_EQ(computeRSquare(s, QD_LAST, QD_ALL) == 1.0, exact);
        EXPECT_EQ(computeAIC(s, QD_LAST, QD_ALL, 1, -1.0) == 0.0, exact);
        EXPECT_EQ(computeBIC(s, QD_LAST, QD_ALL, 1, -1.0) == 0.0, exact);
        EXPECT_EQ(SeriesComputeDurbinWatson(QD_LAST, QD_ALL, 1).compute(s) == 0.0, exact);
        EXPECT_EQ(ljungBox(s, QD_LAST, QD_ALL, 6) == 0.0, exact);
        EXPECT_EQ(computeTrackingSignal(s, QD_LAST, QD_ALL, 2, 0.0) == 0.0, exact);
    }
}
