// What the results digest records: every named result of one (series,
// method) pair, hashed bit for bit (FNV-1a, 64 bits) and, in dump mode,
// printed as one line
//     METHOD SERIES NAME = v1 v2 ...    (a value %.17g, "-" for an empty slot)
//     METHOD SERIES NAME ! CODE         (the call failed with CODE)
// so that two dumps of the same data can be compared line by line.
// CODE is the engine's error code, or -1 for an engine exception without
// one, -2 for a standard exception, -3 for a foundation exception and -4
// for anything else.
#ifndef QD_BENCH_DIGESTRECORDER_H
#define QD_BENCH_DIGESTRECORDER_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "Foundation/FdExceptions.h"
#include "Matrix/MVRBaseException.h"
#include "Matrix/Matrix.h"
#include "Matrix/MatrixQC.h"
#include "Matrix/ObservationQC.h"
#include "Matrix/Series.h"
#include "Matrix/SeriesQC.h"

namespace digest {

using namespace qd;

class Digest {
public:
    void add(const void* data, std::size_t n)
    {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= 1099511628211ull;
        }
    }
    void add(double v) { add(&v, sizeof v); }
    void add(std::int32_t v) { add(&v, sizeof v); }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;
};

// A result of several values, some of whose slots may be empty.
struct Values {
    std::vector<double> v;
    std::vector<char> present;
    void add(double x)
    {
        v.push_back(x);
        present.push_back(1);
    }
    void absent()
    {
        v.push_back(0.0);
        present.push_back(0);
    }
};

// The code a failed call is recorded with.
template <class Work>
std::int32_t failureOf(Work&& work)
{
    try {
        work();
    } catch (const MVRBaseException& e) {
        return e.code == 0 ? -1 : e.code;
    } catch (const std::exception&) {
        return -2;
    } catch (const Fdxmsg&) {
        return -3;
    } catch (...) {
        return -4;
    }
    return 0;
}

class Recorder {
public:
    explicit Recorder(bool dump) : dump_(dump) {}

    // The method and series the following results belong to.
    void begin(const std::string& method, const std::string& series)
    {
        method_ = method;
        series_ = series;
    }

    void values(const std::string& name, const Values& r)
    {
        digest.add(std::int32_t(0));
        digest.add(static_cast<std::int32_t>(r.v.size()));
        for (std::size_t i = 0; i < r.v.size(); ++i) {
            digest.add(std::int32_t(r.present[i]));
            if (r.present[i])
                digest.add(r.v[i]);
        }
        if (!dump_)
            return;
        line_.clear();
        head(name);
        line_ += " =";
        char buf[40];
        for (std::size_t i = 0; i < r.v.size(); ++i) {
            if (r.present[i])
                std::snprintf(buf, sizeof buf, " %.17g", r.v[i]);
            else
                std::strcpy(buf, " -");
            line_ += buf;
        }
        line_ += '\n';
        std::fwrite(line_.data(), 1, line_.size(), stdout);
    }

    void value(const std::string& name, double v)
    {
        Values r;
        r.add(v);
        values(name, r);
    }

    void failed(const std::string& name, std::int32_t code)
    {
        digest.add(std::int32_t(1));
        digest.add(code);
        if (!dump_)
            return;
        line_.clear();
        head(name);
        line_ += " ! " + std::to_string(code) + "\n";
        std::fwrite(line_.data(), 1, line_.size(), stdout);
    }

    // Runs a statistic that yields one value and records it or its failure.
    template <class Work>
    void scalar(const std::string& name, Work&& work)
    {
        double v = 0.0;
        const std::int32_t code = failureOf([&] { v = work(); });
        if (code != 0)
            failed(name, code);
        else
            value(name, v);
    }

    // Runs a statistic that fills a Values and records it or its failure.
    template <class Work>
    void vector(const std::string& name, Work&& work)
    {
        Values r;
        const std::int32_t code = failureOf([&] { work(r); });
        if (code != 0)
            failed(name, code);
        else
            values(name, r);
    }

    Digest digest;

private:
    void head(const std::string& name)
    {
        line_ += method_;
        line_ += ' ';
        line_ += series_;
        line_ += ' ';
        line_ += name;
    }

    bool dump_;
    std::string method_;
    std::string series_;
    std::string line_;
};

// The slots of a multiple result, the cells of a table (row by row), and
// one observation-level quantity over every observation of a series.
inline Values slotValues(const QuantitySlots& entry)
{
    Values r;
    for (std::int32_t k = 0; k < entry.capacity(); ++k) {
        double v = 0.0;
        if (entry.lookup(k, v) == QD_QUANTITY_FOUND)
            r.add(v);
        else
            r.absent();
    }
    return r;
}

inline Values tableValues(const QuantityMatrix& table)
{
    Values r;
    for (std::int32_t row = 0; row < table.rows(); ++row)
        for (std::int32_t c = 0; c < table.columns(); ++c) {
            double v = 0.0;
            if (table.lookupAt(row, c, v) == QD_QUANTITY_FOUND)
                r.add(v);
            else
                r.absent();
        }
    return r;
}

inline Values observationValues(const Series& s, std::int32_t type)
{
    Values r;
    for (std::int32_t i = 0; i < s.numObservations(); ++i) {
        double v = 0.0;
        if (s.observation(i).storedResults.lookup(type, v) == QD_QUANTITY_FOUND)
            r.add(v);
        else
            r.absent();
    }
    return r;
}

// Everything a series holds, each under its own name after `prefix`:
// settings (observations, method code, seasonal length, decomposition type,
// event offset), the values and their origins from observation `from` on,
// every observation-level quantity over all observations (obsT), every
// single (T) and every multiple result (T, its slots).
inline void recordSeries(Recorder& rec, const std::string& prefix, const Series& s, std::int32_t from = 0)
{
    Values settings;
    for (double v : {double(s.numObservations()), double(s.forecastMethodNumber), double(s.seasonalLength),
                     double(s.decompositionType), double(s.eventOffset)})
        settings.add(v);
    rec.values(prefix + "settings", settings);
    Values values, origins;
    for (std::int32_t i = from; i < s.numObservations(); ++i) {
        values.add(s.observation(i).value);
        origins.add(s.observation(i).originType);
    }
    rec.values(prefix + "values", values);
    rec.values(prefix + "origins", origins);
    for (std::int32_t type = 0; type < ObservationQC::NUM_SLOTS; ++type) {
        const Values slot = observationValues(s, type);
        if (std::find(slot.present.begin(), slot.present.end(), 1) != slot.present.end())
            rec.values(prefix + "obs" + std::to_string(type), slot);
    }
    for (std::int32_t type = SeriesQC::FIRST_SINGLE; type <= SeriesQC::LAST_SINGLE; ++type) {
        double v = 0.0;
        if (s.storedResults.lookup(type, v) == QD_QUANTITY_FOUND)
            rec.value(prefix + std::to_string(type), v);
    }
    for (std::int32_t type = SeriesQC::FIRST_MULTIPLE; type <= SeriesQC::LAST_MULTIPLE; ++type)
        if (const QuantitySlots* entry = s.storedResults.multiple(type))
            rec.values(prefix + std::to_string(type), slotValues(*entry));
}

// Every series of a matrix (prefix s0., s1., ...; their values from
// observation `from` on), its method settings and its series-by-series
// tables.
inline void recordMatrix(Recorder& rec, const std::string& prefix, const Matrix& m, std::int32_t from)
{
    Values settings;
    for (double v : {double(m.numSeries()), double(m.forecastMethodNumber), double(m.seasonalLength),
                     double(m.decompositionType)})
        settings.add(v);
    rec.values(prefix + "settings", settings);
    for (std::int32_t j = 0; j < m.numSeries(); ++j)
        recordSeries(rec, prefix + "s" + std::to_string(j) + ".", m.series(j), from);
    for (std::int32_t type = MatrixQC::FIRST_TYPE; type <= MatrixQC::LAST_TYPE; ++type)
        if (const QuantityMatrix* table = m.storedResults.statisticMatrix(type))
            rec.values(prefix + std::to_string(type), tableValues(*table));
}

}  // namespace digest

#endif
