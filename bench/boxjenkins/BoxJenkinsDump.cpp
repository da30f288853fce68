// Every Box-Jenkins, t-test and Ljung-Box result over all M3 series, one
// line per series and request, for comparing two builds of the engine
// (run both, diff the outputs). Series are named N1..N3003 in the order of
// the yearly, quarterly, monthly and other files.
//
// Per series:
//   bj      the default forecast (orders and transform left to the engine,
//           S 0, 4 or 12 by kind, ForceThrough): the chosen orders, S,
//           lambda, the stored Q, the coefficients, the sMAPE of the
//           forecasts against the hold-out and the fit's own sum of
//           squares (css, recomputed from the stored model); then
//   t       the t values of the constant and the four groups, and
//   lb      the Ljung-Box Q of the fit over all observations, 12 lags;
//   ar1s/arma1s  on seasonal series, the given orders (1,0,0)(1,0,0)S and
//           (1,0,1)(1,0,1)S with a constant on the logarithms, and their t
//           values;
//   bj-unit1000, bj-unit0.001, bj-unit1024, bj-unit0.000976562  the chosen
//           orders, S and lambda of the default forecast of the data times
//           1000, 0.001, 1024 and 1/1024;
//   ses24   exponential smoothing from observation 24 (series of 36 or
//           more), the Ljung-Box Q over all observations with 12 lags.
// A refusal prints its error code.
//
// Usage: bench_boxjenkins_dump [--m3=PATH] [--only=N1676] > out.txt;
// compare_dumps.py old.txt new.txt lists the changes. --only dumps one
// series.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "../M3Batch.h"
#include "../M3Data.h"
#include "Matrix/MVRBaseException.h"
#include "Matrix/QuantityTypes.h"
#include "Matrix/Series.h"
#include "Matrix/SeriesQC.h"
#include "Matrix/QuantitySlots.h"
#include "SeriesCompute/BoxJenkinsModel.h"
#include "SeriesCompute/SeriesComputeLjungBox.h"
#include "SeriesCompute/SeriesComputeTtest.h"
#include "SeriesCompute/SeriesForecastBoxJenkinsNew.h"
#include "SeriesCompute/SeriesForecastExponentialSmoothing.h"

using namespace qd;

namespace {

std::string g(double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

std::string vectorOf(const Series& s, std::int32_t type)
{
    const QuantitySlots* e = s.storedResults.multiple(type);
    std::string out = "[";
    for (std::int32_t i = 0; e != nullptr && i < e->capacity(); ++i)
        out += (i ? " " : "") + g(e->value(i));
    return out + "]";
}

std::string ttests(Series& s)
{
    std::string out;
    const std::int32_t groups[] = {QD_BOX_JENKINS_CONSTANT_PARAM, QD_BOX_JENKINS_AR_PARAM, QD_BOX_JENKINS_MA_PARAM,
                                   QD_BOX_JENKINS_AR_SEASONAL_PARAM, QD_BOX_JENKINS_MA_SEASONAL_PARAM};
    for (std::int32_t group : groups) {
        double c = 0.0;
        if (group == QD_BOX_JENKINS_CONSTANT_PARAM && s.storedResults.lookup(group, c) != QD_QUANTITY_FOUND)
            continue;
        try {
            SeriesComputeTtest(QD_BOX_JENKINS, group).compute(s);
            out += " " + vectorOf(s, QD_T_TEST);
        } catch (const MVRBaseException& e) {
            out += " E" + std::to_string(e.code);
        }
    }
    return out;
}

// The fit's own criterion, recomputed from the stored orders and
// coefficients: the sum of squared one-step errors (with backcasts) of the
// model on its working series, the history's logarithms when lambda is 0,
// differenced as stored.
double ownCriterion(const Series& s, const std::vector<double>& history)
{
    const SeriesQC& r = s.storedResults;
    auto order = [&r](std::int32_t type) { return static_cast<std::int32_t>(r.value(type)); };
    const std::int32_t S = order(QD_BOX_JENKINS_SEASONAL_LENGTH);
    std::vector<double> w(history);
    if (r.value(QD_LAMDA) == 0.0)
        for (double& v : w)
            v = std::log(v);
    auto difference = [&w](std::int32_t lag) {
        std::vector<double> out;
        for (std::size_t i = static_cast<std::size_t>(lag); i < w.size(); ++i)
            out.push_back(w[i] - w[i - static_cast<std::size_t>(lag)]);
        w.swap(out);
    };
    for (std::int32_t i = 0; i < order(QD_BOX_JENKINS_NONSEASONAL_D); ++i)
        difference(1);
    for (std::int32_t i = 0; i < order(QD_BOX_JENKINS_SEASONAL_D); ++i)
        difference(S);
    const std::int32_t n = static_cast<std::int32_t>(w.size());
    double c = 0.0;
    const bool hasConstant = r.lookup(QD_BOX_JENKINS_CONSTANT_PARAM, c) == QD_QUANTITY_FOUND;
    const std::int32_t p = order(QD_BOX_JENKINS_NONSEASONAL_P), q = order(QD_BOX_JENKINS_NONSEASONAL_Q);
    const std::int32_t P = order(QD_BOX_JENKINS_SEASONAL_P), Q = order(QD_BOX_JENKINS_SEASONAL_Q);
    BoxJenkinsModel model(n - 1, n, 0, 0, hasConstant, S, p, q, P, Q);
    model.processMean = c;
    double v = 0.0;
    for (std::int32_t i = 0; i < p; ++i)
        model.setArCoefficient(i, r.lookupMultiple(QD_BOX_JENKINS_AR_PARAM, i, v) == QD_QUANTITY_FOUND ? v : 0.0);
    for (std::int32_t i = 0; i < q; ++i)
        model.setMaCoefficient(i, r.lookupMultiple(QD_BOX_JENKINS_MA_PARAM, i, v) == QD_QUANTITY_FOUND ? v : 0.0);
    for (std::int32_t i = 0; i < P; ++i)
        model.setSeasonalArCoefficient(
            i, r.lookupMultiple(QD_BOX_JENKINS_AR_SEASONAL_PARAM, i, v) == QD_QUANTITY_FOUND ? v : 0.0);
    for (std::int32_t i = 0; i < Q; ++i)
        model.setSeasonalMaCoefficient(
            i, r.lookupMultiple(QD_BOX_JENKINS_MA_SEASONAL_PARAM, i, v) == QD_QUANTITY_FOUND ? v : 0.0);
    const std::int32_t span = p + S * P;
    std::vector<double> initial(static_cast<std::size_t>(span) + 1, 0.0);
    model.backcast(n, span, w.data(), initial.data());
    std::vector<double> yhat(w.size(), 0.0);
    double sse = 0.0;
    for (std::int32_t t = 0; t < n; ++t) {
        yhat[static_cast<std::size_t>(t)] = model.predict(w.data(), yhat.data(), t, initial.data());
        const double e = w[static_cast<std::size_t>(t)] - yhat[static_cast<std::size_t>(t)];
        sse += e * e;
    }
    return sse;
}

std::string forecast(Series& s, SeriesForecastBoxJenkinsNew& bj, const m3::M3Series& m, bool withSmape)
{
    try {
        bj.compute(s, 1);
    } catch (const MVRBaseException& e) {
        return "E" + std::to_string(e.code);
    }
    const SeriesQC& r = s.storedResults;
    std::string out = "(" + g(r.value(QD_BOX_JENKINS_NONSEASONAL_P)) + "," + g(r.value(QD_BOX_JENKINS_NONSEASONAL_D)) +
                      "," + g(r.value(QD_BOX_JENKINS_NONSEASONAL_Q)) + ")(" + g(r.value(QD_BOX_JENKINS_SEASONAL_P)) +
                      "," + g(r.value(QD_BOX_JENKINS_SEASONAL_D)) + "," + g(r.value(QD_BOX_JENKINS_SEASONAL_Q)) +
                      ")" + g(r.value(QD_BOX_JENKINS_SEASONAL_LENGTH)) + " lam " + g(r.value(QD_LAMDA)) + " Q " +
                      g(r.value(QD_LJUNG_BOX));
    double c = 0.0;
    if (r.lookup(QD_BOX_JENKINS_CONSTANT_PARAM, c) == QD_QUANTITY_FOUND)
        out += " mu " + g(c);
    out += " ar " + vectorOf(s, QD_BOX_JENKINS_AR_PARAM) + " ma " + vectorOf(s, QD_BOX_JENKINS_MA_PARAM) + " sar " +
           vectorOf(s, QD_BOX_JENKINS_AR_SEASONAL_PARAM) + " sma " + vectorOf(s, QD_BOX_JENKINS_MA_SEASONAL_PARAM);
    if (withSmape) {
        const std::int32_t n = static_cast<std::int32_t>(m.values.size());
        double sum = 0.0;
        for (std::int32_t h = 0; h < m.horizon && n + h < s.numObservations(); ++h) {
            double f = 0.0;
            s.observation(n + h).storedResults.lookup(QD_FORECAST, f);
            const double a = m.holdout[static_cast<std::size_t>(h)];
            sum += 200.0 * std::fabs(a - f) / (std::fabs(a) + std::fabs(f));
        }
        out += " smape " + g(sum / m.horizon);
    }
    char css[40];
    std::snprintf(css, sizeof css, " css %.17g", ownCriterion(s, m.values));
    return out + css;
}

std::string ljung(Series& s)
{
    try {
        return g(ljungBox(s, QD_LAST, static_cast<std::int32_t>(s.numObservations()), 12));
    } catch (const MVRBaseException& e) {
        return "E" + std::to_string(e.code);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::string path = m3::monthlyPath(argc, argv);
    const std::vector<m3::M3Series> data = m3::loadAll(m3::besideFile(path, ""));
    std::string only;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--only=", 0) == 0)
            only = std::string(argv[i]).substr(7);
    const std::int32_t C = QD_COMPUTE;
    for (std::size_t k = 0; k < data.size(); ++k) {
        const m3::M3Series& m = data[k];
        const std::string id = "N" + std::to_string(k + 1);
        if (!only.empty() && id != only)
            continue;
        const std::int32_t S = m.period == 1 ? 0 : m.period;
        {
            std::vector<Series> one = m3::makeBatch({m});
            Series& s = one[0];
            SeriesForecastBoxJenkinsNew bj(QD_LAST, QD_ALL, m.horizon, C, C, C, C, C, C, C, S, true,
                                           QD_OPTIMIZE_TRANSFORM);
            const std::string f = forecast(s, bj, m, true);
            std::printf("%s bj %s\n", id.c_str(), f.c_str());
            if (f[0] != 'E') {
                // The t-test and Ljung-Box read the history only.
                std::printf("%s t%s\n", id.c_str(), ttests(s).c_str());
                std::printf("%s lb %s\n", id.c_str(), ljung(s).c_str());
            }
        }
        // The chosen model of the same data in another unit.
        for (double unit : {1e3, 1e-3, 1024.0, 1.0 / 1024.0}) {
            m3::M3Series scaled = m;
            for (double& v : scaled.values)
                v *= unit;
            std::vector<Series> one = m3::makeBatch({scaled});
            Series& s = one[0];
            SeriesForecastBoxJenkinsNew bj(QD_LAST, QD_ALL, m.horizon, C, C, C, C, C, C, C, S, true,
                                           QD_OPTIMIZE_TRANSFORM);
            const std::string f = forecast(s, bj, scaled, false);
            std::printf("%s bj-unit%g %s\n", id.c_str(), unit, f.substr(0, f.find(" Q ")).c_str());
        }
        if (S > 0 && m.allPositive()) {
            struct Given {
                const char* name;
                std::int32_t q;
            };
            for (const Given& given : {Given{"ar1s", 0}, Given{"arma1s", 1}}) {
                std::vector<Series> one = m3::makeBatch({m});
                Series& s = one[0];
                SeriesForecastBoxJenkinsNew bj(QD_LAST, QD_ALL, m.horizon, 1, 1, 0, given.q, 1, 0, given.q, S, true,
                                               QD_LOG_TRANSFORM);
                const std::string f = forecast(s, bj, m, false);
                std::printf("%s %s %s\n", id.c_str(), given.name, f.c_str());
                if (f[0] != 'E')
                    std::printf("%s %s-t%s\n", id.c_str(), given.name, ttests(s).c_str());
            }
        }
        if (m.values.size() >= 36) {
            std::vector<Series> one = m3::makeBatch({m});
            Series& s = one[0];
            try {
                SeriesForecastExponentialSmoothing ses(24, C, 1);
                ses.compute(s, 1);
                std::printf("%s ses24 %s\n", id.c_str(), ljung(s).c_str());
            } catch (const MVRBaseException& e) {
                std::printf("%s ses24 E%d\n", id.c_str(), e.code);
            }
        }
    }
    return 0;
}
