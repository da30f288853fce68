#include "SeriesCompute/PrecisionRules.h"

#include <algorithm>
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

double halfUnitInLastPlace(double v)
{
    if (!std::isfinite(v))
        return std::numeric_limits<double>::quiet_NaN();
    if (v == 0.0)
        return 0.0;
    // |v| in [2^e, 2^(e+1)): the doubles there are 2^(e-52) apart (no
    // closer than the smallest subnormal anywhere), half that is 2^(e-53).
    // Below 2^-1021 half the spacing is below the smallest positive double,
    // which then stands for it: rounded up, never to 0, so that a value
    // other than 0 always has a rounding.
    const int e = std::ilogb(v);
    return std::ldexp(1.0, std::max(e - 53, -1074));
}

double roundingAllowance(const double* values, const double* fitted, std::int32_t count, double carried,
                         const double* terms)
{
    if (count <= 0)
        return 0.0;
    const double extra = std::isfinite(carried) ? std::fabs(carried) : std::numeric_limits<double>::quiet_NaN();
    auto allowance = [&](std::int32_t i) {
        const double formed = terms ? (std::isfinite(terms[i]) ? kEps * std::fabs(terms[i])
                                                               : std::numeric_limits<double>::quiet_NaN())
                                    : 0.0;
        return halfUnitInLastPlace(values[i]) + halfUnitInLastPlace(fitted[i]) + extra + formed;
    };
    double largest = 0.0;
    for (std::int32_t i = 0; i < count; ++i) {
        const double a = allowance(i);
        if (std::isnan(a))
            return a;
        largest = std::fmax(largest, a);
    }
    if (largest == 0.0)
        return 0.0;
    // The root mean square on the allowances relative to the largest (the
    // half units themselves may square below the doubles).
    double sum = 0.0;
    for (std::int32_t i = 0; i < count; ++i) {
        const double a = allowance(i) / largest;
        sum += a * a;
    }
    return largest * std::sqrt(sum / count);
}

bool fitIsWithinRounding(double sse, std::int32_t count, double allowance)
{
    if (sse == 0.0)
        return true;
    if (count <= 0 || !(sse > 0.0) || !std::isfinite(sse) || !(allowance >= 0.0))
        return false;
    return std::sqrt(sse / count) <= kExactFitResidualAllowances * allowance;
}

bool residualsAreWithinRounding(const double* residuals, std::int32_t count, double allowance)
{
    double largest = 0.0;
    for (std::int32_t i = 0; i < count; ++i) {
        if (!std::isfinite(residuals[i]))
            return false;
        largest = std::fmax(largest, std::fabs(residuals[i]));
    }
    if (largest == 0.0)
        return true;
    if (!(allowance > 0.0))
        return false;
    const std::int32_t exponent = binaryExponent(largest);
    double sum = 0.0;
    for (std::int32_t i = 0; i < count; ++i) {
        const double r = std::ldexp(residuals[i], -exponent);
        sum += r * r;
    }
    // rms / allowance <= k, with the root mean square as 2^exponent
    // sqrt(sum / count) and the allowance as 2^ea m: the ratio of the two
    // scales first, so that neither overflows nor underflows (a ratio
    // beyond the doubles is not rounding).
    const std::int32_t ea = binaryExponent(allowance);
    const double scale = std::ldexp(1.0, exponent - ea) / std::ldexp(allowance, -ea);
    return scale * std::sqrt(sum / count) <= kExactFitResidualAllowances;
}

bool isRoundingAtLevel(double value, double level)
{
    // Both on the level's scale, so that the bound does not fall below the
    // normal range.
    const std::int32_t e = binaryExponent(level);
    return std::fabs(std::ldexp(value, -e)) <= kSumRoundingEps * kEps * std::ldexp(level, -e);
}

bool sumIsRounding(double largest, double level, std::int32_t steps)
{
    if (largest == 0.0)
        return true;
    if (!std::isfinite(largest) || !(level > 0.0) || steps <= 0)
        return false;
    return largest <= kSumRoundingEps * kEps * level * static_cast<double>(steps);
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
    return spread <= kSumRoundingEps * kEps * std::ldexp(std::fabs(level), -exponent) * weight;
}

}  // namespace qd
