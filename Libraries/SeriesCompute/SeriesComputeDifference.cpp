/*
 * Gives the change in value from one observation to the one numValuesBack steps earlier; compute
 * only forwards its stored settings.
 */
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeDifference";
}

double valueDifference(Series& series, std::int32_t last, std::int32_t numValuesBack)
{
    // QD_LAST means the final observation: with 10 observations and numValuesBack 3 the result is
    // value[9] - value[6], and a step of 0 gives 0.
    if (last == QD_LAST)
        last = series.numObservations() - 1;
    if (last < 0)
        qdThrow(QD_SOURCE_PATH, publishedLine(47), ErrorCode::NegativeIndex);
    if (numValuesBack < 0)
        qdThrow(QD_SOURCE_PATH, publishedLine(51), ErrorCode::NegativeNumValuesBack);
    // Checked before the upper bound, so a start before the first observation fails as a negative
    // index.
    if (last - numValuesBack < 0)
        qdThrow(QD_SOURCE_PATH, publishedLine(55), ErrorCode::NegativeIndex);
    if (last >= series.numObservations())
        qdThrow(QD_SOURCE_PATH, publishedLine(59), ErrorCode::OutOfBounds);
    // A difference beyond a double is refused, not stored.
    return finiteResult(series.observation(last).value - series.observation(last - numValuesBack).value,
                        QD_SOURCE_PATH, __LINE__);
}

double SeriesComputeDifference::compute(Series& series)
{
    return valueDifference(series, last, numValuesBack());
}

} // namespace qd
