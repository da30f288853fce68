#include "MatrixCompute/MatrixComputeForecastRank.h"

#include <cmath>
#include <vector>

#include "Matrix/MVRBaseException.h"
#include "Matrix/MatrixOpApplySeriesCompute.h"
#include "Matrix/QuantityTypes.h"
#include "Matrix/SeriesRange.h"
#include "Matrix/SeriesComputeResult.h"
#include "SeriesCompute/FitCriteria.h"
#include "SeriesCompute/SeriesComputeError.h"
#include "SeriesCompute/SeriesStatistics.h"

namespace qd {

namespace {

// AIC and BIC report an exact fit as 0.0, yet nothing fits better: under
// them an exact fit ranks first. Whether a fit is exact is decided against
// the rounding of a fit on the range's values (rangeFitsExactly), so the
// test depends neither on the data's unit nor on their level.

bool isCriterion(std::int32_t errorType)
{
    return errorType == QD_AIC || errorType == QD_BIC;
}

// Whether the series fits exactly over the range (sentinels resolved as the
// criteria resolve them).
bool fitsExactly(Series& series, std::int32_t last, std::int32_t count)
{
    resolveSeriesRange(series, last, count);
    return rangeFitsExactly(series, last, count);
}

// The parameter count of the series' own method; 1 where no count is known
// (no forecast, or a matrix method).
std::int32_t parameterCount(const Series& series)
{
    try {
        return series.numParameters(QD_COMPUTE);
    } catch (const MVRBaseException&) {
        rethrowOutOfMemory();
        return 1;
    }
}

// Stores the error of every series under the error type, as the per-series
// statistic applier does, with each series' own parameter count.
class ErrorWithOwnParameters : public SeriesCompute {
public:
    ErrorWithOwnParameters(std::int32_t last, std::int32_t count, std::int32_t errorType)
        : SeriesCompute(last, count), errorType(errorType)
    {
    }
    double compute(Series& series) override
    {
        return errorValue(series, last, count, errorType, parameterCount(series));
    }
    std::int32_t quantityId() const override { return errorType; }

    std::int32_t errorType;
};

}  // namespace

bool isSupportedErrorType(std::int32_t errorType)
{
    switch (errorType) {
    case QD_MEAN_SQUARE_ERROR:
    case QD_MEAN_ABSOLUTE_ERROR:
    case QD_MEAN_ABSOLUTE_PERCENTAGE_ERROR:
    case QD_STANDARD_DEVIATION_ERROR:
    case QD_DURBIN_WATSON:
    case QD_THEIL:
    case QD_ROOT_MEAN_SQUARE_ERROR:
    case QD_SUM_SQUARED_ERROR:
    case QD_AIC:
    case QD_BIC:
        return true;
    default:
        return false;
    }
}

MatrixComputeForecastRank::MatrixComputeForecastRank(std::int32_t last, std::int32_t numHistoricalValues,
                                                     std::int32_t errorType)
    : last(last), numHistoricalValues(numHistoricalValues), errorType(errorType)
{
}

void MatrixComputeForecastRank::compute(Matrix& matrix)
{
    const std::int32_t k = matrix.numSeries();
    if (k == 0)
        return;
    // Each measure resolves the default range itself (Theil's last pair
    // needs the observation after its last).
    ErrorWithOwnParameters error(last, numHistoricalValues, errorType);
    MatrixOpApplySeriesCompute applier(error);
    matrix.applyRectangular(applier);

    std::vector<double> e(static_cast<std::size_t>(k));
    std::vector<bool> exact(static_cast<std::size_t>(k), false);
    std::vector<std::int32_t> rank(static_cast<std::size_t>(k), 1);
    for (std::int32_t i = 0; i < k; ++i) {
        Series& s = matrix.series(i);
        e[i] = s.storedResults.value(errorType);
        if (isCriterion(errorType))
            exact[i] = fitsExactly(s, last, numHistoricalValues);
    }
    for (std::int32_t i = 0; i < k; ++i) {
        for (std::int32_t j = i + 1; j < k; ++j) {
            const bool iFirst = exact[i] || (!exact[j] && e[i] <= e[j]);
            if (iFirst)
                ++rank[j];
            else
                ++rank[i];
        }
    }
    for (std::int32_t i = 0; i < k; ++i)
        matrix.series(i).storedResults.store(QD_FORECAST_RANK, rank[i]);
}

}  // namespace qd
