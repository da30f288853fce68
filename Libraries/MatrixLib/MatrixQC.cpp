/*
 * Keeps at most one QuantityMatrix for each type from FIRST_TYPE to LAST_TYPE in tables_, each
 * matrix being a rows-by-columns grid of quantity slots. createStatisticMatrix makes, replaces or
 * drops a type's matrix. Copying, assignment, clear and the destructor all release matrices
 * through destroyEntry. restart and next walk the matrices in index order, with position_ naming
 * the matrix the walk is in, so restart must come before a fresh walk. locate and slotAt convert
 * between a quantity's address and its type and slot.
 */
#include "Matrix/MatrixQC.h"

#include <memory>
#include <new>
#include <utility>

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\MatrixLib\\MatrixQC";

// Multiplies in 64 bits so that overflow is seen. A product above INT32_MAX throws bad_alloc, and
// one below INT32_MIN becomes -1. For example, 50000 by 50000 (2.5e9) throws, while -50000 by
// 50000 gives -1, which the base then rejects as a capacity below 1.
std::int32_t checkedProduct(std::int32_t rows, std::int32_t columns)
{
    const std::int64_t product = static_cast<std::int64_t>(rows) * columns;
    if (product > INT32_MAX)
        throw std::bad_alloc();
    if (product < INT32_MIN)
        return -1;
    return static_cast<std::int32_t>(product);
}
}  // namespace

QuantityMatrix::QuantityMatrix(std::int32_t rows, std::int32_t columns)
    : QuantitySlots(checkedProduct(rows, columns)), rows_(rows), columns_(columns)
{
    // This runs after the base is built, so it only catches sizes the base accepted. For example,
    // -2 rows by -3 columns gives a positive capacity of 6.
    if (rows < 1 || columns < 1)
        qdThrow("INCLUDE\\Matrix/MatrixQC", publishedLine(24), ErrorCode::IllegalIndex);
}

QuantityMatrix::~QuantityMatrix() = default;

MatrixQC::MatrixQC() : position_(0), tables_() {}

MatrixQC::MatrixQC(const MatrixQC& other)
    : QuantityCollection(other), position_(other.position_), tables_()
{
    // A matrix that fails to copy leaves the ones already copied to be freed here, because no
    // destructor runs for a constructor that throws.
    try {
        for (std::int32_t k = 0; k < NUM_TYPES; ++k) {
            if (other.tables_[k] != nullptr)
                tables_[k] = new QuantityMatrix(*other.tables_[k]);
        }
    } catch (...) {
        for (std::int32_t k = 0; k < NUM_TYPES; ++k)
            destroyEntry(k);
        throw;
    }
}

MatrixQC& MatrixQC::operator=(const MatrixQC& other)
{
    if (this != &other) {
        MatrixQC copy(other);
        swap(copy);
    }
    return *this;
}

MatrixQC::~MatrixQC()
{
    for (std::int32_t k = 0; k < NUM_TYPES; ++k)
        destroyEntry(k);
}

void MatrixQC::swap(MatrixQC& other) noexcept
{
    std::swap(position_, other.position_);
    for (std::int32_t k = 0; k < NUM_TYPES; ++k)
        std::swap(tables_[k], other.tables_[k]);
}

void MatrixQC::destroyEntry(std::int32_t k)
{
    // The entry is nulled before the delete, so the array never holds a freed pointer. An entry
    // that is already empty costs nothing.
    QuantityMatrix* table = tables_[k];
    tables_[k] = nullptr;
    delete table;
}

void MatrixQC::clear()
{
    for (std::int32_t k = 0; k < NUM_TYPES; ++k)
        destroyEntry(k);
    position_ = 0;
}

std::int32_t MatrixQC::count(std::int16_t type) const
{
    // -1 asks for the total over every matrix; a missing matrix counts as zero.
    if (type == -1) {
        std::int32_t total = 0;
        for (std::int32_t k = 0; k < NUM_TYPES; ++k) {
            if (tables_[k] != nullptr)
                total += tables_[k]->count(-1);
        }
        return total;
    }
    if (type < FIRST_TYPE || type > LAST_TYPE)
        qdThrow(QD_SOURCE_PATH, publishedLine(93), ErrorCode::NotMatrixLevel);
    const QuantityMatrix* table = tables_[type - FIRST_TYPE];
    return table != nullptr ? table->count(-1) : 0;
}

void MatrixQC::restart()
{
    position_ = 0;
    for (std::int32_t k = 0; k < NUM_TYPES; ++k) {
        if (tables_[k] != nullptr)
            tables_[k]->restart();
    }
}

Quantity* MatrixQC::next()
{
    // position_ stays on a matrix until that matrix's own walk returns null, and only then moves
    // on.
    while (position_ < NUM_TYPES) {
        if (QuantityMatrix* table = tables_[position_]) {
            if (Quantity* q = table->next())
                return q;
        }
        ++position_;
    }
    return nullptr;
}

bool MatrixQC::locate(const Quantity* q, std::int32_t& home, std::int32_t& index) const
{
    for (std::int32_t k = 0; k < NUM_TYPES; ++k) {
        const std::int32_t at = tables_[k] != nullptr ? tables_[k]->indexOf(q) : -1;
        if (at >= 0) {
            // home is reported as the type, not the array index.
            home = FIRST_TYPE + k;
            index = at;
            return true;
        }
    }
    return false;
}

Quantity* MatrixQC::slotAt(std::int32_t home, std::int32_t index)
{
    if (home < FIRST_TYPE || home > LAST_TYPE || tables_[home - FIRST_TYPE] == nullptr)
        return nullptr;
    return tables_[home - FIRST_TYPE]->setSlot(index);
}

void MatrixQC::createStatisticMatrix(std::int32_t type, std::int32_t rows, std::int32_t columns)
{
    const std::int32_t k = matrixIndex(type);
    // A zero product drops the matrix instead of making one. The 64-bit product keeps 65536 by
    // 65536 from wrapping to zero.
    if (static_cast<std::int64_t>(rows) * columns == 0) {
        destroyEntry(k);
        return;
    }
    // The new table is complete before the old one goes; a failure (3000 for
    // a negative size, 3042 for negative rows and columns) keeps the old one.
    std::unique_ptr<QuantityMatrix> table(new QuantityMatrix(rows, columns));
    destroyEntry(k);
    tables_[k] = table.release();
}

} // namespace qd
