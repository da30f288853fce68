#include "SeriesCompute/SeriesComputeLjungBox.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "Matrix/MVRBaseException.h"
#include "Matrix/Observation.h"
#include "Matrix/SeriesRange.h"
#include "SeriesCompute/FitCriteria.h"
#include "SeriesCompute/PrecisionRules.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeLjungBox";
}  // namespace

double ljungBox(Series& series, std::int32_t last, std::int32_t count, std::int32_t numLagValues, double dataLevel)
{
    resolveSeriesRange(series, last, count);
    // The range is checked before any observation is read.
    checkSeriesRange(series, last, count, 1);
    // More lags than residuals are refused before anything is allocated for
    // them, with the code the autocorrelations give, whatever the count.
    requireLagWithinRange(numLagValues, count);
    // The residual is the actual value less the observation's stored
    // forecast, 0 for an observation that has none (a method fitted from a
    // later observation, a gap). A range that holds no forecast at all has
    // nothing forecast: it is tested as it stands, its values as residuals.
    const std::int32_t first = last - count + 1;
    std::vector<double> values(static_cast<std::size_t>(count > 0 ? count : 0));
    std::vector<double> errors(values.size());
    std::vector<double> fitted(values.size());
    bool anyForecast = false;
    for (std::int32_t i = 0; i < count; ++i) {
        const Observation& o = series.observation(first + i);
        double forecast = 0.0;
        const bool forecastFound = o.storedResults.lookup(QD_FORECAST, forecast) == QD_QUANTITY_FOUND;
        anyForecast = anyForecast || forecastFound;
        values[static_cast<std::size_t>(i)] = o.value;
        errors[static_cast<std::size_t>(i)] = forecastFound ? o.value - forecast : 0.0;
        fitted[static_cast<std::size_t>(i)] = forecastFound ? forecast : o.value;
    }
    const std::vector<double>& chosen = anyForecast ? errors : values;
    // Residuals no larger than the rounding of the values and forecasts at
    // their own magnitudes are an exact fit's: they carry no correlation to
    // test. Values derived as differences of data at dataLevel carry the
    // rounding of that level too (a unit in its last place). Residuals that
    // are not finite are never exact: their autocorrelations refuse them.
    const double carried = std::isfinite(dataLevel) ? 2.0 * halfUnitInLastPlace(dataLevel) : 0.0;
    // The forecasts carry the rounding their method recorded for them.
    const std::vector<double> terms = recordedFittedTerms(series, fitted.data(), first, count);
    const bool exact =
        anyForecast &&
        residualsAreWithinRounding(errors.data(), count,
                                   roundingAllowance(values.data(), fitted.data(), count, carried,
                                                     terms.empty() ? nullptr : terms.data()));
    Series residuals(count > 0 ? count : 0);
    for (double e : chosen)
        residuals.addObservation(exact ? 0.0 : e, QD_SUPPLIED, FdCString());
    Series r(numLagValues > 0 ? numLagValues : 0);
    autocorrelationsToSeries(residuals, r, QD_LAST, QD_ALL, numLagValues);
    if (count == numLagValues)
        qdThrow(QD_SOURCE_PATH, 58, ErrorCode::DividedByZero);
    const double n = static_cast<double>(count);
    double sum = 0.0;
    for (std::int32_t k = 1; k <= numLagValues; ++k) {
        const double rk = r.observation(k - 1).value;
        sum += rk * rk / (n - k);
    }
    return n * (n + 2.0) * sum;
}

double chiSquareCritical95(std::int32_t degreesOfFreedom)
{
    // The table is kept as written, two decimals per entry; the df 13 and
    // df 28 entries (22.37 and 41.33) are as published although the
    // quantiles round to 22.36 and 41.34.
    static const double kCritical[30] = {3.84,  5.99,  7.81,  9.49,  11.07, 12.59, 14.07, 15.51, 16.92, 18.31,
                                         19.68, 21.03, 22.37, 23.68, 25.0,  26.3,  27.59, 28.87, 30.14, 31.41,
                                         32.67, 33.92, 35.17, 36.42, 37.65, 38.89, 40.11, 41.33, 42.56, 43.77};
    if (degreesOfFreedom < 1 || degreesOfFreedom > 30)
        return 55.76;
    return kCritical[degreesOfFreedom - 1];
}

double SeriesComputeLjungBox::compute(Series& series)
{
    // Residuals beyond the range of a double have no statistic to store.
    return finiteResult(ljungBox(series, last, count, numLagValues), QD_SOURCE_PATH, __LINE__);
}

}  // namespace qd
