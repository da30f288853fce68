#include "SeriesCompute/SeriesComputeCumulativeMAPE.h"

#include <cmath>
#include <vector>

#include "SeriesCompute/SeriesComputeRollingMAPE.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeCumulativeMAPE";
}  // namespace

// Every figure is formed before the first is stored: one that a double
// cannot hold fails with 3004 and stores nothing.
double SeriesComputeCumulativeMAPE::compute(Series& series)
{
    std::int32_t l = last;
    std::int32_t c = count;
    resolveSeriesRange(series, l, c);
    checkSeriesRange(series, l, c, 1);
    const std::int32_t first = l - c + 1;
    requireFinitePercentageOperands(series.values(0), series.forecastValues(0), first, series.numObservations(),
                                    QD_SOURCE_PATH, __LINE__);
    const std::vector<double> errors = absolutePercentageErrors(series, first);
    std::vector<double> figures;
    double sum = 0.0;
    for (std::int32_t i = first; i < series.numObservations(); ++i) {
        sum += errors[static_cast<std::size_t>(i - first)];
        if (i < l)
            continue;
        double figure = sum / (i - first + 1);
        // A running sum that overflowed: the terms divided by their count,
        // and where a term itself did, all of them on one scale.
        if (!std::isfinite(figure))
            figure = meanOfTerms(errors.data(), i - first + 1);
        if (!std::isfinite(figure))
            figure = scaledPercentageErrorMean(series, first, i - first + 1);
        figures.push_back(finiteResult(figure, QD_SOURCE_PATH, __LINE__));
    }
    for (std::int32_t i = l; i < series.numObservations(); ++i)
        series.observation(i).storedResults.store(QD_CUMULATIVE_MAPE, figures[static_cast<std::size_t>(i - l)]);
    return 0.0;
}

}  // namespace qd
