#include <cmath>

#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/StatisticsCache.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeSkewness";
}  // namespace

// The third central sum over count - 1, divided by the cube of the
// standard deviation; 0 (not cached) for a constant range.
double skewness(Series& series, std::int32_t last, std::int32_t count)
{
    return centralMomentRatio(series, last, count, 3, QD_SKEWNESS);
}

double SeriesComputeSkewness::compute(Series& series)
{
    return finiteResult(skewness(series, last, count), QD_SOURCE_PATH, __LINE__);
}

} // namespace qd
