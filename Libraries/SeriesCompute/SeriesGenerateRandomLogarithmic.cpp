/*
 * Checks the count and parameter a of a logarithmic random series and fills a 32-bit integer
 * buffer with count logarithmic deviates from the statistics library. a must lie strictly between
 * 0 and 1, and the largest deviate it can produce must fit the 32-bit range; both failures raise
 * IllegalLogarithmicA.
 */
#include "SeriesCompute/SeriesGenerateRandomLogarithmic.h"

#include "SeriesCompute/SeriesGenerateRandomBase.h"
#include "Statistics/GeneratorCall.h"
#include "Statistics/RandomGenerators.h"
#include "Statistics/RandomUniform.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesGenerateRandomLogarithmic";
}  // namespace

void SeriesGenerateRandomLogarithmic::checkParameters()
{
    checkRandomCount(count);
    if (!insideOpenUnit(a)) qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::IllegalLogarithmicA);
    // So close to 1 that deviates could leave the 32-bit range.
    if (!withinIntegerRange(l_largest_logarithmic_deviate(a)))
        qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::IllegalLogarithmicA);
}

void SeriesGenerateRandomLogarithmic::fillInteger(std::int32_t* buffer)
{
    stats_d_random_logarithmic(count, a, STATS_OPT_RETURN_USER, buffer, 0);
}

}  // namespace qd
