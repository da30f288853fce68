#include "SeriesCompute/SeriesGenerateRandomNegativeBinomial.h"

#include "SeriesCompute/SeriesGenerateRandomBase.h"
#include "Statistics/GeneratorCall.h"
#include "Statistics/RandomGenerators.h"
#include "Statistics/RandomUniform.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesGenerateRandomNegativeBinomial";
}  // namespace

void SeriesGenerateRandomNegativeBinomial::checkParameters()
{
    checkRandomCount(count);
    if (!positiveFinite(r)) qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::IllegalNegativeBinomialR);
    // The library takes p above its machine epsilon only.
    if (!insideOpenUnit(p) || !(p > libraryEpsilon())) qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::IllegalRandomP);
    // A mean r p / (1 - p) so large that deviates could leave the 32-bit
    // range: refused as r.
    if (!l_neg_binomial_in_range(r, p)) qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::IllegalNegativeBinomialR);
}

void SeriesGenerateRandomNegativeBinomial::fillInteger(std::int32_t* buffer)
{
    // A gamma-Poisson mean that still leaves the Poisson generator's range
    // (a gamma deviate beyond the bound of the check): refused as r.
    callLibrary(QD_SOURCE_PATH, __LINE__, ErrorCode::IllegalNegativeBinomialR, [&] {
        stats_d_random_neg_binomial(count, r, p, STATS_OPT_RETURN_USER, buffer, 0);
    });
}

}  // namespace qd
