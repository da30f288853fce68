// Erlang B, Poisson and Erlang C: the figures against 40-digit values of
// the closed forms (make_erlang_reference.py), including server counts and
// loads where powers and factorials overflow a double; the solved items;
// the matrix frame and its errors.
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "Foundation/FdExceptions.h"
#include "MatrixCompute/ErlangCalculators.h"
#include "MatrixCompute/MatrixComputeErlangB.h"
#include "MatrixCompute/MatrixComputeErlangC.h"
#include "MatrixCompute/MatrixComputeErlangPoisson.h"
#include "MatrixComputeTestSupport.h"

namespace {

#include "ErlangReference.inc"

using namespace qd;

// Relative agreement, or absolute below 1e-300 (where 0.0 stands for the figure).
void expectClose(double actual, double expected, double relative)
{
    // Below 1e-300 the reference is taken as zero, and the actual value only has to be below
    // 1e-290, not equal to it.
    if (std::fabs(expected) < 1e-300) {
        EXPECT_LT(std::fabs(actual), 1e-290);
    } else {
        EXPECT_NEAR(actual, expected, relative * std::fabs(expected));
    }
}

TEST(ErlangFigures, AgreeWithHighPrecisionValues)
{
    // Each reference case checks all three functions. The Poisson tail gets a looser relative
    // tolerance (1e-9) than blocking and waiting (1e-11).
    for (const ErlangFigureCase& c : kErlangFigures) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " a " << c.a);
        expectClose(qd::erlangBlocking(c.n, c.a), c.blocking, 1e-11);
        expectClose(qd::poissonTail(c.n, c.a), c.tail, 1e-9);
        // A negative reference marks a load where Erlang C has no waiting probability; the
        // function must then return its error value, -1.
        if (c.waiting < 0.0) {
            EXPECT_EQ(qd::erlangWaiting(c.n, c.a), -1.0);
        } else
            expectClose(qd::erlangWaiting(c.n, c.a), c.waiting, 1e-11);
    }
}

TEST(ErlangFigures, HugeCountsAndBadArguments)
{
    // Far beyond any factorial a double holds: finite, tiny, no NaN.
    EXPECT_EQ(qd::erlangBlocking(qd::kErlangMaxServers, 10.0), 0.0);
    EXPECT_EQ(qd::poissonTail(qd::kErlangMaxServers, 10.0), 0.0);
    // A load far above the server count drives blocking towards 1 without overflow.
    EXPECT_GT(qd::erlangBlocking(10, 1e12), 0.999);
    // -1 is the error result for zero servers and for NaN, infinite or negative loads.
    EXPECT_EQ(qd::erlangBlocking(0, 1.0), -1.0);
    EXPECT_EQ(qd::erlangBlocking(5, std::nan("")), -1.0);
    EXPECT_EQ(qd::erlangBlocking(5, std::numeric_limits<double>::infinity()), -1.0);
    EXPECT_EQ(qd::poissonTail(5, -1.0), -1.0);
    // With A equal to N the waiting probability is undefined (-1). Just below N it is returned as
    // 1, because waiting is certain.
    EXPECT_EQ(qd::erlangWaiting(10, 10.0), -1.0);
    EXPECT_EQ(qd::erlangWaiting(10, 10.0 - 1e-7), 1.0);
    // Server counts read from a series: NaN and values beyond 32 bits are
    // invalid, others truncate toward zero.
    EXPECT_EQ(qd::erlangServerCount(std::nan("")), -1);
    // 3e9 is past the largest 32-bit signed value, 2147483647, which is still accepted below.
    EXPECT_EQ(qd::erlangServerCount(3e9), -1);
    EXPECT_EQ(qd::erlangServerCount(-3e9), -1);
    EXPECT_EQ(qd::erlangServerCount(7.9), 7);
    EXPECT_EQ(qd::erlangServerCount(2147483647.0), 2147483647);
}

TEST(ErlangSolve, ServerCounts)
{
    for (const ErlangCountCase& c : kErlangCounts) {
        SCOPED_TRACE(testing::Message() << "a " << c.a << " target " << c.target);
        // Each case uses fresh calculators so that no earlier solve leaves inputs behind. A status
        // of 0 marks a successful solve.
        qd::ErlangBCalculator b;
        b.setA(c.a);
        b.setB(c.target);
        // Blocking and the Poisson tail differ at the same load and target, so the reference gives
        // each its own server count.
        EXPECT_EQ(b.solveN(), c.blockingN);
        EXPECT_EQ(b.status, 0);
        qd::ErlangPoissonCalculator p;
        p.setA(c.a);
        p.setP(c.target);
        EXPECT_EQ(p.solveN(), c.poissonN);
        EXPECT_EQ(p.status, 0);
    }
    for (const ErlangWaitingCountCase& c : kErlangWaitingCounts) {
        SCOPED_TRACE(testing::Message() << "C: a " << c.a << " target " << c.target);
        qd::ErlangCCalculator e;
        e.setA(c.a);
        e.setP0(c.target);
        EXPECT_EQ(e.solveN(), c.n);
        EXPECT_EQ(e.status, 0);
    }
}

TEST(ErlangSolve, LoadsLieInTheToleranceBand)
{
    for (const ErlangLoadCase& c : kErlangLoads) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " target " << c.target);
        qd::ErlangBCalculator b;
        b.setN(c.n);
        b.setB(c.target);
        // The reference gives a band [lo, hi] for each solved load, and any value inside it
        // passes.
        const double ab = b.solveA();
        EXPECT_GE(ab, c.blockingLo);
        EXPECT_LE(ab, c.blockingHi);
        qd::ErlangPoissonCalculator p;
        p.setN(c.n);
        p.setP(c.target);
        const double ap = p.solveA();
        EXPECT_GE(ap, c.poissonLo);
        EXPECT_LE(ap, c.poissonHi);
    }
    for (const ErlangWaitingLoadCase& c : kErlangWaitingLoads) {
        SCOPED_TRACE(testing::Message() << "C: n " << c.n << " target " << c.target);
        qd::ErlangCCalculator e;
        e.setN(c.n);
        e.setP0(c.target);
        const double a = e.solveA();
        EXPECT_GE(a, c.lo);
        EXPECT_LE(a, c.hi);
    }
}

TEST(ErlangSolve, CountSearchStopsBefore2To30)
{
    // About 1e9 servers would be needed: the doubling gives up instead of
    // overflowing the count.
    qd::ErlangBCalculator b;
    b.setA(1e9);
    b.setB(0.01);
    // Giving up is reported both ways: a count of -1 and a nonzero status.
    EXPECT_EQ(b.solveN(), -1);
    EXPECT_NE(b.status, 0);
    qd::ErlangCCalculator c;
    c.setA(3e9);
    c.setP0(0.5);
    EXPECT_EQ(c.solveN(), -1);
    EXPECT_NE(c.status, 0);
}

TEST(ErlangSolve, WaitingTimeRelations)
{
    // N 12, A 10: P0 exact, then PT, and T1 / T2 back from PT.
    qd::ErlangCCalculator c;
    c.setN(12);
    c.setA(10.0);
    const double p0 = c.solveP0();
    const double e = qd::erlangBlocking(12, 10.0);
    // P0 = N × E / (N - A × (1 - E)), with E the Erlang B blocking: 12E / (12 - 10(1 - E)).
    EXPECT_NEAR(p0, 12.0 * e / (12.0 - 10.0 * (1.0 - e)), 1e-15);
    c.setT1(0.5);
    c.setT2(3.0);
    const double pt = c.solvePT();
    // PT = P0 × exp(-(N - A) × T1 / T2), here P0 × exp(-2 × 0.5 / 3).
    EXPECT_NEAR(pt, p0 * std::exp(-2.0 * 0.5 / 3.0), 1e-15);
    c.setT2(3.0);
    c.setPT(pt);
    // Solving T1 from PT and T2 must give back the 0.5 used to compute PT, and solving T2 from PT
    // and T1 must give back 3.0.
    EXPECT_NEAR(c.solveT1(), 0.5, 1e-12);
    c.setT1(0.5);
    c.setPT(pt);
    EXPECT_NEAR(c.solveT2(), 3.0, 1e-12);
    // PT not below P0 has no waiting time: refused, never negative or inf.
    c.setT1(0.5);
    // T2 = (N - A) × T1 / ln(P0 / PT), so PT = P0 would divide by ln 1 = 0.
    c.setPT(p0);
    EXPECT_EQ(c.solveT2(), -1.0);
    EXPECT_NE(c.status, 0);
}

// ---- the matrix frame ----------------------------------------------------------

TEST(ErlangMatrix, ErlangBAppendsTheSolvedSeries)
{
    // Only an A series is present, so MatrixComputeErlangB(1, ...) solves N from it and appends
    // the result as series 1.
    Matrix m;
    addRoleSeries(m, QD_ERLANG_A, {10.0, 100.0, 1000.0});
    qd::MatrixComputeErlangB(1, 0.01).compute(m);
    ASSERT_EQ(m.numSeries(), 2);
    const Series& r = m.series(1);
    EXPECT_EQ(r.dependenceType, QD_ERLANG_N);
    // 10 erlangs at blocking 0.01 need 18 servers; 100 need 117 and 1000 need 1029.
    EXPECT_EQ(seriesValues(r), (std::vector<double>{18.0, 117.0, 1029.0}));
    EXPECT_EQ(r.observation(0).originType, QD_COMPUTED);
    // A second N series is appended, not refused.
    qd::MatrixComputeErlangB(1, 0.01).compute(m);
    EXPECT_EQ(m.numSeries(), 3);
}

TEST(ErlangMatrix, PoissonSolvesLoad)
{
    Matrix m;
    addRoleSeries(m, QD_ERLANG_N, {10.0, 100.0});
    // With only an N series, doType 2 solves the load: 10 servers at 0.02 take about 4.61834
    // erlangs.
    qd::MatrixComputeErlangPoisson(2, 0.02).compute(m);
    ASSERT_EQ(m.numSeries(), 2);
    EXPECT_EQ(m.series(1).dependenceType, QD_ERLANG_A);
    EXPECT_NEAR(m.series(1).observation(0).value, 4.61834, 1e-4);
}

TEST(ErlangMatrix, ErrorsLeaveTheMatrixAsItWas)
{
    const double nan = std::nan("");
    struct Case {
        const char* what;
        std::vector<double> input;
        std::int32_t role;
        std::int32_t doType;
        double probability;
        std::int32_t code;
    } cases[] = {
        {"doType 3", {10.0}, QD_ERLANG_A, 3, 0.01, 3044},
        {"no A series", {10.0}, QD_ERLANG_N, 1, 0.01, 3046},
        {"negative A later", {10.0, -1.0}, QD_ERLANG_A, 1, 0.01, 3047},
        {"NaN A", {nan}, QD_ERLANG_A, 1, 0.01, 3047},
        {"B below 1e-6", {10.0}, QD_ERLANG_A, 1, 1e-7, 3047},
        {"B NaN", {10.0}, QD_ERLANG_A, 1, nan, 3047},
        {"N NaN", {nan}, QD_ERLANG_N, 2, 0.01, 3047},
        {"N beyond 32 bits", {1e10}, QD_ERLANG_N, 2, 0.01, 3047},
        {"N zero", {0.5}, QD_ERLANG_N, 2, 0.01, 3047},
        {"load needing 2^30 servers", {1e9}, QD_ERLANG_A, 1, 0.01, 3047},
    };
    // Each case starts from a fresh one-series matrix. Both computes must raise the same code and
    // append nothing. Codes: 3044 for an unknown doType, 3046 for a missing input role, 3047 for
    // an invalid value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Matrix m;
        addRoleSeries(m, c.role, c.input);
        EXPECT_MVR_CODE(qd::MatrixComputeErlangB(c.doType, c.probability).compute(m), c.code);
        EXPECT_EQ(m.numSeries(), 1);
        EXPECT_MVR_CODE(qd::MatrixComputeErlangPoisson(c.doType, c.probability).compute(m), c.code);
        EXPECT_EQ(m.numSeries(), 1);
    }
}

TEST(ErlangMatrix, ShortInputSeriesIsAnIndexError)
{
    Matrix m;
    // The A series has one observation while the first series has three. The compute raises a
    // bounds error rather than an MVR code, and appends nothing.
    addRoleSeries(m, 0, {1.0, 2.0, 3.0});
    addRoleSeries(m, QD_ERLANG_A, {10.0});
    EXPECT_THROW(qd::MatrixComputeErlangB(1, 0.01).compute(m), FdBoundsErr);
    EXPECT_EQ(m.numSeries(), 2);
}

TEST(ErlangMatrix, ErlangCItems)
{
    Matrix m;
    addRoleSeries(m, QD_ERLANG_N, {12.0, 10.0});
    addRoleSeries(m, QD_ERLANG_A, {10.0, 10.0 - 1e-7});
    // doType 3 reads the N and A series and appends P0 as series 2.
    qd::MatrixComputeErlangC(3).compute(m);
    ASSERT_EQ(m.numSeries(), 3);
    EXPECT_EQ(m.series(2).dependenceType, QD_ERLANG_P0);
    const double e = qd::erlangBlocking(12, 10.0);
    EXPECT_NEAR(m.series(2).observation(0).value, 12.0 * e / (12.0 - 10.0 * (1.0 - e)), 1e-15);
    // N - A below 1e-6: waiting is certain, and that is what is stored.
    EXPECT_EQ(m.series(2).observation(1).value, 1.0);
    // The item to solve already present: 3045.
    EXPECT_MVR_CODE(qd::MatrixComputeErlangC(3).compute(m), 3045);
    EXPECT_EQ(m.numSeries(), 3);
}

TEST(ErlangMatrix, ErlangCWaitingTimesRefuseImpossibleInputs)
{
    struct Case {
        const char* what;
        double n, a, pt, t1;
        std::int32_t code;
    } cases[] = {
        {"N <= A", 10.0, 12.0, 0.1, 1.0, 3047},
        {"PT above P0", 12.0, 10.0, 0.99, 1.0, 3047},
        {"PT NaN", 12.0, 10.0, std::nan(""), 1.0, 3047},
        {"T1 zero", 12.0, 10.0, 0.1, 0.0, 3047},
        {"valid", 12.0, 10.0, 0.1, 1.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Matrix m;
        addRoleSeries(m, QD_ERLANG_N, {c.n});
        addRoleSeries(m, QD_ERLANG_A, {c.a});
        addRoleSeries(m, QD_ERLANG_PT, {c.pt});
        addRoleSeries(m, QD_ERLANG_T1, {c.t1});
        if (c.code != 0) {
            // doType 6 solves T2 from N, A, PT and T1; each refused case leaves the four input
            // series alone.
            EXPECT_MVR_CODE(qd::MatrixComputeErlangC(6).compute(m), c.code);
            EXPECT_EQ(m.numSeries(), 4);
        } else {
            qd::MatrixComputeErlangC(6).compute(m);
            ASSERT_EQ(m.numSeries(), 5);
            const double p0 = qd::erlangWaiting(12, 10.0);
            // T2 = (N - A) × T1 / ln(P0 / PT) = 2 × 1 / (ln P0 - ln 0.1).
            EXPECT_NEAR(m.series(4).observation(0).value, 2.0 * 1.0 / (std::log(p0) - std::log(0.1)), 1e-12);
        }
    }
    Matrix m;
    addRoleSeries(m, QD_ERLANG_N, {12.0});
    // doType 7 gives 3044 even with inputs missing, so the doType is checked first. doType 4 with
    // only N gives 3046 because an input series it needs is absent.
    EXPECT_MVR_CODE(qd::MatrixComputeErlangC(7).compute(m), 3044);
    EXPECT_MVR_CODE(qd::MatrixComputeErlangC(4).compute(m), 3046);
}

}  // namespace
