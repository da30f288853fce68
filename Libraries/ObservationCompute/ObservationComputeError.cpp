#include "SeriesCompute/ObservationComputeError.h"

#include <cmath>

#include "Matrix/MVRBaseException.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\ObservationCompute\\ObservationComputeError";
}  // namespace

double observationError(const Observation& observation)
{
    double forecast = 0.0;
    if (observation.storedResults.lookup(QD_FORECAST, forecast) != QD_QUANTITY_FOUND)
        return 0.0;
    return observation.value - forecast;
}

// An error beyond the largest double (a value and a forecast of opposite
// signs near it) fails with 3004 instead of being stored as an infinity.
double ObservationComputeError::compute(Observation& observation)
{
    const double error = observationError(observation);
    if (!std::isfinite(error))
        qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::DividedByZero);
    return error;
}

} // namespace qd
