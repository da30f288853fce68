/*
 * Forecasts a series whose nonzero values are scattered among zeros. compute checks the settings,
 * then run collects the nonzero values from observationNumber onward and smooths their sizes with
 * SeriesForecastExponentialSmoothing on a work series, which also settles alpha. run then walks
 * the range with a smoothed interval between demands, writing size over interval as each forecast
 * and repeating the last one for the numPeriodsToForecast periods past the data. A Restore guard
 * wraps run, so the object's alpha and its borrowed values and forecasts pointers are put back
 * whether run returns or throws. The series keeps the forecasts, the alpha used and the method
 * number.
 */
#include "SeriesCompute/SeriesForecastCroston.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "Matrix/MVRBaseException.h"
#include "Matrix/Observation.h"
#include "Matrix/QuantityTypes.h"
#include "Matrix/SeriesOpApplySeriesForecast.h"
#include "SeriesCompute/SeriesForecastExponentialSmoothing.h"
#include "SeriesCompute/SmoothingSupport.h"
#include "SeriesCompute/WorkCount.h"

namespace qd {

namespace {

const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesForecastCroston";

// Restores alpha and forgets the borrowed arrays, also when an exception
// passes.
class Restore {
public:
    explicit Restore(SeriesForecastCroston& method) : method_(method), alpha_(method.alpha) {}
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;
    // Runs when compute leaves by return or by exception; run may replace alpha by the one the
    // size smoothing settled on, and only the series keeps that value.
    ~Restore()
    {
        method_.alpha = alpha_;
        method_.values = nullptr;
        method_.forecasts = nullptr;
    }

private:
    SeriesForecastCroston& method_;
    double alpha_;
};

}  // namespace

SeriesForecastCroston::SeriesForecastCroston(std::int32_t observationNumber, std::int32_t numPeriodsToForecast,
                                             double alpha)
    : observationNumber(observationNumber),
      numPeriodsToForecast(numPeriodsToForecast),
      numObservations(0),
      alpha(alpha),
      values(nullptr),
      forecasts(nullptr)
{
}

double SeriesForecastCroston::evaluate(double x)
{
    (void)x;
    return 0.0;
}

std::int32_t SeriesForecastCroston::compute(Series& series, std::int32_t flag)
{
    (void)flag;
    numObservations = series.numObservations();
    if (!isLegalSmoothingConstant(alpha))
        qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::IllegalAlpha);
    if (numPeriodsToForecast < 0)
        qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::IllegalForecastPeriods);
    if (observationNumber < 0)
        qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::NegativeIndex);
    if (observationNumber >= numObservations)
        qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::OutOfBounds);
    // The sum is formed in 64 bits so two large counts cannot wrap before the comparison; a total
    // beyond what a series can hold is reported as an allocation failure.
    if (static_cast<std::int64_t>(numObservations) + numPeriodsToForecast > Series::maxObservations())
        throw std::bad_alloc();

    const Restore restore(*this);
    run(series);
    return 0;
}

void SeriesForecastCroston::run(Series& series)
{
    const std::int32_t s = observationNumber;
    const std::int32_t n = numObservations;
    const std::int32_t end = n + numPeriodsToForecast;  // one past the last period written

    // The demands of the range, in order.
    std::vector<double> demands;
    demands.reserve(static_cast<std::size_t>(n - s));
    double sum = 0.0;
    {
        const double* v = series.values(0);
        for (std::int32_t i = s; i < n; ++i) {
            // A zero value is no demand: only nonzero values enter demands and sum.
            if (v[i] != 0.0) {
                demands.push_back(v[i]);
                sum += v[i];
            }
        }
    }
    const std::int32_t N = static_cast<std::int32_t>(demands.size());

    // The smoothed demand sizes: level[k] is the level after demand k.
    std::vector<double> level;
    if (N > 0) {
        Series sizes(64);
        for (double d : demands)
            sizes.addObservation(d, QD_SUPPLIED, FdCString());
        // Smooths the sizes from observation 0 with no forecast periods; the alpha it used is read
        // back from the work series' stored results.
        SeriesForecastExponentialSmoothing smoothing(0, alpha, 0, false, 0.0);
        SeriesOpApplySeriesForecast op(smoothing);
        op.apply(sizes);
        alpha = sizes.storedResults.value(QD_ALPHA);
        const double* before = sizes.forecastValues(0);
        level.resize(demands.size());
        // before[k] is the fitted value of demand k, the level before it; one more smoothing step
        // with demand k gives the level after it, e.g. alpha 0.2, before 10, demand 15 gives 11.
        for (std::int32_t k = 0; k < N; ++k)
            level[k] = alpha * demands[k] + (1.0 - alpha) * before[k];
    } else if (alpha == -3.0) {
        alpha = 0.0;
    }

    values = series.values(numPeriodsToForecast);
    forecasts = series.forecastValues(numPeriodsToForecast);
    // With no demand in the range, every forecast from s to end - 1 is 0.0.
    if (N == 0) {
        for (std::int32_t i = s; i < end; ++i)
            forecasts[i] = 0.0;
    } else {
        const double a = alpha;
        noteWork(WorkKind::CrostonPass, values + s, n - s, 0, 0, &alpha, 1);
        double z = sum / N;                         // smoothed demand size
        if (!std::isfinite(sum)) {
            // N demands near the largest double: their mean, formed on the
            // demands times 2^-e.
            const int e = binaryExponent(largestMagnitude(demands.data(), 0, N));
            double scaled = 0.0;
            for (double d : demands)
                scaled += std::ldexp(d, -e);
            z = std::ldexp(scaled / N, e);
        }
        // The start values are the mean size and the mean spacing of the range, e.g. 10 periods
        // with 2 demands give P = 5.
        double P = static_cast<double>(n - s) / N;  // smoothed interval at the last demand
        double p = P;                               // running interval
        double q = 1.0;                             // periods since the last demand
        std::int32_t k = 0;
        // Each forecast uses the interval known before its period. At a demand, P keeps the
        // running interval and q restarts; after each period the interval blends P with q, e.g. a
        // = 0.2, P = 5 gives 4.2 for the period after the demand and 4.4 for the next.
        for (std::int32_t i = s; i < n; ++i) {
            forecasts[i] = z / p;
            if (values[i] != 0.0) {
                P = p;
                z = level[k++];
                q = 1.0;
            }
            p = (1.0 - a) * P + a * q;
            q += 1.0;
        }
        // Past the data neither z nor p changes, so every future period gets the last ratio.
        for (std::int32_t i = n; i < end; ++i)
            forecasts[i] = z / p;
        // A ratio that overflowed marks the forecasts dirty and throws before anything is stored.
        for (std::int32_t i = s; i < end; ++i) {
            if (!std::isfinite(forecasts[i])) {
                series.valueCache.setForecastsDirty(true);
                qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::DividedByZero);
            }
        }
    }
    // Stores the observed range and the forecast periods, s through end - 1.
    series.storeForecasts(QD_CROSTON, s, end - 1, false);
    series.storedResults.store(QD_ALPHA, alpha);
    series.forecastMethodNumber = QD_CROSTON;
    series.seasonalLength = 0;
    series.decompositionType = 0;
}

}  // namespace qd
