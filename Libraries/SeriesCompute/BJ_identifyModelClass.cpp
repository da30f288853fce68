/*
 * Identifies a seasonal ARIMA model for a series: the seasonal length S, the plain and seasonal
 * differencing orders d and D, and the moving-average and autoregressive orders q, Q, p and P. A
 * requested value is kept and a QD_COMPUTE one is derived. identify runs the steps in a fixed
 * order: the seasonal length, the differencing, which replaces the series by its differences, the
 * autocorrelations and partial autocorrelations of that result, and the orders from the spikes in
 * them. The requested* fields hold the requests, which seasonalLength may zero, and the plain
 * fields hold the results. A series that no differencing makes stationary throws unless
 * ForceThrough is set.
 */
#include "SeriesCompute/BJ_identifyModelClass.h"

#include <vector>

#include "Matrix/MVRBaseException.h"
#include "Matrix/QuantityTypes.h"
#include "SeriesCompute/BJ_identify_dDClass.h"
#include "SeriesCompute/SeriesComputePACF.h"
#include "SeriesCompute/SharedRoutines.h"

#include "SeriesCompute/SeasonalLengthDetection.h"

namespace qd {

namespace {

const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\BJ_identifyModelClass";

std::int32_t capAtTwo(std::int32_t order)
{
    return order > 2 ? 2 : order;
}

// A moving-average order from k spikes of the autocorrelations and their
// decay r: k itself below 4 spikes without decay, 1 with decay, 0 for many
// spikes without decay; at most 2.
std::int32_t movingAverageOrder(std::int32_t k, std::int32_t r)
{
    if (r == 1)
        return 1;
    // Example: k 2 with r 0 gives 2; k 3 gives 3, capped to 2; k 5 without decay gives 0.
    return capAtTwo(k < 4 ? k : 0);
}

// An autoregressive order from k spikes of the partial autocorrelations:
// 1 when they decay, else k; at most 2.
std::int32_t autoregressiveOrder(std::int32_t k, std::int32_t r)
{
    // Example: k 3 with r 0 gives 3, capped to 2; any k with r 1 gives 1.
    return capAtTwo(r == 1 ? 1 : k);
}

// One step of the combined search: d plain and D seasonal differences, and mark 1 for a candidate
// that may be kept as a restart point.
struct Candidate {
    std::int32_t d;
    std::int32_t D;
    std::int32_t mark;
};

// The order in which both differencing orders are searched; a failing
// candidate marked 1 becomes the restart point of the next ones.
const Candidate kBothOrders[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 1}, {0, 2, 0},
                                 {1, 1, 1}, {2, 1, 0}, {1, 2, 0}, {2, 2, 0}};

}  // namespace

std::int32_t detectedBoxJenkinsSeasonalLength(Series& series)
{
    std::int32_t length = 0;
    const std::int32_t status = detectSeasonalLength(series, 0, 0.4, 0.0, &length, 3.0);
    // Only a series called seasonal has a seasonal length here.
    return status == QD_SEASONALITY_FOUND ? length : 0;
}

// The working orders start as the requests; the correlation series are sized to numLagValues, or 0
// when it is negative; modelClass starts at 1.
BJ_identifyModelClass::BJ_identifyModelClass(std::int32_t S, std::int32_t d, std::int32_t D, std::int32_t q,
                                             std::int32_t Q, std::int32_t p, std::int32_t P, bool ForceThrough,
                                             std::int32_t numLagValues, Series& series)
    : requestedS(S),
      requestedd(d),
      requestedD(D),
      requestedq(q),
      requestedQ(Q),
      requestedp(p),
      requestedP(P),
      S(S),
      d(d),
      D(D),
      q(q),
      Q(Q),
      p(p),
      P(P),
      numLagValues(numLagValues),
      ForceThrough(ForceThrough),
      acfBoundary(0.0),
      series(series),
      acfSeries(numLagValues > 0 ? numLagValues : 0),
      pacfSeries(numLagValues > 0 ? numLagValues : 0),
      modelClass(1)
{
}

void BJ_identifyModelClass::identify()
{
    // The level is taken from the undifferenced values, before differencingOrders replaces them,
    // and is used by each constancy test.
    dataLevel = largestMagnitude(series.values(0), 0, series.numObservations());
    seasonalLength();
    differencingOrders();
    // Class 3 marks a seasonal model and 1 a plain one; orders reads it to decide whether Q and P
    // are searched.
    modelClass = S > 0 ? 3 : 1;
    acfSeries.clearObservations();
    pacfSeries.clearObservations();
    // d + D is the number of differences now applied to series.
    if (BJ_identify_dDClass::differencedIsConstant(series, d + D, dataLevel)) {
        // Differences that vary only by the data's rounding are constant:
        // no autocorrelation at any lag.
        for (std::int32_t lag = 1; lag <= numLagValues; ++lag)
            acfSeries.addObservation(0.0, QD_COMPUTED, FdCString());
    } else {
        autocorrelationsToSeries(series, acfSeries, QD_LAST, QD_ALL, numLagValues);
    }
    // The partial autocorrelations are derived from the autocorrelation series, so that series
    // must be filled first.
    SeriesComputePACF(acfSeries, pacfSeries, numLagValues);
    orders();
}

void BJ_identifyModelClass::seasonalLength()
{
    // Afterwards S is 0 only with D settled: a detected 0 zeroes the D, Q and P requests, and a
    // requested 0 turns a computed D into 0 and refuses a nonzero one. Q and P requests under a
    // requested 0 are checked in orders.
    const bool detected = requestedS == QD_COMPUTE;
    S = detected ? detectedBoxJenkinsSeasonalLength(series) : requestedS;
    if (S != 0)
        return;
    if (detected) {
        requestedD = 0;
        requestedQ = 0;
        requestedP = 0;
    } else if (requestedD == QD_COMPUTE) {
        requestedD = 0;
    } else if (requestedD != 0) {
        // "Seasonal parameters must be zeros because S is zero"
        qdThrow(QD_SOURCE_PATH, 112, ErrorCode::SeasonalParametersWithoutS);
    }
}

void BJ_identifyModelClass::differencingOrders()
{
    BJ_identify_dDClass state(numLagValues, S);
    state.dataLevel = dataLevel;
    d = requestedd;
    D = requestedD;
    // Both orders given: the series is differenced d times at lag 1 and D times at lag S, and only
    // tested.
    if (requestedd != QD_COMPUTE && requestedD != QD_COMPUTE) {
        for (std::int32_t i = 0; i < d; ++i)
            state.difference(series, 1);
        for (std::int32_t i = 0; i < D; ++i)
            state.difference(series, S);
        const bool stationary = state.isStationary(series, d, d + D);
        // The boundary is read after every test, so the last test run sets the boundary that
        // orders uses.
        acfBoundary = state.acfBoundary;
        if (!stationary && !ForceThrough)
            qdThrow(QD_SOURCE_PATH, 140, ErrorCode::NonStationaryAfterDifferencing);
    } else if (requestedd != QD_COMPUTE) {
        // D searched (S > 0 here): 0, 1, 2 seasonal differences.
        for (std::int32_t i = 0; i < d; ++i)
            state.difference(series, 1);
        bool found = false;
        // Each pass adds one seasonal difference to the series already differenced. Example:
        // stationary at D 1 leaves d plain differences and one seasonal difference applied, and
        // reports D 1.
        for (D = 0; D <= 2; ++D) {
            if (D > 0)
                state.difference(series, S);
            found = state.isStationary(series, d, d + D);
            acfBoundary = state.acfBoundary;
            if (found)
                break;
        }
        if (!found) {
            if (!ForceThrough)
                qdThrow(QD_SOURCE_PATH, 158, ErrorCode::NonStationaryAfterDifferencing);
            // Forced through, the series keeps both seasonal differences tried, and D reports
            // them.
            D = 2;
        }
    } else if (requestedD != QD_COMPUTE) {
        // d searched, D requested.
        if (D != 0 && S == 0)
            qdThrow(QD_SOURCE_PATH, 164, ErrorCode::SeasonalParametersWithoutS);
        for (std::int32_t i = 0; i < D; ++i)
            state.difference(series, S);
        // The series differenced D times at lag S, kept for the fallback.
        const Series seasonallyDifferenced(series);
        bool found = false;
        // Each pass adds one plain difference on top of the D seasonal ones.
        for (d = 0; d <= 2; ++d) {
            if (d > 0)
                state.difference(series, 1);
            found = state.isStationary(series, d, d + D);
            acfBoundary = state.acfBoundary;
            if (found)
                break;
        }
        if (!found) {
            if (!ForceThrough)
                qdThrow(QD_SOURCE_PATH, 180, ErrorCode::NonStationaryAfterDifferencing);
            // No d helps: keep the requested D applied, as the D search
            // does, so that the orders reported are the orders applied.
            d = 0;
            // Forced through, the loop has left d at 3 and two plain differences applied;
            // restoring the copy undoes them.
            series = seasonallyDifferenced;
            series.setDirty(true, true);
        }
    } else {
        searchBothOrders();
    }
}

// Tries the candidates of kBothOrders in order on copies, so series changes only when a winner is
// kept. Each candidate reuses earlier work: one more difference on current, or one more on the
// restart copy, or else the original differenced afresh.
void BJ_identifyModelClass::searchBothOrders()
{
    BJ_identify_dDClass state(numLagValues, S);
    state.dataLevel = dataLevel;
    const Series original(series);
    Series current(original);
    Series restart(original);
    std::int32_t currentD1 = 0, currentDS = 0, restartD1 = 0, restartDS = 0;
    bool found = false;
    std::int32_t winner = -1;
    for (std::int32_t c = 0; c < static_cast<std::int32_t>(sizeof kBothOrders / sizeof kBothOrders[0]); ++c) {
        const Candidate& cand = kBothOrders[c];
        bool throughRestart = false;
        // Traced over the table: (0,0) takes the original; (1,0) and (2,0) extend current; (0,1)
        // extends the restart copy from (0,0) at lag S; (0,2) extends current; (1,1) extends the
        // restart from (0,1); (2,1) extends current; (1,2) extends the restart from (1,1); (2,2)
        // extends current. So no candidate rebuilds from the original.
        if (cand.d == currentD1 + 1 && cand.D == currentDS) {
            state.difference(current, 1);
        } else if (cand.d == currentD1 && cand.D == currentDS + 1) {
            state.difference(current, S);
        } else if ((cand.d == restartD1 + 1 && cand.D == restartDS) ||
                   (cand.d == restartD1 && cand.D == restartDS + 1)) {
            state.difference(restart, cand.d > restartD1 ? 1 : S);
            restartD1 = cand.d;
            restartDS = cand.D;
            // The restart copy itself moves to the candidate, so a later candidate can extend it
            // again.
            current = restart;
            throughRestart = true;
        } else {
            current = original;
            for (std::int32_t i = 0; i < cand.d; ++i)
                state.difference(current, 1);
            for (std::int32_t i = 0; i < cand.D; ++i)
                state.difference(current, S);
        }
        currentD1 = cand.d;
        currentDS = cand.D;
        found = state.isStationary(current, cand.d, cand.d + cand.D);
        acfBoundary = state.acfBoundary;
        if (found) {
            winner = c;
            break;
        }
        // A marked candidate reached another way becomes the restart point here; one reached
        // through the restart copy already is the restart point.
        if (!throughRestart && cand.mark == 1) {
            restart = current;
            restartD1 = currentD1;
            restartDS = currentDS;
        }
    }
    if (!found) {
        if (!ForceThrough)
            qdThrow(QD_SOURCE_PATH, 236, ErrorCode::NonStationaryAfterDifferencing);
        // Forced through, the series is left as it was and both orders report 0, since only copies
        // were differenced.
        d = 0;
        D = 0;
        return;
    }
    d = kBothOrders[winner].d;
    D = kBothOrders[winner].D;
    if (d == 2 && D == 0) {
        // Two plain differences are not kept: the series stays as it was.
        d = 0;
        return;
    }
    // The winner's differences, held in current, replace the series.
    series = current;
    series.setDirty(true, true);
}

// Each requested order is kept. A computed one comes from the spikes and decay of the
// autocorrelations (q and Q) or of the partial autocorrelations (p and P), and the seasonal ones
// are 0 for a plain model.
void BJ_identifyModelClass::orders()
{
    const double b = acfBoundary;
    const std::int32_t N = numLagValues;
    std::vector<double> spikeValues;

    if (requestedq != QD_COMPUTE) {
        q = requestedq;
    } else {
        // Without the seasonal check leadingSpikes never returns -1 here; it clears spikeValues,
        // so reusing the vector for p starts from empty.
        const std::int32_t k = BJ_identify_dDClass::leadingSpikes(acfSeries, b, S, N, false, spikeValues);
        q = movingAverageOrder(k, BJ_identify_dDClass::steadyDecay(spikeValues, k));
    }

    if (requestedQ != QD_COMPUTE) {
        Q = requestedQ;
        // A nonzero seasonal order needs a seasonal length.
        if (S == 0 && Q != 0)
            qdThrow(QD_SOURCE_PATH, 270, ErrorCode::SeasonalParametersWithoutS);
    } else if (modelClass == 1) {
        Q = 0;
    } else {
        const std::int32_t k = BJ_identify_dDClass::seasonalSpikes(acfSeries, S, d, b, N);
        Q = movingAverageOrder(k, BJ_identify_dDClass::seasonalDecay(acfSeries, k, S, d, b, N));
    }

    if (requestedp != QD_COMPUTE) {
        p = requestedp;
    } else {
        const std::int32_t k = BJ_identify_dDClass::leadingSpikes(pacfSeries, b, S, N, false, spikeValues);
        p = autoregressiveOrder(k, BJ_identify_dDClass::steadyDecay(spikeValues, k));
    }

    if (requestedP != QD_COMPUTE) {
        P = requestedP;
        if (S == 0 && P != 0)
            qdThrow(QD_SOURCE_PATH, 295, ErrorCode::SeasonalParametersWithoutS);
    } else if (modelClass == 1) {
        P = 0;
    } else {
        const std::int32_t k = BJ_identify_dDClass::seasonalSpikes(pacfSeries, S, d, b, N);
        P = autoregressiveOrder(k, BJ_identify_dDClass::seasonalDecay(pacfSeries, k, S, d, b, N));
    }

    // A model with no term at all gets one autoregressive term: p 1 for a plain model, P 1 for a
    // seasonal one.
    if (p == 0 && q == 0 && P == 0 && Q == 0) {
        if (modelClass == 1)
            p = 1;
        else
            P = 1;
    }
}

}  // namespace qd
