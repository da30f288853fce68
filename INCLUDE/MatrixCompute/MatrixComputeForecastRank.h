// MatrixComputeForecastRank: one error measure for every series of a
// matrix and each series' rank among them (1 for the smallest error), stored
// under QD_FORECAST_RANK (2080); each series also keeps its error under the
// error type. Ties keep the earlier series ahead. Under AIC and BIC, which
// report an exact fit as 0.0, a series fitted exactly (errors within the
// rounding of a fit at the level of its actual and fitted values) comes first;
// they count each series' own method's parameters (1 for a series without a
// known count). Each measure resolves QD_LAST and QD_ALL as it does on its
// own.
#ifndef QD_MATRIXCOMPUTE_MATRIXCOMPUTEFORECASTRANK_H
#define QD_MATRIXCOMPUTE_MATRIXCOMPUTEFORECASTRANK_H

#include <cstdint>

#include "Matrix/Matrix.h"
#include "MatrixCompute/MatrixCompute.h"

namespace qd {

// True for the error types the error computation supports.
bool isSupportedErrorType(std::int32_t errorType);

class MatrixComputeForecastRank : public MatrixCompute {
public:
    MatrixComputeForecastRank(std::int32_t last, std::int32_t numHistoricalValues, std::int32_t errorType);

    // All series must have the same number of observations (2000 otherwise).
    void compute(Matrix& matrix) override;

    std::int32_t last;                 // QD_LAST: each measure's own default
    std::int32_t numHistoricalValues;  // QD_ALL: each measure's own default
    std::int32_t errorType;
};

}  // namespace qd

#endif
