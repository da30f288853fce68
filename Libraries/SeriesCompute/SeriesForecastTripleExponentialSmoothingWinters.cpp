/*
 * Holt-Winters seasonal smoothing in additive or multiplicative form. compute checks the arguments
 * and then takes one of three routes. Given final level, trend and factors are projected directly
 * (zero demand). A season length of 0 goes to Holt's double smoothing. Otherwise runNormal picks
 * the form, fits each constant marked for computing by minimising the sum of squared errors one
 * constant at a time, and runs a last pass that writes fitted values and forecasts. Every pass
 * first derives starting level, trend and factors by smoothing backwards from the last
 * observation, then smooths forwards from the start, using members that runNormal sets before any
 * pass.
 */
#include "SeriesCompute/SeriesForecastTripleExponentialSmoothingWinters.h"

#include <cmath>
#include <limits>

#include "Matrix/MVRBaseException.h"
#include "Matrix/StoredValueCheck.h"
#include "Matrix/QuantityTypes.h"
#include "SeriesCompute/Minimizer.h"
#include "SeriesCompute/SeasonalLengthDetection.h"
#include "SeriesCompute/SeriesForecastDoubleExponentialSmoothingHolt.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/SmoothingSupport.h"
#include "SeriesCompute/WorkCount.h"

namespace qd {

namespace {

const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesForecastTripleExponentialSmoothingWinters";
// Tolerance handed to the one-dimensional minimiser for each constant.
const double kFitTolerance = 0.01;
// Fitting stops once every fitted constant moves by at most this much between two passes.
const double kConverged = 0.005;
const int kMaxPasses = 11;
// The score of a multiplicative trial whose fitted values or factors are
// not all positive: worse than every sum of squared errors, at any unit.
const double kRejected = std::numeric_limits<double>::infinity();

// Selects which constant evaluate overwrites with the minimiser's trial value.
enum Constant : std::int32_t { ALPHA = 0, BETA = 1, GAMMA = 2 };
// Any nonzero decompType other than these two makes runNormal fit both forms and keep the better
// one.
const std::int32_t QD_ADDITIVE_DECOMP = 1;
const std::int32_t QD_MULTIPLICATIVE_DECOMP = 2;

}  // namespace

// Keeps a second copy of each constant: alpha, beta and gamma are overwritten during fitting, and
// fit always restarts from the constructor copies.
SeriesForecastTripleExponentialSmoothingWinters::SeriesForecastTripleExponentialSmoothingWinters(
    std::int32_t observationNumber, std::int32_t seasonalityLength, std::int32_t numPeriodsToForecast, double alpha,
    double beta, double gamma, std::int32_t decompType, bool zeroDemand, double finalLevelValue,
    double finalTrendValue, const double* seasonalIndexValues)
    : observationNumber(observationNumber),
      seasonalityLength(seasonalityLength),
      numPeriodsToForecast(numPeriodsToForecast),
      alpha(alpha),
      beta(beta),
      gamma(gamma),
      decompType(decompType),
      zeroDemand(zeroDemand),
      finalLevelValue(finalLevelValue),
      finalTrendValue(finalTrendValue),
      seasonalIndexValues(seasonalIndexValues),
      constructorAlpha_(alpha),
      constructorBeta_(beta),
      constructorGamma_(gamma)
{
}

// The season of observation t: (t - start) mod L, never negative (t may lie
// before the start when the start is later than count - L).
std::int32_t SeriesForecastTripleExponentialSmoothingWinters::season(std::int32_t t) const
{
    // Example: start 3, length 4, t 1 gives -2 % 4 = -2 in C++, so 2 is returned.
    const std::int32_t r = (t - start_) % length_;
    return r < 0 ? r + length_ : r;
}

void SeriesForecastTripleExponentialSmoothingWinters::initialise()
{
    // Seeds starting level, trend and factors for the current constants by running the recurrences
    // backwards from the last observation to the start.
    const std::int32_t m = start_;
    const std::int32_t e = observationCount_ - 1;
    const std::int32_t len = length_;
    const double* y = values_;
    if (multiplicative_) {
        // Multiplicative factors start neutral at 1. Additive ones start at each of the last len
        // observations' deviation from the mean of start..end; len consecutive t give each season
        // exactly one.
        factors_.assign(static_cast<std::size_t>(len), 1.0);
    } else {
        factors_.assign(static_cast<std::size_t>(len), 0.0);
        double sum = 0.0;
        for (std::int32_t t = m; t <= e; ++t)
            sum += y[t];
        const double mean = sum / (e - m + 1);
        for (std::int32_t t = e; t >= e - len + 1; --t)
            factors_[season(t)] = y[t] - mean;
    }

    // Smoothed backwards from the end.
    const double last = factors_[season(e)];
    // Level at the end: the last value with its factor removed. A factor within 1e-12 of zero is
    // not divided by, and the value is taken as it is.
    double a = 0.0;
    if (!multiplicative_)
        a = y[e] - last;
    else if (std::fabs(last) <= 1e-12)
        a = y[e];
    else
        a = y[e] / last;
    double b = 0.0;
    // The season of t, followed down without a division per step.
    std::int32_t place = season(e);
    for (std::int32_t t = e - 1; t >= m; --t) {
        // Steps the season down by one with wrap-around, matching season(t) without the modulo.
        place = place == 0 ? len - 1 : place - 1;
        double& s = factors_[static_cast<std::size_t>(place)];
        double next = a;
        // When the factor is near zero in the multiplicative form, next stays a and the level is
        // carried over unchanged.
        if (!multiplicative_)
            next = alpha * (y[t] - s) + (1.0 - alpha) * (a + b);
        else if (std::fabs(s) > 1e-12)
            next = alpha * (y[t] / s) + (1.0 - alpha) * (a + b);
        b = gamma * (next - a) + (1.0 - gamma) * b;
        if (!multiplicative_)
            s = beta * (y[t] - next) + (1.0 - beta) * s;
        else if (std::fabs(next) > 1e-12 * magnitude_)
            s = beta * (y[t] / next) + (1.0 - beta) * s;
        a = next;
    }
    // b was measured running backwards in time, so the forward starting trend is its negation.
    initialLevel_ = a;
    initialTrend_ = -b;
    // Snapshot before the forward pass changes factors_ in place; storeResults reports it,
    // normalised, as the initial indexes.
    initialFactors_ = factors_;
}

double SeriesForecastTripleExponentialSmoothingWinters::pass(std::int32_t h)
{
    const double parameters[3] = {alpha, beta, gamma};
    noteWork(WorkKind::Winters, values_ + start_, observationCount_ - start_, length_, multiplicative_ ? 1 : 0,
             parameters, 3);
    // Rerun every pass: the forward loop updates factors_ in place, and the seeds depend on the
    // current constants.
    initialise();
    const std::int32_t m = start_;
    const std::int32_t e = observationCount_ - 1;
    const double* y = values_;
    double a = initialLevel_;
    double b = initialTrend_;
    double sse = 0.0;
    nonPositiveForecast_ = false;
    // The season of t (0 at the start), followed up without a division.
    std::int32_t place = 0;
    for (std::int32_t t = m; t <= e; ++t, place = place + 1 == length_ ? 0 : place + 1) {
        double& s = factors_[static_cast<std::size_t>(place)];
        double next = 0.0;
        if (multiplicative_) {
            // One-step forecast from the previous level plus trend and this season's factor from
            // one season earlier.
            forecasts_[t] = (a + b) * s;
            // When the factor is below 1e-6, next stays 0.0 instead of dividing.
            if (!(std::fabs(s) < 1e-6))
                next = alpha * (y[t] / s) + (1.0 - alpha) * (a + b);
        } else {
            forecasts_[t] = (a + b) + s;
            next = alpha * (y[t] - s) + (1.0 - alpha) * (a + b);
        }
        const double error = y[t] - forecasts_[t];
        sse += error * error;
        // Flags the trial for rejection by passError in the multiplicative form.
        if (forecasts_[t] <= 0.0)
            nonPositiveForecast_ = true;
        b = gamma * (next - a) + (1.0 - gamma) * b;
        if (multiplicative_)
            s = std::fabs(next) < 1e-6 * magnitude_ ? 0.0 : beta * (y[t] / next) + (1.0 - beta) * s;
        else
            s = beta * (y[t] - next) + (1.0 - beta) * s;
        a = next;
    }
    level_ = a;
    trend_ = b;
    // k steps ahead use level + k*trend with that period's season. Example: start 0, length 4, e
    // 9: k 1 reads factors_[season(10)] = factors_[2].
    for (std::int32_t k = 1; k <= h; ++k) {
        const double s = factors_[season(e + k)];
        const double f = multiplicative_ ? (a + k * b) * s : (a + k * b) + s;
        forecasts_[e + k] = f;
        values_[e + k] = f;
    }
    return sse;
}

double SeriesForecastTripleExponentialSmoothingWinters::passError()
{
    // No horizon, only the fit; the cached sum of squared errors is dropped because the fitted
    // values have just changed.
    const double sse = pass(0);
    removeCachedStatistic(*series_, QD_SUM_SQUARED_ERROR);
    if (multiplicative_) {
        // A multiplicative fit with any non-positive forecast or factor scores infinity, so the
        // minimiser moves away from it.
        if (nonPositiveForecast_)
            return kRejected;
        for (double s : factors_) {
            if (s <= 0.0)
                return kRejected;
        }
    }
    return sse;
}

double SeriesForecastTripleExponentialSmoothingWinters::evaluate(double x)
{
    // One trial of the constant being fitted. The guards put all three constants back afterwards,
    // so a trial value never outlives its evaluation.
    const RestoreOnExit<double> keepAlpha(alpha);
    const RestoreOnExit<double> keepBeta(beta);
    const RestoreOnExit<double> keepGamma(gamma);
    if (fittedParameter == ALPHA)
        alpha = x;
    else if (fittedParameter == BETA)
        beta = x;
    else
        gamma = x;
    return passError();
}

// Fits the constants asked for in one form, starting from the given ones;
// returns the form's sum of squared errors at the constants found.
double SeriesForecastTripleExponentialSmoothingWinters::fit(bool multiplicative)
{
    multiplicative_ = multiplicative;
    alpha = constructorAlpha_;
    beta = constructorBeta_;
    gamma = constructorGamma_;
    const bool fitAlpha = isComputeSentinel(constructorAlpha_);
    const bool fitBeta = isComputeSentinel(constructorBeta_);
    const bool fitGamma = isComputeSentinel(constructorGamma_);
    // Nothing marked for computing: the constants are only scored.
    if (!fitAlpha && !fitBeta && !fitGamma)
        return passError();

    // Minimises over [0, 1] with the other constants held fixed and stores the minimiser's result
    // in the constant.
    const auto minimise = [this](std::int32_t which, double& constant) {
        fittedParameter = which;
        double x = 0.0;
        minimizeOverInterval(*this, 0.0, 1.0, kFitTolerance, x);
        constant = x;
    };
    // Cyclic search: in each pass beta, then alpha, then gamma is minimised, for at most
    // kMaxPasses passes.
    for (int p = 1; p <= kMaxPasses; ++p) {
        const double previousAlpha = alpha;
        const double previousBeta = beta;
        const double previousGamma = gamma;
        // First-pass starting guesses: alpha 0.2 only when beta is fitted too, and gamma 0.05.
        // These matter because beta is minimised first with them in place.
        if (p == 1) {
            if (fitBeta && fitAlpha)
                alpha = 0.2;
            if (fitGamma)
                gamma = 0.05;
        }
        if (fitBeta)
            minimise(BETA, beta);
        if (fitAlpha)
            minimise(ALPHA, alpha);
        if (fitGamma)
            minimise(GAMMA, gamma);
        // Convergence is tested from the second pass on; constants that are not fitted are
        // ignored.
        if (p >= 2 && (!fitAlpha || std::fabs(alpha - previousAlpha) <= kConverged) &&
            (!fitBeta || std::fabs(beta - previousBeta) <= kConverged) &&
            (!fitGamma || std::fabs(gamma - previousGamma) <= kConverged))
            break;
    }
    // Score at the constants found: infinity when a multiplicative fit is rejected.
    return passError();
}

void SeriesForecastTripleExponentialSmoothingWinters::checkArguments(Series& series, std::int32_t n,
                                                                     std::int32_t& start, std::int32_t& length)
{
    // Resolved for this series only: the object may serve series of other
    // lengths next.
    start = observationNumber == QD_LAST ? n - 1 : observationNumber;
    // A start of -1 is accepted only for zero demand, whose forecasts begin at start + 1.
    if (start < (zeroDemand ? -1 : 0))
        qdThrow(QD_SOURCE_PATH, publishedLine(235), ErrorCode::NegativeIndex);
    if (start >= n)
        qdThrow(QD_SOURCE_PATH, publishedLine(238), ErrorCode::OutOfBounds);
    if (numPeriodsToForecast < 0)
        qdThrow(QD_SOURCE_PATH, publishedLine(241), ErrorCode::IllegalForecastPeriods);
    if (!isLegalSmoothingConstant(alpha))
        qdThrow(QD_SOURCE_PATH, publishedLine(244), ErrorCode::IllegalAlpha);
    if (!isLegalSmoothingConstant(beta))
        qdThrow(QD_SOURCE_PATH, publishedLine(247), ErrorCode::IllegalBeta);
    if (!isLegalSmoothingConstant(gamma))
        qdThrow(QD_SOURCE_PATH, publishedLine(250), ErrorCode::IllegalGamma);
    // 0 is refused; 1 and 2 pick a form, and any other value tries both.
    if (decompType == 0)
        qdThrow(QD_SOURCE_PATH, publishedLine(253), ErrorCode::IllegalDecompositionType);
    length = seasonalityLength;
    // For fitted series a season length of QD_COMPUTE is detected from the data; if none is found
    // the data are refused as not seasonal.
    if (!zeroDemand && length == QD_COMPUTE) {
        if (detectSeasonalLength(series, 0, -1.0, -1.0, &length, 2.0) != QD_SEASONALITY_FOUND)
            qdThrow(QD_SOURCE_PATH, publishedLine(260), ErrorCode::NotSeasonalData);
    }
    // Zero demand needs its factors: without them there is no season.
    if (length < 0 || (zeroDemand && (length == 0 || seasonalIndexValues == nullptr)))
        qdThrow(QD_SOURCE_PATH, publishedLine(269), ErrorCode::InvalidSeasonalLength);
    // A fitted series needs at least one whole season of observations.
    if (!zeroDemand && length > n)
        qdThrow(QD_SOURCE_PATH, publishedLine(272), ErrorCode::InvalidSeasonalLength);
    checkForecastLength(n, numPeriodsToForecast);
    // The given level, trend and factors are stored as they are, also when
    // no period is forecast.
    if (zeroDemand) {
        // Zero-demand inputs are projected directly, so each must be finite.
        requireFiniteValue(finalLevelValue, QD_SOURCE_PATH, __LINE__);
        requireFiniteValue(finalTrendValue, QD_SOURCE_PATH, __LINE__);
        requireFiniteValues(seasonalIndexValues, static_cast<std::size_t>(length), QD_SOURCE_PATH, __LINE__);
    }
}

std::int32_t SeriesForecastTripleExponentialSmoothingWinters::compute(Series& series, std::int32_t flag)
{
    const std::int32_t n = series.numObservations();
    std::int32_t start = 0;
    std::int32_t length = 0;
    checkArguments(series, n, start, length);

    // Guards over the constants and the series pointer for the whole computation, also when it
    // throws.
    const RestoreOnExit<double> keepAlpha(alpha, constructorAlpha_);
    const RestoreOnExit<double> keepBeta(beta, constructorBeta_);
    const RestoreOnExit<double> keepGamma(gamma, constructorGamma_);
    const RestoreOnExit<Series*> keepSeries(series_, nullptr);
    if (zeroDemand) {
        runZeroDemand(series, start, length);
        return 0;
    }
    // Fewer than two observations from the start: nothing to do.
    if (n - start < 2)
        return 0;
    // A season length of 0 is plain Holt smoothing.
    if (length == 0)
        runHolt(series, start, flag);
    else
        runNormal(series, start, length);
    return 0;
}

void SeriesForecastTripleExponentialSmoothingWinters::runHolt(Series& series, std::int32_t start, std::int32_t flag)
{
    // Holt takes alpha and gamma as its level and trend constants. beta is only recorded: 0 when
    // it was marked for computing, else as given.
    SeriesForecastDoubleExponentialSmoothingHolt holt(start, numPeriodsToForecast, alpha, gamma);
    holt.compute(series, flag);
    series.storedResults.store(QD_BETA, isComputeSentinel(beta) ? 0.0 : beta);
    // Holt records no season and no decomposition; the method is ours.
    series.recordForecastMethod(QD_HOLT_WINTERS);
}

void SeriesForecastTripleExponentialSmoothingWinters::runNormal(Series& series, std::int32_t start,
                                                                std::int32_t length)
{
    const std::int32_t h = numPeriodsToForecast;
    const std::int32_t n = series.numObservations();
    start_ = start;
    length_ = length;
    observationCount_ = n;
    series_ = &series;
    // Asks for room for h values past the observations, where pass writes its forecasts.
    double* seriesValues = series.values(h);
    // The multiplicative form needs values above 0 (tested on the data
    // themselves, before any change of unit).
    bool positive = true;
    for (std::int32_t t = start; t < n; ++t)
        positive = positive && seriesValues[t] > 0.0;
    std::int32_t form = decompType;
    // Non-positive data in the multiplicative form are refused, or switched to the additive form
    // when additiveWhenNotPositive is set.
    if (form == QD_MULTIPLICATIVE_DECOMP && !positive) {
        if (!additiveWhenNotPositive)
            qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::NotMultiplicativeData);
        form = QD_ADDITIVE_DECOMP;
    }
    // Data near the ends of the double range are smoothed in a unit where
    // their squared errors can be summed.
    const SmoothingWorkArrays work(seriesValues, series.forecastValues(h), start, n, h);
    values_ = work.values();
    forecasts_ = work.forecasts();
    // Scale for the tests that keep multiplicative factors from dividing by a near-zero level.
    magnitude_ = meanMagnitude(values_, start, n);

    std::int32_t typeUsed = form;
    try {
        if (form == QD_ADDITIVE_DECOMP || form == QD_MULTIPLICATIVE_DECOMP) {
            fit(form == QD_MULTIPLICATIVE_DECOMP);
        } else {
            // Both forms: additive is fitted first and its constants kept. The multiplicative fit
            // is tried only on positive data and wins on an equal or smaller error; otherwise the
            // additive constants are put back.
            const double additiveError = fit(false);
            const double additiveAlpha = alpha;
            const double additiveBeta = beta;
            const double additiveGamma = gamma;
            typeUsed = QD_ADDITIVE_DECOMP;
            if (positive && fit(true) <= additiveError) {
                typeUsed = QD_MULTIPLICATIVE_DECOMP;
            } else {
                alpha = additiveAlpha;
                beta = additiveBeta;
                gamma = additiveGamma;
            }
        }
        multiplicative_ = typeUsed == QD_MULTIPLICATIVE_DECOMP;
        // Last pass at the chosen constants, with the horizon, writing fitted values and
        // forecasts.
        pass(h);
        work.finish(QD_SOURCE_PATH, __LINE__);
        // Level and trend are returned to the data's unit; each must come back finite.
        level_ = work.finiteUnscaled(level_, QD_SOURCE_PATH, __LINE__);
        trend_ = work.finiteUnscaled(trend_, QD_SOURCE_PATH, __LINE__);
        // Additive factors are in the data's unit, multiplicative ones have none.
        if (!multiplicative_) {
            for (double& f : factors_)
                f = work.finiteUnscaled(f, QD_SOURCE_PATH, __LINE__);
            for (double& f : initialFactors_)
                f = work.finiteUnscaled(f, QD_SOURCE_PATH, __LINE__);
        }
    } catch (...) {
        // On any failure the forecasts are marked dirty before the exception goes on.
        series.valueCache.setForecastsDirty(true);
        throw;
    }
    series.storeForecasts(QD_HOLT_WINTERS, start, n - 1 + h, false);
    storeResults(series, typeUsed);
}

void SeriesForecastTripleExponentialSmoothingWinters::runZeroDemand(Series& series, std::int32_t start,
                                                                    std::int32_t length)
{
    const std::int32_t h = numPeriodsToForecast;
    // Every decompType except the multiplicative one is projected additively.
    const std::int32_t typeUsed = decompType == QD_MULTIPLICATIVE_DECOMP ? QD_MULTIPLICATIVE_DECOMP
                                                                         : QD_ADDITIVE_DECOMP;
    length_ = length;
    factors_.assign(seasonalIndexValues, seasonalIndexValues + length);
    initialFactors_ = factors_;
    level_ = finalLevelValue;
    trend_ = finalTrendValue;
    double* forecasts = series.forecastValues(h);
    for (std::int32_t k = 1; k <= h; ++k) {
        // The given factors are taken to begin at the first forecast period. Example: length 4, k
        // 5 uses factor 0.
        const double s = factors_[static_cast<std::size_t>((k - 1) % length)];
        const double base = level_ + k * trend_;
        forecasts[start + k] = typeUsed == QD_MULTIPLICATIVE_DECOMP ? base * s : base + s;
        // A non-finite forecast marks the forecasts dirty and is reported as a division by zero.
        if (!std::isfinite(forecasts[start + k])) {
            series.valueCache.setForecastsDirty(true);
            qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::DividedByZero);
        }
    }
    // Only the forecast periods start + 1 .. start + h are stored.
    series.storeForecasts(QD_HOLT_WINTERS, start + 1, start + h, false);
    storeResults(series, typeUsed);
}

void SeriesForecastTripleExponentialSmoothingWinters::storeResults(Series& series, std::int32_t typeUsed)
{
    // Initial indexes are normalised on a copy and stored; the final factors are stored as they
    // are. A non-finite normalised index is refused.
    std::vector<double> initial = initialFactors_;
    normalizeSeasonalIndexes(length_, typeUsed, initial.data());
    for (double f : initial) {
        if (!std::isfinite(f))
            qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::DividedByZero);
    }
    series.storedResults.store(QD_ALPHA, alpha);
    series.storedResults.store(QD_BETA, beta);
    series.storedResults.store(QD_GAMMA, gamma);
    series.storedResults.store(QD_LEVEL_FINAL_VALUE, level_);
    series.storedResults.store(QD_TREND_FINAL_VALUE, trend_);
    series.storedResults.createMultiple(QD_INITIAL_SEASONAL_INDEX, length_);
    series.storedResults.createMultiple(QD_SEASONAL_INDEX, length_);
    for (std::int32_t i = 0; i < length_; ++i) {
        series.storedResults.storeMultiple(QD_INITIAL_SEASONAL_INDEX, i, initial[static_cast<std::size_t>(i)]);
        series.storedResults.storeMultiple(QD_SEASONAL_INDEX, i, factors_[static_cast<std::size_t>(i)]);
    }
    series.recordForecastMethod(QD_HOLT_WINTERS, length_, typeUsed);
}

}  // namespace qd
