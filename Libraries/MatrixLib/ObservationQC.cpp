#include "Matrix/ObservationQC.h"

#include <cstdint>
#include <functional>
#include <new>
#include <utility>

namespace qd {

// The block of stored slots: an 8-byte header and `capacity` quantities, of
// which the first `size` are in use, one for each slot ever stored since
// the block was made, in ascending slot order. The header packs, into one
// 64-bit word, which slots have an entry (bits 0-36: the entries' slot
// numbers are the set bits in order), the size, the capacity and the walk
// position (the slot number, 0 to 37, at which the walk goes on). An entry
// whose quantity a client renamed to -1 is an empty slot.
struct ObservationQC::Block {
    std::uint64_t word;

    static constexpr std::uint64_t slotBits = (std::uint64_t(1) << NUM_SLOTS) - 1;

    std::uint64_t slots() const { return word & slotBits; }
    std::int32_t size() const { return static_cast<std::int32_t>((word >> 40) & 0xFF); }
    std::int32_t capacity() const { return static_cast<std::int32_t>((word >> 48) & 0xFF); }
    std::int32_t position() const { return static_cast<std::int32_t>(word >> 56); }
    void setField(int shift, std::int32_t value)
    {
        word = (word & ~(std::uint64_t(0xFF) << shift)) | (std::uint64_t(value & 0xFF) << shift);
    }
    void setSize(std::int32_t n) { setField(40, n); }
    void setCapacity(std::int32_t n) { setField(48, n); }
    void setPosition(std::int32_t n) { setField(56, n); }
    void addSlot(std::int32_t slot) { word |= std::uint64_t(1) << slot; }
    bool hasSlot(std::int32_t slot) const { return ((word >> slot) & 1u) != 0; }
    // The entry of a slot that has one: the number of entries before it.
    std::int32_t entryOfSlot(std::int32_t slot) const
    {
        return __builtin_popcountll(slots() & ((std::uint64_t(1) << slot) - 1));
    }
    // The slot of entry i (i < size).
    std::int32_t slotOfEntry(std::int32_t i) const
    {
        std::uint64_t rest = slots();
        for (; i > 0; --i)
            rest &= rest - 1;
        return __builtin_ctzll(rest);
    }
};

namespace {

inline std::size_t blockBytes(std::int32_t capacity)
{
    return 8 + static_cast<std::size_t>(capacity) * sizeof(Quantity);
}

template <class B>
inline Quantity* itemsOf(B* block)
{
    static_assert(sizeof(B) == 8, "block header must keep the slots aligned");
    return reinterpret_cast<Quantity*>(reinterpret_cast<char*>(block) + sizeof(B));
}

template <class B>
inline const Quantity* itemsOf(const B* block)
{
    return reinterpret_cast<const Quantity*>(reinterpret_cast<const char*>(block) + sizeof(B));
}

template <class B>
B* allocateBlock(std::int32_t capacity)
{
    void* memory = ::operator new(blockBytes(capacity));
    B* block = new (memory) B();
    block->word = 0;
    block->setCapacity(capacity);
    Quantity* items = itemsOf(block);
    for (std::int32_t i = 0; i < capacity; ++i)
        new (&items[i]) Quantity();
    return block;
}

template <class B>
void freeBlock(B* block)
{
    if (block != nullptr)
        ::operator delete(static_cast<void*>(block));
}

// Copies the entries of one block into another of at least their number of
// places, header included (the capacity stays the target's).
template <class B>
void copyEntries(const B* from, B* to)
{
    const std::int32_t n = from->size();
    const Quantity* fromItems = itemsOf(from);
    Quantity* toItems = itemsOf(to);
    for (std::int32_t i = 0; i < n; ++i)
        toItems[i] = fromItems[i];
    const std::int32_t capacity = to->capacity();
    to->word = from->word;
    to->setCapacity(capacity);
}

}  // namespace

ObservationQC::ObservationQC(const ObservationQC& other)
    : QuantityCollection(other), block_(nullptr)
{
    if (other.block_ != nullptr && other.block_->size() > 0) {
        Block* block = allocateBlock<Block>(other.block_->size());
        copyEntries(other.block_, block);
        block_ = block;
    }
}

ObservationQC& ObservationQC::operator=(const ObservationQC& other)
{
    if (this != &other) {
        ObservationQC copy(other);
        swap(copy);
    }
    return *this;
}

ObservationQC::~ObservationQC()
{
    freeBlock(block_);
}

void ObservationQC::swap(ObservationQC& other) noexcept
{
    std::swap(block_, other.block_);
}

void ObservationQC::clear()
{
    Block* old = block_;
    block_ = nullptr;
    freeBlock(old);
}

std::int32_t ObservationQC::size() const
{
    if (block_ == nullptr)
        return 0;
    const Quantity* items = itemsOf(block_);
    std::int32_t set = 0;
    for (std::int32_t i = 0; i < block_->size(); ++i)
        if (items[i].type != -1)
            ++set;
    return set;
}

std::int32_t ObservationQC::entryOf(std::int32_t slot) const
{
    if (block_ == nullptr || slot < 0 || slot >= NUM_SLOTS || !block_->hasSlot(slot))
        return -1;
    return block_->entryOfSlot(slot);
}

const Quantity* ObservationQC::find(std::int32_t slot) const
{
    const std::int32_t i = entryOf(slot);
    if (i < 0)
        return nullptr;
    const Quantity* q = &itemsOf(block_)[i];
    return q->type != -1 ? q : nullptr;
}

Quantity* ObservationQC::findSet(std::int32_t slot)
{
    return const_cast<Quantity*>(find(slot));
}

void ObservationQC::put(std::int32_t type, double value)
{
    // The slot of the type, whatever its quantity was renamed to: the store
    // replaces it and gives it its type back.
    const std::int32_t existing = entryOf(type);
    if (existing >= 0) {
        Quantity& q = itemsOf(block_)[existing];
        q.type = type;
        q.value = value;
        return;
    }
    const std::int32_t size = block_ != nullptr ? block_->size() : 0;
    if (block_ == nullptr || size == block_->capacity()) {
        // Room for two results at first: a forecasting method stores its own
        // method code and the forecast in every observation it touches.
        std::int32_t capacity = block_ != nullptr ? block_->capacity() * 2 : 2;
        if (capacity > NUM_SLOTS)
            capacity = NUM_SLOTS;
        Block* grown = allocateBlock<Block>(capacity);
        if (block_ != nullptr)
            copyEntries(block_, grown);
        Block* old = block_;
        block_ = grown;
        freeBlock(old);
    }
    Quantity* items = itemsOf(block_);
    const std::int32_t at = block_->entryOfSlot(type);
    for (std::int32_t i = size; i > at; --i)
        items[i] = items[i - 1];
    items[at].type = type;
    items[at].value = value;
    block_->addSlot(type);
    block_->setSize(size + 1);
}

void ObservationQC::restart()
{
    if (block_ != nullptr)
        block_->setPosition(0);
}

Quantity* ObservationQC::next()
{
    if (block_ == nullptr)
        return nullptr;
    Quantity* items = itemsOf(block_);
    for (std::int32_t i = 0; i < block_->size(); ++i) {
        const std::int32_t slot = block_->slotOfEntry(i);
        if (slot >= block_->position() && items[i].type != -1) {
            block_->setPosition(slot + 1);
            return &items[i];
        }
    }
    block_->setPosition(NUM_SLOTS);
    return nullptr;
}

bool ObservationQC::locate(const Quantity* q, std::int32_t& home, std::int32_t& index) const
{
    if (block_ == nullptr)
        return false;
    const Quantity* items = itemsOf(block_);
    std::less<const Quantity*> before;
    if (before(q, items) || !before(q, items + block_->size()))
        return false;
    home = block_->slotOfEntry(static_cast<std::int32_t>(q - items));
    index = 0;
    return true;
}

Quantity* ObservationQC::slotAt(std::int32_t home, std::int32_t index)
{
    if (index != 0)
        return nullptr;
    return findSet(home);
}

} // namespace qd
