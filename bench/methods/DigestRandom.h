// Random data and random settings for the results digest, the same for
// the same seed on every build: ordinary series of the four M3 kinds
// (level, trend, seasonality, noise, intermittent zeros, some scaled by a
// power of ten, some with a large constant offset, some rounded as data
// usually are) and method lines whose settings are drawn per series.
#ifndef QD_BENCH_DIGESTRANDOM_H
#define QD_BENCH_DIGESTRANDOM_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "MethodLines.h"

namespace digest {

using methodlines::MethodLine;
using m3::M3Series;

// splitmix64: small, fast, and the same everywhere.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        // Each call advances the state by a fixed odd step and scrambles the new state, so a Draw
        // built from the same seed gives the same sequence on every build.
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Returns a value in [lo, hi). For example, uniform(0.01, 0.99) never reaches 0.99.
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform integer in [lo, hi].
    std::int32_t integer(std::int32_t lo, std::int32_t hi)
    {
        // Needs hi >= lo. For integer(1, 12), next() % 12 lies in 0..11, and adding lo gives
        // 1..12.
        return lo + static_cast<std::int32_t>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    bool chance(double p) { return uniform() < p; }
    // Standard normal (Box-Muller, one of the pair).
    double normal()
    {
        // Taking 1 - uniform() puts u in (0, 1], so log(u) is finite; u = 1 gives 0.
        const double u = 1.0 - uniform();
        const double v = uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }

private:
    std::uint64_t state_;
};

inline std::uint64_t mix(std::uint64_t seed, std::uint64_t salt)
{
    // The salt is spread over the seed, and the first output of a fresh generator becomes the
    // derived seed.
    Draw d(seed ^ (salt * 0x9e3779b97f4a7c15ull));
    return d.next();
}

inline std::uint64_t kindSalt(const std::string& kind)
{
    // Hashes the kind name byte by byte (xor, then multiply), so each kind gets its own salt for
    // the same seed.
    std::uint64_t h = 1469598103934665603ull;
    for (char c : kind)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// One random series of a kind.
inline M3Series randomSeries(Draw& d, const std::string& kind)
{
    M3Series m;
    m.category = kind;
    m.period = methodlines::seasonOf(kind);
    // Yearly and any kind not named below get lengths 14..41.
    std::int32_t lo = 14, hi = 41;
    if (kind == "quarterly")
        lo = 16, hi = 72;
    else if (kind == "monthly")
        lo = 42, hi = 144;
    else if (kind == "other")
        lo = 16, hi = 104;
    // Every draw moves the shared generator, so adding, removing or reordering a draw here changes
    // this series and every later series of the set.
    const std::int32_t n = d.integer(lo, hi);
    // For period 12 the horizon is 1..30.
    m.horizon = d.integer(1, 2 * m.period + 6);

    // The level lies between about 3.16 and 3162.
    const double level = std::pow(10.0, d.uniform(0.5, 3.5));
    // Half the series get a per-step slope of -2% to +4% of the level.
    const double slope = d.chance(0.5) ? level * d.uniform(-0.02, 0.04) : 0.0;
    const double seasonal = m.period > 1 && d.chance(0.6) ? d.uniform(0.05, 0.4) : 0.0;
    const double phase = d.uniform(0.0, 6.283185307179586);
    // The noise share is always drawn, but one series in ten ends up with no noise.
    const double noise = d.uniform(0.0, 0.25) * (d.chance(0.1) ? 0.0 : 1.0);
    const bool multiplicative = d.chance(0.5);
    const bool intermittent = d.chance(0.15);
    const double zeroShare = d.uniform(0.2, 0.8);
    const bool walk = d.chance(0.15);
    double drift = 0.0;
    // Each step draws one normal for noise, plus one more for the walk when walk is set, so the
    // number of draws depends on n and on walk.
    for (std::int32_t t = 0; t < n; ++t) {
        double v = level + slope * t;
        const double s = seasonal * std::sin(6.283185307179586 * t / m.period + phase);
        // The same seasonal factor either scales the trend line or adds level * s.
        v = multiplicative ? v * (1.0 + s) : v + level * s;
        if (walk)
            drift += level * noise * 0.3 * d.normal();
        // The drift carries over from step to step, so walk series wander away from the trend
        // line.
        v += drift + level * noise * d.normal();
        if (intermittent)
            v = d.chance(zeroShare) ? 0.0 : std::floor(level * 0.01 * d.uniform(1.0, 30.0) + 1.0);
        m.values.push_back(v);
    }
    // Rounded to whole numbers or to two decimals, as data usually come.
    const double rounding = d.uniform();
    // 40% are rounded to whole numbers, 20% to two decimals, and the rest are left as they are.
    // Scaling and offsetting come after this, so they can undo the rounding.
    if (rounding < 0.4)
        for (double& v : m.values)
            v = std::round(v);
    else if (rounding < 0.6)
        for (double& v : m.values)
            v = std::round(v * 100.0) / 100.0;
    // The same data in another unit, or far from zero.
    if (d.chance(0.2)) {
        // The scale is a power of ten from 10^-3 to 10^6.
        const double scale = std::pow(10.0, d.integer(-3, 6));
        for (double& v : m.values)
            v *= scale;
    }
    if (d.chance(0.1)) {
        const double offset = d.chance(0.5) ? 1e6 : 1e9;
        for (double& v : m.values)
            v += offset;
    }
    return m;
}

// count random series of a kind for a seed.
inline std::vector<M3Series> randomSet(std::uint64_t seed, const std::string& kind, std::int32_t count)
{
    // One generator runs through the whole set, so series k depends on the seed, the kind and
    // every series before it.
    Draw d(mix(seed, kindSalt(kind)));
    std::vector<M3Series> set;
    for (std::int32_t k = 0; k < count; ++k)
        set.push_back(randomSeries(d, kind));
    return set;
}

// The settings' draw for one series: from the seed and the series' values.
inline Draw settingsDraw(std::uint64_t seed, const M3Series& m)
{
    // The settings depend on the seed and the exact bits of the values, not on where the series
    // sits in a set, so the same values always get the same settings.
    std::uint64_t h = seed;
    for (double v : m.values) {
        std::uint64_t bits = 0;
        // Copies the raw bit pattern; 0.0 and -0.0 hash differently.
        std::memcpy(&bits, &v, sizeof bits);
        h = mix(h, bits);
    }
    return Draw(h);
}

// Method lines with settings drawn per series (given, not fitted,
// smoothing constants; window lengths; decomposition types; Box-Jenkins
// orders, constant, transform).
inline std::vector<MethodLine> randomSettingLines(std::uint64_t seed)
{
    using namespace methodlines;
    std::vector<MethodLine> lines;
    // Adds one line per kind, and every line shares the same factory.
    const auto add = [&lines](const char* method, std::initializer_list<const char*> kinds, const Factory& f) {
        for (const char* kind : kinds)
            lines.push_back({method, kind, f, false, false});
    };
    const std::initializer_list<const char*> all = {"yearly", "quarterly", "monthly", "other"};
    // Each factory call rebuilds its draw from the seed and the series, so building a method twice
    // for one series gives the same settings.
    add("set_exponential_smoothing", all, [seed](const M3Series& m) {
        Draw d = settingsDraw(seed, m);
        return make<SeriesForecastExponentialSmoothing>(0, d.uniform(0.01, 0.99), m.horizon, false, 0.0);
    });
    add("set_brown_double", all, [seed](const M3Series& m) {
        Draw d = settingsDraw(seed, m);
        return make<SeriesForecastDoubleExponentialSmoothingBrown>(0, m.horizon, d.uniform(0.01, 0.99));
    });
    add("set_brown_triple", all, [seed](const M3Series& m) {
        Draw d = settingsDraw(seed, m);
        return make<SeriesForecastTripleExponentialSmoothingBrown>(0, m.horizon, d.uniform(0.01, 0.99));
    });
    add("set_holt", all, [seed](const M3Series& m) {
        Draw d = settingsDraw(seed, m);
        const double alpha = d.uniform(0.01, 0.99);
        // Alpha is drawn in its own statement because the evaluation order of function arguments
        // is unspecified in C++. Drawing it as an argument could swap it with the second constant.
        return make<SeriesForecastDoubleExponentialSmoothingHolt>(0, m.horizon, alpha, d.uniform(0.01, 0.99));
    });
    // This line runs only for the quarterly and monthly kinds. The last argument is 1 or 2.
    add("set_holt_winters", {"quarterly", "monthly"}, [seed](const M3Series& m) {
        Draw d = settingsDraw(seed, m);
        const double alpha = d.uniform(0.01, 0.99);
        const double beta = d.uniform(0.01, 0.99);
        const double gamma = d.uniform(0.01, 0.99);
        return make<SeriesForecastTripleExponentialSmoothingWinters>(0, m.period, m.horizon, alpha, beta, gamma,
                                                                     d.integer(1, 2));
    });
    add("set_moving_average", all, [seed](const M3Series& m) {
        Draw d = settingsDraw(seed, m);
        // The window length is 1..12.
        return make<SeriesForecastMovingAverage>(QD_LAST, d.integer(1, 12), m.horizon);
    });
    add("set_weighted_moving_average", all, [seed](const M3Series& m) {
        Draw d = settingsDraw(seed, m);
        return make<SeriesForecastWeightedMovingAverage>(QD_LAST, d.integer(1, 12), m.horizon);
    });
    add("set_croston", {"monthly", "other"}, [seed](const M3Series& m) {
        Draw d = settingsDraw(seed, m);
        return make<SeriesForecastCroston>(0, m.horizon, d.uniform(0.01, 0.99));
    });
    add("set_box_jenkins", all, [seed](const M3Series& m) {
        Draw d = settingsDraw(seed, m);
        // The draws happen in declaration order: p, then dd, then q.
        const std::int32_t p = d.integer(0, 2), dd = d.integer(0, 1), q = d.integer(0, 2);
        // Seasonal orders are drawn only for seasonal series, so the draws for constants, forcing
        // and transform move along with that choice.
        const bool seasonal = m.period > 1 && d.chance(0.5);
        const std::int32_t P = seasonal ? d.integer(0, 1) : 0, D = seasonal ? d.integer(0, 1) : 0,
                           Q = seasonal ? d.integer(0, 1) : 0;
        const std::int32_t constants = d.integer(0, 1);
        const bool forceThrough = d.chance(0.5);
        const std::int32_t transform = d.chance(0.5) ? std::int32_t(QD_OPTIMIZE_TRANSFORM) : 0;
        // When the model is not seasonal, a seasonal length of 0 is passed.
        return make<SeriesForecastBoxJenkinsNew>(QD_LAST, QD_ALL, m.horizon, constants, p, dd, q, P, D, Q,
                                                 seasonal ? m.period : 0, forceThrough, transform);
    });
    add("set_linear_trend", all, [seed](const M3Series& m) {
        Draw d = settingsDraw(seed, m);
        // Half the lines use QD_ALL, and the others use a count of 2..30.
        const std::int32_t count = d.chance(0.5) ? std::int32_t(QD_ALL) : d.integer(2, 30);
        return make<SeriesForecastLinearRegression>(QD_LAST, count, m.horizon, true, d.uniform(0.5, 0.99), false, 0.0,
                                                    0.0);
    });
    return lines;
}

}  // namespace digest

#endif
