// A digest of everything the forecasting methods store: every method of the
// method benchmarks (MethodLines.h) over every M3 series of its kind, and
// for each series run its values, settings and every stored result, hashed
// bit for bit (FNV-1a, 64 bits). A change that must leave the results as
// they were is checked by running this before and after it: the digests of
// every line and the total must be the same.
//
// After each method the checks a user runs on its result follow
// (DigestChecks.h: statistics, error measures, fit criteria, tests,
// regressions); they have a digest of their own per line ("checks"), so
// the results digest means what it always meant.
//
// Slow-moving demand draws from a generator seeded from the clock; here its
// generator is seeded with a fixed value for every series instead, so that
// its runs are repeatable too.
//
// Usage: bench_methods_digest [options]
//   --m3=PATH          the monthly M3 file (the other kinds beside it)
//   --filter=TEXT      only the lines whose method name contains TEXT
//   --dump             one line per (method, series, result) with its
//                      values (DigestRecorder.h), for diffing two builds;
//                      the digest lines follow, starting with '#'
//   --random[=SEED]    random series (DigestRandom.h) instead of M3, and the
//                      lines with random settings; SEED 1 by default
//   --random-count=N   random series per kind (100)
//   --with-m3          with --random: the M3 series as well
//   --no-checks        the method results only
//   --list             print the lines (index, method, kind) and stop
//   --line=I           run line I of --list only
//   --part=I/N         only the series k of each line with k % N == I, so
//                      that N processes share a line (their digest lines
//                      are digests of their part only)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <exception>
#include <string>
#include <vector>

#include "../M3Batch.h"
#include "DigestChecks.h"
#include "DigestRandom.h"
#include "DigestRecorder.h"
#include "Matrix/MVRBaseException.h"
#include "Matrix/ObservationQC.h"
#include "Matrix/SeriesOpApplySeriesForecast.h"
#include "Matrix/SeriesQC.h"
#include "MethodLines.h"

using namespace methodlines;

namespace {

using digest::Digest;

void addSeries(Digest& d, const Series& s)
{
    d.add(s.numObservations());
    d.add(s.forecastMethodNumber);
    d.add(s.seasonalLength);
    d.add(s.decompositionType);
    d.add(s.eventOffset);
    for (std::int32_t i = 0; i < s.numObservations(); ++i) {
        const Observation& o = s.observation(i);
        d.add(o.value);
        for (std::int32_t type = 0; type < ObservationQC::NUM_SLOTS; ++type) {
            double v = 0.0;
            if (o.storedResults.lookup(type, v) == QD_QUANTITY_FOUND) {
                d.add(type);
                d.add(v);
            }
        }
    }
    for (std::int32_t type = SeriesQC::FIRST_SINGLE; type <= SeriesQC::LAST_SINGLE; ++type) {
        double v = 0.0;
        if (s.storedResults.lookup(type, v) == QD_QUANTITY_FOUND) {
            d.add(type);
            d.add(v);
        }
    }
    for (std::int32_t type = SeriesQC::FIRST_MULTIPLE; type <= SeriesQC::LAST_MULTIPLE; ++type) {
        const QuantitySlots* entry = s.storedResults.multiple(type);
        if (entry == nullptr)
            continue;
        d.add(type);
        d.add(entry->capacity());
        for (std::int32_t k = 0; k < entry->capacity(); ++k) {
            double v = 0.0;
            if (entry->lookup(k, v) == QD_QUANTITY_FOUND) {
                d.add(k);
                d.add(v);
            }
        }
    }
}

// Slow-moving demand with other settings than its defaults (the digest's
// own lines: the benchmark runs the defaults). The heavier bases run over
// the first series of the set only.
std::vector<MethodLine> slowMovingVariants()
{
    struct Variant {
        const char* name;
        const char* kind;
        double leadTime;
        std::int32_t eicType, eicSeasonalLength, nsType, erType, bfType, slType;
        std::int16_t bcMethod, bfMethod;
        bool eicExclude0, bcmExclude0;
    };
    // name, data, lead time, event classes, seasonal length, simulations,
    // replacement, base forecast, service level, base method, forecast
    // method, zeros excluded from the classes and from the average base.
    static const Variant variants[] = {
        {"smd_buckets", "other", 2.0, 2, -1, 1, 1, 1, 1, 2019, 2019, true, true},
        {"smd_buckets_zeros_in", "yearly", 3.5, 2, -1, 1, 1, 1, 1, 30, 30, false, false},
        {"smd_season4_no_repl", "quarterly", 3.0, 1, 4, 2, 2, 1, 1, 30, 30, true, true},
        {"smd_croston", "other", 2.0, 1, -1, 1, 1, 1, 1, 24, 24, true, true},
        {"smd_croston_sample", "yearly", 1.5, 2, -1, 2, 1, 1, 2, 24, 24, true, true},
        {"smd_average_sample", "other", 4.0, 1, -1, 1, 2, 1, 2, 30, 30, true, true},
        {"smd_base_ses", "other", 2.0, 1, -1, 1, 1, 2, 1, 30, 5, true, true},
        {"smd_base_holt", "yearly", 2.5, 2, -1, 1, 1, 2, 1, 24, 9, true, true},
        {"smd_base_trend", "other", 3.0, 1, -1, 2, 1, 2, 1, 30, 6, true, true},
        {"smd_base_curve", "yearly", 2.0, 1, -1, 1, 1, 2, 2, 30, 28, true, true},
        {"smd_base_winters", "monthly", 6.0, 1, 12, 1, 1, 2, 1, 30, 14, true, true},
        {"smd_base_box_jenkins", "quarterly", 2.0, 1, 4, 1, 1, 2, 1, 30, 18, true, true},
        {"smd_base_selection", "other", 2.0, 1, -1, 1, 1, 2, 1, 30, 1, true, true},
        {"smd_base_none", "other", 2.0, 1, -1, 1, 1, 2, 1, 30, 2019, true, true},
        {"smd_no_base", "other", 2.0, 1, -1, 1, 1, 2, 1, 4, 30, true, true},
    };
    std::vector<MethodLine> lines;
    for (const Variant& v : variants)
        lines.push_back({v.name, v.kind,
                         [v](const M3Series& m) {
                             return make<SeriesForecastSlowMovingDemand>(
                                 0, m.horizon, v.eicType, v.eicSeasonalLength, v.eicExclude0, 1.0, 0.25, 3.0, v.nsType, 100, 5.0,
                                 v.erType, v.bcMethod, v.bcmExclude0, v.bfType, v.bfMethod, v.slType, v.leadTime, 0.875,
                                 1);
                         },
                         true, false});
    return lines;
}

// The heavier variants run over this many series of their set.
std::size_t seriesLimit(const std::string& method)
{
    for (const char* heavy : {"smd_base_curve", "smd_base_winters", "smd_base_box_jenkins", "smd_base_selection"})
        if (method == heavy)
            return 40;
    return static_cast<std::size_t>(-1);
}

struct Options {
    std::string filter;
    bool dump = false;
    bool random = false;
    bool withM3 = false;
    bool checks = true;
    bool list = false;
    std::uint64_t seed = 1;
    std::int32_t randomCount = 100;
    long line = -1;
    std::size_t part = 0;
    std::size_t parts = 1;
};

Options parseOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--filter=", 0) == 0)
            o.filter = a.substr(9);
        else if (a == "--dump")
            o.dump = true;
        else if (a == "--random")
            o.random = true;
        else if (a.rfind("--random=", 0) == 0) {
            o.random = true;
            o.seed = std::strtoull(a.c_str() + 9, nullptr, 10);
        } else if (a.rfind("--random-count=", 0) == 0)
            o.randomCount = static_cast<std::int32_t>(std::strtol(a.c_str() + 15, nullptr, 10));
        else if (a == "--with-m3")
            o.withM3 = true;
        else if (a == "--no-checks")
            o.checks = false;
        else if (a == "--list")
            o.list = true;
        else if (a.rfind("--line=", 0) == 0)
            o.line = std::strtol(a.c_str() + 7, nullptr, 10);
        else if (a.rfind("--part=", 0) == 0) {
            char* end = nullptr;
            o.part = std::strtoul(a.c_str() + 7, &end, 10);
            o.parts = *end == '/' ? std::strtoul(end + 1, nullptr, 10) : 0;
            if (o.parts == 0 || o.part >= o.parts) {
                std::fprintf(stderr, "bench_methods_digest: --part=I/N needs 0 <= I < N\n");
                std::exit(2);
            }
        } else if (a.rfind("--m3=", 0) != 0) {
            std::fprintf(stderr, "bench_methods_digest: unknown option %s\n", a.c_str());
            std::exit(2);
        }
    }
    return o;
}

// The series a line runs over, each with its name in the dump.
struct LineData {
    std::vector<M3Series> series;
    std::vector<std::string> names;
};

LineData lineData(const Options& o, const MethodLine& line)
{
    LineData d;
    const std::size_t limit = seriesLimit(line.method);
    if (!o.random || o.withM3) {
        const std::vector<M3Series>& m3set = dataSet(line.kind);
        for (std::size_t k = 0; k < m3set.size() && k < limit; ++k) {
            d.series.push_back(m3set[k]);
            d.names.push_back("m" + std::to_string(k));
        }
    }
    if (o.random) {
        const std::vector<M3Series> set = digest::randomSet(o.seed, line.kind, o.randomCount);
        for (std::size_t k = 0; k < set.size() && k < limit; ++k) {
            d.series.push_back(set[k]);
            d.names.push_back("r" + std::to_string(k));
        }
    }
    return d;
}

}  // namespace

int main(int argc, char** argv)
{
    g_monthlyPath = m3::monthlyPath(argc, argv);
    const Options o = parseOptions(argc, argv);
    // The checks build and drop many small series: keep the freed memory
    // instead of handing it back to the system and faulting it in again.
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
#endif
    static char outBuffer[1 << 20];
    std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
    std::vector<MethodLine> lines = methodLines();
    for (const MethodLine& line : slowMovingVariants())
        lines.push_back(line);
    if (o.random)
        for (const MethodLine& line : digest::randomSettingLines(o.seed))
            lines.push_back(line);
    Digest total, checksTotal;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const MethodLine& line = lines[index];
        if (!o.filter.empty() && std::string(line.method).find(o.filter) == std::string::npos)
            continue;
        if (o.line >= 0 && static_cast<std::size_t>(o.line) != index)
            continue;
        if (o.list) {
            std::printf("%zu %s %s\n", index, line.method, line.kind);
            continue;
        }
        const LineData data = lineData(o, line);
        std::vector<Series> batch = m3::makeBatch(data.series);
        Digest digest;
        digest::Recorder rec(o.dump);
        const std::string method = std::string(line.method) + "/" + line.kind;
        std::int32_t failures = 0;
        std::size_t series = 0;
        for (std::size_t k = 0; k < batch.size(); ++k) {
            if (k % o.parts != o.part)
                continue;
            ++series;
            const M3Series& m = data.series[k];
            const std::unique_ptr<SeriesForecast> forecast = line.make(m);
            if (auto* smd = dynamic_cast<SeriesForecastSlowMovingDemand*>(forecast.get()))
                smd->setRandomState(static_cast<std::uint32_t>(k) + 1u);
            batch[k].setDirty(true, true);
            SeriesOpApplySeriesForecast op(*forecast);
            const std::int32_t outcome = digest::failureOf([&] { op.apply(batch[k]); });
            if (outcome != 0)
                ++failures;
            digest.add(outcome);
            addSeries(digest, batch[k]);
            rec.begin(method, data.names[k]);
            if (outcome != 0)
                rec.failed("method", outcome);
            digest::recordSeries(rec, "", batch[k]);
            if (o.checks)
                digest::runChecks(rec, batch[k], static_cast<std::int32_t>(m.values.size()), m.period, m.horizon,
                                  m.holdout);
        }
        const std::uint64_t lineDigest = digest.value();
        const std::uint64_t checksDigest = rec.digest.value();
        total.add(&lineDigest, sizeof lineDigest);
        checksTotal.add(&checksDigest, sizeof checksDigest);
        std::printf("%s%-24s %-9s %5zu series %4d failed  %016llx  checks %016llx\n", o.dump ? "# " : "",
                    line.method, line.kind, series, failures, static_cast<unsigned long long>(lineDigest),
                    static_cast<unsigned long long>(checksDigest));
        std::fflush(stdout);
    }
    if (!o.list)
        std::printf("%stotal %016llx  checks %016llx\n", o.dump ? "# " : "",
                    static_cast<unsigned long long>(total.value()), static_cast<unsigned long long>(checksTotal.value()));
    return 0;
}
