#include "SeriesCompute/SeriesComputeCochraneOrcutt.h"

#include <cmath>
#include <vector>

#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/StatisticsCache.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeCochraneOrcutt";

// rho from the errors held as scaled numbers, where a product, a square or
// a sum of them passes the largest double: a ratio free of scale, refused
// only where a double cannot hold it (or the errors are not finite).
double scaledRho(const double* a, const double* f, std::int32_t first, std::int32_t last)
{
    std::vector<ScaledNumber> products;
    std::vector<ScaledNumber> squares;
    for (std::int32_t t = first + 1; t <= last; ++t) {
        const ScaledNumber e = scaledDifference(a[t], f[t]);
        const ScaledNumber previous = scaledDifference(a[t - 1], f[t - 1]);
        products.push_back(scaledProduct(e, previous));
        squares.push_back(scaledProduct(previous, previous));
    }
    return finiteResult(unscaled(scaledQuotient(scaledSum(products), scaledSum(squares))), QD_SOURCE_PATH,
                        __LINE__);
}
}  // namespace

double SeriesComputeCochraneOrcutt::compute(Series& series)
{
    std::int32_t l = last;
    std::int32_t c = count;
    resolveSeriesRange(series, l, c);
    checkSeriesRange(series, l, c, 2);
    const double* a = series.values(0);
    const double* f = series.forecastValues(0);
    double products = 0.0;
    double squares = 0.0;
    for (std::int32_t t = l - c + 2; t <= l; ++t) {
        const double e = a[t] - f[t];
        const double previous = a[t - 1] - f[t - 1];
        products += e * previous;
        squares += previous * previous;
    }
    double rho = std::fabs(squares) < 1e-9 ? 0.0 : products / squares;
    if (!std::isfinite(rho))
        rho = scaledRho(a, f, l - c + 1, l);
    storeCachedStatistic(series, QD_COCHRANE_ORCUTT, l, c, 0, rho);
    return rho;
}

}  // namespace qd
