// Statistics of data near the limits of a double through the automation
// members of SeriesX, MatrixX and their extensions: no member stores a
// result that is not finite with S_OK (the sum of squared regression, the
// chi-square and Cochrane-Orcutt once did), a spike among ordinary values
// is no perfect forecast for the percentage errors, a value that no double
// holds never reaches them, and Ljung-Box refuses more lags than errors at
// once. References from exact rationals
// (tests/SeriesCompute/make_beyond_double_reference.py).
#include "ComTestSupport.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

#include "../SeriesCompute/BeyondDoubleReference.inc"

// One series reached through a SeriesX, or through a MatrixX holding only
// it: `main` and `ex` are the members' objects, `s` the series for reading.
template <class Main, class Ex>
struct Bound {
    Ref<Main> main;
    Ref<Ex> ex;
    Ref<ISeriesX> s;
};

class BeyondDoubleMembersTest : public ComTest {
protected:
    // Values and, where given, fitted values (quantity 29) from observation
    // `firstFit` on.
    void load(Bound<ISeriesX, ISeriesXEx1>& b, const std::vector<double>& values,
              const std::vector<double>& fits = {}, std::size_t firstFit = 0)
    {
        create(CLSID_SeriesX, IID_ISeriesX, b.main);
        for (double v : values) ASSERT_EQ(S_OK, b.main->AddObservation(v, nullptr, 1));
        ASSERT_EQ(S_OK, b.main->get_Extension1(b.ex.put()));
        ASSERT_EQ(S_OK, b.main->QueryInterface(IID_ISeriesX, reinterpret_cast<void**>(b.s.put())));
        storeFits(b.s.get(), fits, firstFit);
    }
    void load(Bound<IMatrixX, IMatrixXEx1>& b, const std::vector<double>& values,
              const std::vector<double>& fits = {}, std::size_t firstFit = 0)
    {
        create(CLSID_MatrixX, IID_IMatrixX, b.main);
        for (double v : values) ASSERT_EQ(S_OK, b.main->AddObservation(0, v, nullptr, 1));
        ASSERT_EQ(S_OK, b.main->get_Extension1(b.ex.put()));
        ASSERT_EQ(S_OK, b.main->get_Series(0, b.s.put()));
        storeFits(b.s.get(), fits, firstFit);
    }
    static void storeFits(ISeriesX* s, const std::vector<double>& fits, std::size_t firstFit)
    {
        for (std::size_t i = firstFit; i < fits.size(); ++i)
            ASSERT_EQ(S_OK, s->put_StatValueObs(static_cast<LONG>(i), 29, fits[i]));
    }
};

double stored(ISeriesX* s, short type)
{
    double v = std::nan("");
    EXPECT_EQ(S_OK, s->get_Statistic(type, &v)) << type;
    return v;
}

LONG storedCount(ISeriesX* s, short type)
{
    LONG n = -1;
    EXPECT_EQ(S_OK, s->get_NumStatistics(type, &n));
    return n;
}

double storedAt(ISeriesX* s, LONG index, short type)
{
    double v = std::nan("");
    EXPECT_EQ(S_OK, s->get_StatValueObs(index, type, &v)) << type << " at " << index;
    return v;
}

void expectClose(double expected, double actual, const char* what)
{
    EXPECT_NEAR(expected, actual, 1e-13 * std::fabs(expected)) << what;
}

// A result stored with S_OK where a double holds it, else 3004 and nothing.
template <class Call>
void expectStoredOrRefused(ISeriesX* s, Call call, short type, bool fits, double expected, const char* what)
{
    if (fits) {
        ASSERT_EQ(S_OK, call()) << what;
        expectClose(expected, stored(s, type), what);
    } else {
        EXPECT_REPORTED(3004, call());
        EXPECT_EQ(0, storedCount(s, type)) << what;
    }
}

}  // namespace

// A review's data: 14 values forecast by exponential smoothing (alpha
// 0.3), one a finite 1e200 or 1e155: no statistic is stored that is not
// finite, on SeriesX and on MatrixX alike.
TEST_F(BeyondDoubleMembersTest, ASpikeForecastBySmoothingStoresNothingThatIsNotFinite)
{
    for (double spike : {1e200, 1e155, -1e200}) {
        SCOPED_TRACE(spike);
        std::vector<double> values = {12, 15, 11, 14, 13, spike, 16, 12, 18, 15, 21, 10, 17, 19};
        auto check = [&](ISeriesX* s, auto* main, auto* ex) {
            ASSERT_EQ(S_OK, main->ForecastExponentialSmoothing(0, 0.3, 1));
            const HRESULT ssr = main->CalculateSumSquaredRegression(13, 14);
            if (ssr != S_OK) {
                EXPECT_REPORTED(3004, ssr);
                EXPECT_EQ(0, storedCount(s, 2025));
            } else {
                EXPECT_TRUE(std::isfinite(stored(s, 2025)));
            }
            ASSERT_EQ(S_OK, ex->CalculateCochraneOrcutt(13, 14));
            const double rho = stored(s, 2074);
            EXPECT_TRUE(std::isfinite(rho) && std::fabs(rho) < 1.0) << rho;
            const HRESULT chi = ex->CalculateChiSquare(13, 14, 1, 0);
            if (chi == S_OK)
                EXPECT_TRUE(std::isfinite(stored(s, 2075)));
            else
                EXPECT_REPORTED(3004, chi);
            ASSERT_EQ(S_OK, ex->CalculateChiSquare(13, 14, 1, 1));
            const double p = stored(s, 2075);
            EXPECT_TRUE(p >= 0.0 && p <= 1.0) << p;
        };
        Bound<ISeriesX, ISeriesXEx1> one;
        load(one, values);
        check(one.s.get(), one.main.get(), one.ex.get());
        Bound<IMatrixX, IMatrixXEx1> matrix;
        load(matrix, values);
        check(matrix.s.get(), matrix.main.get(), matrix.ex.get());
    }
}

// The same members against exact sums: rho and the chi-square where their
// terms pass the largest double but the result does not (two opposite
// errors beyond a double once gave NaN), refusals where no double holds
// the result.
TEST_F(BeyondDoubleMembersTest, SumsPastTheLargestDoubleGiveTheirTrueResult)
{
    for (const OverflowCase& c : kOverflowCases) {
        SCOPED_TRACE(c.name);
        auto check = [&](ISeriesX* s, auto* main, auto* ex) {
            ASSERT_EQ(S_OK, ex->CalculateCochraneOrcutt(-2, -1));
            expectClose(c.rho, stored(s, 2074), "Cochrane-Orcutt");
            expectStoredOrRefused(s, [&] { return ex->CalculateChiSquare(-2, -1, 1, 0); }, 2075, c.chiSquareFits,
                                  c.chiSquare, "chi-square");
            ASSERT_EQ(S_OK, ex->CalculateChiSquare(-2, -1, 1, 1));
            EXPECT_NEAR(c.chiSquareUpperTail, stored(s, 2075), 1e-12);
            expectStoredOrRefused(s, [&] { return main->CalculateSumSquaredRegression(-2, -1); }, 2025, c.ssrFits,
                                  c.ssr, "sum of squared regression");
        };
        Bound<ISeriesX, ISeriesXEx1> one;
        load(one, c.values, c.fits);
        check(one.s.get(), one.main.get(), one.ex.get());
        Bound<IMatrixX, IMatrixXEx1> matrix;
        load(matrix, c.values, c.fits);
        check(matrix.s.get(), matrix.main.get(), matrix.ex.get());
    }
}

// One value of 1e16 or more among values of 10 to 21: the other values are
// data, not rounding beside it (MAPE once stored 1 where it is 0.23, Theil
// 7.7e-17 or 0 where it is 1, the running forms 0.067).
TEST_F(BeyondDoubleMembersTest, ASpikeIsNotAPerfectForecast)
{
    for (const SpikeCase& c : kSpikeCases) {
        SCOPED_TRACE(c.name);
        const LONG n = static_cast<LONG>(c.values.size());
        auto check = [&](ISeriesX* s, auto* main, auto* ex) {
            ASSERT_EQ(S_OK, main->CalculateMeanAbsolutePercentageError(-2, -1));
            expectClose(c.mape, stored(s, 2012), "MAPE");
            ASSERT_EQ(S_OK, main->CalculateTheil(-2, -1));
            expectClose(c.theil, stored(s, 2015), "Theil");
            ASSERT_EQ(S_OK, ex->CalculateRollingMAPE(-2, 4));
            expectClose(c.rollingLast, storedAt(s, n - 1, 33), "rolling MAPE");
            ASSERT_EQ(S_OK, ex->CalculateCumulativeMAPE(-2, n));
            expectClose(c.cumulativeLast, storedAt(s, n - 1, 34), "cumulative MAPE");
        };
        Bound<ISeriesX, ISeriesXEx1> one;
        load(one, c.values, c.fits, 1);
        check(one.s.get(), one.main.get(), one.ex.get());
        Bound<IMatrixX, IMatrixXEx1> matrix;
        load(matrix, c.values, c.fits, 1);
        check(matrix.s.get(), matrix.main.get(), matrix.ex.get());
    }
}

// A decomposition index whose factor takes values beyond a double is
// refused before any value changes (the values once became +Inf, and the
// percentage errors of the series then stored 0 with S_OK): the series
// keeps its values and its percentage errors are those of its values.
TEST_F(BeyondDoubleMembersTest, NoValueBeyondADoubleReachesThePercentageErrors)
{
    const std::vector<double> values = {1e308, 20, 3e307, 40, 1e308, 60, 1e308, 80};
    const std::vector<double> fits = {9e307, 22, 2e307, 44, 9e307, 66, 9e307, 88};
    Bound<ISeriesX, ISeriesXEx1> b;
    load(b, values, fits);
    ASSERT_EQ(S_OK, b.main->DecompositionIndexCreate(-2, -1, 2, 1));
    ASSERT_EQ(2, storedCount(b.s.get(), 4004));
    ASSERT_EQ(S_OK, b.s->put_StatValueSeries(4004, 0, 1e308));
    ASSERT_EQ(S_OK, b.s->put_StatValueSeries(4004, 1, 0.0));
    EXPECT_REPORTED(3004, b.main->DecompositionIndexApply(-2, -1, 1));
    for (LONG i = 0; i < 8; ++i) {
        double v = 0.0;
        ASSERT_EQ(S_OK, b.s->get_Value(i, &v));
        EXPECT_EQ(values[static_cast<std::size_t>(i)], v) << i;
    }
    // |a - f| / a: 0.1, 0.1, 1/3, 0.1, ... from the definitions.
    double mape = 0.0;
    for (std::size_t i = 0; i < values.size(); ++i) mape += std::fabs((values[i] - fits[i]) / values[i]) / 8.0;
    ASSERT_EQ(S_OK, b.main->CalculateMeanAbsolutePercentageError(-2, -1));
    EXPECT_NEAR(mape, stored(b.s.get(), 2012), 1e-15);
    ASSERT_EQ(S_OK, b.main->CalculateTheil(-2, -1));
    EXPECT_TRUE(std::isfinite(stored(b.s.get(), 2015)));
    ASSERT_EQ(S_OK, b.ex->CalculateCumulativeMAPE(-2, 8));
    EXPECT_NEAR(mape, storedAt(b.s.get(), 7, 34), 1e-15);
}

// The confidence interval on errors near the largest double: the true
// half-widths where a double holds them (they once were +Inf, or NaN at
// level 0, with S_OK), bit for bit those of the same errors scaled down by
// 2^-600 scaled back; 3004 and nothing stored where one of them lies beyond
// the largest double. Four errors of `error`, then `horizons` forecasts.
TEST_F(BeyondDoubleMembersTest, AConfidenceIntervalIsItsTrueWidthOrRefused)
{
    struct Case {
        double error;
        double level;
        LONG horizons;
        bool fits;
    };
    const Case cases[] = {
        {1.5e308, 0.5, 2, true},    // 1.26e308 and 1.79e308
        {1.6e308, 0.0, 3, true},    // 0 at every horizon
        {5e307, 0.5, 18, true},     // up to 1.79e308
        {5e307, 0.5, 19, false},    // the 19th 1.84e308
        {8e307, 0.95, 1, false},    // 1.96e308
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.error << " at " << c.level << ", " << c.horizons << " horizons");
        auto series = [&](double scale) {
            std::vector<double> values(4, c.error * scale / 2.0), fits(4, -c.error * scale / 2.0);
            values.resize(static_cast<std::size_t>(4 + c.horizons), 1.0);
            return std::make_pair(values, fits);
        };
        auto check = [&](ISeriesX* s, auto* main, ISeriesX* small, auto* smallMain) {
            ASSERT_EQ(S_OK, smallMain->CalculateConfidenceInterval(3, 4, c.level));
            if (!c.fits) {
                EXPECT_REPORTED(3004, main->CalculateConfidenceInterval(3, 4, c.level));
                for (LONG i = 0; i < 4 + c.horizons; ++i) {
                    Ref<IObservationX> o;
                    ASSERT_EQ(S_OK, s->get_Observation(i, o.put()));
                    LONG n = -1;
                    ASSERT_EQ(S_OK, o->get_NumStatistics(23, &n));
                    EXPECT_EQ(0, n) << i;
                }
                return;
            }
            ASSERT_EQ(S_OK, main->CalculateConfidenceInterval(3, 4, c.level));
            for (LONG i = 4; i < 4 + c.horizons; ++i)
                EXPECT_EQ(std::ldexp(storedAt(small, i, 23), 600), storedAt(s, i, 23)) << i;
        };
        const auto big = series(1.0), small = series(std::ldexp(1.0, -600));
        Bound<ISeriesX, ISeriesXEx1> one, oneSmall;
        load(one, big.first, big.second);
        load(oneSmall, small.first, small.second);
        check(one.s.get(), one.main.get(), oneSmall.s.get(), oneSmall.main.get());
        Bound<IMatrixX, IMatrixXEx1> matrix, matrixSmall;
        load(matrix, big.first, big.second);
        load(matrixSmall, small.first, small.second);
        check(matrix.s.get(), matrix.main.get(), matrixSmall.s.get(), matrixSmall.main.get());
    }
}

// More lags than errors: 3002 at once whatever the count (70 million lags
// once took 10 s and 3.9 GB, from about 76.7 million on the answer was 3).
TEST_F(BeyondDoubleMembersTest, LjungBoxRefusesMoreLagsThanErrorsAtOnce)
{
    std::vector<double> values;
    for (int i = 0; i < 24; ++i) values.push_back(10.0 + (i * 7) % 11);
    Bound<ISeriesX, ISeriesXEx1> one;
    load(one, values, std::vector<double>(24, 14.0));
    Bound<IMatrixX, IMatrixXEx1> matrix;
    load(matrix, values, std::vector<double>(24, 14.0));
    for (LONG lags : {25L, 10000000L, 70000000L, 80000000L, 0x7fffffffL}) {
        SCOPED_TRACE(lags);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_REPORTED(3002, one.main->CalculateLjungBox(-2, -1, lags));
        EXPECT_REPORTED(3002, matrix.main->CalculateLjungBox(-2, -1, lags));
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
        EXPECT_EQ(0, storedCount(one.s.get(), 2054));
        EXPECT_EQ(0, storedCount(matrix.s.get(), 2054));
    }
    EXPECT_REPORTED(3004, one.main->CalculateLjungBox(-2, -1, 24));
    EXPECT_EQ(S_OK, one.main->CalculateLjungBox(-2, -1, 23));
    EXPECT_TRUE(std::isfinite(stored(one.s.get(), 2054)));
}
