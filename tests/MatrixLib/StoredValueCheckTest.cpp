// The checks of values a client stores, and renamed results: a result
// renamed in place stays in its own slot and hides no other.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "Matrix/MVRBaseException.h"
#include "Matrix/MatrixQC.h"
#include "Matrix/ObservationQC.h"
#include "Matrix/Series.h"
#include "Matrix/SeriesQC.h"
#include "Matrix/StoredValueCheck.h"
#include "TestSupport.h"

using namespace qd;

namespace {

const double nonFinite[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};

TEST(StoredValueCheck, NonFiniteValuesAreRefusedWith3004)
{
    for (double v : nonFinite) {
        EXPECT_MVR(requireFiniteValue(v, "here", 7), 3004, "here", 7);
        EXPECT_MVR(checkStoredResult(29, v, "here", 8), 3004, "here", 8);
        EXPECT_MVR(checkObservationResult(0, v, "here", 9), 3004, "here", 9);
        EXPECT_MVR(checkSeriesResult(4002, v, "here", 10), 3004, "here", 10);
        const double array[] = {1.0, 2.0, v, 4.0};
        EXPECT_MVR(requireFiniteValues(array, 4, "here", 11), 3004, "here", 11);
    }
    for (double v : {0.0, -0.0, 1e308, -1e308, 4.9e-324, 1.5})
        EXPECT_NO_THROW(requireFiniteValue(v, "here", 1)) << v;
    // Types of another level are left to the collection's own check.
    EXPECT_NO_THROW(checkObservationResult(37, nonFinite[0], "here", 1));
    EXPECT_NO_THROW(checkSeriesResult(3000, nonFinite[0], "here", 1));
}

TEST(StoredValueCheck, CountsAreWholeNumbersInRange)
{
    const struct {
        double value;
        bool whole;
    } cases[] = {{0.0, true},   {-0.0, true},   {5.0, true},     {10.0, true},   {10.5, false}, {-1.0, false},
                 {11.0, false}, {1e300, false}, {-3e9, false},   {0.999999, false}};
    for (const auto& c : cases) {
        if (c.whole) {
            EXPECT_EQ(wholeNumberIn(c.value, 0, 10, ErrorCode::IllegalBoxJenkinsP, "p", 1), static_cast<int>(c.value));
        } else {
            EXPECT_MVR(wholeNumberIn(c.value, 0, 10, ErrorCode::IllegalBoxJenkinsP, "p", 1), 3032, "p", 1);
        }
    }
    for (double v : nonFinite)
        EXPECT_MVR(wholeNumberIn(v, 0, 10, ErrorCode::IllegalBoxJenkinsP, "p", 1), 3032, "p", 1);
    // A stored order is checked as the count it is when a client stores it.
    EXPECT_MVR(checkSeriesResult(2049, 1e300, "s", 2), 3032, "s", 2);
    EXPECT_MVR(checkSeriesResult(2052, -3e9, "s", 2), 3037, "s", 2);
    EXPECT_MVR(checkSeriesResult(2040, 3.0, "s", 2), 3036, "s", 2);
    EXPECT_NO_THROW(checkSeriesResult(2049, 3.0, "s", 2));
    EXPECT_NO_THROW(checkSeriesResult(2053, -3e9, "s", 2));  // the constant is a value, not a count
}

std::vector<std::pair<int, double>> walk(QuantityCollection& qc)
{
    std::vector<std::pair<int, double>> seen;
    qc.restart();
    while (Quantity* q = qc.next())
        seen.emplace_back(q->type, q->value);
    return seen;
}
using Walk = std::vector<std::pair<int, double>>;

// The quantity the walk hands out for a stored type.
Quantity* itemOf(QuantityCollection& qc, int type)
{
    qc.restart();
    while (Quantity* q = qc.next())
        if (q->type == type)
            return q;
    return nullptr;
}

// An observation's results renamed in place, as StatisticX.Type does: every
// other result stays readable, counted, walked and replaceable, and no store
// makes a second entry for a type.
TEST(RenamedResults, ObservationResultsHideNothing)
{
    const struct {
        int from, to;
    } renames[] = {{5, 36}, {5, 10}, {10, 5}, {0, 29}, {29, 0}, {5, 200}, {5, -2}, {5, 32767}};
    for (const auto& r : renames) {
        ObservationQC qc;
        for (int type : {0, 5, 10, 29})
            qc.store(type, type + 0.5);
        Quantity* q = itemOf(qc, r.from);
        ASSERT_NE(q, nullptr);
        q->type = r.to;
        // Every other result is read through its type, the renamed one
        // through the type it was stored under (its slot).
        for (int type : {0, 5, 10, 29})
            EXPECT_EQ(qc.value(type), type + 0.5) << r.from << "->" << r.to << ": " << type;
        EXPECT_EQ(qc.count(-1), 4) << r.from << "->" << r.to;
        const Walk seen = walk(qc);
        ASSERT_EQ(seen.size(), 4u) << r.from << "->" << r.to;
        // Walked in slot order, the renamed one under its new type.
        int k = 0;
        for (int type : {0, 5, 10, 29}) {
            EXPECT_EQ(seen[k].first, type == r.from ? r.to : type);
            EXPECT_EQ(seen[k].second, type + 0.5);
            ++k;
        }
        // Later stores replace their own slots; none adds an entry.
        for (int type : {0, 5, 10, 29, 36})
            qc.store(type, -1.0 * type);
        EXPECT_EQ(qc.count(-1), 5) << r.from << "->" << r.to;
        for (int type : {0, 5, 10, 29, 36})
            EXPECT_EQ(qc.value(type), -1.0 * type);
        // The renamed result's slot took its type back with the store.
        EXPECT_EQ(walk(qc), (Walk{{0, -0.0}, {5, -5.0}, {10, -10.0}, {29, -29.0}, {36, -36.0}}));
    }
}

// A rename to -1 empties the slot (as for the series' results): the result
// is no longer read, counted or walked; the others stay.
TEST(RenamedResults, RenameToMinusOneEmptiesTheSlot)
{
    ObservationQC obs;
    obs.store(5, 5.0);
    obs.store(29, 29.0);
    itemOf(obs, 5)->type = -1;
    EXPECT_EQ(obs.count(-1), 1);
    EXPECT_EQ(obs.count(5), 0);
    double v = 0.0;
    EXPECT_EQ(obs.lookup(5, v), QD_QUANTITY_ABSENT);
    EXPECT_EQ(obs.value(29), 29.0);
    EXPECT_EQ(walk(obs), (Walk{{29, 29.0}}));
    obs.store(5, 6.0);
    EXPECT_EQ(walk(obs), (Walk{{5, 6.0}, {29, 29.0}}));

    SeriesQC series;
    series.store(2019, 1.0);
    series.store(2049, 2.0);
    itemOf(series, 2019)->type = -1;
    EXPECT_EQ(series.count(-1), 1);
    EXPECT_EQ(walk(series), (Walk{{2049, 2.0}}));
}

// The same renames on a series' results, which keep a slot per type: the
// observation's results now behave alike.
TEST(RenamedResults, ObservationAndSeriesAgree)
{
    ObservationQC obs;
    SeriesQC series;
    for (int k : {1, 4, 9}) {
        obs.store(k, k);
        series.store(2000 + k, k);
    }
    itemOf(obs, 1)->type = 9;           // onto a type already stored
    itemOf(series, 2001)->type = 2009;  // the same
    EXPECT_EQ(walk(obs), (Walk{{9, 1.0}, {4, 4.0}, {9, 9.0}}));
    EXPECT_EQ(walk(series), (Walk{{2009, 1.0}, {2004, 4.0}, {2009, 9.0}}));
    EXPECT_EQ(obs.value(9), 9.0);
    EXPECT_EQ(series.value(2009), 9.0);
    EXPECT_EQ(obs.value(1), 1.0);
    EXPECT_EQ(series.value(2001), 1.0);
}

// Where a walked quantity sits, and the quantity of a slot, for each kind
// of collection.
TEST(RenamedResults, LocateAndSlotAt)
{
    ObservationQC obs;
    obs.store(29, 1.5);
    obs.store(3, 0.5);
    Quantity* q = itemOf(obs, 29);
    q->type = 2;
    std::int32_t home = -1, index = -1;
    ASSERT_TRUE(obs.locate(q, home, index));
    EXPECT_EQ(home, 29);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(obs.slotAt(29, 0), q);
    EXPECT_EQ(obs.slotAt(2, 0), nullptr);
    EXPECT_EQ(obs.slotAt(29, 1), nullptr);
    Quantity outside;
    EXPECT_FALSE(obs.locate(&outside, home, index));

    SeriesQC series;
    series.store(2019, 4.0);
    series.createMultiple(4002, 3);
    series.storeMultiple(4002, 2, 7.0);
    Quantity* m = itemOf(series, 4002);
    ASSERT_TRUE(series.locate(m, home, index));
    EXPECT_EQ(home, 4002);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(series.slotAt(4002, 2), m);
    EXPECT_EQ(series.slotAt(4002, 1), nullptr);
    ASSERT_TRUE(series.locate(itemOf(series, 2019), home, index));
    EXPECT_EQ(home, 2019);

    MatrixQC matrix;
    matrix.createStatisticMatrix(6001, 2, 2);
    matrix.statisticMatrix(6001)->storeAt(1, 0, 6001, 0.7);
    Quantity* cell = itemOf(matrix, 6001);
    ASSERT_TRUE(matrix.locate(cell, home, index));
    EXPECT_EQ(home, 6001);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(matrix.slotAt(6001, 2), cell);
    EXPECT_EQ(matrix.slotAt(6002, 0), nullptr);
}

// A stored forecast renamed to another type stays where the value arrays
// read it: the forecast array and the sum of squared errors do not change.
TEST(RenamedResults, RenamedForecastStaysInTheForecastArray)
{
    Series s;
    for (double v : {10.0, 12.0, 11.0})
        s.addObservation(v, 1);
    s.observation(1).storedResults.store(5, 1.0);  // the method's own code first
    s.observation(1).storedResults.store(29, 11.5);
    s.observation(2).storedResults.store(29, 11.25);
    const double before = s.forecastValues()[1];
    itemOf(s.observation(1).storedResults, 5)->type = 36;  // an earlier result renamed past the forecast
    s.setDirty(true, true);
    EXPECT_EQ(s.forecastValues()[1], before);
    EXPECT_EQ(s.forecastValues()[1], 11.5);
}

}  // namespace
