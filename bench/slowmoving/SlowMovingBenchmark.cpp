// Slow-moving demand on a 36-period intermittent history (croston base,
// fixed count, lead time 2, service level 0.875) for 10,000 to 1,280,000
// simulations (BM_SlowMovingDemand/<simulations>/<reorder level>, the
// reorder level 1 the service-level point of the sums, 2 their mean and
// deviation). Every simulation costs the same, so the time per simulation
// should stay flat as the count doubles. Counters, from this thread's CPU
// time:
//   simulations_per_cpu_second
//   cpu_seconds_per_computation
#include <benchmark/benchmark.h>

#include <cstdint>

#include "../BenchSupport.h"
#include "Matrix/QuantityTypes.h"
#include "Matrix/Series.h"
#include "Matrix/SeriesOpApplySeriesForecast.h"
#include "SeriesCompute/SeriesForecastSlowMovingDemand.h"

using namespace qd;

namespace {

const double kHistory[] = {0, 3, 0, 0, 7, 0, 2, 0, 0, 5, 0, 1, 0, 0, 4, 0, 0, 0,
                           6, 0, 1, 0, 0, 2, 0, 9, 0, 0, 3, 0, 0, 1, 0, 4, 0, 0};

void BM_SlowMovingDemand(benchmark::State& state)
{
    const std::int32_t simulations = static_cast<std::int32_t>(state.range(0));
    const std::int32_t reorderLevelType = static_cast<std::int32_t>(state.range(1));
    const double started = benchsupport::threadCpuSeconds();
    std::int64_t computations = 0;
    for (auto _ : state) {
        Series s(64);
        for (double v : kHistory)
            s.addObservation(v, QD_SUPPLIED, FdCString());
        SeriesForecastSlowMovingDemand method(0, 1, 2, -1, true, 1.0, 0.25, 3.0, QD_SLOWMETHOD_NUMSIM_FIXED,
                                              simulations, 5.0, 1, QD_CROSTON, true, 1, QD_CROSTON,
                                              reorderLevelType, 2.0, 0.875, 1);
        method.setRandomState(20261212u);
        s.setDirty(true, true);
        SeriesOpApplySeriesForecast op(method);
        op.apply(s);
        benchmark::DoNotOptimize(method.reorderLevel);
        ++computations;
    }
    const double seconds = benchsupport::threadCpuSeconds() - started;
    state.counters["simulations_per_cpu_second"] =
        seconds > 0.0 ? static_cast<double>(computations) * simulations / seconds : 0.0;
    state.counters["cpu_seconds_per_computation"] = computations > 0 ? seconds / computations : 0.0;
}
BENCHMARK(BM_SlowMovingDemand)
    ->ArgsProduct({{10000, 20000, 40000, 80000, 160000, 320000, 640000, 1280000}, {1, 2}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::runMain(argc, argv, "bench_slowmoving", [] {},
                                 [](const benchsupport::MedianReporter& reporter) {
                                     benchsupport::printMedianTable(
                                         reporter,
                                         {{"simulations per CPU second", "simulations_per_cpu_second", 1.0, 0},
                                          {"CPU seconds per computation", "cpu_seconds_per_computation", 1.0, 3}});
                                 });
}
