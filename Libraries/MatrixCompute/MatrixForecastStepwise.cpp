/*
 * Fits a stepwise multiple regression of the dependent series on the matrix's other series, then
 * writes the chosen model's fitted values and forecasts back into the matrix. run first checks the
 * settings and may append a one-step lagged copy of the dependent series. bestLag then gives each
 * series the lag that maximizes its squared t statistic against the dependent, and run builds a
 * shifted matrix that pairs values by those lags. forwardSelection or backwardElimination grows or
 * shrinks the model in a work matrix, scoring series with partialF and keeping selected in step
 * with work. A final fit with forecasts is copied into the original series; run overwrites
 * selected, candidates, dependentIndex and the clamped limit members on each call.
 */
#include "MatrixCompute/MatrixForecastStepwise.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

#include "Foundation/FdExceptions.h"
#include "Matrix/MVRBaseException.h"
#include "Matrix/MatrixOpApplyMatrixForecast.h"
#include "Matrix/QuantityTypes.h"
#include "MatrixCompute/MatrixForecastMultipleRegression.h"
#include "SeriesCompute/SeriesCompute.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\MatrixCompute\\MatrixForecastStepwise";
const std::int32_t kMatrixAlgebraLine = 611;

// A copy of the values of observations first .. last of a series as
// supplied observations with empty descriptions.
void appendValues(const Series& from, Series& to, std::int32_t first, std::int32_t last)
{
    // Both ends are inclusive, so first 2 and last 4 copy three values, and first greater than
    // last copies none.
    for (std::int32_t t = first; t <= last; ++t)
        to.addObservation(from.observation(t).value, QD_SUPPLIED, FdCString());
}

// The model as a set, to notice a selection that comes back.
std::vector<std::int32_t> asSortedSet(const OrderedVector<std::int32_t>& list)
{
    // Sorting makes two models with the same series in a different entry order compare equal as
    // keys of the seen set in forwardSelection.
    std::vector<std::int32_t> set;
    for (std::uint32_t i = 0; i < list.entries(); ++i)
        set.push_back(list[i]);
    std::sort(set.begin(), set.end());
    return set;
}

// Only entry 0 of the multiple quantity type is carried over, stored into a fresh one-entry
// multiple on the target.
void copyEntry0(const SeriesQC& from, SeriesQC& to, std::int32_t type)
{
    double v = 0.0;
    from.lookupMultiple(type, 0, v);
    to.createMultiple(type, 1);
    to.storeMultiple(type, 0, v);
}
}  // namespace

// The partial F of the series at position in a fitted matrix is its squared t statistic, e.g. t =
// -2.5 gives 6.25; a series with no stored t test scores 0.
double partialF(const Matrix& matrix, std::int32_t position)
{
    double t = 0.0;
    if (matrix.series(position).storedResults.lookupMultiple(QD_T_TEST, 0, t) != QD_QUANTITY_FOUND)
        return 0.0;
    return t * t;
}

MatrixForecastStepwise::MatrixForecastStepwise(std::int32_t observationNumber, std::int32_t numHistoricalValues,
                                               std::int16_t sType, std::int32_t minNumSeries,
                                               std::int32_t maxNumSeries, double minFIn, double maxFOut,
                                               std::int32_t minLag, std::int32_t maxLag, bool needLagDependent,
                                               bool useConstTerm, std::int32_t numPeriodsToForecast,
                                               double ConfidenceLevel, bool ReplaceOutliers, bool useExistingValues,
                                               bool removeTrailingZeros)
    : observationNumber(observationNumber),
      numHistoricalValues(numHistoricalValues),
      sType(sType),
      minNumSeries(minNumSeries),
      maxNumSeries(maxNumSeries),
      minFIn(minFIn),
      maxFOut(maxFOut),
      minLag(minLag),
      maxLag(maxLag),
      needLagDependent(needLagDependent),
      useConstTerm(useConstTerm),
      numPeriodsToForecast(numPeriodsToForecast),
      ConfidenceLevel(ConfidenceLevel),
      ReplaceOutliers(ReplaceOutliers),
      useExistingValues(useExistingValues),
      removeTrailingZeros(removeTrailingZeros),
      numSeries(0),
      dependentIndex(-1),
      lagDependentIndex(-1),
      selected(),
      candidates()
{
}

MatrixForecastStepwise::~MatrixForecastStepwise() = default;

// flag is ignored; run executes inside runGuardingMatrixAlgebra under this file's source path and
// kMatrixAlgebraLine.
void MatrixForecastStepwise::compute(Matrix& matrix, std::int32_t flag)
{
    (void)flag;
    runGuardingMatrixAlgebra(QD_SOURCE_PATH, kMatrixAlgebraLine, [&] { run(matrix); });
}

bool MatrixForecastStepwise::fit(Matrix& matrix, std::int32_t last, std::int32_t count,
                                 std::int32_t laggedDependent, bool rethrow)
{
    // Every trial regression uses the current useConstTerm, forecast periods and confidence level,
    // so fits made while run holds numPeriodsToForecast at 0 produce no forecasts; laggedDependent
    // is the work position of the lagged dependent, or -1.
    MatrixForecastMultipleRegression regression(last, count, useConstTerm, numPeriodsToForecast, ConfidenceLevel,
                                                false, ReplaceOutliers, useExistingValues, false, laggedDependent);
    return runRegressionOn(matrix, regression, rethrow);
}

std::int32_t MatrixForecastStepwise::bestLag(Matrix& matrix, std::int32_t i, std::int32_t last, std::int32_t count)
{
    // With a single allowed lag there is nothing to compare, so no trial fits are made.
    if (minLag == maxLag)
        return minLag;
    // The trial matrix holds only the dependent at position 0 and series i at position 1, so
    // partialF(trial, 1) scores series i alone.
    Matrix trial;
    {
        Series dependent;
        dependent.dependenceType = QD_DEPENDENT;
        Series independent;
        independent.dependenceType = QD_INDEPENDENT;
        const std::int32_t first = last - count + 1;
        // Starting the dependent minLag later than the independent pairs y(t + minLag) with x(t);
        // e.g. first 0, last 9, minLag 1 gives dependent values 1..9 against independent 0..8.
        appendValues(matrix.series(dependentIndex), dependent, first + minLag, last);
        appendValues(matrix.series(i), independent, first, last - minLag);
        trial.addSeries(dependent);
        trial.addSeries(independent);
    }
    double best = 0.0;
    std::int32_t answer = minLag;
    if (fit(trial, QD_LAST, QD_ALL, -1))
        best = partialF(trial, 1);
    // Each further lag drops the independent's last value and the dependent's first, widening the
    // shift by one while keeping both lengths equal; at lag 2 the example pairs 2..9 with 0..7.
    for (std::int32_t lag = minLag + 1; lag <= maxLag; ++lag) {
        Series& independent = trial.series(1);
        independent.removeObservationAt(independent.numObservations() - 1);
        trial.series(0).removeObservationAt(0);
        if (fit(trial, QD_LAST, QD_ALL, -1)) {
            const double f = partialF(trial, 1);
            // Only a strictly greater score moves the answer, so ties keep the smaller lag and
            // failed fits are skipped; if every fit fails the answer stays minLag.
            if (f > best) {
                best = f;
                answer = lag;
            }
        }
    }
    return answer;
}

std::int32_t MatrixForecastStepwise::weakest(Matrix& work, bool fitted, double& score)
{
    // Starting above maxFOut lets any series scoring below maxFOut + 1 be returned; position 0,
    // the dependent, is never a choice, so -1 comes back when only the dependent is selected.
    score = maxFOut + 1.0;
    std::int32_t position = -1;
    for (std::uint32_t p = 1; p < selected.entries(); ++p) {
        // An unfitted work matrix scores every series 0, so position 1 is returned; among equal
        // scores the lower position is kept.
        const double f = fitted ? partialF(work, static_cast<std::int32_t>(p)) : 0.0;
        if (f < score) {
            score = f;
            position = static_cast<std::int32_t>(p);
        }
    }
    return position;
}

void MatrixForecastStepwise::forwardSelection(Matrix& source, Matrix& work, std::int32_t last,
                                              std::int32_t count, bool withRemoval)
{
    // seen holds every model met so far, starting with the one passed in.
    std::set<std::vector<std::int32_t>> seen;
    seen.insert(asSortedSet(selected));
    // The size counts the dependent, so maxNumSeries 3 allows at most two regressors.
    while (static_cast<std::int32_t>(selected.entries()) < maxNumSeries) {
        // Entering: the first candidate with the strictly greatest score.
        bool entered = false;
        double best = -1.0;
        std::int32_t bestPosition = -1;
        for (std::uint32_t c = 0; c < candidates.entries(); ++c) {
            // Each candidate is tried by appending it, fitting and removing it again, so work is
            // unchanged after the scan.
            work.addSeries(source.series(candidates[c]));
            const std::int32_t appended = work.numSeries() - 1;
            // A failed fit scores -2, below the starting best of -1, so that candidate can never
            // enter.
            const double score = fit(work, last, count, -1) ? partialF(work, appended) : -2.0;
            work.removeSeriesAt(appended);
            if (score > best) {
                best = score;
                bestPosition = static_cast<std::int32_t>(c);
            }
        }
        // e.g. scores 3.1 and 4.2 with minFIn 4 enter the second candidate; with minFIn 5 nothing
        // enters.
        if (bestPosition >= 0 && best >= minFIn) {
            const std::int32_t index = candidates[static_cast<std::uint32_t>(bestPosition)];
            // The series joins work and selected together, so work position p holds source series
            // selected[p]; weakest and the write-back in run rely on this.
            work.addSeries(source.series(index));
            selected.insert(index);
            candidates.removeAt(static_cast<std::uint32_t>(bestPosition));
            entered = true;
        }
        // Without removal the search ends at the first pass where nothing enters; with removal, a
        // model holding only the dependent throws StepwiseSelectedNothing before any refit.
        if (!withRemoval) {
            if (!entered)
                break;
            continue;
        }
        // Removal, after every entering step.
        if (selected.entries() < 2)
            qdThrow(QD_SOURCE_PATH, 402, ErrorCode::StepwiseSelectedNothing);
        const bool fitted = fit(work, last, count, -1);
        double score = 0.0;
        const std::int32_t position = weakest(work, fitted, score);
        bool removed = false;
        // A removed series goes back among the candidates and may enter again later, which is how
        // entering and leaving can cycle.
        if (position > 0 && score < maxFOut) {
            candidates.insert(selected[static_cast<std::uint32_t>(position)]);
            selected.removeAt(static_cast<std::uint32_t>(position));
            work.removeSeriesAt(position);
            removed = true;
        }
        // A pass that neither enters nor removes would repeat itself, so it ends the loop.
        if (!entered && !removed)
            break;
        // Entering and leaving can cycle: a model met before ends the search.
        if (!seen.insert(asSortedSet(selected)).second)
            break;
    }
}

void MatrixForecastStepwise::backwardElimination(Matrix& source, Matrix& work, std::int32_t last,
                                                 std::int32_t count)
{
    // All non-dependent series start in the model, in index order after the dependent that run
    // already placed at position 0.
    for (std::int32_t i = 0; i < source.numSeries(); ++i) {
        if (i == dependentIndex)
            continue;
        selected.insert(i);
        work.addSeries(source.series(i));
    }
    // Removal stops at minNumSeries, which counts the dependent, or when the weakest partial F is
    // not below maxFOut; e.g. maxFOut 2 with a weakest score of 2.0 keeps that series.
    while (static_cast<std::int32_t>(selected.entries()) > minNumSeries) {
        const bool fitted = fit(work, last, count, -1);
        double score = 0.0;
        const std::int32_t position = weakest(work, fitted, score);
        if (position > 0 && score < maxFOut) {
            candidates.insert(selected[static_cast<std::uint32_t>(position)]);
            selected.removeAt(static_cast<std::uint32_t>(position));
            work.removeSeriesAt(position);
        } else {
            break;
        }
    }
}

void MatrixForecastStepwise::run(Matrix& matrix)
{
    // 1. Checks and preparation.
    std::int32_t k = matrix.numSeries();
    // With needLagDependent a lone dependent is enough, because its lagged copy becomes the
    // regressor.
    if (k < (needLagDependent ? 1 : 2))
        qdThrow(QD_SOURCE_PATH, 118, ErrorCode::NotEnoughSeriesForRegression);
    // dependentSeriesIndex throws when more than one series is marked dependent, so dep is unique
    // here.
    const std::int32_t dep = matrix.dependentSeriesIndex(QD_DEPENDENT);
    if (dep < 0)
        qdThrow(QD_SOURCE_PATH, 123, ErrorCode::NoDependentSeries);
    dependentIndex = dep;
    std::int32_t last = observationNumber;
    std::int32_t n = numHistoricalValues;
    resolveRegressionRange(matrix.series(dep), last, n);
    if (numPeriodsToForecast < 0)
        qdThrow(QD_SOURCE_PATH, 137, ErrorCode::IllegalForecastPeriods);
    if (!(ConfidenceLevel >= 0.0 && ConfidenceLevel < 1.0))
        qdThrow(QD_SOURCE_PATH, 140, ErrorCode::IllegalConfidenceLevel);
    checkRegressors(matrix, dep, last, removeTrailingZeros, QD_SOURCE_PATH, 149);
    // Cleared once checkRegressors has used it, so later runs on this object pass false.
    removeTrailingZeros = false;
    lagDependentIndex = -1;
    // The lagged dependent's value at t is the dependent's value at t - 1, with the first value
    // repeated at t = 0, so 5, 7, 9 becomes 5, 5, 7.
    if (needLagDependent && matrix.series(dep).numObservations() > 1) {
        Series lagged;
        const Series& ys = matrix.series(dep);
        const std::int32_t count = ys.numObservations();
        for (std::int32_t t = -1; t < count - 1; ++t) {
            const Observation& o = ys.observation(t < 0 ? 0 : t);
            lagged.addObservation(o.value, o.originType, o.description);
        }
        lagged.setDescription(ys.description() + FdCString("(Lag)"));
        lagged.dependenceType = QD_INDEPENDENT;
        matrix.addSeries(lagged);
        lagDependentIndex = matrix.numSeries() - 1;
        k = matrix.numSeries();
    }
    numSeries = k;
    // Series counts include the dependent, so the smallest model is the dependent and one
    // regressor.
    if (minNumSeries == QD_COMPUTE || minNumSeries < 2)
        minNumSeries = 2;
    if (minNumSeries > k)
        qdThrow(QD_SOURCE_PATH, 170, ErrorCode::StepwiseMinimumSeriesTooBig);
    if (maxNumSeries == QD_COMPUTE || maxNumSeries > k)
        maxNumSeries = k;
    if (maxNumSeries < 2)
        qdThrow(QD_SOURCE_PATH, 175, ErrorCode::StepwiseMaximumSeriesTooSmall);
    if (sType == kStepwiseWithRemoval && minNumSeries > maxNumSeries)
        qdThrow(QD_SOURCE_PATH, 178, ErrorCode::StepwiseMinimumAboveMaximum);
    if (maxNumSeries > n)
        qdThrow(QD_SOURCE_PATH, 181, ErrorCode::NotEnoughObservationsForRegression);
    if (!(minFIn >= 0.0) || !(maxFOut >= 0.0))
        qdThrow(QD_SOURCE_PATH, 184, ErrorCode::NegativeStepwiseF);
    if (sType == kStepwiseWithRemoval && minFIn < maxFOut)
        qdThrow(QD_SOURCE_PATH, 187, ErrorCode::StepwiseFInAboveFOut);
    // limit is the largest lag allowed: n 20 and k 4 give 15, so a computed maxLag with minLag 0
    // becomes min(6, 15) = 6.
    const std::int32_t limit = n - k - 1;
    if (minLag == QD_COMPUTE)
        minLag = 0;
    if (maxLag == QD_COMPUTE)
        maxLag = std::min(std::max(minLag, 6), limit);
    if (minLag < 0 || maxLag < 0)
        qdThrow(QD_SOURCE_PATH, 195, ErrorCode::NegativeStepwiseLag);
    // A maxLag above limit is clipped below instead of failing, but a minLag above limit throws.
    if (minLag > maxLag || minLag > limit)
        qdThrow(QD_SOURCE_PATH, 198, ErrorCode::IllegalStepwiseLags);
    if (maxLag > limit)
        maxLag = limit;

    // 2. No forecasts while selecting.
    const std::int32_t periods = numPeriodsToForecast;
    // The caller's value is restored just before the final fit.
    numPeriodsToForecast = 0;

    // 3. Lags.
    std::vector<std::int32_t> lags(static_cast<std::size_t>(k), 0);
    std::int32_t L = 0;
    for (std::int32_t i = 0; i < k; ++i) {
        // The dependent keeps lag 0; bestLag works on the unshifted last and n, and it also runs
        // for the lagged dependent when one was added.
        const std::int32_t lag = i == dep ? 0 : bestLag(matrix, i, last, n);
        lags[static_cast<std::size_t>(i)] = lag;
        Series& s = matrix.series(i);
        s.storedResults.store(QD_REGRESSION_LAG_VALUE, lag);
        if (lag > 0) {
            char text[32];
            std::snprintf(text, sizeof text, "(Lag %ld)", static_cast<long>(lag));
            s.setDescription(s.description() + FdCString(static_cast<const char*>(text)));
        }
        // L, the largest lag, is how far the dependent is shifted in the lagged matrix.
        L = std::max(L, lag);
    }

    // 4. The lagged matrix pairs the dependent value of time t + L with the
    // value of series i at time t + L - lag_i.
    Matrix laggedMatrix;
    if (L > 0) {
        // Taking L from both last and n leaves start = last - n + 1 unchanged: last 29, n 20, L 3
        // give last 26, n 17, and start stays 10.
        last -= L;
        n -= L;
        for (std::int32_t i = 0; i < k; ++i) {
            const Series& s = matrix.series(i);
            Series shifted;
            shifted.dependenceType = s.dependenceType;
            // Series i starts at L - lag_i, e.g. L 3 and lag 1 start at observation 2, so position
            // t holds its value at t + 2; the dependent starts at L.
            appendValues(s, shifted, L - lags[static_cast<std::size_t>(i)], s.numObservations() - 1);
            laggedMatrix.addSeries(shifted);
        }
    }
    Matrix& source = L > 0 ? laggedMatrix : matrix;

    // 5. Selection.
    selected = OrderedVector<std::int32_t>();
    candidates = OrderedVector<std::int32_t>();
    selected.insert(dep);
    Matrix work;
    // work position 0 is the dependent, matching selected[0].
    work.addSeries(source.series(dep));
    work.series(0).dependenceType = QD_DEPENDENT;
    // Any other sType leaves only the dependent, which the check below rejects.
    if (sType == kStepwiseWithRemoval || sType == kForwardSelection) {
        for (std::int32_t i = 0; i < k; ++i)
            if (i != dep)
                candidates.insert(i);
        forwardSelection(source, work, last, n, sType == kStepwiseWithRemoval);
    } else if (sType == kBackwardElimination) {
        backwardElimination(source, work, last, n);
    }

    // 6. Nothing chosen.
    if (selected.entries() < 2)
        qdThrow(QD_SOURCE_PATH, 241, ErrorCode::StepwiseSelectedNothing);

    // 7. Final fit; its failure is the caller's, before anything is written
    // back.
    numPeriodsToForecast = periods;
    std::int32_t lagPosition = -1;
    if (lagDependentIndex >= 0) {
        // The lagged dependent's position in work, if it was selected, is passed to the final
        // regression as its laggedDependent.
        const std::uint32_t at = selected.index(lagDependentIndex);
        if (at != FD_NPOS)
            lagPosition = static_cast<std::int32_t>(at);
    }
    fit(work, last, n, lagPosition, true);

    // The rounding the final fit recorded with its fitted values, moved by
    // the lag as they are (made before anything is written back).
    std::shared_ptr<const FittedRounding> rounding;
    if (work.series(0).fittedRounding) {
        auto moved = std::make_shared<FittedRounding>(*work.series(0).fittedRounding);
        // Fitted values land L observations later in the original series than in work, so the
        // rounding's first index moves by L too.
        moved->first += L;
        rounding = std::move(moved);
    }
    // Every series, including those never tried, is first marked not selected; the loop below
    // marks the chosen ones again.
    for (std::int32_t i = 0; i < matrix.numSeries(); ++i)
        matrix.series(i).dependenceType = QD_REGRESSION_NOT_SELECTED;
    const std::int32_t h = numPeriodsToForecast;
    const std::int32_t start = last - n + 1;
    for (std::uint32_t p = 0; p < selected.entries(); ++p) {
        Series& m = matrix.series(selected[p]);
        const Series& w = work.series(static_cast<std::int32_t>(p));
        // The dependent's values are tagged QD_STEPWISE; each regressor uses the forecast method
        // number work recorded for it, else QD_FORECAST.
        const std::int32_t code =
            p == 0 ? QD_STEPWISE : (w.forecastMethodNumber != -1 ? w.forecastMethodNumber : QD_FORECAST);
        const std::int32_t oldCount = m.numObservations();
        // The first L observations have no pair in the lagged matrix, so they are stored with
        // their own values.
        for (std::int32_t t = start; t < start + L; ++t)
            storeRegressionValue(m, t, oldCount, code, m.observation(t).value);
        // Work index start + b maps to original index start + L + b over the n historical points
        // and h forecasts: with start 10 and L 3, work 10 goes to original 13.
        for (std::int32_t b = 0; b < n + h; ++b) {
            const std::int32_t at = start + b;
            double v = 0.0;
            // An observation without a fitted value is skipped, not given 0.
            if (at >= w.numObservations() || w.observation(at).storedResults.lookup(QD_FORECAST, v) != QD_QUANTITY_FOUND)
                continue;
            storeRegressionValue(m, start + L + b, oldCount, code, v);
        }
        // Every stored forecast in the written range is copied under QD_STEPWISE as well, stopping
        // at the series' current end.
        for (std::int32_t t = start; t < start + n + h + L && t < m.numObservations(); ++t) {
            Observation& o = m.observation(t);
            double v = 0.0;
            if (o.storedResults.lookup(QD_FORECAST, v) == QD_QUANTITY_FOUND)
                o.storedResults.store(QD_STEPWISE, v);
        }
        if (p == 0) {
            m.fittedRounding = rounding;
            m.dependenceType = QD_DEPENDENT;
            m.storedResults.store(QD_F_TEST, w.storedResults.value(QD_F_TEST));
            // Forecast j's confidence interval sits at work index last + j and at original index
            // last + j + L.
            for (std::int32_t j = 1; j <= h; ++j)
                m.observation(last + j + L)
                    .storedResults.store(QD_CONFIDENCE_INTERVAL,
                                         w.observation(last + j).storedResults.value(QD_CONFIDENCE_INTERVAL));
        } else {
            m.dependenceType = QD_REGRESSION_SELECTED;
            m.storedResults.store(QD_REGRESSION_ELASTICITY, w.storedResults.value(QD_REGRESSION_ELASTICITY));
        }
        m.storedResults.store(QD_BETA, w.storedResults.value(QD_BETA));
        m.storedResults.store(QD_REGRESSION_STANDARD_ERROR, w.storedResults.value(QD_REGRESSION_STANDARD_ERROR));
        // Only the first t-test entry is carried to the original series.
        copyEntry0(w.storedResults, m.storedResults, QD_T_TEST);
        m.setDirty(true, true);
    }

    // 8. Method record.
    matrix.recordForecastMethod(QD_STEPWISE);
    Series& ys = matrix.series(dep);
    ys.recordForecastMethod(QD_STEPWISE);
}

}  // namespace qd
