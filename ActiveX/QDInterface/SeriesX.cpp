/*
 * Presents one Series to automation clients through the binding in series_. The binding starts as
 * a series of the object's own and can be replaced by attach, so several objects can share one
 * series. Each method runs its body inside runFrame and looks the series up again through
 * series(). Child ObservationX objects and the extension are bound to that same series, so changes
 * made through any of them show through the others. The run routines wrap a compute or forecast in
 * a SeriesOp and hand it to apply, which marks the series dirty and runs the op under
 * allOrNothing.
 */
#include "SeriesX.h"

#include "Matrix/Snapshot.h"

#include "ObservationX.h"
#include "SeriesXEx1.h"
#include "StatisticsX.h"
#include "StringTransfer.h"

#include "ComLayer/VariantEnumerator.h"
#include "Matrix/QuantityTypes.h"
#include "Matrix/Series.h"
#include "Matrix/SeriesOpApplyIteratedObservationCompute.h"
#include "Matrix/SeriesOpApplyIteratedSeriesCompute.h"
#include "Matrix/SeriesOpApplySeriesCompute.h"
#include "Matrix/SeriesOpApplySeriesForecast.h"
#include "Matrix/StoredValueCheck.h"
#include "SeriesCompute/ObservationComputeError.h"
#include "SeriesCompute/ObservationComputeLog.h"
#include "SeriesCompute/DecompositionType.h"
#include "SeriesCompute/SeriesComputeApplyDecompositionIndex.h"
#include "SeriesCompute/SeriesComputeConfidenceInterval.h"
#include "SeriesCompute/SeriesComputeCreateDecompositionIndex.h"
#include "SeriesCompute/SeriesComputeSafetyStock.h"
#include "SeriesCompute/SeriesCleaning.h"
#include "SeriesCompute/SeriesForecastExponentialSmoothing.h"
#include "SeriesCompute/SeriesForecastSelvane.h"
#include "SeriesCompute/SeriesComputeModeMedian.h"
#include "SeriesCompute/SeriesForecastAdaptiveExponentialSmoothing.h"
#include "SeriesCompute/SeriesForecastDoubleExponentialSmoothingBrown.h"
#include "SeriesCompute/SeriesForecastDoubleExponentialSmoothingHolt.h"
#include "SeriesCompute/SeriesForecastMovingAverage.h"
#include "SeriesCompute/SeriesForecastTripleExponentialSmoothingBrown.h"
#include "SeriesCompute/SeriesForecastTripleExponentialSmoothingWinters.h"
#include "SeriesCompute/SeriesForecastWeightedMovingAverage.h"
#include "SeriesCompute/SeriesForecastLinearRegression.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/FitCriteria.h"
#include "SeriesCompute/SeriesComputeLjungBox.h"
#include "SeriesCompute/SeriesComputeSumSquaredRegression.h"
#include "SeriesCompute/SeriesComputeTtest.h"
#include "SeriesCompute/SeriesForecastBoxJenkinsNew.h"

#include <memory>
#include "SeriesCompute/SeriesForecastCroston.h"
#include "SeriesCompute/SeriesForecastNewProductOptimizedCurve.h"

using namespace qd;

const ClassIdentity SeriesX::identity = {
    L"SeriesX", L"SeriesX.SeriesX.1", "ActiveX\\QDInterface\\SeriesX", &CLSID_SeriesX, &IID_ISeriesX};

namespace {

// Capacity given to each new series. Reshape only reserves space when a client asks for more than
// this.
const std::int32_t observationsPreSized = 64;

} // namespace

// Until attach is called, each SeriesX works on a fresh series that no other object shares.
SeriesX::SeriesX()
{
    series_ = bindOwned(std::make_shared<Series>(observationsPreSized));
}

SeriesX::~SeriesX() = default;

// Replaces the binding, so every later call reads and writes the newly bound series. Children
// already made keep the binding they were given.
void SeriesX::attach(const ElementBinding<Series>& binding)
{
    series_ = binding;
}

namespace {

// Answered only by this server's SeriesX objects: the way an extension
// recognises a SeriesX it may take a series from.
const IID IID_SeriesXImplementation = {0x6d3f1b52, 0x0c47, 0x4e8a, {0x9b, 0x21, 0x57, 0xd0, 0x3e, 0x6a, 0x14, 0xc9}};

} // namespace

// Both IDispatch and the private IID answer with the ISeriesX pointer. That lets bindingBehind
// cast a pointer obtained through the private IID back to SeriesX.
const ComLayer::InterfaceEntry* SeriesX::interfaceTable() const
{
    static const ComLayer::InterfaceEntry table[] = {
        QD_INTERFACE_ENTRY(SeriesX, ISeriesX),
        QD_INTERFACE_ENTRY_AS(SeriesX, IID_IDispatch, ISeriesX),
        QD_INTERFACE_ENTRY(SeriesX, ISupportErrorInfo),
        QD_INTERFACE_ENTRY_AS(SeriesX, IID_SeriesXImplementation, ISeriesX),
        QD_INTERFACE_END,
    };
    return table;
}

// Copies another object's binding into `binding`, so the caller shares that object's series. It
// returns false, leaving `binding` untouched, for null or for any ISeriesX that does not answer
// the private IID.
bool SeriesX::bindingBehind(ISeriesX* other, ElementBinding<Series>& binding)
{
    if (other == nullptr) return false;
    ISeriesX* own = nullptr;
    if (FAILED(other->QueryInterface(IID_SeriesXImplementation, reinterpret_cast<void**>(&own))) || own == nullptr)
        return false;
    // Takes over the reference QueryInterface added, so it is released when this function returns.
    ComLayer::ComPtr<ISeriesX> held = ComLayer::ComPtr<ISeriesX>::adopt(own);
    // The cast is sound only because no other class answers IID_SeriesXImplementation.
    binding = static_cast<SeriesX*>(own)->series_;
    return true;
}

// Every method goes through here. A binding that yields no element throws OutOfMemory under the
// caller's line rather than letting a null series be used.
Series& SeriesX::series(std::int32_t line)
{
    Series* element = series_.get();
    if (element == nullptr) throwCode(identity, line, ErrorCode::OutOfMemory);
    return *element;
}

// Rejects a negative index with NegativeIndex, and an index at or past the count with OutOfBounds.
// With 3 observations, index 3 gives OutOfBounds and index -1 gives NegativeIndex.
void SeriesX::checkObservationIndex(const Series& s, LONG index, std::int32_t line)
{
    if (index < 0) throwCode(identity, line, ErrorCode::NegativeIndex);
    if (index >= s.numObservations()) throwCode(identity, line, ErrorCode::OutOfBounds);
}

HRESULT STDMETHODCALLTYPE SeriesX::AddObservation(double value, BSTR description, short originType)
{
    return runFrame(identity, __LINE__, [&] {
        Series& s = series(__LINE__);
        // The value is checked before the series is touched, so a rejected value adds nothing.
        requireFiniteValue(value, identity.sourcePath, __LINE__);
        FdCString text = StringTransfer(description);
        s.addObservation(value, originType, text);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::RemoveAll()
{
    return runFrame(identity, __LINE__, [&] {
        Series& s = series(__LINE__);
        s.clearObservations();
        s.setDirty(true, true);
        // Resets the forecast choice to -1 and the seasonal length to 0, and drops every
        // series-level result.
        s.forecastMethodNumber = -1;
        s.seasonalLength = 0;
        s.storedResults.clear();
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::get_Observation(LONG index, IObservationX** result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        Series& s = series(__LINE__);
        // Both ends fail with InvalidIndex here, unlike checkObservationIndex. On an empty series
        // the upper bound is -1, so every index fails.
        if (index < 0 || index > s.numObservations() - 1)
            throwCode(identity, __LINE__, ErrorCode::InvalidIndex);
        ComLayer::ComPtr<ObservationX> child = ComLayer::newObject<ObservationX>();
        // The child reaches observation `index` through a child binding of series_, not through a
        // copy of the observation.
        child->attach(bindChild(series_, s, index));
        return child->QueryInterface(IID_IObservationX, reinterpret_cast<void**>(result));
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::get__NewEnum(IUnknown** result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        Series& s = series(__LINE__);
        // items_ is a member, so each enumeration discards the previous one's items before
        // building its own.
        items_.clear();
        std::int32_t n = s.numObservations();
        items_.allocate(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
            ComLayer::ComPtr<ObservationX> child = ComLayer::newObject<ObservationX>();
            child->attach(bindChild(series_, s, i));
            items_[i].vt = VT_DISPATCH;
            // detach hands the child's reference to the VARIANT, so items_ holds one reference per
            // observation.
            items_[i].pdispVal = static_cast<IObservationX*>(child.detach());
        }
        *result = nullptr;
        // The enumerator is built over items_; its size is the observation count at the moment of
        // the call.
        return ComLayer::makeVariantEnumerator(items_.data(), items_.size(), result);
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::get_DependenceType(short* result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        *result = static_cast<short>(series(__LINE__).dependenceType);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::put_DependenceType(short value)
{
    return runFrame(identity, __LINE__, [&] {
        series(__LINE__).dependenceType = value;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::get_NumObservations(LONG* result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        *result = series(__LINE__).numObservations();
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::get_Statistic(short type, double* result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        Series& s = series(__LINE__);
        // Types outside the whole single and multiple range fail with NotSeriesLevel before any
        // lookup.
        if (type < SeriesQC::FIRST_SINGLE || type > SeriesQC::LAST_MULTIPLE)
            throwCode(identity, __LINE__, ErrorCode::NotSeriesLevel);
        if (type <= SeriesQC::LAST_SINGLE) {
            *result = s.storedResults.value(type);
            return S_OK;
        }
        // The index returned is discarded; the call is made only for the check it performs on the
        // type.
        SeriesQC::multipleIndex(type); // 2084 to 3999: not a multi-valued type
        std::int32_t n = s.storedResults.count(type);
        double value = 0.0;
        // Reads the last element of a multi-valued type. With 4 elements, element 3 is returned;
        // with none, the result is 0.0.
        if (n > 0) s.storedResults.lookupMultiple(type, n - 1, value);
        *result = value;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::put_Statistic(short type, double value)
{
    return runFrame(identity, __LINE__, [&] {
        Series& s = series(__LINE__);
        if (type < SeriesQC::FIRST_SINGLE || type > SeriesQC::LAST_MULTIPLE)
            throwCode(identity, __LINE__, ErrorCode::NotSeriesLevel);
        if (type <= SeriesQC::LAST_SINGLE) {
            // The value is checked against its type before it is stored, so a rejected value
            // leaves the stored result unchanged.
            checkStoredResult(type, value, identity.sourcePath, __LINE__);
            s.storedResults.store(type, value);
            return S_OK;
        }
        SeriesQC::multipleIndex(type);
        checkStoredResult(type, value, identity.sourcePath, __LINE__);
        std::int32_t n = s.storedResults.count(type);
        // Overwrites the last element only. With no elements the value is dropped, yet the call
        // still returns S_OK.
        if (n > 0) s.storedResults.storeMultiple(type, n - 1, value);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::get_ValueType(short* result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        *result = static_cast<short>(series(__LINE__).valueType);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::put_ValueType(short value)
{
    return runFrame(identity, __LINE__, [&] {
        series(__LINE__).valueType = value;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::get_NumStatistics(short statType, LONG* result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        Series& s = series(__LINE__);
        // Only types in the gap between the single and multiple ranges are checked. Every other
        // type goes straight to count.
        if (statType > SeriesQC::LAST_SINGLE && statType < SeriesQC::FIRST_MULTIPLE)
            SeriesQC::multipleIndex(statType);
        *result = s.storedResults.count(statType);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::get_Value(LONG observationIndex, double* result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        Series& s = series(__LINE__);
        checkObservationIndex(s, observationIndex, __LINE__);
        *result = s.observation(observationIndex).value;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::put_Value(LONG observationIndex, double value)
{
    return runFrame(identity, __LINE__, [&] {
        Series& s = series(__LINE__);
        // The index is checked before the value, so a bad index is reported even when the value is
        // also bad.
        checkObservationIndex(s, observationIndex, __LINE__);
        requireFiniteValue(value, identity.sourcePath, __LINE__);
        s.observation(observationIndex).value = value;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::get_StatValueObs(LONG observationIndex, short statType, double* result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        Series& s = series(__LINE__);
        checkObservationIndex(s, observationIndex, __LINE__);
        // The result starts at 0.0, which is what the caller gets if lookup leaves it unwritten.
        double value = 0.0;
        s.observation(observationIndex).storedResults.lookup(statType, value);
        *result = value;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::put_StatValueObs(LONG observationIndex, short statType, double value)
{
    return runFrame(identity, __LINE__, [&] {
        Series& s = series(__LINE__);
        checkObservationIndex(s, observationIndex, __LINE__);
        // The value is checked against its observation-level type before it is stored.
        checkObservationResult(statType, value, identity.sourcePath, __LINE__);
        s.observation(observationIndex).storedResults.store(statType, value);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::RemoveObservationAt(LONG observationIndex)
{
    return runFrame(identity, __LINE__, [&] {
        series(__LINE__).removeObservationAt(observationIndex);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::Reshape(LONG numObservations)
{
    return runFrame(identity, __LINE__, [&] {
        Series& s = series(__LINE__);
        // Allowed only while the series has no observations. A non-empty series fails with
        // SeriesNotEmpty.
        if (s.numObservations() > 0) throwCode(identity, __LINE__, ErrorCode::SeriesNotEmpty);
        // Sizes at or below 64 need nothing. Reshape(100) reserves 100, while Reshape(50) changes
        // nothing.
        if (numObservations > observationsPreSized) s.reserve(numObservations);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::get_StatValueSeries(short statType, LONG statIndex, double* result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        Series& s = series(__LINE__);
        // As with get_StatValueObs, 0.0 is returned if lookupQuantity writes nothing.
        double value = 0.0;
        s.storedResults.lookupQuantity(statType, statIndex, &value);
        *result = value;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::put_StatValueSeries(short statType, LONG statIndex, double value)
{
    return runFrame(identity, __LINE__, [&] {
        Series& s = series(__LINE__);
        checkSeriesResult(statType, value, identity.sourcePath, __LINE__);
        s.storedResults.storeQuantity(statType, statIndex, value);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::get_numParameters(LONG forecastMethod, LONG* result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        *result = series(__LINE__).numParameters(forecastMethod);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::get_NumObservationsByOriginType(short originType, LONG* result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        Series& s = series(__LINE__);
        *result = originType == -1 ? s.numObservations() : s.numObservationsByOriginType(originType);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE SeriesX::get_Extension1(ISeriesXEx1** result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        // Called only so that a series that has gone fails here, before any extension is made.
        series(__LINE__);
        // The extension is made once and cached, so every call returns the same object.
        if (!extension_) {
            // The extension shares this object's binding; it holds no
            // reference on this object, which holds it.
            ComLayer::ComPtr<SeriesXEx1> made = ComLayer::newObject<SeriesXEx1>();
            // The extension gets the same binding, so a later attach on this object does not reach
            // it.
            made->attach(series_);
            extension_ = made;
        }
        return extension_->QueryInterface(IID_ISeriesXEx1, reinterpret_cast<void**>(result));
    });
}

// ---- apply step and run routines -------------------------------------------

HRESULT SeriesX::apply(SeriesOp& op)
{
    // Every run routine ends here, inside its own runFrame.
    return runFrame(identity, __LINE__, [&] {
        Series& s = series(__LINE__);
        // Running out of memory part of the way through leaves the series as
        // it was.
        return qd::allOrNothing(s, [&] {
            // The series is marked dirty even when it is empty and the op does not run.
            s.setDirty(true, true);
            // An empty series skips the op, and the call still returns S_OK.
            if (s.numObservations() > 0) op.apply(s);
            return S_OK;
        });
    });
}

HRESULT SeriesX::runSeriesCompute(SeriesCompute& compute)
{
    return runFrame(identity, __LINE__, [&] {
        // The compute is borrowed by reference. The op wrapping it is freed when this frame ends,
        // whether apply returns or throws.
        std::unique_ptr<SeriesOp> op(new SeriesOpApplySeriesCompute(compute));
        return apply(*op);
    });
}

HRESULT SeriesX::runSeriesForecast(SeriesForecast& compute)
{
    return runFrame(identity, __LINE__, [&] {
        std::unique_ptr<SeriesOp> op(new SeriesOpApplySeriesForecast(compute));
        return apply(*op);
    });
}

HRESULT SeriesX::runIteratedSeriesCompute(SeriesCompute& compute, std::int32_t start)
{
    return runFrame(identity, __LINE__, [&] {
        // `start` is passed unchanged to the op, which decides where the iteration begins.
        std::unique_ptr<SeriesOp> op(new SeriesOpApplyIteratedSeriesCompute(compute, start));
        return apply(*op);
    });
}

HRESULT SeriesX::runIteratedObservationCompute(ObservationCompute& compute, std::int32_t start)
{
    return runFrame(identity, __LINE__, [&] {
        std::unique_ptr<SeriesOp> op(new SeriesOpApplyIteratedObservationCompute(compute, start));
        return apply(*op);
    });
}
