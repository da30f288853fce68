#include "SeriesCompute/SeriesComputeFourier.h"

#include <cmath>
#include <vector>

#include "Matrix/MVRBaseException.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeFourier";
}  // namespace

SeriesComputeFourier::SeriesComputeFourier(std::int32_t last, std::int32_t count) : SeriesCompute(last, count)
{
}

double SeriesComputeFourier::compute(Series& series)
{
    // Resolved for this series only: the object runs over every series of
    // a matrix.
    std::int32_t last = this->last;
    std::int32_t count = this->count;
    resolveSeriesRange(series, last, count);
    checkSeriesRange(series, last, count, 1);
    if (series.numObservations() < 2)
        return 0.0;
    const std::int32_t N = count;
    const double* x = series.values() + (last - count + 1);  // x(t) = x[t - 1]
    const std::int32_t m = (N - 1) / 2;
    const double omega = 2.0 * (4.0 * std::atan(1.0)) / N;
    const double c1 = std::cos(omega);
    const double s1 = std::sin(omega);

    // The values scaled by a power of two that brings the largest to
    // [1/2, 1) (exact: the same digits, no overflow in the sums), and A(0),
    // the mean, taken first. The recurrence then runs on the values less
    // the mean, so that a large level neither overflows nor costs the
    // harmonics their digits; it adds nothing to them, since the cosines
    // and sines of every harmonic j >= 1 sum to 0 over the N points.
    // Each value is scaled itself: for values below the normal range the
    // factor 2^-exponent alone would be beyond the doubles.
    const std::int32_t exponent = binaryExponent(largestMagnitude(x, 0, N));
    std::vector<double> scaled(static_cast<std::size_t>(N));
    double sum = 0.0;
    for (std::int32_t t = 0; t < N; ++t) {
        scaled[static_cast<std::size_t>(t)] = std::ldexp(x[t], -exponent);
        sum += scaled[static_cast<std::size_t>(t)];
    }
    const double mean = sum / N;

    std::vector<double> alpha(static_cast<std::size_t>(m) + 1u);
    std::vector<double> beta(static_cast<std::size_t>(m) + 1u);
    alpha[0] = std::ldexp(mean, exponent);
    beta[0] = 0.0;
    double c = c1;  // cos(j omega)
    double s = s1;  // sin(j omega)
    for (std::int32_t j = 1; j <= m; ++j) {
        // Second-order recurrence from t = N down to 1.
        double u1 = 0.0;  // U(k + 1)
        double u2 = 0.0;  // U(k + 2)
        for (std::int32_t k = N; k >= 1; --k) {
            const double u = (scaled[static_cast<std::size_t>(k - 1)] - mean) + 2.0 * c * u1 - u2;
            u2 = u1;
            u1 = u;
        }
        alpha[static_cast<std::size_t>(j)] = std::ldexp(2.0 / N * (c * u1 - u2), exponent);
        beta[static_cast<std::size_t>(j)] = std::ldexp(2.0 / N * (s * u1), exponent);
        const double nextC = c * c1 - s * s1;
        s = s * c1 + c * s1;
        c = nextC;
    }
    // A harmonic of values near the largest double can be up to twice their
    // size: beyond the doubles it is refused, before anything is stored.
    for (std::int32_t j = 0; j <= m; ++j)
        if (!std::isfinite(alpha[static_cast<std::size_t>(j)]) || !std::isfinite(beta[static_cast<std::size_t>(j)]))
            qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::DividedByZero);

    SeriesQC& results = series.storedResults;
    results.createMultiple(QD_FOURIER_ALPHA, m + 1);
    results.createMultiple(QD_FOURIER_BETA, m + 1);
    for (std::int32_t j = 0; j <= m; ++j) {
        results.storeMultiple(QD_FOURIER_ALPHA, j, alpha[static_cast<std::size_t>(j)]);
        results.storeMultiple(QD_FOURIER_BETA, j, beta[static_cast<std::size_t>(j)]);
    }
    return 0.0;
}

}  // namespace qd
