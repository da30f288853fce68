#include "SeriesCompute/SeriesComputeChiSquare.h"

#include <cmath>
#include <vector>

#include "Matrix/MVRBaseException.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/StatisticsCache.h"
#include "Statistics/Distributions.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeChiSquare";
}  // namespace

double SeriesComputeChiSquare::compute(Series& series)
{
    std::int32_t l = last;
    std::int32_t c = count;
    resolveSeriesRange(series, l, c);
    checkSeriesRange(series, l, c, 1);
    std::int32_t k = numParameters;
    if (k == QD_COMPUTE) {
        try {
            k = series.numParameters(QD_COMPUTE);
        } catch (const MVRBaseException&) {
            rethrowOutOfMemory();
            k = 1;
        }
    }
    if (k <= 0)
        qdThrow(QD_SOURCE_PATH, 58, ErrorCode::IllegalDegreesOfFreedom);
    const double df = static_cast<double>(c) - k - 1.0;
    if (df < 1.0)
        qdThrow(QD_SOURCE_PATH, 62, ErrorCode::IllegalNumHistoricalValues);
    const double* a = series.values(0);
    const double* f = series.forecastValues(0);
    double chi2 = 0.0;
    for (std::int32_t i = l - c + 1; i <= l; ++i) {
        if (std::fabs(f[i]) <= 1e-12)
            continue;
        const double e = a[i] - f[i];
        chi2 += e * e / f[i];
    }
    if (!std::isfinite(chi2)) {
        // An error, a square or the sum beyond a double (or opposite terms
        // that did): the terms on a common power of two. The sum may still
        // lie beyond a double; values that are not finite give NaN.
        std::vector<ScaledNumber> terms;
        for (std::int32_t i = l - c + 1; i <= l; ++i) {
            if (std::fabs(f[i]) <= 1e-12)
                continue;
            const ScaledNumber e = scaledDifference(a[i], f[i]);
            terms.push_back(scaledQuotient(scaledProduct(e, e), scaledNumber(f[i])));
        }
        chi2 = unscaled(scaledSum(terms));
    }
    double result = chi2;
    if (bCalculatePossibility) {
        // The upper-tail probability of a perfect fit (no deviation at all)
        // is 1, as it is for every small positive value next to it; beyond
        // every double it is 0.
        if (std::isnan(chi2))
            result = chi2;
        else if (chi2 <= 0.0)
            result = 1.0;
        else if (std::isinf(chi2))
            result = 0.0;
        else
            result = 1.0 - stats_d_chi_squared_cdf(chi2, df);
    }
    // A statistic that no double holds, or values that are not finite:
    // refused, nothing stored.
    result = finiteResult(result, QD_SOURCE_PATH, __LINE__);
    storeCachedStatistic(series, QD_CHI_SQUARE, l, c, 0, result);
    return result;
}

}  // namespace qd
