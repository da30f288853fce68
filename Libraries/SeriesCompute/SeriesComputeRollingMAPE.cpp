/*
 * Works out a rolling mean absolute percentage error. For each observation from the range's last
 * to the series' end, the mean of the c errors ending there is stored on that observation. Errors
 * are formed once, and a period whose value is a zero percentage base counts as 0. Where a
 * window's plain mean overflows, it is formed again through meanRelativeError. compute returns 0,
 * so its output is only the stored figures.
 */
#include "SeriesCompute/SeriesComputeRollingMAPE.h"

#include <cmath>
#include <vector>

#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeRollingMAPE";
}  // namespace

// errors[i - first] belongs to observation i, and the vector runs to the series' end.
std::vector<double> absolutePercentageErrors(Series& series, std::int32_t first)
{
    const double* a = series.values(0);
    const double* f = series.forecastValues(0);
    std::vector<double> errors;
    for (std::int32_t i = first; i < series.numObservations(); ++i)
        errors.push_back(percentageBaseIsZero(a[i]) ? 0.0 : relativeError(a[i], f[i]));
    return errors;
}

// Only indices with a nonzero base are passed, and the full count goes with them.
double scaledPercentageErrorMean(Series& series, std::int32_t from, std::int32_t count)
{
    const double* a = series.values(0);
    std::vector<std::int32_t> counted;
    for (std::int32_t i = from; i < from + count; ++i)
        if (!percentageBaseIsZero(a[i]))
            counted.push_back(i);
    return meanRelativeError(a, series.forecastValues(0), counted, count);
}

// Every figure is formed before the first is stored: one that a double
// cannot hold fails with 3004 and stores nothing.
double SeriesComputeRollingMAPE::compute(Series& series)
{
    std::int32_t l = last;
    std::int32_t c = count;
    resolveSeriesRange(series, l, c);
    checkSeriesRange(series, l, c, 1);
    const std::int32_t first = l - c + 1;
    // The check covers first to the series' end, the same span the errors cover.
    requireFinitePercentageOperands(series.values(0), series.forecastValues(0), first, series.numObservations(),
                                    QD_SOURCE_PATH, __LINE__);
    const std::vector<double> errors = absolutePercentageErrors(series, first);
    std::vector<double> figures;
    for (std::int32_t i = l; i < series.numObservations(); ++i) {
        // The window starts at i - c + 1, which is offset i - c + 1 - first into errors. With l =
        // 9, c = 3 and first = 7, i = 10 reads errors[1..3].
        double figure = meanOfTerms(errors.data() + (i - c + 1 - first), c);
        if (!std::isfinite(figure))
            figure = scaledPercentageErrorMean(series, i - c + 1, c);
        figures.push_back(finiteResult(figure, QD_SOURCE_PATH, __LINE__));
    }
    // Storing waits until every figure has passed finiteResult.
    for (std::int32_t i = l; i < series.numObservations(); ++i)
        series.observation(i).storedResults.store(QD_ROLLING_MAPE, figures[static_cast<std::size_t>(i - l)]);
    return 0.0;
}

}  // namespace qd
