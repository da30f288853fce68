// Every member of the automation classes with each of its allocations made
// to fail in turn. The server's test build (QDInterfaceProbe.dll: the same
// server whose operator new counts and can fail one chosen allocation) is
// loaded by its path; objects come from its class objects.
//
// For each member, on a small matrix (three series of 36 observations with
// stored results at every level):
// - the call without failures gives the reference: its result, the state
//   afterwards and the number K of allocations it makes;
// - on a fresh matrix, allocation N of the call fails, for N = 1 ... K (or a
//   spread of N up to K when K is large; QD_ALLOCFAIL_EVERY=1 takes them
//   all), then the call runs once with no failure:
//   - every failed call reports code 3 through the exception record;
//   - the matrix, its series, observations and stored results read the same
//     as before the call, through the root and through children handed out
//     before the failures;
//   - the final call gives the reference result and state;
//   - once everything is released, the module holds as many blocks as it
//     held before the matrix was made.
// Members are found by walking the type information of each object's
// IDispatch; arguments are the type library's defaults, else a plausible
// value by parameter name, with a few members given their own.
#include "AllocationProbe.h"
#include "ComTestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <cmath>

namespace {

// ---- the test build of the server ----

using Counters = AllocationCounters;
using Probe = AllocationProbe;

Probe& probe()
{
    static Probe p(QD_PROBE_DLL_PATH);
    return p;
}

template <class T>
void createProbeObject(REFCLSID clsid, REFIID iid, Ref<T>& result)
{
    createProbeObject(probe(), clsid, iid, result);
}

// ---- reading everything a client can read ----

std::string narrow(const std::wstring& text)
{
    std::string s;
    for (wchar_t c : text) s += c < 128 ? static_cast<char>(c) : '?';
    return s;
}

std::string number(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The code of a failed typed call: the "Error: " line of its report.
std::string failure(HRESULT hr)
{
    std::ostringstream out;
    out << "<fail " << std::hex << static_cast<unsigned long>(hr) << std::dec;
    if (hr == QD_E_REPORTED) out << " code " << reportedCode(lastError());
    out << ">";
    return out.str();
}

// Every stored result of a Statistics collection: type and value.
void describeStatistics(IStatisticsX* statistics, std::ostringstream& out, bool values)
{
    Ref<IUnknown> unknown;
    HRESULT hr = statistics->get__NewEnum(unknown.put());
    if (hr != S_OK) {
        out << failure(hr);
        return;
    }
    Ref<IEnumVARIANT> items;
    if (unknown->QueryInterface(IID_IEnumVARIANT, items.putVoid()) != S_OK) {
        out << "<no enumerator>";
        return;
    }
    for (;;) {
        VARIANT item;
        VariantInit(&item);
        ULONG fetched = 0;
        if (items->Next(1, &item, &fetched) != S_OK || fetched != 1) break;
        Ref<IStatisticX> statistic;
        if (item.vt == VT_DISPATCH && item.pdispVal &&
            item.pdispVal->QueryInterface(IID_IStatisticX, statistic.putVoid()) == S_OK) {
            short type = 0;
            double value = 0.0;
            hr = statistic->get_Type(&type);
            out << " " << (hr == S_OK ? std::to_string(type) : failure(hr));
            hr = statistic->get_Value(&value);
            out << "=" << (hr == S_OK ? (values ? number(value) : std::string("v")) : failure(hr));
        } else {
            out << " <item vt " << item.vt << ">";
        }
        VariantClear(&item);
    }
}

template <class Object>
void describeStatisticsOf(Object* object, std::ostringstream& out, bool values)
{
    LONG count = 0;
    HRESULT hr = object->get_NumStatistics(-1, &count);
    if (hr != S_OK) {
        out << " stats " << failure(hr);
        return;
    }
    out << " stats " << count << ":";
    if (count == 0) return;
    Ref<IStatisticsX> statistics;
    hr = object->get_Statistics(statistics.put());
    if (hr != S_OK) {
        out << failure(hr);
        return;
    }
    describeStatistics(statistics.get(), out, values);
}

template <class Get>
void field(std::ostringstream& out, const char* name, Get get)
{
    out << " " << name << "=";
    get(out);
}

#define QD_READ(object, member, type, show)                 \
    field(out, #member, [&](std::ostringstream& shown_) {   \
        type v{};                                            \
        HRESULT hr_ = (object)->get_##member(&v);            \
        if (hr_ == S_OK) shown_ << show;                     \
        else shown_ << failure(hr_);                         \
    })

std::string bstrText(BSTR b)
{
    std::string s = narrow(b ? std::wstring(b, SysStringLen(b)) : std::wstring());
    SysFreeString(b);
    return s;
}

void describeSeries(ISeriesX* s, std::ostringstream& out, bool values)
{
    QD_READ(s, Description, BSTR, bstrText(v));
    QD_READ(s, DependenceType, short, v);
    QD_READ(s, ValueType, short, v);
    QD_READ(s, ForecastMethodNumber, short, v);
    QD_READ(s, SeasonalLength, LONG, v);
    QD_READ(s, DecompositionType, short, v);
    LONG n = 0;
    HRESULT hr = s->get_NumObservations(&n);
    out << " n=" << (hr == S_OK ? std::to_string(n) : failure(hr));
    describeStatisticsOf(s, out, values);
    out << "\n";
    for (LONG i = 0; hr == S_OK && i < n; ++i) {
        Ref<IObservationX> o;
        HRESULT got = s->get_Observation(i, o.put());
        if (got != S_OK) {
            out << "  " << failure(got) << "\n";
            continue;
        }
        out << "  [" << i << "]";
        QD_READ(o.get(), Value, double, (values ? number(v) : std::string("v")));
        QD_READ(o.get(), Origin, short, v);
        QD_READ(o.get(), Description, BSTR, bstrText(v));
        describeStatisticsOf(o.get(), out, values);
        out << "\n";
    }
}

// The whole matrix through its root, and through the series handed out
// before the calls. Without values, only what a random draw leaves alike.
std::string describe(IMatrixX* m, const std::vector<ISeriesX*>& held, bool values)
{
    std::ostringstream out;
    QD_READ(m, Description, BSTR, bstrText(v));
    QD_READ(m, ForecastMethodNumber, short, v);
    QD_READ(m, SeasonalLength, LONG, v);
    QD_READ(m, DecompositionType, short, v);
    QD_READ(m, ForecastMethodDescription, BSTR, bstrText(v));
    LONG numSeries = 0;
    HRESULT hr = m->get_NumSeries(&numSeries);
    out << " series=" << (hr == S_OK ? std::to_string(numSeries) : failure(hr));
    describeStatisticsOf(m, out, values);
    for (short type : {6000, 6001, 6002}) {
        LONG rows = 0, columns = 0;
        if (m->get_NumStatRows(type, &rows) != S_OK || m->get_NumStatColumns(type, &columns) != S_OK) continue;
        out << " table " << type << " " << rows << "x" << columns << ":";
        for (LONG r = 0; r < rows; ++r)
            for (LONG c = 0; c < columns; ++c) {
                double v = 0.0;
                HRESULT got = m->get_StatValueMatrix(type, r, c, &v);
                out << " " << (got == S_OK ? (values ? number(v) : std::string("v")) : failure(got));
            }
    }
    out << "\n";
    for (LONG j = 0; hr == S_OK && j < numSeries; ++j) {
        Ref<ISeriesX> s;
        HRESULT got = m->get_Series(j, s.put());
        out << "series " << j << ":";
        if (got != S_OK) {
            out << failure(got) << "\n";
            continue;
        }
        describeSeries(s.get(), out, values);
    }
    for (std::size_t j = 0; j < held.size(); ++j) {
        out << "held " << j << ":";
        LONG n = 0;
        HRESULT got = held[j]->get_NumObservations(&n);
        out << (got == S_OK ? std::to_string(n) : failure(got));
        for (LONG i = 0; got == S_OK && i < n; ++i) {
            double v = 0.0;
            HRESULT read = held[j]->get_Value(i, &v);
            out << " " << (read == S_OK ? (values ? number(v) : std::string("v")) : failure(read));
        }
        out << "\n";
    }
    return out.str();
}

// ---- the fixture ----

const LONG numSeries = 3;
const LONG numObservations = 36;

double fixtureValue(LONG series, LONG i)
{
    const double season[12] = {-6, -3, 2, 5, 9, 11, 8, 4, 0, -4, -9, -17};
    return 100.0 + 10.0 * series + 1.5 * i + season[i % 12] * (1.0 + 0.2 * series) + ((i * 7 + series * 3) % 5);
}

// Fills a matrix and stores results at every level: a mean for each
// series, the correlation table of the matrix and a smoothing forecast of
// every series (two periods appended, forecast values and errors on the
// observations), which leaves the matrix rectangular.
void fill(IMatrixX* m)
{
    for (LONG j = 0; j < numSeries; ++j)
        for (LONG i = 0; i < numObservations; ++i) {
            wchar_t description[16];
            std::swprintf(description, 16, L"%02ld", static_cast<long>(i % 12 + 1));
            Text text(description);
            ASSERT_EQ(S_OK, m->AddObservation(j, fixtureValue(j, i), text.get(), 1));
        }
    Text description(L"fixture");
    ASSERT_EQ(S_OK, m->put_Description(description.get()));
    for (LONG j = 0; j < numSeries; ++j) {
        Ref<ISeriesX> s;
        ASSERT_EQ(S_OK, m->get_Series(j, s.put()));
        ASSERT_EQ(S_OK, s->put_DependenceType(j == 0 ? 1 : 2));
        ASSERT_EQ(S_OK, s->CalculateMean(-2, -1));
    }
    HRESULT hr = m->CalculateCorrelationCoefficientMatrix(-2, -1);
    ASSERT_EQ(S_OK, hr) << narrow(lastError().description);
    ASSERT_EQ(S_OK, m->ForecastExponentialSmoothing(0, 0.3, 2));
}

// The object whose members are called, and what stays readable about it.
struct Fixture {
    Ref<IMatrixX> root;
    Ref<IUnknown> keep; // a Quendar owning the root, when the subject is one
    std::vector<std::unique_ptr<Ref<ISeriesX>>> held;
    Ref<IDispatch> subject;
    Ref<ISeriesX> spare; // an unbound series for ReplaceSeriesAt

    std::string describe(bool values) const
    {
        if (!root) return std::string();
        std::vector<ISeriesX*> series;
        for (const auto& s : held) series.push_back(s->get());
        return ::describe(root.get(), series, values);
    }
    void release()
    {
        subject.reset();
        spare.reset();
        held.clear();
        root.reset();
        keep.reset();
    }
};

enum class Kind { Matrix, Series, Observation, SeriesEx, MatrixEx, Statistics, Statistic, Control };

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Matrix: return "MatrixX";
    case Kind::Series: return "SeriesX";
    case Kind::Observation: return "ObservationX";
    case Kind::SeriesEx: return "SeriesXEx1";
    case Kind::MatrixEx: return "MatrixXEx1";
    case Kind::Statistics: return "StatisticsX";
    case Kind::Statistic: return "StatisticX";
    case Kind::Control: return "Quendar";
    }
    return "?";
}

void makeFixture(Kind kind, Fixture& f)
{
    if (kind == Kind::Control) {
        Ref<IQuendar> control;
        createProbeObject(CLSID_Quendar, IID_IQuendar, control);
        ASSERT_TRUE(control);
        ASSERT_EQ(S_OK, control->get_Matrix(f.root.put()));
        ASSERT_EQ(S_OK, control->QueryInterface(IID_IUnknown, f.keep.putVoid()));
        ASSERT_EQ(S_OK, control->QueryInterface(IID_IDispatch, f.subject.putVoid()));
    } else {
        createProbeObject(CLSID_MatrixX, IID_IMatrixX, f.root);
        ASSERT_TRUE(f.root);
    }
    fill(f.root.get());
    for (LONG j = 0; j < numSeries; ++j) {
        f.held.emplace_back(new Ref<ISeriesX>());
        ASSERT_EQ(S_OK, f.root->get_Series(j, f.held.back()->put()));
    }
    createProbeObject(CLSID_SeriesX, IID_ISeriesX, f.spare);
    for (LONG i = 0; i < 8; ++i) ASSERT_EQ(S_OK, f.spare->AddObservation(50.0 + i * (i % 3), nullptr, 1));
    ISeriesX* first = f.held[0]->get();
    switch (kind) {
    case Kind::Matrix:
        ASSERT_EQ(S_OK, f.root->QueryInterface(IID_IDispatch, f.subject.putVoid()));
        break;
    case Kind::Series:
        ASSERT_EQ(S_OK, first->QueryInterface(IID_IDispatch, f.subject.putVoid()));
        break;
    case Kind::Observation: {
        Ref<IObservationX> o;
        ASSERT_EQ(S_OK, first->get_Observation(5, o.put()));
        ASSERT_EQ(S_OK, o->QueryInterface(IID_IDispatch, f.subject.putVoid()));
        break;
    }
    case Kind::SeriesEx: {
        Ref<ISeriesXEx1> x;
        ASSERT_EQ(S_OK, first->get_Extension1(x.put()));
        ASSERT_EQ(S_OK, x->QueryInterface(IID_IDispatch, f.subject.putVoid()));
        break;
    }
    case Kind::MatrixEx: {
        Ref<IMatrixXEx1> x;
        ASSERT_EQ(S_OK, f.root->get_Extension1(x.put()));
        ASSERT_EQ(S_OK, x->QueryInterface(IID_IDispatch, f.subject.putVoid()));
        break;
    }
    case Kind::Statistics:
    case Kind::Statistic: {
        Ref<IStatisticsX> statistics;
        ASSERT_EQ(S_OK, first->get_Statistics(statistics.put()));
        if (kind == Kind::Statistics) {
            ASSERT_EQ(S_OK, statistics->QueryInterface(IID_IDispatch, f.subject.putVoid()));
            break;
        }
        Ref<IUnknown> unknown;
        ASSERT_EQ(S_OK, statistics->get__NewEnum(unknown.put()));
        Ref<IEnumVARIANT> items;
        ASSERT_EQ(S_OK, unknown->QueryInterface(IID_IEnumVARIANT, items.putVoid()));
        VARIANT item;
        VariantInit(&item);
        ULONG fetched = 0;
        ASSERT_EQ(S_OK, items->Next(1, &item, &fetched));
        ASSERT_EQ(VT_DISPATCH, item.vt);
        *f.subject.put() = item.pdispVal; // takes the item's reference
        break;
    }
    case Kind::Control:
        break;
    }
}

// ---- members and their arguments ----

SAFEARRAY* doubles(const std::vector<double>& values)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(values.size()));
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
        double v = values[static_cast<std::size_t>(i)];
        SafeArrayPutElement(array, &i, &v);
    }
    return array;
}

// One argument as the client passes it (owned by the Call).
struct Argument {
    VARIANT value;
    VARIANT target; // what a by-reference argument points at
};

// A parameter's value: the library's default, else a plausible value by the
// member's and the parameter's names.
bool plausible(const std::wstring& member, const std::wstring& name, VARTYPE type, Fixture& f, Argument& a)
{
    auto setLong = [&](LONG v) { a.value.vt = VT_I4; a.value.lVal = v; };
    auto setShort = [&](SHORT v) { a.value.vt = VT_I2; a.value.iVal = v; };
    auto setDouble = [&](double v) { a.value.vt = VT_R8; a.value.dblVal = v; };
    auto setNumber = [&](double v) {
        if (type == VT_R8) setDouble(v);
        else if (type == VT_I2) setShort(static_cast<SHORT>(v));
        else setLong(static_cast<LONG>(v));
    };
    if (type == VT_BSTR) {
        a.value.vt = VT_BSTR;
        a.value.bstrVal = SysAllocString(L"text");
        return true;
    }
    if (type == VT_DISPATCH || type == VT_UNKNOWN) {
        // A real series to copy.
        if (member == L"ReplaceSeriesAt" || member == L"ReplaceSeries") {
            a.value.vt = VT_DISPATCH;
            f.spare->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&a.value.pdispVal));
        } else {
            a.value.vt = VT_UNKNOWN;
            a.value.punkVal = nullptr;
        }
        return true;
    }
    if (type == VT_VARIANT) {
        if (name == L"values" && member == L"AddIndexValuesByArray") {
            a.value.vt = VT_ARRAY | VT_R8;
            a.value.parray = doubles({0.9, 0.95, 1.0, 1.05, 1.1, 1.0, 0.95, 1.0, 1.05, 1.0, 0.98, 1.02});
        } else if (name == L"values" || name == L"seasonalIndexValues") {
            std::vector<double> v;
            // Appended values: enough to make the series grow part way
            // through the append.
            const int n = name == L"values" && member == L"InputObsStatByArray" ? numObservations
                          : name == L"values" && member == L"AddObservationByArray" ? 40
                                                                                    : 12;
            for (int i = 0; i < n; ++i) v.push_back(name == L"values" && member != L"InputObsStatByArray" ? 90.0 + i : 1.0 + 0.01 * (i % 3 - 1));
            a.value.vt = VT_ARRAY | VT_R8;
            a.value.parray = doubles(v);
        } else if (name == L"overrideMethodArray") {
            // Two methods and the moving averages of the automatic list.
            a.value.vt = VT_ARRAY | VT_I2;
            a.value.parray = SafeArrayCreateVector(VT_I2, 0, 3);
            const SHORT methods[] = {5, 9, 4};
            for (LONG i = 0; i < 3; ++i) SafeArrayPutElement(a.value.parray, &i, const_cast<SHORT*>(&methods[i]));
        } else {
            a.value.vt = VT_EMPTY;
        }
        return true;
    }
    const std::wstring& n = name;
    if (n == L"newVal") {
        if (member == L"DependenceType") setNumber(2);
        else if (member == L"ValueType" || member == L"DetailLevel") setNumber(1);
        else if (member == L"Type") setNumber(2019);
        else setNumber(7.25);
    } else if (n == L"SeriesIndex" && member == L"ReplaceSeriesAt") {
        setNumber(numSeries + 2); // grows the matrix by three series
    } else if (n == L"index" || n == L"SeriesIndex") setNumber(1);
    else if (n == L"ObservationIndex") setNumber(3);
    else if (n == L"seriesNumber") setNumber(2);
    else if (n == L"Value") setNumber(42.5);
    else if (n == L"Type" || n == L"StatType") {
        if (member == L"StatValueObs" || member == L"InputObsStatByArray") setNumber(29);
        else if (member == L"StatValueMatrix" || member == L"NumStatRows" || member == L"NumStatColumns") setNumber(6001);
        else setNumber(2019);
    } else if (n == L"k") setNumber(3);
    else if (n == L"doType") setNumber(1);
    else if (n == L"B") setNumber(0.05);
    else if (n == L"p") setNumber(member == L"ForecastBassModel" ? 0.03 : 0.5);
    else if (n == L"r") setNumber(0.4);
    else if (n == L"qbar") setNumber(4000.0);
    else if (n == L"numBins") setNumber(5);
    else if (n == L"min") setNumber(80.0);
    else if (n == L"max") setNumber(200.0);
    else if (n == L"row") setNumber(0);
    else if (n == L"col") setNumber(1);
    else if (n == L"NumObservations") setNumber(40);
    else if (n == L"NumSeries") setNumber(4);
    else if (n == L"observationNumber") setNumber(-2);
    else if (n == L"numHistoricalValues") setNumber(-1);
    else if (n == L"leadTime") setNumber(2);
    else if (n == L"ServiceLevel" || n == L"ConfidenceLevel") setNumber(0.95);
    else if (n == L"lTrendIncreasePeriods" || n == L"lTrendDecreasePeriods") setNumber(3);
    else if (n == L"dTrendIncreaseGoal") setNumber(1.1);
    else if (n == L"dTrendDecreaseGoal") setNumber(0.9);
    else return false;
    return true;
}

struct Member {
    std::wstring name;
    MEMBERID id;
    INVOKEKIND kind;
    std::vector<ELEMDESC> parameters; // copied descriptions (types, flags)
    std::vector<std::wstring> names;
    std::vector<VARIANT> defaults;     // VT_EMPTY where none
    VARTYPE resultType;
};

std::string label(Kind kind, const Member& m)
{
    std::string s = std::string(kindName(kind)) + "." + narrow(m.name);
    if (m.kind == INVOKE_PROPERTYPUT) s += " (put)";
    return s;
}

// The members of the subject's interface, from its type information.
std::vector<Member> members(IDispatch* subject)
{
    std::vector<Member> result;
    Ref<ITypeInfo> info;
    if (subject->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.put()) != S_OK) return result;
    TYPEATTR* attributes = nullptr;
    if (info->GetTypeAttr(&attributes) != S_OK) return result;
    for (UINT k = 0; k < attributes->cFuncs; ++k) {
        FUNCDESC* fd = nullptr;
        if (info->GetFuncDesc(k, &fd) != S_OK) continue;
        // IUnknown and IDispatch themselves.
        if (fd->oVft < static_cast<SHORT>(7 * sizeof(void*)) && fd->oVft != 0) {
            info->ReleaseFuncDesc(fd);
            continue;
        }
        BSTR names[32] = {};
        UINT count = 0;
        info->GetNames(fd->memid, names, 32, &count);
        Member m;
        m.name = names[0] ? names[0] : L"";
        if (m.name == L"QueryInterface" || m.name == L"AddRef" || m.name == L"Release" ||
            m.name == L"GetTypeInfoCount" || m.name == L"GetTypeInfo" || m.name == L"GetIDsOfNames" ||
            m.name == L"Invoke") {
            for (UINT i = 0; i < count; ++i) SysFreeString(names[i]);
            info->ReleaseFuncDesc(fd);
            continue;
        }
        m.id = fd->memid;
        m.kind = fd->invkind;
        m.resultType = fd->elemdescFunc.tdesc.vt;
        for (SHORT i = 0; i < fd->cParams; ++i) {
            const ELEMDESC& e = fd->lprgelemdescParam[i];
            USHORT flags = e.paramdesc.wParamFlags;
            if (flags & PARAMFLAG_FRETVAL) continue;
            ELEMDESC copy = e;
            copy.paramdesc.pparamdescex = nullptr;
            m.parameters.push_back(copy);
            // The pointed-at type of a by-reference parameter.
            // A VARIANT* is passed by reference; any other pointer is an
            // interface.
            if (e.tdesc.vt == VT_PTR && e.tdesc.lptdesc)
                m.parameters.back().tdesc.vt =
                    e.tdesc.lptdesc->vt == VT_VARIANT ? VT_BYREF | VT_VARIANT : VT_DISPATCH;
            std::wstring name;
            if (static_cast<UINT>(i + 1) < count && names[i + 1]) name = names[i + 1];
            if (m.kind == INVOKE_PROPERTYPUT && i == fd->cParams - 1) name = L"newVal";
            m.names.push_back(name);
            VARIANT d;
            VariantInit(&d);
            if ((flags & PARAMFLAG_FHASDEFAULT) && e.paramdesc.pparamdescex)
                VariantCopy(&d, &e.paramdesc.pparamdescex->varDefaultValue);
            m.defaults.push_back(d);
        }
        for (UINT i = 0; i < count; ++i) SysFreeString(names[i]);
        info->ReleaseFuncDesc(fd);
        result.push_back(m);
    }
    info->ReleaseTypeAttr(attributes);
    return result;
}

// One call's outcome: the HRESULT, the reported code and the result.
struct Outcome {
    HRESULT hr = S_OK;
    long code = 0;
    std::string description;
    std::string result;
};

std::string describeVariant(const VARIANT& v);

std::string describeArray(SAFEARRAY* array)
{
    if (array == nullptr) return "null array";
    std::ostringstream out;
    VARTYPE type = VT_EMPTY;
    SafeArrayGetVartype(array, &type);
    UINT dims = SafeArrayGetDim(array);
    out << "array vt " << type << " dims " << dims;
    if (dims != 1) return out.str();
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        VARIANT cell;
        VariantInit(&cell);
        if (type == VT_VARIANT) SafeArrayGetElement(array, &i, &cell);
        else if (type == VT_R8) { cell.vt = VT_R8; SafeArrayGetElement(array, &i, &cell.dblVal); }
        else if (type == VT_BSTR) { cell.vt = VT_BSTR; SafeArrayGetElement(array, &i, &cell.bstrVal); }
        out << " " << describeVariant(cell);
        VariantClear(&cell);
    }
    return out.str();
}

std::string describeVariant(const VARIANT& v)
{
    if (v.vt & VT_ARRAY) {
        SAFEARRAY* array = (v.vt & VT_BYREF) ? (v.pparray ? *v.pparray : nullptr) : v.parray;
        return describeArray(array);
    }
    if (v.vt == (VT_BYREF | VT_VARIANT)) return v.pvarVal ? "ref " + describeVariant(*v.pvarVal) : "ref null";
    switch (v.vt) {
    case VT_EMPTY: return "empty";
    case VT_I2: return std::to_string(v.iVal);
    case VT_I4: return std::to_string(v.lVal);
    case VT_R8: return number(v.dblVal);
    case VT_BSTR: return "'" + narrow(v.bstrVal ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal)) : L"") + "'";
    case VT_DISPATCH:
    case VT_UNKNOWN: return v.punkVal ? "object" : "null object";
    default: return "vt " + std::to_string(v.vt);
    }
}

// Invokes the member late-bound, as a script does.
Outcome invoke(IDispatch* subject, const Member& m, Fixture& f, bool& argumentsKnown)
{
    const std::size_t n = m.parameters.size();
    std::vector<Argument> arguments(n);
    argumentsKnown = true;
    for (std::size_t i = 0; i < n; ++i) {
        Argument& a = arguments[i];
        VariantInit(&a.value);
        VariantInit(&a.target);
        const VARTYPE type = m.parameters[i].tdesc.vt;
        if (type & VT_BYREF) {
            // [out] or [in, out] VARIANT: a script variable never assigned.
            a.value.vt = VT_BYREF | VT_VARIANT;
            a.value.pvarVal = &a.target;
        } else if (m.defaults[i].vt != VT_EMPTY) {
            VariantCopy(&a.value, const_cast<VARIANT*>(&m.defaults[i]));
        } else {
            VARTYPE t = type == VT_USERDEFINED ? static_cast<VARTYPE>(VT_I4) : type;
            if (!plausible(m.name, m.names[i], t, f, a)) argumentsKnown = false;
        }
    }
    // DISPPARAMS hold the arguments last first.
    std::vector<VARIANT> reversed(n);
    for (std::size_t i = 0; i < n; ++i) reversed[n - 1 - i] = arguments[i].value;
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(n), 0};
    WORD flags = DISPATCH_METHOD;
    if (m.kind == INVOKE_PROPERTYGET) flags = DISPATCH_PROPERTYGET;
    if (m.kind == INVOKE_PROPERTYPUT) {
        flags = DISPATCH_PROPERTYPUT;
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception = {};
    UINT argError = 0;
    Outcome outcome;
    outcome.hr = subject->Invoke(m.id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                 m.kind == INVOKE_PROPERTYPUT ? nullptr : &result, &exception, &argError);
    if (outcome.hr == DISP_E_EXCEPTION) {
        ErrorReport report;
        if (exception.bstrDescription)
            report.description.assign(exception.bstrDescription, SysStringLen(exception.bstrDescription));
        outcome.code = reportedCode(report);
        outcome.description = narrow(report.description);
    }
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrHelpFile);
    std::ostringstream out;
    out << describeVariant(result);
    for (std::size_t i = 0; i < n; ++i)
        if (arguments[i].value.vt == (VT_BYREF | VT_VARIANT)) out << " out " << describeVariant(arguments[i].target);
    outcome.result = out.str();
    VariantClear(&result);
    for (Argument& a : arguments) {
        if (a.value.vt != (VT_BYREF | VT_VARIANT)) VariantClear(&a.value);
        VariantClear(&a.target);
    }
    return outcome;
}

std::string outcomeText(const Outcome& o)
{
    std::ostringstream out;
    out << "hr " << std::hex << static_cast<unsigned long>(o.hr) << std::dec << " code " << o.code << " result "
        << o.result;
    return out.str();
}

// The first line where two descriptions differ.
std::string firstDifference(const std::string& a, const std::string& b)
{
    std::istringstream x(a), y(b);
    std::string p, q;
    while (true) {
        bool more = static_cast<bool>(std::getline(x, p));
        bool moreToo = static_cast<bool>(std::getline(y, q));
        if (!more && !moreToo) return "(equal)";
        if (!more) p = "<end>";
        if (!moreToo) q = "<end>";
        if (p != q) return "before: " + p.substr(0, 300) + "\n  after: " + q.substr(0, 300);
    }
}

// The failing points of a member that makes `total` allocations: all of
// them when they are few (QD_ALLOCFAIL_EVERY=1: always), else the first 120
// and a spread up to the last, of fewer points for the members that
// allocate most (the long fits, where each point costs most of a call).
std::vector<unsigned long long> failingPoints(unsigned long long total)
{
    static const bool every = std::getenv("QD_ALLOCFAIL_EVERY") != nullptr;
    const unsigned long long dense = 120;
    const unsigned long long spread = total > 5000 ? 4 : 12;
    std::vector<unsigned long long> points;
    for (unsigned long long n = 1; n <= total && (every || n <= dense); ++n) points.push_back(n);
    if (points.size() == total) return points;
    for (unsigned long long i = 1; i <= spread; ++i) {
        unsigned long long n = dense + (total - dense) * i / spread;
        if (n > points.back()) points.push_back(n);
    }
    return points;
}

struct Totals {
    int members = 0;
    int allocating = 0;
    unsigned long long points = 0;
    int unknownArguments = 0;
    // Each kind of fault of a member once, with the number of failing
    // points that showed it.
    std::map<std::string, std::pair<int, std::string>> faults;
};

// kind: "<member>: <what>", detail: the failing point and what was seen.
void fault(Totals& totals, const std::string& kind, const std::string& detail = std::string())
{
    auto& entry = totals.faults[kind];
    if (entry.first++ == 0) entry.second = detail;
}

// Runs one member with each failing point on a fresh fixture.
// Returns the number of allocations of the reference call.
unsigned long long exerciseMember(Kind kind, const Member& m, Totals& totals)
{
    const std::string name = label(kind, m);
    Probe& p = probe();
    ++totals.members;

    // The reference: twice, to tell members that draw random numbers.
    std::string reference, referenceValueless;
    Outcome referenceOutcome;
    unsigned long long allocations = 0;
    // The generators draw from a generator seeded once per process; two
    // draws of a small discrete distribution may also agree by chance. The
    // slow-moving demand forecast simulates its service levels with the
    // same generator: its results depend on the draws earlier calls made.
    bool random = m.name.compare(0, 14, L"GenerateRandom") == 0 || m.name == L"ForecastSlowMovingDemand";
    for (int round = 0; round < 2; ++round) {
        const auto roundStart = std::chrono::steady_clock::now();
        Fixture f;
        makeFixture(kind, f);
        if (::testing::Test::HasFatalFailure()) return 0;
        bool known = true;
        const unsigned long long before = p.counters().made;
        Outcome o = invoke(f.subject.get(), m, f, known);
        const unsigned long long made = p.counters().made - before;
        std::string state = f.describe(true) + "\nresult " + outcomeText(o);
        if (round == 0) {
            if (!known) ++totals.unknownArguments;
            reference = state;
            referenceOutcome = o;
            referenceValueless = f.describe(false);
            allocations = made;
        } else if (state != reference) {
            random = true;
            allocations = std::max(allocations, made);
        }
        f.release();
        // A slow member is taken as drawing no random numbers.
        if (std::chrono::steady_clock::now() - roundStart > std::chrono::milliseconds(500)) break;
    }
    if (allocations == 0) return 0;
    ++totals.allocating;

    Fixture f;
    const long long liveBefore = p.counters().live;
    makeFixture(kind, f);
    if (::testing::Test::HasFatalFailure()) return allocations;
    const std::string before = f.describe(true);
    bool done = false;
    std::vector<unsigned long long> points = failingPoints(allocations);
    // The long fits (a matrix of new-product curves takes seconds a call
    // under Wine) get a budget: past two seconds on the first points, only
    // two more points up to the last.
    const auto memberStart = std::chrono::steady_clock::now();
    bool budgetSpent = false;
    // Then on to the call that succeeds (a member whose count varies from
    // call to call may need a few more).
    for (std::size_t k = 0; !done; ++k) {
        if (!budgetSpent && k < points.size() && points.size() > 2 &&
            std::chrono::steady_clock::now() - memberStart > std::chrono::seconds(2)) {
            budgetSpent = true;
            const unsigned long long from = points[k];
            points.resize(k);
            for (unsigned long long i = 1; i <= 2; ++i) points.push_back(from + (allocations - from) * i / 2);
        }
        const unsigned long long n = k < points.size() ? points[k] : points.back() + (k - points.size() + 1);
        if (k > points.size() + 50) {
            fault(totals, name + ": still failing after the last allocation of the reference", "N=" + std::to_string(n));
            break;
        }
        bool known = true;
        p.arm(n);
        Outcome o = invoke(f.subject.get(), m, f, known);
        p.arm(0);
        const Counters c = p.counters();
        if (!c.fired) {
            // The call ran to its end without reaching allocation n.
            done = true;
            const std::string state = (random ? f.describe(false) : f.describe(true));
            const std::string expected = random ? referenceValueless : reference.substr(0, reference.rfind("\nresult "));
            if (state != expected)
                fault(totals, name + ": after the failures the call ends in another state",
                      firstDifference(expected, state));
            if (!random && outcomeText(o) != outcomeText(referenceOutcome))
                fault(totals, name + ": after the failures the call gives another result",
                      outcomeText(o) + " instead of " + outcomeText(referenceOutcome));
            break;
        }
        ++totals.points;
        if (!c.reserveHeld) fault(totals, name + ": the emergency reserve is not held afterwards", "N=" + std::to_string(n));
        if (o.hr == S_OK) {
            // The failure was absorbed: acceptable only when the call still
            // gives the reference; the fixture changed, so start anew.
            const std::string state = random ? f.describe(false) : f.describe(true);
            const std::string expected = random ? referenceValueless : reference.substr(0, reference.rfind("\nresult "));
            if (state != expected)
                fault(totals, name + ": the failure was absorbed and the call ended in another state",
                      "N=" + std::to_string(n) + "\n  " + firstDifference(expected, state));
            f.release();
            if (p.counters().live != liveBefore)
                fault(totals, name + ": blocks leaked by an absorbed failure",
                      "N=" + std::to_string(n) + ": " + std::to_string(p.counters().live - liveBefore));
            makeFixture(kind, f);
            if (::testing::Test::HasFatalFailure()) return allocations;
            continue;
        }
        if (o.hr != DISP_E_EXCEPTION || o.code != 3)
            fault(totals, name + ": reported another failure than code 3",
                  "N=" + std::to_string(n) + ": " + outcomeText(o) + "\n  " + o.description);
        const std::string after = f.describe(true);
        if (after != before)
            fault(totals, name + ": the failed call changed the data",
                  "N=" + std::to_string(n) + "\n  " + firstDifference(before, after));
    }
    f.release();
    const long long leaked = p.counters().live - liveBefore;
    if (leaked != 0) fault(totals, name + ": blocks leaked over the failures", std::to_string(leaked));
    return allocations;
}

class AllocationFailureTest : public ComClientTest {};

TEST_F(AllocationFailureTest, ProbeIsLoaded)
{
    Probe& p = probe();
    ASSERT_NE(nullptr, p.module) << QD_PROBE_DLL_PATH;
    ASSERT_NE(nullptr, p.arm);
    ASSERT_NE(nullptr, p.read);
    ASSERT_NE(nullptr, p.getClassObject);
    EXPECT_TRUE(p.counters().reserveHeld);
}

// The counting itself: a failed allocation is reported with code 3 by a
// plain member, and objects made and released leave the count as it was.
TEST_F(AllocationFailureTest, CountsAndFails)
{
    Probe& p = probe();
    ASSERT_NE(nullptr, p.module);
    Ref<IMatrixX> warm;
    createProbeObject(CLSID_MatrixX, IID_IMatrixX, warm);
    warm.reset();
    const long long live = p.counters().live;
    {
        Ref<IMatrixX> m;
        createProbeObject(CLSID_MatrixX, IID_IMatrixX, m);
        ASSERT_TRUE(m);
        EXPECT_GT(p.counters().live, live);
        p.arm(1);
        EXPECT_REPORTED(3, m->AddObservation(0, 1.0, nullptr, 1));
        p.arm(0);
        EXPECT_TRUE(p.counters().fired);
        EXPECT_TRUE(p.counters().reserveHeld);
        LONG n = -1;
        EXPECT_EQ(S_OK, m->get_NumSeries(&n));
        EXPECT_EQ(0, n);
    }
    EXPECT_EQ(live, p.counters().live);
}

// Making an object can run out of memory too: the class object and the
// object answer E_OUTOFMEMORY, the emergency reserve is held again and
// nothing is left behind. The control alone is made even when its matrix
// cannot be: it then answers code 3 from its members.
TEST_F(AllocationFailureTest, MakingEveryClass)
{
    Probe& p = probe();
    ASSERT_NE(nullptr, p.module);
    const CLSID* classes[] = {&CLSID_MatrixX,     &CLSID_SeriesX, &CLSID_ObservationX,
                              &CLSID_StatisticX,  &CLSID_StatisticsX, &CLSID_Quendar,
                              &CLSID_QuendarASP,  &CLSID_SeriesXEx1,  &CLSID_MatrixXEx1};
    // Fails allocation 1, 2, ... of make() until it succeeds.
    auto failEachAllocation = [&](const std::function<HRESULT(IUnknown**)>& make, const char* what, int index) {
        for (unsigned long long n = 1;; ++n) {
            const long long live = p.counters().live;
            Ref<IUnknown> made;
            p.arm(n);
            const HRESULT hr = make(made.put());
            p.arm(0);
            if (!p.counters().fired) {
                EXPECT_EQ(S_OK, hr) << what << " of class " << index;
                return;
            }
            EXPECT_TRUE(p.counters().reserveHeld) << what << " of class " << index << ", allocation " << n;
            if (hr == S_OK && made && IsEqualCLSID(*classes[index], CLSID_Quendar)) {
                Ref<IQuendar> control;
                ASSERT_EQ(S_OK, made->QueryInterface(IID_IQuendar, control.putVoid()));
                Ref<IMatrixX> matrix;
                EXPECT_REPORTED(3, control->get_Matrix(matrix.put()));
                EXPECT_REPORTED(3, control->AddObservation(0, 1.0, nullptr, 1));
                control.reset();
                made.reset();
            } else {
                EXPECT_EQ(E_OUTOFMEMORY, hr) << what << " of class " << index << ", allocation " << n;
                EXPECT_EQ(nullptr, made.get()) << what << " of class " << index << ", allocation " << n;
            }
            EXPECT_EQ(live, p.counters().live) << what << " of class " << index << ", allocation " << n;
            if (::testing::Test::HasFailure() || n > 10000) return;
        }
    };
    for (int i = 0; i < static_cast<int>(sizeof classes / sizeof classes[0]); ++i) {
        const CLSID& clsid = *classes[i];
        failEachAllocation(
            [&](IUnknown** out) { return p.getClassObject(clsid, IID_IUnknown, reinterpret_cast<void**>(out)); },
            "class object", i);
        Ref<IClassFactory> factory;
        ASSERT_EQ(S_OK, p.getClassObject(clsid, IID_IClassFactory, factory.putVoid()));
        // What lives once per process is made before the count.
        Ref<IUnknown> warm;
        ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IUnknown, warm.putVoid()));
        warm.reset();
        failEachAllocation(
            [&](IUnknown** out) { return factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(out)); },
            "object", i);
    }
}

TEST_F(AllocationFailureTest, EveryMemberOfEveryClass)
{
    Probe& p = probe();
    ASSERT_NE(nullptr, p.module);
    const char* only = std::getenv("QD_ALLOCFAIL_ONLY"); // a class or Class.Member, to narrow a run
    Totals totals;
    const auto start = std::chrono::steady_clock::now();
    for (Kind kind : {Kind::Statistic, Kind::Statistics, Kind::Observation, Kind::Series, Kind::SeriesEx, Kind::Matrix,
                      Kind::MatrixEx, Kind::Control}) {
        if (only && std::string(kindName(kind)).find(std::string(only).substr(0, std::string(only).find('.'))) != 0)
            continue;
        std::vector<Member> list;
        {
            Fixture f;
            makeFixture(kind, f);
            ASSERT_FALSE(HasFatalFailure());
            list = members(f.subject.get());
            f.release();
        }
        EXPECT_FALSE(list.empty()) << kindName(kind);
        for (const Member& m : list) {
            const std::string name = label(kind, m);
            if (only && std::string(only).find('.') != std::string::npos && name.find(only) != 0) continue;
            const auto memberStart = std::chrono::steady_clock::now();
            const unsigned long long allocations = exerciseMember(kind, m, totals);
            ASSERT_FALSE(HasFatalFailure()) << name;
            if (std::getenv("QD_ALLOCFAIL_VERBOSE"))
                std::printf("%-60s %10llu %8.3f s\n", name.c_str(), allocations,
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - memberStart).count());
        }
        for (Member& m : list)
            for (VARIANT& d : m.defaults) VariantClear(&d);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d members, %d allocating, %llu failing points, %d with arguments guessed, %.1f s\n", totals.members,
                totals.allocating, totals.points, totals.unknownArguments, seconds);
    // Faults found before and not mended yet are listed (one
    // "<Class.Member>: <what>" or "<Class.Member>: *" a line); any other fails the test, and a
    // listed one no longer seen is named so that the list is kept short.
    std::map<std::string, bool> known;
    if (FILE* file = std::fopen(QD_KNOWN_FAULTS_PATH, "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, file)) {
            std::string entry(line);
            while (!entry.empty() && (entry.back() == '\n' || entry.back() == '\r')) entry.pop_back();
            if (!entry.empty() && entry[0] != '#') known[entry] = false;
        }
        std::fclose(file);
    } else {
        ADD_FAILURE() << "cannot read " << QD_KNOWN_FAULTS_PATH;
    }
    int listed = 0;
    for (const auto& f : totals.faults) {
        auto entry = known.find(f.first);
        // "<Class.Member>: *": any fault of a member whose points depend on
        // the time budget.
        if (entry == known.end()) entry = known.find(f.first.substr(0, f.first.find(": ")) + ": *");
        if (entry != known.end() && !only) {
            entry->second = true;
            ++listed;
            continue;
        }
        if (entry != known.end()) {
            entry->second = true;
            ++listed;
        }
        if (entry == known.end()) {
            ADD_FAILURE() << f.first << " (" << f.second.first << " times; first: " << f.second.second << ")";
        } else if (std::getenv("QD_ALLOCFAIL_VERBOSE"))
            std::printf("known: %s (%d times; first: %s)\n", f.first.c_str(), f.second.first, f.second.second.c_str());
    }
    std::printf("%d known faults not mended yet\n", listed);
    if (!only)
        for (const auto& entry : known)
            if (!entry.second) std::printf("no longer seen (take it off the list): %s\n", entry.first.c_str());
    EXPECT_EQ(0, totals.unknownArguments);
}

} // namespace
