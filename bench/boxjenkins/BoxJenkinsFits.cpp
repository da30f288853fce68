// The given-order Box-Jenkins fits of every M3 series, one line per series
// and model, for measuring how far each fit is from the least sum of
// squares of its own objective (check_basin_optimum.py) and for comparing
// two builds of the engine (the same source built at both).
//
// Models: a (1,0,1) and a (2,0,0) with a constant on the training values,
// a (1,1,1) with a constant on their first differences, and on seasonal
// series (S 4 or 12) a (1,1,1)(0,1,1)S and a (0,1,1)(0,1,1)S on the values
// differenced once and once at lag S. Each line:
//   ID MODEL n N seconds T coef C1 C2 ... css SSE values V1 V2 ...
// (coefficients in the order phi, theta, Phi, Theta, then the mean when
// the model has one; the values are the working series the model fits).
//
// Usage: bench_boxjenkins_fits [--every=K] [--no-values] [--only=N0475] > fits.txt
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "../M3Data.h"
#include "Matrix/Series.h"
#include "Matrix/QuantityTypes.h"
#include "Matrix/SeriesQC.h"
#include "SeriesCompute/BoxJenkinsModel.h"

using namespace qd;

namespace {

struct Family {
    const char* name;
    std::int32_t d, D;
    bool constant;
    std::int32_t p, q, P, Q;
    bool seasonalOnly;
};

const Family kFamilies[] = {
    {"arma11c", 0, 0, true, 1, 1, 0, 0, false},   {"ar2c", 0, 0, true, 2, 0, 0, 0, false},
    {"arima111c", 1, 0, true, 1, 1, 0, 0, false}, {"sarima111_011", 1, 1, false, 1, 1, 0, 1, true},
    {"airline", 1, 1, false, 0, 1, 0, 1, true},
};

std::vector<double> differenced(std::vector<double> v, std::int32_t lag)
{
    std::vector<double> out;
    for (std::size_t t = static_cast<std::size_t>(lag); t < v.size(); ++t)
        out.push_back(v[t] - v[t - static_cast<std::size_t>(lag)]);
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    std::int32_t every = 1;
    bool withValues = true;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--every=", 0) == 0)
            every = std::stoi(arg.substr(8));
        else if (arg == "--no-values")
            withValues = false;
        else if (arg.rfind("--only=", 0) == 0)
            only = arg.substr(7);
    }
    const std::vector<m3::M3Series> all = m3::loadAll(m3::dataFolder());
    for (std::size_t k = 0; k < all.size(); k += static_cast<std::size_t>(every)) {
        const m3::M3Series& m = all[k];
        const std::int32_t S = m.period > 1 ? m.period : 0;
        char id[32];
        std::snprintf(id, sizeof id, "N%04zu", k + 1);
        if (!only.empty() && only != id)
            continue;
        for (const Family& f : kFamilies) {
            if (f.seasonalOnly && S == 0)
                continue;
            std::vector<double> w = m.values;
            for (std::int32_t i = 0; i < f.d; ++i)
                w = differenced(w, 1);
            for (std::int32_t i = 0; i < f.D; ++i)
                w = differenced(w, S);
            const std::int32_t n = static_cast<std::int32_t>(w.size());
            if (n < 8 + f.p + f.q + (f.P + f.Q) * S)
                continue;
            Series s;
            for (double x : w)
                s.addObservation(x, QD_SUPPLIED, FdCString());
            BoxJenkinsModel model(n - 1, n, 0, 12, f.constant, S, f.p, f.q, f.P, f.Q);
            const auto start = std::chrono::steady_clock::now();
            model.fit(s);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%s %s n %d S %d seconds %.3g coef", id, f.name, n, S, seconds);
            for (std::int32_t i = 0; i < f.p; ++i)
                std::printf(" %.17g", model.arCoefficient(i));
            for (std::int32_t i = 0; i < f.q; ++i)
                std::printf(" %.17g", model.maCoefficient(i));
            for (std::int32_t i = 0; i < f.P; ++i)
                std::printf(" %.17g", model.seasonalArCoefficient(i));
            for (std::int32_t i = 0; i < f.Q; ++i)
                std::printf(" %.17g", model.seasonalMaCoefficient(i));
            if (f.constant)
                std::printf(" %.17g", model.processMean);
            std::printf(" css %.17g", model.residualSumOfSquares);
            if (withValues) {
                std::printf(" values");
                for (double x : w)
                    std::printf(" %.17g", x);
            }
            std::printf("\n");
        }
    }
    return 0;
}
