#include <cmath>

#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/StatisticsCache.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeKurtosis";
}  // namespace

// The fourth central sum over count - 1, divided by the fourth power of the
// standard deviation (3 for normal data, not the excess); 0 (not cached)
// for a constant range.
double kurtosis(Series& series, std::int32_t last, std::int32_t count)
{
    return centralMomentRatio(series, last, count, 4, QD_KURTOSIS);
}

double SeriesComputeKurtosis::compute(Series& series)
{
    return finiteResult(kurtosis(series, last, count), QD_SOURCE_PATH, __LINE__);
}

} // namespace qd
