// The one-dimensional minimisers: their search rules (bracketing, golden
// section, the three thirds), their tie rules and their evaluation caps.
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "SeriesCompute/Minimizer.h"

using namespace qd;

namespace {

#include "MinimizerTrace.inc"

// An objective given by a function, recording every point it is asked for.
class RecordingObjective : public ObjectiveFunction {
public:
    explicit RecordingObjective(std::function<double(double)> f) : f_(std::move(f)) {}
    double evaluate(double x) override
    {
        points.push_back(x);
        return f_(x);
    }
    std::vector<double> points;

private:
    std::function<double(double)> f_;
};

TEST(BracketMinimum, ReturnsMidpointWhenItIsNotAboveEitherEnd)
{
    RecordingObjective f([](double x) { return (x - 0.4) * (x - 0.4); });
    double value = -1.0;
    const double m = bracketMinimum(f, 0.0, 1.0, value);
    EXPECT_EQ(m, 0.5);
    EXPECT_EQ(value, (0.5 - 0.4) * (0.5 - 0.4));
    // a, b, then the midpoint.
    ASSERT_EQ(f.points.size(), 3u);
    EXPECT_EQ(f.points[0], 0.0);
    EXPECT_EQ(f.points[1], 1.0);
    EXPECT_EQ(f.points[2], 0.5);
}

TEST(BracketMinimum, HalvesTowardTheBetterEnd)
{
    // Minimum at 0.1: the midpoint moves from 0.5 to 0.25 (still above
    // f(0)) and to 0.125, which is below both ends.
    RecordingObjective f([](double x) { return (x - 0.1) * (x - 0.1); });
    double value = 0.0;
    const double m = bracketMinimum(f, 0.0, 1.0, value);
    EXPECT_EQ(m, 0.125);
    EXPECT_EQ(value, (0.125 - 0.1) * (0.125 - 0.1));
    EXPECT_EQ(f.points, (std::vector<double>{0.0, 1.0, 0.5, 0.25, 0.125}));
}

TEST(BracketMinimum, GivesUpAfterElevenMovesAndReturnsTheBetterEnd)
{
    RecordingObjective falling([](double x) { return -x; });
    double value = 0.0;
    EXPECT_EQ(bracketMinimum(falling, 0.0, 1.0, value), 1.0);
    EXPECT_EQ(value, -1.0);
    EXPECT_EQ(falling.points.size(), 14u);

    RecordingObjective rising([](double x) { return x; });
    EXPECT_EQ(bracketMinimum(rising, 0.0, 1.0, value), 0.0);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(rising.points.size(), 14u);
}

TEST(BracketMinimum, TieOfTheEndsGivesTheHighEnd)
{
    // Low at both ends, high everywhere inside: no bracket is ever found,
    // and of the two equal ends the high one is returned.
    RecordingObjective peak([](double x) { return x == 0.0 || x == 1.0 ? 0.0 : 1.0; });
    double value = -1.0;
    EXPECT_EQ(bracketMinimum(peak, 0.0, 1.0, value), 1.0);
    EXPECT_EQ(value, 0.0);
}

TEST(GoldenSectionSearch, ConvergesToTheMinimumOfAParabola)
{
    RecordingObjective f([](double x) { return (x - 0.3) * (x - 0.3); });
    double x = 0.0;
    const double value = goldenSectionSearch(f, 0.0, 0.5, 1.0, 1e-3, x);
    EXPECT_NEAR(x, 0.3, 0.02);
    EXPECT_EQ(value, (x - 0.3) * (x - 0.3));
    EXPECT_LE(f.points.size(), 13u);
}

TEST(GoldenSectionSearch, StartsAtTheMiddlePointAndStepsIntoTheLargerSide)
{
    RecordingObjective f([](double x) { return x * x; });
    double x = 0.0;
    goldenSectionSearch(f, -1.0, 0.2, 3.0, 0.0, x);
    ASSERT_GE(f.points.size(), 2u);
    // The right side is larger: x1 = b, x2 = b + C (c - b).
    EXPECT_EQ(f.points[0], 0.2);
    EXPECT_EQ(f.points[1], 0.2 + 0.38196601 * (3.0 - 0.2));
}

TEST(GoldenSectionSearch, ZeroToleranceTakesAllElevenSteps)
{
    RecordingObjective f([](double x) { return (x - 0.3) * (x - 0.3); });
    double x = 0.0;
    goldenSectionSearch(f, 0.0, 0.5, 1.0, 0.0, x);
    EXPECT_EQ(f.points.size(), 13u);
}

TEST(GoldenSectionSearch, ConstantObjectiveShrinksLeftAndReturnsTheSecondPoint)
{
    RecordingObjective f([](double) { return 2.0; });
    double x = -1.0;
    const double value = goldenSectionSearch(f, 0.0, 0.5, 1.0, 0.0, x);
    EXPECT_EQ(value, 2.0);
    // Every step drops the right end; the result is the second inner point.
    // The bracket [0, 1] has shrunk by R eleven times.
    EXPECT_LT(x, 0.5 * std::pow(0.61803399, 10));
    EXPECT_GT(x, 0.0);
}

TEST(MinimizeFromBracket, EndPointsAreTakenWithoutGoldenSection)
{
    RecordingObjective rising([](double x) { return x; });
    double x = -1.0;
    EXPECT_EQ(minimizeFromBracket(rising, 0.25, 0.75, 0.01, x), 0.25);
    EXPECT_EQ(x, 0.25);
    EXPECT_EQ(rising.points.size(), 14u);

    RecordingObjective falling([](double x) { return -x; });
    EXPECT_EQ(minimizeFromBracket(falling, 0.25, 0.75, 0.01, x), -0.75);
    EXPECT_EQ(x, 0.75);
}

TEST(MinimizeOverInterval, FindsAnInteriorMinimumWithinTolerance)
{
    for (double target : {0.05, 0.2, 0.5, 0.61, 0.9}) {
        RecordingObjective f([target](double x) { return 1.0 + (x - target) * (x - target); });
        double x = -1.0;
        const double value = minimizeOverInterval(f, 0.0, 1.0, 0.01, x);
        EXPECT_NEAR(x, target, 0.01) << target;
        EXPECT_EQ(value, 1.0 + (x - target) * (x - target));
        EXPECT_LE(f.points.size(), 81u);
    }
}

TEST(MinimizeOverInterval, MonotoneObjectivesEndOnTheInterval)
{
    RecordingObjective rising([](double x) { return x; });
    double x = -1.0;
    EXPECT_EQ(minimizeOverInterval(rising, 0.0, 1.0, 0.01, x), 0.0);
    EXPECT_EQ(x, 0.0);
    // Three thirds of 14 evaluations each (bracketing gives up every time).
    EXPECT_EQ(rising.points.size(), 42u);

    RecordingObjective falling([](double x) { return -x; });
    const double s = 1.0 * 0.3333333333333333;
    const double end = 0.0 + s + s + s;
    EXPECT_EQ(minimizeOverInterval(falling, 0.0, 1.0, 0.01, x), -end);
    EXPECT_EQ(x, end);
}

TEST(MinimizeOverInterval, EqualValuesKeepTheFirstThird)
{
    RecordingObjective flat([](double) { return 7.0; });
    double x = -1.0;
    EXPECT_EQ(minimizeOverInterval(flat, 0.0, 3.0, 0.0, x), 7.0);
    EXPECT_GT(x, 0.0);
    EXPECT_LT(x, 1.0);
}

TEST(MinimizeOverInterval, KeepsTheStrictlyLowestOfTheThirds)
{
    // Two wells: a shallow one in the first third, a deeper one in the last.
    RecordingObjective f([](double x) {
        const double a = (x - 0.15) * (x - 0.15) + 0.5;
        const double b = (x - 0.85) * (x - 0.85);
        return a < b ? a : b;
    });
    double x = -1.0;
    minimizeOverInterval(f, 0.0, 1.0, 0.001, x);
    EXPECT_NEAR(x, 0.85, 0.01);
}

// Every point of a whole search, in order, against an independent
// transcription of the search rules (make_minimizer_trace.py): the
// bracketing moves, the golden-section steps, the stopping test, the end
// test and the choice between the thirds all show in the sequence.
TEST(MinimizeOverInterval, EvaluatesExactlyTheReferencePoints)
{
    for (const MinimizerTrace& t : kMinimizerTraces) {
        SCOPED_TRACE(t.name);
        RecordingObjective f(t.objective);
        double x = -100.0;
        const double value = minimizeOverInterval(f, t.low, t.high, t.tolerance, x);
        EXPECT_EQ(f.points, std::vector<double>(t.points, t.points + t.numPoints));
        EXPECT_EQ(x, t.x);
        EXPECT_EQ(value, t.value);
    }
}

TEST(MinimizeOverInterval, ObjectiveExceptionsPassThrough)
{
    RecordingObjective f([](double x) -> double {
        if (x > 0.5)
            throw 42;
        return x;
    });
    double x = -1.0;
    EXPECT_THROW(minimizeOverInterval(f, 0.0, 1.0, 0.01, x), int);
    EXPECT_EQ(x, -1.0);
}

}  // namespace

namespace {

// The searches to a tolerance in the parameter's own unit reach the
// minimum to that tolerance wherever it lies and whatever the unit (the
// relative golden-section test stops at once for a bracket far from 0).
TEST(MinimizeToWidth, ReachesTheMinimumToItsToleranceInAnyUnit)
{
    struct Case {
        double low, high, minimum, tolerance;
    };
    const Case cases[] = {
        {0.0, 1e4, 5000.3, 1e-4},          // a level far from 0
        {4e6, 6e6, 5.1234567e6, 1e-2},     // a narrow bracket at a large level
        {-1.0, 1.0, 0.377, 1e-6},          // a coefficient
        {1e-12, 3e-12, 2.2e-12, 1e-20},    // a tiny unit
        {0.0, 1.0, 0.999, 1e-7},           // next to an end
    };
    for (const Case& c : cases) {
        // Measured in the bracket's unit, so that values near the minimum
        // are not lost to rounding.
        auto parabola = [&c](double x) {
            const double u = (x - c.minimum) / (c.high - c.low);
            return u * u;
        };
        RecordingObjective f(parabola);
        double x = 0.0;
        minimizeFromBracketToWidth(f, c.low, c.high, c.tolerance, x);
        EXPECT_NEAR(x, c.minimum, 2.0 * c.tolerance) << c.minimum;
        EXPECT_LT(f.points.size(), 200u) << c.minimum;
        // From a point nearby with its value: the same minimum.
        RecordingObjective g(parabola);
        const double x0 = c.minimum + 0.1 * (c.high - c.minimum);
        const double f0 = parabola(x0);
        const double value = minimizeNear(g, x0, f0, 1e-3 * (c.high - c.low), c.low, c.high, c.tolerance, x);
        EXPECT_NEAR(x, c.minimum, 2.0 * c.tolerance) << c.minimum;
        EXPECT_LE(value, f0);
    }
}

TEST(MinimizeToWidth, NearSearchNeverRisesAndFollowsAFallToTheEnd)
{
    // A value at x0 lower than anything the search can find: x0 stays.
    RecordingObjective bump([](double x) { return x == 0.25 ? -1.0 : x * x; });
    double x = 0.0;
    EXPECT_EQ(minimizeNear(bump, 0.25, -1.0, 0.01, -1.0, 1.0, 1e-6, x), -1.0);
    EXPECT_EQ(x, 0.25);
    // Falling all the way to the high end.
    RecordingObjective falling([](double x) { return -x; });
    const double value = minimizeNear(falling, 0.1, -0.1, 0.01, -1.0, 1.0, 1e-6, x);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(value, -1.0);
    // A zero step is taken as the tolerance; a start outside the interval
    // searches the whole interval.
    RecordingObjective bowl([](double x) { return (x - 0.5) * (x - 0.5); });
    minimizeNear(bowl, 0.4, 0.01, 0.0, 0.0, 1.0, 1e-8, x);
    EXPECT_NEAR(x, 0.5, 2e-8);
    minimizeNear(bowl, 3.0, 6.25, 0.1, 0.0, 1.0, 1e-8, x);
    EXPECT_NEAR(x, 0.5, 2e-8);
}

// An objective cut at 1 into the pieces (0, 1] and (1, 11]: 2 on the
// first; on the second 1 but for a basin whose width is proportional to
// its distance from the cut (narrow: a Gaussian of ln((x - 1) / distance);
// wide: falling all the way from the top). The search over the pieces finds
// the minimum within 1e-6 of its distance from the cut, next to the cut
// too (the narrow basin at 3e-3 lies below the grid's deepest point, 2^-8;
// the wide valley at 1e-6 is followed down to it): its least value 0.1
// within 1e-6 (relative), its point within the refined bracket, 2^-16 of
// the distance.
TEST(MinimizeOverPieces, FindsANarrowBasinNextToACut)
{
    struct Case { double distance; bool narrow; };
    for (const Case& c : {Case{0.5, true}, Case{0.02, true}, Case{3e-3, true}, Case{1e-6, false}}) {
        SCOPED_TRACE(c.distance);
        const auto f = [c](double x) {
            if (x <= 1.0)
                return 2.0;
            const double u = std::log((x - 1.0) / c.distance);
            return c.narrow ? 1.0 - 0.9 * std::exp(-4.0 * u * u) : 1.0 - 0.9 / (1.0 + u * u / 64.0);
        };
        RecordingObjective objective(f);
        const double ends[] = {0.0, 1.0, 11.0};
        double x = 0.0;
        const double value = minimizeOverPieces(objective, ends, 3, 1.0, 0.0, x);
        EXPECT_NEAR(value, 0.1, 1e-7);
        EXPECT_NEAR(x, 1.0 + c.distance, 1.6e-5 * c.distance);
        EXPECT_EQ(value, f(x));
        EXPECT_LE(objective.points.size(), 2u * 96u + 1u + 3u * 200u);
    }
}

// A sum that falls all the way down to the cut at 1 (its least
// values only in the limit there): the search follows it down to the
// doubles' resolution next to the cut, within 2 units in the last place of
// 1, wherever the grid's last step lands; there, every double counts.
TEST(MinimizeOverPieces, FollowsAFallDownToTheResolution)
{
    for (double top : {11.0, 3.0, 1.75}) {
        SCOPED_TRACE(top);
        RecordingObjective falling([](double x) { return x <= 1.0 ? 100.0 : 40.0 + std::log(x - 1.0); });
        const double ends[] = {0.0, 1.0, top};
        double x = 0.0;
        minimizeOverPieces(falling, ends, 3, 1.0, 0.0, x);
        EXPECT_GT(x, 1.0);
        EXPECT_LE(x - 1.0, 2.0 * std::ldexp(1.0, -52));
    }
    // The same fall down to 1 unit in the last place above the cut, but
    // for a lower value at 3 units (a staircase of rounding there): every
    // double decides.
    const double unit = std::ldexp(1.0, -52);
    RecordingObjective staircase([unit](double x) {
        if (x <= 1.0)
            return 100.0;
        const double k = (x - 1.0) / unit;
        return k == 3.0 ? 2.0 : k <= 8.0 ? 2.0 + 0.01 * k : 40.0 + std::log(x - 1.0);
    });
    const double ends[] = {0.0, 1.0, 11.0};
    double x = 0.0;
    minimizeOverPieces(staircase, ends, 3, 1.0, 0.0, x);
    EXPECT_EQ(x, 1.0 + 3.0 * unit);
}

// Values that differ by no more than the ties allowance are equal: the
// first point tried, the upper end of the highest piece, stays, and no
// refinement runs. A larger difference counts.
TEST(MinimizeOverPieces, EqualWithinTiesKeepsTheUpperEnd)
{
    const double ends[] = {6.9, 7.0, 17.0};
    const auto noisy = [](double x) { return x <= 7.0 ? 1e50 : 1e-30 * std::sin(1e3 * x) + 1e-30; };
    RecordingObjective objective(noisy);
    double x = 0.0;
    minimizeOverPieces(objective, ends, 3, 1.0, 1e-28, x);
    EXPECT_EQ(x, 17.0);
    EXPECT_EQ(objective.points.front(), 17.0);
    RecordingObjective sloped([](double x) { return x <= 7.0 ? 1e50 : 1e-20 * x; });
    minimizeOverPieces(sloped, ends, 3, 1.0, 1e-28, x);
    EXPECT_LT(x, 7.0 + 1e-3);
}

}  // namespace
