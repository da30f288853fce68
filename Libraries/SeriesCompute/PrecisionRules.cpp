#include "SeriesCompute/PrecisionRules.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "Foundation/LUFactorization.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();

}  // namespace

bool rangeIsConstant(const double* values, std::int32_t count)
{
    for (std::int32_t i = 1; i < count; ++i)
        if (values[i] != values[0])
            return false;
    return true;
}

bool fitIsExact(double sse, std::int32_t count, double level)
{
    if (sse <= 0.0)
        return true;
    if (count <= 0 || !std::isfinite(sse))
        return false;
    // sqrt(sse / count) <= k eps level, without squaring the level.
    return std::sqrt(sse / count) <= kExactFitUlps * kEps * level;
}

bool residualsAreExact(const double* residuals, std::int32_t count, double level)
{
    const double largest = largestMagnitude(residuals, 0, count);
    if (largest == 0.0)
        return true;
    if (!std::isfinite(largest))
        return false;
    const std::int32_t exponent = binaryExponent(largest);
    double sum = 0.0;
    for (std::int32_t i = 0; i < count; ++i) {
        const double r = std::ldexp(residuals[i], -exponent);
        sum += r * r;
    }
    // Both sides scaled by 2^-exponent.
    return fitIsExact(sum, count, std::ldexp(level, -exponent));
}

bool sumIsRounding(double largest, double level, std::int32_t steps)
{
    if (largest == 0.0)
        return true;
    if (!std::isfinite(largest) || !(level > 0.0) || steps <= 0)
        return false;
    return largest <= kExactFitUlps * kEps * level * static_cast<double>(steps);
}

bool crossProductIsSingular(double reciprocalCondition)
{
    return !(reciprocalCondition >= kCrossProductReciprocalConditionLimit);
}

double reciprocalCondition(const double* a, std::int32_t n)
{
    if (n <= 0)
        return 0.0;
    const std::size_t nn = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    std::vector<double> factors(a, a + nn);
    for (double v : factors)
        if (!std::isfinite(v))
            return 0.0;
    std::vector<std::int32_t> pivots(static_cast<std::size_t>(n));
    std::vector<double> work(static_cast<std::size_t>(n));
    double condition = 0.0;
    if (factorLUWithCondition(factors.data(), n, n, pivots.data(), &condition, work.data()))
        return 0.0;
    return std::isfinite(condition) ? condition : 0.0;
}

bool differencesAreRounding(const double* values, std::int32_t count, double level, double weight)
{
    if (count <= 0)
        return true;
    double low = values[0];
    double high = values[0];
    for (std::int32_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i]))
            return false;
        low = std::fmin(low, values[i]);
        high = std::fmax(high, values[i]);
    }
    if (high == low)
        return true;
    if (!std::isfinite(level) || !std::isfinite(weight) || !(weight > 0.0))
        return false;
    // Compared in the unit of the level, a power of two away, so that the
    // spread neither overflows nor loses digits below the normal range.
    const std::int32_t exponent = binaryExponent(std::fabs(level));
    const double spread = std::ldexp(high, -exponent) - std::ldexp(low, -exponent);
    return spread <= kExactFitUlps * kEps * std::ldexp(std::fabs(level), -exponent) * weight;
}

}  // namespace qd
