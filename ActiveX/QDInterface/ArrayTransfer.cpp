/*
 * Moves data between COM Variant arrays and the series and matrices of observations, in both
 * directions. Input goes through openArray, which checks a caller's array and describes it as an
 * InputArray; readNumbers, readTexts and readOriginTypes then convert every cell before the series
 * or matrix is changed. Output goes through OutputArray: the constructor classifies the caller's
 * target, check decides whether the existing array can be filled in place or must be replaced, and
 * writeNumbers or writeTexts fill it and install any new array. Matrix data is column-major: the
 * first dimension is the series and the second the observation, so cell (series k, observation j)
 * sits at j*S+k.
 */
#include "ArrayTransfer.h"

#include "SeriesGrowth.h"
#include "StringTransfer.h"

#include "ComLayer/ComHolders.h"
#include "Matrix/Matrix.h"
#include "Matrix/QuantityTypes.h"
#include "Matrix/Series.h"
#include "Matrix/SeriesRange.h"
#include "Matrix/StoredValueCheck.h"

#include <cstring>
#include <limits>
#include <new>
#include <vector>

using namespace qd;

namespace ArrayTransfer {

namespace {

// Batches of at most this many observations leave growth to the series' own appends; larger ones
// reserve storage in one step (see prepareSeries).
const std::int32_t observationPlaces = 64;
// Highest statistic selector checkSelector accepts; selectors run from 0 up to it.
const std::int32_t lastObservationType = 36; // QD_LAGGED_FORECAST
// The flags that name what an array's cells are; descriptorAgrees requires exactly the one flag
// that matches the element type, so a BSTR array must carry FADF_BSTR and none of the others, and
// a Double array none at all.
const USHORT kindFlags = FADF_BSTR | FADF_UNKNOWN | FADF_DISPATCH | FADF_VARIANT | FADF_RECORD;
// The features of an array that its owner keeps at its size and in its own
// storage (a language runtime's fixed array, one on a stack or inside a
// structure): it may be filled, never destroyed or replaced.
const USHORT keptFlags = FADF_AUTO | FADF_STATIC | FADF_EMBEDDED | FADF_FIXEDSIZE;

// The data of an array, locked for the life of the holder.
class DataLock {
public:
    // A null array is never locked and never unlocked, so a holder over one does nothing; a failed
    // lock is reported with the caller's code.
    DataLock(SAFEARRAY* a, const Site& site, ErrorCode code) : a_(a)
    {
        if (a_ != nullptr && FAILED(SafeArrayLock(a_))) site.fail(code);
    }
    ~DataLock()
    {
        if (a_ != nullptr) SafeArrayUnlock(a_);
    }
    DataLock(const DataLock&) = delete;
    DataLock& operator=(const DataLock&) = delete;

private:
    SAFEARRAY* a_;
};

// Size in bytes of one cell for each element type the transfer reads or writes; 0 for any other
// type.
std::size_t elementSize(VARTYPE element)
{
    switch (element) {
    case VT_R8: return sizeof(double);
    case VT_BSTR: return sizeof(BSTR);
    case VT_I4: return sizeof(LONG);
    case VT_I2: return sizeof(SHORT);
    case VT_VARIANT: return sizeof(VARIANT);
    default: return 0;
    }
}

// The descriptor agrees with the element type the tag names: the element
// size, the recorded type (when recorded), the kind flags, and a count of
// elements whose storage fits the address space. The counts of the
// dimensions, in order, go to `counts`.
bool descriptorAgrees(SAFEARRAY* a, VARTYPE element, std::int32_t& dims, std::uint32_t counts[2],
                      std::uint64_t& total)
{
    dims = 0;
    counts[0] = counts[1] = 0;
    total = 0;
    // A null array agrees as one with no dimensions and no cells, so a caller's null SAFEARRAY
    // reads as empty.
    if (a == nullptr) return true;
    if (a->cbElements != elementSize(element)) return false;
    VARTYPE recorded = VT_EMPTY;
    // The recorded type is compared only when SafeArrayGetVartype can supply one; otherwise the
    // element size and the flags alone decide.
    if (SUCCEEDED(SafeArrayGetVartype(a, &recorded)) && recorded != element) return false;
    // Arrays of VT_R8, VT_I4 and VT_I2 must carry none of the kind flags.
    USHORT wanted = element == VT_BSTR ? FADF_BSTR : element == VT_VARIANT ? FADF_VARIANT : 0;
    if ((a->fFeatures & kindFlags) != wanted) return false;
    dims = a->cDims;
    // An array without dimensions agrees with a total of 0 and no counts.
    if (dims == 0) return true;
    std::uint64_t n = 1;
    for (std::int32_t d = 1; d <= dims; ++d) {
        // The bounds are kept last dimension first.
        const std::uint64_t c = a->rgsabound[dims - d].cElements;
        // Only the first two counts are recorded; every further dimension still multiplies into
        // the total. A 3 by 4 array gives counts {3, 4} and a total of 12.
        if (d <= 2) counts[d - 1] = static_cast<std::uint32_t>(c);
        // Fails before the product wraps; a zero count makes the total zero and ends the check.
        if (c != 0 && n > std::numeric_limits<std::uint64_t>::max() / c) return false;
        n *= c;
    }
    // The byte size of the storage, the total times the cell size, must also fit a size_t.
    if (n > std::numeric_limits<std::size_t>::max() / a->cbElements) return false;
    // An array with cells must have storage to read.
    if (n > 0 && a->pvData == nullptr) return false;
    total = n;
    return true;
}

// A number cell converted exactly; false for any other cell.
bool numberCell(const VARIANT& cell, double& value)
{
    // Chains of Variant references are followed first, so a cell that refers to another Variant is
    // read through it.
    const VARIANT& v = dereference(cell);
    // A typed reference holds a pointer to its value, and a null one is no number.
    const bool r = (v.vt & VT_BYREF) != 0;
    if (r && v.byref == nullptr) return false;
    // Any other type fails, whether Boolean, date, string or Empty.
    switch (v.vt & ~VT_BYREF) {
    case VT_R8: value = r ? *v.pdblVal : v.dblVal; return true;
    case VT_R4: value = r ? *v.pfltVal : v.fltVal; return true;
    case VT_I2: value = r ? *v.piVal : v.iVal; return true;
    case VT_I4: value = r ? *v.plVal : v.lVal; return true;
    case VT_UI1: value = r ? *v.pbVal : v.bVal; return true;
    case VT_CY: return SUCCEEDED(VarR8FromCy(r ? *v.pcyVal : v.cyVal, &value));
    case VT_DECIMAL: {
        DECIMAL d = r ? *v.pdecVal : v.decVal;
        return SUCCEEDED(VarR8FromDec(&d, &value));
    }
    default: return false;
    }
}

// A text cell: a BSTR, or Empty and Null as the empty text.
bool textCell(const VARIANT& cell, BSTR& text)
{
    const VARIANT& v = dereference(cell);
    switch (v.vt) {
    // The BSTR is borrowed from the cell and stays owned by the array; StringTransfer converts it
    // later.
    case VT_BSTR: text = v.bstrVal; return true;
    case VT_BSTR | VT_BYREF:
        if (v.pbstrVal == nullptr) return false;
        text = *v.pbstrVal;
        return true;
    case VT_EMPTY:
    // A null BSTR stands for the empty text and reaches StringTransfer as nullptr.
    case VT_NULL: text = nullptr; return true;
    default: return false;
    }
}

} // namespace

// Follows VT_BYREF|VT_VARIANT chains to the Variant that holds a value. A null link, or a chain
// still going after 16 hops, yields a shared static Empty Variant, so a reference cycle ends. The
// result refers to the caller's Variant or to that static one and must only be read.
const VARIANT& dereference(const VARIANT& v)
{
    static VARIANT empty; // zero-initialised: VT_EMPTY
    const VARIANT* at = &v;
    for (int depth = 0; at->vt == (VT_BYREF | VT_VARIANT); ++depth) {
        if (at->pvarVal == nullptr || depth == 16) return empty;
        at = at->pvarVal;
    }
    return *at;
}

// The typed list ends at VT_EMPTY. An array of Variant cells is accepted whatever the list holds,
// and otherwise the element type must appear in it.
bool openArray(const VARIANT& given, const VARTYPE* typed, InputArray& out)
{
    const VARIANT& v = dereference(given);
    // Any non-array value, Empty included, is refused.
    if ((v.vt & VT_ARRAY) == 0) return false;
    const VARTYPE element = v.vt & VT_TYPEMASK;
    bool allowed = element == VT_VARIANT;
    for (const VARTYPE* t = typed; *t != VT_EMPTY; ++t) allowed = allowed || *t == element;
    // Any other bit in the tag, beyond array, reference and element type, makes the array
    // unusable.
    if (!allowed || (v.vt & ~(VT_ARRAY | VT_BYREF | VT_TYPEMASK)) != 0) return false;
    SAFEARRAY* a = nullptr;
    if (v.vt & VT_BYREF) {
        if (v.pparray == nullptr) return false;
        // By reference, the Variant holds a pointer to the caller's own array pointer, which may
        // itself be null.
        a = *v.pparray;
    } else {
        a = v.parray;
    }
    // The descriptor is filled even when descriptorAgrees refuses the array; callers fail on false
    // and do not use it.
    out = InputArray();
    out.element = element;
    out.array = a;
    return descriptorAgrees(a, element, out.dims, out.count, out.total);
}

// Reads every cell as a double, in storage order. A Double array is copied whole; each Variant
// cell must convert through numberCell.
std::vector<double> readNumbers(const InputArray& a, const Site& site, ErrorCode code)
{
    std::vector<double> values;
    // An array with no cells returns before any lock, so a null array is never locked.
    if (a.total == 0) return values;
    values.resize(static_cast<std::size_t>(a.total));
    // The lock is held until the function returns, across every read of pvData.
    DataLock lock(a.array, site, code);
    if (a.element == VT_R8) {
        std::memcpy(values.data(), a.array->pvData, values.size() * sizeof(double));
    } else if (a.element == VT_VARIANT) {
        const VARIANT* cells = static_cast<const VARIANT*>(a.array->pvData);
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!numberCell(cells[i], values[i])) site.fail(code);
    } else {
        // An element type with no number conversion, such as VT_BSTR, fails even when openArray
        // accepted it.
        site.fail(code);
    }
    return values;
}

// The check is made with the site's source path and line.
void requireFinite(const std::vector<double>& values, const Site& site)
{
    qd::requireFiniteValues(values.data(), values.size(), site.identity.sourcePath, site.line);
}

// Reads every cell as text, in storage order, converting each one with StringTransfer. A Variant
// cell must be a BSTR, or Empty or Null as the empty text.
std::vector<FdCString> readTexts(const InputArray& a, const Site& site, ErrorCode code)
{
    std::vector<FdCString> texts;
    if (a.total == 0) return texts;
    const std::size_t n = static_cast<std::size_t>(a.total);
    texts.reserve(n);
    DataLock lock(a.array, site, code);
    for (std::size_t i = 0; i < n; ++i) {
        BSTR text = nullptr;
        if (a.element == VT_BSTR) {
            text = static_cast<BSTR*>(a.array->pvData)[i];
        } else if (a.element != VT_VARIANT || !textCell(static_cast<const VARIANT*>(a.array->pvData)[i], text)) {
            site.fail(code);
        }
        texts.push_back(StringTransfer(text));
    }
    return texts;
}

// Only exactly 2 selects a computed observation; every other number, 0, 1 or 2.5 alike, is
// supplied.
std::int32_t originTypeOf(double given)
{
    return given == 2.0 ? qd::QD_COMPUTED : qd::QD_SUPPLIED;
}

// Reads one origin type for each cell. Long and Integer arrays are read directly, and Variant
// cells through numberCell, so a Double 2.0 in a script array also means computed.
std::vector<std::int32_t> readOriginTypes(const InputArray& a, const Site& site, ErrorCode code)
{
    std::vector<std::int32_t> types;
    if (a.total == 0) return types;
    const std::size_t n = static_cast<std::size_t>(a.total);
    types.resize(n);
    DataLock lock(a.array, site, code);
    for (std::size_t i = 0; i < n; ++i) {
        double given = 0.0;
        switch (a.element) {
        case VT_I4: given = static_cast<const LONG*>(a.array->pvData)[i]; break;
        case VT_I2: given = static_cast<const SHORT*>(a.array->pvData)[i]; break;
        case VT_VARIANT:
            if (!numberCell(static_cast<const VARIANT*>(a.array->pvData)[i], given)) site.fail(code);
            break;
        default: site.fail(code);
        }
        types[i] = originTypeOf(given);
    }
    return types;
}

// ---- output arrays ------------------------------------------------------------------

OutputArray::OutputArray(VARIANT* target, VARTYPE element, bool outOnly, const Site& site, ErrorCode family,
                         bool live)
    : element_(element), outOnly_(outOnly), referenced_(live), site_(site), family_(family)
{
    // The OutputArray constructor classifies the target. Typed is the caller's own pointer to an
    // array of the element type; InVariable is an array of element or Variant cells held by the
    // variable, by value or by reference; Fresh is a new Variant-cell array to be put in the
    // variable. Any hop through a Variant reference marks the target as referenced, like `live`.
    checkResultPointer(site.identity, site.line, target);
    VARIANT* at = target;
    // Only the tag is looked at: a reference to the caller's variable or a
    // typed reference to its array.
    for (int depth = 0; at->vt == (VT_BYREF | VT_VARIANT); ++depth) {
        // Follows the same 16-hop limit as dereference, but a null or overlong chain fails the
        // call here.
        if (at->pvarVal == nullptr || depth == 16) site.fail(family);
        at = at->pvarVal;
        referenced_ = true;
    }
    // The innermost Variant, which install writes when the mode is Fresh.
    variable_ = at;
    const VARTYPE vt = at->vt;
    // A variable the caller passed (an [in, out] argument, or a reference to
    // it) may hold its array by value or by reference, of Variant cells (a
    // script's) or of the element type (a Double() or String() kept in a
    // Variant).
    const bool variable = !outOnly || referenced_;
    // Cells the transfer can write are those of the element type or Variant cells; an array of
    // Long cells is neither.
    const bool cellsKnown = (vt & VT_TYPEMASK) == element || (vt & VT_TYPEMASK) == VT_VARIANT;
    // A typed reference is used in place for [out] arguments too: the pointer it holds belongs to
    // the caller.
    if (vt == (VT_BYREF | VT_ARRAY | element)) {
        if (at->pparray == nullptr) site.fail(family);
        mode_ = Typed;
        slot_ = at->pparray;
    } else if (variable && cellsKnown && (vt & ~VT_TYPEMASK) == (VT_BYREF | VT_ARRAY)) {
        if (at->pparray == nullptr) site.fail(family);
        mode_ = InVariable;
        slot_ = at->pparray;
        // The array pointer lives outside the variable, so check must not replace an array of
        // another shape.
        slotReferenced_ = true;
    } else if (variable && cellsKnown && (vt & ~VT_TYPEMASK) == VT_ARRAY) {
        mode_ = InVariable;
        slot_ = &at->parray;
    } else if (outOnly || vt == VT_EMPTY) {
        mode_ = Fresh;
    } else {
        site.fail(family);
    }
    // A Fresh target always gets Variant cells; any other target keeps the cell type it already
    // holds.
    cells_ = mode_ == Fresh ? static_cast<VARTYPE>(VT_VARIANT) : static_cast<VARTYPE>(vt & VT_TYPEMASK);
    // existing_ stays null when the slot holds no array yet.
    existing_ = slot_ != nullptr ? *slot_ : nullptr;
}

// Records the shape to write and decides whether the existing array is filled in place (inPlace_)
// or replaced; it must run before writeNumbers or writeTexts. A one-dimensional shape keeps 1 as
// its second count.
void OutputArray::check(std::int32_t dims, std::uint32_t count1, std::uint32_t count2)
{
    dims_ = dims;
    count_[0] = count1;
    count_[1] = dims == 2 ? count2 : 1;
    inPlace_ = false;
    if (mode_ == Fresh) {
        checkReplaceable();
        return;
    }
    // A slot holding no array gets a new one, and there is nothing old to check.
    if (existing_ == nullptr) return;
    std::int32_t d = 0;
    std::uint32_t counts[2];
    std::uint64_t total = 0;
    // An existing array whose cells or flags disagree with its cell type fails the call.
    if (!descriptorAgrees(existing_, cells_, d, counts, total)) site_.fail(family_);
    if (d == 0) {
        checkReplaceable(); // allocated without dimensions: replaced
        return;
    }
    // The shape must match exactly, with zero lower bounds: a one-based array of 5 cells is not
    // filled in place for a count of 5.
    bool shaped = d == dims;
    for (std::int32_t k = 1; shaped && k <= d; ++k) {
        const SAFEARRAYBOUND& b = existing_->rgsabound[d - k];
        shaped = b.lLbound == 0 && b.cElements == count_[k - 1];
    }
    if (shaped) {
        inPlace_ = true;
        return;
    }
    // The old array of the caller's variable behind an [out] argument is
    // only what the variable held before: it is replaced. An [in, out]
    // argument and a reference to the caller's own array pointer (typed or
    // of Variant cells) must have the shape: the array behind a reference
    // is the caller's to keep.
    if (!(outOnly_ && mode_ == InVariable && !slotReferenced_)) site_.fail(family_);
    checkReplaceable();
}

// The array the variable holds now, when the transfer replaces it, must be
// one the transfer can destroy: one its owner keeps at its size or in its
// own storage cannot, and the call fails with the family's code before
// anything changes; nor can a locked one (a script's For Each over the
// variable holds a lock), which fails with the family's code when it has
// dimensions (an array of another shape) and 999 otherwise.
void OutputArray::checkReplaceable() const
{
    // With a slot, the array it holds is the one replaced. For a Fresh target passed as a
    // variable, install clears the variable, so an array it holds by value (of other cells) is
    // checked too.
    SAFEARRAY* old = nullptr;
    if (slot_ != nullptr)
        old = *slot_;
    else if ((!outOnly_ || referenced_) && (variable_->vt & (VT_ARRAY | VT_BYREF)) == VT_ARRAY)
        old = variable_->parray;
    if (old == nullptr) return;
    if ((old->fFeatures & keptFlags) != 0) site_.fail(family_);
    if (old->cLocks == 0) return;
    site_.fail(old->cDims > 0 ? family_ : ErrorCode::Unexpected);
}

// Creates an array of zero-based bounds in the recorded shape. For one dimension only the first
// bound is read. SafeArrayCreate starts the cells zeroed, as Empty Variants or null BSTRs, so
// clearing or freeing them before the first write is harmless.
SAFEARRAY* OutputArray::create(VARTYPE element) const
{
    SAFEARRAYBOUND bounds[2];
    bounds[0].lLbound = 0;
    bounds[0].cElements = count_[0];
    bounds[1].lLbound = 0;
    bounds[1].cElements = count_[1];
    SAFEARRAY* made = SafeArrayCreate(element, static_cast<UINT>(dims_), bounds);
    if (made == nullptr) site_.fail(ErrorCode::NewFailed);
    return made;
}

// Puts a filled new array in the caller's variable; the old array goes only
// once the new one exists, and the variable never refers to a destroyed one.
// When the old content cannot be released the call fails with 999 and the
// variable keeps it.
void OutputArray::install(SAFEARRAY* made)
{
    // The holder owns the new array until it is stored, so a failure before then does not leave
    // the array with no owner.
    ComLayer::SafeArrayHolder holder(made);
    if (mode_ != Fresh) {
        SAFEARRAY* old = *slot_;
        // The old array is destroyed before the new one is stored; on failure the new array is
        // still in the holder and the slot still holds the old one.
        if (old != nullptr && FAILED(SafeArrayDestroy(old))) site_.fail(ErrorCode::Unexpected);
        *slot_ = holder.detach();
        return;
    }
    // An [out] target reached directly is never read: its content is the
    // caller's to have released. A variable reached through a reference, or
    // an empty one, is cleared first.
    if ((!outOnly_ || referenced_) && FAILED(VariantClear(variable_))) site_.fail(ErrorCode::Unexpected);
    variable_->vt = VT_ARRAY | VT_VARIANT;
    variable_->parray = holder.detach();
}

// Writes the values into the array check chose: Double cells are copied in one block, and Variant
// cells each receive a VT_R8.
void OutputArray::writeNumbers(const std::vector<double>& values)
{
    const bool typedCells = cells_ == element_;
    // check must have run: only a matching shape it found is filled in place, and otherwise a new
    // array of the same cell type is built.
    SAFEARRAY* a = inPlace_ ? existing_ : nullptr;
    ComLayer::SafeArrayHolder made;
    if (a == nullptr) {
        made.reset(create(cells_));
        a = made.get();
    }
    {
        DataLock lock(a, site_, family_);
        if (typedCells) {
            if (!values.empty()) std::memcpy(a->pvData, values.data(), values.size() * sizeof(double));
        } else {
            VARIANT* cells = static_cast<VARIANT*>(a->pvData);
            for (std::size_t i = 0; i < values.size(); ++i) {
                // Each old cell is released before it is overwritten, so strings or objects in a
                // reused array are not leaked.
                VariantClear(&cells[i]);
                cells[i].vt = VT_R8;
                cells[i].dblVal = values[i];
            }
        }
    }
    // Only a new array needs installing; writes in place are already in the caller's array.
    if (made.get() != nullptr) install(made.detach());
}

void OutputArray::writeTexts(const std::vector<FdCString>& texts)
{
    // Every new BSTR exists before any old one is released.
    std::vector<ComLayer::BstrHolder> made;
    made.reserve(texts.size());
    // Making every BSTR first means a failed conversion leaves the target array untouched.
    for (const FdCString& t : texts) made.emplace_back(makeBstr(t));
    const bool typedCells = cells_ == element_;
    SAFEARRAY* a = inPlace_ ? existing_ : nullptr;
    ComLayer::SafeArrayHolder fresh;
    if (a == nullptr) {
        fresh.reset(create(cells_));
        a = fresh.get();
    }
    {
        DataLock lock(a, site_, family_);
        if (typedCells) {
            BSTR* cells = static_cast<BSTR*>(a->pvData);
            for (std::size_t i = 0; i < made.size(); ++i) {
                // The new string is stored before the old one is freed, so the cell never holds a
                // freed string.
                BSTR old = cells[i];
                cells[i] = made[i].detach();
                SysFreeString(old);
            }
        } else {
            VARIANT* cells = static_cast<VARIANT*>(a->pvData);
            for (std::size_t i = 0; i < made.size(); ++i) {
                VariantClear(&cells[i]);
                cells[i].vt = VT_BSTR;
                cells[i].bstrVal = made[i].detach();
            }
        }
    }
    if (fresh.get() != nullptr) install(fresh.detach());
}

// ---- ranges and selectors ---------------------------------------------------------

Range observationRange(const Series& s, std::int32_t last, std::int32_t count)
{
    // The observations are resolved and checked on the series. With last 10 and count 3 after
    // those calls, the range starts at 8 and covers observations 8, 9 and 10.
    resolveSeriesRange(s, last, count);
    checkSeriesRange(s, last, count, 1);
    return Range{last - count + 1, count};
}

Range observationRange(const Matrix& m, std::int32_t last, std::int32_t count, const Site& site)
{
    // Only a rectangular matrix is accepted, and the range resolved on series 0 then serves every
    // series.
    if (!m.isRectangular()) site.fail(ErrorCode::InvalidMatrix);
    return observationRange(m.series(0), last, count);
}

double selectedValue(const Series& s, std::int32_t index, std::int32_t statType)
{
    const Observation& o = s.observation(index);
    // A selector of -1 means the observation's own value.
    if (statType == -1) return o.value;
    double value = 0.0;
    // The value stays 0.0 unless lookup writes a stored result.
    o.storedResults.lookup(statType, value);
    return value;
}

namespace {

void checkSelector(std::int32_t statType, bool allowValue, const Site& site)
{
    // -1 is allowed only where allowValue is set: reading values accepts it, and storing results
    // refuses it.
    if ((statType == -1 && allowValue) || (statType >= 0 && statType <= lastObservationType)) return;
    site.fail(ErrorCode::NotObservationLevel);
}

std::uint32_t countOf(std::int32_t n)
{
    // No check is made here; callers pass counts that are not negative.
    return static_cast<std::uint32_t>(n);
}

} // namespace

// ---- T1, T2: observation values and descriptions out --------------------------------

void getObservationValues(Series& s, std::int32_t last, std::int32_t count, std::int32_t statType,
                          VARIANT* values, const Site& site)
{
    // Range, selector and target are all checked before any value is gathered, and the values are
    // all gathered before anything is written.
    const Range r = observationRange(s, last, count);
    checkSelector(statType, true, site);
    OutputArray out(values, VT_R8, false, site, ErrorCode::ValuesToArray);
    out.check(1, countOf(r.count));
    std::vector<double> data(static_cast<std::size_t>(r.count));
    for (std::int32_t i = 0; i < r.count; ++i) data[i] = selectedValue(s, r.first + i, statType);
    out.writeNumbers(data);
}

void getObservationValues(Matrix& m, std::int32_t last, std::int32_t count, std::int32_t statType,
                          VARIANT* values, const Site& site)
{
    const Range r = observationRange(m, last, count, site);
    checkSelector(statType, true, site);
    const std::int32_t S = m.numSeries();
    OutputArray out(values, VT_R8, false, site, ErrorCode::ValuesToArray);
    out.check(2, countOf(S), countOf(r.count));
    std::vector<double> data(static_cast<std::size_t>(S) * static_cast<std::size_t>(r.count));
    // Cell (series k, observation j) goes at j*S+k: with S = 3, observation 2 of series 1 is cell
    // 7.
    for (std::int32_t j = 0; j < r.count; ++j)
        for (std::int32_t k = 0; k < S; ++k)
            data[static_cast<std::size_t>(j) * S + k] = selectedValue(m.series(k), r.first + j, statType);
    out.writeNumbers(data);
}

void getObservationDescriptions(Series& s, std::int32_t last, std::int32_t count, VARIANT* descriptions,
                                const Site& site)
{
    const Range r = observationRange(s, last, count);
    OutputArray out(descriptions, VT_BSTR, false, site, ErrorCode::DescriptionsToArray);
    out.check(1, countOf(r.count));
    std::vector<FdCString> texts;
    texts.reserve(static_cast<std::size_t>(r.count));
    // Descriptions are gathered in range order, then written as texts.
    for (std::int32_t i = 0; i < r.count; ++i) texts.push_back(s.observation(r.first + i).description);
    out.writeTexts(texts);
}

void getObservationDescriptions(Matrix& m, std::int32_t last, std::int32_t count, VARIANT* descriptions,
                                const Site& site)
{
    const Range r = observationRange(m, last, count, site);
    const std::int32_t S = m.numSeries();
    OutputArray out(descriptions, VT_BSTR, false, site, ErrorCode::DescriptionsToArray);
    out.check(2, countOf(S), countOf(r.count));
    std::vector<FdCString> texts;
    texts.reserve(static_cast<std::size_t>(S) * static_cast<std::size_t>(r.count));
    // Texts are pushed in the same column-major order as the values: every series for observation
    // j, then observation j+1.
    for (std::int32_t j = 0; j < r.count; ++j)
        for (std::int32_t k = 0; k < S; ++k) texts.push_back(m.series(k).observation(r.first + j).description);
    out.writeTexts(texts);
}

// ---- T3: observations in ---------------------------------------------------------------

namespace {

// The checked and converted content of an AddObservationByArray call.
struct Batch {
    // Number of series the batch covers; it stays 1 for a one-dimensional batch.
    std::uint32_t seriesCount = 1; // S'
    // Number of observations appended to each series.
    std::uint32_t n = 0;
    std::vector<double> values;
    std::vector<FdCString> texts;     // empty: `text` for all
    FdCString text;
    std::vector<std::int32_t> origins; // empty: `origin` for all
    std::int32_t origin = qd::QD_SUPPLIED;

    const FdCString& textAt(std::size_t i) const { return texts.empty() ? text : texts[i]; }
    std::int32_t originAt(std::size_t i) const { return origins.empty() ? origin : origins[i]; }
};

bool sameShape(const InputArray& a, const InputArray& values)
{
    // A companion array with no dimensions (a null array) matches any shape and is never read, so
    // the scalar default applies to every cell.
    if (a.dims == 0) return true;
    if (a.dims != values.dims) return false;
    return a.count[0] == values.count[0] && (a.dims == 1 || a.count[1] == values.count[1]);
}

// Reads and checks an AddObservationByArray call's values, descriptions and origin types. Type
// errors fail as AddByArrayType and shape errors as AddByArrayShape. Every cell is converted
// before the caller changes any data.
Batch readBatch(const VARIANT& values, const VARIANT& descriptions, const VARIANT& originTypes,
                std::int32_t maxDims, const Site& site)
{
    static const VARTYPE numbers[] = {VT_R8, VT_EMPTY};
    static const VARTYPE texts[] = {VT_BSTR, VT_EMPTY};
    static const VARTYPE integers[] = {VT_I4, VT_EMPTY};
    Batch batch;

    // Types.
    InputArray v;
    if (!openArray(values, numbers, v)) site.fail(ErrorCode::AddByArrayType);
    const VARIANT& d = dereference(descriptions);
    InputArray da;
    bool descriptionArray = false;
    BSTR scalarText = nullptr;
    // A single BSTR is the description of every observation.
    if (d.vt == VT_BSTR) {
        scalarText = d.bstrVal;
    } else if (d.vt == (VT_BSTR | VT_BYREF)) {
        if (d.pbstrVal == nullptr) site.fail(ErrorCode::AddByArrayType);
        scalarText = *d.pbstrVal;
    } else if (d.vt != VT_NULL) {
        if (!openArray(d, texts, da)) site.fail(ErrorCode::AddByArrayType);
        descriptionArray = true;
    }
    const VARIANT& o = dereference(originTypes);
    InputArray oa;
    bool originArray = false;
    switch (o.vt) {
    // A single number is the origin type of every observation, mapped through originTypeOf.
    case VT_I4: batch.origin = originTypeOf(o.lVal); break;
    case VT_I2: batch.origin = originTypeOf(o.iVal); break;
    case VT_I4 | VT_BYREF:
    case VT_I2 | VT_BYREF:
        if (o.byref == nullptr) site.fail(ErrorCode::AddByArrayType);
        batch.origin = originTypeOf(o.vt == (VT_I4 | VT_BYREF) ? *o.plVal : *o.piVal);
        break;
    // Null keeps the supplied default.
    case VT_NULL: break;
    default:
        if (!openArray(o, integers, oa)) site.fail(ErrorCode::AddByArrayType);
        originArray = true;
    }

    // Dimensions and sizes.
    if (v.dims < 1 || v.dims > maxDims) site.fail(ErrorCode::AddByArrayShape);
    if (descriptionArray && !sameShape(da, v)) site.fail(ErrorCode::AddByArrayShape);
    if (originArray && !sameShape(oa, v)) site.fail(ErrorCode::AddByArrayShape);
    // In two dimensions the first is the series and the second the observations.
    if (v.dims == 2) {
        batch.seriesCount = v.count[0];
        batch.n = v.count[1];
    } else {
        batch.n = v.count[0];
    }
    // Counts above INT32_MAX cannot be addressed as observation or series numbers and fail as
    // shape errors.
    if (batch.n > static_cast<std::uint32_t>(INT32_MAX) || batch.seriesCount > static_cast<std::uint32_t>(INT32_MAX))
        site.fail(ErrorCode::AddByArrayShape);

    // Every cell, before the first observation is appended.
    batch.values = readNumbers(v, site, ErrorCode::AddByArrayType);
    requireFinite(batch.values, site);
    // The description and origin arrays are read only when they have dimensions; otherwise the
    // scalar text and origin serve every cell.
    if (descriptionArray && da.dims > 0) batch.texts = readTexts(da, site, ErrorCode::AddByArrayType);
    batch.text = StringTransfer(scalarText);
    if (originArray && oa.dims > 0) batch.origins = readOriginTypes(oa, site, ErrorCode::AddByArrayType);
    return batch;
}

// Observation storage for `n` more observations of s, in one step when the
// batch is large; more than a series can hold is out of memory at once.
void prepareSeries(Series& s, std::uint32_t n, const Site& site)
{
    // Summed in 64 bits so that the largest count and batch cannot wrap.
    const std::int64_t total = static_cast<std::int64_t>(s.numObservations()) + n;
    if (total > Series::maxObservations()) site.fail(ErrorCode::OutOfMemory);
    // A series of 10 observations given 100 more reserves room for 110 at once; given 50 more, it
    // grows by its appends alone.
    if (n > static_cast<std::uint32_t>(observationPlaces) && total > observationPlaces)
        s.reserve(static_cast<std::int32_t>(total));
}

} // namespace

void addObservations(Series& s, const VARIANT& values, const VARIANT& descriptions, const VARIANT& originTypes,
                     const Site& site)
{
    // A series takes only one-dimensional values; every cell is read and checked first.
    const Batch batch = readBatch(values, descriptions, originTypes, 1, site);
    prepareSeries(s, batch.n, site);
    // The count to go back to if an append fails.
    const std::int32_t before = s.numObservations();
    try {
        for (std::uint32_t i = 0; i < batch.n; ++i)
            s.addObservation(batch.values[i], batch.originAt(i), batch.textAt(i));
    } catch (...) {
        // An append that fails part way (a description that cannot be copied,
        // a series that cannot grow) leaves the series as it was.
        s.takeBackObservations(before);
        throw;
    }
}

void growMatrixTo(Matrix& m, std::int64_t last, const Site& site)
{
    // last is the index of the highest series written; with 3 series and last 4, the matrix grows,
    // and with last 2 it does not.
    if (last < m.numSeries()) return;
    // A series index beyond INT32_MAX is reported as out of memory.
    if (last > INT32_MAX) site.fail(ErrorCode::OutOfMemory);
    growSeriesUpTo(m, static_cast<std::int32_t>(last), site.identity.sourcePath, site.line);
}

void addObservations(Matrix& m, std::int32_t seriesNumber, const VARIANT& values, const VARIANT& descriptions,
                     const VARIANT& originTypes, const Site& site)
{
    // A negative first series number fails before the arrays are read.
    if (seriesNumber < 0) site.fail(ErrorCode::NegativeIndex);
    const Batch batch = readBatch(values, descriptions, originTypes, 2, site);
    // Series are made only by appending values: without values, nothing.
    if (batch.seriesCount == 0 || batch.n == 0) return;
    // Index of the last series written: seriesNumber 2 with 3 series gives 4.
    const std::int64_t last = static_cast<std::int64_t>(seriesNumber) + batch.seriesCount - 1;
    // Every series written must be able to take the batch before the
    // matrix grows.
    for (std::int64_t k = seriesNumber; k <= last && k < m.numSeries(); ++k) {
        const std::int64_t total = static_cast<std::int64_t>(m.series(static_cast<std::int32_t>(k)).numObservations()) +
                                   batch.n;
        if (total > Series::maxObservations()) site.fail(ErrorCode::OutOfMemory);
    }
    // A failure after the growth takes back the series it appended and the
    // observations appended to the series that were there.
    const std::int32_t before = m.numSeries();
    std::vector<std::int32_t> counts;
    // Observation counts of the existing series in the range, in series order, for taking back.
    for (std::int64_t k = seriesNumber; k <= last && k < before; ++k)
        counts.push_back(m.series(static_cast<std::int32_t>(k)).numObservations());
    growMatrixTo(m, last, site);
    try {
        for (std::uint32_t k = 0; k < batch.seriesCount; ++k)
            prepareSeries(m.series(seriesNumber + k), batch.n, site);
        // Observations are appended one observation at a time across all the series, reading cell
        // j*seriesCount+k.
        for (std::uint32_t j = 0; j < batch.n; ++j) {
            for (std::uint32_t k = 0; k < batch.seriesCount; ++k) {
                const std::size_t i = static_cast<std::size_t>(j) * batch.seriesCount + k;
                m.series(seriesNumber + static_cast<std::int32_t>(k))
                    .addObservation(batch.values[i], batch.originAt(i), batch.textAt(i));
            }
        }
    } catch (...) {
        // Pre-existing series return to their saved counts, and then the series the growth
        // appended are removed.
        for (std::size_t k = 0; k < counts.size(); ++k)
            m.series(seriesNumber + static_cast<std::int32_t>(k)).takeBackObservations(counts[k]);
        takeBackSeries(m, before);
        throw;
    }
}

// ---- T4: observation results in ---------------------------------------------------------

namespace {

// Opens a results array, which must have exactly the requested dimensions and counts (a 2-D array
// of 3 by 4 for 3 series and 4 observations), and reads its values as numbers, checked with
// requireFinite.
std::vector<double> readResults(const VARIANT& values, std::int32_t dims, std::uint32_t count1,
                                std::uint32_t count2, const Site& site)
{
    static const VARTYPE numbers[] = {VT_R8, VT_EMPTY};
    InputArray a;
    if (!openArray(values, numbers, a)) site.fail(ErrorCode::ValuesToArray);
    if (a.dims != dims || a.count[0] != count1 || (dims == 2 && a.count[1] != count2))
        site.fail(ErrorCode::ValuesToArray);
    std::vector<double> results = readNumbers(a, site, ErrorCode::ValuesToArray);
    requireFinite(results, site);
    return results;
}

} // namespace

void inputObservationResults(Series& s, std::int32_t last, std::int32_t count, std::int32_t statType,
                             const VARIANT& values, const Site& site)
{
    const Range r = observationRange(s, last, count);
    // -1 is refused: only stored results can be written, not the observation's value.
    checkSelector(statType, false, site);
    const std::vector<double> data = readResults(values, 1, countOf(r.count), 1, site);
    // Each observation of the range receives one result, in order.
    for (std::int32_t i = 0; i < r.count; ++i) s.observation(r.first + i).storedResults.store(statType, data[i]);
}

void inputObservationResults(Matrix& m, std::int32_t last, std::int32_t count, std::int32_t statType,
                             const VARIANT& values, const Site& site)
{
    const Range r = observationRange(m, last, count, site);
    checkSelector(statType, false, site);
    const std::int32_t S = m.numSeries();
    const std::vector<double> data = readResults(values, 2, countOf(S), countOf(r.count), site);
    // Results are read column-major, as values are written: cell j*S+k belongs to series k,
    // observation j.
    for (std::int32_t j = 0; j < r.count; ++j)
        for (std::int32_t k = 0; k < S; ++k)
            m.series(k).observation(r.first + j).storedResults.store(statType,
                                                                     data[static_cast<std::size_t>(j) * S + k]);
}

// ---- T5, T6: index values ---------------------------------------------------------------

namespace {

// Stores the same values as both the initial seasonal index and the decomposition index, each
// sized to n beforehand.
void storeIndex(Series& s, const double* values, std::int32_t n)
{
    s.storedResults.createMultiple(qd::QD_INITIAL_SEASONAL_INDEX, n);
    s.storedResults.createMultiple(qd::QD_DECOMPOSITION_INDEX, n);
    for (std::int32_t i = 0; i < n; ++i) {
        s.storedResults.storeMultiple(qd::QD_INITIAL_SEASONAL_INDEX, i, values[i]);
        s.storedResults.storeMultiple(qd::QD_DECOMPOSITION_INDEX, i, values[i]);
    }
}

// Index values come as a Double array or one of Variant cells; anything else fails as
// IndexByArrayType.
InputArray openIndex(const VARIANT& values, const Site& site)
{
    static const VARTYPE numbers[] = {VT_R8, VT_EMPTY};
    InputArray a;
    if (!openArray(values, numbers, a)) site.fail(ErrorCode::IndexByArrayType);
    return a;
}

// Reads only the initial seasonal index; the value stays 0.0 unless lookupMultiple writes one.
double indexValue(const Series& s, std::int32_t i)
{
    double value = 0.0;
    s.storedResults.lookupMultiple(qd::QD_INITIAL_SEASONAL_INDEX, i, value);
    return value;
}

} // namespace

void addIndexValues(Series& s, const VARIANT& values, const Site& site)
{
    const InputArray a = openIndex(values, site);
    // A series takes one non-empty dimension.
    if (a.dims != 1 || a.count[0] == 0 || a.count[0] > static_cast<std::uint32_t>(INT32_MAX))
        site.fail(ErrorCode::IndexByArrayShape);
    const std::vector<double> data = readNumbers(a, site, ErrorCode::IndexByArrayType);
    requireFinite(data, site);
    storeIndex(s, data.data(), static_cast<std::int32_t>(a.count[0]));
}

void addIndexValues(Matrix& m, const VARIANT& values, const Site& site)
{
    // A matrix without series returns before the values are even opened.
    if (m.numSeries() == 0) return;
    const InputArray a = openIndex(values, site);
    const std::int32_t S = m.numSeries();
    // One dimension gives the same index to every series; two need the first count to equal the
    // series count and the second not to be zero.
    if (a.dims < 1 || a.dims > 2 || a.count[0] == 0) site.fail(ErrorCode::IndexByArrayShape);
    std::uint32_t n = a.count[0];
    if (a.dims == 2) {
        if (a.count[0] != countOf(S) || a.count[1] == 0) site.fail(ErrorCode::IndexByArrayShape);
        n = a.count[1];
    }
    if (n > static_cast<std::uint32_t>(INT32_MAX)) site.fail(ErrorCode::IndexByArrayShape);
    const std::vector<double> data = readNumbers(a, site, ErrorCode::IndexByArrayType);
    requireFinite(data, site);
    std::vector<double> row(n);
    for (std::int32_t k = 0; k < S; ++k) {
        if (a.dims == 1) {
            storeIndex(m.series(k), data.data(), static_cast<std::int32_t>(n));
            continue;
        }
        // Column k of the column-major data is series k's index: element i is cell i*S+k.
        for (std::uint32_t i = 0; i < n; ++i) row[i] = data[static_cast<std::size_t>(i) * S + k];
        storeIndex(m.series(k), row.data(), static_cast<std::int32_t>(n));
    }
}

void getIndexValues(Series& s, VARIANT* values, const Site& site, bool live)
{
    // An empty index cannot be retrieved.
    const std::int32_t n = s.storedResults.count(qd::QD_INITIAL_SEASONAL_INDEX);
    if (n == 0) site.fail(ErrorCode::NoIndexToRetrieve);
    // The target is an [out] argument; `live` marks it as already referenced, which lets its
    // existing array be used.
    OutputArray out(values, VT_R8, true, site, ErrorCode::IndexToArray, live);
    out.check(1, countOf(n));
    std::vector<double> data(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) data[i] = indexValue(s, i);
    out.writeNumbers(data);
}

void getIndexValues(Matrix& m, VARIANT* values, const Site& site, bool live)
{
    // Series 0 sets the length, and every other series must have an index of the same length.
    if (!m.isRectangular()) site.fail(ErrorCode::InvalidMatrix);
    const std::int32_t S = m.numSeries();
    const std::int32_t n = m.series(0).storedResults.count(qd::QD_INITIAL_SEASONAL_INDEX);
    if (n == 0) site.fail(ErrorCode::NoIndexToRetrieve);
    for (std::int32_t k = 1; k < S; ++k)
        if (m.series(k).storedResults.count(qd::QD_INITIAL_SEASONAL_INDEX) != n)
            site.fail(ErrorCode::UnequalIndexLengths);
    OutputArray out(values, VT_R8, true, site, ErrorCode::IndexToArray, live);
    // The result is S by n, series first, in the same column-major layout.
    out.check(2, countOf(S), countOf(n));
    std::vector<double> data(static_cast<std::size_t>(S) * static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t k = 0; k < S; ++k) data[static_cast<std::size_t>(i) * S + k] = indexValue(m.series(k), i);
    out.writeNumbers(data);
}

// Reads a one-dimensional, non-empty list of 32-bit codes from a Long, Integer or Variant-cell
// array.
std::vector<std::int32_t> readMethodList(const VARIANT& v, const Site& site)
{
    static const VARTYPE typed[] = {VT_I4, VT_I2, VT_EMPTY};
    InputArray a;
    if (!openArray(v, typed, a)) site.fail(ErrorCode::MethodArrayType);
    if (a.dims != 1 || a.total < 1) site.fail(ErrorCode::MethodArrayShape);
    std::vector<std::int32_t> codes(static_cast<std::size_t>(a.total));
    if (a.element == VT_VARIANT) {
        // A script's list (Variant cells, as every script array has): each
        // cell a number that is a whole 32-bit code.
        const std::vector<double> cells = readNumbers(a, site, ErrorCode::MethodArrayType);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const double code = cells[i];
            // A cell must lie in the 32-bit range and be whole, so 3.0 gives 3 while 3.5 fails and
            // NaN fails the range test.
            if (!(code >= std::numeric_limits<std::int32_t>::min() && code <= std::numeric_limits<std::int32_t>::max()) ||
                code != static_cast<double>(static_cast<std::int32_t>(code)))
                site.fail(ErrorCode::MethodArrayType);
            codes[i] = static_cast<std::int32_t>(code);
        }
        return codes;
    }
    // The lock is held while the typed cells are widened to 32 bits.
    DataLock lock(a.array, site, ErrorCode::MethodArrayShape);
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = a.element == VT_I4 ? static_cast<std::int32_t>(static_cast<const LONG*>(a.array->pvData)[i])
                                      : static_cast<std::int32_t>(static_cast<const SHORT*>(a.array->pvData)[i]);
    return codes;
}

std::vector<double> readSeasonalIndexes(const VARIANT& v, std::int32_t seasonalityLength, const Site& site)
{
    static const VARTYPE numbers[] = {VT_R8, VT_EMPTY};
    InputArray a;
    if (!openArray(v, numbers, a)) site.fail(ErrorCode::SeasonalIndexArrayType);
    // The array must be one-dimensional, with exactly seasonalityLength cells. A negative length
    // fails, and so does a null array, which has no dimensions, even for length 0.
    if (a.dims != 1 || seasonalityLength < 0 || a.total != static_cast<std::uint64_t>(seasonalityLength))
        site.fail(ErrorCode::SeasonalIndexArrayShape);
    return readNumbers(a, site, ErrorCode::SeasonalIndexArrayType);
}

} // namespace ArrayTransfer
