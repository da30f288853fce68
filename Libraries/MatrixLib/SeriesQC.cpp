/*
 * Keeps a series's stored quantities in two parts: singles_, one QuantitySlots for the
 * single-valued types, and multiples_, an optional heap entry per multiple-valued type that
 * createMultiple makes and destroyEntry frees. The collection owns each entry: the copy
 * constructor copies every present one, assignment copies and then swaps, and the destructor and
 * clear free each entry through destroyEntry. A walk starts with restart; next then reads singles_
 * first and each present entry in index order, with position_ recording which part is current.
 * locate and slotAt map between a quantity and a pair of type number and slot index.
 */
#include "Matrix/SeriesQC.h"

#include <memory>
#include <utility>

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\MatrixLib\\SeriesQC";
}

// Each multiples_ entry starts null; an absent entry counts 0 and is skipped by iteration.
SeriesQC::SeriesQC()
    : singles_(NUM_SINGLE), multiples_(), position_(0)
{
}

SeriesQC::SeriesQC(const SeriesQC& other)
    : QuantityCollection(other), singles_(other.singles_), multiples_(), position_(other.position_)
{
    // A constructor that throws runs no destructor, so the entries copied so far are freed here
    // before the exception goes on.
    try {
        for (std::int32_t k = 0; k < NUM_MULTIPLE; ++k) {
            if (other.multiples_[k] != nullptr)
                multiples_[k] = new QuantitySlots(*other.multiples_[k]);
        }
    } catch (...) {
        for (std::int32_t k = 0; k < NUM_MULTIPLE; ++k)
            destroyEntry(k);
        throw;
    }
}

SeriesQC& SeriesQC::operator=(const SeriesQC& other)
{
    if (this != &other) {
        // Build the whole copy first: a failed allocation leaves this
        // collection untouched, and no entry is released before it is
        // replaced.
        SeriesQC copy(other);
        swap(copy);
    }
    return *this;
}

SeriesQC::~SeriesQC()
{
    for (std::int32_t k = 0; k < NUM_MULTIPLE; ++k)
        destroyEntry(k);
}

void SeriesQC::swap(SeriesQC& other) noexcept
{
    singles_.swap(other.singles_);
    for (std::int32_t k = 0; k < NUM_MULTIPLE; ++k)
        std::swap(multiples_[k], other.multiples_[k]);
    std::swap(position_, other.position_);
}

// The slot is nulled before the delete so that no later read finds a freed entry; calling this on
// an absent entry does nothing, as deleting null does nothing.
void SeriesQC::destroyEntry(std::int32_t k)
{
    QuantitySlots* entry = multiples_[k];
    multiples_[k] = nullptr;
    delete entry;
}

void SeriesQC::clear()
{
    singles_.clear();
    for (std::int32_t k = 0; k < NUM_MULTIPLE; ++k)
        destroyEntry(k);
    position_ = 0;
}

// -1 totals every part. Otherwise a single type counts its offset in singles_ (FIRST_SINGLE + 2
// counts offset 2), and a multiple type counts its whole entry, 0 when absent.
std::int32_t SeriesQC::count(std::int16_t type) const
{
    if (type == -1) {
        std::int32_t total = singles_.count(-1);
        for (std::int32_t k = 0; k < NUM_MULTIPLE; ++k) {
            if (multiples_[k] != nullptr)
                total += multiples_[k]->count(-1);
        }
        return total;
    }
    if (type < FIRST_SINGLE || type > LAST_MULTIPLE)
        qdThrow(QD_SOURCE_PATH, publishedLine(105), ErrorCode::NotSeriesLevel);
    if (type <= LAST_SINGLE)
        return singles_.count(static_cast<std::int16_t>(type - FIRST_SINGLE));
    const QuantitySlots* entry = multiples_[multipleIndex(type) - 1];
    return entry != nullptr ? entry->count(-1) : 0;
}

void SeriesQC::restart()
{
    position_ = 0;
    singles_.restart();
    for (std::int32_t k = 0; k < NUM_MULTIPLE; ++k) {
        if (multiples_[k] != nullptr)
            multiples_[k]->restart();
    }
}

Quantity* SeriesQC::next()
{
    // position_ 0 reads singles_ and position_ k reads multiples_[k - 1]; a part that is absent or
    // spent moves it on, and once it passes NUM_MULTIPLE every call returns null until restart.
    while (position_ <= NUM_MULTIPLE) {
        QuantitySlots* part = position_ == 0 ? &singles_ : multiples_[position_ - 1];
        if (part != nullptr) {
            if (Quantity* q = part->next())
                return q;
        }
        ++position_;
    }
    return nullptr;
}

// A single reports its type with index 0; a multiple reports FIRST_MULTIPLE plus its entry number
// and its slot there, the same pair slotAt accepts.
bool SeriesQC::locate(const Quantity* q, std::int32_t& home, std::int32_t& index) const
{
    std::int32_t at = singles_.indexOf(q);
    if (at >= 0) {
        home = FIRST_SINGLE + at;
        index = 0;
        return true;
    }
    for (std::int32_t k = 0; k < NUM_MULTIPLE; ++k) {
        if (multiples_[k] != nullptr && (at = multiples_[k]->indexOf(q)) >= 0) {
            home = FIRST_MULTIPLE + k;
            index = at;
            return true;
        }
    }
    return false;
}

Quantity* SeriesQC::slotAt(std::int32_t home, std::int32_t index)
{
    // A single type has one slot, so any index but 0 gives null.
    if (home >= FIRST_SINGLE && home <= LAST_SINGLE)
        return index == 0 ? singles_.setSlot(home - FIRST_SINGLE) : nullptr;
    if (home >= FIRST_MULTIPLE && home <= LAST_MULTIPLE && multiples_[home - FIRST_MULTIPLE] != nullptr)
        return multiples_[home - FIRST_MULTIPLE]->setSlot(index);
    return nullptr;
}

void SeriesQC::createMultiple(std::int32_t type, std::int32_t n)
{
    const std::int32_t k = multipleIndex(type) - 1;
    // A count of 0 removes the entry instead of making an empty one.
    if (n == 0) {
        destroyEntry(k);
        return;
    }
    // The new entry is made before the old one goes: a size below 1 throws
    // 3000 from QuantitySlots and leaves the old entry in place.
    std::unique_ptr<QuantitySlots> entry(new QuantitySlots(n));
    // Ownership leaves the unique_ptr only after the old entry is freed, so the slot never holds
    // two entries or loses one.
    destroyEntry(k);
    multiples_[k] = entry.release();
}

std::int32_t SeriesQC::lookupMultiple(std::int32_t type, std::int32_t index, double& value) const
{
    const QuantitySlots* entry = multiples_[multipleIndex(type) - 1];
    // An absent entry reports QD_QUANTITY_ABSENT and leaves value unwritten.
    if (entry == nullptr)
        return QD_QUANTITY_ABSENT;
    return entry->lookup(index, value);
}

std::int32_t SeriesQC::storeMultiple(std::int32_t type, std::int32_t index, double value)
{
    QuantitySlots* entry = multiples_[multipleIndex(type) - 1];
    if (entry == nullptr)
        return QD_QUANTITY_ABSENT;
    return entry->store(index, type, value);
}

} // namespace qd
