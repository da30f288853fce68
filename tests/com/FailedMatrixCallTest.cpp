// A matrix call that fails on a later series leaves every series as it was:
// four seasonal series of 26 values, series 2 holding one negative value,
// each with fitted values and results of earlier calls; every member that
// refuses series 2 must leave the earlier series (and everything else the
// matrix holds) exactly as before the call, and series handed out before
// it still find their series.
#include "ComTestSupport.h"

#include <functional>
#include <vector>

namespace {

const LONG kSeries = 4;
const LONG kValues = 26;

double fixtureValue(LONG j, LONG i)
{
    static const double season[4] = {0.8, 1.1, 1.3, 0.8};
    if (j == 2 && i == 13) return -5.0;
    return (50.0 + 10.0 * j + i) * season[i % 4];
}

// Everything a matrix call may change, read back through the automation
// interfaces: the matrix's own results and settings, and for each series its
// settings, every result stored on it and its observations (value, origin
// and every observation-level result). Each read adds its status and value.
class StateReader {
public:
    template <class Handles>
    std::vector<double> read(IMatrixX* m, const Handles& handedOut)
    {
        values_.clear();
        const LONG numSeries = get<LONG>([&](LONG* n) { return m->get_NumSeries(n); });
        get<short>([&](short* v) { return m->get_ForecastMethodNumber(v); });
        get<LONG>([&](LONG* v) { return m->get_SeasonalLength(v); });
        get<short>([&](short* v) { return m->get_DecompositionType(v); });
        get<LONG>([&](LONG* v) { return m->get_NumStatistics(-1, v); });
        for (short type = 6000; type <= 6002; ++type) {
            const LONG rows = get<LONG>([&](LONG* v) { return m->get_NumStatRows(type, v); });
            const LONG columns = get<LONG>([&](LONG* v) { return m->get_NumStatColumns(type, v); });
            for (LONG r = 0; r < rows; ++r)
                for (LONG c = 0; c < columns; ++c)
                    get<double>([&](double* v) { return m->get_StatValueMatrix(type, r, c, v); });
        }
        for (LONG j = 0; j < numSeries; ++j) {
            Ref<ISeriesX> s;
            push(m->get_Series(j, s.put()), j);
            if (s) series(s.get());
        }
        // The series handed out before the call find their series again.
        for (const auto& s : handedOut) series(s.get());
        return values_;
    }

private:
    void push(HRESULT hr, double v)
    {
        values_.push_back(static_cast<double>(hr));
        values_.push_back(hr == S_OK ? v : 0.0);
    }

    // Reads one value through call(&value) and adds its status and value.
    template <class T, class Call>
    T get(Call call)
    {
        T v = T();
        const HRESULT hr = call(&v);
        push(hr, static_cast<double>(v));
        return hr == S_OK ? v : T();
    }

    void series(ISeriesX* s)
    {
        get<short>([&](short* v) { return s->get_ForecastMethodNumber(v); });
        get<LONG>([&](LONG* v) { return s->get_SeasonalLength(v); });
        get<short>([&](short* v) { return s->get_DecompositionType(v); });
        get<short>([&](short* v) { return s->get_DependenceType(v); });
        get<LONG>([&](LONG* v) { return s->get_NumStatistics(-1, v); });
        for (short type = 2000; type <= 2083; ++type)
            get<double>([&](double* v) { return s->get_Statistic(type, v); });
        for (short type = 4000; type <= 4015; ++type) {
            const LONG n = get<LONG>([&](LONG* v) { return s->get_NumStatistics(type, v); });
            for (LONG k = 0; k < n; ++k) get<double>([&](double* v) { return s->get_StatValueSeries(type, k, v); });
        }
        const LONG n = get<LONG>([&](LONG* v) { return s->get_NumObservations(v); });
        for (LONG i = 0; i < n; ++i) {
            get<double>([&](double* v) { return s->get_Value(i, v); });
            Ref<IObservationX> o;
            push(s->get_Observation(i, o.put()), i);
            if (o) get<short>([&](short* v) { return o->get_Origin(v); });
            for (short type = 0; type <= 36; ++type)
                get<double>([&](double* v) { return s->get_StatValueObs(i, type, v); });
        }
    }

    std::vector<double> values_;
};

struct Case {
    const char* member;
    long code;
    std::function<HRESULT(IMatrixX*)> call;
};

// The members that refuse series 2 of the fixture, with the code they
// report: forecasts (fitted and fixed constants), a statistic stored per
// series and a per-observation transform.
std::vector<Case> cases()
{
    return {
        {"ForecastHoltWinters, multiplicative, fitted constants", 3080,
         [](IMatrixX* m) { return m->ForecastHoltWinters(0, 4, 3, -3.0, -3.0, -3.0, 2); }},
        {"ForecastHoltWinters, multiplicative, given constants", 3080,
         [](IMatrixX* m) { return m->ForecastHoltWinters(0, 4, 2, 0.3, 0.2, 0.1, 2); }},
        {"CalculateBoxCox, lamda 0", 3075, [](IMatrixX* m) { return m->CalculateBoxCox(-2, -1, 0.0); }},
        {"CalculateBoxCox, lamda 0.5", 3075, [](IMatrixX* m) { return m->CalculateBoxCox(-2, -1, 0.5); }},
        {"CalculateLog", 3003, [](IMatrixX* m) { return m->CalculateLog(0); }},
        {"ForecastBoxJenkins, log transform", 3075,
         [](IMatrixX* m) { return m->ForecastBoxJenkins(-2, -1, 3, -3, 0, 1, 1, 0, 1, 1, 4, 1, 3); }},
    };
}

} // namespace

class FailedMatrixCallTest : public ComTest {
protected:
    // The fixture's matrix with the results of earlier calls on every
    // series: exponential smoothing's fitted values, alpha and method, and
    // the mean.
    void makeMatrix(Ref<IMatrixX>& m)
    {
        create(CLSID_MatrixX, IID_IMatrixX, m);
        for (LONG j = 0; j < kSeries; ++j)
            for (LONG i = 0; i < kValues; ++i)
                ASSERT_EQ(S_OK, m->AddObservation(j, fixtureValue(j, i), nullptr, 1));
        ASSERT_EQ(S_OK, m->ForecastExponentialSmoothing(0, 0.5, 0));
        ASSERT_EQ(S_OK, m->CalculateMean(-2, -1));
    }
};

TEST_F(FailedMatrixCallTest, ACallThatFailsOnALaterSeriesLeavesEverySeriesAsItWas)
{
    StateReader reader;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.member);
        Ref<IMatrixX> m;
        makeMatrix(m);
        std::vector<Ref<ISeriesX>> handedOut(kSeries);
        for (LONG j = 0; j < kSeries; ++j) ASSERT_EQ(S_OK, m->get_Series(j, handedOut[j].put()));
        const std::vector<double> before = reader.read(m.get(), handedOut);
        EXPECT_REPORTED(c.code, c.call(m.get()));
        EXPECT_EQ(before, reader.read(m.get(), handedOut));
        // The refusal is series 2's alone: without its negative value the
        // same call succeeds.
        ASSERT_EQ(S_OK, m->put_Value(2, 13, 5.0));
        EXPECT_EQ(S_OK, c.call(m.get()));
    }
}
