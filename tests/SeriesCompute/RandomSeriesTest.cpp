// The random-series generators: values appended as computed observations,
// the published parameter checks plus every limit the numerical library
// would refuse (each with the generator's own code, and NaN failing every
// test), the scaling of the library's deviates, and the applier over a
// matrix.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ComputeTestSupport.h"
#include "Matrix/Matrix.h"
#include "Matrix/MatrixOpApplySeriesGenerateRandom.h"
#include "SeriesCompute/SeriesGenerateRandomBeta.h"
#include "SeriesCompute/SeriesGenerateRandomBinomial.h"
#include "SeriesCompute/SeriesGenerateRandomCauchy.h"
#include "SeriesCompute/SeriesGenerateRandomChiSquared.h"
#include "SeriesCompute/SeriesGenerateRandomExponential.h"
#include "SeriesCompute/SeriesGenerateRandomExponentialMix.h"
#include "SeriesCompute/SeriesGenerateRandomGamma.h"
#include "SeriesCompute/SeriesGenerateRandomGeometric.h"
#include "SeriesCompute/SeriesGenerateRandomHyperGeometric.h"
#include "SeriesCompute/SeriesGenerateRandomLogarithmic.h"
#include "SeriesCompute/SeriesGenerateRandomLognormal.h"
#include "SeriesCompute/SeriesGenerateRandomNegativeBinomial.h"
#include "SeriesCompute/SeriesGenerateRandomNormal.h"
#include "SeriesCompute/SeriesGenerateRandomPoisson.h"
#include "SeriesCompute/SeriesGenerateRandomStudentT.h"
#include "SeriesCompute/SeriesGenerateRandomTriangular.h"
#include "SeriesCompute/SeriesGenerateRandomUniform.h"
#include "SeriesCompute/SeriesGenerateRandomUniformDiscrete.h"
#include "SeriesCompute/SeriesGenerateRandomVonMises.h"
#include "SeriesCompute/SeriesGenerateRandomWeibull.h"
#include "Statistics/GeneratorCall.h"
#include "Statistics/RandomGenerators.h"
#include "Statistics/RandomUniform.h"

namespace {

// A quiet NaN makes every ordered comparison false, so a parameter check written as a range test
// refuses it whichever way the comparison is written.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// Infinity passes "greater than zero" checks, so cases with it show the generators test finiteness
// as well as sign.
const double kInf = std::numeric_limits<double>::infinity();

using Factory = std::function<std::unique_ptr<SeriesGenerateRandom>()>;

// Lets one table hold generators of different types and parameter lists; the generator is built
// only when the factory is called inside the test loop.
template <class G, class... Args>
Factory make(Args... args)
{
    // The capture copies the arguments, so each call of the factory constructs a fresh generator
    // with the same parameters, owned by the caller through the base class.
    return [=] { return std::unique_ptr<SeriesGenerateRandom>(new G(args...)); };
}

// A generator that must refuse with its code and append nothing.
struct RefusedCase {
    // Printed with every failure so a failing table row can be found.
    const char* label;
    Factory make;
    // Compared with the code carried by the thrown exception.
    std::int32_t code;
};

// Runs one refused case on a fresh empty series. Only an MVRBaseException is caught, so any other
// exception escapes and fails the enclosing test.
void expectRefused(const RefusedCase& c)
{
    Series t;
    try {
        c.make()->generate(t);
        // Reached only when generate returned; the row is marked failed but the emptiness check
        // below still runs.
        ADD_FAILURE() << c.label << ": no exception";
    } catch (const MVRBaseException& e) {
        EXPECT_EQ(c.code, e.code) << c.label;
    }
    // Checked whether or not the exception came, so a generator that throws after appending some
    // values is caught too.
    EXPECT_EQ(0, t.numObservations()) << c.label;
}

// Restarts the library's stream at a known state (after the generators'
// own once-per-process seeding has happened).
void restart(std::int32_t seed)
{
    Series s;
    // One draw makes the generators' own seeding run now; without it the first generator called
    // later in the test would seed the stream itself and overwrite the seed set below.
    SeriesGenerateRandomUniform(1, 0.0, 1.0).generate(s);
    stats_random_option(1);
    // Every caller calls this immediately before the draws it compares, so both sides start from
    // the same point of the stream.
    stats_set_random_seed(seed);
}

}  // namespace

// Ten supplied values, then five normal deviates: the earlier values must keep their value and
// origin, and the appended ones must be tagged as computed and described.
TEST(RandomSeries, AppendsComputedObservations)
{
    Series series;
    fillSeries(series, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    SeriesGenerateRandomNormal(5, 100.0, 2.0).generate(series);
    ASSERT_EQ(15, series.numObservations());
    for (std::int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(i + 1.0, series.observation(i).value);
        EXPECT_EQ(QD_SUPPLIED, series.observation(i).originType);
    }
    for (std::int32_t i = 10; i < 15; ++i) {
        EXPECT_EQ(QD_COMPUTED, series.observation(i).originType);
        EXPECT_EQ(std::string("Normal"), std::string(series.observation(i).description.data()));
        // The tolerance is ten standard deviations of 2, so a failure points at wrong scaling or
        // location rather than an unlucky draw.
        EXPECT_NEAR(100.0, series.observation(i).value, 20.0);
    }
    // The published names, misspelling included.
    struct Named {
        Factory make;
        const char* name;
    };
    // Each generator draws one value into an empty series, so observation 0 is the one it
    // appended.
    const Named names[] = {
        {make<SeriesGenerateRandomExponential>(1, 1.0), "Expenontial"},
        {make<SeriesGenerateRandomChiSquared>(1, 1.0), "Chi-Squared"},
        {make<SeriesGenerateRandomHyperGeometric>(1, 10, 10, 20), "HyperGeometric"},
        {make<SeriesGenerateRandomUniformDiscrete>(1, 0, 1), "UniformDiscrete"},
    };
    for (const Named& n : names) {
        Series s;
        n.make()->generate(s);
        EXPECT_EQ(std::string(n.name), std::string(s.observation(0).description.data()));
    }
}

// Every generator with the automation defaults: count values inside the
// distribution's support.
TEST(RandomSeries, DefaultsGiveValuesInTheSupport)
{
    // low and high are inclusive bounds; integral additionally requires every value to equal its
    // truncation.
    struct Case {
        const char* label;
        Factory make;
        double low, high;
        bool integral;
    };
    // The bounds are loose on purpose: Poisson with mean 1 is capped at 50, and von Mises at 3.15,
    // just beyond pi. For Cauchy and Student t with one degree of freedom the bounds are infinite,
    // so the range test only rejects NaN, for which both comparisons are false.
    const Case cases[] = {
        {"Normal", make<SeriesGenerateRandomNormal>(200, 0.0, 1.0), -10, 10, false},
        {"Binomial", make<SeriesGenerateRandomBinomial>(200, 10, 0.5), 0, 10, true},
        {"Geometric", make<SeriesGenerateRandomGeometric>(200, 0.5), 1, 100, true},
        {"HyperGeometric", make<SeriesGenerateRandomHyperGeometric>(200, 10, 10, 20), 0, 10, true},
        {"Logarithmic", make<SeriesGenerateRandomLogarithmic>(200, 0.5), 1, 100, true},
        {"NegativeBinomial", make<SeriesGenerateRandomNegativeBinomial>(200, 10.0, 0.5), 0, 200, true},
        {"Poisson", make<SeriesGenerateRandomPoisson>(200, 1.0), 0, 50, true},
        {"Beta", make<SeriesGenerateRandomBeta>(200, 1.0, 1.0), 0, 1, false},
        {"Cauchy", make<SeriesGenerateRandomCauchy>(200), -kInf, kInf, false},
        {"ChiSquared", make<SeriesGenerateRandomChiSquared>(200, 1.0), 0, 100, false},
        {"Exponential", make<SeriesGenerateRandomExponential>(200, 1.0), 0, 100, false},
        {"ExponentialMix", make<SeriesGenerateRandomExponentialMix>(200, 2.0, 1.0, 0.5), 0, 100, false},
        {"Gamma", make<SeriesGenerateRandomGamma>(200, 1.0, 1.0), 0, 100, false},
        {"Lognormal", make<SeriesGenerateRandomLognormal>(200, 0.0, 1.0), 0, 1e6, false},
        {"StudentT", make<SeriesGenerateRandomStudentT>(200, 1.0, 0.0, 1.0), -kInf, kInf, false},
        {"VonMises", make<SeriesGenerateRandomVonMises>(200, 1.0), -3.15, 3.15, false},
        {"Weibull", make<SeriesGenerateRandomWeibull>(200, 1.0, 1.0), 0, 100, false},
        {"Uniform", make<SeriesGenerateRandomUniform>(200, 0.0, 1.0), 0, 1, false},
        {"UniformDiscrete", make<SeriesGenerateRandomUniformDiscrete>(200, 0, 1), 0, 1, true},
        {"Triangular", make<SeriesGenerateRandomTriangular>(200, 0.0, 0.5, 1.0), 0, 1, false},
    };
    for (const Case& c : cases) {
        Series s;
        c.make()->generate(s);
        // ASSERT stops the test before the loop below would read observations that do not exist.
        ASSERT_EQ(200, s.numObservations()) << c.label;
        for (std::int32_t i = 0; i < 200; ++i) {
            const double v = s.observation(i).value;
            EXPECT_TRUE(v >= c.low && v <= c.high) << c.label << " " << v;
            if (c.integral) {
                // trunc(v) == v holds only for whole numbers; NaN fails it as well.
                EXPECT_EQ(std::trunc(v), v) << c.label;
            }
        }
    }
}

// The first failing check throws with its code and the generator's path;
// nothing is appended. Beside the published conditions: NaN, infinities,
// and the values the library refuses.
TEST(RandomSeries, RefusedParameters)
{
    struct Case {
        const char* label;
        Factory make;
        std::int32_t code;
        // Either the shared base pointer or the suffix that is appended to the generator path
        // prefix.
        const char* path;
    };
    // The count check is shared by every generator and reports this path instead of the
    // generator's own.
    const char* const base = "INCLUDE\\SeriesCompute/SeriesCompute";
    // Some rows follow from arithmetic. A standard deviation of 1e200 has a variance of 1e400,
    // which overflows, and 1e-200 gives 1e-400, which underflows to 0. 1e-50 becomes 0 in single
    // precision. The discrete span from -2^31 to 2^31 - 1 holds 2^32 values. 1e-17 lies below
    // double epsilon, about 2.2e-16. A Student t sd of 1e-9 has a variance of 1e-18. For von
    // Mises, 1.000001e12 lies just above the 1e12 that EdgesThatPass accepts.
    const Case cases[] = {
        {"count 0", make<SeriesGenerateRandomNormal>(0, 0.0, 1.0), 3119, base},
        {"count -3", make<SeriesGenerateRandomCauchy>(-3), 3119, base},
        {"normal sd 0", make<SeriesGenerateRandomNormal>(1, 0.0, 0.0), 3120, "Normal"},
        {"normal sd NaN", make<SeriesGenerateRandomNormal>(1, 0.0, kNaN), 3120, "Normal"},
        {"normal sd Inf", make<SeriesGenerateRandomNormal>(1, 0.0, kInf), 3120, "Normal"},
        {"normal variance overflows", make<SeriesGenerateRandomNormal>(1, 0.0, 1e200), 3120, "Normal"},
        {"normal variance underflows", make<SeriesGenerateRandomNormal>(1, 0.0, 1e-200), 3120, "Normal"},
        {"binomial n 0", make<SeriesGenerateRandomBinomial>(1, 0, 0.5), 3123, "Binomial"},
        {"binomial p 1", make<SeriesGenerateRandomBinomial>(1, 10, 1.0), 3122, "Binomial"},
        {"binomial p NaN", make<SeriesGenerateRandomBinomial>(1, 10, kNaN), 3122, "Binomial"},
        {"geometric p 0", make<SeriesGenerateRandomGeometric>(1, 0.0), 3122, "Geometric"},
        {"hyper n 0", make<SeriesGenerateRandomHyperGeometric>(1, 0, 5, 10), 3124, "HyperGeometric"},
        {"hyper m 0", make<SeriesGenerateRandomHyperGeometric>(1, 5, 0, 10), 3125, "HyperGeometric"},
        {"hyper l = n", make<SeriesGenerateRandomHyperGeometric>(1, 10, 5, 10), 3126, "HyperGeometric"},
        {"hyper l = m", make<SeriesGenerateRandomHyperGeometric>(1, 5, 10, 10), 3126, "HyperGeometric"},
        {"logarithmic a 1", make<SeriesGenerateRandomLogarithmic>(1, 1.0), 3127, "Logarithmic"},
        {"negbin r NaN", make<SeriesGenerateRandomNegativeBinomial>(1, kNaN, 0.5), 3129, "NegativeBinomial"},
        {"negbin p below eps", make<SeriesGenerateRandomNegativeBinomial>(1, 2.0, 1e-17), 3122, "NegativeBinomial"},
        {"poisson 0", make<SeriesGenerateRandomPoisson>(1, 0.0), 3130, "Poisson"},
        {"poisson 2^31", make<SeriesGenerateRandomPoisson>(1, 2147483648.0), 3130, "Poisson"},
        {"poisson float 0", make<SeriesGenerateRandomPoisson>(1, 1e-50), 3130, "Poisson"},
        {"poisson NaN", make<SeriesGenerateRandomPoisson>(1, kNaN), 3130, "Poisson"},
        {"beta p 0", make<SeriesGenerateRandomBeta>(1, 0.0, 1.0), 3131, "Beta"},
        {"beta q Inf", make<SeriesGenerateRandomBeta>(1, 1.0, kInf), 3132, "Beta"},
        {"chi df NaN", make<SeriesGenerateRandomChiSquared>(1, kNaN), 3133, "ChiSquared"},
        {"mix theta1 0", make<SeriesGenerateRandomExponentialMix>(1, 0.0, 1.0, 0.5), 3134, "ExponentialMix"},
        {"mix theta2 > theta1", make<SeriesGenerateRandomExponentialMix>(1, 1.0, 2.0, 0.5), 3135, "ExponentialMix"},
        {"mix p 2.5", make<SeriesGenerateRandomExponentialMix>(1, 2.0, 1.0, 2.5), 3136, "ExponentialMix"},
        {"mix p NaN", make<SeriesGenerateRandomExponentialMix>(1, 2.0, 2.0, kNaN), 3136, "ExponentialMix"},
        {"gamma alpha NaN", make<SeriesGenerateRandomGamma>(1, kNaN, 1.0), 3137, "Gamma"},
        {"gamma beta 0", make<SeriesGenerateRandomGamma>(1, 1.0, 0.0), 3138, "Gamma"},
        {"lognormal sd 0", make<SeriesGenerateRandomLognormal>(1, 0.0, 0.0), 3120, "Lognormal"},
        {"t df 0", make<SeriesGenerateRandomStudentT>(1, 0.0, 0.0, 1.0), 3139, "StudentT"},
        {"t df below eps", make<SeriesGenerateRandomStudentT>(1, 1e-17, 0.0, 1.0), 3139, "StudentT"},
        {"t sd 0", make<SeriesGenerateRandomStudentT>(1, 3.0, 0.0, 0.0), 3120, "StudentT"},
        {"t variance below eps", make<SeriesGenerateRandomStudentT>(1, 3.0, 0.0, 1e-9), 3120, "StudentT"},
        {"von Mises 0", make<SeriesGenerateRandomVonMises>(1, 0.0), 3140, "VonMises"},
        {"von Mises 1e-9", make<SeriesGenerateRandomVonMises>(1, 1e-9), 3140, "VonMises"},
        // Concentrations the rejection method cannot draw from (it would never end).
        {"von Mises 1e300", make<SeriesGenerateRandomVonMises>(1, 1e300), 3140, "VonMises"},
        {"von Mises 1e16", make<SeriesGenerateRandomVonMises>(1, 1e16), 3140, "VonMises"},
        {"von Mises above 1e12", make<SeriesGenerateRandomVonMises>(1, 1.000001e12), 3140, "VonMises"},
        {"Weibull alpha NaN", make<SeriesGenerateRandomWeibull>(1, kNaN, 1.0), 3141, "Weibull"},
        {"Weibull beta 0", make<SeriesGenerateRandomWeibull>(1, 1.0, 0.0), 3142, "Weibull"},
        {"uniform min > max", make<SeriesGenerateRandomUniform>(1, 2.0, 1.0), 3143, "Uniform"},
        {"uniform NaN", make<SeriesGenerateRandomUniform>(1, kNaN, 1.0), 3143, "Uniform"},
        {"discrete min > max", make<SeriesGenerateRandomUniformDiscrete>(1, 2, 1), 3143, "UniformDiscrete"},
        {"discrete span 2^32", make<SeriesGenerateRandomUniformDiscrete>(1, -2147483647 - 1, 2147483647), 3143,
         "UniformDiscrete"},
        {"triangular", make<SeriesGenerateRandomTriangular>(1, 0.0, 2.0, 1.0), 3144, "Triangular"},
        {"triangular NaN", make<SeriesGenerateRandomTriangular>(1, 0.0, kNaN, 1.0), 3144, "Triangular"},
    };
    for (const Case& c : cases) {
        Series s;
        // The one supplied value lets the count check below prove that nothing was appended after
        // it.
        fillSeries(s, {1.0});
        try {
            c.make()->generate(s);
            ADD_FAILURE() << c.label << ": no exception";
        } catch (const MVRBaseException& e) {
            EXPECT_EQ(c.code, e.code) << c.label;
            const std::string expected =
                c.path == base ? std::string(base) : std::string("Libraries\\SeriesCompute\\SeriesGenerateRandom") + c.path;
            EXPECT_EQ(expected, pathOf(e)) << c.label;
        }
        // The supplied value is kept and no deviate follows it.
        EXPECT_EQ(1, s.numObservations()) << c.label;
    }
}

// Every real generator with hostile parameters: it appends only finite
// values, or appends nothing and throws one of its own codes (never the
// unforeseen failure 999, never a value that is not a number).
TEST(RandomSeries, HostileParametersGiveFiniteValuesOrTheirOwnCode)
{
    // The largest finite double; with -big and ±1e308 it probes overflow in any scaling done on
    // the parameters.
    const double big = std::numeric_limits<double>::max();
    // 5e-324 is the smallest positive subnormal double; 0.3, 1.0 and 2.0 are ordinary values that
    // can still be illegal for a given position.
    const std::vector<double> hostile = {kNaN, kInf, -kInf, 0.0, -1.0, 5e-324, 1e-300, 0.3, 1.0, 2.0,
                                         1e12, 1e18, 1e20, 1e50, 1e100, 1e300, big, -big, -1e308, 1e308};
    using Maker = std::function<std::unique_ptr<SeriesGenerateRandom>(const std::vector<double>&)>;
    struct Generator {
        const char* label;
        // Parameters that pass, used for every position that is not being probed.
        std::vector<double> typical;
        // The only codes a refusal of this generator may carry.
        std::vector<std::int32_t> codes;
        Maker make;
    };
    // Generic lambda: each concrete generator pointer converts to the owning base pointer, so
    // every maker has the same return type.
    auto own = [](auto* g) { return std::unique_ptr<SeriesGenerateRandom>(g); };
    // Every maker asks for 5 values, which is the count the run lambda expects.
    const Generator generators[] = {
        {"Normal", {0.0, 1.0}, {3120}, [&](const std::vector<double>& a) { return own(new SeriesGenerateRandomNormal(5, a[0], a[1])); }},
        {"Beta", {2.0, 3.0}, {3131, 3132}, [&](const std::vector<double>& a) { return own(new SeriesGenerateRandomBeta(5, a[0], a[1])); }},
        {"ChiSquared", {3.0}, {3133}, [&](const std::vector<double>& a) { return own(new SeriesGenerateRandomChiSquared(5, a[0])); }},
        {"Exponential", {2.0}, {3120}, [&](const std::vector<double>& a) { return own(new SeriesGenerateRandomExponential(5, a[0])); }},
        {"ExponentialMix", {2.0, 1.0, 0.5}, {3134, 3135, 3136},
         [&](const std::vector<double>& a) { return own(new SeriesGenerateRandomExponentialMix(5, a[0], a[1], a[2])); }},
        {"Gamma", {2.0, 1.0}, {3137, 3138}, [&](const std::vector<double>& a) { return own(new SeriesGenerateRandomGamma(5, a[0], a[1])); }},
        {"Lognormal", {0.0, 1.0}, {3120}, [&](const std::vector<double>& a) { return own(new SeriesGenerateRandomLognormal(5, a[0], a[1])); }},
        {"StudentT", {3.0, 0.0, 1.0}, {3139, 3120},
         [&](const std::vector<double>& a) { return own(new SeriesGenerateRandomStudentT(5, a[0], a[1], a[2])); }},
        {"VonMises", {1.0}, {3140}, [&](const std::vector<double>& a) { return own(new SeriesGenerateRandomVonMises(5, a[0])); }},
        {"Weibull", {2.0, 1.0}, {3141, 3142}, [&](const std::vector<double>& a) { return own(new SeriesGenerateRandomWeibull(5, a[0], a[1])); }},
        {"Uniform", {0.0, 1.0}, {3143}, [&](const std::vector<double>& a) { return own(new SeriesGenerateRandomUniform(5, a[0], a[1])); }},
        {"Triangular", {0.0, 0.5, 1.0}, {3144},
         [&](const std::vector<double>& a) { return own(new SeriesGenerateRandomTriangular(5, a[0], a[1], a[2])); }},
        {"NegativeBinomial", {10.0, 0.5}, {3129, 3122},
         [&](const std::vector<double>& a) { return own(new SeriesGenerateRandomNegativeBinomial(5, a[0], a[1])); }},
        {"Poisson", {3.0}, {3130}, [&](const std::vector<double>& a) { return own(new SeriesGenerateRandomPoisson(5, a[0])); }},
    };
    // Either the generator throws one of its own codes and appends nothing, or it appends exactly
    // 5 finite values; any other outcome is a failure.
    auto run = [](const Generator& g, const std::vector<double>& a) {
        std::string label = g.label;
        // std::to_string prints six decimals, so tiny parameters such as 1e-300 appear as 0.000000
        // in the label.
        for (double v : a) label += " " + std::to_string(v);
        Series s;
        try {
            g.make(a)->generate(s);
        } catch (const MVRBaseException& e) {
            bool known = false;
            // known becomes true as soon as any listed code matches.
            for (std::int32_t c : g.codes) known = known || c == e.code;
            EXPECT_TRUE(known) << label << ": " << e.code;
            EXPECT_EQ(0, s.numObservations()) << label;
            // A refusal is fully checked here; the value checks below apply only to a returned
            // call.
            return;
        }
        ASSERT_EQ(5, s.numObservations()) << label;
        for (std::int32_t i = 0; i < 5; ++i) EXPECT_TRUE(std::isfinite(s.observation(i).value)) << label;
    };
    // For each generator, each position gets each hostile value in turn, then all positions get
    // the same value. For Normal's two parameters that is 2 × 20 + 20 = 60 runs.
    for (const Generator& g : generators) {
        for (std::size_t j = 0; j < g.typical.size(); ++j)
            for (double h : hostile) {
                std::vector<double> a = g.typical;
                a[j] = h;
                run(g, a);
            }
        for (double h : hostile) run(g, std::vector<double>(g.typical.size(), h));
    }
}

// The reported parameters, with what they give now.
TEST(RandomSeries, ReportedParametersGiveTheirValuesOrTheirOwnCode)
{
    Series s;
    // The width 1e308 - (-1e308) = 2e308 exceeds the largest double, so a plain min + width × u
    // would be infinite; the values must still stay within the bounds checked below.
    SeriesGenerateRandomUniform(50, -1e308, 1e308).generate(s);
    SeriesGenerateRandomTriangular(50, -1e308, 0.0, 1e308).generate(s);
    // The mode equals the upper end, and both ends are near the largest double.
    SeriesGenerateRandomTriangular(50, -1.7e308, 1.7e308, 1.7e308).generate(s);
    // All 150 values from the three calls above lie in the series in order.
    for (std::int32_t i = 0; i < 150; ++i) {
        const double v = s.observation(i).value;
        EXPECT_TRUE(v >= -1.7e308 && v <= 1.7e308) << i << ": " << v;
    }
    // Both halves of the range are reached.
    int negative = 0;
    // Only the first 50 values, the uniform ones, are counted. A share of negatives between 5 and
    // 45 shows that both halves of the range are drawn.
    for (std::int32_t i = 0; i < 50; ++i) negative += s.observation(i).value < 0.0;
    EXPECT_GT(negative, 5);
    EXPECT_LT(negative, 45);
    SeriesGenerateRandomGamma(3, 1e50, 1.0).generate(s);
    SeriesGenerateRandomGamma(3, 1e300, 1.0).generate(s);
    SeriesGenerateRandomChiSquared(3, 1e100).generate(s);
    SeriesGenerateRandomBeta(1, 2.0, std::numeric_limits<double>::max()).generate(s);
    // Indices follow the append order: 150–152 are gamma 1e50, 153–155 gamma 1e300, 156–158
    // chi-squared 1e100, and 159 the single beta value.
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(1e50, s.observation(150 + i).value);
        EXPECT_EQ(1e300, s.observation(153 + i).value);
        EXPECT_EQ(1e100, s.observation(156 + i).value);
    }
    // Beta(2, max) must give exactly 2^-53.
    EXPECT_EQ(std::ldexp(1.0, -53), s.observation(159).value);
    const RefusedCase refused[] = {
        {"beta 1e18 2", make<SeriesGenerateRandomBeta>(2, 1e18, 2.0), 3131},
        {"chi-squared 5e-324", make<SeriesGenerateRandomChiSquared>(3, 5e-324), 3133},
        {"gamma overflowing scale", make<SeriesGenerateRandomGamma>(3, 1e300, 1e10), 3138},
        {"exponential mean NaN", make<SeriesGenerateRandomExponential>(3, kNaN), 3120},
        {"normal mean Inf", make<SeriesGenerateRandomNormal>(3, kInf, 1.0), 3120},
    };
    for (const RefusedCase& c : refused) expectRefused(c);
}

// Limits that pass: the published edges and the largest discrete span.
TEST(RandomSeries, EdgesThatPass)
{
    Series s;
    // Here the third argument is 11, one above the first, 10; hyper l = n, with 10 and 10, is
    // refused.
    SeriesGenerateRandomHyperGeometric(3, 10, 5, 11).generate(s);
    SeriesGenerateRandomExponentialMix(3, 2.0, 2.0, 1e6).generate(s);  // equal means: any p >= 0
    // The first six values come from the two calls above, so the exponential ones sit at indices 6
    // to 8.
    SeriesGenerateRandomExponential(3, -2.0).generate(s);               // a negative mean gives negative values
    for (std::int32_t i = 6; i < 9; ++i)
        EXPECT_LT(s.observation(i).value, 0.0);
    // From -1073741824 to 1073741822 there are 1073741822 + 1073741824 + 1 = 2147483647 values,
    // the largest span that passes; the refused span has 2^32.
    SeriesGenerateRandomUniformDiscrete(50, -1073741824, 1073741822).generate(s);  // span 2^31 - 1
    for (std::int32_t i = 9; i < 59; ++i) {
        EXPECT_GE(s.observation(i).value, -1073741824.0);
        EXPECT_LE(s.observation(i).value, 1073741822.0);
    }
    // Degenerate ranges with equal ends must repeat that end exactly: indices 59–63 hold 7 and
    // 64–68 hold 3.5.
    SeriesGenerateRandomUniformDiscrete(5, 7, 7).generate(s);
    SeriesGenerateRandomUniform(5, 3.5, 3.5).generate(s);
    for (std::int32_t i = 59; i < 64; ++i)
        EXPECT_EQ(7.0, s.observation(i).value);
    for (std::int32_t i = 64; i < 69; ++i)
        EXPECT_EQ(3.5, s.observation(i).value);
    // r = 1e6 and p = 0.999 give 1e6 × 0.999 / 0.001 ≈ 1e9. Only the count, 69 + 5 = 74, is
    // checked.
    SeriesGenerateRandomNegativeBinomial(5, 1e6, 0.999).generate(s);  // Poisson means near 1e9
    EXPECT_EQ(74, s.numObservations());
    // The largest von Mises concentration: deviates within a few 1e-6 of 0.
    SeriesGenerateRandomVonMises(20, 1e12).generate(s);
    ASSERT_EQ(74 + 20, s.numObservations());
    // The loop runs to the current count, so it covers exactly the 20 von Mises values.
    for (std::int32_t i = 74; i < s.numObservations(); ++i)
        EXPECT_LT(std::fabs(s.observation(i).value), 1e-4);
}

// The scaling of the library's deviates, against the library itself from
// the same point of the stream.
TEST(RandomSeries, ScalesTheLibraryDeviates)
{
    const int n = 20;
    std::vector<double> u(n), e(n), g(n), t(n);
    // Each library array is drawn from the same restarted point, so u, e and g hold the deviates
    // that the generators will see.
    restart(777);
    stats_d_random_uniform(n, STATS_OPT_RETURN_USER, u.data(), 0);
    restart(777);
    stats_d_random_exponential(n, STATS_OPT_RETURN_USER, e.data(), 0);
    restart(777);
    stats_d_random_gamma(n, 2.5, STATS_OPT_RETURN_USER, g.data(), 0);
    struct Case {
        const char* label;
        Factory make;
        // The value expected at index i, built from the raw library deviate.
        std::function<double(int)> expected;
    };
    // Triangular on [0, 4] with mode 1 switches at (1 - 0) / (4 - 0) = 0.25. At u = 0.25 both
    // branches give 1, the mode. The discrete case maps u into 1 to 7 by trunc(u × 7 + 1), then
    // shifts by 4 to -3 to 3; u = 0.5 gives trunc(4.5) - 4 = 0.
    const Case cases[] = {
        {"uniform", make<SeriesGenerateRandomUniform>(n, 2.0, 5.0), [&](int i) { return 2.0 + 3.0 * u[i]; }},
        {"exponential", make<SeriesGenerateRandomExponential>(n, 4.0), [&](int i) { return 4.0 * e[i]; }},
        {"gamma", make<SeriesGenerateRandomGamma>(n, 2.5, 3.0), [&](int i) { return 3.0 * g[i]; }},
        {"triangular c = 0", make<SeriesGenerateRandomTriangular>(n, 1.0, 1.0, 3.0),
         [&](int i) { return 3.0 - 2.0 * std::sqrt(1.0 - u[i]); }},
        {"triangular c = 1", make<SeriesGenerateRandomTriangular>(n, 1.0, 3.0, 3.0),
         [&](int i) { return 1.0 + 2.0 * std::sqrt(u[i]); }},
        {"triangular", make<SeriesGenerateRandomTriangular>(n, 0.0, 1.0, 4.0),
         [&](int i) { return u[i] <= 0.25 ? std::sqrt(u[i] / 0.25) : 4.0 - 3.0 * std::sqrt((1.0 - u[i]) / 0.75); }},
        {"uniform discrete", make<SeriesGenerateRandomUniformDiscrete>(n, -3, 3),
         [&](int i) { return std::trunc(u[i] * 7 + 1.0) - 4.0; }},
    };
    for (const Case& c : cases) {
        Series s;
        const auto generator = c.make();
        // The restart sits between construction and generate, so the generator's draws start where
        // the library arrays started.
        restart(777);
        generator->generate(s);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, room for rounding in the scaling.
        for (int i = 0; i < n; ++i)
            EXPECT_DOUBLE_EQ(c.expected(i), s.observation(i).value) << c.label << " " << i;
    }
}

// Over a matrix each series receives its own run from the one stream.
TEST(RandomSeries, MatrixApplierGivesEverySeriesItsOwnRun)
{
    Matrix matrix;
    // Both series start empty, so each holds only the values the applier appends.
    matrix.addSeries(Series());
    matrix.addSeries(Series());
    SeriesGenerateRandomUniform generator(4, 0.0, 1.0);
    restart(31);
    std::vector<double> u(8);
    // Eight deviates: four for each series.
    stats_d_random_uniform(8, STATS_OPT_RETURN_USER, u.data(), 0);
    restart(31);
    MatrixOpApplySeriesGenerateRandom op(generator);
    op.apply(matrix);
    // Series j must hold u[4j] to u[4j + 3]: the second series continues the stream where the
    // first stopped instead of restarting it.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(u[static_cast<std::size_t>(4 * j + i)], matrix.series(j).observation(i).value);
}

// A generator whose draws fail now and then (deviates beyond the doubles)
// run over a matrix of three series of 24 values: when a later series'
// draw fails, what the earlier series received is taken back, so the
// matrix keeps its shape and values (the earlier series kept their
// appended observation and the matrix was no longer rectangular). Each
// generator fails, from some seeds, after a series before it succeeded.
TEST(RandomSeries, FailedMatrixRunLeavesTheMatrixAsItWas)
{
    // Scales near the largest double make some deviates overflow; each generator draws one value
    // per series.
    const std::pair<const char*, Factory> generators[] = {
        {"Lognormal", make<SeriesGenerateRandomLognormal>(1, 0.0, 1.797e308)},
        {"Weibull", make<SeriesGenerateRandomWeibull>(1, 1.0, 1e308)},
        {"Exponential", make<SeriesGenerateRandomExponential>(1, 1e308)},
        {"ExponentialMix", make<SeriesGenerateRandomExponentialMix>(1, 1e308, 1.0, 0.5)},
    };
    // Distinct per series and index; series 2, index 5 holds 205, so a value moved between series
    // would be seen.
    auto value = [](std::int32_t j, std::int32_t i) { return 100.0 * j + i; };
    for (const auto& g : generators) {
        std::int32_t laterFailures = 0;
        // The largest seed, 12345 + 59 × 35791393 = 2111704532, stays below 2^31 - 1.
        for (std::int32_t k = 0; k < 60; ++k) {
            // Seeds spread over the generator's range (small seeds start
            // their streams alike).
            const std::int32_t seed = 12345 + k * 35791393;
            // Whether the first series' draw succeeds from this seed.
            restart(seed);
            // Probe: whether the first series' draw succeeds when it starts from this seed.
            Series first;
            bool firstDrawn = true;
            try {
                g.second()->generate(first);
            } catch (const MVRBaseException&) {
                firstDrawn = false;
            }
            Matrix matrix;
            for (std::int32_t j = 0; j < 3; ++j) {
                Series s;
                for (std::int32_t i = 0; i < 24; ++i)
                    s.addObservation(value(j, i), QD_SUPPLIED, FdCString());
                matrix.addSeries(s);
            }
            // Same seed again, so the matrix's first series sees the same draw as the probe.
            restart(seed);
            std::unique_ptr<SeriesGenerateRandom> generator = g.second();
            MatrixOpApplySeriesGenerateRandom op(*generator);
            try {
                op.apply(matrix);
                // A run that succeeds leaves nothing to check for this seed.
                continue;
            } catch (const MVRBaseException&) {
            }
            // Counted only when the probe succeeded, so the failure came from a later series after
            // an earlier one had received its value.
            laterFailures += firstDrawn;
            for (std::int32_t j = 0; j < 3; ++j) {
                const std::int32_t n = matrix.series(j).numObservations();
                EXPECT_EQ(24, n) << g.first << " seed " << seed << " series " << j;
                // With the wrong count the value loop would read past the series, so it is
                // skipped; the count failure is already recorded.
                if (n != 24)
                    continue;
                for (std::int32_t i = 0; i < 24; ++i)
                    EXPECT_EQ(value(j, i), matrix.series(j).observation(i).value) << g.first << " " << j << " " << i;
            }
            EXPECT_TRUE(matrix.isRectangular()) << g.first;
        }
        // Without a single such seed among the 60, the restore path would go untested and the test
        // would pass vacuously.
        EXPECT_GT(laterFailures, 0) << g.first;
    }
}

// Integer deviates beyond 2^31 - 1 were cut to 2147483647 and stored as if
// drawn (Poisson theta 2147483000 for 88 of 200 deviates, geometric
// p = 1e-300 and negative binomial r = 1e300 for every one), and a Poisson
// theta that rounds to 2^31 in single precision gave 999. Parameters whose
// deviates can leave the 32-bit range are refused with their own codes,
// before anything is appended; those just inside pass with every deviate
// below the limit.
TEST(RandomSeries, IntegerDeviatesThatWouldLeaveTheIntegersAreRefused)
{
    // Every row asks for 200 deviates, so a limit crossed by only some of them is still reached
    // before the refusal is checked.
    const RefusedCase refused[] = {
        {"poisson rounds to 2^31", make<SeriesGenerateRandomPoisson>(200, 2147483600.0), 3130},
        {"poisson 2147483000", make<SeriesGenerateRandomPoisson>(200, 2147483000.0), 3130},
        {"poisson 2147000000", make<SeriesGenerateRandomPoisson>(200, 2147000000.0), 3130},
        {"geometric 1e-300", make<SeriesGenerateRandomGeometric>(200, 1e-300), 3122},
        {"geometric 1e-9", make<SeriesGenerateRandomGeometric>(200, 1e-9), 3122},
        {"logarithmic 1 - 1e-12", make<SeriesGenerateRandomLogarithmic>(200, 1.0 - 1e-12), 3127},
        {"negative binomial r 1e300", make<SeriesGenerateRandomNegativeBinomial>(200, 1e300, 0.5), 3129},
        {"negative binomial r 1e9 p 0.999999", make<SeriesGenerateRandomNegativeBinomial>(200, 1e9, 0.999999), 3129},
        {"negative binomial r 0.01 p 1 - 1e-9", make<SeriesGenerateRandomNegativeBinomial>(200, 0.01, 1.0 - 1e-9), 3129},
    };
    for (const RefusedCase& c : refused) expectRefused(c);
    // Parameters just inside the limits: they must pass and produce every deviate.
    const std::pair<const char*, Factory> inside[] = {
        {"poisson 2e9", make<SeriesGenerateRandomPoisson>(200, 2e9)},
        {"geometric 2e-8", make<SeriesGenerateRandomGeometric>(200, 2e-8)},
        {"logarithmic 1 - 1e-7", make<SeriesGenerateRandomLogarithmic>(200, 1.0 - 1e-7)},
        {"negative binomial r 1e6 p 0.999", make<SeriesGenerateRandomNegativeBinomial>(200, 1e6, 0.999)},
    };
    for (const auto& c : inside) {
        Series t;
        c.second()->generate(t);
        ASSERT_EQ(200, t.numObservations()) << c.first;
        // Strictly below 2147483647, so a deviate cut to exactly that value counts as a failure.
        for (std::int32_t i = 0; i < 200; ++i) EXPECT_LT(t.observation(i).value, 2147483647.0) << c.first;
    }
}
