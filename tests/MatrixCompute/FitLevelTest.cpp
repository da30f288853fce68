// Fit criteria, the correlation and the forecast rank of series whose values
// sit on a common level far above their spread, or are multiplied by powers
// of ten whose squares are not doubles: none of them may take real errors
// for an exact fit or a varying range for a constant one, and each keeps its
// exact-fit outcome where the errors are within rounding. Reference values:
// FitLevelReference.inc, made by make_fit_level_reference.py with exact
// rationals and mpmath.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "Matrix/Matrix.h"
#include "Matrix/MatrixOpApplyMatrixCompute.h"
#include "Matrix/QuantityTypes.h"
#include "Matrix/SeriesOpApplySeriesCompute.h"
#include "MatrixCompute/MatrixComputeForecastRank.h"
#include "SeriesCompute/FitCriteria.h"
#include "SeriesCompute/SeriesComputeCovariance.h"

using namespace qd;

namespace {

struct FitLevelCase {
    double level;
    double scale;
    double rSquare;
    double trackingSignal1;
    double trackingSignal2;
    double aic;
    double bic;
};

#include "FitLevelReference.inc"

// Values (level + d) * scale with fitted values ((level + d) - e) * scale.
Series fitted(double level, double scale)
{
    Series s;
    for (std::int32_t i = 0; i < 20; ++i) {
        s.addObservation((level + kLevelD[i]) * scale, QD_SUPPLIED, FdCString());
        s.observation(i).storedResults.store(QD_FORECAST, ((level + kLevelD[i]) - kLevelE[i]) * scale);
    }
    s.setDirty(true, true);
    return s;
}

// Stores a functor's value through the applier (which refuses a value that
// is not finite) and reads it back.
double applied(SeriesCompute& functor, Series& s)
{
    SeriesOpApplySeriesCompute(functor).apply(s);
    return s.storedResults.value(functor.quantityId());
}

}  // namespace

TEST(FitLevel, CriteriaOfRealErrorsOnALevelAndAtExtremeScales)
{
    for (const FitLevelCase& c : kFitLevelCases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " scale " << c.scale);
        Series s = fitted(c.level, c.scale);
        SeriesComputeRSquare r2(QD_LAST, QD_ALL);
        EXPECT_NEAR(applied(r2, s), c.rSquare, 1e-12);
        SeriesComputeAIC aic(QD_LAST, QD_ALL, 1);
        EXPECT_NEAR(applied(aic, s), c.aic, 1e-9 * std::fabs(c.aic));
        SeriesComputeBIC bic(QD_LAST, QD_ALL, 1);
        EXPECT_NEAR(applied(bic, s), c.bic, 1e-9 * std::fabs(c.bic));
        SeriesComputeTrackingSignal ts1(QD_LAST, QD_ALL, 1, 0.125);
        EXPECT_NEAR(applied(ts1, s), c.trackingSignal1, 1e-12);
        SeriesComputeTrackingSignal ts2(QD_LAST, QD_ALL, 2, 0.125);
        EXPECT_NEAR(applied(ts2, s), c.trackingSignal2, 1e-12);
    }
}

TEST(FitLevel, ErrorsWithinRoundingAreAnExactFit)
{
    // Fitted values equal to the values, or one unit in the last place
    // away: AIC, BIC and the tracking signal read 0, at any level.
    for (const double level : {100.0, 1e13, 1e200, 1e-200}) {
        for (const bool ulp : {false, true}) {
            SCOPED_TRACE(testing::Message() << level << (ulp ? " one ulp" : " equal"));
            Series s;
            for (std::int32_t i = 0; i < 20; ++i) {
                const double v = level * (1.0 + kLevelD[i] / 64.0);
                s.addObservation(v, QD_SUPPLIED, FdCString());
                s.observation(i).storedResults.store(
                    QD_FORECAST, ulp && i % 2 ? std::nextafter(v, std::numeric_limits<double>::infinity()) : v);
            }
            s.setDirty(true, true);
            EXPECT_EQ(computeAIC(s, QD_LAST, QD_ALL, 1, -1.0), 0.0);
            EXPECT_EQ(computeBIC(s, QD_LAST, QD_ALL, 1, -1.0), 0.0);
            EXPECT_EQ(computeTrackingSignal(s, QD_LAST, QD_ALL, 2, 0.125), 0.0);
        }
    }
}

TEST(FitLevel, CorrelationOnALevel)
{
    // (1e13 + i, i): exactly related, correlation 1; (1e13 + i, -i): -1. A
    // range of equal values has none.
    struct Case {
        const char* name;
        std::vector<double> a;
        std::vector<double> b;
        double expected;
    };
    const Case cases[] = {
        {"1e13 + i, i", {1e13 + 1, 1e13 + 2, 1e13 + 3, 1e13 + 4}, {1, 2, 3, 4}, 1.0},
        {"1e13 + i, -i", {1e13 + 1, 1e13 + 2, 1e13 + 3, 1e13 + 4}, {-1, -2, -3, -4}, -1.0},
        {"1e15 + i / 8, i", {1e15 + 0.125, 1e15 + 0.25, 1e15 + 0.375, 1e15 + 0.5}, {1, 2, 3, 4}, 1.0},
        {"constant 1e13", {1e13, 1e13, 1e13, 1e13}, {1, 2, 3, 4}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Series a;
        Series b;
        for (std::size_t i = 0; i < c.a.size(); ++i) {
            a.addObservation(c.a[i], QD_SUPPLIED, FdCString());
            b.addObservation(c.b[i], QD_SUPPLIED, FdCString());
        }
        EXPECT_NEAR(correlation(a, b, QD_LAST, QD_ALL), c.expected, 1e-15);
    }
}

TEST(FitLevel, ForecastRankDoesNotTakeRealErrorsForAnExactFit)
{
    // Series 0: errors of 0.5 on a level of 1e13; series 1: errors of 0.25
    // on a level of 100; series 2 fitted exactly. Under AIC the exact fit
    // ranks first and the smaller errors before the larger.
    Matrix m;
    m.addSeries(fitted(1e13, 1.0));
    m.addSeries(fitted(100.0, 0.5));
    Series exact;
    for (std::int32_t i = 0; i < 20; ++i) {
        exact.addObservation(1e13 + kLevelD[i], QD_SUPPLIED, FdCString());
        exact.observation(i).storedResults.store(QD_FORECAST, 1e13 + kLevelD[i]);
    }
    exact.setDirty(true, true);
    m.addSeries(exact);
    MatrixComputeForecastRank rank(QD_LAST, QD_ALL, QD_AIC);
    MatrixOpApplyMatrixCompute applier(rank);
    m.applyRectangular(applier);
    EXPECT_EQ(m.series(0).storedResults.value(QD_FORECAST_RANK), 3.0);
    EXPECT_EQ(m.series(1).storedResults.value(QD_FORECAST_RANK), 2.0);
    EXPECT_EQ(m.series(2).storedResults.value(QD_FORECAST_RANK), 1.0);
}
