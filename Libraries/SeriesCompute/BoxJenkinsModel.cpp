#include "SeriesCompute/BoxJenkinsModel.h"

#include <cmath>
#include <new>
#include <vector>
#include <utility>

#include "Matrix/MVRBaseException.h"
#include "Matrix/QuantityTypes.h"
#include "SeriesCompute/FitCriteria.h"
#include "SeriesCompute/Minimizer.h"
#include "SeriesCompute/SeriesComputeLjungBox.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/WorkCount.h"

namespace qd {

namespace {

const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\BoxJenkinsModel";

// Tolerances of the coordinate search, each in its coordinate's unit: the
// coefficients' own (they are free of the data's unit), the mean's a
// fraction of the range of the values it lies in. The search runs in two
// phases. Coarse passes search each coordinate's whole interval to the
// coarse tolerance, until a pass after the first changes the sum of squares
// by at most kCoarsePhaseChange of it; fine passes then search near the
// current point to the fine tolerance, until a pass moves no coordinate by
// more than it.
const double kCoefficientCoarseTolerance = 0.005;
const double kCoefficientFineTolerance = 1e-6;
const double kMeanCoarseTolerance = 1e-4;  // times the range of the values
const double kMeanFineTolerance = 1e-8;    // times the range of the values
// A later pass starts each coordinate's search with a step of its last move,
// and never less than this many times its fine tolerance.
const double kLeastStepInTolerances = 10.0;
const double kCoarsePhaseChange = 1e-3;
const std::int32_t kMaxPasses = 20;  // each phase ends once more than this many passes ran
// How far inside its interval a coefficient that ended on an end of it is
// moved before fine passes run once more; where they end no lower, once
// more from a tenth of that (for a minimum close to the end).
const double kBoundRelease = 0.05;

double coefficient(const std::vector<double>& group, std::int32_t i)
{
    if (i < 0)
        qdThrow(QD_SOURCE_PATH, 171, ErrorCode::NegativeIndex);
    if (static_cast<std::size_t>(i) >= group.size())
        qdThrow(QD_SOURCE_PATH, 173, ErrorCode::OutOfBounds);
    return group[static_cast<std::size_t>(i)];
}

void setCoefficient(std::vector<double>& group, std::int32_t i, double value)
{
    if (i < 0)
        qdThrow(QD_SOURCE_PATH, 180, ErrorCode::NegativeIndex);
    if (static_cast<std::size_t>(i) >= group.size())
        qdThrow(QD_SOURCE_PATH, 182, ErrorCode::OutOfBounds);
    group[static_cast<std::size_t>(i)] = value;
}

std::size_t orderSize(std::int32_t order)
{
    return order > 0 ? static_cast<std::size_t>(order) : 0u;
}

// Whether y lies inside the 1% band around x: 0.99 x < y < 1.01 x. For a
// negative x (a BIC below zero is normal after a log transform) the band is
// mirrored, 1.01 x < y < 0.99 x; written as printed it would be empty there.
bool insideOnePercentBand(double x, double y)
{
    if (x < 0.0)
        return 1.01 * x < y && y < 0.99 * x;
    return 0.99 * x < y && y < 1.01 * x;
}

// Releases a working array's storage.
void release(std::vector<double>& v) noexcept
{
    std::vector<double>().swap(v);
}

// ln of the variance (the mean squared deviation from their mean) of the
// count values of a series ending at last, taken on values scaled by a
// power of two so that no square overflows or underflows; 0 for values
// without spread (or not finite). Multiplying the values by f adds 2 ln f;
// adding a constant (a change of unit of logarithms) adds nothing.
double logVarianceOf(const Series& series, std::int32_t last, std::int32_t count)
{
    std::vector<double> v;
    for (std::int32_t i = last - count + 1; i <= last; ++i)
        if (i >= 0)
            v.push_back(series.observation(i).value);
    if (v.empty())
        return 0.0;
    const double largest = largestMagnitude(v.data(), 0, static_cast<std::int32_t>(v.size()));
    if (!(largest > 0.0) || !std::isfinite(largest))
        return 0.0;
    int exponent = 0;
    std::frexp(largest, &exponent);
    double mean = 0.0;
    for (double x : v)
        mean += std::ldexp(x, -exponent);
    mean /= static_cast<double>(v.size());
    double sum = 0.0;
    for (double x : v) {
        const double r = std::ldexp(x, -exponent) - mean;
        sum += r * r;
    }
    if (!(sum > 0.0))
        return 0.0;
    return std::log(sum / static_cast<double>(v.size())) + 2.0 * exponent * std::log(2.0);
}

}  // namespace

BoxJenkinsModel::BoxJenkinsModel()
    : BoxJenkinsModel(0, 0, 0, 0, false, 0, 0, 0, 0, 0)
{
}

BoxJenkinsModel::BoxJenkinsModel(std::int32_t lastIndex, std::int32_t numHistoricalValues,
                                 std::int32_t numPeriodsToForecast, std::int32_t numLagValues, bool hasConstant,
                                 std::int32_t seasonalLength, std::int32_t p, std::int32_t q, std::int32_t P,
                                 std::int32_t Q)
    : p(p),
      q(q),
      P(P),
      Q(Q),
      processMean(0.0),
      hasConstant(hasConstant),
      lastIndex(lastIndex),
      numHistoricalValues(numHistoricalValues),
      numPeriodsToForecast(numPeriodsToForecast),
      seasonalLength(seasonalLength),
      numLagValues(numLagValues),
      ljungBoxQ(0.0),
      bic(0.0),
      residualSumOfSquares(0.0),
      score(),
      fittedSeries(nullptr),
      parameters(),
      arCoefficients(orderSize(p), 0.0),
      maCoefficients(orderSize(q), 0.0),
      seasonalArCoefficients(orderSize(P), 0.0),
      seasonalMaCoefficients(orderSize(Q), 0.0)
{
}

BoxJenkinsModel::BoxJenkinsModel(const BoxJenkinsModel& other)
    : SeriesForecast(other),
      ObjectiveFunction(other),
      p(other.p),
      q(other.q),
      P(other.P),
      Q(other.Q),
      processMean(other.processMean),
      hasConstant(other.hasConstant),
      lastIndex(other.lastIndex),
      numHistoricalValues(other.numHistoricalValues),
      numPeriodsToForecast(other.numPeriodsToForecast),
      seasonalLength(other.seasonalLength),
      numLagValues(other.numLagValues),
      ljungBoxQ(other.ljungBoxQ),
      bic(other.bic),
      residualSumOfSquares(other.residualSumOfSquares),
      score(other.score),
      fittedSeries(other.fittedSeries),
      parameters(),
      arCoefficients(other.arCoefficients),
      maCoefficients(other.maCoefficients),
      seasonalArCoefficients(other.seasonalArCoefficients),
      seasonalMaCoefficients(other.seasonalMaCoefficients),
      searchScale_(other.searchScale_),
      scaledResidualSumOfSquares_(other.scaledResidualSumOfSquares_),
      dataLevel_(other.dataLevel_)
{
}

BoxJenkinsModel& BoxJenkinsModel::operator=(const BoxJenkinsModel& other)
{
    if (this != &other) {
        // Copy first: a failed allocation leaves this model as it was.
        BoxJenkinsModel copy(other);
        swap(copy);
    }
    return *this;
}

BoxJenkinsModel::~BoxJenkinsModel() = default;

void BoxJenkinsModel::swap(BoxJenkinsModel& other) noexcept
{
    std::swap(p, other.p);
    std::swap(q, other.q);
    std::swap(P, other.P);
    std::swap(Q, other.Q);
    std::swap(processMean, other.processMean);
    std::swap(hasConstant, other.hasConstant);
    std::swap(lastIndex, other.lastIndex);
    std::swap(numHistoricalValues, other.numHistoricalValues);
    std::swap(numPeriodsToForecast, other.numPeriodsToForecast);
    std::swap(seasonalLength, other.seasonalLength);
    std::swap(numLagValues, other.numLagValues);
    std::swap(ljungBoxQ, other.ljungBoxQ);
    std::swap(bic, other.bic);
    std::swap(residualSumOfSquares, other.residualSumOfSquares);
    std::swap(score, other.score);
    std::swap(fittedSeries, other.fittedSeries);
    arCoefficients.swap(other.arCoefficients);
    maCoefficients.swap(other.maCoefficients);
    seasonalArCoefficients.swap(other.seasonalArCoefficients);
    seasonalMaCoefficients.swap(other.seasonalMaCoefficients);
    std::swap(searchScale_, other.searchScale_);
    std::swap(scaledResidualSumOfSquares_, other.scaledResidualSumOfSquares_);
    std::swap(dataLevel_, other.dataLevel_);
}

double BoxJenkinsModel::arCoefficient(std::int32_t i) const { return coefficient(arCoefficients, i); }
void BoxJenkinsModel::setArCoefficient(std::int32_t i, double value) { setCoefficient(arCoefficients, i, value); }
double BoxJenkinsModel::maCoefficient(std::int32_t i) const { return coefficient(maCoefficients, i); }
void BoxJenkinsModel::setMaCoefficient(std::int32_t i, double value) { setCoefficient(maCoefficients, i, value); }
double BoxJenkinsModel::seasonalArCoefficient(std::int32_t i) const { return coefficient(seasonalArCoefficients, i); }
void BoxJenkinsModel::setSeasonalArCoefficient(std::int32_t i, double value)
{
    setCoefficient(seasonalArCoefficients, i, value);
}
double BoxJenkinsModel::seasonalMaCoefficient(std::int32_t i) const { return coefficient(seasonalMaCoefficients, i); }
void BoxJenkinsModel::setSeasonalMaCoefficient(std::int32_t i, double value)
{
    setCoefficient(seasonalMaCoefficients, i, value);
}

std::int64_t BoxJenkinsModel::arSpan() const
{
    return static_cast<std::int64_t>(p) + static_cast<std::int64_t>(seasonalLength) * P;
}

std::int64_t BoxJenkinsModel::maSpan() const
{
    return static_cast<std::int64_t>(q) + static_cast<std::int64_t>(seasonalLength) * Q;
}

BoxJenkinsModel::Terms BoxJenkinsModel::terms() const
{
    return Terms{seasonalLength,
                 p,
                 q,
                 P,
                 Q,
                 hasConstant,
                 processMean,
                 arCoefficients.data(),
                 maCoefficients.data(),
                 seasonalArCoefficients.data(),
                 seasonalMaCoefficients.data()};
}

// The prediction itself, inlined into the loops over the observations.
inline double BoxJenkinsModel::Terms::predict(const double* y, const double* yhat, std::int64_t now,
                                              const double* initial) const
{
    // y(k) for any k, when it exists; a(k) only for k >= 0.
    auto valueAt = [&](std::int64_t k, double& out) {
        if (k >= 0) {
            out = y[k];
            return true;
        }
        if (initial != nullptr) {
            out = initial[-k];
            return true;
        }
        return false;
    };

    double sum = 0.0;
    if (hasConstant) {
        double c = 1.0;
        for (std::int32_t i = 1; i <= p; ++i)
            if (initial != nullptr || now - i >= 0)
                c -= ar[i - 1];
        for (std::int32_t J = 1; J <= P; ++J)
            if (initial != nullptr || now - S * J >= 0)
                c -= sar[J - 1];
        for (std::int32_t i = 1; i <= p; ++i)
            for (std::int32_t J = 1; J <= P; ++J)
                if (initial != nullptr || now - S * J - i >= 0)
                    c += ar[i - 1] * sar[J - 1];
        sum += processMean * c;
    }
    double v = 0.0;
    for (std::int32_t J = 1; J <= P; ++J)
        if (valueAt(now - S * J, v))
            sum += sar[J - 1] * v;
    for (std::int32_t i = 1; i <= p; ++i)
        if (valueAt(now - i, v))
            sum += ar[i - 1] * v;
    for (std::int32_t i = 1; i <= p; ++i)
        for (std::int32_t J = 1; J <= P; ++J)
            if (valueAt(now - S * J - i, v))
                sum -= sar[J - 1] * ar[i - 1] * v;
    for (std::int32_t J = 1; J <= Q; ++J) {
        const std::int64_t k = now - S * J;
        if (k >= 0)
            sum -= sma[J - 1] * (y[k] - yhat[k]);
    }
    for (std::int32_t j = 1; j <= q; ++j) {
        const std::int64_t k = now - j;
        if (k >= 0)
            sum -= ma[j - 1] * (y[k] - yhat[k]);
    }
    for (std::int32_t j = 1; j <= q; ++j)
        for (std::int32_t J = 1; J <= Q; ++J) {
            const std::int64_t k = now - S * J - j;
            if (k >= 0)
                sum += sma[J - 1] * ma[j - 1] * (y[k] - yhat[k]);
        }
    return sum;
}

double BoxJenkinsModel::predict(const double* y, const double* yhat, std::int32_t t, const double* initial) const
{
    return terms().predict(y, yhat, t, initial);
}

void BoxJenkinsModel::backcast(std::int32_t n, std::int32_t m, const double* y, double* out) const
{
    const std::size_t total = static_cast<std::size_t>(n) + static_cast<std::size_t>(m > 0 ? m : 0);
    std::vector<double>& r = reversed_;
    std::vector<double>& rhat = reversedPredictions_;
    // Every element is written before it is read: a prediction reads the
    // values and predictions of earlier times only.
    r.resize(total);
    rhat.resize(total);
    for (std::int32_t k = 0; k < n; ++k)
        r[static_cast<std::size_t>(k)] = y[n - 1 - k];
    const Terms model = terms();
    double* const rv = r.data();
    double* const rh = rhat.data();
    for (std::size_t k = 0; k < total; ++k) {
        rh[k] = model.predict(rv, rh, static_cast<std::int64_t>(k), nullptr);
        if (k >= static_cast<std::size_t>(n)) {
            rv[k] = rh[k];
            out[k - static_cast<std::size_t>(n) + 1] = rh[k];
        }
    }
}

void BoxJenkinsModel::notePass(const double* y, std::int32_t n) const
{
#ifdef QD_COUNT_WORK
    // Nothing is built for a note that no one hears.
    if (workListener() == nullptr)
        return;
    std::vector<double> parameters;
    for (const std::vector<double>* group :
         {&arCoefficients, &maCoefficients, &seasonalArCoefficients, &seasonalMaCoefficients})
        parameters.insert(parameters.end(), group->begin(), group->end());
    parameters.push_back(processMean);
    const std::int32_t detail[6] = {p, q, P, Q, seasonalLength, hasConstant ? 1 : 0};
    noteWork(WorkKind::BoxJenkinsPass, y, n, 0, 0, parameters.data(), static_cast<std::int32_t>(parameters.size()),
             detail);
#else
    (void)y;
    (void)n;
#endif
}

double BoxJenkinsModel::sumOfSquaredErrors()
{
    const std::int32_t n = numHistoricalValues;
    const std::int32_t m = static_cast<std::int32_t>(arSpan());
    notePass(values.data(), n);
    // backcast writes out[1 .. m], all that the predictions read.
    backcasts.resize(static_cast<std::size_t>(m) + 1);
    backcast(n, m, values.data(), backcasts.data());
    const Terms model = terms();
    const double* const y = values.data();
    double* const yhat = predictions.data();
    const double* const initial = backcasts.data();
    double sse = 0.0;
    for (std::int32_t t = 0; t < n; ++t) {
        yhat[t] = model.predict(y, yhat, t, initial);
        const double e = y[t] - yhat[t];
        sse += e * e;
    }
    return sse;
}

double BoxJenkinsModel::evaluate(double x)
{
    double& parameter = parameters.currentParameter();
    const double saved = parameter;
    parameter = x;
    double sse = 0.0;
    try {
        sse = sumOfSquaredErrors();
    } catch (...) {
        parameter = saved;
        throw;
    }
    parameter = saved;
    return sse;
}

void BoxJenkinsModel::fit(Series& series)
{
    // Whatever happens, the list is emptied and the working arrays freed.
    struct FitCleanup {
        BoxJenkinsModel& model;
        ~FitCleanup()
        {
            model.parameters.clear();
            release(model.values);
            release(model.predictions);
            release(model.backcasts);
            release(model.reversed_);
            release(model.reversedPredictions_);
        }
    } cleanup{*this};

    fittedSeries = &series;
    const std::int32_t n = numHistoricalValues;
    values.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0.0);
    for (std::int32_t i = 0; i < n; ++i)
        values[static_cast<std::size_t>(i)] = series.observation(i).value;
    predictions.assign(values.size(), 0.0);

    // Squared errors of values beyond 2^400 could overflow, and those of
    // values below 2^-400 underflow, so that every trial would score the
    // same. The search then runs on the values times 2^-scale, the power of
    // two that brings the largest below 1: exact, so that every trial ranks
    // as it would in exact arithmetic, with the same minimum. Other values
    // are searched as they are.
    const std::int32_t scale =
        outOfBandExponent(largestMagnitude(values.data(), 0, static_cast<std::int32_t>(values.size())), 400);
    if (scale != 0)
        for (double& v : values)
            v = std::ldexp(v, -scale);

    // The coordinates in visiting order; each coefficient but the last of
    // its group is bounded by the next one.
    std::vector<double>* groups[4] = {&arCoefficients, &maCoefficients, &seasonalArCoefficients,
                                      &seasonalMaCoefficients};
    for (std::vector<double>* group : groups) {
        const std::size_t order = group->size();
        for (std::size_t i = 0; i < order; ++i) {
            if (i + 1 < order)
                parameters.addParameterWithNeighbour((*group)[i], (*group)[i + 1]);
            else
                parameters.addParameter((*group)[i]);
        }
    }
    double meanLow = 0.0;
    double meanHigh = 0.0;
    if (hasConstant) {
        processMean = std::ldexp(checkedMean(series, QD_LAST, QD_ALL), -scale);
        meanLow = std::ldexp(minimumOfValues(series, QD_LAST, QD_ALL), -scale);
        meanHigh = std::ldexp(maximumOfValues(series, QD_LAST, QD_ALL), -scale);
        parameters.addParameter(processMean);
    }

    const std::uint32_t entries = parameters.entries();
    const double meanRange = meanHigh - meanLow;
    // Each step keeps a coordinate only where its search found a lower sum
    // of squares than the current point's, so the sum never rises from one
    // step to the next.
    double sse = entries > 0 ? sumOfSquaredErrors() : 0.0;
    std::vector<double> lastMove(entries, 0.0);
    // The interval and the tolerances of entry e (the one at the cursor).
    auto intervalOf = [&](std::uint32_t e, double& low, double& high, double& coarse, double& fine) {
        coarse = kCoefficientCoarseTolerance;
        fine = kCoefficientFineTolerance;
        if (hasConstant && e + 1 == entries) {
            low = meanLow;
            high = meanHigh;
            coarse = meanRange * kMeanCoarseTolerance;
            fine = meanRange * kMeanFineTolerance;
            return;
        }
        // Which group and which coefficient of it the entry is.
        std::uint32_t index = e;
        const std::vector<double>* group = nullptr;
        for (std::vector<double>* g : groups) {
            if (index < g->size()) {
                group = g;
                break;
            }
            index -= static_cast<std::uint32_t>(g->size());
        }
        const double v = parameters.currentNeighbourValue();
        low = v - 1.0;
        high = 1.0 - v;
        if (group != nullptr && group->size() == 2 && index == 1)
            high = 1.0 - std::fabs((*group)[0]);
        // A neighbour above 1 (possible from order 3 on) turns the
        // interval round; the search takes it the right way up.
        if (low > high)
            std::swap(low, high);
    };
    // The coarse and the fine phase (only the fine one when finePhase is
    // set) from the current point, whose sum of squares is current; returns
    // the sum of squares at the point it ends on.
    auto search = [&](double current, bool finePhase) {
        std::int32_t passes = 0;
        for (;;) {
            bool moved = false;
            const double passStart = current;
            for (std::uint32_t step = 0; step < entries; ++step) {
                const std::uint32_t e = parameters.cursor();
                double low = 0.0;
                double high = 0.0;
                double coarse = 0.0;
                double fine = 0.0;
                intervalOf(e, low, high, coarse, fine);
                double& parameter = parameters.currentParameter();
                const double start = parameter;
                const bool inside = start >= low && start <= high;
                double x = start;
                double found = 0.0;
                if (!finePhase || !inside) {
                    found = minimizeFromBracketToWidth(*this, low, high, coarse, x);
                } else {
                    const double near = std::fmax(std::fabs(lastMove[e]), kLeastStepInTolerances * fine);
                    found = minimizeNear(*this, start, current, near, low, high, fine, x);
                }
                // A current point outside its interval (its neighbour moved)
                // gives way to the interval's best.
                if (found < current || !inside) {
                    parameter = x;
                    current = found;
                }
                lastMove[e] = parameter - start;
                if (std::fabs(lastMove[e]) > fine)
                    moved = true;
                parameters.advanceCursor();
            }
            ++passes;
            if (finePhase) {
                if (passes > kMaxPasses || !moved)
                    break;
            } else if (!moved || passes > kMaxPasses || (passes >= 2 && passStart - current <= kCoarsePhaseChange * passStart)) {
                finePhase = true;
                passes = 0;
            }
        }
        return current;
    };
    sse = search(sse, false);

    // A coefficient that ends on an end of its interval (an AR coefficient
    // of 1, where the mean drops out of the recursion, an MA coefficient on
    // the invertibility bound) can hold the search on a point where no
    // single coordinate goes downhill, although the sum of squares falls
    // along a joint move of that coefficient and another (the mean). From
    // that point with each such coefficient moved a release inside its
    // interval (kBoundRelease, then a tenth of it) and the mean searched
    // afresh over its whole interval, fine passes run once more (each
    // released coefficient's first step the release); their end is taken
    // only where its sum of squares is lower, so that the sum never rises.
    if (entries > 0) {
        std::vector<double> saved(entries, 0.0);
        // Per entry: +1 on the upper end, -1 on the lower, 0 elsewhere.
        std::vector<int> side(entries, 0);
        bool onBound = false;
        for (std::uint32_t step = 0; step < entries; ++step) {
            const std::uint32_t e = parameters.cursor();
            const double parameter = parameters.currentParameter();
            saved[e] = parameter;
            if (!(hasConstant && e + 1 == entries)) {
                double low = 0.0;
                double high = 0.0;
                double coarse = 0.0;
                double fine = 0.0;
                intervalOf(e, low, high, coarse, fine);
                if (high - low > 2.0 * kBoundRelease) {
                    if (parameter >= high - fine)
                        side[e] = 1;
                    else if (parameter <= low + fine)
                        side[e] = -1;
                    onBound = onBound || side[e] != 0;
                }
            }
            parameters.advanceCursor();
        }
        for (double release : {kBoundRelease, kBoundRelease / 10.0}) {
            if (!onBound)
                break;
            for (std::uint32_t e = 0; e < entries; ++e) {
                *parameters[e].parameter = saved[e] - side[e] * release;
                if (side[e] != 0)
                    lastMove[e] = release;
            }
            double released = sumOfSquaredErrors();
            if (hasConstant) {
                while (parameters.cursor() + 1 != entries)
                    parameters.advanceCursor();
                double x = processMean;
                const double found =
                    minimizeFromBracketToWidth(*this, meanLow, meanHigh, meanRange * kMeanCoarseTolerance, x);
                if (found < released) {
                    processMean = x;
                    released = found;
                }
                parameters.advanceCursor();
            }
            released = search(released, true);
            if (released < sse) {
                sse = released;
                break;
            }
            for (std::uint32_t e = 0; e < entries; ++e)
                *parameters[e].parameter = saved[e];
        }
    }
    processMean = std::ldexp(processMean, scale);
    searchScale_ = scale;
    scaledResidualSumOfSquares_ = sse;
    residualSumOfSquares = std::ldexp(sse, 2 * scale);
}

std::int32_t BoxJenkinsModel::compute(Series& series, std::int32_t flag)
{
    (void)flag;
    const std::int32_t N = series.numObservations();
    const std::int64_t wanted = static_cast<std::int64_t>(numPeriodsToForecast) + lastIndex + 1;
    if (wanted > Series::maxObservations())
        throw std::bad_alloc();
    const std::size_t size = static_cast<std::size_t>(wanted > N ? wanted : N);
    std::vector<double> y(size, 0.0);
    std::vector<double> yhat(size, 0.0);
    for (std::int32_t i = 0; i < N; ++i)
        y[static_cast<std::size_t>(i)] = series.observation(i).value;
    const std::int32_t m = static_cast<std::int32_t>(arSpan());
    notePass(y.data(), N);
    std::vector<double> initial(static_cast<std::size_t>(m) + 1, 0.0);
    backcast(N, m, y.data(), initial.data());

    std::int32_t start = lastIndex - numHistoricalValues + 1;
    if (start < 0)
        start = 0;
    const std::int32_t end = lastIndex + numPeriodsToForecast;
    const Terms model = terms();
    for (std::int32_t t = start; t <= end; ++t) {
        const std::size_t k = static_cast<std::size_t>(t);
        yhat[k] = model.predict(y.data(), yhat.data(), t, initial.data());
        if (t >= N)
            y[k] = yhat[k];  // the forecast stands in for the value: residual 0
    }
    for (std::int32_t t = start; t <= end; ++t)
        storeFittedValue(series, t, N, QD_BOX_JENKINS, yhat[static_cast<std::size_t>(t)]);
    series.setDirty(true, true);
    return 0;
}

void BoxJenkinsModel::diagnose(Series& series)
{
    const std::int32_t periods = numPeriodsToForecast;
    numPeriodsToForecast = 0;
    try {
        compute(series, 0);
    } catch (...) {
        numPeriodsToForecast = periods;
        throw;
    }
    numPeriodsToForecast = periods;

    const std::int32_t k = p + q + P + Q + (hasConstant ? 1 : 0);
    try {
        ljungBoxQ = ljungBox(series, lastIndex, numHistoricalValues, numLagValues, dataLevel_);
    } catch (const MVRBaseException&) {
        rethrowOutOfMemory();
        // "Number of lag values exceed number of historical values. Cannot
        // run Box-Jenkins on this data set."
        qdThrow(QD_SOURCE_PATH, 441, ErrorCode::LagsExceedHistory);
    }
    if (searchScale_ == 0) {
        bic = computeBIC(series, lastIndex, numHistoricalValues, k, residualSumOfSquares);
    } else {
        // The criterion of the scaled sum, whose logarithm differs from the
        // true one by 2 scale ln 2 per value: the true criterion, though the
        // sum itself may be beyond a double. Whether the fit is exact is
        // judged against the rounding of the data scaled alike.
        const double allowance = std::ldexp(fitAllowance(series, lastIndex, numHistoricalValues), -searchScale_);
        bic = computeBIC(series, lastIndex, numHistoricalValues, k, scaledResidualSumOfSquares_, allowance) +
              numHistoricalValues * (2.0 * searchScale_ * std::log(2.0));
    }
    score.ljungBoxQ = ljungBoxQ;
    // Models are ranked on the criterion of the residuals measured in the
    // spread of the values they model: BIC less n ln(variance), which
    // multiplying the data by f leaves as it is (BIC itself moves by
    // 2 n ln f, and with it the 1% band of the ordering), and so does
    // adding a constant (a change of unit of the logarithms).
    score.bic = bic - numHistoricalValues * logVarianceOf(series, lastIndex, numHistoricalValues);
    score.numParameters = k;
}

bool BoxJenkinsModel::isBetterThan(const BoxJenkinsScore& a, const BoxJenkinsScore& b)
{
    if (&a == &b)
        return false;
    // Q is judged with the model's number of parameters as the degrees of
    // freedom, not the number of lags less the ARMA orders: deliberate, the
    // ordering of the models depends on it.
    const bool aPasses = a.ljungBoxQ < chiSquareCritical95(a.numParameters);
    const bool bPasses = b.ljungBoxQ < chiSquareCritical95(b.numParameters);
    if (aPasses && !bPasses)
        return true;
    if (!aPasses && bPasses)
        return false;
    const double A = a.bic;
    const double B = b.bic;
    if (insideOnePercentBand(B, A) || insideOnePercentBand(A, B))
        return a.numParameters < b.numParameters;
    return A < B;
}

}  // namespace qd
