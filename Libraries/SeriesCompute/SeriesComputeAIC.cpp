#include <cmath>
#include <vector>

#include "Matrix/MVRBaseException.h"
#include "SeriesCompute/FitCriteria.h"
#include "SeriesCompute/PrecisionRules.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeAIC";
}  // namespace

std::int32_t fitCriterionParameterCount(const Series& series, std::int32_t numParameters)
{
    if (numParameters != QD_COMPUTE)
        return numParameters;
    try {
        return series.numParameters(QD_COMPUTE);
    } catch (const MVRBaseException&) {
        rethrowOutOfMemory();
        // No method applied, or one whose count is unknown: one parameter.
        return 1;
    }
}

double largestMagnitude(Series& series, std::int32_t last, std::int32_t count)
{
    double largest = 0.0;
    for (std::int32_t i = last - count + 1; i <= last; ++i)
        largest = std::fmax(largest, std::fabs(series.observation(i).value));
    return largest;
}

std::vector<double> recordedFittedTerms(const Series& series, const double* fitted, std::int32_t first,
                                        std::int32_t count)
{
    std::vector<double> terms;
    if (!series.fittedRounding)
        return terms;
    bool any = false;
    terms.resize(static_cast<std::size_t>(count > 0 ? count : 0));
    for (std::int32_t i = 0; i < count; ++i) {
        terms[static_cast<std::size_t>(i)] = series.fittedTermsAt(first + i, fitted[i]);
        any = any || terms[static_cast<std::size_t>(i)] != 0.0;
    }
    if (!any)
        terms.clear();
    return terms;
}

double fitAllowance(Series& series, std::int32_t last, std::int32_t count)
{
    const std::int32_t first = last - count + 1;
    const double* fitted = series.forecastValues(0) + first;
    const std::vector<double> terms = recordedFittedTerms(series, fitted, first, count);
    return roundingAllowance(series.values(0) + first, fitted, count, 0.0, terms.empty() ? nullptr : terms.data());
}

bool rangeFitsExactly(Series& series, std::int32_t last, std::int32_t count)
{
    const double* actual = series.values(0);
    const double* fitted = series.forecastValues(0);
    const std::int32_t first = last - count + 1;
    std::vector<double> errors(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        errors[static_cast<std::size_t>(i)] = actual[first + i] - fitted[first + i];
    return residualsAreWithinRounding(errors.data(), count, fitAllowance(series, last, count));
}

double informationCriterion(Series& series, std::int32_t last, std::int32_t count, std::int32_t numParameters,
                            double sse, bool bayesian, const char* sourcePath, double exactFitAllowance)
{
    resolveSeriesRange(series, last, count);
    checkSeriesRange(series, last, count, 1);
    const std::int32_t k = fitCriterionParameterCount(series, numParameters);
    if (k <= 0)
        qdThrow(sourcePath, 75, ErrorCode::IllegalDegreesOfFreedom);
    const double allowance = exactFitAllowance >= 0.0 ? exactFitAllowance : fitAllowance(series, last, count);
    // ln(SSE / n) from the sum itself, or where its squares overflow or fall
    // below the normal range, from the errors scaled by 2^-exponent (the
    // scaled sum S stands for S 4^exponent).
    double logShift = 0.0;
    bool scaledSum = false;
    if (sse < 0.0) {
        sse = sumSquaredError(series, last, count);
        if (squareSumNeedsCare(sse)) {
            const ScaledErrors scaled(series.values(0), series.forecastValues(0), last - count + 1, count);
            sse = scaled.powerSum(2);
            logShift = 2.0 * scaled.exponent * std::log(2.0);
            scaledSum = true;
            if (fitIsWithinRounding(sse, count, std::ldexp(allowance, -scaled.exponent)))
                return 0.0;
        }
    }
    const double n = static_cast<double>(count);
    if (!scaledSum && fitIsWithinRounding(sse, count, allowance))
        return 0.0;
    // 6.283185307 stands for 2 pi, with exactly these digits. The criteria
    // keep the whole constant n (ln 2 pi + 1) and count only the k
    // parameters given (not the error variance). Some statistics packages
    // leave the constant out, count the variance as a parameter or divide by
    // n, so their values differ from these by a constant or a scale; the
    // formulas here are kept as they are.
    const double fit = n * (std::log(6.283185307) + 1.0 + (std::log(sse / n) + logShift));
    return bayesian ? fit + k * std::log(n) : fit + 2.0 * k;
}

double computeAIC(Series& series, std::int32_t last, std::int32_t count, std::int32_t numParameters, double sse,
                  double exactFitAllowance)
{
    return informationCriterion(series, last, count, numParameters, sse, false, QD_SOURCE_PATH, exactFitAllowance);
}

double SeriesComputeAIC::compute(Series& series)
{
    // Errors beyond a double (or not numbers) have no criterion to store.
    return finiteResult(computeAIC(series, last, count, numParameters, -1.0), QD_SOURCE_PATH, __LINE__);
}

}  // namespace qd
