// The random series, new-product curves, zero-demand Holt-Winters, slow-moving
// demand and the non-steady curve through SeriesXEx1 and MatrixXEx1: every
// generator appends its values (also to a series without observations, and
// to every series of a matrix of any shape), parameters are refused by the
// generator before anything is appended, the three curves record their own
// method codes, the seasonal-index array is checked before the binding, and
// the matrix members reach every series.
#include "ComTestSupport.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Returns the observation count of the series. The EXPECT records a failed read without ending the
// test, and -1 is returned if the getter leaves n untouched; no test expects -1 as a count.
LONG count(ISeriesX* s)
{
    LONG n = -1;
    EXPECT_EQ(S_OK, s->get_NumObservations(&n));
    return n;
}

// Reads the value of observation i. A failed read is recorded by the EXPECT, and -12345.0 is
// returned if the getter does not write v.
double valueAt(ISeriesX* s, LONG i)
{
    double v = -12345.0;
    EXPECT_EQ(S_OK, s->get_Value(i, &v));
    return v;
}

// Fetches observation i and copies its description BSTR using SysStringLen, so the copy keeps the
// whole counted string. A null BSTR becomes an empty wstring. The BSTR is freed afterwards because
// this helper owns the returned string.
std::wstring descriptionAt(ISeriesX* s, LONG i)
{
    Ref<IObservationX> o;
    EXPECT_EQ(S_OK, s->get_Observation(i, o.put()));
    BSTR text = nullptr;
    EXPECT_EQ(S_OK, o->get_Description(&text));
    std::wstring result = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return result;
}

// Reads the series' forecast method number. The tests compare it with -1 when no method may be
// recorded, and with codes such as 25, 26, 27 and 35 after a forecast.
short methodOf(ISeriesX* s)
{
    short method = 0;
    EXPECT_EQ(S_OK, s->get_ForecastMethodNumber(&method));
    return method;
}

// The finite check is needed because floor(inf) equals inf, so infinity would otherwise count as
// an integer; NaN fails both tests. For example, 3.0 passes and 2.5 does not.
bool isInteger(double v)
{
    return std::isfinite(v) && v == std::floor(v);
}

// One generator: the member called with numRandom, the published name of
// its observations and what every drawn value must satisfy.
struct Generator {
    const char* label;
    // Calls the generator on a series extension, passing numRandom as n and the fixed parameters
    // from the macro.
    std::function<HRESULT(ISeriesXEx1*, LONG)> call;
    // Calls the same generator with the same parameters on a matrix extension.
    std::function<HRESULT(IMatrixXEx1*, LONG)> matrixCall;
    // Expected description of the newest appended observation, compared with the description of
    // the last drawn value.
    std::wstring description;
    // Predicate each drawn value must satisfy. It is applied to every value on a series and to the
    // last value of the longer matrix series.
    std::function<bool(double)> inSupport;
};

// Builds one Generator per random member, each with fixed parameters and a support predicate. The
// predicates that carry bounds repeat the parameters passed after them: Uniform(-1, 3) accepts -1
// ≤ v ≤ 3, and UniformDiscrete(2, 7) accepts the integers 2 to 7.
std::vector<Generator> generators()
{
    // Shared support predicates. `any` only rejects NaN and infinities, `positive` needs a finite
    // value above zero, and `unit` needs 0 ≤ v ≤ 1.
    auto any = [](double v) { return std::isfinite(v); };
    auto nonNegativeInteger = [](double v) { return isInteger(v) && v >= 0.0; };
    auto positive = [](double v) { return std::isfinite(v) && v > 0.0; };
    auto unit = [](double v) { return v >= 0.0 && v <= 1.0; };
// #label both names the entry for SCOPED_TRACE and is pasted onto GenerateRandom to pick the
// member. L##text turns the description into a wide literal. ##__VA_ARGS__ drops the comma when no
// parameters follow, as for Cauchy, so both lambdas still compile.
#define QD_GENERATOR(label, text, support, ...)                                                          \
    Generator                                                                                            \
    {                                                                                                    \
        #label, [](ISeriesXEx1* x, LONG n) { return x->GenerateRandom##label(n, ##__VA_ARGS__); },        \
            [](IMatrixXEx1* x, LONG n) { return x->GenerateRandom##label(n, ##__VA_ARGS__); }, L##text, \
            support                                                                                      \
    }
    // Binomial(10, 0.5) and HyperGeometric(10, 10, 20) are checked as integers from 0 to 10.
    // Logarithmic needs integers from 1 upward. Each distribution gets a fresh series in the
    // series test, so draws from one never affect another.
    return {
        QD_GENERATOR(Normal, "Normal", any, 5.0, 2.0),
        QD_GENERATOR(Binomial, "Binomial", [](double v) { return isInteger(v) && v >= 0 && v <= 10; }, 10, 0.5),
        QD_GENERATOR(Geometric, "Geometric", nonNegativeInteger, 0.5),
        QD_GENERATOR(HyperGeometric, "HyperGeometric", [](double v) { return isInteger(v) && v >= 0 && v <= 10; },
                     10, 10, 20),
        QD_GENERATOR(Logarithmic, "Logarithmic", [](double v) { return isInteger(v) && v >= 1; }, 0.5),
        QD_GENERATOR(NegativeBinomial, "NegativeBinomial", nonNegativeInteger, 10.0, 0.5),
        QD_GENERATOR(Poisson, "Poisson", nonNegativeInteger, 3.0),
        QD_GENERATOR(Beta, "Beta", unit, 2.0, 3.0),
        QD_GENERATOR(Cauchy, "Cauchy", any),
        QD_GENERATOR(ChiSquared, "Chi-Squared", positive, 3.0),
        QD_GENERATOR(Exponential, "Expenontial", positive, 2.0),
        QD_GENERATOR(ExponentialMix, "ExponentialMix", positive, 2.0, 1.0, 0.5),
        QD_GENERATOR(Gamma, "Gamma", positive, 2.0, 1.0),
        QD_GENERATOR(Lognormal, "Lognormal", positive, 0.0, 1.0),
        QD_GENERATOR(StudentT, "StudentT", any, 3.0, 0.0, 1.0),
        QD_GENERATOR(VonMises, "VonMises", [](double v) { return std::fabs(v) <= 3.14159266; }, 1.0),
        QD_GENERATOR(Weibull, "Weibull", positive, 2.0, 1.0),
        QD_GENERATOR(Uniform, "Uniform", [](double v) { return v >= -1.0 && v <= 3.0; }, -1.0, 3.0),
        QD_GENERATOR(UniformDiscrete, "UniformDiscrete", [](double v) { return isInteger(v) && v >= 2 && v <= 7; },
                     2, 7),
        QD_GENERATOR(Triangular, "Triangular", [](double v) { return v >= 1.0 && v <= 4.0; }, 1.0, 2.0, 4.0),
    };
#undef QD_GENERATOR
}

// Creates a zero-based VT_R8 vector with one element per value and copies them in one by one. The
// caller owns the returned array; ArrayArgument releases it through VariantClear.
SAFEARRAY* doubles(const std::vector<double>& values)
{
    SAFEARRAY* a = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(values.size()));
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) SafeArrayPutElement(a, &i, const_cast<double*>(&values[i]));
    return a;
}

// A VARIANT owning an array of doubles.
struct ArrayArgument {
    VARIANT v;
    // Setting vt to VT_ARRAY | VT_R8 before storing parray is what lets VariantClear in the
    // destructor destroy the array.
    explicit ArrayArgument(const std::vector<double>& values)
    {
        VariantInit(&v);
        v.vt = VT_ARRAY | VT_R8;
        v.parray = doubles(values);
    }
    // VariantClear destroys the array owned by the variant. A callee must therefore be done with
    // it before the ArrayArgument leaves scope.
    ~ArrayArgument() { VariantClear(&v); }
};

// Sixteen values, mostly zeros, with demand only at positions 1, 4, 6, 9, 11 and 14. Both the
// series and the matrix slow-moving demand tests use them.
const double kIntermittent[] = {0, 3, 0, 0, 7, 0, 2, 0, 0, 5, 0, 1, 0, 0, 4, 0};

// Logistic curve rising from near 10 toward 100, the same numbers the curve tests pass as 10.0 and
// 100.0. At k = 0: 10 + 90/(1 + e^3) ≈ 10 + 90/21.09 ≈ 14.27. At k = 3.75 the exponent is 0,
// giving 55. At k = 13 it is about 99.945.
double logistic(int k)
{
    return 10.0 + 90.0 / (1.0 + std::exp(3.0 - 0.8 * k));
}

}  // namespace

// Fixture on ComTest that adds a helper building a series, filling it and binding its first
// extension.
class ExtensionMembersTest : public ComTest {
protected:
    // Creates a SeriesX, appends each value with the same trailing arguments, and only then
    // fetches the extension bound to that series. A failing ASSERT returns from this helper only,
    // so the calling test keeps running.
    void series(Ref<ISeriesX>& s, Ref<ISeriesXEx1>& ex, const std::vector<double>& values)
    {
        create(CLSID_SeriesX, IID_ISeriesX, s);
        for (double v : values) ASSERT_EQ(S_OK, s->AddObservation(v, nullptr, 1));
        ASSERT_EQ(S_OK, s->get_Extension1(ex.put()));
    }
};

TEST_F(ExtensionMembersTest, EveryGeneratorAppendsItsValuesToASeriesEvenWithoutObservations)
{
    // Each generator gets a fresh empty series, so the counts 40 and 45 belong to that generator
    // alone. SCOPED_TRACE adds the label to any failure.
    for (const Generator& g : generators()) {
        SCOPED_TRACE(g.label);
        Ref<ISeriesX> s;
        Ref<ISeriesXEx1> ex;
        series(s, ex, {});
        ASSERT_EQ(S_OK, g.call(ex.get(), 40));
        ASSERT_EQ(40, count(s.get()));
        for (LONG i = 0; i < 40; ++i) {
            // The streamed value is read only to show which draw fell outside the support.
            EXPECT_TRUE(g.inSupport(valueAt(s.get(), i))) << i << ": " << valueAt(s.get(), i);
        }
        // Index 39 is the last of the 40 drawn values.
        EXPECT_EQ(g.description, descriptionAt(s.get(), 39));
        // Every drawn value is a computed observation.
        LONG computed = -1;
        EXPECT_EQ(S_OK, s->get_NumObservationsByOriginType(2, &computed));
        EXPECT_EQ(40, computed);
        // A second call appends after the first.
        ASSERT_EQ(S_OK, g.call(ex.get(), 5));
        // 40 from the first call plus 5 from the second gives 45, so the second call appends and
        // does not replace.
        EXPECT_EQ(45, count(s.get()));
    }
}

// Builds a matrix whose two series have different lengths (10 and 12) to show that every series
// gets its own numRandom draws whatever its length.
TEST_F(ExtensionMembersTest, EveryGeneratorFillsEverySeriesOfAMatrixOfAnyShape)
{
    for (const Generator& g : generators()) {
        SCOPED_TRACE(g.label);
        Ref<IMatrixX> m;
        create(CLSID_MatrixX, IID_IMatrixX, m);
        for (LONG k = 0; k < 10; ++k) ASSERT_EQ(S_OK, m->AddObservation(0, 1.0, nullptr, 1));
        for (LONG k = 0; k < 12; ++k) ASSERT_EQ(S_OK, m->AddObservation(1, 2.0, nullptr, 1));
        Ref<IMatrixXEx1> ex;
        ASSERT_EQ(S_OK, m->get_Extension1(ex.put()));
        ASSERT_EQ(S_OK, g.matrixCall(ex.get(), 3));
        Ref<ISeriesX> s0, s1;
        ASSERT_EQ(S_OK, m->get_Series(0, s0.put()));
        ASSERT_EQ(S_OK, m->get_Series(1, s1.put()));
        // Three draws on each series: 10 + 3 = 13 and 12 + 3 = 15.
        EXPECT_EQ(13, count(s0.get()));
        EXPECT_EQ(15, count(s1.get()));
        // Index 14 is the last draw of series 1.
        EXPECT_TRUE(g.inSupport(valueAt(s1.get(), 14)));
        // A series-level statistic refuses the same matrix.
        EXPECT_REPORTED(2000, ex->CalculateFourier(-2, -1));
    }
}

// A matrix generator whose draw fails in a later series (a deviate beyond
// the doubles) leaves the matrix as it was: the earlier series do not keep
// the observation already appended, so later matrix calls still work.
// Each draw of this lognormal overflows about every other time, so among
// forty calls some fail after a series before succeeded.
TEST_F(ExtensionMembersTest, AFailedMatrixGeneratorLeavesTheMatrixAsItWas)
{
    // Three series of 24 observations each, with values 10·j + k, so series 1 starts at 10.
    Ref<IMatrixX> m;
    create(CLSID_MatrixX, IID_IMatrixX, m);
    for (LONG j = 0; j < 3; ++j)
        for (LONG k = 0; k < 24; ++k) ASSERT_EQ(S_OK, m->AddObservation(j, 10.0 * j + k, nullptr, 1));
    Ref<IMatrixXEx1> ex;
    ASSERT_EQ(S_OK, m->get_Extension1(ex.put()));
    Ref<ISeriesX> series[3];
    for (LONG j = 0; j < 3; ++j) ASSERT_EQ(S_OK, m->get_Series(j, series[j].put()));
    // Shared expected length of all three series. It grows by one only when a call succeeds,
    // because a failed call must leave every series unchanged.
    LONG expected = 24;
    int failures = 0;
    for (int call = 0; call < 40; ++call) {
        // One draw per series per call. Series are filled in turn, so a failure after the first
        // series is the case this test targets.
        const HRESULT hr = ex->GenerateRandomLognormal(1, 0.0, 1.797e308);
        if (hr == S_OK) {
            ++expected;
        } else {
            ++failures;
            EXPECT_EQ(3120, reportedCode(lastError()));
        }
        // Checked after every call, successful or not. After a failure, all three series must
        // still have the same length, none of them holding a partial draw.
        for (LONG j = 0; j < 3; ++j) ASSERT_EQ(expected, count(series[j].get())) << "call " << call << " series " << j;
        VARIANT out;
        VariantInit(&out);
        // Reading the whole matrix into an array must still work after a failure. The variant is
        // cleared at once so each call starts from an empty variant.
        ASSERT_EQ(S_OK, ex->GetObservationValuesToArray(-2, -1, -1, &out)) << "call " << call;
        VariantClear(&out);
    }
    // Without at least one failure the rollback would never have been exercised.
    EXPECT_GT(failures, 0);
    // Series 1's first value is 10·1 + 0 = 10. The observations that were there before the calls
    // keep their values.
    EXPECT_EQ(10.0, valueAt(series[1].get(), 0));
}

TEST_F(ExtensionMembersTest, AGeneratorRefusesItsParametersBeforeAppending)
{
    Ref<ISeriesX> s;
    Ref<ISeriesXEx1> ex;
    // Two observations, so an appended value would show as a count above 2.
    series(s, ex, {1.0, 2.0});
    // numRandom 0 is refused with code 3119.
    EXPECT_REPORTED(3119, ex->GenerateRandomNormal(0, 0.0, 1.0));
    // Clears the thread's error info, so lastError below can only see the report from the next
    // call.
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(QD_E_REPORTED, ex->GenerateRandomNormal(3, 0.0, std::nan("")));
    const ErrorReport report = lastError();
    EXPECT_EQ(3120, reportedCode(report));
    // Only the compute library refuses NaN as the second parameter: the report names its source
    // file, not the extension's.
    EXPECT_EQ(L"Libraries\\SeriesCompute\\SeriesGenerateRandomNormal", reportedFile(report));
    // Still the two original observations: nothing was appended before the refusal.
    EXPECT_EQ(2, count(s.get()));

    Ref<ISeriesXEx1> alone;
    // An extension created directly instead of through get_Extension1 is bound to no series. Such
    // an extension answers 3128, and so does a matrix extension created the same way.
    create(CLSID_SeriesXEx1, IID_ISeriesXEx1, alone);
    EXPECT_REPORTED(3128, alone->GenerateRandomUniform(3, 0.0, 1.0));
    Ref<IMatrixXEx1> matrixAlone;
    create(CLSID_MatrixXEx1, IID_IMatrixXEx1, matrixAlone);
    EXPECT_REPORTED(3128, matrixAlone->GenerateRandomUniform(3, 0.0, 1.0));
}

// Every real generator with hostile parameters: each call either appends
// only finite values (S_OK) or appends nothing and reports one of the
// generator's own codes, never an unforeseen failure (999) and never a
// value that is not a number.
TEST_F(ExtensionMembersTest, HostileParametersAppendFiniteValuesOrReportTheirOwnCode)
{
    // 5e-324 is the smallest positive subnormal and big is the largest finite double. The list
    // mixes non-finite, zero, negative, tiny and huge values.
    const double nan = std::nan(""), inf = HUGE_VAL, big = 1.7976931348623157e308;
    const std::vector<double> hostile = {nan, inf, -inf, 0.0, -1.0, 5e-324, 1e-300, 0.3, 1.0, 2.0,
                                         1e12, 1e18, 1e20, 1e50, 1e100, 1e300, big, -big, -1e308, 1e308};
    // One generator with typical valid parameters and the only codes it may report when refusing
    // them.
    struct Member {
        const char* label;
        std::vector<double> typical;
        std::vector<long> codes;
        std::function<HRESULT(ISeriesXEx1*, const std::vector<double>&)> call;
    };
    const Member members[] = {
        {"Normal", {0.0, 1.0}, {3120}, [](ISeriesXEx1* x, const std::vector<double>& a) { return x->GenerateRandomNormal(5, a[0], a[1]); }},
        {"Beta", {2.0, 3.0}, {3131, 3132}, [](ISeriesXEx1* x, const std::vector<double>& a) { return x->GenerateRandomBeta(5, a[0], a[1]); }},
        {"ChiSquared", {3.0}, {3133}, [](ISeriesXEx1* x, const std::vector<double>& a) { return x->GenerateRandomChiSquared(5, a[0]); }},
        {"Exponential", {2.0}, {3120}, [](ISeriesXEx1* x, const std::vector<double>& a) { return x->GenerateRandomExponential(5, a[0]); }},
        {"ExponentialMix", {2.0, 1.0, 0.5}, {3134, 3135, 3136},
         [](ISeriesXEx1* x, const std::vector<double>& a) { return x->GenerateRandomExponentialMix(5, a[0], a[1], a[2]); }},
        {"Gamma", {2.0, 1.0}, {3137, 3138}, [](ISeriesXEx1* x, const std::vector<double>& a) { return x->GenerateRandomGamma(5, a[0], a[1]); }},
        {"Lognormal", {0.0, 1.0}, {3120}, [](ISeriesXEx1* x, const std::vector<double>& a) { return x->GenerateRandomLognormal(5, a[0], a[1]); }},
        {"StudentT", {3.0, 0.0, 1.0}, {3139, 3120},
         [](ISeriesXEx1* x, const std::vector<double>& a) { return x->GenerateRandomStudentT(5, a[0], a[1], a[2]); }},
        {"VonMises", {1.0}, {3140}, [](ISeriesXEx1* x, const std::vector<double>& a) { return x->GenerateRandomVonMises(5, a[0]); }},
        {"Weibull", {2.0, 1.0}, {3141, 3142}, [](ISeriesXEx1* x, const std::vector<double>& a) { return x->GenerateRandomWeibull(5, a[0], a[1]); }},
        {"Uniform", {0.0, 1.0}, {3143}, [](ISeriesXEx1* x, const std::vector<double>& a) { return x->GenerateRandomUniform(5, a[0], a[1]); }},
        {"Triangular", {0.0, 0.5, 1.0}, {3144},
         [](ISeriesXEx1* x, const std::vector<double>& a) { return x->GenerateRandomTriangular(5, a[0], a[1], a[2]); }},
        {"NegativeBinomial", {10.0, 0.5}, {3129, 3122},
         [](ISeriesXEx1* x, const std::vector<double>& a) { return x->GenerateRandomNegativeBinomial(5, a[0], a[1]); }},
        {"Poisson", {3.0}, {3130}, [](ISeriesXEx1* x, const std::vector<double>& a) { return x->GenerateRandomPoisson(5, a[0]); }},
    };
    Ref<ISeriesX> s;
    Ref<ISeriesXEx1> ex;
    series(s, ex, {});
    // Runs one call and checks its outcome. On S_OK exactly five new values must appear and all
    // must be finite. On failure the result must be QD_E_REPORTED with one of the member's own
    // codes, and the count must be unchanged. The label joins the arguments so a failure names
    // them.
    auto run = [&](const Member& m, const std::vector<double>& a) {
        std::string label = m.label;
        for (double v : a) label += " " + std::to_string(v);
        const LONG before = count(s.get());
        // Error info is cleared first so the code read below comes from this call and not an
        // earlier one.
        SetErrorInfo(0, nullptr);
        const HRESULT hr = m.call(ex.get(), a);
        if (hr == S_OK) {
            ASSERT_EQ(before + 5, count(s.get())) << label;
            for (LONG i = before; i < before + 5; ++i) EXPECT_TRUE(std::isfinite(valueAt(s.get(), i))) << label;
            return;
        }
        EXPECT_EQ(QD_E_REPORTED, hr) << label;
        const long code = reportedCode(lastError());
        bool own = false;
        // Accepts the code if it matches any entry in the member's list.
        for (long c : m.codes) own = own || c == code;
        EXPECT_TRUE(own) << label << ": " << code;
        EXPECT_EQ(before, count(s.get())) << label;
    };
    // For each parameter in turn, every hostile value replaces it while the others stay typical.
    // Then all parameters are set to each hostile value at once. For Normal, 2 × 20 + 20 gives 60
    // calls.
    for (const Member& m : members) {
        for (std::size_t j = 0; j < m.typical.size(); ++j)
            for (double h : hostile) {
                std::vector<double> a = m.typical;
                a[j] = h;
                run(m, a);
            }
        for (double h : hostile) run(m, std::vector<double>(m.typical.size(), h));
    }
    // The reported cases, with the values they must give now.
    ASSERT_EQ(S_OK, ex->GenerateRandomUniform(3, -1e308, 1e308));
    ASSERT_EQ(S_OK, ex->GenerateRandomTriangular(3, -1e308, 0.0, 1e308));
    ASSERT_EQ(S_OK, ex->GenerateRandomGamma(3, 1e50, 1.0));
    ASSERT_EQ(S_OK, ex->GenerateRandomChiSquared(3, 1e100));
    // The last twelve values are three each from Uniform, Triangular, Gamma and ChiSquared, in
    // that order.
    const LONG n = count(s.get());
    // Indexes n-12 to n-7 are the Uniform and Triangular draws. Their bounds reach ±1e308, and
    // every draw must stay within them.
    for (LONG i = n - 12; i < n - 6; ++i) {
        EXPECT_TRUE(std::fabs(valueAt(s.get(), i)) <= 1e308) << i;
    }
    // Gamma with first parameter 1e50 and second 1.0 must give exactly 1e50 for each of its three
    // draws.
    for (LONG i = n - 6; i < n - 3; ++i) EXPECT_EQ(1e50, valueAt(s.get(), i));
    for (LONG i = n - 3; i < n; ++i) EXPECT_EQ(1e100, valueAt(s.get(), i));
    // The smallest subnormal as the ChiSquared parameter is refused with 3133 rather than drawn.
    EXPECT_REPORTED(3133, ex->GenerateRandomChiSquared(3, 5e-324));
    EXPECT_REPORTED(3131, ex->GenerateRandomBeta(5, 1e18, 2.0));
    // Beta with the largest double as second parameter succeeds, and its single draw must equal
    // exactly 2^-53, about 1.11e-16.
    ASSERT_EQ(S_OK, ex->GenerateRandomBeta(1, 2.0, big));
    EXPECT_EQ(std::ldexp(1.0, -53), valueAt(s.get(), count(s.get()) - 1));
}

TEST_F(ExtensionMembersTest, TheThreeCurvesDifferOnlyInTheirCurve)
{
    // Describes one curve member through a pointer to member, declared with the interface's
    // calling convention so one loop can call all three.
    struct Curve {
        const char* label;
        HRESULT (STDMETHODCALLTYPE ISeriesXEx1::*member)(LONG, LONG, LONG, double, double, short);
        short method;
    };
    const Curve curves[] = {
        {"Gompertz", &ISeriesXEx1::ForecastGompertzCurve, 25},
        {"logistic", &ISeriesXEx1::ForecastLogisticCurve, 26},
        {"probit", &ISeriesXEx1::ForecastProbitCurve, 27},
    };
    for (const Curve& c : curves) {
        SCOPED_TRACE(c.label);
        std::vector<double> values;
        for (int k = 0; k < 12; ++k) values.push_back(logistic(k));
        Ref<ISeriesX> s;
        Ref<ISeriesXEx1> ex;
        series(s, ex, values);
        // Calls the member through the pointer to member. The third argument 2 matches the two
        // observations appended to the 12 given ones, giving 14.
        ASSERT_EQ(S_OK, ((ex.get())->*(c.member))(-2, -1, 2, 10.0, 100.0, 1));
        EXPECT_EQ(c.method, methodOf(s.get()));
        EXPECT_EQ(14, count(s.get()));
        // Only the logistic member is checked against the data, because the data are an exact
        // logistic curve.
        if (c.method == 26) {
            // Exact logistic data: the forecasts continue the curve.
            double forecast = 0.0;
            // Statistic 29 at index 13, the second appended period, is compared with logistic(13)
            // ≈ 99.945 to a relative 1e-9.
            EXPECT_EQ(S_OK, s->get_StatValueObs(13, 29, &forecast));
            EXPECT_NEAR(logistic(13), forecast, 1e-9 * logistic(13));
        }
    }
    // Two series of the same curve, the second scaled by 2. One matrix call must record method 27
    // on each and append one period to each (12 + 1 = 13).
    Ref<IMatrixX> m;
    create(CLSID_MatrixX, IID_IMatrixX, m);
    for (LONG k = 0; k < 2; ++k)
        for (int j = 0; j < 12; ++j) ASSERT_EQ(S_OK, m->AddObservation(k, logistic(j) * (k + 1), nullptr, 1));
    Ref<IMatrixXEx1> ex;
    ASSERT_EQ(S_OK, m->get_Extension1(ex.put()));
    ASSERT_EQ(S_OK, ex->ForecastProbitCurve(-2, -1, 1, -3.0, -3.0, 2));
    for (LONG k = 0; k < 2; ++k) {
        Ref<ISeriesX> s;
        ASSERT_EQ(S_OK, m->get_Series(k, s.put()));
        EXPECT_EQ(27, methodOf(s.get()));
        EXPECT_EQ(13, count(s.get()));
    }
}

TEST_F(ExtensionMembersTest, HoltWintersWithZeroDemandChecksItsIndexesFirst)
{
    // On a series without observations: (level + h trend) x index.
    Ref<ISeriesX> s;
    Ref<ISeriesXEx1> ex;
    series(s, ex, {});
    {
        ArrayArgument indexes({0.5, 1.5, 1.0});
        ASSERT_EQ(S_OK, ex->ForecastHoltWintersZeroDemand(-1, 3, 4, 0.0, 0.0, 0.0, 2, 10.0, 2.0, indexes.v));
    }
    ASSERT_EQ(4, count(s.get()));
    // Level 10, trend 2, horizons h = 1 to 4 with the three indexes in turn. For h = 4: (10 + 4·2)
    // × index[(4 − 1) mod 3] = 18 × 0.5 = 9.
    const double expected[] = {12.0 * 0.5, 14.0 * 1.5, 16.0 * 1.0, 18.0 * 0.5};
    for (LONG i = 0; i < 4; ++i) EXPECT_EQ(expected[i], valueAt(s.get(), i)) << i;

    // Variant cells from a script, through a reference, are read alike.
    Ref<ISeriesX> t;
    Ref<ISeriesXEx1> tex;
    series(t, tex, {});
    {
        // A script passes an array of VARIANT cells, not of doubles. Each cell here is a VT_R8, so
        // it holds no resource and needs no VariantClear of its own.
        SAFEARRAY* cells = SafeArrayCreateVector(VT_VARIANT, 0, 3);
        const double given[] = {0.5, 1.5, 1.0};
        for (LONG i = 0; i < 3; ++i) {
            VARIANT cell;
            VariantInit(&cell);
            cell.vt = VT_R8;
            cell.dblVal = given[i];
            SafeArrayPutElement(cells, &i, &cell);
        }
        // held owns the cell array. reference is a VT_BYREF | VT_VARIANT that only points at held,
        // so only held is cleared afterwards.
        VARIANT held;
        VariantInit(&held);
        held.vt = VT_ARRAY | VT_VARIANT;
        held.parray = cells;
        VARIANT reference;
        VariantInit(&reference);
        reference.vt = VT_BYREF | VT_VARIANT;
        reference.pvarVal = &held;
        ASSERT_EQ(S_OK, tex->ForecastHoltWintersZeroDemand(-1, 3, 4, 0.0, 0.0, 0.0, 2, 10.0, 2.0, reference));
        VariantClear(&held);
    }
    ASSERT_EQ(4, count(t.get()));
    // The last value, 18 × 0.5 = 9, must match the run with the typed array.
    EXPECT_EQ(valueAt(s.get(), 3), valueAt(t.get(), 3));

    // The array is checked before the binding: wrong type 3160, wrong
    // length 3161, also on an unbound object; a good array there is 3128.
    Ref<ISeriesXEx1> alone;
    create(CLSID_SeriesXEx1, IID_ISeriesXEx1, alone);
    Ref<IMatrixXEx1> matrixAlone;
    create(CLSID_MatrixXEx1, IID_IMatrixXEx1, matrixAlone);
    // The second argument 12 must equal the index array's length. Two values are refused with
    // 3161; twelve pass the check and reach the missing binding, giving 3128.
    ArrayArgument two({1.0, 1.0});
    ArrayArgument twelve(std::vector<double>(12, 1.0));
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    // A string variant is no array at all and is refused with 3160.
    text.bstrVal = SysAllocString(L"1");
    EXPECT_REPORTED(3160, alone->ForecastHoltWintersZeroDemand(-2, 12, 1, 0.0, 0.0, 0.0, 2, 0.0, 0.0, text));
    EXPECT_REPORTED(3161, alone->ForecastHoltWintersZeroDemand(-2, 12, 1, 0.0, 0.0, 0.0, 2, 0.0, 0.0, two.v));
    EXPECT_REPORTED(3128, alone->ForecastHoltWintersZeroDemand(-2, 12, 1, 0.0, 0.0, 0.0, 2, 0.0, 0.0, twelve.v));
    EXPECT_REPORTED(3161, matrixAlone->ForecastHoltWintersZeroDemand(-2, 12, 1, 0.0, 0.0, 0.0, 2, 0.0, 0.0, two.v));
    EXPECT_REPORTED(3128,
                    matrixAlone->ForecastHoltWintersZeroDemand(-2, 12, 1, 0.0, 0.0, 0.0, 2, 0.0, 0.0, twelve.v));
    // Frees the BSTR held by the string variant.
    VariantClear(&text);

    // The matrix gives every series the same indexes, whatever its length.
    Ref<IMatrixX> m;
    create(CLSID_MatrixX, IID_IMatrixX, m);
    // Series of length 1 and 3. The second argument 3 matches the three indexes, and each series
    // gets the two requested periods, giving 3 and 5.
    ASSERT_EQ(S_OK, m->AddObservation(0, 5.0, nullptr, 1));
    for (int j = 0; j < 3; ++j) ASSERT_EQ(S_OK, m->AddObservation(1, 5.0, nullptr, 1));
    Ref<IMatrixXEx1> mex;
    ASSERT_EQ(S_OK, m->get_Extension1(mex.put()));
    ArrayArgument indexes({0.5, 1.5, 1.0});
    ASSERT_EQ(S_OK, mex->ForecastHoltWintersZeroDemand(-2, 3, 2, 0.0, 0.0, 0.0, 2, 10.0, 0.0, indexes.v));
    for (LONG k = 0; k < 2; ++k) {
        Ref<ISeriesX> one;
        ASSERT_EQ(S_OK, m->get_Series(k, one.put()));
        EXPECT_EQ(k == 0 ? 3 : 5, count(one.get()));
    }
}

TEST_F(ExtensionMembersTest, SlowMovingDemandOfASeriesAndOfAMatrix)
{
    std::vector<double> values(std::begin(kIntermittent), std::end(kIntermittent));
    Ref<ISeriesX> s;
    Ref<ISeriesXEx1> ex;
    // Sixteen intermittent values with one observation each.
    series(s, ex, values);
    ASSERT_EQ(S_OK, ex->ForecastSlowMovingDemand(0, 1, QD_SLOWMETHOD_IDX_SEASONAL, -1, 1, 1.0, 0.25, 3.0,
                                                 QD_SLOWMETHOD_NUMSIM_FIXED, 100, 5.0, QD_SLOWMETHOD_EVENTREPL_YES,
                                                 2019, 1, QD_SLOWMETHOD_BASEFCST_SAME, 2019,
                                                 QD_SLOWMETHOD_SLAS_PERTOTAL, 2.0, 0.875,
                                                 QD_SLOWMETHOD_HIST_SLAS_AMOUNT));
    // Method 35 is recorded, and the second argument 1 yields one appended period (16 + 1 = 17).
    EXPECT_EQ(35, methodOf(s.get()));
    EXPECT_EQ(17, count(s.get()));
    double safety = -1.0;
    // Statistic 2082 must be stored and positive after the forecast.
    EXPECT_EQ(S_OK, s->get_Statistic(2082, &safety));
    EXPECT_GT(safety, 0.0);

    Ref<IMatrixX> m;
    create(CLSID_MatrixX, IID_IMatrixX, m);
    // The second series is the first doubled.
    for (LONG k = 0; k < 2; ++k)
        for (double v : values) ASSERT_EQ(S_OK, m->AddObservation(k, v * (k + 1), nullptr, 1));
    Ref<IMatrixXEx1> mex;
    ASSERT_EQ(S_OK, m->get_Extension1(mex.put()));
    // The matrix call passes 2 as the second argument where the series call passed 1, and each
    // series grows to 16 + 2 = 18.
    ASSERT_EQ(S_OK, mex->ForecastSlowMovingDemand(0, 2, QD_SLOWMETHOD_IDX_SEASONAL, -1, 1, 1.0, 0.25, 3.0,
                                                  QD_SLOWMETHOD_NUMSIM_FIXED, 100, 5.0, QD_SLOWMETHOD_EVENTREPL_YES,
                                                  2019, 1, QD_SLOWMETHOD_BASEFCST_SAME, 2019,
                                                  QD_SLOWMETHOD_SLAS_PERTOTAL, 2.0, 0.875,
                                                  QD_SLOWMETHOD_HIST_SLAS_AMOUNT));
    for (LONG k = 0; k < 2; ++k) {
        Ref<ISeriesX> one;
        ASSERT_EQ(S_OK, m->get_Series(k, one.put()));
        EXPECT_EQ(35, methodOf(one.get()));
        EXPECT_EQ(18, count(one.get()));
    }
}

TEST_F(ExtensionMembersTest, NonSteadyCurveAgainstTheIndependentSeries)
{
    // Cumulative distribution as the independent series, an exact logistic
    // in it as the dependent one.
    const double x[] = {0.5, 1.0, 2.0, 2.5, 3.5, 5.0, 5.5, 6.0, 7.5, 8.0, 9.0, 11.0};
    auto curve = [](double v) { return 10.0 + 90.0 / (1.0 + std::exp(3.0 - 0.8 * v)); };
    Ref<IMatrixX> m;
    create(CLSID_MatrixX, IID_IMatrixX, m);
    // The dependent series gets only the first ten curve values, while the independent series
    // holds all twelve x values. The last two x values, 9.0 and 11.0, are the periods to forecast.
    for (int j = 0; j < 10; ++j) ASSERT_EQ(S_OK, m->AddObservation(0, curve(x[j]), nullptr, 1));
    for (double v : x) ASSERT_EQ(S_OK, m->AddObservation(1, v, nullptr, 1));
    Ref<ISeriesX> y, independent;
    ASSERT_EQ(S_OK, m->get_Series(0, y.put()));
    ASSERT_EQ(S_OK, m->get_Series(1, independent.put()));
    ASSERT_EQ(S_OK, y->put_DependenceType(QD_DEPENDENT));
    ASSERT_EQ(S_OK, independent->put_DependenceType(QD_INDEPENDENT));
    Ref<IMatrixXEx1> ex;
    ASSERT_EQ(S_OK, m->get_Extension1(ex.put()));
    // The matrix forecasts the dependent series up to the independent series' length of 12.
    ASSERT_EQ(S_OK, ex->ForecastNonSteadyNewProduct(-2, -1, 2, 10.0, 100.0, 1, 2));
    ASSERT_EQ(12, count(y.get()));
    double forecast = 0.0;
    // Index 11 corresponds to x = 11.0, where curve(11) ≈ 99.73. The forecast must match it to a
    // relative 1e-9.
    EXPECT_EQ(S_OK, y->get_StatValueObs(11, 29, &forecast));
    EXPECT_NEAR(curve(x[11]), forecast, 1e-9 * curve(x[11]));
    short method = 0;
    // The matrix records 26, the same code the logistic curve member records on a series.
    EXPECT_EQ(S_OK, m->get_ForecastMethodNumber(&method));
    EXPECT_EQ(26, method);
    // Without a dependent series: the compute class's own code.
    ASSERT_EQ(S_OK, y->put_DependenceType(0));
    EXPECT_REPORTED(3094, ex->ForecastNonSteadyNewProduct(-2, -1, 1, -3.0, -3.0, 2, -3));
}

// A bin count no process can hold fails as out of memory (code 3) through
// every histogram member and leaves the last histogram as it was.
TEST_F(ExtensionMembersTest, AHugeBinCountIsOutOfMemoryAndChangesNothing)
{
    // Nine values, so a 4-bin histogram is a valid earlier result the failing calls must not
    // touch.
    const std::vector<double> values = {3, 1, 4, 1, 5, 9, 2, 6, 5};
    Ref<ISeriesX> s;
    Ref<ISeriesXEx1> ex;
    series(s, ex, values);
    ASSERT_EQ(S_OK, ex->CalculateHistogram(-2, -1, -1, 4));
    // 0x7fffffff is the largest LONG, 2147483647 bins.
    const LONG huge = 0x7fffffff;
    EXPECT_REPORTED(3, ex->CalculateHistogram(-2, -1, -1, huge));
    EXPECT_REPORTED(3, ex->CalculateHistogramByMinMax(-2, -1, -1, huge, 0.0, 10.0));
    double bins = 0.0, first = 0.0;
    // The readings of the 4-bin call survive both failures: statistic 2068 still reads 4.0, and
    // series statistic 4013 still has 4 entries.
    EXPECT_EQ(S_OK, s->get_Statistic(2068, &bins));
    EXPECT_EQ(4.0, bins);
    EXPECT_EQ(S_OK, s->get_StatValueSeries(4013, 0, &first));
    EXPECT_EQ(4.0, first);
    LONG stored = 0;
    EXPECT_EQ(S_OK, s->get_NumStatistics(4013, &stored));
    EXPECT_EQ(4, stored);

    Ref<IMatrixX> m;
    create(CLSID_MatrixX, IID_IMatrixX, m);
    // A one-series matrix with no earlier histogram, so it must still hold no 4013 entries after
    // the failures.
    for (double v : values) ASSERT_EQ(S_OK, m->AddObservation(0, v, nullptr, 1));
    Ref<IMatrixXEx1> mex;
    ASSERT_EQ(S_OK, m->get_Extension1(mex.put()));
    EXPECT_REPORTED(3, mex->CalculateHistogram(-2, -1, -1, huge));
    EXPECT_REPORTED(3, mex->CalculateHistogramByMinMax(-2, -1, -1, huge, 0.0, 10.0));
    Ref<ISeriesX> only;
    ASSERT_EQ(S_OK, m->get_Series(0, only.put()));
    EXPECT_EQ(S_OK, only->get_NumStatistics(4013, &stored));
    EXPECT_EQ(0, stored);
}

namespace {

// One computing member of an extension, called with arguments that would
// be valid on data.
template <class Extension>
struct Computation {
    // Name shown by SCOPED_TRACE when the call fails.
    const char* label;
    // Calls the member on an extension with fixed arguments, returning its HRESULT.
    std::function<HRESULT(Extension*)> call;
};

// The members both extensions have under one name.
template <class X>
std::vector<Computation<X>> sharedComputations()
{
    // Each lambda is instantiated for both extensions, so a member missing from either interface
    // would not compile here. The arguments repeat ones the other tests use, such as -3.0 and 2
    // for the three curves.
    return {
        {"CalculateFourier", [](X* x) { return x->CalculateFourier(-2, -1); }},
        {"CalculateHistogram", [](X* x) { return x->CalculateHistogram(-2, -1, -1, 4); }},
        {"CalculateHistogramByMinMax", [](X* x) { return x->CalculateHistogramByMinMax(-2, -1, -1, 4, 0.0, 10.0); }},
        {"ForecastAverage", [](X* x) { return x->ForecastAverage(-2, -1, 1); }},
        {"CalculateSafetyStockEx", [](X* x) { return x->CalculateSafetyStockEx(-2, -1, 2.0, 0.75, QD_SERIES_LEVEL, 1, 1); }},
        {"CalculateChiSquare", [](X* x) { return x->CalculateChiSquare(-2, -1, -3, 1); }},
        {"CalculateCochraneOrcutt", [](X* x) { return x->CalculateCochraneOrcutt(-2, -1); }},
        {"ForecastBassModel", [](X* x) { return x->ForecastBassModel(-2, -1, 1, 0.03, 0.38, 100.0); }},
        {"CalculateRollingMAPE", [](X* x) { return x->CalculateRollingMAPE(-2, -1); }},
        {"CalculateCumulativeMAPE", [](X* x) { return x->CalculateCumulativeMAPE(-2, -1); }},
        {"indexDecompositionCreate", [](X* x) { return x->indexDecompositionCreate(-2, -1, 2); }},
        {"indexDecompositionApply", [](X* x) { return x->indexDecompositionApply(-2, -1, 2); }},
        {"CalculateStandardizedMAE", [](X* x) { return x->CalculateStandardizedMAE(-2, -1); }},
        {"ForecastLaggedForecast", [](X* x) { return x->ForecastLaggedForecast(0, 1, 1); }},
        {"ForecastGompertzCurve", [](X* x) { return x->ForecastGompertzCurve(-2, -1, 1, -3.0, -3.0, 2); }},
        {"ForecastLogisticCurve", [](X* x) { return x->ForecastLogisticCurve(-2, -1, 1, -3.0, -3.0, 2); }},
        {"ForecastProbitCurve", [](X* x) { return x->ForecastProbitCurve(-2, -1, 1, -3.0, -3.0, 2); }},
        {"ForecastSlowMovingDemand",
         [](X* x) {
             return x->ForecastSlowMovingDemand(0, 1, QD_SLOWMETHOD_IDX_SEASONAL, -1, 1, 1.0, 0.25, 3.0,
                                                QD_SLOWMETHOD_NUMSIM_FIXED, 100, 5.0, QD_SLOWMETHOD_EVENTREPL_YES, 2019,
                                                1, QD_SLOWMETHOD_BASEFCST_SAME, 2019, QD_SLOWMETHOD_SLAS_PERTOTAL, 2.0,
                                                0.875, QD_SLOWMETHOD_HIST_SLAS_AMOUNT);
         }},
    };
}

// The computations of a series extension; the forecasts with given final
// values are not among them (they run even without observations).
std::vector<Computation<ISeriesXEx1>> seriesComputations()
{
    // Starts from the shared list and adds the two series-only members, keeping their own names,
    // CalculateSeviceLevelEx included.
    typedef ISeriesXEx1 X;
    std::vector<Computation<X>> all = sharedComputations<X>();
    all.push_back({"ForecastLinearRegressionEx", [](X* x) { return x->ForecastLinearRegressionEx(-2, -1, 1, 1, 0.0); }});
    all.push_back({"CalculateSeviceLevelEx",
                   [](X* x) { return x->CalculateSeviceLevelEx(-2, -1, 2.0, 1000.0, QD_SERIES_LEVEL, 1, 1); }});
    return all;
}

std::vector<Computation<IMatrixXEx1>> matrixComputations()
{
    // Starts from the shared list and adds the matrix-only members after it.
    typedef IMatrixXEx1 X;
    std::vector<Computation<X>> all = sharedComputations<X>();
    const std::vector<Computation<X>> own = {
        {"ForecastLinearRegression", [](X* x) { return x->ForecastLinearRegression(-2, -1, 1, 1, 0.0); }},
        {"CalculateServiceLevelEx",
         [](X* x) { return x->CalculateServiceLevelEx(-2, -1, 2.0, 1000.0, QD_SERIES_LEVEL, 1, 1); }},
        {"ForecastNonSteadyNewProduct",
         [](X* x) { return x->ForecastNonSteadyNewProduct(-2, -1, 1, -3.0, -3.0, 2, -3); }},
        {"ForecastMultipleRegressionEx", [](X* x) { return x->ForecastMultipleRegressionEx(-2, -1, 1, 0, 0.0, 0, 0, 0); }},
        {"ForecastPolynomialRegressionEx",
         [](X* x) { return x->ForecastPolynomialRegressionEx(-2, -1, -3, 4.0, 0.0, 0.0, 1, 0, 0.0, 0, 0, 0); }},
        {"ForecastStepwiseEx",
         [](X* x) { return x->ForecastStepwiseEx(-2, -1, 2, -3, -3, 4.0, 3.0, 0, 0, 0, 1, 0, 0.0, 0, 0, 0); }},
        {"CalculateForecastRank", [](X* x) { return x->CalculateForecastRank(-2, -1, 2024); }},
        {"SelvaneMultipleMethod",
         [](X* x) {
             // A one-element VT_I4 array holding 5, wrapped in a variant that owns it. The variant
             // is cleared only after the call returns.
             SAFEARRAY* methods = SafeArrayCreateVector(VT_I4, 0, 1);
             static_cast<LONG*>(methods->pvData)[0] = 5;
             VARIANT list;
             VariantInit(&list);
             list.vt = VT_ARRAY | VT_I4;
             list.parray = methods;
             const HRESULT hr = x->SelvaneMultipleMethod(0, 1, 2024, 0, 0, list);
             VariantClear(&list);
             return hr;
         }},
        // On a matrix these run over the series there are: none here.
        {"ForecastHoltWintersZeroDemand",
         [](X* x) {
             // The index array lives until the lambda returns, so it is released only after the
             // call. Its two values match the second argument 2.
             ArrayArgument indexes({1.0, 1.0});
             return x->ForecastHoltWintersZeroDemand(-2, 2, 1, 0.0, 0.0, 0.0, 2, 1.0, 0.0, indexes.v);
         }},
        {"ForecastExponentialSmoothingZeroDemand",
         [](X* x) { return x->ForecastExponentialSmoothingZeroDemand(-2, 0.0, 1, 1.0); }},
        {"ForecastLinearRegressionZeroDemand",
         [](X* x) { return x->ForecastLinearRegressionZeroDemand(-2, 0, 1, 1.0, 1.0); }},
    };
    // The matrix-only members follow the shared ones.
    all.insert(all.end(), own.begin(), own.end());
    return all;
}

}  // namespace

// A computation on a series without observations, or on a matrix without
// series, computes nothing and answers S_OK; only the forecasts with given
// final values (and the generators) also run on a series without
// observations.
TEST_F(ExtensionMembersTest, EveryComputationOfAnEmptySeriesOrMatrixAnswersSOk)
{
    // Each computation gets a fresh empty series. It must answer S_OK, append nothing, record no
    // method (-1) and store no statistic of any type (-1 passed as the type).
    for (const Computation<ISeriesXEx1>& c : seriesComputations()) {
        SCOPED_TRACE(c.label);
        Ref<ISeriesX> s;
        Ref<ISeriesXEx1> ex;
        series(s, ex, {});
        EXPECT_EQ(S_OK, c.call(ex.get()));
        EXPECT_EQ(0, count(s.get()));
        EXPECT_EQ(-1, methodOf(s.get()));
        LONG stored = -1;
        EXPECT_EQ(S_OK, s->get_NumStatistics(-1, &stored));
        EXPECT_EQ(0, stored);
    }
    // Each matrix computation runs on a fresh matrix without series. It must answer S_OK and leave
    // the matrix with zero series.
    for (const Computation<IMatrixXEx1>& c : matrixComputations()) {
        SCOPED_TRACE(c.label);
        Ref<IMatrixX> m;
        create(CLSID_MatrixX, IID_IMatrixX, m);
        Ref<IMatrixXEx1> ex;
        ASSERT_EQ(S_OK, m->get_Extension1(ex.put()));
        EXPECT_EQ(S_OK, c.call(ex.get()));
        LONG n = -1;
        EXPECT_EQ(S_OK, m->get_NumSeries(&n));
        EXPECT_EQ(0, n);
    }
}

// The forecasts with given final values reach their compute class on a
// series without observations: the exponential smoothing repeats the final
// level, the linear regression continues intercept + slope x index.
TEST_F(ExtensionMembersTest, ZeroDemandForecastsRunOnASeriesWithoutObservations)
{
    Ref<ISeriesX> s;
    Ref<ISeriesXEx1> ex;
    series(s, ex, {});
    // The last argument 42.5 is repeated for each of the three periods, and method 5 is recorded.
    ASSERT_EQ(S_OK, ex->ForecastExponentialSmoothingZeroDemand(-2, 0.0, 3, 42.5));
    ASSERT_EQ(3, count(s.get()));
    for (LONG i = 0; i < 3; ++i) EXPECT_EQ(42.5, valueAt(s.get(), i)) << i;
    EXPECT_EQ(5, methodOf(s.get()));

    Ref<ISeriesX> t;
    Ref<ISeriesXEx1> tex;
    series(t, tex, {});
    // Slope 3.0 and intercept 1.0 over four periods give 1, 4, 7 and 10. The slope is also stored
    // as a statistic.
    ASSERT_EQ(S_OK, tex->ForecastLinearRegressionZeroDemand(-2, 0, 4, 3.0, 1.0));
    ASSERT_EQ(4, count(t.get()));
    for (LONG i = 0; i < 4; ++i) EXPECT_EQ(1.0 + 3.0 * i, valueAt(t.get(), i)) << i;
    double slope = 0.0;
    EXPECT_EQ(S_OK, t->get_Statistic(QD_LINEAR_REGRESSION_SLOPE, &slope));
    EXPECT_EQ(3.0, slope);

    // The parameters still go to the compute class: a negative number of
    // periods is refused and nothing is appended.
    Ref<ISeriesX> u;
    Ref<ISeriesXEx1> uex;
    series(u, uex, {});
    EXPECT_EQ(QD_E_REPORTED, uex->ForecastExponentialSmoothingZeroDemand(-2, 0.0, -1, 1.0));
    EXPECT_EQ(QD_E_REPORTED, uex->ForecastLinearRegressionZeroDemand(-2, 0, -1, 1.0, 1.0));
    // Neither refused call appended anything to the empty series.
    EXPECT_EQ(0, count(u.get()));
}

// Part of the regression readings: several series of dependence type
// dependent are refused with 3017 by the regressions themselves (and by
// their fallback), through MatrixX and MatrixXEx1 alike, and no method is
// recorded; with exactly one, both record method 11 on the matrix and on
// that series.
TEST_F(ExtensionMembersTest, SeveralDependentSeriesAreRefusedWith3017)
{
    // Three series of eight values each. The first `dependents` series are dependent and the rest
    // independent. For k = 0, j = 2: 1 + 2·1 + (2·2 mod 3) = 4.
    auto build = [this](Ref<IMatrixX>& m, int dependents) {
        create(CLSID_MatrixX, IID_IMatrixX, m);
        for (LONG k = 0; k < 3; ++k)
            for (int j = 0; j < 8; ++j)
                ASSERT_EQ(S_OK, m->AddObservation(k, 1.0 + j * (k + 1.0) + ((j * (k + 2)) % 3), nullptr, 1));
        for (LONG k = 0; k < 3; ++k) {
            Ref<ISeriesX> one;
            ASSERT_EQ(S_OK, m->get_Series(k, one.put()));
            ASSERT_EQ(S_OK, one->put_DependenceType(k < dependents ? QD_DEPENDENT : QD_INDEPENDENT));
        }
    };
    // Reads the method number recorded on the matrix itself.
    auto matrixMethod = [](IMatrixX* m) {
        short method = 0;
        EXPECT_EQ(S_OK, m->get_ForecastMethodNumber(&method));
        return method;
    };
    // Reads the method number recorded on series k of the matrix.
    auto seriesMethod = [](IMatrixX* m, LONG k) {
        Ref<ISeriesX> one;
        EXPECT_EQ(S_OK, m->get_Series(k, one.put()));
        return methodOf(one.get());
    };
    {
        Ref<IMatrixX> m;
        build(m, 2);
        // With two dependent series, both the MatrixX member and the MatrixXEx1 member report 3017
        // and record no method on the matrix or either dependent series.
        EXPECT_REPORTED(3017, m->ForecastMultipleRegression(-2, -1));
        EXPECT_EQ(-1, matrixMethod(m.get()));
        Ref<IMatrixXEx1> ex;
        ASSERT_EQ(S_OK, m->get_Extension1(ex.put()));
        EXPECT_REPORTED(3017, ex->ForecastMultipleRegressionEx(-2, -1, 1, 0, 0.0, 0, 0, 0));
        EXPECT_EQ(-1, matrixMethod(m.get()));
        EXPECT_EQ(-1, seriesMethod(m.get(), 0));
        EXPECT_EQ(-1, seriesMethod(m.get(), 1));
    }
    {
        Ref<IMatrixX> m;
        build(m, 1);
        // With one dependent series, method 11 is recorded on the matrix and on series 0. The
        // independent series 1 keeps -1.
        ASSERT_EQ(S_OK, m->ForecastMultipleRegression(-2, -1));
        EXPECT_EQ(11, matrixMethod(m.get()));
        EXPECT_EQ(11, seriesMethod(m.get(), 0));
        EXPECT_EQ(-1, seriesMethod(m.get(), 1));
    }
    {
        Ref<IMatrixX> m;
        build(m, 1);
        Ref<IMatrixXEx1> ex;
        ASSERT_EQ(S_OK, m->get_Extension1(ex.put()));
        // The same result through the extension member. Series 2 is independent and keeps -1.
        ASSERT_EQ(S_OK, ex->ForecastMultipleRegressionEx(-2, -1, 1, 0, 0.0, 0, 0, 0));
        EXPECT_EQ(11, matrixMethod(m.get()));
        EXPECT_EQ(11, seriesMethod(m.get(), 0));
        EXPECT_EQ(-1, seriesMethod(m.get(), 2));
    }
}

// The members both extensions share are written once: each still reports
// under its own class. Unbound, a computing member answers 3128 and an
// editing or array member 3, both naming the extension's own source file.
TEST_F(ExtensionMembersTest, ASharedMemberReportsUnderItsOwnClass)
{
    Ref<ISeriesXEx1> seriesAlone;
    create(CLSID_SeriesXEx1, IID_ISeriesXEx1, seriesAlone);
    Ref<IMatrixXEx1> matrixAlone;
    create(CLSID_MatrixXEx1, IID_IMatrixXEx1, matrixAlone);
    struct Case {
        const char* name;
        long code;
        std::function<HRESULT(ISeriesXEx1*)> onSeries;
        std::function<HRESULT(IMatrixXEx1*)> onMatrix;
    };
    // out receives array results. It is checked at the end to show the failed calls wrote nothing
    // into it. none is an empty argument variant.
    VARIANT out;
    VariantInit(&out);
    VARIANT none;
    VariantInit(&none);
    const Case cases[] = {
        {"Fourier", 3128, [](ISeriesXEx1* e) { return e->CalculateFourier(-2, -1); },
         [](IMatrixXEx1* e) { return e->CalculateFourier(-2, -1); }},
        {"Average", 3128, [](ISeriesXEx1* e) { return e->ForecastAverage(-2, -1, 1); },
         [](IMatrixXEx1* e) { return e->ForecastAverage(-2, -1, 1); }},
        {"smoothing with a final level", 3128,
         [](ISeriesXEx1* e) { return e->ForecastExponentialSmoothingZeroDemand(-2, 0.5, 1, 1.0); },
         [](IMatrixXEx1* e) { return e->ForecastExponentialSmoothingZeroDemand(-2, 0.5, 1, 1.0); }},
        {"uniform", 3128, [](ISeriesXEx1* e) { return e->GenerateRandomUniform(2, 0.0, 1.0); },
         [](IMatrixXEx1* e) { return e->GenerateRandomUniform(2, 0.0, 1.0); }},
        {"service level", 3128,
         [](ISeriesXEx1* e) { return e->CalculateSeviceLevelEx(-2, -1, 2.0, 10.0, XCalcLevel(2), 1, 1); },
         [](IMatrixXEx1* e) { return e->CalculateServiceLevelEx(-2, -1, 2.0, 10.0, XCalcLevel(2), 1, 1); }},
        {"linear regression", 3128, [](ISeriesXEx1* e) { return e->ForecastLinearRegressionEx(-2, -1, 1, 1, 0.0); },
         [](IMatrixXEx1* e) { return e->ForecastLinearRegression(-2, -1, 1, 1, 0.0); }},
        {"range", 3, [](ISeriesXEx1* e) { return e->RangeForecast(0, 0, 0, 0.0, 0, 0.0); },
         [](IMatrixXEx1* e) { return e->RangeForecast(0, 0, 0, 0.0, 0, 0.0); }},
        {"trend", 3, [](ISeriesXEx1* e) { return e->TrendAdjust(-2, -1, 1, 1.0, 1, 1.0); },
         [](IMatrixXEx1* e) { return e->TrendAdjust(-2, -1, 1, 1.0, 1, 1.0); }},
        {"index values", 3, [&](ISeriesXEx1* e) { return e->GetIndexValuesToArray(&out); },
         [&](IMatrixXEx1* e) { return e->GetIndexValuesToArray(&out); }},
        {"observation results", 3, [&](ISeriesXEx1* e) { return e->InputObsStatByArrary(-2, -1, 29, none); },
         [&](IMatrixXEx1* e) { return e->InputObsStatByArray(-2, -1, 29, none); }},
    };
    // Each case runs on both unbound extensions. The code must be the same on both, while the
    // reported file names each extension's own source.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QD_E_REPORTED, c.onSeries(seriesAlone.get()));
        ErrorReport report = lastError();
        EXPECT_EQ(c.code, reportedCode(report));
        EXPECT_EQ(L"ActiveX\\QDInterface\\SeriesXEx1", reportedFile(report));
        EXPECT_EQ(QD_E_REPORTED, c.onMatrix(matrixAlone.get()));
        report = lastError();
        EXPECT_EQ(c.code, reportedCode(report));
        EXPECT_EQ(L"ActiveX\\QDInterface\\MatrixXEx1", reportedFile(report));
    }
    // GetIndexValuesToArray failed on both extensions without writing into out.
    EXPECT_EQ(VT_EMPTY, out.vt);
}

// A double argument that becomes a stored value (a given final level,
// trend, slope or intercept, a ceiling or floor in force, the stock whose
// service level is stored) is refused with 3004 when it is NaN or +-Inf,
// and so is a finite one whose forecasts a double cannot hold, by both
// extensions: nothing is appended and no result changes. The same call
// with a finite argument succeeds.
TEST_F(ExtensionMembersTest, ArgumentsThatWouldStoreNonFiniteValuesAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<double> bad;
        double good;
        std::function<HRESULT(ISeriesXEx1*, double)> onSeries;
        std::function<HRESULT(IMatrixXEx1*, double)> onMatrix;
    };
    // Two indexes, matching the second argument 2 of the Holt-Winters cases.
    ArrayArgument indexes({0.5, 1.5});
    // Each case lists values that must be refused and one finite value that must succeed. For the
    // slope, 1e308 is refused because the fourth period needs 1 + 3·1e308, beyond the largest
    // double of about 1.797e308.
    const Case cases[] = {
        {"final level of smoothing", {nan, inf, -inf}, 2.0,
         [](ISeriesXEx1* e, double v) { return e->ForecastExponentialSmoothingZeroDemand(-2, 0.5, 2, v); },
         [](IMatrixXEx1* e, double v) { return e->ForecastExponentialSmoothingZeroDemand(-2, 0.5, 2, v); }},
        {"final level of smoothing, no period", {nan, inf}, 2.0,
         [](ISeriesXEx1* e, double v) { return e->ForecastExponentialSmoothingZeroDemand(-2, 0.5, 0, v); },
         [](IMatrixXEx1* e, double v) { return e->ForecastExponentialSmoothingZeroDemand(-2, 0.5, 0, v); }},
        {"slope", {nan, inf, -inf, 1e308}, 2.0,
         [](ISeriesXEx1* e, double v) { return e->ForecastLinearRegressionZeroDemand(-2, 0, 4, v, 1.0); },
         [](IMatrixXEx1* e, double v) { return e->ForecastLinearRegressionZeroDemand(-2, 0, 4, v, 1.0); }},
        {"intercept", {nan, inf, -inf}, 2.0,
         [](ISeriesXEx1* e, double v) { return e->ForecastLinearRegressionZeroDemand(-2, 0, 4, 1.0, v); },
         [](IMatrixXEx1* e, double v) { return e->ForecastLinearRegressionZeroDemand(-2, 0, 4, 1.0, v); }},
        {"intercept that carries the line beyond a double", {1.79e308}, -1.79e308,
         [](ISeriesXEx1* e, double v) { return e->ForecastLinearRegressionZeroDemand(-2, 0, 4, 1e307, v); },
         [](IMatrixXEx1* e, double v) { return e->ForecastLinearRegressionZeroDemand(-2, 0, 4, 1e307, v); }},
        {"coefficients, no period", {nan, -inf}, 2.0,
         [](ISeriesXEx1* e, double v) { return e->ForecastLinearRegressionZeroDemand(-2, 0, 0, v, v); },
         [](IMatrixXEx1* e, double v) { return e->ForecastLinearRegressionZeroDemand(-2, 0, 0, v, v); }},
        {"Holt-Winters level and trend, no period", {nan, inf, -inf}, 2.0,
         [&](ISeriesXEx1* e, double v) {
             return e->ForecastHoltWintersZeroDemand(-2, 2, 0, 0.0, 0.0, 0.0, 2, v, 0.0, indexes.v);
         },
         [&](IMatrixXEx1* e, double v) {
             return e->ForecastHoltWintersZeroDemand(-2, 2, 0, 0.0, 0.0, 0.0, 2, 1.0, v, indexes.v);
         }},
        {"ceiling in force", {nan, inf, -inf}, 5.0,
         [](ISeriesXEx1* e, double v) { return e->RangeForecast(0, 0, 1, v, 0, 0.0); },
         [](IMatrixXEx1* e, double v) { return e->RangeForecast(0, 0, 1, v, 0, 0.0); }},
        {"floor in force", {nan, inf, -inf}, 5.0,
         [](ISeriesXEx1* e, double v) { return e->RangeForecast(0, 1, 0, 0.0, 1, v); },
         [](IMatrixXEx1* e, double v) { return e->RangeForecast(0, 1, 0, 0.0, 1, v); }},
        {"stock, series level", {nan, inf, -inf}, 2.0,
         [](ISeriesXEx1* e, double v) { return e->CalculateSeviceLevelEx(-2, -1, 2.0, v, XCalcLevel(2), 1, 0); },
         [](IMatrixXEx1* e, double v) { return e->CalculateServiceLevelEx(-2, -1, 2.0, v, XCalcLevel(3), 1, 0); }},
        {"stock, observation level", {nan}, 2.0,
         [](ISeriesXEx1* e, double v) { return e->CalculateSeviceLevelEx(-2, -1, 2.0, v, XCalcLevel(1), 2, 0); },
         [](IMatrixXEx1* e, double v) { return e->CalculateServiceLevelEx(-2, -1, 2.0, v, XCalcLevel(1), 2, 0); }},
    };
    // Rising data with one observation each, used alone and as both matrix series, the second
    // doubled.
    const std::vector<double> data = {3.0, 5.0, 4.0, 6.0, 5.0, 7.0, 6.0, 8.0};
    // What a refused call must leave as it was: the observations with their
    // values and forecasts, and the stored results that these members write.
    auto state = [](ISeriesX* s) {
        std::vector<double> st;
        const LONG n = count(s);
        st.push_back(n);
        for (LONG i = 0; i < n; ++i) {
            st.push_back(valueAt(s, i));
            double f = -1.0;
            st.push_back(s->get_StatValueObs(i, 29, &f) == S_OK ? f : -1.0);
            st.push_back(s->get_StatValueObs(i, 31, &f) == S_OK ? f : -1.0);
        }
        for (short type : {2032, 2033, 2060, 2061, 2073}) {
            double r = -1.0;
            st.push_back(s->get_Statistic(type, &r) == S_OK ? r : -1.0);
        }
        return st;
    };
    // level 0 calls the series member and level 1 the matrix member. Each bad value gets freshly
    // built objects, so one refusal cannot affect the next.
    for (const Case& c : cases) {
        for (int level = 0; level < 2; ++level) {
            SCOPED_TRACE(std::string(c.name) + (level ? " (matrix)" : " (series)"));
            for (double bad : c.bad) {
                SCOPED_TRACE(bad);
                // A series with fitted values, alone or as series 1 of two.
                Ref<ISeriesX> s;
                Ref<ISeriesXEx1> ex;
                series(s, ex, data);
                Ref<IMatrixX> m;
                Ref<IMatrixXEx1> mex;
                Ref<ISeriesX> inMatrix;
                // Smoothing with 2 periods gives the standalone series stored results and
                // forecasts the snapshot can check.
                ASSERT_EQ(S_OK, s->ForecastExponentialSmoothing(0, 0.5, 2));
                if (level) {
                    create(CLSID_MatrixX, IID_IMatrixX, m);
                    for (LONG k = 0; k < 2; ++k)
                        for (double v : data) ASSERT_EQ(S_OK, m->AddObservation(k, v * (k + 1), nullptr, 1));
                    ASSERT_EQ(S_OK, m->get_Extension1(mex.put()));
                    ASSERT_EQ(S_OK, m->get_Series(1, inMatrix.put()));
                    // Both matrix series are smoothed without appended periods, so the watched
                    // series 1 has stored results too.
                    ASSERT_EQ(S_OK, inMatrix->ForecastExponentialSmoothing(0, 0.5, 0));
                    Ref<ISeriesX> first;
                    ASSERT_EQ(S_OK, m->get_Series(0, first.put()));
                    ASSERT_EQ(S_OK, first->ForecastExponentialSmoothing(0, 0.5, 0));
                }
                // The matrix case watches series 1 of the matrix, not the standalone series.
                ISeriesX* watched = level ? inMatrix.get() : s.get();
                const std::vector<double> before = state(watched);
                EXPECT_EQ(QD_E_REPORTED, level ? c.onMatrix(mex.get(), bad) : c.onSeries(ex.get(), bad));
                EXPECT_EQ(3004, reportedCode(lastError()));
                EXPECT_EQ(before, state(watched));
                // The finite call runs once per case and level, after the first bad value. The
                // later bad values skip it, since it would change the state they start from.
                if (bad != c.bad.front()) continue;
                // The same call with a finite argument.
                EXPECT_EQ(S_OK, level ? c.onMatrix(mex.get(), c.good) : c.onSeries(ex.get(), c.good));
            }
        }
    }
}
