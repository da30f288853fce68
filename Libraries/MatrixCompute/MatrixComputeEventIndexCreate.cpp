/*
 * Builds event indexes for each participating series by comparing the measured values at flagged
 * observations with their stored forecasts. It keeps a smoothed ratio per event number and
 * rewrites each value with that effect divided out. compute first checks the weight, takes the
 * flags and K from checkAndScan, and checks every needed forecast before anything is written. Each
 * series then gets its offset, the K + 1 raw indexes as QD_EVENT_INDEX_SERIES and normalised
 * copies as QD_INITIAL_SEASONAL_INDEX. Both the series and the matrix get seasonal length K + 1.
 */
#include "MatrixCompute/MatrixComputeEventIndexCreate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Matrix/MVRBaseException.h"
#include "Matrix/Matrix.h"
#include "Matrix/QuantityTypes.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {

const char* const QD_SOURCE_PATH = "Libraries\\MatrixCompute\\MatrixComputeEventIndexCreate";

bool holds(const Observation& o, std::int32_t type, double& value)
{
    return o.storedResults.lookup(type, value) == QD_QUANTITY_FOUND;
}

}  // namespace

// The shift that makes every value and forecast of the series positive
// before ratios are formed. It is taken from the measured values, never
// from values adjusted by an earlier Create, so that Create on unchanged
// data finds the same offset.
double MatrixComputeEventIndexCreate::eventOffset(const Series& s)
{
    double lo = 0.0;
    double hi = 0.0;
    for (std::int32_t i = 0; i < s.numObservations(); ++i) {
        const Observation& o = s.observation(i);
        const double v = measuredValue(o);
        double forecast = v;
        holds(o, QD_FORECAST, forecast);
        const double a = std::min(v, forecast);
        const double b = std::max(v, forecast);
        if (i == 0 || a < lo)
            lo = a;
        if (i == 0 || b > hi)
            hi = b;
    }
    // The shift is applied only when some value or forecast is at or below zero, and it is |lo|
    // plus half the spread. Example: lo = -4 and hi = 6 give 4 + 5 = 9. Positive data give 0,
    // which the next test turns into 1, as it also does for an empty or all-zero series.
    double offset = lo <= 1e-9 ? std::fabs(lo) + (hi - lo) * 0.5 : 0.0;
    if (std::fabs(offset) <= 1e-9)
        offset = 1.0;
    return offset;
}

MatrixComputeEventIndexCreate::MatrixComputeEventIndexCreate(std::int32_t observationNumber,
                                                             std::int32_t numForecastPeriods,
                                                             std::int32_t eventSeriesIndex, double EISmoothingWeight)
    : EventModelErrorCheck(observationNumber, numForecastPeriods, eventSeriesIndex),
      EISmoothingWeight(EISmoothingWeight)
{
}

void MatrixComputeEventIndexCreate::compute(Matrix& matrix)
{
    const double w = EISmoothingWeight;
    // The weight must lie in 0 .. 1, and the negated test rejects NaN as well.
    if (!(w >= 0.0 && w <= 1.0))
        qdThrow(QD_SOURCE_PATH, 49, ErrorCode::IllegalEventSmoothingWeight);
    std::vector<std::int32_t> flags;
    const std::int32_t K = checkAndScan(matrix, flags);

    // Every event observation of every taking part series needs its
    // forecast: checked before anything changes.
    for (std::int32_t j = 0; j < matrix.numSeries(); ++j) {
        if (!participates(matrix, j))
            continue;
        const Series& s = matrix.series(j);
        for (std::int32_t i = observationNumber; i < s.numObservations(); ++i) {
            double forecast = 0.0;
            // flags is indexed by this series' observation numbers, which is valid because
            // lengthCheck keeps each series no longer than the flag vector.
            if (flags[static_cast<std::size_t>(i)] > 0 && !holds(s.observation(i), QD_FORECAST, forecast))
                qdThrow(QD_SOURCE_PATH, 96, ErrorCode::NoEventForecast);
        }
    }

    const std::size_t slots = static_cast<std::size_t>(K) + 1;
    std::vector<double> index(slots);
    std::vector<bool> seen(slots);
    std::vector<double> normalised(slots);
    for (std::int32_t j = 0; j < matrix.numSeries(); ++j) {
        if (!participates(matrix, j))
            continue;
        Series& s = matrix.series(j);
        const double offset = eventOffset(s);
        s.eventOffset = offset;
        // Slot 0 belongs to unflagged observations and is never updated, so it stays 1.0.
        std::fill(index.begin(), index.end(), 1.0);
        std::fill(seen.begin(), seen.end(), false);
        for (std::int32_t i = observationNumber; i < s.numObservations(); ++i) {
            Observation& o = s.observation(i);
            const std::int32_t e = flags[static_cast<std::size_t>(i)];
            const double v = measuredValue(o);
            // Unflagged observations get index 1.0, and their measured value is written back as
            // their value.
            if (e == 0) {
                o.storedResults.store(QD_EVENT_INDEX_OBSERVATION, 1.0);
                o.storedResults.store(QD_MEASUREMENT, v);
                writeValue(o, v);
                continue;
            }
            const std::size_t k = static_cast<std::size_t>(e);
            const double F = o.storedResults.value(QD_FORECAST);
            // The offset keeps numerator and denominator positive, and a zero denominator gives
            // ratio 0.
            const double ratio = std::fabs(F + offset) < 1e-9 ? 0.0 : (v + offset) / (F + offset);
            // The first occurrence of event k takes its ratio, and later ones blend with the
            // running index. Example: w = 0.5 with ratios 1.2 then 1.0 gives 1.2, then 0.5 * 1.0 +
            // 0.5 * 1.2 = 1.1.
            index[k] = seen[k] ? (1.0 - w) * ratio + w * index[k] : ratio;
            seen[k] = true;
            o.storedResults.store(QD_MEASUREMENT, v);
            // Divides the event effect out in shifted terms and shifts back. When the index is
            // zero, the measured value is kept.
            writeValue(o, std::fabs(index[k]) >= 1e-9 ? (v + offset) / index[k] - offset : v);
            o.storedResults.store(QD_EVENT_INDEX_OBSERVATION, index[k]);
        }
        std::copy(index.begin(), index.end(), normalised.begin());
        normalizeSeasonalIndexes(K + 1, 2, normalised.data());
        // The raw running indexes go to QD_EVENT_INDEX_SERIES, which Apply reads slot by slot, and
        // the normalised ones become the initial seasonal indexes.
        s.storedResults.createMultiple(QD_EVENT_INDEX_SERIES, K + 1);
        s.storedResults.createMultiple(QD_INITIAL_SEASONAL_INDEX, K + 1);
        for (std::int32_t k = 0; k <= K; ++k) {
            s.storedResults.storeMultiple(QD_EVENT_INDEX_SERIES, k, index[static_cast<std::size_t>(k)]);
            s.storedResults.storeMultiple(QD_INITIAL_SEASONAL_INDEX, k, normalised[static_cast<std::size_t>(k)]);
        }
        s.seasonalLength = K + 1;
        // Marks the end of the measured history, which Apply reads back as eventHistoryEnd.
        s.eventHistoryEnd = s.numObservations();
        s.setDirty(true, true);
    }
    matrix.seasonalLength = K + 1;
    matrix.decompositionType = 2;
}

}  // namespace qd
