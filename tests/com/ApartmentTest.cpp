// Early binding from an apartment other than the object's: every class of
// both servers created for its dual interface from a second single-threaded
// apartment and from the multithreaded apartment, used through the proxy
// the type-library marshaler builds (values, texts, arrays and reported
// failures crossing over), and interfaces handed to such a thread through a
// stream. The test's own thread is the process's main single-threaded
// apartment, which hosts the classes without a threading model; it serves
// their calls while the other thread runs.
#include "ComTestSupport.h"
#include "FloatingPointState.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wwrite-strings"
#include "Glossmere.h"
#pragma GCC diagnostic pop

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs body on a thread of its own in the given apartment, while this thread
// (a single-threaded apartment) serves the calls that reach its objects.
void runInApartment(DWORD model, const std::function<void()>& body)
{
    struct Work {
        DWORD model;
        const std::function<void()>* body;
        HRESULT initialized;
        // A thread's start routine is stdcall on 32-bit Windows, which a
        // lambda cannot be converted to; a static member can be declared so.
        static DWORD WINAPI run(void* p)
        {
            Work& w = *static_cast<Work*>(p);
            w.initialized = CoInitializeEx(nullptr, w.model);
            if (SUCCEEDED(w.initialized)) {
                (*w.body)();
                CoUninitialize();
            }
            return 0;
        }
    } work = {model, &body, E_FAIL};
    HANDLE thread = CreateThread(nullptr, 0, &Work::run, &work, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    DWORD index = 0;
    const HRESULT waited = CoWaitForMultipleHandles(0, 300000, 1, &thread, &index);
    CloseHandle(thread);
    ASSERT_EQ(S_OK, waited) << "the apartment's thread did not end";
    EXPECT_EQ(S_OK, work.initialized);
}

const HostState& callerState = kHostStates[4]; // directed rounding in both units

// A zero-based array of doubles: one dimension, or rows x columns given
// column by column.
VARIANT doubles(const std::vector<double>& values, ULONG rows = 0)
{
    const ULONG n = static_cast<ULONG>(values.size());
    SAFEARRAYBOUND bounds[2] = {{rows ? rows : n, 0}, {rows ? n / rows : 1, 0}};
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_R8;
    v.parray = SafeArrayCreate(VT_R8, rows ? 2 : 1, bounds);
    double* data = nullptr;
    if (v.parray && SUCCEEDED(SafeArrayAccessData(v.parray, reinterpret_cast<void**>(&data)))) {
        for (ULONG i = 0; i < n; ++i) data[i] = values[i];
        SafeArrayUnaccessData(v.parray);
    }
    return v;
}

VARIANT emptyText()
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(L"");
    return v;
}

VARIANT one()
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = 1;
    return v;
}

// The dimensions and the values, in storage order, of an array of Variant
// cells.
struct Cells {
    UINT dimensions = 0;
    std::vector<double> values;
};

Cells cellsOf(const VARIANT& v)
{
    Cells out;
    if (v.vt != (VT_ARRAY | VT_VARIANT) || v.parray == nullptr) return out;
    out.dimensions = SafeArrayGetDim(v.parray);
    ULONG n = 1;
    for (UINT d = 0; d < out.dimensions; ++d) n *= v.parray->rgsabound[d].cElements;
    VARIANT* cells = nullptr;
    if (FAILED(SafeArrayAccessData(v.parray, reinterpret_cast<void**>(&cells)))) return out;
    for (ULONG i = 0; i < n; ++i) out.values.push_back(cells[i].vt == VT_R8 ? cells[i].dblVal : -1.0);
    SafeArrayUnaccessData(v.parray);
    return out;
}

// An array both ways: values in, then every value of the element out.
template <class Extension, class... Element>
void transferArray(Extension* ex, VARIANT in, UINT dimensions, const std::vector<double>& expected,
                   Element... element)
{
    VARIANT descriptions = emptyText();
    VARIANT origins = one();
    EXPECT_EQ(S_OK, ex->AddObservationByArray(element..., in, descriptions, origins));
    VariantClear(&in);
    VariantClear(&descriptions);
    VARIANT out;
    VariantInit(&out);
    ASSERT_EQ(S_OK, ex->GetObservationValuesToArray(-2, -1, -1, &out));
    const Cells cells = cellsOf(out);
    EXPECT_EQ(dimensions, cells.dimensions);
    EXPECT_EQ(expected, cells.values);
    VariantClear(&out);
}

void useStatistic(IUnknown* object)
{
    IStatisticX* s = static_cast<IStatisticX*>(object);
    EXPECT_EQ(S_OK, s->put_Value(2.5));
    EXPECT_EQ(S_OK, s->put_Type(static_cast<short>(QD_MEAN)));
    double value = 0.0;
    short type = 0;
    EXPECT_EQ(S_OK, s->get_Value(&value));
    EXPECT_EQ(2.5, value);
    EXPECT_EQ(S_OK, s->get_Type(&type));
    EXPECT_EQ(static_cast<short>(QD_MEAN), type);
}

void useStatistics(IUnknown* object)
{
    // Unbound: an enumerator over nothing, itself handed out through a proxy.
    Ref<IUnknown> items;
    ASSERT_EQ(S_OK, static_cast<IStatisticsX*>(object)->get__NewEnum(items.put()));
    Ref<IEnumVARIANT> walk;
    ASSERT_EQ(S_OK, items->QueryInterface(IID_IEnumVARIANT, walk.putVoid()));
    VARIANT item;
    VariantInit(&item);
    ULONG fetched = 7;
    EXPECT_EQ(S_FALSE, walk->Next(1, &item, &fetched));
    EXPECT_EQ(0u, fetched);
}

void useObservation(IUnknown* object)
{
    IObservationX* o = static_cast<IObservationX*>(object);
    EXPECT_EQ(S_OK, o->put_Value(3.25));
    Text given(L"third");
    EXPECT_EQ(S_OK, o->put_Description(given.get()));
    double value = 0.0;
    EXPECT_EQ(S_OK, o->get_Value(&value));
    EXPECT_EQ(3.25, value);
    Text read;
    EXPECT_EQ(S_OK, o->get_Description(read.put()));
    EXPECT_EQ(L"third", read.str());
}

void useSeries(IUnknown* object)
{
    ISeriesX* s = static_cast<ISeriesX*>(object);
    Text none(L"");
    for (double v : {1.5, 2.5, 4.0}) EXPECT_EQ(S_OK, s->AddObservation(v, none.get(), 1));
    double value = 0.0;
    EXPECT_EQ(S_OK, s->get_Value(1, &value));
    EXPECT_EQ(2.5, value);
    Ref<ISeriesXEx1> ex;
    ASSERT_EQ(S_OK, s->get_Extension1(ex.put()));
    transferArray(ex.get(), doubles({8.0, 16.0}), 1, {1.5, 2.5, 4.0, 8.0, 16.0});
    LONG count = 0;
    EXPECT_EQ(S_OK, s->get_NumObservations(&count));
    EXPECT_EQ(5, count);
}

void useMatrix(IUnknown* object)
{
    IMatrixX* m = static_cast<IMatrixX*>(object);
    Ref<IMatrixXEx1> ex;
    ASSERT_EQ(S_OK, m->get_Extension1(ex.put()));
    // Two series of two observations: (1.5, 8) and (-0.75, 16).
    transferArray(ex.get(), doubles({1.5, -0.75, 8.0, 16.0}, 2), 2, {1.5, -0.75, 8.0, 16.0}, 0L);
    LONG series = 0;
    EXPECT_EQ(S_OK, m->get_NumSeries(&series));
    EXPECT_EQ(2, series);
    double value = 0.0;
    EXPECT_EQ(S_OK, m->get_Value(1, 0, &value));
    EXPECT_EQ(-0.75, value);
    Text none(L"");
    EXPECT_EQ(S_OK, m->AddObservation(1, 32.0, none.get(), 1));
    EXPECT_EQ(S_OK, m->get_Value(1, 2, &value));
    EXPECT_EQ(32.0, value);
}

void useControl(IUnknown* object)
{
    IQuendar* q = static_cast<IQuendar*>(object);
    Text none(L"");
    EXPECT_EQ(S_OK, q->AddObservation(0, 6.125, none.get(), 1));
    double value = 0.0;
    EXPECT_EQ(S_OK, q->get_Value(0, 0, &value));
    EXPECT_EQ(6.125, value);
    Ref<IMatrixX> matrix;
    ASSERT_EQ(S_OK, q->get_Matrix(matrix.put()));
    LONG series = 0;
    EXPECT_EQ(S_OK, matrix->get_NumSeries(&series));
    EXPECT_EQ(1, series);
}

void useServerPage(IUnknown* object)
{
    IQuendarASP* page = static_cast<IQuendarASP*>(object);
    VARIANT session;
    VariantInit(&session);
    session.vt = VT_ERROR;
    EXPECT_EQ(S_OK, page->get_Session(&session));
    EXPECT_EQ(VT_EMPTY, session.vt);
    EXPECT_EQ(S_OK, page->OnEndPage());
}

// An extension made on its own is bound to nothing: its members fail with
// the reported-failure code, an array argument's call included. Wine's
// channel does not carry the error object from the object's apartment to
// the caller's (Windows's does); where it arrives, it is the report of code
// 3128.
void expectUnbound(const wchar_t* source, HRESULT hr)
{
    EXPECT_EQ(QD_E_REPORTED, hr);
    ErrorReport report = lastError();
    if (!report.present) return;
    EXPECT_EQ(3128, reportedCode(report));
    EXPECT_EQ(source, report.source);
}

void useSeriesExtension(IUnknown* object)
{
    ISeriesXEx1* ex = static_cast<ISeriesXEx1*>(object);
    expectUnbound(L"SeriesXEx1.SeriesXEx1.1", ex->GenerateRandomTriangular(1, 0.0, 0.5, 1.0));
    VARIANT in = doubles({1.0, 2.0});
    VARIANT descriptions = emptyText();
    VARIANT origins = one();
    expectUnbound(L"SeriesXEx1.SeriesXEx1.1", ex->AddObservationByArray(in, descriptions, origins));
    VariantClear(&in);
    VariantClear(&descriptions);
}

void useMatrixExtension(IUnknown* object)
{
    IMatrixXEx1* ex = static_cast<IMatrixXEx1*>(object);
    VARIANT out;
    VariantInit(&out);
    expectUnbound(L"MatrixXEx1.MatrixXEx1.1", ex->GetObservationValuesToArray(-2, -1, -1, &out));
    EXPECT_EQ(VT_EMPTY, out.vt);
    VariantClear(&out);
}

void useWizardLocale(IUnknown* object)
{
    _WizardLocale* locale = static_cast<_WizardLocale*>(object);
    Text text;
    EXPECT_EQ(S_OK, locale->GetLocalizedString(1000, 3, text.put()));
    EXPECT_EQ(L"OK", text.str());
    EXPECT_EQ(S_OK, locale->GetLocalizedString(1000, 742, text.put()));
    EXPECT_EQ(L"Not Enough Data to Analysis", text.str());
}

void useWizardLocaleUtil(IUnknown* object)
{
    _WizardLocaleUtil* util = static_cast<_WizardLocaleUtil*>(object);
    LONG lcid = 0;
    EXPECT_EQ(S_OK, util->GetLCID(&lcid));
    EXPECT_EQ(static_cast<LONG>(GetUserDefaultLangID()), lcid);
    Text separator;
    EXPECT_EQ(S_OK, util->get_sDecimal(separator.put()));
    EXPECT_FALSE(separator.str().empty());
}

struct ClassUse {
    const char* name;
    const CLSID* clsid;
    const IID* iid;
    void (*use)(IUnknown* object);
};

const ClassUse everyClass[] = {
    {"StatisticX", &CLSID_StatisticX, &IID_IStatisticX, &useStatistic},
    {"StatisticsX", &CLSID_StatisticsX, &IID_IStatisticsX, &useStatistics},
    {"ObservationX", &CLSID_ObservationX, &IID_IObservationX, &useObservation},
    {"SeriesX", &CLSID_SeriesX, &IID_ISeriesX, &useSeries},
    {"MatrixX", &CLSID_MatrixX, &IID_IMatrixX, &useMatrix},
    {"Quendar", &CLSID_Quendar, &IID_IQuendar, &useControl},
    {"QuendarASP", &CLSID_QuendarASP, &IID_IQuendarASP, &useServerPage},
    {"SeriesXEx1", &CLSID_SeriesXEx1, &IID_ISeriesXEx1, &useSeriesExtension},
    {"MatrixXEx1", &CLSID_MatrixXEx1, &IID_IMatrixXEx1, &useMatrixExtension},
    {"WizardLocale", &CLSID_WizardLocale, &IID__WizardLocale, &useWizardLocale},
    {"WizardLocaleUtil", &CLSID_WizardLocaleUtil, &IID__WizardLocaleUtil, &useWizardLocaleUtil},
};

struct Apartment {
    const char* name;
    DWORD model;
};
const Apartment otherApartments[] = {
    {"a second single-threaded apartment", COINIT_APARTMENTTHREADED},
    {"the multithreaded apartment", COINIT_MULTITHREADED},
};

} // namespace

class ApartmentTest : public ComTest {};

// Each class is created for its dual interface and used there; the caller's
// floating-point state (directed rounding) comes back as it was.
TEST_F(ApartmentTest, EveryClassIsCreatedAndUsedEarlyBoundFromAnotherApartment)
{
    for (const Apartment& apartment : otherApartments) {
        runInApartment(apartment.model, [&] {
            for (const ClassUse& c : everyClass) {
                SCOPED_TRACE(std::string(c.name) + " from " + apartment.name);
                setFloatingPointState(callerState.x87Control, callerState.mxcsr);
                const FloatingPointState before = readFloatingPointState();
                {
                    Ref<IUnknown> object;
                    const HRESULT hr =
                        CoCreateInstance(*c.clsid, nullptr, CLSCTX_INPROC_SERVER, *c.iid, object.putVoid());
                    EXPECT_EQ(S_OK, hr);
                    if (object) c.use(object.get());
                }
                EXPECT_EQ(before.text(), readFloatingPointState().text());
                setFloatingPointState(kDoublePrecisionX87, kDefaultMxcsr);
            }
        });
    }
}

// An object of this apartment handed to another thread through a stream:
// the other thread calls it through a proxy, and this apartment sees what
// it did.
TEST_F(ApartmentTest, ADualInterfaceIsHandedToAnotherApartmentThroughAStream)
{
    for (const Apartment& apartment : otherApartments) {
        SCOPED_TRACE(apartment.name);
        Ref<ISeriesX> series;
        create(CLSID_SeriesX, IID_ISeriesX, series);
        ASSERT_EQ(S_OK, series->AddObservation(7.5, nullptr, 1));
        Ref<_WizardLocale> locale;
        create(CLSID_WizardLocale, IID__WizardLocale, locale);
        IStream* seriesStream = nullptr;
        IStream* localeStream = nullptr;
        ASSERT_EQ(S_OK, CoMarshalInterThreadInterfaceInStream(IID_ISeriesX, series.get(), &seriesStream));
        ASSERT_EQ(S_OK, CoMarshalInterThreadInterfaceInStream(IID__WizardLocale, locale.get(), &localeStream));
        runInApartment(apartment.model, [&] {
            Ref<ISeriesX> remote;
            ASSERT_EQ(S_OK, CoGetInterfaceAndReleaseStream(seriesStream, IID_ISeriesX, remote.putVoid()));
            double value = 0.0;
            EXPECT_EQ(S_OK, remote->get_Value(0, &value));
            EXPECT_EQ(7.5, value);
            Text none(L"");
            EXPECT_EQ(S_OK, remote->AddObservation(-1.25, none.get(), 1));
            Ref<_WizardLocale> remoteLocale;
            ASSERT_EQ(S_OK, CoGetInterfaceAndReleaseStream(localeStream, IID__WizardLocale, remoteLocale.putVoid()));
            Text text;
            EXPECT_EQ(S_OK, remoteLocale->GetLocalizedString(4000, 3, text.put()));
            EXPECT_EQ(L"\u00F1_OK", text.str());
        });
        LONG count = 0;
        EXPECT_EQ(S_OK, series->get_NumObservations(&count));
        EXPECT_EQ(2, count);
        double value = 0.0;
        EXPECT_EQ(S_OK, series->get_Value(1, &value));
        EXPECT_EQ(-1.25, value);
    }
}
