#include "SeriesCompute/FitCriteria.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeBIC";
}  // namespace

double computeBIC(Series& series, std::int32_t last, std::int32_t count, std::int32_t numParameters, double sse,
                  double exactFitAllowance)
{
    return informationCriterion(series, last, count, numParameters, sse, true, QD_SOURCE_PATH, exactFitAllowance);
}

double SeriesComputeBIC::compute(Series& series)
{
    // Errors beyond a double (or not numbers) have no criterion to store.
    return finiteResult(computeBIC(series, last, count, numParameters, -1.0), QD_SOURCE_PATH, __LINE__);
}

}  // namespace qd
