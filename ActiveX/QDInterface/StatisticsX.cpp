/*
 * Builds an enumerator over every stored result of a bound quantity collection. First it walks the
 * collection with restart and next, recording each result's slot as a home type and index through
 * locate. Only then does it make one StatisticX per slot, bound to the same collection, so each
 * item finds its result again by its slot on every call. An unbound object gives an empty
 * enumerator.
 */
#include "StatisticsX.h"

#include "StatisticX.h"

#include "ComLayer/VariantEnumerator.h"
#include "Matrix/QuantityCollection.h"

#include <vector>

using namespace qd;

const ClassIdentity StatisticsX::identity = {
    L"StatisticsX", L"StatisticsX.StatisticsX.1", "ActiveX\\QDInterface\\StatisticsX",
    &CLSID_StatisticsX, &IID_IStatisticsX};

StatisticsX::~StatisticsX() = default;

void StatisticsX::attach(const CollectionBinding& binding)
{
    collection_ = binding;
}

HRESULT STDMETHODCALLTYPE StatisticsX::get__NewEnum(IUnknown** result)
{
    return runFrame(identity, __LINE__, [&] {
        checkResultPointer(identity, __LINE__, result);
        *result = nullptr;
        // Stays null when nothing is bound, and the walk below is then skipped.
        QuantityCollection* collection = nullptr;
        if (collection_.bound()) {
            collection = collection_.get();
            // Bound to an element that has since been removed.
            if (collection == nullptr) throwCode(identity, __LINE__, ErrorCode::OutOfMemory);
        }
        // The count taken here bounds the walk. A negative count is treated as 0.
        std::int32_t n = collection ? collection->count(-1) : 0;
        if (n < 0) n = 0;
        // The slots in walk order, taken before any object is made.
        struct Slot {
            std::int32_t home;
            std::int32_t index;
        };
        std::vector<Slot> slots;
        slots.reserve(static_cast<std::size_t>(n));
        if (collection) {
            collection->restart();
            for (std::int32_t i = 0; i < n; ++i) {
                Quantity* q = collection->next();
                // The walk stops early if the collection yields fewer results than counted.
                if (q == nullptr) break;
                Slot slot = {-1, 0};
                // A result the collection cannot place fails with Unexpected.
                if (!collection->locate(q, slot.home, slot.index)) throwCode(identity, __LINE__, ErrorCode::Unexpected);
                slots.push_back(slot);
            }
        }
        items_.clear();
        items_.allocate(slots.size());
        for (std::size_t i = 0; i < slots.size(); ++i) {
            ComLayer::ComPtr<StatisticX> item = ComLayer::newObject<StatisticX>();
            // Each item finds its result again by its slot.
            item->attach(collection_, slots[i].home, slots[i].index);
            items_[i].vt = VT_DISPATCH;
            items_[i].pdispVal = static_cast<IStatisticX*>(item.detach());
        }
        // The enumerator is built over items_, which holds one reference per recorded slot.
        return ComLayer::makeVariantEnumerator(items_.data(), items_.size(), result);
    });
}
