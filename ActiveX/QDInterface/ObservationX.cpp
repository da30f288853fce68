/*
 * Exposes one Observation, its value, origin, description and stored statistics, to automation
 * clients, and runs per-observation computations on it. The constructor gives the object an
 * observation of its own; attach can instead bind it to one held elsewhere. Each member resolves
 * the binding through observation(line), which reports an unbound object as OutOfMemory. Statistic
 * types are limited to the observation range before use. Computations are wrapped in an
 * ObservationOp and run through apply, which sets the op's flag and reports unexpected exceptions
 * under apply's own line.
 */
#include "ObservationX.h"

#include "StatisticsX.h"
#include "StringTransfer.h"

#include "Matrix/Observation.h"
#include "Matrix/ObservationOpApplyObservationCompute.h"
#include "Matrix/StoredValueCheck.h"
#include "SeriesCompute/ObservationComputeError.h"
#include "SeriesCompute/ObservationComputeLog.h"

#include <memory>
#include <stdexcept>

using namespace qd;

// Passed to every runFrame and throwCode call here, and by the type check in the anonymous
// namespace.
const ClassIdentity ObservationX::identity = {
    L"ObservationX", L"ObservationX.ObservationX.1", "ActiveX\\QDInterface\\ObservationX",
    &CLSID_ObservationX, &IID_IObservationX};

namespace {

// The observation-level quantity types are 0 to 36.
void checkObservationType(std::int32_t line, std::int32_t type)
{
    // Both ends are inclusive: 36 passes, while 37 or -1 reports NotObservationLevel.
    if (type < 0 || type > 36) throwCode(ObservationX::identity, line, ErrorCode::NotObservationLevel);
}

} // namespace

ObservationX::ObservationX()
{
    observation_ = bindOwned(std::make_shared<Observation>());
}

ObservationX::~ObservationX() = default;

void ObservationX::attach(const ElementBinding<Observation>& binding)
{
    // Replacing the anchor frees an observation this object owned; storage
    // of others is only referred to and stays as it is.
    observation_ = binding;
}

// Resolved on each call, so a rebinding by attach takes effect immediately.
Observation& ObservationX::observation(std::int32_t line)
{
    Observation* element = observation_.get();
    if (element == nullptr) throwCode(identity, line, ErrorCode::OutOfMemory);
    return *element;
}

HRESULT STDMETHODCALLTYPE ObservationX::get_Statistics(IStatisticsX** result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        observation(__LINE__);
        // The statistics object is made once and cached in statistics_, bound through bindResults
        // to this object's binding rather than to the observation's address.
        if (!statistics_) {
            ComLayer::ComPtr<StatisticsX> made = ComLayer::newObject<StatisticsX>();
            made->attach(bindResults(observation_));
            statistics_ = made;
        }
        return statistics_->QueryInterface(IID_IStatisticsX, reinterpret_cast<void**>(result));
    });
}

HRESULT STDMETHODCALLTYPE ObservationX::get_Statistic(short type, double* result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        // The observation is resolved before the type is checked, so an unbound object reports
        // OutOfMemory even when the type is out of range.
        Observation& element = observation(__LINE__);
        checkObservationType(__LINE__, type);
        *result = element.storedResults.value(type);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE ObservationX::put_Statistic(short type, double value)
{
    return runFrame(identity, __LINE__, [&] {
        Observation& element = observation(__LINE__);
        // The type range check comes before the value check, so a bad type is reported first.
        checkObservationType(__LINE__, type);
        checkStoredResult(type, value, identity.sourcePath, __LINE__);
        element.storedResults.store(type, value);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE ObservationX::get_Origin(short* result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        *result = static_cast<short>(observation(__LINE__).originType);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE ObservationX::get_Value(double* result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        *result = observation(__LINE__).value;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE ObservationX::put_Value(double value)
{
    return runFrame(identity, __LINE__, [&] {
        Observation& element = observation(__LINE__);
        // A non-finite value is refused and the old value stays.
        requireFiniteValue(value, identity.sourcePath, __LINE__);
        element.value = value;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE ObservationX::get_Description(BSTR* result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        *result = makeBstr(observation(__LINE__).description);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE ObservationX::put_Description(BSTR value)
{
    return runFrame(identity, __LINE__, [&] {
        Observation& element = observation(__LINE__);
        element.description = StringTransfer(value);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE ObservationX::get_NumStatistics(short statType, LONG* result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        Observation& element = observation(__LINE__);
        // -1 skips the range check and is passed to count as it is; every other type must lie
        // within 0 to 36.
        if (statType != -1) checkObservationType(__LINE__, statType);
        *result = element.storedResults.count(statType);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE ObservationX::get_StatValueObs(short statType, double* result)
{
    // Alias of get_Statistic, with the same checks and result.
    return get_Statistic(statType, result);
}

HRESULT STDMETHODCALLTYPE ObservationX::put_StatValueObs(short statType, double value)
{
    return put_Statistic(statType, value);
}

void ObservationX::apply(ObservationOp& op)
{
    // Captured before the try, so a wrapped failure names the apply step. The observation call
    // sits outside the try, so an unbound object surfaces as OutOfMemory, not Unexpected.
    const std::int32_t applyLine = __LINE__;
    Observation& element = observation(__LINE__);
    op.flag = 1;
    try {
        op.apply(element);
    } catch (const MVRBaseException&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::length_error&) {
        throw;
    } catch (...) {
        // Any other failure of the computation is reported with this
        // step's line.
        throwCode(identity, applyLine, ErrorCode::Unexpected);
    }
}

HRESULT STDMETHODCALLTYPE ObservationX::CalculateError()
{
    return runFrame(identity, __LINE__, [&] {
        // The compute is owned here; the op only refers to it and is destroyed first.
        std::unique_ptr<ObservationComputeError> compute(new ObservationComputeError());
        std::unique_ptr<ObservationOpApplyObservationCompute> op(
            new ObservationOpApplyObservationCompute(*compute));
        apply(*op);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE ObservationX::CalculateLog()
{
    return runFrame(identity, __LINE__, [&] {
        // Same ownership order as CalculateError: the op is released before the compute it refers
        // to.
        std::unique_ptr<ObservationComputeLog> compute(new ObservationComputeLog());
        std::unique_ptr<ObservationOpApplyObservationCompute> op(
            new ObservationOpApplyObservationCompute(*compute));
        apply(*op);
        return S_OK;
    });
}
