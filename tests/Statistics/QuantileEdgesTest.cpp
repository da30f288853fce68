// Quantiles and distribution functions where the iteration, a switch of
// form or a series in 1/df once gave a wrong value (with at most a
// warning): beta quantiles with a shape below the rounding of the other or
// below eps through the upper tail, the t distribution function across its
// switch to the far-tail form and for degrees of freedom beyond 1e153, the
// t quantile far in the tail. Against mpmath
// (make_quantile_edge_reference.py).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Statistics/Distributions.h"
#include "Statistics/ErrorStack.h"
#include "StatsTestSupport.h"

namespace {

#include "quantile_edge_reference.inc"

// Relative, but for results below the normal range, which hold a few
// digits only: a few units of the smallest subnormal.
void expectClose(double reference, double value, double relative) {
    const double tolerance = std::fmax(relative * std::fabs(reference), 8.0 * std::numeric_limits<double>::denorm_min());
    EXPECT_NEAR(reference, value, tolerance);
}

}  // namespace

// dbetin(1e-100, 1e5, 1e-12) was 1 with a warning (its start a / (a + b)
// rounds to 1); dbetin(0.7282, 0.001, 8.05) was 2.2e-16 without one (the
// upper tail keeps only the rounding of 1 - x).
TEST(QuantileEdges, BetaQuantiles) {
    CapturedErrorStream stream;
    for (const BetaQuantileCase& c : kBetaQuantileCases) {
        SCOPED_TRACE(testing::Message() << c.p << " " << c.a << " " << c.b);
        // ln I_x changes by a dx / x: the ratio's own rounding moves the
        // quantile by that over a.
        expectClose(c.x, stats_dbetin(c.p, c.a, c.b), 1e-12 * std::fmax(1.0, 1.0 / c.a));
        EXPECT_EQ(0, l_error_type_at(1));
    }
    EXPECT_EQ("", stream.text());
}

// Across x = df / (df + t^2) = 1e-290 the distribution function keeps
// falling with t (for df = 2.1 it was 0 on the near side and 7.8e-306
// beyond); beyond 1e153 degrees of freedom it was NaN without an error.
TEST(QuantileEdges, TCdfAcrossTheFarTailSwitchAndForHugeDegrees) {
    double previousT = 0.0, previousP = 0.0, previousDf = 0.0;
    for (const TCdfCase& c : kTCdfCases) {
        SCOPED_TRACE(testing::Message() << c.t << " " << c.df);
        const double p = stats_d_t_cdf(c.t, c.df);
        expectClose(c.p, p, 1e-11);
        EXPECT_EQ(0, l_error_type_at(1));
        if (c.df == previousDf && c.t < previousT) {
            EXPECT_LE(p, previousP);
        }
        previousT = c.t;
        previousP = p;
        previousDf = c.df;
    }
}

// p = 1e-320 at df = 2.0001 posted FATAL 9008 (Hill's inverse formed 1/y
// of a y below the doubles); beyond 1e153 degrees of freedom the inverse
// is the normal one.
TEST(QuantileEdges, TInverseFarInTheTailAndForHugeDegrees) {
    CapturedErrorStream stream;
    for (const TInverseCase& c : kTInverseCases) {
        SCOPED_TRACE(testing::Message() << c.p << " " << c.df);
        // The normal inverse for huge degrees of freedom is good to about
        // 1.5e-7.
        expectClose(c.t, stats_d_t_inverse(c.p, c.df), c.df > 1e100 ? 1.5e-7 : 1e-10);
        EXPECT_EQ(0, l_error_type_at(1));
    }
    EXPECT_EQ("", stream.text());
}
