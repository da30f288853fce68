// Every generator called with hostile parameters (NaN, infinities, zeros,
// subnormals, the largest doubles, integer limits, and the sizes at which
// the methods' constants stop being numbers): every call returns, and either
// stores only finite deviates inside the distribution's support or refuses
// with one of the generator's own codes. A call that never returns fails the
// test by its time limit.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Statistics/ErrorStack.h"
#include "Statistics/GeneratorCall.h"
#include "Statistics/MultivariateNormal.h"
#include "Statistics/RandomGenerators.h"
#include "Statistics/RandomUniform.h"
#include "StatsTestSupport.h"

namespace {

const std::int32_t R = STATS_OPT_RETURN_USER;
// Used both as a hostile parameter and as the fill of every real buffer. A slot the generator
// never writes stays NaN, and NaN fails every support predicate below.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// This is the von Mises bound. A deviate exactly at plus or minus this value still passes, because
// that predicate compares with <=.
const double kPi = 3.141592653589793;
// Where the library cut integer deviates that left the 32-bit range.
const double kCutToIntegers = 2147483647.0;

// Twenty-three values. Each one replaces a single typical parameter in turn and, for generators
// with more than one parameter, all of them at once. 5e-324 and -5e-324 are the smallest
// subnormals and 1e-320 is another subnormal.
const std::vector<double> kHostile = {kNaN, kInf, -kInf, 0.0, -1.0, 5e-324, -5e-324, 1e-320, DBL_MIN, 1e-300,
                                      1e-18, 7e-9, 0.3, 0.5, 1.0, 2.0, 1e12, 1e18, 1e20, 1e50, 1e300, DBL_MAX,
                                      -DBL_MAX};
// Used only in the integer-parameter and multivariate tests: as binomial trials, as the uniform
// discrete range, as both later hypergeometric arguments, and as sizes.
const std::vector<std::int32_t> kHostileInt = {INT_MIN, -1, 0, 1, 2, 1000, INT_MAX};

// One row per generator. It carries the typical parameters the hostile values are swapped into,
// the refusal codes allowed for it, which buffer receives its deviates, and the predicate each
// delivered deviate must satisfy.
struct Generator {
    const char* name;
    std::vector<double> typical;  // parameters that draw without trouble
    // These are the codes a refusal may carry. expectSound also accepts 603 for every generator,
    // so that code is not listed here.
    std::vector<std::int32_t> codes;
    // Selects whether expectSound reads deviates from the integer buffer k or from the real buffer
    // x.
    bool integer;
    // Both buffers are always passed. Each lambda writes into the one its generator fills and
    // ignores the other.
    std::function<void(int n, const std::vector<double>& a, double* x, std::int32_t* k)> call;
    // Integer deviates are widened to double before this predicate sees them, so one signature
    // serves both kinds.
    std::function<bool(double)> inSupport;
};

// Used for generators whose support is the whole real line. It still rejects NaN and both
// infinities.
bool anyFinite(double v) { return std::isfinite(v); }
bool nonNegative(double v) { return std::isfinite(v) && v >= 0.0; }

// Rebuilt on each call. Cauchy, exponential and uniform have an empty typical vector, so the
// parameter loops skip them and they only meet the hostile values of n.
std::vector<Generator> realGenerators() {
    return {
        {"normal", {0.0, 1.0}, {20457}, false,
         [](int n, const std::vector<double>& a, double* x, std::int32_t*) {
             stats_d_random_normal(n, STATS_OPT_MEAN, a[0], STATS_OPT_VARIANCE, a[1], R, x, 0);
         }, anyFinite},
        {"normal accept-reject", {0.0, 1.0}, {20457}, false,
         [](int n, const std::vector<double>& a, double* x, std::int32_t*) {
             stats_d_random_normal(n, STATS_OPT_MEAN, a[0], STATS_OPT_VARIANCE, a[1], STATS_OPT_ACCEPT_REJECT, R, x, 0);
         }, anyFinite},
        {"chi-squared", {3.0}, {20748}, false,
         [](int n, const std::vector<double>& a, double* x, std::int32_t*) {
             stats_d_random_chi_squared(n, a[0], R, x, 0);
         }, nonNegative},
        {"beta", {2.0, 3.0}, {11033, 11034}, false,
         [](int n, const std::vector<double>& a, double* x, std::int32_t*) { stats_d_random_beta(n, a[0], a[1], R, x, 0); },
         [](double v) { return v > 0.0 && v < 1.0; }},
        {"exponential mixture", {2.0, 1.0, 0.5}, {20573, 20574, 20575, 20576}, false,
         [](int n, const std::vector<double>& a, double* x, std::int32_t*) {
             stats_d_random_exponential_mix(n, a[0], a[1], a[2], R, x, 0);
         }, nonNegative},
        {"gamma", {2.0}, {11036, 11037}, false,
         [](int n, const std::vector<double>& a, double* x, std::int32_t*) { stats_d_random_gamma(n, a[0], R, x, 0); },
         nonNegative},
        {"lognormal", {0.0, 1.0}, {20664}, false,
         [](int n, const std::vector<double>& a, double* x, std::int32_t*) {
             stats_d_random_lognormal(n, a[0], a[1], R, x, 0);
         }, nonNegative},
        {"t", {5.0, 0.0, 1.0}, {20560, 20569}, false,
         [](int n, const std::vector<double>& a, double* x, std::int32_t*) {
             stats_d_random_student_t(n, a[0], STATS_OPT_MEAN, a[1], STATS_OPT_VARIANCE, a[2], R, x, 0);
         }, anyFinite},
        {"von Mises", {1.0}, {20572}, false,
         [](int n, const std::vector<double>& a, double* x, std::int32_t*) {
             stats_d_random_von_mises(n, a[0], R, x, 0);
         }, [](double v) { return std::fabs(v) <= kPi; }},
        {"Weibull", {2.0, 1.0}, {20570}, false,
         [](int n, const std::vector<double>& a, double* x, std::int32_t*) {
             stats_d_random_weibull(n, a[0], STATS_OPT_SCALE, a[1], R, x, 0);
         }, anyFinite},
        {"Cauchy", {}, {}, false,
         [](int n, const std::vector<double>&, double* x, std::int32_t*) { stats_d_random_cauchy(n, R, x, 0); },
         anyFinite},
        {"exponential", {}, {}, false,
         [](int n, const std::vector<double>&, double* x, std::int32_t*) { stats_d_random_exponential(n, R, x, 0); },
         nonNegative},
        {"uniform", {}, {}, false,
         [](int n, const std::vector<double>&, double* x, std::int32_t*) { stats_d_random_uniform(n, R, x, 0); },
         [](double v) { return v > 0.0 && v < 1.0; }},
        {"geometric", {0.5}, {20662}, true,
         [](int n, const std::vector<double>& a, double*, std::int32_t* k) {
             // The upper limit is strict, so a deviate equal to INT_MAX counts as outside the
             // support.
             stats_d_random_geometric(n, a[0], R, k, 0);
         }, [](double v) { return v >= 1.0 && v < kCutToIntegers; }},
        {"logarithmic", {0.5}, {20570}, true,
         [](int n, const std::vector<double>& a, double*, std::int32_t* k) {
             stats_d_random_logarithmic(n, a[0], R, k, 0);
         }, [](double v) { return v >= 1.0 && v < kCutToIntegers; }},
        {"negative binomial", {2.0, 0.5}, {20660, 20661, 11032}, true,
         [](int n, const std::vector<double>& a, double*, std::int32_t* k) {
             // Unlike geometric and logarithmic, the support starts at 0.
             stats_d_random_neg_binomial(n, a[0], a[1], R, k, 0);
         }, [](double v) { return v >= 0.0 && v < kCutToIntegers; }},
        {"Poisson", {3.0}, {11032}, true,
         [](int n, const std::vector<double>& a, double*, std::int32_t* k) { stats_random_poisson(n, a[0], R, k, 0); },
         [](double v) { return v >= 0.0 && v < kCutToIntegers; }},
        {"binomial p", {0.5}, {120}, true,
         [](int n, const std::vector<double>& a, double*, std::int32_t* k) {
             // The trial count is fixed at 10, so only p is hostile here. The support 0 to 10 is
             // inclusive at both ends.
             stats_d_random_binomial(n, 10, a[0], R, k, 0);
         }, [](double v) { return v >= 0.0 && v <= 10.0; }},
    };
}

// One call with n deviates: it returns, and either refuses with one of
// codes (TERMINAL, no deviate required) or leaves n deviates in support.
void expectSound(const Generator& g, int n, const std::vector<double>& a, const std::string& label) {
    // Buffers are sized at least 1 so that data() is usable even for n <= 0. The NaN and INT_MIN
    // fills make any unwritten slot fail its predicate, because INT_MIN is below every integer
    // lower bound used here.
    std::vector<double> x(static_cast<std::size_t>(n > 0 ? n : 1), kNaN);
    std::vector<std::int32_t> k(static_cast<std::size_t>(n > 0 ? n : 1), INT_MIN);
    g.call(n, a, x.data(), k.data());
    // The type at position 1 of the error stack decides whether the call counts as a refusal or as
    // a draw.
    const int type = l_error_type_at(1);
    // An immediate warning is excluded, so such a call is treated as a draw and its deviates are
    // checked.
    if (type >= STATS_FATAL && type != STATS_WARNING_IMMEDIATE) {
        // A refusal must be terminal; a merely fatal type fails here.
        EXPECT_EQ(STATS_TERMINAL, type) << label;
        const std::int32_t code = l_error_code_at(1);
        // 603 is accepted for every generator, in addition to its own codes.
        bool known = code == 603;
        for (std::int32_t c : g.codes) known = known || c == code;
        EXPECT_TRUE(known) << label << ": code " << code;
        return;
    }
    // Reached only when the call did not refuse. A call with n of 0, -1 or INT_MIN that returns
    // without a refusal fails here, and the ASSERT leaves expectSound.
    ASSERT_GE(n, 1) << label << " drew for n < 1";
    for (int i = 0; i < n; ++i) {
        // Only the first n slots are checked. For n = 40 that is every slot of both buffers.
        const double v = g.integer ? static_cast<double>(k[static_cast<std::size_t>(i)]) : x[static_cast<std::size_t>(i)];
        EXPECT_TRUE(g.inSupport(v)) << label << " deviate " << i << " = " << v;
    }
}

// Builds the failure label. %.17g prints enough digits to tell any two doubles apart, so the exact
// hostile value, for example 4.9406564584124654e-324, appears in the message.
std::string labelOf(const char* name, const std::vector<double>& a) {
    std::string s = name;
    char buffer[64];
    s += " (";
    for (double v : a) {
        std::snprintf(buffer, sizeof buffer, "%.17g ", v);
        s += buffer;
    }
    return s + ")";
}

}  // namespace

TEST(GeneratorHostile, EveryCallReturnsWithFiniteDeviatesOrItsOwnCode) {
    // stopFlag is called with 0 for the terminal type and, here also, for the fatal type. The
    // results are held for the whole test.
    auto keepGoing = stopFlag(STATS_TERMINAL, 0);
    auto keepGoingFatal = stopFlag(STATS_FATAL, 0);
    // Captures the message text the generators print when they refuse.
    CapturedErrorStream quiet;
    stats_random_option(1);
    // Fixing the option and seed makes every run draw the same uniforms, so a failure repeats.
    stats_set_random_seed(12345);
    for (const Generator& g : realGenerators()) {
        // With typical parameters, each of these sizes must be refused, or expectSound fails on n
        // < 1.
        for (int n : {0, -1, INT_MIN}) expectSound(g, n, g.typical, labelOf(g.name, g.typical) + " n " + std::to_string(n));
        // Each size is crossed with every parameter position and every hostile value. For beta
        // that is 2 x 23 single replacements plus 23 all-equal calls, so 69 calls per size and 276
        // over the four sizes.
        for (int n : {1, 4, 5, 40}) {
            for (std::size_t j = 0; j < g.typical.size(); ++j) {
                for (double h : kHostile) {
                    std::vector<double> a = g.typical;
                    // Only position j changes, so a refusal or a bad deviate can be pinned on that
                    // one parameter.
                    a[j] = h;
                    expectSound(g, n, a, labelOf(g.name, a) + " n " + std::to_string(n));
                }
            }
            // All parameters take the same hostile value, for example beta (DBL_MAX, DBL_MAX).
            // This is skipped for one-parameter generators, where it would repeat the loop above.
            if (g.typical.size() > 1) {
                for (double h : kHostile) {
                    const std::vector<double> a(g.typical.size(), h);
                    expectSound(g, n, a, labelOf(g.name, a) + " n " + std::to_string(n));
                }
            }
        }
    }
}

// The integer parameters at their limits.
TEST(GeneratorHostile, IntegerParametersAtTheirLimits) {
    auto keepGoing = stopFlag(STATS_TERMINAL, 0);
    CapturedErrorStream quiet;
    stats_random_option(1);
    stats_set_random_seed(12345);
    // Returns false after checking that a refusal is terminal with a listed code. It returns true
    // when no fatal-or-worse type was posted, and the caller then checks the range.
    auto check = [](const std::string& label, std::int32_t low, std::int32_t high, std::vector<std::int32_t> codes) {
        const int type = l_error_type_at(1);
        if (type >= STATS_FATAL) {
            EXPECT_EQ(STATS_TERMINAL, type) << label;
            bool known = false;
            for (std::int32_t c : codes) known = known || c == l_error_code_at(1);
            EXPECT_TRUE(known) << label << ": code " << l_error_code_at(1);
            return false;
        }
        (void)low;
        (void)high;
        return true;
    };
    for (std::int32_t t : kHostileInt) {
        // -7 lies outside every range checked below, so a slot left unwritten by a call that did
        // not refuse fails.
        std::int32_t k[5] = {-7, -7, -7, -7, -7};
        // t is the number of trials, with p fixed at 0.5. For t = INT_MAX the allowed range is
        // every non-negative int.
        stats_d_random_binomial(5, t, 0.5, R, k, 0);
        if (check("binomial " + std::to_string(t), 0, t, {603, 120})) {
            for (std::int32_t v : k) EXPECT_TRUE(v >= 0 && v <= t) << t << ": " << v;
        }
        // The same buffer is reused. The range is only checked when this call itself was not
        // refused.
        stats_d_random_uniform_discrete(5, t, R, k, 0);
        if (check("uniform discrete " + std::to_string(t), 1, t, {603})) {
            for (std::int32_t v : k) EXPECT_TRUE(v >= 1 && v <= t) << t << ": " << v;
        }
    }
    // n takes 1, 2 and 1000 while m and l each run through the seven hostile integers: 3 x 7 x 7 =
    // 147 calls.
    for (std::int32_t n : {1, 2, 1000})
        for (std::int32_t m : kHostileInt)
            for (std::int32_t l : kHostileInt) {
                std::int32_t k[5] = {-7, -7, -7, -7, -7};
                const std::string label = "hypergeometric " + std::to_string(n) + " " + std::to_string(m) + " " +
                                          std::to_string(l);
                stats_d_random_hypergeometric(5, n, m, l, R, k, 0);
                if (check(label, 0, n, {601, 603, 11030, 11031})) {
                    // A deviate may exceed neither n nor m, which both bound the count drawn.
                    for (std::int32_t v : k) EXPECT_TRUE(v >= 0 && v <= n && v <= m) << label << ": " << v;
                }
            }
}

// The parameters the review found hanging or storing what is not a number,
// each with what it must give now.
TEST(GeneratorHostile, ReportedParametersReturnTheirLimitsOrCodes) {
    auto keepGoing = stopFlag(STATS_TERMINAL, 0);
    CapturedErrorStream quiet;
    stats_random_option(1);
    stats_set_random_seed(12345);
    // small = 2^-53 and nearOne = 1 - 2^-52 are the exact values the beta cases below expect at
    // the two ends of (0, 1).
    const double small = std::ldexp(1.0, -53), nearOne = 1.0 - std::ldexp(1.0, -52);
    struct Case {
        const char* label;
        int n;
        double p, q;
        double point;  // every deviate, or NaN for a refusal
        std::int32_t code;
    };
    // Each case with a finite point needs a clean call where every deviate equals point exactly.
    // For example, (1e300, 3e300) must give 1e300 / 4e300 = 0.25 each time. A NaN point needs a
    // terminal refusal with the listed code.
    const Case beta[] = {
        {"2, DBL_MAX", 1, 2.0, DBL_MAX, small, 0},
        {"DBL_MAX, 2", 5, DBL_MAX, 2.0, nearOne, 0},
        {"1e300, 1e300", 5, 1e300, 1e300, 0.5, 0},
        {"1e300, 3e300", 5, 1e300, 3e300, 0.25, 0},
        {"1e12, 1e18", 5, 1e12, 1e18, kNaN, 11034},
        {"1e18, 1e12", 2, 1e18, 1e12, kNaN, 11033},
        {"1e18, 2", 2, 1e18, 2.0, kNaN, 11033},
        {"1e30, 2", 5, 1e30, 2.0, nearOne, 0},
        {"2, 1e30", 5, 2.0, 1e30, small, 0},
    };
    for (const Case& c : beta) {
        // Filled with -1.0, so a slot the call leaves alone fails the exact comparison.
        std::vector<double> x(static_cast<std::size_t>(c.n), -1.0);
        stats_d_random_beta(c.n, c.p, c.q, R, x.data(), 0);
        if (std::isnan(c.point)) {
            EXPECT_EQ(STATS_TERMINAL, l_error_type_at(1)) << c.label;
            EXPECT_EQ(c.code, l_error_code_at(1)) << c.label;
        } else {
            EXPECT_EQ(0, l_error_type_at(1)) << c.label;
            // An exact equality, not a tolerance.
            for (double v : x) EXPECT_EQ(c.point, v) << c.label;
        }
    }
    // Shapes so small that every logarithm overflows: about half of the
    // deviates at each end.
    for (double s : {1e-320, 5e-324}) {
        // Each deviate must be one of the two end values. high counts those at nearOne and must
        // lie in 141 to 259. That is 200 plus or minus 59, about six standard deviations of a fair
        // split of 400, whose standard deviation is 10.
        std::vector<double> x(400);
        stats_d_random_beta(400, s, s, R, x.data(), 0);
        EXPECT_EQ(0, l_error_type_at(1));
        int high = 0;
        for (double v : x) {
            EXPECT_TRUE(v == small || v == nearOne) << v;
            high += v == nearOne;
        }
        EXPECT_GT(high, 140);
        EXPECT_LT(high, 260);
    }
    // Gamma shapes where the squeeze method's constants used to overflow
    // or turn into NaN: deviates near the shape, at most a few standard
    // deviations away; from 2^118 on every deviate is the shape itself.
    for (double a : {1e17, 1e20, 1e25, 1e30, 1e50, 1e100, 1e300, DBL_MAX}) {
        std::vector<double> x(50);
        stats_d_random_gamma(50, a, R, x.data(), 0);
        EXPECT_EQ(0, l_error_type_at(1)) << a;
        for (double v : x) {
            // The gamma variance equals its shape, so this allows eight standard deviations. For
            // DBL_MAX the band is about 1.3e154.
            EXPECT_TRUE(std::fabs(v - a) <= 8.0 * std::sqrt(a)) << a << ": " << v;
            if (a >= 1e36) {
                EXPECT_EQ(a, v) << a;
            }
        }
    }
    // t with an infinite or huge df is the standard normal; von Mises with
    // a huge concentration is z / sqrt(c); between the method's range and
    // that limit it is refused.
    for (double df : {1e20, 1e300, kInf}) {
        double x[20];
        // No mean or variance options are given, so the deviates must fall inside the eight-unit
        // bound of a standard normal.
        stats_d_random_student_t(20, df, R, x, 0);
        EXPECT_EQ(0, l_error_type_at(1)) << df;
        for (double v : x) EXPECT_TRUE(std::fabs(v) < 8.0) << df;
    }
    for (double c : {1e18, 2e18, 1e300, kInf}) {
        double x[20];
        stats_d_random_von_mises(20, c, R, x, 0);
        // 1.2e18 separates the concentrations this test expects refused (1e18) from those expected
        // to draw (2e18 and above).
        if (c < 1.2e18) {
            EXPECT_EQ(STATS_TERMINAL, l_error_type_at(1)) << c;
            EXPECT_EQ(20572, l_error_code_at(1)) << c;
            continue;
        }
        EXPECT_EQ(0, l_error_type_at(1)) << c;
        // For c = infinity, sqrt(c) is infinite. A zero deviate gives 0 x infinity = NaN, which
        // fails the < test, hence the separate v == 0 clause. Any nonzero deviate fails.
        for (double v : x) EXPECT_TRUE(std::fabs(v) * std::sqrt(c) < 8.0 || (c == kInf && v == 0.0)) << c << ": " << v;
    }
    // Chi-squared with a df whose half rounds to 0: its own code, not the
    // gamma generator's.
    double x[3];
    stats_d_random_chi_squared(3, 5e-324, R, x, 0);
    EXPECT_EQ(STATS_TERMINAL, l_error_type_at(1));
    // 20748 is the chi-squared row's code in realGenerators, not gamma's 11036 or 11037.
    EXPECT_EQ(20748, l_error_code_at(1));
    // A huge df gives a deviate of 2 x gamma(df / 2), finite.
    stats_d_random_chi_squared(3, 1e100, R, x, 0);
    EXPECT_EQ(0, l_error_type_at(1));
    // Traced: df / 2 = 5e49, which is above 2^118, so gamma returns the shape itself. Then 2 x
    // 5e49 = 1e100 exactly, since halving and doubling a double are exact.
    for (double v : x) EXPECT_EQ(1e100, v);
}

// The multivariate normal generator with hostile sizes and covariances:
// every call returns.
TEST(GeneratorHostile, MultivariateNormalReturns) {
    auto keepGoing = stopFlag(STATS_TERMINAL, 0);
    auto keepGoingFatal = stopFlag(STATS_FATAL, 0);
    CapturedErrorStream quiet;
    for (double h : kHostile) {
        // The off-diagonal h makes the matrix indefinite or non-finite for many hostile values.
        // The test checks only that each call returns, and reads no error.
        const double covariance[4] = {1.0, h, h, 2.0};
        double x[6];
        stats_d_random_normal_multivariate(3, 2, covariance, R, x, 0);
        // The variance h sits on both diagonal entries, including 0, negatives, NaN and
        // infinities.
        const double diagonal[4] = {h, 0.0, 0.0, h};
        stats_d_random_normal_multivariate(3, 2, diagonal, R, x, 0);
    }
    for (std::int32_t n : kHostileInt) {
        if (n > 3) continue;  // the caller's array holds 3 vectors
        const double covariance[4] = {1.0, 0.5, 0.5, 2.0};
        double x[6];
        // n runs over INT_MIN, -1, 0, 1 and 2 as the vector count.
        stats_d_random_normal_multivariate(n, 2, covariance, R, x, 0);
        // The same values serve as the dimension, capped at 2 to match the four-entry covariance.
        stats_d_random_normal_multivariate(1, n < 2 ? n : 2, covariance, R, x, 0);
    }
}

// Parameters whose deviates could leave the 32-bit range (they were cut to
// 2147483647 and delivered as deviates) are refused with the parameter's
// own code; the limits are the largest deviates the algorithms can form
// from the uniform stream.
TEST(GeneratorHostile, IntegerDeviatesBeyondTheIntegersAreRefused) {
    auto keepGoing = stopFlag(STATS_TERMINAL, 0);
    CapturedErrorStream quiet;
    stats_random_option(1);
    stats_set_random_seed(12345);
    // Shared by reference with every case lambda. Each refused call is checked only through the
    // error stack.
    std::vector<std::int32_t> k(200, INT_MIN);
    struct Case {
        const char* label;
        std::function<void()> call;
        std::int32_t code;
    };
    const Case refused[] = {
        {"geometric 1e-300", [&] { stats_d_random_geometric(200, 1e-300, R, k.data(), 0); }, 20662},
        {"geometric 1e-9", [&] { stats_d_random_geometric(200, 1e-9, R, k.data(), 0); }, 20662},
        {"logarithmic 1 - 1e-12", [&] { stats_d_random_logarithmic(200, 1.0 - 1e-12, R, k.data(), 0); }, 20570},
        {"Poisson 2147483000", [&] { stats_random_poisson(200, 2147483000.0, R, k.data(), 0); }, 11032},
        {"negative binomial r 1e300", [&] { stats_d_random_neg_binomial(200, 1e300, 0.5, R, k.data(), 0); }, 20661},
    };
    // Each case must end in a terminal refusal carrying the code of the parameter that breaks the
    // range. For negative binomial that is r's code 20661.
    for (const Case& c : refused) {
        c.call();
        EXPECT_EQ(STATS_TERMINAL, l_error_type_at(1)) << c.label;
        EXPECT_EQ(c.code, l_error_code_at(1)) << c.label;
    }
    // The largest deviates on either side of the limit.
    EXPECT_LT(l_largest_geometric_deviate(1.01e-8), kCutToIntegers);
    EXPECT_GE(l_largest_geometric_deviate(1.0e-8), kCutToIntegers);
    EXPECT_EQ(2.0, l_largest_geometric_deviate(0.999999));
    // The Poisson helper takes a float mean. The limit lies between 2.1e9 and 2.147e9, and a mean
    // of 0 gives an infinite largest deviate.
    EXPECT_LT(l_largest_poisson_deviate(2.1e9f), kCutToIntegers);
    EXPECT_GE(l_largest_poisson_deviate(2.147e9f), kCutToIntegers);
    EXPECT_TRUE(std::isinf(l_largest_poisson_deviate(0.0f)));
    // r = 1e9 with p = 0.999999 is out of range, while r = 10 with p = 0.5 is in range.
    EXPECT_FALSE(l_neg_binomial_in_range(1e9, 0.999999));
    EXPECT_TRUE(l_neg_binomial_in_range(10.0, 0.5));
    // Just inside: every deviate below the limit.
    stats_d_random_geometric(200, 2e-8, R, k.data(), 0);
    EXPECT_EQ(0, l_error_type_at(1));
    for (std::int32_t v : k) EXPECT_LT(v, 2147483647);
}
