/*
 * Tests Histogram's tallying: a value goes into a bin, into the smaller count below the first
 * boundary, or into the larger count past the last boundary or when it cannot be placed at all.
 * addValue and addValues must give the same tallies. Three helpers support the checks: vectorOf
 * turns a literal list into the library's vector, countsOf reads every bin back, and expectTally
 * compares all four tallies in one call. The tests also cover the data-range constructor,
 * clearing, accessors and their index errors, the stored size, the printed form, and bounds near
 * the largest double.
 */
#include "Foundation/Histogram.h"

#include "ExpectRaise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

using namespace qd;

namespace {

// Copies each element across; a zero-length input gives a zero-length vector, which is what the
// data-range constructor refuses.
FdMathVec<double> vectorOf(const std::vector<double>& values)
{
    FdMathVec<double> v(static_cast<std::uint32_t>(values.size()));
    for (std::size_t k = 0; k < values.size(); ++k) {
        v[static_cast<std::int32_t>(k)] = values[k];
    }
    return v;
}

// Reads bins 0 to numBins() - 1, so comparing the whole vector checks both the number of bins and
// each count.
std::vector<std::int32_t> countsOf(const Histogram& h)
{
    std::vector<std::int32_t> out;
    for (std::uint32_t k = 0; k < h.numBins(); ++k) {
        out.push_back(h.count(static_cast<std::int32_t>(k)));
    }
    return out;
}

// The expected state of a histogram. total is smaller plus every bin plus larger: in the first
// test, 1 + 5 + 1 = 7.
struct Tally {
    std::uint32_t smaller;
    std::vector<std::int32_t> counts;
    std::uint32_t larger;
    std::uint32_t total;
};

void expectTally(const Histogram& h, const Tally& t)
{
    EXPECT_EQ(h.smallerCount(), t.smaller);
    EXPECT_EQ(countsOf(h), t.counts);
    EXPECT_EQ(h.largerCount(), t.larger);
    EXPECT_EQ(h.totalCount(), t.total);
}

}  // namespace

TEST(Histogram, BinRulesInBothAddPaths)
{
    // Bin 0 is closed; bin k >= 1 is (b[k], b[k+1]]: an inner boundary
    // belongs to the bin below it, min to bin 0, the last boundary to the last
    // bin.
    const std::vector<double> values = {0.0, 1.0, 1.5, 2.0, 4.0, 4.5, -1.0};
    // Traced: -1.0 is smaller; 0.0 (the minimum) and 1.0 (a boundary) go to bin 0; 1.5 and 2.0 go
    // to bin 1; nothing falls in (2, 3]; 4.0 goes to bin 3; 4.5 is larger.
    const Tally expected{1, {2, 2, 0, 1}, 1, 7};

    Histogram all(4, 0.0, 4.0);
    EXPECT_EQ(all.boundary(4), 4.0);
    all.addValues(vectorOf(values));
    expectTally(all, expected);

    Histogram one(4, 0.0, 4.0);
    for (double x : values) {
        one.addValue(x);
    }
    expectTally(one, expected);
}

TEST(Histogram, CallsAccumulateAndClearKeepsBins)
{
    Histogram h(2, 0.0, 2.0);
    const FdMathVec<double> v = vectorOf({0.5, 1.5, 3.0, -3.0});
    h.addValues(v);
    h.addValues(v);
    // Counts are not reset between calls. Each call adds 0.5 and 1.5 to the bins, 3.0 to larger
    // and -3.0 to smaller, so two calls double every tally.
    expectTally(h, {2, {2, 2}, 2, 8});
    h.clear();
    expectTally(h, {0, {0, 0}, 0, 0});
    EXPECT_EQ(h.numBins(), 2u);
    EXPECT_EQ(h.boundary(1), 1.0);
}

TEST(Histogram, NoBinsCountNothing)
{
    // With zero bins no value is counted anywhere, not even as smaller or larger, and the total
    // stays 0.
    Histogram h(0, 0.0, 1.0);
    h.addValues(vectorOf({0.5, 2.0}));
    h.addValue(0.5);
    expectTally(h, {0, {}, 0, 0});
    // The size rule checked below (8 bytes per boundary, 4 per count, 14 more) gives 8 + 14 = 22
    // here: one boundary and no counts.
    EXPECT_EQ(h.storedSize(), 22u);
}

TEST(Histogram, BoundariesAreARunningSum)
{
    // Equality is exact only because the boundaries are built by repeated addition of the width,
    // not by k × width.
    Histogram h(3, 0.0, 1.0);
    const double width = 1.0 / 3.0;
    EXPECT_EQ(h.boundary(1), width);
    EXPECT_EQ(h.boundary(2), width + width);
    EXPECT_EQ(h.boundary(3), width + width + width);
    // With ten bins of 0.1 the running sum ends below 1.0: the maximum
    // itself counts as larger.
    Histogram tenths(10, 0.0, 1.0);
    ASSERT_LT(tenths.boundary(10), 1.0);
    tenths.addValue(1.0);
    EXPECT_EQ(tenths.largerCount(), 1u);
}

TEST(Histogram, NaNNeverLandsInABinOrPastTheLast)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Histogram h(3, 0.0, 3.0);
    h.addValues(vectorOf({nan, 0.5, nan, 2.5, 1.5, -1.0, nan, 9.0}));
    // Traced: the three NaNs and 9.0 are larger (4); -1.0 is smaller; 0.5, 1.5 and 2.5 take one
    // bin each.
    expectTally(h, {1, {1, 1, 1}, 4, 8});
    h.addValue(nan);
    expectTally(h, {1, {1, 1, 1}, 5, 9});

    // NaN boundaries: nothing can be placed, nothing is written past the bins.
    Histogram broken(2, nan, 1.0);
    broken.addValue(0.5);
    broken.addValues(vectorOf({0.5, 0.7}));
    // With a NaN minimum no comparison places a value, so all three values end in the larger
    // count.
    expectTally(broken, {0, {0, 0}, 3, 3});
}

TEST(Histogram, FromDataUsesItsRange)
{
    // The minimum 1 and maximum 4 give a width of 1. Then 1.0 and 2.0 go to bin 0 (2.0 is an inner
    // boundary), 3.0 goes to bin 1 and 4.0 to bin 2.
    Histogram h(3, vectorOf({4.0, 1.0, 2.0, 3.0}));
    EXPECT_EQ(h.boundary(0), 1.0);
    EXPECT_EQ(h.boundary(1), 2.0);
    EXPECT_EQ(h.boundary(2), 3.0);
    EXPECT_EQ(h.boundary(3), 4.0);
    expectTally(h, {0, {2, 1, 1}, 0, 4});
    EXPECT_RAISES(Histogram(3, FdMathVec<double>()), FdBoundsErr, "[ZEROVEC] Histogram: vector is empty");
}

TEST(Histogram, Accessors)
{
    Histogram h(2, 0.0, 2.0);
    // count and boundary return writable references: these assignments change the histogram
    // itself.
    h.count(1) = 5;
    h.boundary(0) = -1.0;
    EXPECT_EQ(h.count(1), 5);
    EXPECT_EQ(h.boundaries()[0], -1.0);
    // Counts are indexed 0 to nbins - 1, boundaries 0 to nbins, so 2 bins allow boundary(2) but
    // not count(2).
    EXPECT_RAISES(h.count(2), FdBoundsErr, "[INDEX] Index (2) out of range [0->1]");
    EXPECT_RAISES(h.boundary(3), FdBoundsErr, "[INDEX] Index (3) out of range [0->2]");
    // Three boundaries of 8 bytes, two counts of 4 bytes, and 14 bytes that do not depend on the
    // bin count.
    EXPECT_EQ(h.storedSize(), 8u * 3u + 4u * 2u + 14u);
}

TEST(Histogram, PrintedForm)
{
    Histogram h(2, 0.0, 2.0);
    // 0.5 goes to bin 0, 1.5 and 1.75 to bin 1, and 5.0 is larger, matching the Counts column and
    // the larger line below.
    h.addValues(vectorOf({0.5, 1.5, 1.75, 5.0}));
    std::ostringstream out;
    out << h;
    EXPECT_EQ(out.str(),
              "\nHISTOGRAM:\n\n"
              "Total number of Counts  =  \t4\n"
              "Total number of bins    =  \t2\n"
              "Number of larger values =  \t1\n"
              "Number of smaller values = \t0\n"
              "\n   Bin number        -- Bin boundaries --        Counts\n\n"
              "       0               0                1            1\n"
              "       1               1                2            2\n");
}

// Bounds spanning -1e308 to 1e308: (max - min) / nbins overflowed, every
// boundary past the first was +Inf and every value fell in bin 0. The
// width is max / nbins - min / nbins there, and the edges are formed
// without overflow, in both constructors.
TEST(Histogram, BoundsNearTheLargestDouble)
{
    Histogram byBounds(2, -1e308, 1e308);
    // The width is 1e308 / 2 - (-1e308) / 2 = 1e308, so boundary 1 is -1e308 + 1e308 = 0.
    EXPECT_EQ(byBounds.boundary(1), 0.0);
    EXPECT_EQ(byBounds.boundary(2), 1e308);
    byBounds.addValues(vectorOf({-1e308, 1e308}));
    expectTally(byBounds, {0, {1, 1}, 0, 2});

    const Histogram byData(3, vectorOf({-1.7e308, -6e307, 0.0, 6e307, 1.7e308}));
    EXPECT_NEAR(byData.boundary(1), -1.7e308 / 3.0, 1e293);
    EXPECT_NEAR(byData.boundary(2), 1.7e308 / 3.0, 1e293);
    // The width is about 1.133e308, so the inner edges sit near ±5.67e307. -1.7e308 and -6e307
    // fall in bin 0, 0.0 in bin 1, and 6e307 and 1.7e308 in bin 2.
    expectTally(byData, {0, {2, 1, 2}, 0, 5});

    EXPECT_EQ(histogramBinWidth(-1e308, 1e308, 2), 1e308);
    EXPECT_EQ(histogramBinWidth(1.0, 4.0, 3), 1.0);
    // Two widths of 1.7e308 / 1.5 come to about 2.27e308, past the largest double, yet the edge
    // two widths above -1.7e308 still comes out at 1.7e308 / 3.
    EXPECT_NEAR(histogramEdge(-1.7e308, 1.7e308 / 1.5, 2), 1.7e308 / 3.0, 1e293);
}
