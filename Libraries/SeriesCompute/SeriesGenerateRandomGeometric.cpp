/*
 * Checks the count and probability p of a geometric random series and fills a 32-bit integer
 * buffer with count geometric deviates from the statistics library. p must lie strictly between 0
 * and 1, and the largest deviate it can produce must fit the 32-bit range.
 */
#include "SeriesCompute/SeriesGenerateRandomGeometric.h"

#include "SeriesCompute/SeriesGenerateRandomBase.h"
#include "Statistics/GeneratorCall.h"
#include "Statistics/RandomGenerators.h"
#include "Statistics/RandomUniform.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesGenerateRandomGeometric";
}  // namespace

void SeriesGenerateRandomGeometric::checkParameters()
{
    checkRandomCount(count);
    if (!insideOpenUnit(p)) qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::IllegalRandomP);
    // So small that deviates could leave the 32-bit range.
    if (!withinIntegerRange(l_largest_geometric_deviate(p))) qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::IllegalRandomP);
}

void SeriesGenerateRandomGeometric::fillInteger(std::int32_t* buffer)
{
    // count deviates are written into buffer, so the buffer needs room for count values.
    stats_d_random_geometric(count, p, STATS_OPT_RETURN_USER, buffer, 0);
}

}  // namespace qd
