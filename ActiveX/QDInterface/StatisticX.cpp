#include "StatisticX.h"

#include "Matrix/QuantityCollection.h"
#include "Matrix/QuantityTypes.h"
#include "Matrix/StoredValueCheck.h"

using namespace qd;

const ClassIdentity StatisticX::identity = {
    L"StatisticX", L"StatisticX.StatisticX.1", "ActiveX\\QDInterface\\StatisticX",
    &CLSID_StatisticX, &IID_IStatisticX};

void StatisticX::attach(const CollectionBinding& collection, std::int32_t home, std::int32_t index)
{
    collection_ = collection;
    home_ = home;
    index_ = index;
    owns_ = false;
    own_ = Quantity();
}

Quantity& StatisticX::quantity(std::int32_t line)
{
    if (owns_) return own_;
    QuantityCollection* collection = collection_.get();
    Quantity* q = collection != nullptr ? collection->slotAt(home_, index_) : nullptr;
    // The collection was cleared, or its slot emptied: the result this
    // object stood for is gone.
    if (q == nullptr) throwCode(identity, line, ErrorCode::OutOfMemory);
    return *q;
}

HRESULT STDMETHODCALLTYPE StatisticX::get_Value(double* result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        *result = quantity(__LINE__).value;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE StatisticX::put_Value(double value)
{
    return runFrame(identity, __LINE__, [&] {
        Quantity& q = quantity(__LINE__);
        // A bound result is checked as its slot's type is read; a value of
        // the object's own only needs to be a number.
        if (owns_)
            requireFiniteValue(value, identity.sourcePath, __LINE__);
        else
            checkStoredResult(home_, value, identity.sourcePath, __LINE__);
        q.value = value;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE StatisticX::get_Type(short* result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        *result = static_cast<short>(quantity(__LINE__).type);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE StatisticX::put_Type(short type)
{
    return runFrame(identity, __LINE__, [&] {
        // The result stays in its slot under its new type.
        quantity(__LINE__).type = type;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE StatisticX::get_Description(BSTR* result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        std::int32_t type = quantity(__LINE__).type;
        *result = makeBstr(quantityDescription(type));
        return S_OK;
    });
}
