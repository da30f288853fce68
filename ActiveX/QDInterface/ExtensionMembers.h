// The members that SeriesXEx1 and MatrixXEx1 share, written once.
//
// The interfaces give both extensions the same further statistics,
// forecasts, generators, editing and array members; what differs is what a
// member runs over (one series, or every series of the matrix) and how the
// forecasts from given final values run. Each member here builds its
// compute object from its arguments and hands it to a runner of the class,
// Derived:
//
//   runSeriesCompute(qd::SeriesCompute&)
//   runSeriesForecast(qd::SeriesForecast&)
//   runZeroDemandForecast(qd::SeriesForecast&): the forecasts from given
//   final values (the series form runs even on a series without
//   observations, the matrix form on a matrix of any shape)
//   runGenerateRandom(qd::SeriesGenerateRandom&)
//   element(std::int32_t line): the series or matrix the editing and array
//   members work on (code 3 when the extension is unbound or its element
//   is gone)
//
// Unbound, the runners report 3128. Every report names Derived's own source
// path (Derived::identity). Derived makes this template and MemberRunners
// friends; the members that exist in one class only, or that differ, stay
// in that class. The three members the interfaces name differently are
// written once here (serviceLevel, linearRegression,
// inputObservationResults) and named by each class.
#ifndef QD_QDINTERFACE_EXTENSIONMEMBERS_H
#define QD_QDINTERFACE_EXTENSIONMEMBERS_H

#include "ArrayTransfer.h"
#include "MemberRunners.h"
#include "QDInterfaceMembers.h"

#include "Matrix/Matrix.h"
#include "Matrix/Series.h"
#include "Matrix/Snapshot.h"
#include "SeriesCompute/SeriesCleaning.h"
#include "SeriesCompute/SeriesComputeChiSquare.h"
#include "SeriesCompute/SeriesComputeCochraneOrcutt.h"
#include "SeriesCompute/SeriesComputeApplyDecompositionIndex.h"
#include "SeriesCompute/SeriesComputeCreateDecompositionIndex.h"
#include "SeriesCompute/DecompositionType.h"
#include "SeriesCompute/SeriesComputeCumulativeMAPE.h"
#include "SeriesCompute/SeriesComputeFourier.h"
#include "SeriesCompute/SeriesComputeHistogram.h"
#include "SeriesCompute/SeriesComputeRollingMAPE.h"
#include "SeriesCompute/SeriesComputeSafetyStock.h"
#include "SeriesCompute/SeriesComputeStandardizedMAE.h"
#include "SeriesCompute/SeriesForecastAverage.h"
#include "SeriesCompute/SeriesForecastBassModel.h"
#include "SeriesCompute/SeriesForecastExponentialSmoothing.h"
#include "SeriesCompute/SeriesForecastLaggedForecast.h"
#include "SeriesCompute/SeriesForecastLinearRegression.h"
#include "SeriesCompute/SeriesForecastNewProductCurve.h"
#include "SeriesCompute/SeriesForecastSlowMovingDemand.h"
#include "SeriesCompute/SeriesForecastTripleExponentialSmoothingWinters.h"
#include "SeriesCompute/SeriesGenerateRandomBeta.h"
#include "SeriesCompute/SeriesGenerateRandomBinomial.h"
#include "SeriesCompute/SeriesGenerateRandomCauchy.h"
#include "SeriesCompute/SeriesGenerateRandomChiSquared.h"
#include "SeriesCompute/SeriesGenerateRandomExponential.h"
#include "SeriesCompute/SeriesGenerateRandomExponentialMix.h"
#include "SeriesCompute/SeriesGenerateRandomGamma.h"
#include "SeriesCompute/SeriesGenerateRandomGeometric.h"
#include "SeriesCompute/SeriesGenerateRandomHyperGeometric.h"
#include "SeriesCompute/SeriesGenerateRandomLogarithmic.h"
#include "SeriesCompute/SeriesGenerateRandomLognormal.h"
#include "SeriesCompute/SeriesGenerateRandomNegativeBinomial.h"
#include "SeriesCompute/SeriesGenerateRandomNormal.h"
#include "SeriesCompute/SeriesGenerateRandomPoisson.h"
#include "SeriesCompute/SeriesGenerateRandomStudentT.h"
#include "SeriesCompute/SeriesGenerateRandomTriangular.h"
#include "SeriesCompute/SeriesGenerateRandomUniform.h"
#include "SeriesCompute/SeriesGenerateRandomUniformDiscrete.h"
#include "SeriesCompute/SeriesGenerateRandomVonMises.h"
#include "SeriesCompute/SeriesGenerateRandomWeibull.h"

#include <cstdint>
#include <vector>

// A mixin over the class that derives from it: it derives from Generated<Derived>, so every member
// below overrides a virtual of that base, and Invoke forwards to that base's own Invoke. The
// downcast in self() is valid only when Derived really derives from ExtensionMembers<Derived,
// Generated>. Any other use is undefined behaviour. Each member passes __LINE__ to its runner or
// runFrame so that a report carries the line of the member that failed.
template <class Derived, template <class> class Generated>
class ExtensionMembers : public Generated<Derived> {
    using Run = MemberRunners;
    // Static downcast to the most derived class, checked at compile time only. It is how the
    // members reach Derived's runners, element() and identity, which Derived opens to this
    // template as a friend.
    Derived& self() { return static_cast<Derived&>(*this); }

public:
    // ---- statistics ----

    HRESULT STDMETHODCALLTYPE CalculateFourier(LONG observationNumber, LONG numHistoricalValues) override
    {
        // Run::compute builds the named compute type from the trailing arguments in the order
        // given and runs it through Derived's runSeriesCompute. Every statistics member below
        // follows this pattern and differs only in the type and the argument list.
        return Run::compute<qd::SeriesComputeFourier>(self(), __LINE__, observationNumber, numHistoricalValues);
    }

    // CalculateHistogram and CalculateHistogramByMinMax build the same compute type. The interface
    // order (StatType, numBins) is rearranged to numBins first and StatType last.
    HRESULT STDMETHODCALLTYPE CalculateHistogram(LONG observationNumber, LONG numHistoricalValues, LONG StatType,
                                                 LONG numBins) override
    {
        // false with two zeros makes the compute find the range itself. The zeros are placeholders
        // that only matter when the flag is true.
        return Run::compute<qd::SeriesComputeHistogram>(self(), __LINE__, observationNumber, numHistoricalValues,
                                                        numBins, false, 0.0, 0.0, StatType);
    }

    HRESULT STDMETHODCALLTYPE CalculateHistogramByMinMax(LONG observationNumber, LONG numHistoricalValues,
                                                         LONG StatType, LONG numBins, double min, double max) override
    {
        // Here the flag is true, so the caller's min and max bound the bins in place of the
        // placeholders that CalculateHistogram passes.
        return Run::compute<qd::SeriesComputeHistogram>(self(), __LINE__, observationNumber, numHistoricalValues,
                                                        numBins, true, min, max, StatType);
    }

    HRESULT STDMETHODCALLTYPE CalculateSafetyStockEx(LONG observationNumber, LONG numHistoricalValues, double leadTime,
                                                     double ServiceLevel, XCalcLevel cl, LONG calcPeriods,
                                                     LONG includeFValues) override
    {
        // The enum cl is narrowed to std::int32_t, and includeFValues becomes a bool through != 0.
        // Any nonzero LONG, including the VARIANT_TRUE value -1 that scripts send, counts as true.
        return Run::compute<qd::SeriesComputeSafetyStock>(self(), __LINE__, observationNumber, numHistoricalValues,
                                                          leadTime, ServiceLevel, static_cast<std::int32_t>(cl),
                                                          calcPeriods, includeFValues != 0);
    }

    HRESULT STDMETHODCALLTYPE CalculateChiSquare(LONG observationNumber, LONG numHistoricalValues, LONG numParameters,
                                                 LONG bCalculatePossibility) override
    {
        // bCalculatePossibility is turned into a bool the same way: zero is false and every other
        // value is true.
        return Run::compute<qd::SeriesComputeChiSquare>(self(), __LINE__, observationNumber, numHistoricalValues,
                                                        numParameters, bCalculatePossibility != 0);
    }

    HRESULT STDMETHODCALLTYPE CalculateCochraneOrcutt(LONG observationNumber, LONG numHistoricalValues) override
    {
        // Only the position and length of the history reach this compute; it has no further
        // parameters.
        return Run::compute<qd::SeriesComputeCochraneOrcutt>(self(), __LINE__, observationNumber, numHistoricalValues);
    }

    HRESULT STDMETHODCALLTYPE CalculateRollingMAPE(LONG observationNumber, LONG numHistoricalValues) override
    {
        // Same two-argument shape as the other error measures: observationNumber then
        // numHistoricalValues.
        return Run::compute<qd::SeriesComputeRollingMAPE>(self(), __LINE__, observationNumber, numHistoricalValues);
    }

    HRESULT STDMETHODCALLTYPE CalculateCumulativeMAPE(LONG observationNumber, LONG numHistoricalValues) override
    {
        return Run::compute<qd::SeriesComputeCumulativeMAPE>(self(), __LINE__, observationNumber, numHistoricalValues);
    }

    HRESULT STDMETHODCALLTYPE indexDecompositionCreate(LONG observationNumber, LONG numHistoricalValues,
                                                       short DecompositionType) override
    {
        // A fixed 0 sits between the history length and the type, and the last flag is true, where
        // indexDecompositionApply passes false. The type is not checked here; it reaches the
        // compute object as given.
        return Run::compute<qd::SeriesComputeCreateDecompositionIndex>(self(), __LINE__, observationNumber,
                                                                       numHistoricalValues, 0, DecompositionType, true);
    }

    // The type is checked before anything is built: also on an unbound
    // object, and on a series without observations, where the applier would
    // not run the compute and a wrong type would pass unnoticed.
    HRESULT STDMETHODCALLTYPE indexDecompositionApply(LONG observationNumber, LONG numHistoricalValues,
                                                      short DecompositionType) override
    {
        // The check lives inside the lambda that runFrame runs. The code it throws is therefore
        // reported through the same frame, and with the same source path, as any failure of the
        // compute itself.
        return runFrame(Derived::identity, __LINE__, [&] {
            // Only the two decomposition constants pass. Any other short value, for example 0 when
            // neither constant is 0, ends the call before the compute object exists.
            if (DecompositionType != qd::kAdditiveDecomposition && DecompositionType != qd::kMultiplicativeDecomposition)
                throwCode(Derived::identity, __LINE__, qd::ErrorCode::IllegalDecompositionType);
            // Built by hand rather than through Run::compute so that the check above can come
            // first. The final false is the flag that the create member sets to true.
            qd::SeriesComputeApplyDecompositionIndex compute(observationNumber, numHistoricalValues, DecompositionType,
                                                             false);
            // The runner's HRESULT becomes the lambda's result and so the member's result.
            return self().runSeriesCompute(compute);
        });
    }

    HRESULT STDMETHODCALLTYPE CalculateStandardizedMAE(LONG observationNumber, LONG numHistoricalValues) override
    {
        return Run::compute<qd::SeriesComputeStandardizedMAE>(self(), __LINE__, observationNumber, numHistoricalValues);
    }

    // ---- forecasts ----

    HRESULT STDMETHODCALLTYPE ForecastAverage(LONG observationNumber, LONG numHistoricalValues,
                                              LONG numPeriodsToForecast) override
    {
        // Run::forecast is the forecast counterpart of Run::compute. It builds the forecast type
        // from the arguments and runs it through Derived's runSeriesForecast.
        return Run::forecast<qd::SeriesForecastAverage>(self(), __LINE__, observationNumber, numHistoricalValues,
                                                        numPeriodsToForecast);
    }

    HRESULT STDMETHODCALLTYPE ForecastBassModel(LONG observationNumber, LONG numHistoricalValues,
                                                LONG numPeriodsToForecast, double p, double r, double qbar) override
    {
        // p, r and qbar go to the Bass model constructor unchanged, in the interface's order after
        // the period count.
        return Run::forecast<qd::SeriesForecastBassModel>(self(), __LINE__, observationNumber, numHistoricalValues,
                                                          numPeriodsToForecast, p, r, qbar);
    }

    HRESULT STDMETHODCALLTYPE ForecastLaggedForecast(LONG observationNumber, LONG numPeriodsToForecast,
                                                     LONG laggedPeriod) override
    {
        // The lagged forecast takes no history length: the lag and the period count follow
        // observationNumber directly.
        return Run::forecast<qd::SeriesForecastLaggedForecast>(self(), __LINE__, observationNumber,
                                                               numPeriodsToForecast, laggedPeriod);
    }

    // ---- forecasts from given final values (also on a series without observations) ----

    HRESULT STDMETHODCALLTYPE ForecastExponentialSmoothingZeroDemand(LONG observationNumber, double alpha,
                                                                     LONG numPeriodsToForecast,
                                                                     double finalLevelValue) override
    {
        // The compute object is built here, not through Run::forecast, because it must go to
        // runZeroDemandForecast and not to runSeriesForecast.
        return runFrame(Derived::identity, __LINE__, [&] {
            // The flag true, together with finalLevelValue, gives the smoothing its starting level
            // from the caller instead of from the observations.
            qd::SeriesForecastExponentialSmoothing method(observationNumber, alpha, numPeriodsToForecast, true,
                                                          finalLevelValue);
            return self().runZeroDemandForecast(method);
        });
    }

    HRESULT STDMETHODCALLTYPE ForecastLinearRegressionZeroDemand(LONG observationNumber, LONG numHistoricalValues,
                                                                 LONG numPeriodsToForecast, double slope,
                                                                 double intercept) override
    {
        return runFrame(Derived::identity, __LINE__, [&] {
            // The same constructor that linearRegression calls with false and two zeros. Here the
            // constant term is on and the confidence level is 0.0, and true makes the given slope
            // and intercept stand in for fitted ones.
            qd::SeriesForecastLinearRegression method(observationNumber, numHistoricalValues, numPeriodsToForecast,
                                                      true, 0.0, true, slope, intercept);
            return self().runZeroDemandForecast(method);
        });
    }

    // ---- editing ----

    HRESULT STDMETHODCALLTYPE RangeForecast(LONG bCheckHistory, LONG bChangeForecastPeriodOnly, LONG bUseCeiling,
                                            double dCeiling, LONG bUseFloor, double dFloor) override
    {
        return runFrame(Derived::identity, __LINE__, [&] {
            // The element is fetched inside the frame, so an unbound extension or a vanished
            // element reports code 3 through runFrame instead of escaping the call.
            auto& target = self().element(__LINE__);
            // The edit runs as the callback of qd::allOrNothing over the same target. The dirty
            // marking and the change run inside that one callback, not before it.
            return qd::allOrNothing(target, [&] {
                // The element is marked dirty before it is changed, so the marking happens even if
                // rangeForecast throws partway.
                target.setDirty(true, true);
                // Each LONG switch becomes a bool through != 0. The ceiling and floor values are
                // passed even when their switch is off.
                target.rangeForecast(bCheckHistory != 0, bChangeForecastPeriodOnly != 0, bUseCeiling != 0, dCeiling,
                                     bUseFloor != 0, dFloor);
                return S_OK;
            });
        });
    }

    // ---- arrays ----

    HRESULT STDMETHODCALLTYPE GetObservationValuesToArray(LONG observationNumber, LONG numHistoricalValues,
                                                          short StatType, VARIANT* values) override
    {
        return runFrame(Derived::identity, __LINE__, [&] {
            // The element is passed straight to ArrayTransfer, which fills *values. The Site
            // carries this class's identity and the line, so a failure in the transfer names this
            // member.
            ArrayTransfer::getObservationValues(self().element(__LINE__), observationNumber, numHistoricalValues,
                                                StatType, values, ArrayTransfer::Site{Derived::identity, __LINE__});
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE GetObservationDescriptionsToArray(LONG observationNumber, LONG numHistoricalValues,
                                                                VARIANT* descriptions) override
    {
        return runFrame(Derived::identity, __LINE__, [&] {
            // Same shape as GetObservationValuesToArray, without a statistic type: the
            // descriptions of the chosen range go into *descriptions.
            ArrayTransfer::getObservationDescriptions(self().element(__LINE__), observationNumber, numHistoricalValues,
                                                      descriptions, ArrayTransfer::Site{Derived::identity, __LINE__});
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE AddIndexValuesByArray(VARIANT values) override
    {
        return runFrame(Derived::identity, __LINE__, [&] {
            // Unlike RangeForecast and the cleaning members, no setDirty call precedes this edit.
            // Only the transfer runs inside qd::allOrNothing.
            auto& target = self().element(__LINE__);
            return qd::allOrNothing(target, [&] {
                // values is the caller's VARIANT received by value. ArrayTransfer reads the index
                // values from it and adds them to the target.
                ArrayTransfer::addIndexValues(target, values, ArrayTransfer::Site{Derived::identity, __LINE__});
                return S_OK;
            });
        });
    }

    HRESULT STDMETHODCALLTYPE GetIndexValuesToArray(VARIANT* values) override
    {
        return runFrame(Derived::identity, __LINE__, [&] {
            // lateBound_ is true only while the Invoke override below is on the stack. It tells
            // the transfer whether *values arrives as a live VARIANT that has to be released
            // before it is overwritten.
            ArrayTransfer::getIndexValues(self().element(__LINE__), values,
                                          ArrayTransfer::Site{Derived::identity, __LINE__}, lateBound_);
            return S_OK;
        });
    }

    // A late-bound call hands every member a live VARIANT: the script's
    // variable (scripts pass their variables by reference) or the
    // platform's copy of a value. The [out] target of GetIndexValuesToArray
    // then holds what the variable held, which the indexes must release
    // when they replace it; an early-bound caller's [out] target is never
    // read.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argError) override
    {
        // Constructed before everything else in the call, so it is alive for the whole dispatch,
        // including every member the base Invoke reaches. It is destroyed only after that Invoke
        // has returned.
        const ComLayer::FloatingPointGuard floatingPoint;
        // Saves the flag's previous value and sets it for this call. The destructor restores the
        // saved value even when the base Invoke throws. A nested Invoke on the same object, for
        // example a script calling back in during a call, therefore leaves the flag true when it
        // returns: outer sets true, inner saves true and restores true. The outer call is not left
        // with false.
        struct Scope {
            bool& flag;
            const bool outer;
            explicit Scope(bool& f) : flag(f), outer(f) { flag = true; }
            ~Scope() { flag = outer; }
        } scope(lateBound_);
        // Qualified call, so the base's Invoke runs directly. An unqualified call would be virtual
        // and reach this override again, recursing without end.
        return Generated<Derived>::Invoke(id, iid, lcid, flags, params, result, exception, argError);
    }

    // ---- cleaning ----

    HRESULT STDMETHODCALLTYPE ReplaceOutliersByDirection(LONG observationNumber, LONG numHistoricalValues,
                                                         double SDRatio, double adjustRatio, short methodName,
                                                         LONG SeasonalLength, short replaceType) override
    {
        return runFrame(Derived::identity, __LINE__, [&] {
            // The element is fetched inside the frame, as in RangeForecast, before the edit
            // begins.
            auto& target = self().element(__LINE__);
            return qd::allOrNothing(target, [&] {
                // Marked dirty inside the allOrNothing callback, before qd::replaceOutliers
                // changes any value.
                target.setDirty(true, true);
                // The method name, seasonal length and replacement type go through as the
                // interface's short and LONG values, with no check at this level.
                qd::replaceOutliers(target, observationNumber, numHistoricalValues, SDRatio, adjustRatio, methodName,
                                    SeasonalLength, replaceType);
                return S_OK;
            });
        });
    }

    HRESULT STDMETHODCALLTYPE TrendAdjust(LONG observationNumber, LONG numHistoricalValues, LONG lTrendIncreasePeriods,
                                          double dTrendIncreaseGoal, LONG lTrendDecreasePeriods,
                                          double dTrendDecreaseGoal) override
    {
        return runFrame(Derived::identity, __LINE__, [&] {
            // Trend adjustment follows the same pattern as outlier replacement: fetch the element,
            // then mark it dirty and edit inside qd::allOrNothing.
            auto& target = self().element(__LINE__);
            return qd::allOrNothing(target, [&] {
                target.setDirty(true, true);
                // Increase and decrease each take a period count and a goal, passed in pairs in
                // that order.
                qd::trendAdjust(target, observationNumber, numHistoricalValues, lTrendIncreasePeriods,
                                dTrendIncreaseGoal, lTrendDecreasePeriods, dTrendDecreaseGoal);
                return S_OK;
            });
        });
    }

    // ---- new-product curves ----

    HRESULT STDMETHODCALLTYPE ForecastGompertzCurve(LONG observationNumber, LONG numHistoricalValues,
                                                    LONG numPeriodsToForecast, double minValue, double maxValue,
                                                    short MinMaxType) override
    {
        // The three curve members differ only in the final argument: 1 here, 2 for
        // ForecastLogisticCurve and 3 for ForecastProbitCurve. All three build
        // SeriesForecastNewProductCurve.
        return Run::forecast<qd::SeriesForecastNewProductCurve>(self(), __LINE__, observationNumber,
                                                                numHistoricalValues, numPeriodsToForecast, minValue,
                                                                maxValue, MinMaxType, 1);
    }

    HRESULT STDMETHODCALLTYPE ForecastLogisticCurve(LONG observationNumber, LONG numHistoricalValues,
                                                    LONG numPeriodsToForecast, double minValue, double maxValue,
                                                    short MinMaxType) override
    {
        // 2 is the value this member passes for the curve kind. The rest of the argument list is
        // the same as for the Gompertz member.
        return Run::forecast<qd::SeriesForecastNewProductCurve>(self(), __LINE__, observationNumber,
                                                                numHistoricalValues, numPeriodsToForecast, minValue,
                                                                maxValue, MinMaxType, 2);
    }

    HRESULT STDMETHODCALLTYPE ForecastProbitCurve(LONG observationNumber, LONG numHistoricalValues,
                                                  LONG numPeriodsToForecast, double minValue, double maxValue,
                                                  short MinMaxType) override
    {
        // 3 is the value this member passes for the curve kind, the last of the three.
        return Run::forecast<qd::SeriesForecastNewProductCurve>(self(), __LINE__, observationNumber,
                                                                numHistoricalValues, numPeriodsToForecast, minValue,
                                                                maxValue, MinMaxType, 3);
    }

    // ---- random series: every generator appends numRandom values ----

    HRESULT STDMETHODCALLTYPE GenerateRandomNormal(LONG numRandom, double mean, double standardDeviation) override
    {
        // Run::generate builds the generator from the count and its distribution parameters and
        // runs it through Derived's runGenerateRandom. Every generator member follows this
        // pattern.
        return Run::generate<qd::SeriesGenerateRandomNormal>(self(), __LINE__, numRandom, mean, standardDeviation);
    }

    HRESULT STDMETHODCALLTYPE GenerateRandomBinomial(LONG numRandom, LONG n, double p) override
    {
        // n is passed as a LONG and p as a double, in the interface's order.
        return Run::generate<qd::SeriesGenerateRandomBinomial>(self(), __LINE__, numRandom, n, p);
    }

    HRESULT STDMETHODCALLTYPE GenerateRandomGeometric(LONG numRandom, double p) override
    {
        return Run::generate<qd::SeriesGenerateRandomGeometric>(self(), __LINE__, numRandom, p);
    }

    HRESULT STDMETHODCALLTYPE GenerateRandomHyperGeometric(LONG numRandom, LONG n, LONG m, LONG l) override
    {
        // The three LONG parameters go to the hypergeometric generator in the order n, m, l.
        return Run::generate<qd::SeriesGenerateRandomHyperGeometric>(self(), __LINE__, numRandom, n, m, l);
    }

    HRESULT STDMETHODCALLTYPE GenerateRandomLogarithmic(LONG numRandom, double a) override
    {
        return Run::generate<qd::SeriesGenerateRandomLogarithmic>(self(), __LINE__, numRandom, a);
    }

    HRESULT STDMETHODCALLTYPE GenerateRandomNegativeBinomial(LONG numRandom, double r, double p) override
    {
        return Run::generate<qd::SeriesGenerateRandomNegativeBinomial>(self(), __LINE__, numRandom, r, p);
    }

    HRESULT STDMETHODCALLTYPE GenerateRandomPoisson(LONG numRandom, double theta) override
    {
        return Run::generate<qd::SeriesGenerateRandomPoisson>(self(), __LINE__, numRandom, theta);
    }

    HRESULT STDMETHODCALLTYPE GenerateRandomBeta(LONG numRandom, double p, double q) override
    {
        return Run::generate<qd::SeriesGenerateRandomBeta>(self(), __LINE__, numRandom, p, q);
    }

    HRESULT STDMETHODCALLTYPE GenerateRandomCauchy(LONG numRandom) override
    {
        // The Cauchy generator takes nothing but the count.
        return Run::generate<qd::SeriesGenerateRandomCauchy>(self(), __LINE__, numRandom);
    }

    HRESULT STDMETHODCALLTYPE GenerateRandomChiSquared(LONG numRandom, double df) override
    {
        return Run::generate<qd::SeriesGenerateRandomChiSquared>(self(), __LINE__, numRandom, df);
    }

    HRESULT STDMETHODCALLTYPE GenerateRandomExponential(LONG numRandom, double mean) override
    {
        return Run::generate<qd::SeriesGenerateRandomExponential>(self(), __LINE__, numRandom, mean);
    }

    HRESULT STDMETHODCALLTYPE GenerateRandomExponentialMix(LONG numRandom, double theta1, double theta2,
                                                           double p) override
    {
        // Two rates and the mixing weight p, passed in that order.
        return Run::generate<qd::SeriesGenerateRandomExponentialMix>(self(), __LINE__, numRandom, theta1, theta2, p);
    }

    HRESULT STDMETHODCALLTYPE GenerateRandomGamma(LONG numRandom, double alpha, double beta) override
    {
        return Run::generate<qd::SeriesGenerateRandomGamma>(self(), __LINE__, numRandom, alpha, beta);
    }

    HRESULT STDMETHODCALLTYPE GenerateRandomLognormal(LONG numRandom, double mean, double standardDeviation) override
    {
        return Run::generate<qd::SeriesGenerateRandomLognormal>(self(), __LINE__, numRandom, mean, standardDeviation);
    }

    HRESULT STDMETHODCALLTYPE GenerateRandomStudentT(LONG numRandom, double df, double mean,
                                                     double standardDeviation) override
    {
        // Degrees of freedom come first, then mean and standard deviation.
        return Run::generate<qd::SeriesGenerateRandomStudentT>(self(), __LINE__, numRandom, df, mean,
                                                               standardDeviation);
    }

    HRESULT STDMETHODCALLTYPE GenerateRandomVonMises(LONG numRandom, double c) override
    {
        return Run::generate<qd::SeriesGenerateRandomVonMises>(self(), __LINE__, numRandom, c);
    }

    HRESULT STDMETHODCALLTYPE GenerateRandomWeibull(LONG numRandom, double alpha, double beta) override
    {
        return Run::generate<qd::SeriesGenerateRandomWeibull>(self(), __LINE__, numRandom, alpha, beta);
    }

    HRESULT STDMETHODCALLTYPE GenerateRandomUniform(LONG numRandom, double minRand, double maxRand) override
    {
        return Run::generate<qd::SeriesGenerateRandomUniform>(self(), __LINE__, numRandom, minRand, maxRand);
    }

    HRESULT STDMETHODCALLTYPE GenerateRandomUniformDiscrete(LONG numRandom, LONG minRand, LONG maxRand) override
    {
        // The discrete bounds stay LONG here, where GenerateRandomUniform takes doubles.
        return Run::generate<qd::SeriesGenerateRandomUniformDiscrete>(self(), __LINE__, numRandom, minRand, maxRand);
    }

    HRESULT STDMETHODCALLTYPE GenerateRandomTriangular(LONG numRandom, double minRand, double mostLikely,
                                                       double maxRand) override
    {
        // The mode is passed between the two bounds: minimum, mode, maximum.
        return Run::generate<qd::SeriesGenerateRandomTriangular>(self(), __LINE__, numRandom, minRand, mostLikely,
                                                                 maxRand);
    }

    // ---- Holt-Winters from given final values, slow-moving demand ----

    HRESULT STDMETHODCALLTYPE ForecastHoltWintersZeroDemand(LONG observationNumber, LONG seasonalityLength,
                                                            LONG numPeriodsToForecast, double alpha, double beta,
                                                            double gamma, LONG decompType, double finalLevelValue,
                                                            double finalTrendValue,
                                                            VARIANT seasonalIndexValues) override
    {
        // Unlike the other given-final-value forecasts, this one reads a VARIANT array before it
        // builds its compute object.
        return runFrame(Derived::identity, __LINE__, [&] {
            // The indexes are checked before the binding, so a bad array is
            // reported even by an unbound object.
            const std::vector<double> indexes = ArrayTransfer::readSeasonalIndexes(
                seasonalIndexValues, seasonalityLength, ArrayTransfer::Site{Derived::identity, __LINE__});
            // indexes is declared before method, so it is destroyed after it. The pointer into it
            // stays valid for the whole runZeroDemandForecast call.
            qd::SeriesForecastTripleExponentialSmoothingWinters method(
                observationNumber, seasonalityLength, numPeriodsToForecast, alpha, beta, gamma, decompType, true,
                finalLevelValue, finalTrendValue, indexes.empty() ? nullptr : indexes.data());
            // Like the other given-final-value forecasts, it goes to runZeroDemandForecast, so it
            // runs even on a series without observations.
            return self().runZeroDemandForecast(method);
        });
    }

    HRESULT STDMETHODCALLTYPE ForecastSlowMovingDemand(
        LONG observationNumber, LONG numForecastPeriods, XSlowMethodIndexType eicType, LONG eicSeasonalLength,
        LONG eicExclude0, double eicStart, double eicIncr, double eicEnd, XSlowMethodNumSimType nsType,
        LONG numSimulation, double nsPerThreshold, XSlowMethodEventReplaceType erType, short bcMethod, LONG bcmExclude0,
        XSlowMethodBaseFcstType bfType, short bfMethod, XSlowMethodSeviceLevelType slType, double leadTime,
        double ServiceLevel, XSlowMethodHistSeviceLevelType hslType) override
    {
        // Each enum is narrowed to std::int32_t and each LONG exclude switch becomes a bool
        // through != 0. The short method codes and the numeric settings pass through unchanged.
        return Run::forecast<qd::SeriesForecastSlowMovingDemand>(
            self(), __LINE__, observationNumber, numForecastPeriods, static_cast<std::int32_t>(eicType),
            eicSeasonalLength, eicExclude0 != 0, eicStart, eicIncr, eicEnd, static_cast<std::int32_t>(nsType),
            numSimulation, nsPerThreshold, static_cast<std::int32_t>(erType), bcMethod, bcmExclude0 != 0,
            static_cast<std::int32_t>(bfType), bfMethod, static_cast<std::int32_t>(slType), leadTime, ServiceLevel,
            static_cast<std::int32_t>(hslType));
    }

protected:
    // The members the two interfaces name differently.
    HRESULT serviceLevel(LONG observationNumber, LONG numHistoricalValues, double leadTime, double safetyStock,
                         XCalcLevel cl, LONG calcPeriods, LONG includeFValues)
    {
        // Same argument shape as CalculateSafetyStockEx, with the given safety stock where the
        // service level stood. cl is narrowed and includeFValues is turned into a bool in the same
        // way.
        return Run::compute<qd::SeriesComputeServiceLevel>(self(), __LINE__, observationNumber, numHistoricalValues,
                                                           leadTime, safetyStock, static_cast<std::int32_t>(cl),
                                                           calcPeriods, includeFValues != 0);
    }
    HRESULT linearRegression(LONG observationNumber, LONG numHistoricalValues, LONG numPeriodsToForecast,
                             LONG useConstTerm, double ConfidenceLevel)
    {
        // The fitted form of the constructor that ForecastLinearRegressionZeroDemand uses: the
        // caller's constant-term switch and confidence level, then false and two zeros in place of
        // a given slope and intercept.
        return Run::forecast<qd::SeriesForecastLinearRegression>(self(), __LINE__, observationNumber,
                                                                 numHistoricalValues, numPeriodsToForecast,
                                                                 useConstTerm != 0, ConfidenceLevel, false, 0.0, 0.0);
    }
    HRESULT inputObservationResults(LONG observationNumber, LONG numHistoricalValues, short StatType, VARIANT values)
    {
        return runFrame(Derived::identity, __LINE__, [&] {
            // values arrives by value and goes, with the element and StatType, to ArrayTransfer,
            // which reads the results into the chosen observation range. This runs directly in the
            // frame, with no qd::allOrNothing around it.
            ArrayTransfer::inputObservationResults(self().element(__LINE__), observationNumber, numHistoricalValues,
                                                   StatType, values, ArrayTransfer::Site{Derived::identity, __LINE__});
            return S_OK;
        });
    }

private:
    // Set and restored only by the Scope in Invoke, and read only by GetIndexValuesToArray. It
    // stays false for calls made through the vtable outside any Invoke.
    bool lateBound_ = false; // a call through Invoke is running
};

#endif
