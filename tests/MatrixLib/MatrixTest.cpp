// Matrices, their operations, and the identities that handles use.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

#include "Matrix/Matrix.h"
#include "Matrix/QuantityTypes.h"
#include "Matrix/Snapshot.h"
#include "TestSupport.h"

using namespace qd;

namespace {

// Source tag that EXPECT_MVR expects for errors raised by the matrix code itself; the tests below
// show that errors passed up from series code carry other tags.
const char* const MATRIX_FILE = "Libraries\\MatrixLib\\Matrix";

// Reads the values in observation order, so a whole series can be compared in one EXPECT_EQ; an
// empty series gives an empty vector.
std::vector<double> valuesOf(const Series& s)
{
    std::vector<double> v;
    for (std::int32_t i = 0; i < s.numObservations(); ++i)
        v.push_back(s.observation(i).value);
    return v;
}

// Series j is built from rows[j]. The seriesAt call makes sure an empty row still creates its
// series, because the inner loop, and with it addObservation, never runs for that row.
void fill(Matrix& m, const std::vector<std::vector<double>>& rows)
{
    for (std::size_t j = 0; j < rows.size(); ++j) {
        m.seriesAt(static_cast<std::int32_t>(j));
        for (double v : rows[j])
            m.addObservation(static_cast<std::int32_t>(j), v, QD_SUPPLIED, FdCString());
    }
}

// An operation that only counts how often it was applied, so the apply tests can see whether the
// matrix handed itself over or refused first.
class CountingOp : public MatrixOp {
public:
    void apply(Matrix&) override { ++applied; }
    int applied = 0;
};

TEST(Matrix, Defaults)
{
    Matrix m;
    EXPECT_EQ(m.description().length(), 0u);
    EXPECT_EQ(m.numSeries(), 0);
    EXPECT_EQ(m.forecastMethodNumber, -1);
    EXPECT_EQ(m.seasonalLength, 0);
    EXPECT_EQ(m.decompositionType, 0);
    // count(-1) is read throughout these tests as the number of all stored results, here none.
    EXPECT_EQ(m.storedResults.count(-1), 0);
    EXPECT_FALSE(m.isRectangular());
}

TEST(Matrix, SeriesAtGrowsOnDemand)
{
    Matrix m;
    // On an empty matrix, seriesAt(2) appends series 0 to 2 and returns the last one. The
    // reference matches series(2) only while nothing grows the array.
    Series& third = m.seriesAt(2);
    EXPECT_EQ(m.numSeries(), 3);
    EXPECT_EQ(&third, &m.series(2));
    EXPECT_EQ(third.forecastMethodNumber, -1);
    // A negative index raises an error instead of growing. The count is still 3 afterwards, so the
    // check comes before anything is appended.
    EXPECT_MVR(m.seriesAt(-1), 3000, MATRIX_FILE, 208);
    EXPECT_EQ(m.numSeries(), 3);
    // series() only reads: it never grows, and an index past the end fails with the index and the
    // size.
    EXPECT_INDEX_ERROR(m.series(3), 3, 3);
    // The index -1 is reported as 4294967295, its value as an unsigned 32-bit number, so negatives
    // fail the same upper-bound check.
    EXPECT_INDEX_ERROR(m.series(-1), 4294967295u, 3);
    // A single call grows the matrix from 3 to 200 series, and the new ones start empty.
    m.seriesAt(199);
    EXPECT_EQ(m.numSeries(), 200);
    EXPECT_EQ(m.series(199).numObservations(), 0);
}

TEST(Matrix, AddObservationAndAppendToSeries)
{
    Matrix m;
    // Adding to series 1 of an empty matrix also creates series 0, which stays empty.
    m.addObservation(1, 5.0, QD_SUPPLIED, FdCString("a"));
    ASSERT_EQ(m.numSeries(), 2);
    EXPECT_EQ(m.series(0).numObservations(), 0);
    ASSERT_EQ(m.series(1).numObservations(), 1);
    EXPECT_EQ(m.series(1).observation(0).value, 5.0);
    EXPECT_EQ(std::string(m.series(1).observation(0).description.data()), "a");
    // The refused negative index leaves the matrix with its 2 series.
    EXPECT_INDEX_ERROR(m.addObservation(-1, 1.0, QD_SUPPLIED, FdCString()), 4294967295u, 2);
    EXPECT_EQ(m.numSeries(), 2);

    // The source gets a stored result and an identity, so the copies show what travels with an
    // observation: the result does, the identity does not.
    m.series(1).observation(0).storedResults.store(29, 6.0);
    m.series(1).observation(0).ensureIdentity();
    // Copying an observation of the matrix into a series that must first be
    // appended (the source moves while the matrix grows).
    for (int j = 2; j < 70; ++j)
        m.appendToSeries(j, m.series(1).observation(0));
    EXPECT_EQ(m.numSeries(), 70);
    EXPECT_EQ(m.series(69).observation(0).storedResults.value(29), 6.0);
    EXPECT_EQ(m.series(69).observation(0).identity(), 0u);  // a new element
    // ControlMatrix forwards addObservation to its matrix member, which grows on demand in the
    // same way.
    ControlMatrix control;
    control.addObservation(0, 2.5, QD_SUPPLIED, FdCString());
    EXPECT_EQ(control.matrix.series(0).observation(0).value, 2.5);
}

TEST(Matrix, AddSeriesCopiesEvenItsOwnSeriesWhileGrowing)
{
    Matrix m;
    fill(m, {{1, 2, 3}});
    // Building the value array and storing a cached statistic dirties nothing in the source. The
    // copies below must start with neither.
    m.series(0).values();
    m.series(0).valueCache.cachedStatistics.store(2019, 2.0);
    for (int j = 1; j < 130; ++j)
        m.addSeries(m.series(0));
    EXPECT_EQ(m.numSeries(), 130);
    EXPECT_EQ(valuesOf(m.series(129)), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(m.series(129).valueCache.cachedStatistics.count(-1), 0);
    EXPECT_TRUE(m.series(129).valueCache.valuesDirty());
    // Each copy's cache points at its own series, not at the source.
    EXPECT_EQ(m.series(129).valueCache.owner(), &m.series(129));
}

TEST(Matrix, ReplaceSeriesAt)
{
    Matrix m;
    fill(m, {{1}});
    Series s;
    s.addObservation(7.0, QD_SUPPLIED);
    s.dependenceType = QD_INDEPENDENT;
    // Index 2 is past the end, so the matrix first grows to 3 series. The copy includes
    // dependenceType as well as the observations.
    m.replaceSeriesAt(2, s);
    EXPECT_EQ(m.numSeries(), 3);
    EXPECT_EQ(valuesOf(m.series(2)), (std::vector<double>{7}));
    EXPECT_EQ(m.series(2).dependenceType, QD_INDEPENDENT);
    m.replaceSeriesAt(0, m.series(2));
    EXPECT_EQ(valuesOf(m.series(0)), (std::vector<double>{7}));
    // Index 100 forces reallocation while the source, series 0, lives in that same array.
    m.replaceSeriesAt(100, m.series(0));  // the source moves while growing
    EXPECT_EQ(valuesOf(m.series(100)), (std::vector<double>{7}));
    EXPECT_MVR(m.replaceSeriesAt(-1, s), 3000, MATRIX_FILE, 527);
}

TEST(Matrix, DependentSeriesIndex)
{
    Matrix m;
    // Three empty rows still give three series, through fill's seriesAt call.
    fill(m, {{}, {}, {}});
    m.series(0).dependenceType = 2;
    m.series(1).dependenceType = 1;
    m.series(2).dependenceType = 2;
    // Only series 1 has dependence type 1, so its index is returned.
    EXPECT_EQ(m.dependentSeriesIndex(1), 1);
    EXPECT_EQ(m.dependentSeriesIndex(9), -1);
    // Two series have type 2. The lookup raises an error instead of picking either one.
    EXPECT_MVR(m.dependentSeriesIndex(2), 3017, MATRIX_FILE, 518);
}

TEST(Matrix, ApplyAndApplyRectangular)
{
    CountingOp op;
    Matrix empty;
    // On an empty matrix, neither call runs the operation, and applyRectangular raises no error.
    empty.apply(op);
    empty.applyRectangular(op);
    EXPECT_EQ(op.applied, 0);

    Matrix ragged;
    fill(ragged, {{1, 2, 3}, {1, 2, 3, 4}});
    EXPECT_FALSE(ragged.isRectangular());
    // A ragged matrix is refused before the operation runs. apply below does not check the shape
    // and runs it once.
    EXPECT_MVR(ragged.applyRectangular(op), 2000, MATRIX_FILE, 470);
    EXPECT_EQ(op.applied, 0);
    ragged.apply(op);
    EXPECT_EQ(op.applied, 1);

    Matrix square;
    fill(square, {{1, 2}, {3, 4}});
    EXPECT_TRUE(square.isRectangular());
    square.applyRectangular(op);
    EXPECT_EQ(op.applied, 2);
}

TEST(Matrix, RemoveAllObservationsAtChecksEverySeriesFirst)
{
    Matrix m;
    fill(m, {{1, 2, 3, 4, 5}, {1, 2}});
    // Index 2 exists in series 0 but not in series 1. The refusal comes from the series check, and
    // series 0 below still has 5 observations, so no series is changed before every series passes.
    EXPECT_MVR(m.removeAllObservationsAt(2), 3006, "INCLUDE\\Matrix/Series", 178);
    EXPECT_EQ(m.series(0).numObservations(), 5);  // no series lost anything
    EXPECT_MVR(m.removeAllObservationsAt(-1), 3000, MATRIX_FILE, 247);
    // Index 5 is past series 0's last index, and this time the matrix itself refuses it.
    EXPECT_MVR(m.removeAllObservationsAt(5), 3006, MATRIX_FILE, 251);
    m.series(0).values();
    // The observation at index 1 leaves every series. Series 0's value array, built just before,
    // is marked stale.
    m.removeAllObservationsAt(1);
    EXPECT_EQ(valuesOf(m.series(0)), (std::vector<double>{1, 3, 4, 5}));
    EXPECT_EQ(valuesOf(m.series(1)), (std::vector<double>{1}));
    EXPECT_TRUE(m.series(0).valueCache.valuesDirty());
    Matrix empty;
    // An empty matrix reports an index error with index 0 and size 0.
    EXPECT_INDEX_ERROR(empty.removeAllObservationsAt(0), 0, 0);
}

TEST(Matrix, RemoveSeriesAtAndRemoveAll)
{
    Matrix m;
    fill(m, {{1}});
    // With one series, index 1 is past the end and -1 is negative. Each gets its own error, and
    // the series stays.
    EXPECT_MVR(m.removeSeriesAt(1), 3006, MATRIX_FILE, 267);
    EXPECT_MVR(m.removeSeriesAt(-1), 3000, MATRIX_FILE, 263);
    m.removeSeriesAt(0);
    EXPECT_EQ(m.numSeries(), 0);

    fill(m, {{1, 2}, {3}, {4}});
    // Removing the first series shifts the others down by one.
    m.removeSeriesAt(0);
    EXPECT_EQ(valuesOf(m.series(0)), (std::vector<double>{3}));
    EXPECT_EQ(valuesOf(m.series(1)), (std::vector<double>{4}));

    m.setDescription("desc");
    m.decompositionType = 2;
    m.forecastMethodNumber = 11;
    m.seasonalLength = 4;
    m.storedResults.createStatisticMatrix(6000, 1, 1);
    // removeAll drops the series, resets forecastMethodNumber and seasonalLength, and removes the
    // statistic matrix. The description and decompositionType are kept.
    m.removeAll();
    EXPECT_EQ(m.numSeries(), 0);
    EXPECT_EQ(m.forecastMethodNumber, -1);
    EXPECT_EQ(m.seasonalLength, 0);
    EXPECT_EQ(m.decompositionType, 2);
    EXPECT_EQ(std::string(m.description().data()), "desc");
    EXPECT_EQ(m.storedResults.statisticMatrix(6000), nullptr);
}

TEST(Matrix, RemoveAllCalculationsAndForwards)
{
    Matrix m;
    fill(m, {{3, 0, 4, 0}, {0, 5, 0, 7}});
    // The appended computed observation is dropped by removeAllCalculations, which also resets the
    // forecast method.
    m.series(0).addObservation(9.0, QD_COMPUTED);
    m.forecastMethodNumber = 12;
    m.removeAllCalculations();
    EXPECT_EQ(m.series(0).numObservations(), 4);
    EXPECT_EQ(m.forecastMethodNumber, -1);

    // With the arguments -2 and -1 the whole series is checked and zeros are removed, in each
    // series.
    m.removeMissingValues(-2, -1, 0.0, 0.0);
    EXPECT_EQ(valuesOf(m.series(0)), (std::vector<double>{3, 4}));
    EXPECT_EQ(valuesOf(m.series(1)), (std::vector<double>{5, 7}));

    // Only the ceiling 4.5 is in force. Series 1's second value, 7, is stored clamped to 4.5 under
    // type 29, and the value itself stays.
    m.rangeForecast(false, false, true, 4.5, false, 0.0);
    EXPECT_EQ(m.series(1).observation(1).storedResults.value(29), 4.5);
    // setDirty sets both flags on every series' cache.
    m.setDirty(false, false);
    EXPECT_FALSE(m.series(1).valueCache.valuesDirty());
    m.setDirty(true, true);
    EXPECT_TRUE(m.series(1).valueCache.forecastsDirty());

    // An exception from one series ends the forward; earlier series keep
    // their changes.
    Matrix r;
    fill(r, {{0, 1}, {0}});
    EXPECT_MVR(r.removeMissingValues(1, 2, 0.0, 0.0), 3006, "INCLUDE\\SeriesCompute/SeriesCompute", 145);
    // Series 0 had already lost its zero before series 1, with one observation, failed the range
    // check.
    EXPECT_EQ(valuesOf(r.series(0)), (std::vector<double>{1}));
}

TEST(Matrix, ReserveFollowsItsRule)
{
    Matrix m;
    fill(m, {{1}, {2}});
    // Reserving 64, then 100, then a smaller 1 must not disturb the stored series. Growing to 100
    // series afterwards still leaves series 1 with its value 2.
    m.reserve(64);
    m.reserve(100);
    m.reserve(1);
    for (int j = 2; j < 100; ++j)
        m.seriesAt(j);
    EXPECT_EQ(valuesOf(m.series(1)), (std::vector<double>{2}));
}

// ---- identities: how handed-out objects find their element again ----

TEST(Identity, SeriesAreFoundAfterTheMatrixChanges)
{
    Matrix m;
    fill(m, {{1}, {2}, {3}});
    // fill gives every series a nonzero identity, distinct from the others.
    const std::uint64_t second = m.series(1).identity();
    const std::uint64_t third = m.series(2).identity();
    EXPECT_NE(second, 0u);
    EXPECT_NE(second, third);
    // findSeries returns the index where the identity now sits. The second argument is the
    // expected place, and the next calls show it may be wrong.
    EXPECT_EQ(m.findSeries(second, 1), 1);

    m.removeSeriesAt(0);  // everything moves down
    // The guess 1 is now wrong, yet the series is found at its new index 0.
    EXPECT_EQ(m.findSeries(second, 1), 0);
    EXPECT_EQ(valuesOf(m.series(m.findSeries(third, 2))), (std::vector<double>{3}));

    for (int j = 0; j < 500; ++j)  // the array is reallocated several times
        m.addObservation(j + 2, j, QD_SUPPLIED, FdCString());
    // 500 additions reallocate the series array, and the identities still lead to the same series.
    EXPECT_EQ(m.findSeries(second, 0), 0);
    EXPECT_EQ(m.findSeries(third, 1), 1);

    Series replacement;
    replacement.addObservation(42.0, QD_SUPPLIED);
    m.replaceSeriesAt(0, replacement);  // replaced contents, same series
    EXPECT_EQ(m.findSeries(second, 0), 0);
    EXPECT_EQ(valuesOf(m.series(0)), (std::vector<double>{42}));

    m.addSeries(m.series(0));  // a copy is a new series
    EXPECT_EQ(m.series(m.numSeries() - 1).currentIdentity(), 0u);

    m.removeSeriesAt(0);
    // The removed series is no longer found, and identity 0 never matches anything.
    EXPECT_EQ(m.findSeries(second, 0), -1);
    EXPECT_EQ(m.findSeries(0, 0), -1);
    m.removeAll();
    EXPECT_EQ(m.findSeries(third, 0), -1);
}

TEST(Identity, ObservationsAreFoundAfterTheSeriesChanges)
{
    Series s;
    for (int i = 0; i < 5; ++i)
        s.addObservation(i, i < 3 ? QD_SUPPLIED : QD_COMPUTED);
    // ensureIdentity returns the same identity on a second call instead of assigning a new one.
    const std::uint64_t two = s.observation(2).ensureIdentity();
    const std::uint64_t four = s.observation(4).ensureIdentity();
    EXPECT_EQ(s.observation(2).ensureIdentity(), two);

    s.removeObservationAt(0);
    // After observation 0 is removed, the one with identity two is found at index 1, though the
    // guess was 2.
    EXPECT_EQ(s.findObservation(two, 2), 1);
    for (int i = 0; i < 300; ++i)
        s.addObservation(100 + i, QD_SUPPLIED);
    EXPECT_EQ(s.findObservation(two, 1), 1);

    s.observation(1).value = 0.0;
    s.removeMissingValues(-2, -1, -0.5, 0.5);  // drops the 0.0 and rebuilds the series
    // The rebuild dropped the observation holding 0.0, so its identity is gone. The one with
    // identity four moved from index 3 to 2.
    EXPECT_EQ(s.findObservation(two, 1), -1);
    EXPECT_EQ(s.findObservation(four, 3), 2);  // kept by the rebuild

    // Unlike addSeries on a matrix, copying a series keeps its observations' identities, so the
    // copy finds four at index 2.
    Series copy(s);  // a copied series keeps its observations' identities
    EXPECT_EQ(copy.findObservation(four, 0), 2);
    s.removeAllCalculations();  // the computed observation goes
    // Observation 4 was added as computed, so removeAllCalculations removes it and its identity
    // with it.
    EXPECT_EQ(s.findObservation(four, 2), -1);
}

TEST(Identity, SurvivesWorkingOnACopyAndAssigningBack)
{
    Matrix m;
    fill(m, {{1, 2, 3}});
    const std::uint64_t seriesId = m.series(0).identity();
    const std::uint64_t obsId = m.series(0).observation(2).ensureIdentity();
    // The usual edit cycle: copy the series, change the copy, assign it back. Both the series
    // identity and the observation identity must still be found afterwards.
    Series working(m.series(0));
    working.observation(2).value = 30.0;
    m.series(0) = working;
    ASSERT_EQ(m.findSeries(seriesId, 0), 0);
    const std::int32_t i = m.series(0).findObservation(obsId, 0);
    ASSERT_EQ(i, 2);
    EXPECT_EQ(m.series(0).observation(i).value, 30.0);
}

}  // namespace

// What a failed call gives back: a call on a matrix puts every series back
// on any failure (a later series' refusal included), so the series the work
// changed before it keep nothing of it; a call on one series puts it back
// only when memory ran out and otherwise keeps what the work did.
TEST(Snapshot, AMatrixCallGivesBackEverySeriesOnAnyFailure)
{
    // raise throws one kind of failure. outOfMemory tells whether a call on a single series is
    // expected to restore that series.
    struct Failure {
        const char* label;
        void (*raise)();
        bool outOfMemory;
    };
    // Two entries count as lack of memory: std::bad_alloc and the library's OutOfMemory code. The
    // other two are ordinary failures.
    const Failure failures[] = {
        {"a refused value", [] { qdThrow("test", 1, ErrorCode::NotMultiplicativeData); }, false},
        {"another exception", [] { throw std::runtime_error("other"); }, false},
        {"std::bad_alloc", [] { throw std::bad_alloc(); }, true},
        {"code 3", [] { qdThrow("test", 1, ErrorCode::OutOfMemory); }, true},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.label);
        Matrix m;
        fill(m, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
        // Series 1 starts with a mean of 5.0, so the check below can tell a restored result from a
        // cleared one.
        m.series(1).storedResults.store(QD_MEAN, 5.0);
        const std::uint64_t first = m.series(0).identity();
        const std::int32_t method = m.series(0).forecastMethodNumber;
        // Series 0 and 1 receive results and a forecast period; series 2
        // fails.
        EXPECT_ANY_THROW(allOrNothing(m, [&] {
            for (std::int32_t j = 0; j < 2; ++j) {
                Series& s = m.series(j);
                s.addObservation(0.0, QD_COMPUTED, FdCString("0"));
                s.storedResults.store(QD_MEAN, 9.0);
                s.observation(0).storedResults.store(QD_FORECAST, 1.5);
                s.forecastMethodNumber = QD_HOLT_WINTERS;
            }
            // The failure comes after series 0 and 1 were changed. Series 2, never touched, stands
            // for the later series that refuses.
            f.raise();
        }));
        // Every series is back to 3 observations, its previous mean, no stored forecast and the
        // starting method, whichever failure was raised.
        for (std::int32_t j = 0; j < 3; ++j) {
            const Series& s = m.series(j);
            EXPECT_EQ(3, s.numObservations()) << j;
            EXPECT_EQ(j == 1 ? 5.0 : 0.0, s.storedResults.value(QD_MEAN)) << j;
            EXPECT_EQ(0.0, s.observation(0).storedResults.value(QD_FORECAST)) << j;
            EXPECT_EQ(method, s.forecastMethodNumber) << j;
        }
        // Restoring series 0 keeps its identity, so handles to it stay valid.
        EXPECT_EQ(first, m.series(0).currentIdentity());

        // On one series only a lack of memory gives the series back.
        Series& s = m.series(0);
        EXPECT_ANY_THROW(allOrNothing(s, [&] {
            s.addObservation(0.0, QD_COMPUTED, FdCString("0"));
            f.raise();
        }));
        // Three observations mean the series was restored. Four mean the added observation stayed.
        EXPECT_EQ(f.outOfMemory ? 3 : 4, s.numObservations());
    }
}
