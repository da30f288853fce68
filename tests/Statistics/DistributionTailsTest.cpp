// The far tails of the distribution functions and their inverses, and the
// degrees of freedom where the t distribution function is exact, against
// mpmath (make_tail_reference.py).
#include <gtest/gtest.h>

#include <cmath>

#include "Statistics/Distributions.h"
#include "Statistics/ErrorStack.h"
#include "Statistics/SpecialFunctions.h"
#include "StatsTestSupport.h"

namespace {

#include "tail_reference.inc"
#include "upper_tail_quantile_reference.inc"

double relativeError(double value, double reference) {
    if (reference == 0.0) return std::fabs(value);
    return std::fabs(value - reference) / std::fabs(reference);
}

}  // namespace

// Between eps and about 1e-9 the formula's 1 - |1 - 2p| kept only the digits
// of 1 - 2p that survived its rounding: -8.1259 for p = 2.5e-16, where the
// quantile is -8.1115. Now the accuracy of the approximation itself.
TEST(DistributionTails, NormalInverseBetweenEpsAndTheFormulasRange) {
    for (const auto& r : kNormalInverseTail)
        EXPECT_LE(relativeError(stats_d_normal_inverse_cdf(r[0]), r[1]), 1.5e-7) << r[0];
}

// Degrees of freedom that are not integers, below 20, are exact (Hill's
// normal approximation gave 0.23834 for t = -1 at df = 1.0000001); t beyond
// 1.3e154, whose square is beyond the doubles, keeps its tail (it gave 0).
TEST(DistributionTails, TCdfExactAndBeyondTheSquareOfTheLargestDouble) {
    for (const auto& r : kTCdfExact) {
        // Beyond 1e-290 the ratio comes from ln x, of the size of 700: a
        // few hundred units in the last place.
        const double tolerance = r[2] < 1e-100 ? 1e-12 : 1e-13;
        EXPECT_LE(relativeError(stats_d_t_cdf(r[0], r[1]), r[2]), tolerance) << r[0] << " " << r[1];
        EXPECT_EQ(0, l_error_type_at(1)) << r[0] << " " << r[1];
    }
    // Symmetric.
    for (double df : {1.5, 3.7, 12.25})
        for (double t : {0.05, 0.9, 2.5, 1e200})
            EXPECT_NEAR(1.0, stats_d_t_cdf(t, df) + stats_d_t_cdf(-t, df), 2e-16) << t << " " << df;
}

// The t inverse for 1 < df < 2 and dbetin far in the tail converge (they
// stopped at their step limit orders of magnitude off, with only a
// warning: -1.4e100 for p = 1e-300 at df = 1.0000001, where t = -3.2e299).
TEST(DistributionTails, TInverseFarInTheTail) {
    CapturedErrorStream stream;
    for (const auto& r : kTInverseTail) {
        EXPECT_LE(relativeError(stats_d_t_inverse(r[0], r[1]), r[2]), 1e-12) << r[0] << " " << r[1];
        EXPECT_EQ(0, l_error_type_at(1)) << r[0] << " " << r[1];
    }
    EXPECT_EQ("", stream.text());
}

TEST(DistributionTails, BetaInverseFarInTheTailAndWithUnequalShapes) {
    CapturedErrorStream stream;
    for (const auto& r : kBetaInverseTail) {
        EXPECT_LE(relativeError(stats_dbetin(r[0], r[1], r[2]), r[3]), 1e-12) << r[0] << " " << r[1] << " " << r[2];
        EXPECT_EQ(0, l_error_type_at(1)) << r[0] << " " << r[1] << " " << r[2];
    }
    EXPECT_EQ("", stream.text());
}

// p near 1 with a large second shape: a small quantile in the upper tail.
// Solved again on the lower tail, ln I_x = ln p near 0 kept only the rounding
// of I_x near 1 (dbetin(0.9999999999, 5, 1e5) was 3.40245e-4 where the
// quantile is 3.40773e-4, with no warning). The continued fraction of the
// tail, on 1 - x, keeps about 1 / ((a + b) eps) of its digits.
TEST(DistributionTails, BetaInverseSmallQuantileInTheUpperTail) {
    CapturedErrorStream stream;
    for (const auto& r : kBetaUpperTailQuantile) {
        const double tolerance = 2e-14 * std::fmax(1.0, (r[1] + r[2]) / 1000.0);
        EXPECT_LE(relativeError(stats_dbetin(r[0], r[1], r[2]), r[3]), tolerance) << r[0] << " " << r[1] << " " << r[2];
        EXPECT_EQ(0, l_error_type_at(1)) << r[0] << " " << r[1] << " " << r[2];
    }
    EXPECT_EQ("", stream.text());
}

// I_x(a, b) with a much larger than b (or x beyond 0.2 with a < b) is
// formed from its complement; its small lower tail came out as 0 or noise.
TEST(DistributionTails, BetaRatioSmallLowerTail) {
    for (const auto& r : kBetaSmallTail)
        EXPECT_LE(relativeError(stats_d_beta_incomplete(r[0], r[1], r[2]), r[3]), 1e-12)
            << r[0] << " " << r[1] << " " << r[2];
    // Tails below the doubles (I_0.8(5000, 1.5) = 1.0e-483), whose
    // complement's finite sum rescales its terms: they came out as 0.91
    // and 0.55.
    EXPECT_EQ(0.0, stats_d_beta_incomplete(0.8, 5000.0, 1.5));
    EXPECT_EQ(0.0, stats_d_beta_incomplete(0.8, 30000.0, 0.5));
    EXPECT_EQ(1.0, stats_d_beta_incomplete(0.2, 1.5, 5000.0));
    // Below the ratio's floor of about 1e-292 its logarithm still follows:
    // ln I_0.3(300, 2) = -355.84 (mpmath).
    EXPECT_NEAR(kLnBetaBelowFloor, l_log_beta_ratio(0.3, 300.0, 2.0), 1e-12 * 355.84);
}
