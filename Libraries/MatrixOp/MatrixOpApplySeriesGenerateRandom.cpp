#include "Matrix/MatrixOpApplySeriesGenerateRandom.h"

#include <vector>

#include "Matrix/Matrix.h"

namespace qd {

// Every series receives its own run from the one stream, in order. A run
// that fails (a parameter refused, a draw beyond the doubles, no room)
// takes back what the runs before it appended: the matrix keeps its shape
// and its values, and nothing is left half generated.
void MatrixOpApplySeriesGenerateRandom::apply(Matrix& matrix)
{
    const std::int32_t n = matrix.numSeries();
    std::vector<std::int32_t> counts(static_cast<std::size_t>(n));
    for (std::int32_t j = 0; j < n; ++j)
        counts[static_cast<std::size_t>(j)] = matrix.series(j).numObservations();
    std::int32_t j = 0;
    try {
        for (; j < n; ++j)
            compute->generate(matrix.series(j));
    } catch (...) {
        for (std::int32_t k = 0; k <= j && k < n; ++k)
            matrix.series(k).takeBackObservations(counts[static_cast<std::size_t>(k)]);
        throw;
    }
}

} // namespace qd
