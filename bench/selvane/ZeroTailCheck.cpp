// The M3 series with their last values set to 0, through the callers that
// let a method choose a transform on the values before a hold-out and then
// roll later values back in: counts, per category, the series on which the
// call fails, by error code.
//
//   bench_zero_tail selection      the last two values 0; the selection
//                                  with the recommended settings (the
//                                  data's season, 12 or 4, else
//                                  QD_NON_SEASONAL; error type and
//                                  hold-out computed; outliers replaced)
//   bench_zero_tail safety-stock   the last value 0; exponential smoothing
//                                  (alpha fitted, one period), then the
//                                  safety stock with the defaults of
//                                  CalculateSafetyStockEx (lead time 2,
//                                  level 0.75, series level, forecast
//                                  demand added)
//
// The data folder: QD_M3_DIR, else the copy the build unpacked.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../M3Data.h"
#include "Matrix/MVRBaseException.h"
#include "Matrix/QuantityTypes.h"
#include "Matrix/Series.h"
#include "Matrix/SeriesOpApplySeriesForecast.h"
#include "SeriesCompute/SeriesComputeSafetyStock.h"
#include "SeriesCompute/SeriesForecastExponentialSmoothing.h"
#include "SeriesCompute/SeriesForecastSelvane.h"

using namespace qd;

namespace {

void apply(Series& s, SeriesForecast& method)
{
    SeriesOpApplySeriesForecast op(method);
    op.apply(s);
}

// The error code of one run, 0 when it succeeded.
int run(const m3::M3Series& m, bool selection)
{
    std::vector<double> values = m.values;
    values.back() = 0.0;
    if (selection && values.size() > 1)
        values[values.size() - 2] = 0.0;
    Series s;
    for (double v : values)
        s.addObservation(v, QD_SUPPLIED);
    try {
        if (selection) {
            const std::int32_t season = m.period > 1 ? m.period : std::int32_t(QD_NON_SEASONAL);
            SeriesForecastSelvane selvane(0, m.horizon, QD_COMPUTE, season, 1, QD_COMPUTE, QD_SELVANE_STANDARD);
            apply(s, selvane);
        } else {
            SeriesForecastExponentialSmoothing smoothing(0, -3.0, 1, false, 0.0);
            apply(s, smoothing);
            SeriesComputeSafetyStock(QD_LAST, QD_ALL, 2.0, 0.75, 2, 1, true).compute(s);
        }
    } catch (const MVRBaseException& e) {
        return e.code;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "selection";
    if (mode != "selection" && mode != "safety-stock") {
        std::fprintf(stderr, "usage: bench_zero_tail [selection|safety-stock]\n");
        return 2;
    }
    const std::string folder = m3::dataFolder();
    std::int32_t all = 0, failedAll = 0;
    for (const char* name : m3::kFiles) {
        const std::vector<m3::M3Series> series = m3::loadFile(folder + name);
        std::map<int, std::int32_t> codes;
        std::int32_t failed = 0;
        for (const m3::M3Series& m : series) {
            const int code = run(m, mode == "selection");
            if (code != 0) {
                ++codes[code];
                ++failed;
            }
        }
        std::printf("%-18s %5zu series, %4d failed", name, series.size(), failed);
        for (const auto& c : codes)
            std::printf(" (%d: %d)", c.first, c.second);
        std::printf("\n");
        all += static_cast<std::int32_t>(series.size());
        failedAll += failed;
    }
    std::printf("%-18s %5d series, %4d failed\n", "all", all, failedAll);
    return 0;
}
