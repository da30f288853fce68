/*
 * Maps an error-type code to the fit statistic it names, over a range of values and forecasts.
 * errorOfType only dispatches. errorValue passes its figure through finiteResult, and compute
 * calls errorValue with one parameter.
 */
#include "SeriesCompute/SeriesComputeError.h"

#include "Matrix/QuantityTypes.h"
#include "SeriesCompute/FitCriteria.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeError";
}

namespace {

double errorOfType(Series& series, std::int32_t last, std::int32_t count, std::int32_t errorType,
                   std::int32_t numParameters)
{
    // A code with no case here throws ErrorTermNotSupported instead of yielding a figure.
    switch (errorType) {
    case QD_MEAN_SQUARE_ERROR:
        return meanSquareError(series, last, count);
    case QD_MEAN_ABSOLUTE_ERROR:
        return meanAbsoluteError(series, last, count);
    case QD_MEAN_ABSOLUTE_PERCENTAGE_ERROR:
        return meanAbsolutePercentageError(series, last, count);
    case QD_STANDARD_DEVIATION_ERROR:
        return standardDeviationError(series, last, count);
    case QD_DURBIN_WATSON:
        // The Durbin-Watson case always uses offset 1, pairing each error with the one just before
        // it.
        return durbinWatson(series, last, count, 1);
    case QD_THEIL:
        return theilStatistic(series, last, count);
    case QD_ROOT_MEAN_SQUARE_ERROR:
        return rootMeanSquareError(series, last, count);
    case QD_SUM_SQUARED_ERROR:
        return sumSquaredError(series, last, count);
    case QD_AIC:
        // Only the AIC and BIC cases read numParameters.
        return computeAIC(series, last, count, numParameters, -1.0);
    case QD_BIC:
        return computeBIC(series, last, count, numParameters, -1.0);
    default:
        qdThrow(QD_SOURCE_PATH, publishedLine(68), ErrorCode::ErrorTermNotSupported);
    }
}

}  // namespace

// Every code gives a finite figure or fails with 3004.
double errorValue(Series& series, std::int32_t last, std::int32_t count, std::int32_t errorType,
                  std::int32_t numParameters)
{
    return finiteResult(errorOfType(series, last, count, errorType, numParameters), QD_SOURCE_PATH, __LINE__);
}

double SeriesComputeError::compute(Series& series)
{
    // numParameters is fixed at 1 here, and only the AIC and BIC codes read it.
    return errorValue(series, last, count, errorType, 1);
}

} // namespace qd
