/*
 * Checks the inputs that the event-index computations share and reads the event series' flags.
 * checkAndScan runs commonCheck, lengthCheck and scanFlags in that order. commonCheck looks up
 * eventSeriesIndex and stores it, and lengthCheck, scanFlags and participates all depend on it, so
 * none of them may run first. scanFlags returns K, the highest flag, and fills one integer flag
 * per event observation. measuredValue chooses between an observation's current value and its
 * stored QD_MEASUREMENT.
 */
#include "MatrixCompute/EventModelErrorCheck.h"

#include <cmath>

#include "Matrix/MVRBaseException.h"
#include "Matrix/Matrix.h"
#include "Matrix/QuantityTypes.h"

namespace qd {

namespace {

const char* const QD_SOURCE_PATH = "Libraries\\MatrixCompute\\EventModelErrorCheck";

}  // namespace

EventModelErrorCheck::EventModelErrorCheck(std::int32_t observationNumber, std::int32_t numForecastPeriods,
                                           std::int32_t eventSeriesIndex)
    : observationNumber(observationNumber), numForecastPeriods(numForecastPeriods),
      eventSeriesIndex(eventSeriesIndex)
{
}

void EventModelErrorCheck::commonCheck(Matrix& matrix)
{
    if (observationNumber < 0)
        qdThrow(QD_SOURCE_PATH, 37, ErrorCode::NegativeIndex);
    if (numForecastPeriods < 0)
        qdThrow(QD_SOURCE_PATH, 40, ErrorCode::IllegalForecastPeriods);
    // Overwrites whatever index the constructor received, so the event series is always found from
    // the matrix itself.
    eventSeriesIndex = matrix.dependentSeriesIndex(QD_EVENT);
    if (eventSeriesIndex < 0)
        qdThrow(QD_SOURCE_PATH, 44, ErrorCode::RequiredSeriesMissing);
    if (observationNumber >= matrix.series(eventSeriesIndex).numObservations())
        qdThrow(QD_SOURCE_PATH, 47, ErrorCode::OutOfBounds);
}

void EventModelErrorCheck::lengthCheck(Matrix& matrix)
{
    // Computed in 64 bits so a large numForecastPeriods cannot overflow. Example: 30 event flags
    // and 6 forecast periods allow every other series at most 24 observations, so each of their
    // periods has a flag.
    const std::int64_t allowed =
        static_cast<std::int64_t>(matrix.series(eventSeriesIndex).numObservations()) - numForecastPeriods;
    for (std::int32_t j = 0; j < matrix.numSeries(); ++j) {
        if (j != eventSeriesIndex && matrix.series(j).numObservations() > allowed)
            qdThrow(QD_SOURCE_PATH, 58, ErrorCode::NotEnoughEventFlags);
    }
}

std::int32_t EventModelErrorCheck::scanFlags(Matrix& matrix, std::vector<std::int32_t>& flags)
{
    const Series& events = matrix.series(eventSeriesIndex);
    const std::int32_t n = events.numObservations();
    // Entries before observationNumber stay 0. The vector has one entry per event observation, and
    // lengthCheck keeps every other series within that length.
    flags.assign(static_cast<std::size_t>(n), 0);
    std::int32_t K = 0;
    for (std::int32_t i = observationNumber; i < n; ++i) {
        const double x = events.observation(i).value;
        // Truncation must give a number 0 .. 2^31 - 1; NaN fails too.
        if (!(x > -1.0 && x < 2147483648.0))
            qdThrow(QD_SOURCE_PATH, 72, ErrorCode::NegativeEventFlag);
        // Truncation toward zero: 2.7 gives 2, and -0.5 gives 0, which the range test above lets
        // through.
        const std::int32_t e = static_cast<std::int32_t>(x);
        flags[static_cast<std::size_t>(i)] = e;
        if (e > K)
            K = e;
    }
    if (K <= 0)
        qdThrow(QD_SOURCE_PATH, 80, ErrorCode::NoEventFlag);
    // Events 1 .. K all occurring needs at least K flags.
    if (K > n - observationNumber)
        qdThrow(QD_SOURCE_PATH, 84, ErrorCode::EventFlagsNotSequential);
    // Slot e records whether flag e occurs, and slot 0 stands for observations with no event.
    // Example: flags 0, 1, 3 give K = 3 but leave slot 2 unset, which throws.
    std::vector<bool> seen(static_cast<std::size_t>(K) + 1, false);
    for (std::int32_t i = observationNumber; i < n; ++i)
        seen[static_cast<std::size_t>(flags[static_cast<std::size_t>(i)])] = true;
    for (std::int32_t e = 1; e <= K; ++e) {
        if (!seen[static_cast<std::size_t>(e)])
            qdThrow(QD_SOURCE_PATH, 84, ErrorCode::EventFlagsNotSequential);
    }
    return K;
}

std::int32_t EventModelErrorCheck::checkAndScan(Matrix& matrix, std::vector<std::int32_t>& flags)
{
    commonCheck(matrix);
    lengthCheck(matrix);
    return scanFlags(matrix, flags);
}

bool EventModelErrorCheck::participates(const Matrix& matrix, std::int32_t j) const
{
    return j != eventSeriesIndex && matrix.series(j).forecastMethodNumber != -1;
}

// Returns the stored QD_MEASUREMENT only while the value still equals o.eventWritten. Once the
// value differs, or no measurement is stored, the current value counts as the measurement.
double EventModelErrorCheck::measuredValue(const Observation& o)
{
    double kept = 0.0;
    if (o.value == o.eventWritten && o.storedResults.lookup(QD_MEASUREMENT, kept) == QD_QUANTITY_FOUND)
        return kept;
    return o.value;
}

}  // namespace qd
