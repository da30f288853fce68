#include "SeriesCompute/SeriesGenerateRandomPoisson.h"

#include "SeriesCompute/SeriesGenerateRandomBase.h"
#include "Statistics/GeneratorCall.h"
#include "Statistics/RandomGenerators.h"
#include "Statistics/RandomUniform.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesGenerateRandomPoisson";
}  // namespace

void SeriesGenerateRandomPoisson::checkParameters()
{
    checkRandomCount(count);
    // theta goes to the library in single precision: it must stay positive
    // there, and so far below 2^31 once rounded that no deviate leaves the
    // 32-bit range (2147483600 rounds to 2^31).
    if (!(theta > 0.0 && theta < 2147483648.0 &&
          withinIntegerRange(l_largest_poisson_deviate(static_cast<float>(theta)))))
        qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::IllegalPoissonTheta);
}

void SeriesGenerateRandomPoisson::fillInteger(std::int32_t* buffer)
{
    stats_random_poisson(count, static_cast<double>(static_cast<float>(theta)), STATS_OPT_RETURN_USER, buffer, 0);
}

}  // namespace qd
