// What a client stores: every entry that puts a double into the data model
// refuses NaN and +-Inf with code 3004 and changes nothing (late-bound, as a
// script calls them); stored orders must be counts; a failed member hands
// out null pointers; a renamed observation result hides no other.
#include "AutomationWalker.h"
#include "ComTestSupport.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace Walker;

namespace {

// Short names for the Invoke flags handed to call.
const WORD GET = DISPATCH_PROPERTYGET;
const WORD PUT = DISPATCH_PROPERTYPUT;
const WORD METHOD = DISPATCH_METHOD;

// Creates a class through IDispatch and returns the Held whatever the result; the HRESULT is
// dropped, so a failed creation shows only in later calls.
Held<IDispatch> make(REFCLSID clsid)
{
    Held<IDispatch> d;
    CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(d.put()));
    return d;
}

// Reads a getter and returns its dispatch result, e.g. Observation(0) of a series, through
// dispatchOf.
Held<IDispatch> object(IDispatch* target, const wchar_t* name, std::vector<Value> arguments = {})
{
    Outcome o = call(target, name, GET, std::move(arguments));
    return dispatchOf(o);
}

// Reads a getter and coerces the result to double in place; a failed call or coercion yields the
// marker -12345.0, so state() records failures as values too and compares them like any other
// value.
double number(IDispatch* target, const wchar_t* name, std::vector<Value> arguments = {})
{
    Outcome o = call(target, name, GET, std::move(arguments));
    VARIANT& v = *o.result.get();
    if (o.hr != S_OK || VariantChangeType(&v, &v, 0, VT_R8) != S_OK) return -12345.0;
    return v.dblVal;
}

// Builds a zero-based one-dimensional array of VT_R8 VARIANTs; SafeArrayPutElement copies each
// VARIANT, so the local copy needs no clearing.
SAFEARRAY* cells(const std::vector<double>& values)
{
    SAFEARRAY* a = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(values.size()));
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_R8;
        v.dblVal = values[static_cast<size_t>(i)];
        SafeArrayPutElement(a, &i, &v);
    }
    return a;
}

// A populated set of objects: a series of three observations with results,
// a matrix of two series with a correlation table, the control with one
// observation, their extensions, an observation and two statistics.
struct Objects {
    // Each test case builds a fresh set; enumerated is the first item of the series' Statistics
    // collection, read through its enumerator rather than its owner.
    Held<IDispatch> series, observation, matrix, quendar, seriesEx, matrixEx, statistic, enumerated;

    Objects()
    {
        series = make(CLSID_SeriesX);
        matrix = make(CLSID_MatrixX);
        quendar = make(CLSID_Quendar);
        statistic = make(CLSID_StatisticX);
        // The series gets 1, 2 and 4; matrix series k gets v*(k+1)+k*k*v*v, so series 0 gets 1, 2,
        // 4 and series 1 gets 3, 8, 24.
        for (double v : {1.0, 2.0, 4.0}) {
            call(series.get(), L"AddObservation", METHOD, {Value::r8(v), Value::text(L""), Value::i2(1)});
            for (int k = 0; k < 2; ++k)
                call(matrix.get(), L"AddObservation", METHOD,
                     {Value::i4(k), Value::r8(v * (k + 1) + k * k * v * v), Value::text(L""), Value::i2(1)});
        }
        call(quendar.get(), L"AddObservation", METHOD, {Value::i4(0), Value::r8(1.0), Value::text(L""), Value::i2(1)});
        // These stored values give state() something to read back that the matching entries
        // overwrite.
        call(series.get(), L"Statistic", PUT, {Value::i2(2019), Value::r8(2.5)});
        call(series.get(), L"StatValueObs", PUT, {Value::i4(0), Value::i2(29), Value::r8(1.5)});
        // The correlation table is what the StatValueMatrix and Statistic reads of type 6001 in
        // state() return.
        call(matrix.get(), L"CalculateCorrelationCoefficientMatrix", METHOD);
        observation = object(series.get(), L"Observation", {Value::i4(0)});
        seriesEx = object(series.get(), L"Extension1");
        matrixEx = object(matrix.get(), L"Extension1");
        Held<IDispatch> statistics = object(series.get(), L"Statistics");
        Outcome e = call(statistics.get(), L"_NewEnum", GET);
        VARIANT& v = *e.result.get();
        Held<IEnumVARIANT> items;
        // If the collection yields no dispatch item, enumerated stays empty and the ASSERT_TRUE in
        // the test stops that case.
        if (v.vt == VT_UNKNOWN && v.punkVal)
            v.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(items.put()));
        if (items) {
            VARIANT item;
            VariantInit(&item);
            ULONG fetched = 0;
            if (items->Next(1, &item, &fetched) == S_OK && item.vt == VT_DISPATCH)
                enumerated = Held<IDispatch>(item.pdispVal, true);
            VariantClear(&item);
        }
    }

    // Everything a refused call must leave as it was.
    std::vector<double> state()
    {
        // Holds every value that any entry writes, plus counts; vector equality is used, and since
        // NaN never equals itself, a NaN stored by a refused call fails the comparison.
        std::vector<double> s;
        s.push_back(number(series.get(), L"NumObservations"));
        for (int i = 0; i < 3; ++i) {
            s.push_back(number(series.get(), L"Value", {Value::i4(i)}));
            s.push_back(number(series.get(), L"StatValueObs", {Value::i4(i), Value::i2(29)}));
            // Series 1 of the matrix is read here because the MatrixX.Value entry writes cell (1,
            // 2).
            s.push_back(number(matrix.get(), L"Value", {Value::i4(1), Value::i4(i)}));
        }
        s.push_back(number(series.get(), L"Statistic", {Value::i2(2019)}));
        s.push_back(number(series.get(), L"NumStatistics", {Value::i2(-1)}));
        s.push_back(number(matrix.get(), L"NumSeries"));
        s.push_back(number(matrix.get(), L"StatValueMatrix", {Value::i2(6001), Value::i4(1), Value::i4(0)}));
        s.push_back(number(matrix.get(), L"Statistic", {Value::i2(6001)}));
        s.push_back(number(quendar.get(), L"Value", {Value::i4(0), Value::i4(0)}));
        s.push_back(number(statistic.get(), L"Value"));
        // The enumerated statistic is read separately because its own entry stores through that
        // object.
        s.push_back(number(enumerated.get(), L"Value"));
        return s;
    }
};

// A label for the trace, and one store of the given double into a freshly built Objects.
struct Entry {
    const char* name;
    std::function<Outcome(Objects&, double)> store;
};

// The list is built once as a function-local static; each lambda reaches one storing member
// through late binding, with the double as the last argument.
const std::vector<Entry>& entries()
{
    static const std::vector<Entry> list = {
        {"ObservationX.Value", [](Objects& o, double v) { return call(o.observation.get(), L"Value", PUT, {Value::r8(v)}); }},
        {"ObservationX.Statistic", [](Objects& o, double v) {
             return call(o.observation.get(), L"Statistic", PUT, {Value::i2(29), Value::r8(v)}); }},
        {"ObservationX.StatValueObs", [](Objects& o, double v) {
             return call(o.observation.get(), L"StatValueObs", PUT, {Value::i2(3), Value::r8(v)}); }},
        {"SeriesX.AddObservation", [](Objects& o, double v) {
             return call(o.series.get(), L"AddObservation", METHOD, {Value::r8(v), Value::text(L""), Value::i2(1)}); }},
        {"SeriesX.Value", [](Objects& o, double v) {
             return call(o.series.get(), L"Value", PUT, {Value::i4(1), Value::r8(v)}); }},
        {"SeriesX.Statistic", [](Objects& o, double v) {
             return call(o.series.get(), L"Statistic", PUT, {Value::i2(2019), Value::r8(v)}); }},
        {"SeriesX.StatValueObs", [](Objects& o, double v) {
             return call(o.series.get(), L"StatValueObs", PUT, {Value::i4(0), Value::i2(29), Value::r8(v)}); }},
        {"SeriesX.StatValueSeries", [](Objects& o, double v) {
             return call(o.series.get(), L"StatValueSeries", PUT, {Value::i2(2019), Value::i4(0), Value::r8(v)}); }},
        {"MatrixX.AddObservation", [](Objects& o, double v) {
             return call(o.matrix.get(), L"AddObservation", METHOD,
                         {Value::i4(3), Value::r8(v), Value::text(L""), Value::i2(1)}); }},
        {"MatrixX.Value", [](Objects& o, double v) {
             return call(o.matrix.get(), L"Value", PUT, {Value::i4(1), Value::i4(2), Value::r8(v)}); }},
        {"MatrixX.Statistic", [](Objects& o, double v) {
             return call(o.matrix.get(), L"Statistic", PUT, {Value::i2(6001), Value::r8(v)}); }},
        {"MatrixX.StatValueObs", [](Objects& o, double v) {
             return call(o.matrix.get(), L"StatValueObs", PUT, {Value::i4(1), Value::i4(0), Value::i2(29), Value::r8(v)}); }},
        {"MatrixX.StatValueMatrix", [](Objects& o, double v) {
             return call(o.matrix.get(), L"StatValueMatrix", PUT, {Value::i2(6001), Value::i4(1), Value::i4(0), Value::r8(v)}); }},
        {"MatrixX.StatValueSeries", [](Objects& o, double v) {
             return call(o.matrix.get(), L"StatValueSeries", PUT, {Value::i4(0), Value::i2(2019), Value::i4(0), Value::r8(v)}); }},
        {"Quendar.AddObservation", [](Objects& o, double v) {
             return call(o.quendar.get(), L"AddObservation", METHOD, {Value::i4(0), Value::r8(v), Value::text(L""), Value::i2(1)}); }},
        {"Quendar.Value", [](Objects& o, double v) {
             return call(o.quendar.get(), L"Value", PUT, {Value::i4(0), Value::i4(0), Value::r8(v)}); }},
        {"StatisticX.Value (its own)", [](Objects& o, double v) { return call(o.statistic.get(), L"Value", PUT, {Value::r8(v)}); }},
        {"StatisticX.Value (enumerated)", [](Objects& o, double v) { return call(o.enumerated.get(), L"Value", PUT, {Value::r8(v)}); }},
        // Arrays: the bad value sits part way; nothing before it may stay.
        {"SeriesXEx1.AddObservationByArray", [](Objects& o, double v) {
             // The bad value sits at index 1 of three cells, so 7.0 would already have been taken
             // if the cells were stored one by one.
             return call(o.seriesEx.get(), L"AddObservationByArray", METHOD,
                         {Value::array(cells({7.0, v, 8.0}), VT_VARIANT), Value::missing(), Value::missing()}); }},
        {"SeriesXEx1.AddObservationByArray (typed)", [](Objects& o, double v) {
             // This is the typed VT_R8 form of the same call, with the bad value last.
             return call(o.seriesEx.get(), L"AddObservationByArray", METHOD,
                         {Value::array(doubles({7.0, 8.0, v}), VT_R8), Value::missing(), Value::missing()}); }},
        {"SeriesXEx1.InputObsStatByArrary", [](Objects& o, double v) {
             return call(o.seriesEx.get(), L"InputObsStatByArrary", METHOD,
                         {Value::i4(-2), Value::i4(-1), Value::i2(29), Value::array(doubles({1.0, v, 3.0}), VT_R8)}); }},
        {"SeriesXEx1.AddIndexValuesByArray", [](Objects& o, double v) {
             return call(o.seriesEx.get(), L"AddIndexValuesByArray", METHOD, {Value::array(doubles({1.0, v}), VT_R8)}); }},
        {"MatrixXEx1.AddObservationByArray", [](Objects& o, double v) {
             return call(o.matrixEx.get(), L"AddObservationByArray", METHOD,
                         {Value::i4(1), Value::array(cells({7.0, v}), VT_VARIANT), Value::missing(), Value::missing()}); }},
        {"MatrixXEx1.InputObsStatByArray", [](Objects& o, double v) {
             // A two-dimensional VT_R8 array of six cells, all 1.0 except the one at index pair
             // {1, 2}, which gets v.
             SAFEARRAYBOUND bounds[2] = {{2, 0}, {3, 0}};
             SAFEARRAY* a = SafeArrayCreate(VT_R8, 2, bounds);
             for (LONG j = 0; j < 3; ++j)
                 for (LONG k = 0; k < 2; ++k) {
                     LONG at[2] = {k, j};
                     // The bad cell is the last one written, so every other cell precedes it.
                     double x = j == 2 && k == 1 ? v : 1.0;
                     SafeArrayPutElement(a, at, &x);
                 }
             return call(o.matrixEx.get(), L"InputObsStatByArray", METHOD,
                         {Value::i4(-2), Value::i4(-1), Value::i2(29), Value::array(a, VT_R8)}); }},
        {"MatrixXEx1.AddIndexValuesByArray", [](Objects& o, double v) {
             // Here the bad value comes first.
             return call(o.matrixEx.get(), L"AddIndexValuesByArray", METHOD, {Value::array(doubles({v, 1.0}), VT_R8)}); }},
    };
    return list;
}

} // namespace

class StoredValuesTest : public ComTest {};

TEST_F(StoredValuesTest, EveryEntryRefusesNonFiniteValuesAndChangesNothing)
{
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    // Each entry meets NaN, +Inf and -Inf, each on a fresh Objects, so one refusal cannot hide the
    // effect of another.
    for (const Entry& e : entries()) {
        for (double v : values) {
            SCOPED_TRACE(std::string(e.name) + " with " + std::to_string(v));
            Objects objects;
            ASSERT_TRUE(objects.enumerated);
            const std::vector<double> before = objects.state();
            Outcome o = e.store(objects, v);
            EXPECT_EQ(DISP_E_EXCEPTION, o.hr);
            // 3004 is the code every non-finite store must report; the description is printed when
            // it differs.
            EXPECT_EQ(3004, o.code) << narrow(o.description);
            EXPECT_EQ(before, objects.state());
        }
        // A finite value is taken.
        Objects objects;
        // A finite 2.0 on another fresh set must succeed, which shows that the entry is reachable
        // and that the refusals above came from the value alone.
        Outcome o = e.store(objects, 2.0);
        EXPECT_EQ(S_OK, o.hr) << e.name << ": " << narrow(o.description);
    }
}

// The Box-Jenkins orders a client stores are counts: a value that is not
// a whole number in range is refused with the order's code, and what is
// already stored is never turned into a wrong count.
TEST_F(StoredValuesTest, StoredOrdersAreCounts)
{
    Held<IDispatch> series = make(CLSID_SeriesX);
    for (double v : {1.0, 2.0, 4.0})
        call(series.get(), L"AddObservation", METHOD, {Value::r8(v), Value::text(L""), Value::i2(1)});
    // Each row gives a type, a value and the code expected; e.g. {2049, 2.5, 3032} is refused
    // because 2.5 is not whole, and {2052, 2147483647.0, 3037} because the value, though whole, is
    // out of range.
    const struct {
        short type;
        double value;
        long code;
    } refused[] = {{2049, 1e300, 3032}, {2049, 2.5, 3032}, {2050, -3e9, 3034}, {2051, -1.0, 3035},
                   {2052, 2147483647.0, 3037}, {2037, 3.0, 3033}, {2040, 0.5, 3036}, {2042, -12.0, 3038}};
    for (const auto& r : refused) {
        SCOPED_TRACE(std::to_wstring(r.type) + L" = " + std::to_wstring(r.value));
        Outcome o = call(series.get(), L"StatValueSeries", PUT, {Value::i2(r.type), Value::i4(0), Value::r8(r.value)});
        EXPECT_EQ(DISP_E_EXCEPTION, o.hr);
        EXPECT_EQ(r.code, o.code);
        // The same value stored through Statistic must give the same code.
        o = call(series.get(), L"Statistic", PUT, {Value::i2(r.type), Value::r8(r.value)});
        EXPECT_EQ(r.code, o.code);
        // A count of zero for that type proves that neither store left anything behind.
        EXPECT_EQ(0.0, number(series.get(), L"NumStatistics", {Value::i2(r.type)}));
    }
    // Whole orders are taken and counted: 1 + 2 + 0 + 1 and the constant.
    for (const auto& p : {std::make_pair(2049, 1.0), std::make_pair(2050, 2.0), std::make_pair(2051, 0.0),
                          std::make_pair(2052, 1.0), std::make_pair(2053, -7.25)})
        EXPECT_EQ(S_OK, call(series.get(), L"StatValueSeries", PUT,
                             {Value::i2(static_cast<short>(p.first)), Value::i4(0), Value::r8(p.second)}).hr);
    // The four orders sum to 1+2+0+1 = 4; type 2053 is not among the refused types, so its
    // fractional -7.25 is taken and adds the fifth.
    EXPECT_EQ(5.0, number(series.get(), L"numParameters", {Value::i4(18)}));
}

// A member that fails leaves its interface and text results null, whatever
// the caller's variable held.
TEST_F(StoredValuesTest, FailedMembersHandOutNullPointers)
{
    Ref<ISeriesX> series;
    create(CLSID_SeriesX, IID_ISeriesX, series);
    // A non-null sentinel that is never dereferenced; a failing member must overwrite it with
    // null.
    IUnknown* const junk = reinterpret_cast<IUnknown*>(static_cast<std::uintptr_t>(0x12345678));
    IObservationX* observation = reinterpret_cast<IObservationX*>(junk);
    // The series is still empty here, so index 99 fails with 1011.
    EXPECT_REPORTED(1011, series->get_Observation(99, &observation));
    EXPECT_EQ(nullptr, observation);

    BSTR text = reinterpret_cast<BSTR>(junk);
    ASSERT_EQ(S_OK, series->AddObservation(1.0, nullptr, 1));
    Ref<IObservationX> first;
    ASSERT_EQ(S_OK, series->get_Observation(0, first.put()));
    // RemoveAll leaves `first` alive but without its observation, so its members report 3.
    ASSERT_EQ(S_OK, series->RemoveAll());
    EXPECT_REPORTED(3, first->get_Description(&text));  // its observation is gone
    EXPECT_EQ(nullptr, text);
    IStatisticsX* statistics = reinterpret_cast<IStatisticsX*>(junk);
    EXPECT_REPORTED(3, first->get_Statistics(&statistics));
    EXPECT_EQ(nullptr, statistics);

    Ref<IStatisticX> statistic;
    create(CLSID_StatisticX, IID_IStatisticX, statistic);
    text = reinterpret_cast<BSTR>(junk);
    // On success the output gets a real string, which the caller then frees.
    EXPECT_EQ(S_OK, statistic->get_Description(&text));  // success hands out the text
    EXPECT_NE(nullptr, text);
    SysFreeString(text);
}

// A result renamed through StatisticX.Type keeps every other result of the
// observation readable, enumerated and counted once; a later store makes no
// second entry.
TEST_F(StoredValuesTest, RenamedObservationResultHidesNothing)
{
    Ref<ISeriesX> series;
    create(CLSID_SeriesX, IID_ISeriesX, series);
    ASSERT_EQ(S_OK, series->AddObservation(4.0, nullptr, 1));
    Ref<IObservationX> observation;
    ASSERT_EQ(S_OK, series->get_Observation(0, observation.put()));
    // Results 5, 10 and 29 hold type + 0.5, i.e. 5.5, 10.5 and 29.5.
    for (short type : {5, 10, 29})
        ASSERT_EQ(S_OK, observation->put_Statistic(type, type + 0.5));
    Ref<IStatisticsX> statistics;
    ASSERT_EQ(S_OK, observation->get_Statistics(statistics.put()));
    Ref<IUnknown> e;
    ASSERT_EQ(S_OK, statistics->get__NewEnum(e.put()));
    Ref<IEnumVARIANT> items;
    ASSERT_EQ(S_OK, e->QueryInterface(IID_IEnumVARIANT, items.putVoid()));
    VARIANT v;
    VariantInit(&v);
    ULONG fetched = 0;
    // The first enumerated result is type 5, as the later order {30, 10, 29} confirms.
    ASSERT_EQ(S_OK, items->Next(1, &v, &fetched));
    Ref<IStatisticX> first;
    ASSERT_EQ(S_OK, v.pdispVal->QueryInterface(IID_IStatisticX, first.putVoid()));
    VariantClear(&v);
    ASSERT_EQ(S_OK, first->put_Type(30));  // type 5 renamed past the others

    double value = 0.0;
    EXPECT_EQ(S_OK, observation->get_Statistic(10, &value));
    EXPECT_EQ(10.5, value);
    EXPECT_EQ(S_OK, observation->get_Statistic(29, &value));
    EXPECT_EQ(29.5, value);
    long n = 0;
    // NumStatistics(-1) must still count three.
    EXPECT_EQ(S_OK, observation->get_NumStatistics(-1, &n));
    EXPECT_EQ(3, n);
    EXPECT_EQ(S_OK, first->get_Value(&value));
    EXPECT_EQ(5.5, value);
    // Enumerated again: three results, the renamed one under its new type.
    Ref<IUnknown> again;
    ASSERT_EQ(S_OK, statistics->get__NewEnum(again.put()));
    Ref<IEnumVARIANT> walk;
    ASSERT_EQ(S_OK, again->QueryInterface(IID_IEnumVARIANT, walk.putVoid()));
    std::vector<short> types;
    // Walks until Next stops handing out items, collecting the type of each item that answers
    // IStatisticX.
    while (walk->Next(1, &v, &fetched) == S_OK && fetched == 1) {
        Ref<IStatisticX> item;
        if (v.vt == VT_DISPATCH && SUCCEEDED(v.pdispVal->QueryInterface(IID_IStatisticX, item.putVoid()))) {
            short t = 0;
            item->get_Type(&t);
            types.push_back(t);
        }
        VariantClear(&v);
    }
    // The renamed result keeps its place, first, under its new type.
    EXPECT_EQ((std::vector<short>{30, 10, 29}), types);
    // A later store of 10 replaces it; the count stays.
    EXPECT_EQ(S_OK, observation->put_Statistic(10, 11.0));
    EXPECT_EQ(S_OK, observation->get_NumStatistics(-1, &n));
    EXPECT_EQ(3, n);
    EXPECT_EQ(S_OK, observation->get_Statistic(10, &value));
    EXPECT_EQ(11.0, value);
}
