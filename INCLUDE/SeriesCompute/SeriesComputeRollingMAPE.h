// Per observation from `last` to the end of the series, the mean absolute
// percentage error (a fraction) of the `count` observations ending there,
// stored under QD_ROLLING_MAPE (33). Returns 0.
#ifndef QD_SERIESCOMPUTE_SERIESCOMPUTEROLLINGMAPE_H
#define QD_SERIESCOMPUTE_SERIESCOMPUTEROLLINGMAPE_H

#include <cstdint>
#include <vector>

#include "Matrix/QuantityTypes.h"
#include "SeriesCompute/SeriesCompute.h"

namespace qd {

class SeriesComputeRollingMAPE : public SeriesCompute {
public:
    SeriesComputeRollingMAPE(std::int32_t last, std::int32_t count) : SeriesCompute(last, count) {}
    double compute(Series& series) override;
    std::int32_t quantityId() const override { return QD_ROLLING_MAPE; }
};

// Absolute percentage errors (fractions) of observations first .. the end
// of the series, 0 where the actual value is zero (+Inf where a double
// cannot hold one). The caller has refused values and fitted values that
// are not finite.
std::vector<double> absolutePercentageErrors(Series& series, std::int32_t first);

// The mean of the absolute percentage errors of the count observations
// from `from` on, as absolutePercentageErrors gives them,
// where their plain mean is not finite: formed on scaled terms, so that it
// fails only where a double cannot hold the mean itself.
double scaledPercentageErrorMean(Series& series, std::int32_t from, std::int32_t count);

}  // namespace qd

#endif
