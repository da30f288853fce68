// StatisticX: one stored result (quantity type and value) with its
// catalogue description.
#ifndef QD_QDINTERFACE_STATISTICX_H
#define QD_QDINTERFACE_STATISTICX_H

#include "AutomationFrame.h"
#include "ElementBinding.h"
#include "QDInterfaceMembers.h"

#include "Matrix/QuantitySlots.h"

#include <cstdint>

class StatisticX : public AutomationClass<StatisticX, IStatisticXMembers, IStatisticX> {
public:
    static const ClassIdentity identity;

    StatisticX() = default;

    // Binds the object to a stored quantity of a collection: the quantity
    // in the slot of type `home` (the type it was stored under) at `index`
    // (0 for a single-valued type, the element's index for a multi-valued
    // one); the quantity it owned is freed. Each call finds the slot again,
    // so results stored, removed or renamed elsewhere leave it alone, and a
    // rename of its own keeps it on its result; it fails with code 3 when
    // its slot is empty (cleared, or renamed to -1).
    void attach(const CollectionBinding& collection, std::int32_t home, std::int32_t index);

    HRESULT STDMETHODCALLTYPE get_Value(double* result) override;
    HRESULT STDMETHODCALLTYPE put_Value(double value) override;
    HRESULT STDMETHODCALLTYPE get_Type(short* result) override;
    HRESULT STDMETHODCALLTYPE put_Type(short type) override;
    HRESULT STDMETHODCALLTYPE get_Description(BSTR* result) override;

private:
    qd::Quantity& quantity(std::int32_t line);

    bool owns_ = true;
    qd::Quantity own_;
    CollectionBinding collection_;
    std::int32_t home_ = -1;
    std::int32_t index_ = 0;
};

#endif
