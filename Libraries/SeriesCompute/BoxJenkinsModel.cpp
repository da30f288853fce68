#include "SeriesCompute/BoxJenkinsModel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <vector>
#include <utility>

#include "Matrix/MVRBaseException.h"
#include "Matrix/QuantityTypes.h"
#include "SeriesCompute/FitCriteria.h"
#include "SeriesCompute/Minimizer.h"
#include "SeriesCompute/SeriesComputeLjungBox.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/WorkCount.h"

namespace qd {

namespace {

const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\BoxJenkinsModel";

// The search of fit runs in three phases that share one budget of
// sum-of-squares evaluations (kMaxSumsOfSquaresPerFit); each phase ends on
// its own test, stated beside its function.
//
// Coordinate passes: each coordinate searched over its whole interval to
// its coarse tolerance, in its own unit (the coefficients' own, as they are
// free of the data's unit; the mean's a fraction of the range of the values
// it lies in).
const double kCoefficientCoarseTolerance = 0.005;
const double kMeanCoarseTolerance = 1e-4;  // times the range of the values
// The passes end once a pass after the first changes the sum of squares by
// at most this fraction of it, once a pass moves no coordinate by more than
// its fine tolerance, or after kMaxCoarsePasses passes.
const double kCoarsePhaseChange = 1e-3;
const double kCoefficientFineTolerance = 1e-6;
const double kMeanFineTolerance = 1e-8;  // times the range of the values
const std::int32_t kMaxCoarsePasses = 21;
// Fine coordinate passes (another start where the joint steps end on an end
// of an interval): each coordinate searched near its value to its fine
// tolerance, from a step of its last move and never less than
// kLeastStepInTolerances of that tolerance, until a pass moves no
// coordinate by more than it, or kMaxFinePasses passes ran.
const double kLeastStepInTolerances = 10.0;
const std::int32_t kMaxFinePasses = 21;
// Joint steps: the derivative columns of the residuals by forward
// differences of these steps in each coordinate's unit, central ones once
// the joint steps are about to stop (the residuals are linear in the mean,
// so a forward difference of its step is exact at any size).
const double kCoefficientDifferenceStep = 0x1p-17;
const double kMeanDifferenceStep = 0x1p-20;  // times the range of the values
// The damping of a step, in units of the diagonal of J'J: it starts at
// kInitialDamping, grows tenfold while a step does not lower the sum and
// shrinks tenfold (not below kLeastDamping) after one that does. Beyond
// kMostDamping the step is shorter than the rounding of the point.
const double kInitialDamping = 1e-3;
const double kLeastDamping = 1e-12;
const double kMostDamping = 1e12;
// A kept step whose decrease is more than kWellPredicted of the predicted
// one lowers the damping; one whose decrease is at most kPoorlyPredicted of
// it raises the damping (the linear model overshoots there).
const double kWellPredicted = 0.75;
const double kPoorlyPredicted = 0.25;
// The joint steps have reached the least sum of squares once a full
// Gauss-Newton step predicts a decrease of at most this fraction of it, or
// a kept step lowered it by no more.
const double kJointStepsPredictedDecrease = 1e-14;
// How far inside its interval a coefficient that ended on an end of it is
// moved before the joint steps run once more; where they end no lower, once
// more from a tenth of that (for a minimum close to the end).
const double kBoundRelease = 0.05;
// Joint steps that end this near an end of an interval are checked against
// fine coordinate passes from their start.
const double kNearAnEnd = 0.01;
// A group of two within this of the upper edge of its triangle (in the
// coefficients' own unit: a few units of rounding of values up to 2) lies
// on the edge. A step along the edge lands within rounding of it, on one
// side or the other as its last bits fall; taken as on it, the point moves
// along the edge, and the projection puts it there exactly.
const double kOnEdge = 4.0 * DBL_EPSILON;
// Every sum of squares of one fit, over all its phases.
const std::int64_t kMaxSumsOfSquaresPerFit = 5000;

double coefficient(const std::vector<double>& group, std::int32_t i)
{
    if (i < 0)
        qdThrow(QD_SOURCE_PATH, 171, ErrorCode::NegativeIndex);
    if (static_cast<std::size_t>(i) >= group.size())
        qdThrow(QD_SOURCE_PATH, 173, ErrorCode::OutOfBounds);
    return group[static_cast<std::size_t>(i)];
}

void setCoefficient(std::vector<double>& group, std::int32_t i, double value)
{
    if (i < 0)
        qdThrow(QD_SOURCE_PATH, 180, ErrorCode::NegativeIndex);
    if (static_cast<std::size_t>(i) >= group.size())
        qdThrow(QD_SOURCE_PATH, 182, ErrorCode::OutOfBounds);
    group[static_cast<std::size_t>(i)] = value;
}

std::size_t orderSize(std::int32_t order)
{
    return order > 0 ? static_cast<std::size_t>(order) : 0u;
}

// Whether y lies inside the 1% band around x: 0.99 x < y < 1.01 x. For a
// negative x (a BIC below zero is normal after a log transform) the band is
// mirrored, 1.01 x < y < 0.99 x; written as printed it would be empty there.
bool insideOnePercentBand(double x, double y)
{
    if (x < 0.0)
        return 1.01 * x < y && y < 0.99 * x;
    return 0.99 * x < y && y < 1.01 * x;
}

// Releases a working array's storage.
void release(std::vector<double>& v) noexcept
{
    std::vector<double>().swap(v);
}

// ln of the variance (the mean squared deviation from their mean) of the
// count values of a series ending at last, taken on values scaled by a
// power of two so that no square overflows or underflows; 0 for values
// without spread (or not finite). Multiplying the values by f adds 2 ln f;
// adding a constant (a change of unit of logarithms) adds nothing.
double logVarianceOf(const Series& series, std::int32_t last, std::int32_t count)
{
    std::vector<double> v;
    for (std::int32_t i = last - count + 1; i <= last; ++i)
        if (i >= 0)
            v.push_back(series.observation(i).value);
    if (v.empty())
        return 0.0;
    const double largest = largestMagnitude(v.data(), 0, static_cast<std::int32_t>(v.size()));
    if (!(largest > 0.0) || !std::isfinite(largest))
        return 0.0;
    int exponent = 0;
    std::frexp(largest, &exponent);
    double mean = 0.0;
    for (double x : v)
        mean += std::ldexp(x, -exponent);
    mean /= static_cast<double>(v.size());
    double sum = 0.0;
    for (double x : v) {
        const double r = std::ldexp(x, -exponent) - mean;
        sum += r * r;
    }
    if (!(sum > 0.0))
        return 0.0;
    return std::log(sum / static_cast<double>(v.size())) + 2.0 * exponent * std::log(2.0);
}

// Whether (a, b) lies on the upper edges of its triangle, b = 1 - |a|, or
// beyond them, to kOnEdge.
bool onUpperEdge(double a, double b)
{
    return b >= 1.0 - std::fabs(a) - kOnEdge;
}

// The region of the search: per entry of the parameter list, in its order,
// its group's order (0 for the mean) and its place in the group, and the
// mean's bracket.
struct SearchRegion {
    std::vector<std::int32_t> order;
    std::vector<std::int32_t> place;
    double meanLow = 0.0;
    double meanHigh = 0.0;

    // The interval of entry e at the point x: a coefficient's bounded by
    // its group's next coefficient v, [v - 1, 1 - v] (taken the right way
    // up: a neighbour above 1 is possible from order 3 on), the last one's
    // [-1, 1], the second of two [-1, 1 - |first|]; the mean's its bracket.
    void interval(const std::vector<double>& x, std::size_t e, double& low, double& high) const
    {
        if (order[e] == 0) {
            low = meanLow;
            high = meanHigh;
            return;
        }
        const double v = place[e] + 1 < order[e] ? x[e + 1] : 0.0;
        low = v - 1.0;
        high = 1.0 - v;
        if (order[e] == 2 && place[e] == 1)
            high = 1.0 - std::fabs(x[e - 1]);
        if (low > high)
            std::swap(low, high);
    }

    // x moved into the region: a group of two onto the nearest point of its
    // triangle (phi2 >= -1, |phi1| <= 1 - phi2); a longer group from its
    // last coefficient back, each into its interval at the values already
    // set; a lone coefficient and the mean into their intervals.
    void project(std::vector<double>& x) const
    {
        for (std::size_t e = 0; e < x.size();) {
            if (order[e] == 2) {
                projectOntoTriangle(x[e], x[e + 1]);
                e += 2;
                continue;
            }
            const std::size_t count = order[e] == 0 ? 1u : static_cast<std::size_t>(order[e]);
            for (std::size_t i = count; i-- > 0;)
                clip(x, e + i);
            e += count;
        }
    }

private:
    void clip(std::vector<double>& x, std::size_t e) const
    {
        double low = 0.0;
        double high = 0.0;
        interval(x, e, low, high);
        x[e] = std::fmin(std::fmax(x[e], low), high);
    }

    // The nearest point of the triangle with corners (0, 1), (2, -1) and
    // (-2, -1) to (a, b), the point itself when inside; a point put on an
    // upper edge gets b = 1 - |a| exactly, so that it lies in phi2's
    // interval as the coordinate passes compute it.
    static void projectOntoTriangle(double& a, double& b)
    {
        if (b >= -1.0 && b <= 1.0 - std::fabs(a)) {
            if (onUpperEdge(a, b))
                b = 1.0 - std::fabs(a);
            return;
        }
        const double corner[3][2] = {{0.0, 1.0}, {2.0, -1.0}, {-2.0, -1.0}};
        double bestA = a;
        double bestDistance = HUGE_VAL;
        bool lowerEdge = false;
        for (int j = 0; j < 3; ++j) {
            const double* u = corner[j];
            const double* v = corner[(j + 1) % 3];
            const double da = v[0] - u[0];
            const double db = v[1] - u[1];
            double t = ((a - u[0]) * da + (b - u[1]) * db) / (da * da + db * db);
            t = std::fmin(std::fmax(t, 0.0), 1.0);
            const double pa = u[0] + t * da;
            const double pb = u[1] + t * db;
            const double distance = (pa - a) * (pa - a) + (pb - b) * (pb - b);
            if (distance < bestDistance) {
                bestDistance = distance;
                bestA = pa;
                lowerEdge = j == 1;
            }
        }
        a = bestA;
        b = lowerEdge ? -1.0 : 1.0 - std::fabs(bestA);
    }
};

// The directions a joint step may take from x, given the half gradient g
// and J'J = A of the k coordinates: each coordinate's own, except that a
// coordinate whose column is zero or not finite takes none, and one that
// lies on a fixed end of its interval while the sum falls outward stays
// (its direction is left out). A group of two on an edge of its triangle
// while the sum falls outward moves along that edge: on phi2 = 1 - |phi1|
// the one direction (1, -1) or (1, 1), on phi2 = -1 phi1's alone.
std::vector<std::vector<double>> stepDirections(const SearchRegion& region, const std::vector<double>& x,
                                                const std::vector<double>& g, const std::vector<double>& A)
{
    const std::size_t k = x.size();
    auto usable = [&](std::size_t e) {
        return A[e * k + e] > 0.0 && std::isfinite(A[e * k + e]) && std::isfinite(g[e]);
    };
    auto unit = [&](std::size_t e) {
        std::vector<double> v(k, 0.0);
        v[e] = 1.0;
        return v;
    };
    std::vector<std::vector<double>> directions;
    for (std::size_t e = 0; e < k; ++e) {
        if (region.order[e] == 2) {
            const std::size_t b = e + 1;
            const double side = x[e] >= 0.0 ? 1.0 : -1.0;
            if (onUpperEdge(x[e], x[b]) && side * g[e] + g[b] < 0.0) {
                std::vector<double> along(k, 0.0);
                along[e] = 1.0;
                along[b] = -side;
                if (usable(e) && usable(b))
                    directions.push_back(along);
            } else {
                if (usable(e))
                    directions.push_back(unit(e));
                if (usable(b) && !(x[b] <= -1.0 && g[b] > 0.0))
                    directions.push_back(unit(b));
            }
            ++e;
            continue;
        }
        double low = 0.0;
        double high = 0.0;
        region.interval(x, e, low, high);
        const bool fixedEnds = region.order[e] <= 1 || region.place[e] + 1 == region.order[e];
        const bool held = fixedEnds && ((x[e] >= high && g[e] < 0.0) || (x[e] <= low && g[e] > 0.0));
        if (usable(e) && !held)
            directions.push_back(unit(e));
    }
    return directions;
}

// The step d = Z u along the directions Z that solves
// (Z'AZ + damping diag(Z'AZ)) u = -Z'g by an LDL' factorisation, A and g
// of k coordinates; false when there is no direction, when the damped
// matrix is not positive definite to rounding or the step is not finite.
bool dampedStep(const std::vector<double>& A, const std::vector<double>& g,
                const std::vector<std::vector<double>>& Z, double damping, std::vector<double>& d)
{
    const std::size_t k = g.size();
    const std::size_t m = Z.size();
    d.assign(k, 0.0);
    if (m == 0)
        return false;
    // M = Z'AZ and b = -Z'g.
    std::vector<double> M(m * m, 0.0);
    std::vector<double> z(m, 0.0);
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t e = 0; e < k; ++e)
            z[i] -= Z[i][e] * g[e];
        for (std::size_t j = 0; j <= i; ++j) {
            double s = 0.0;
            for (std::size_t e = 0; e < k; ++e)
                for (std::size_t f = 0; f < k; ++f)
                    s += Z[i][e] * A[e * k + f] * Z[j][f];
            M[i * m + j] = s;
            M[j * m + i] = s;
        }
    }
    std::vector<double> L(m * m, 0.0);
    std::vector<double> D(m, 0.0);
    for (std::size_t j = 0; j < m; ++j) {
        double dj = M[j * m + j] * (1.0 + damping);
        for (std::size_t l = 0; l < j; ++l)
            dj -= L[j * m + l] * L[j * m + l] * D[l];
        if (!(dj > 0.0) || !std::isfinite(dj))
            return false;
        D[j] = dj;
        for (std::size_t i = j + 1; i < m; ++i) {
            double s = M[i * m + j];
            for (std::size_t l = 0; l < j; ++l)
                s -= L[i * m + l] * L[j * m + l] * D[l];
            L[i * m + j] = s / dj;
        }
    }
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t l = 0; l < i; ++l)
            z[i] -= L[i * m + l] * z[l];
    for (std::size_t i = 0; i < m; ++i)
        z[i] /= D[i];
    for (std::size_t i = m; i-- > 0;) {
        for (std::size_t l = i + 1; l < m; ++l)
            z[i] -= L[l * m + i] * z[l];
        if (!std::isfinite(z[i]))
            return false;
    }
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t e = 0; e < k; ++e)
            d[e] += Z[i][e] * z[i];
    return true;
}

// The decrease of the sum of squares that the linear model of the
// residuals predicts for the step d: -2 g'd - d'A d (the sum is r'r, its
// gradient 2 g = 2 J'r).
double predictedDecrease(const std::vector<double>& A, const std::vector<double>& g, const std::vector<double>& d,
                         std::size_t k)
{
    double linear = 0.0;
    double quadratic = 0.0;
    for (std::size_t i = 0; i < k; ++i) {
        linear += g[i] * d[i];
        double row = 0.0;
        for (std::size_t j = 0; j < k; ++j)
            row += A[i * k + j] * d[j];
        quadratic += d[i] * row;
    }
    return -2.0 * linear - quadratic;
}

}  // namespace

// What the phases of one fit share: the region, the model's coordinates in
// the list's order, and each coordinate's tolerances and difference step.
struct BoxJenkinsModel::Search {
    SearchRegion region;
    std::vector<double*> coordinate;
    double meanRange = 0.0;
    // Each coordinate's last move in the coordinate passes: the first step
    // of its next fine search.
    std::vector<double> lastMove;

    bool isMean(std::size_t e) const { return region.order[e] == 0; }
    double coarseTolerance(std::size_t e) const
    {
        return isMean(e) ? meanRange * kMeanCoarseTolerance : kCoefficientCoarseTolerance;
    }
    double fineTolerance(std::size_t e) const
    {
        return isMean(e) ? meanRange * kMeanFineTolerance : kCoefficientFineTolerance;
    }
    double differenceStep(std::size_t e) const
    {
        return isMean(e) ? meanRange * kMeanDifferenceStep : kCoefficientDifferenceStep;
    }
    std::vector<double> point() const
    {
        std::vector<double> x;
        for (const double* c : coordinate)
            x.push_back(*c);
        return x;
    }
    void moveTo(const std::vector<double>& x) const
    {
        for (std::size_t e = 0; e < coordinate.size(); ++e)
            *coordinate[e] = x[e];
    }
    // Per coordinate of x: +1 for a coefficient within `within` of the
    // upper end of its interval (at least its fine tolerance), -1 of the
    // lower end, 0 otherwise (and for the mean, and for an interval too
    // short to release from).
    std::vector<double> endsOf(const std::vector<double>& x, double within) const
    {
        std::vector<double> side(x.size(), 0.0);
        for (std::size_t e = 0; e < x.size(); ++e) {
            double low = 0.0;
            double high = 0.0;
            region.interval(x, e, low, high);
            if (isMean(e) || !(high - low > 2.0 * kBoundRelease))
                continue;
            const double near = std::fmax(within, fineTolerance(e));
            if (x[e] >= high - near)
                side[e] = 1.0;
            else if (x[e] <= low + near)
                side[e] = -1.0;
        }
        return side;
    }
};

BoxJenkinsModel::BoxJenkinsModel()
    : BoxJenkinsModel(0, 0, 0, 0, false, 0, 0, 0, 0, 0)
{
}

BoxJenkinsModel::BoxJenkinsModel(std::int32_t lastIndex, std::int32_t numHistoricalValues,
                                 std::int32_t numPeriodsToForecast, std::int32_t numLagValues, bool hasConstant,
                                 std::int32_t seasonalLength, std::int32_t p, std::int32_t q, std::int32_t P,
                                 std::int32_t Q)
    : p(p),
      q(q),
      P(P),
      Q(Q),
      processMean(0.0),
      hasConstant(hasConstant),
      lastIndex(lastIndex),
      numHistoricalValues(numHistoricalValues),
      numPeriodsToForecast(numPeriodsToForecast),
      seasonalLength(seasonalLength),
      numLagValues(numLagValues),
      ljungBoxQ(0.0),
      bic(0.0),
      residualSumOfSquares(0.0),
      score(),
      fittedSeries(nullptr),
      parameters(),
      arCoefficients(orderSize(p), 0.0),
      maCoefficients(orderSize(q), 0.0),
      seasonalArCoefficients(orderSize(P), 0.0),
      seasonalMaCoefficients(orderSize(Q), 0.0)
{
}

BoxJenkinsModel::BoxJenkinsModel(const BoxJenkinsModel& other)
    : SeriesForecast(other),
      ObjectiveFunction(other),
      p(other.p),
      q(other.q),
      P(other.P),
      Q(other.Q),
      processMean(other.processMean),
      hasConstant(other.hasConstant),
      lastIndex(other.lastIndex),
      numHistoricalValues(other.numHistoricalValues),
      numPeriodsToForecast(other.numPeriodsToForecast),
      seasonalLength(other.seasonalLength),
      numLagValues(other.numLagValues),
      ljungBoxQ(other.ljungBoxQ),
      bic(other.bic),
      residualSumOfSquares(other.residualSumOfSquares),
      score(other.score),
      fittedSeries(other.fittedSeries),
      parameters(),
      arCoefficients(other.arCoefficients),
      maCoefficients(other.maCoefficients),
      seasonalArCoefficients(other.seasonalArCoefficients),
      seasonalMaCoefficients(other.seasonalMaCoefficients),
      searchScale_(other.searchScale_),
      scaledResidualSumOfSquares_(other.scaledResidualSumOfSquares_),
      dataLevel_(other.dataLevel_)
{
}

BoxJenkinsModel& BoxJenkinsModel::operator=(const BoxJenkinsModel& other)
{
    if (this != &other) {
        // Copy first: a failed allocation leaves this model as it was.
        BoxJenkinsModel copy(other);
        swap(copy);
    }
    return *this;
}

BoxJenkinsModel::~BoxJenkinsModel() = default;

void BoxJenkinsModel::swap(BoxJenkinsModel& other) noexcept
{
    std::swap(p, other.p);
    std::swap(q, other.q);
    std::swap(P, other.P);
    std::swap(Q, other.Q);
    std::swap(processMean, other.processMean);
    std::swap(hasConstant, other.hasConstant);
    std::swap(lastIndex, other.lastIndex);
    std::swap(numHistoricalValues, other.numHistoricalValues);
    std::swap(numPeriodsToForecast, other.numPeriodsToForecast);
    std::swap(seasonalLength, other.seasonalLength);
    std::swap(numLagValues, other.numLagValues);
    std::swap(ljungBoxQ, other.ljungBoxQ);
    std::swap(bic, other.bic);
    std::swap(residualSumOfSquares, other.residualSumOfSquares);
    std::swap(score, other.score);
    std::swap(fittedSeries, other.fittedSeries);
    arCoefficients.swap(other.arCoefficients);
    maCoefficients.swap(other.maCoefficients);
    seasonalArCoefficients.swap(other.seasonalArCoefficients);
    seasonalMaCoefficients.swap(other.seasonalMaCoefficients);
    std::swap(searchScale_, other.searchScale_);
    std::swap(scaledResidualSumOfSquares_, other.scaledResidualSumOfSquares_);
    std::swap(dataLevel_, other.dataLevel_);
}

double BoxJenkinsModel::arCoefficient(std::int32_t i) const { return coefficient(arCoefficients, i); }
void BoxJenkinsModel::setArCoefficient(std::int32_t i, double value) { setCoefficient(arCoefficients, i, value); }
double BoxJenkinsModel::maCoefficient(std::int32_t i) const { return coefficient(maCoefficients, i); }
void BoxJenkinsModel::setMaCoefficient(std::int32_t i, double value) { setCoefficient(maCoefficients, i, value); }
double BoxJenkinsModel::seasonalArCoefficient(std::int32_t i) const { return coefficient(seasonalArCoefficients, i); }
void BoxJenkinsModel::setSeasonalArCoefficient(std::int32_t i, double value)
{
    setCoefficient(seasonalArCoefficients, i, value);
}
double BoxJenkinsModel::seasonalMaCoefficient(std::int32_t i) const { return coefficient(seasonalMaCoefficients, i); }
void BoxJenkinsModel::setSeasonalMaCoefficient(std::int32_t i, double value)
{
    setCoefficient(seasonalMaCoefficients, i, value);
}

std::int64_t BoxJenkinsModel::arSpan() const
{
    return static_cast<std::int64_t>(p) + static_cast<std::int64_t>(seasonalLength) * P;
}

std::int64_t BoxJenkinsModel::maSpan() const
{
    return static_cast<std::int64_t>(q) + static_cast<std::int64_t>(seasonalLength) * Q;
}

BoxJenkinsModel::Terms BoxJenkinsModel::terms() const
{
    return Terms{seasonalLength,
                 p,
                 q,
                 P,
                 Q,
                 hasConstant,
                 processMean,
                 arCoefficients.data(),
                 maCoefficients.data(),
                 seasonalArCoefficients.data(),
                 seasonalMaCoefficients.data()};
}

// The prediction itself, inlined into the loops over the observations.
inline double BoxJenkinsModel::Terms::predict(const double* y, const double* yhat, std::int64_t now,
                                              const double* initial) const
{
    // y(k) for any k, when it exists; a(k) only for k >= 0.
    auto valueAt = [&](std::int64_t k, double& out) {
        if (k >= 0) {
            out = y[k];
            return true;
        }
        if (initial != nullptr) {
            out = initial[-k];
            return true;
        }
        return false;
    };

    double sum = 0.0;
    if (hasConstant) {
        double c = 1.0;
        for (std::int32_t i = 1; i <= p; ++i)
            if (initial != nullptr || now - i >= 0)
                c -= ar[i - 1];
        for (std::int32_t J = 1; J <= P; ++J)
            if (initial != nullptr || now - S * J >= 0)
                c -= sar[J - 1];
        for (std::int32_t i = 1; i <= p; ++i)
            for (std::int32_t J = 1; J <= P; ++J)
                if (initial != nullptr || now - S * J - i >= 0)
                    c += ar[i - 1] * sar[J - 1];
        sum += processMean * c;
    }
    double v = 0.0;
    for (std::int32_t J = 1; J <= P; ++J)
        if (valueAt(now - S * J, v))
            sum += sar[J - 1] * v;
    for (std::int32_t i = 1; i <= p; ++i)
        if (valueAt(now - i, v))
            sum += ar[i - 1] * v;
    for (std::int32_t i = 1; i <= p; ++i)
        for (std::int32_t J = 1; J <= P; ++J)
            if (valueAt(now - S * J - i, v))
                sum -= sar[J - 1] * ar[i - 1] * v;
    for (std::int32_t J = 1; J <= Q; ++J) {
        const std::int64_t k = now - S * J;
        if (k >= 0)
            sum -= sma[J - 1] * (y[k] - yhat[k]);
    }
    for (std::int32_t j = 1; j <= q; ++j) {
        const std::int64_t k = now - j;
        if (k >= 0)
            sum -= ma[j - 1] * (y[k] - yhat[k]);
    }
    for (std::int32_t j = 1; j <= q; ++j)
        for (std::int32_t J = 1; J <= Q; ++J) {
            const std::int64_t k = now - S * J - j;
            if (k >= 0)
                sum += sma[J - 1] * ma[j - 1] * (y[k] - yhat[k]);
        }
    return sum;
}

double BoxJenkinsModel::predict(const double* y, const double* yhat, std::int32_t t, const double* initial) const
{
    return terms().predict(y, yhat, t, initial);
}

void BoxJenkinsModel::backcast(std::int32_t n, std::int32_t m, const double* y, double* out) const
{
    const std::size_t total = static_cast<std::size_t>(n) + static_cast<std::size_t>(m > 0 ? m : 0);
    std::vector<double>& r = reversed_;
    std::vector<double>& rhat = reversedPredictions_;
    // Every element is written before it is read: a prediction reads the
    // values and predictions of earlier times only.
    r.resize(total);
    rhat.resize(total);
    for (std::int32_t k = 0; k < n; ++k)
        r[static_cast<std::size_t>(k)] = y[n - 1 - k];
    const Terms model = terms();
    double* const rv = r.data();
    double* const rh = rhat.data();
    for (std::size_t k = 0; k < total; ++k) {
        rh[k] = model.predict(rv, rh, static_cast<std::int64_t>(k), nullptr);
        if (k >= static_cast<std::size_t>(n)) {
            rv[k] = rh[k];
            out[k - static_cast<std::size_t>(n) + 1] = rh[k];
        }
    }
}

void BoxJenkinsModel::notePass(const double* y, std::int32_t n) const
{
#ifdef QD_COUNT_WORK
    // Nothing is built for a note that no one hears.
    if (workListener() == nullptr)
        return;
    std::vector<double> parameters;
    for (const std::vector<double>* group :
         {&arCoefficients, &maCoefficients, &seasonalArCoefficients, &seasonalMaCoefficients})
        parameters.insert(parameters.end(), group->begin(), group->end());
    parameters.push_back(processMean);
    const std::int32_t detail[6] = {p, q, P, Q, seasonalLength, hasConstant ? 1 : 0};
    noteWork(WorkKind::BoxJenkinsPass, y, n, 0, 0, parameters.data(), static_cast<std::int32_t>(parameters.size()),
             detail);
#else
    (void)y;
    (void)n;
#endif
}

double BoxJenkinsModel::sumOfSquaredErrors()
{
    const std::int32_t n = numHistoricalValues;
    const std::int32_t m = static_cast<std::int32_t>(arSpan());
    ++evaluations_;
    notePass(values.data(), n);
    // backcast writes out[1 .. m], all that the predictions read.
    backcasts.resize(static_cast<std::size_t>(m) + 1);
    backcast(n, m, values.data(), backcasts.data());
    const Terms model = terms();
    const double* const y = values.data();
    double* const yhat = predictions.data();
    const double* const initial = backcasts.data();
    double sse = 0.0;
    for (std::int32_t t = 0; t < n; ++t) {
        yhat[t] = model.predict(y, yhat, t, initial);
        const double e = y[t] - yhat[t];
        sse += e * e;
    }
    return sse;
}

double BoxJenkinsModel::evaluate(double x)
{
    double& parameter = parameters.currentParameter();
    const double saved = parameter;
    parameter = x;
    double sse = 0.0;
    try {
        sse = sumOfSquaredErrors();
    } catch (...) {
        parameter = saved;
        throw;
    }
    parameter = saved;
    return sse;
}

void BoxJenkinsModel::residualsInto(std::vector<double>& out) const
{
    out.resize(values.size());
    for (std::size_t t = 0; t < values.size(); ++t)
        out[t] = values[t] - predictions[t];
}

void BoxJenkinsModel::fit(Series& series)
{
    // Whatever happens, the list is emptied and the working arrays freed.
    struct FitCleanup {
        BoxJenkinsModel& model;
        ~FitCleanup()
        {
            model.parameters.clear();
            release(model.values);
            release(model.predictions);
            release(model.backcasts);
            release(model.reversed_);
            release(model.reversedPredictions_);
        }
    } cleanup{*this};

    fittedSeries = &series;
    evaluations_ = 0;
    const std::int32_t n = numHistoricalValues;
    values.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0.0);
    for (std::int32_t i = 0; i < n; ++i)
        values[static_cast<std::size_t>(i)] = series.observation(i).value;
    predictions.assign(values.size(), 0.0);

    // Squared errors of values beyond 2^400 could overflow, and those of
    // values below 2^-400 underflow, so that every trial would score the
    // same. The search then runs on the values times 2^-scale, the power of
    // two that brings the largest below 1: exact, so that every trial ranks
    // as it would in exact arithmetic, with the same minimum. Other values
    // are searched as they are.
    const std::int32_t scale =
        outOfBandExponent(largestMagnitude(values.data(), 0, static_cast<std::int32_t>(values.size())), 400);
    if (scale != 0)
        for (double& v : values)
            v = std::ldexp(v, -scale);

    // The coordinates in visiting order; each coefficient but the last of
    // its group is bounded by the next one; the mean comes last.
    Search search;
    for (std::vector<double>* group :
         {&arCoefficients, &maCoefficients, &seasonalArCoefficients, &seasonalMaCoefficients}) {
        const std::size_t order = group->size();
        for (std::size_t i = 0; i < order; ++i) {
            if (i + 1 < order)
                parameters.addParameterWithNeighbour((*group)[i], (*group)[i + 1]);
            else
                parameters.addParameter((*group)[i]);
            search.coordinate.push_back(&(*group)[i]);
            search.region.order.push_back(static_cast<std::int32_t>(order));
            search.region.place.push_back(static_cast<std::int32_t>(i));
        }
    }
    if (hasConstant) {
        processMean = std::ldexp(checkedMean(series, QD_LAST, QD_ALL), -scale);
        search.region.meanLow = std::ldexp(minimumOfValues(series, QD_LAST, QD_ALL), -scale);
        search.region.meanHigh = std::ldexp(maximumOfValues(series, QD_LAST, QD_ALL), -scale);
        search.meanRange = search.region.meanHigh - search.region.meanLow;
        parameters.addParameter(processMean);
        search.coordinate.push_back(&processMean);
        search.region.order.push_back(0);
        search.region.place.push_back(0);
    }

    search.lastMove.assign(search.coordinate.size(), 0.0);
    double sse = parameters.entries() > 0 ? sumOfSquaredErrors() : 0.0;
    sse = coarsePasses(search, sse);
    const std::vector<double> start = search.point();
    const std::vector<double> startMoves = search.lastMove;
    const double startSse = sse;
    sse = releaseFromBound(search, jointSteps(search, sse), &BoxJenkinsModel::jointSteps);
    // Joint steps that end on or near an end of an interval (within
    // kNearAnEnd) may have left a valley that leads to a lower minimum
    // inside: from the same start, fine coordinate passes (which stay in
    // such a valley), the release from their end with fine passes, and the
    // joint steps run too, and the lower end is kept.
    const std::vector<double> side = search.endsOf(search.point(), kNearAnEnd);
    if (std::any_of(side.begin(), side.end(), [](double v) { return v != 0.0; })) {
        const std::vector<double> joint = search.point();
        search.moveTo(start);
        search.lastMove = startMoves;
        const double fine = finePasses(search, startSse);
        const double other = jointSteps(search, releaseFromBound(search, fine, &BoxJenkinsModel::finePasses));

        if (other < sse)
            sse = other;
        else
            search.moveTo(joint);
    }

    processMean = std::ldexp(processMean, scale);
    searchScale_ = scale;
    scaledResidualSumOfSquares_ = sse;
    residualSumOfSquares = std::ldexp(sse, 2 * scale);
}

// One coordinate pass: each coordinate in turn (at the current values of
// the others) searched, coarse over its whole interval to its coarse
// tolerance, fine near its value to its fine tolerance (from a step of its
// last move, at least kLeastStepInTolerances of that tolerance), and moved
// where that search found a lower sum of squares than sse; a coordinate
// outside its interval (its neighbour having moved) takes the interval's
// best. Returns whether a coordinate moved by more than its fine tolerance;
// false as well when the budget ran out before the pass ended.
bool BoxJenkinsModel::coordinatePass(Search& search, double& sse, bool fine)
{
    const std::uint32_t entries = parameters.entries();
    bool moved = false;
    for (std::uint32_t step = 0; step < entries; ++step) {
        if (evaluations_ >= kMaxSumsOfSquaresPerFit)
            return false;
        const std::uint32_t e = parameters.cursor();
        double low = 0.0;
        double high = 0.0;
        search.region.interval(search.point(), e, low, high);
        double& parameter = parameters.currentParameter();
        const double start = parameter;
        const bool inside = start >= low && start <= high;
        double x = start;
        double found = 0.0;
        if (fine && inside) {
            const double tolerance = search.fineTolerance(e);
            const double near = std::fmax(std::fabs(search.lastMove[e]), kLeastStepInTolerances * tolerance);
            found = minimizeNear(*this, start, sse, near, low, high, tolerance, x);
        } else {
            found = minimizeFromBracketToWidth(*this, low, high, search.coarseTolerance(e), x);
        }
        if (found < sse || !inside) {
            parameter = x;
            sse = found;
        }
        search.lastMove[e] = parameter - start;
        if (std::fabs(search.lastMove[e]) > search.fineTolerance(e))
            moved = true;
        parameters.advanceCursor();
    }
    return moved;
}

// Coarse coordinate passes, the start of the search. Stop: a pass after
// the first changed the sum of squares by at most kCoarsePhaseChange of it,
// or a pass moved no coordinate by more than its fine tolerance, or
// kMaxCoarsePasses passes ran, or the budget is spent.
double BoxJenkinsModel::coarsePasses(Search& search, double sse)
{
    for (std::int32_t pass = 1; pass <= kMaxCoarsePasses; ++pass) {
        const double passStart = sse;
        if (!coordinatePass(search, sse, false) || (pass >= 2 && passStart - sse <= kCoarsePhaseChange * passStart))
            break;
    }
    return sse;
}

// Fine coordinate passes (another start where the joint steps end near an
// end of an interval). Stop: a pass moved no coordinate by more than its
// fine tolerance, or kMaxFinePasses passes ran, or the budget is spent.
double BoxJenkinsModel::finePasses(Search& search, double sse)
{
    for (std::int32_t pass = 1; pass <= kMaxFinePasses; ++pass)
        if (!coordinatePass(search, sse, true))
            break;
    return sse;
}

// The derivative columns of the residuals r at x into J (column e at
// J[e n]): with `central`, central differences of each coefficient's step
// where both sides lie in the region, else (and without `central`) a
// forward difference into the region; the residuals are linear in the
// mean, so its column is a forward difference. A coordinate with no step
// (a mean whose values have no range) gets a zero column. With `central`, a
// group of two on an upper edge of its triangle (away from its corner)
// takes the derivative along the edge as a central difference between two
// points of the edge, and its first column is set to give it: one-sided
// columns alone leave the slope along the edge wrong by the order of the
// step, and the steps along it stop that far from its least sum. Leaves
// the model at x.
void BoxJenkinsModel::derivativeColumns(Search& search, const std::vector<double>& x, const std::vector<double>& r,
                                        std::vector<double>& J, bool central)
{
    const std::size_t n = r.size();
    std::vector<double> up;
    std::vector<double> down;
    std::vector<double> trial;
    // The residuals at x moved by h in coordinate e, into out; whether that
    // point lies in the region.
    auto residualsAt = [&](std::size_t e, double h, std::vector<double>& out, bool evaluateOutside) {
        trial = x;
        trial[e] += h;
        std::vector<double> inside = trial;
        search.region.project(inside);
        const bool in = inside == trial;
        if (in || evaluateOutside) {
            search.moveTo(trial);
            sumOfSquaredErrors();
            residualsInto(out);
        }
        return in;
    };
    for (std::size_t e = 0; e < search.coordinate.size(); ++e) {
        double* const c = &J[e * n];
        std::fill(c, c + n, 0.0);
        const double h = search.differenceStep(e);
        if (!(h > 0.0))
            continue;
        const bool upInside = residualsAt(e, h, up, false);
        if (upInside && central && !search.isMean(e) && residualsAt(e, -h, down, false)) {
            for (std::size_t t = 0; t < n; ++t)
                c[t] = (up[t] - down[t]) / (2.0 * h);
        } else if (upInside) {
            for (std::size_t t = 0; t < n; ++t)
                c[t] = (up[t] - r[t]) / h;
        } else {
            residualsAt(e, -h, down, true);
            for (std::size_t t = 0; t < n; ++t)
                c[t] = (r[t] - down[t]) / h;
        }
    }
    for (std::size_t e = 0; central && e + 1 < search.coordinate.size(); ++e) {
        if (search.region.order[e] != 2 || search.region.place[e] != 0)
            continue;
        const std::size_t b = e + 1;
        const double h = search.differenceStep(e);
        if (!onUpperEdge(x[e], x[b]) || !(std::fabs(x[e]) > h))
            continue;
        // Along the edge: (1, -side), side the sign of the first.
        const double side = x[e] >= 0.0 ? 1.0 : -1.0;
        trial = x;
        trial[e] = x[e] + h;
        trial[b] = 1.0 - std::fabs(trial[e]);
        search.moveTo(trial);
        sumOfSquaredErrors();
        residualsInto(up);
        trial[e] = x[e] - h;
        trial[b] = 1.0 - std::fabs(trial[e]);
        search.moveTo(trial);
        sumOfSquaredErrors();
        residualsInto(down);
        double* const c = &J[e * n];
        const double* const cb = &J[b * n];
        for (std::size_t t = 0; t < n; ++t)
            c[t] = (up[t] - down[t]) / (2.0 * h) + side * cb[t];
    }
    search.moveTo(x);
}

// Joint steps: damped Gauss-Newton (Levenberg-Marquardt) steps on every
// coordinate at once, from the derivative columns J of the residuals r at
// the current point (derivativeColumns), each step projected onto the
// region and kept only where the sum of squares is strictly lower. A
// coordinate on a fixed end of its interval stays there while the sum
// falls outward, and two coefficients on an edge of their triangle move
// along it (stepDirections); a step past an end is brought back by the
// projection. The damping follows how well the linear model predicted the
// last kept step. Stop (judged on central differences, from forward ones
// until a stop holds on them): the full Gauss-Newton step predicts a
// decrease of at most kJointStepsPredictedDecrease of the sum (the least
// sum to that fraction), or a kept step lowered it by no more, or no
// damping lowers it before the damped step predicts no more or the damping
// passes kMostDamping (a minimum to the rounding of the point), or the
// budget cannot pay for the next step.
double BoxJenkinsModel::jointSteps(Search& search, double sse)
{
    const std::size_t k = search.coordinate.size();
    const std::size_t n = values.size();
    if (k == 0 || n == 0 || evaluations_ >= kMaxSumsOfSquaresPerFit)
        return sse;
    std::vector<double> x = search.point();
    std::vector<double> r;
    sse = sumOfSquaredErrors();
    residualsInto(r);
    std::vector<double> J(n * k, 0.0);
    std::vector<double> A(k * k, 0.0);
    std::vector<double> g(k, 0.0);
    std::vector<double> d;
    std::vector<double> trial;
    double damping = kInitialDamping;
    double lastDecrease = HUGE_VAL;
    bool central = false;
    while (sse > 0.0 && evaluations_ + 2 * static_cast<std::int64_t>(k) + 1 <= kMaxSumsOfSquaresPerFit) {
        derivativeColumns(search, x, r, J, central);
        for (std::size_t i = 0; i < k; ++i) {
            double s = 0.0;
            for (std::size_t t = 0; t < n; ++t)
                s += J[i * n + t] * r[t];
            g[i] = s;
            for (std::size_t j = 0; j <= i; ++j) {
                double a = 0.0;
                for (std::size_t t = 0; t < n; ++t)
                    a += J[i * n + t] * J[j * n + t];
                A[i * k + j] = a;
                A[j * k + i] = a;
            }
        }
        const std::vector<std::vector<double>> directions = stepDirections(search.region, x, g, A);
        const bool converged = dampedStep(A, g, directions, kLeastDamping, d) &&
                               !(predictedDecrease(A, g, d, k) > kJointStepsPredictedDecrease * sse);
        bool lowered = false;
        for (; !converged && damping <= kMostDamping && evaluations_ < kMaxSumsOfSquaresPerFit; damping *= 10.0) {
            if (!dampedStep(A, g, directions, damping, d))
                continue;
            // A longer damping predicts less still.
            if (!(predictedDecrease(A, g, d, k) > kJointStepsPredictedDecrease * sse))
                break;
            trial = x;
            for (std::size_t e = 0; e < k; ++e)
                trial[e] += d[e];
            search.region.project(trial);
            if (trial == x)
                continue;
            search.moveTo(trial);
            const double f = sumOfSquaredErrors();
            if (f < sse) {
                for (std::size_t e = 0; e < k; ++e)
                    d[e] = trial[e] - x[e];
                const double gain = (sse - f) / predictedDecrease(A, g, d, k);
                lastDecrease = sse - f;
                x = trial;
                sse = f;
                residualsInto(r);
                lowered = true;
                if (gain > kWellPredicted)
                    damping = std::fmax(damping / 10.0, kLeastDamping);
                else if (!(gain > kPoorlyPredicted))
                    damping *= 10.0;
                break;
            }
        }
        search.moveTo(x);
        if (converged || !lowered || !(lastDecrease > kJointStepsPredictedDecrease * sse)) {
            // A stop is judged on central differences.
            if (central)
                break;
            central = true;
            lastDecrease = HUGE_VAL;
            damping = std::fmin(damping, kInitialDamping);
        }
    }
    search.moveTo(x);
    return sse;
}

// Release from a bound: a coefficient that ends on an end of its interval
// (an AR coefficient of 1, where the mean drops out of the recursion, an MA
// coefficient on the invertibility bound) can hold the search on a point
// from which the sum of squares falls only along a path that first leaves
// the end. Each such coefficient is moved kBoundRelease inside, the mean
// searched afresh over its whole interval, and the phase `refine` (the
// joint steps, or fine coordinate passes) runs from there; where that does
// not lower the sum by more than kJointStepsPredictedDecrease of it, the
// same from a tenth of the release (for a minimum close to the end). Stop:
// after that (or when the budget is spent), on the lowest of their ends
// and the point itself.
double BoxJenkinsModel::releaseFromBound(Search& search, double sse, Phase refine)
{
    const std::size_t k = search.coordinate.size();
    const std::vector<double> saved = search.point();
    std::vector<double> best = saved;
    const std::vector<double> side = search.endsOf(saved, 0.0);
    if (std::all_of(side.begin(), side.end(), [](double v) { return v == 0.0; }))
        return sse;
    const std::uint32_t entries = parameters.entries();
    for (double release : {kBoundRelease, kBoundRelease / 10.0}) {
        if (evaluations_ >= kMaxSumsOfSquaresPerFit)
            break;
        std::vector<double> x = saved;
        for (std::size_t e = 0; e < k; ++e) {
            x[e] -= side[e] * release;
            if (side[e] != 0.0)
                search.lastMove[e] = release;
        }
        search.moveTo(x);
        double released = sumOfSquaredErrors();
        if (hasConstant) {
            while (parameters.cursor() + 1 != entries)
                parameters.advanceCursor();
            double m = processMean;
            const double found = minimizeFromBracketToWidth(*this, search.region.meanLow, search.region.meanHigh,
                                                            search.coarseTolerance(k - 1), m);
            if (found < released) {
                processMean = m;
                released = found;
            }
            parameters.advanceCursor();
        }
        released = (this->*refine)(search, released);
        const bool lowered = sse - released > kJointStepsPredictedDecrease * sse;
        if (released < sse) {
            sse = released;
            best = search.point();
        }
        search.moveTo(best);
        if (lowered)
            break;
    }
    return sse;
}

std::int32_t BoxJenkinsModel::compute(Series& series, std::int32_t flag)
{
    (void)flag;
    const std::int32_t N = series.numObservations();
    const std::int64_t wanted = static_cast<std::int64_t>(numPeriodsToForecast) + lastIndex + 1;
    if (wanted > Series::maxObservations())
        throw std::bad_alloc();
    const std::size_t size = static_cast<std::size_t>(wanted > N ? wanted : N);
    std::vector<double> y(size, 0.0);
    std::vector<double> yhat(size, 0.0);
    for (std::int32_t i = 0; i < N; ++i)
        y[static_cast<std::size_t>(i)] = series.observation(i).value;
    const std::int32_t m = static_cast<std::int32_t>(arSpan());
    notePass(y.data(), N);
    std::vector<double> initial(static_cast<std::size_t>(m) + 1, 0.0);
    backcast(N, m, y.data(), initial.data());

    std::int32_t start = lastIndex - numHistoricalValues + 1;
    if (start < 0)
        start = 0;
    const std::int32_t end = lastIndex + numPeriodsToForecast;
    const Terms model = terms();
    for (std::int32_t t = start; t <= end; ++t) {
        const std::size_t k = static_cast<std::size_t>(t);
        yhat[k] = model.predict(y.data(), yhat.data(), t, initial.data());
        if (t >= N)
            y[k] = yhat[k];  // the forecast stands in for the value: residual 0
    }
    for (std::int32_t t = start; t <= end; ++t)
        storeFittedValue(series, t, N, QD_BOX_JENKINS, yhat[static_cast<std::size_t>(t)]);
    series.setDirty(true, true);
    return 0;
}

void BoxJenkinsModel::diagnose(Series& series)
{
    const std::int32_t periods = numPeriodsToForecast;
    numPeriodsToForecast = 0;
    try {
        compute(series, 0);
    } catch (...) {
        numPeriodsToForecast = periods;
        throw;
    }
    numPeriodsToForecast = periods;

    const std::int32_t k = p + q + P + Q + (hasConstant ? 1 : 0);
    try {
        ljungBoxQ = ljungBox(series, lastIndex, numHistoricalValues, numLagValues, dataLevel_);
    } catch (const MVRBaseException&) {
        rethrowOutOfMemory();
        // "Number of lag values exceed number of historical values. Cannot
        // run Box-Jenkins on this data set."
        qdThrow(QD_SOURCE_PATH, 441, ErrorCode::LagsExceedHistory);
    }
    if (searchScale_ == 0) {
        bic = computeBIC(series, lastIndex, numHistoricalValues, k, residualSumOfSquares);
    } else {
        // The criterion of the scaled sum, whose logarithm differs from the
        // true one by 2 scale ln 2 per value: the true criterion, though the
        // sum itself may be beyond a double. Whether the fit is exact is
        // judged against the rounding of the data scaled alike.
        const double allowance = std::ldexp(fitAllowance(series, lastIndex, numHistoricalValues), -searchScale_);
        bic = computeBIC(series, lastIndex, numHistoricalValues, k, scaledResidualSumOfSquares_, allowance) +
              numHistoricalValues * (2.0 * searchScale_ * std::log(2.0));
    }
    score.ljungBoxQ = ljungBoxQ;
    // Models are ranked on the criterion of the residuals measured in the
    // spread of the values they model: BIC less n ln(variance), which
    // multiplying the data by f leaves as it is (BIC itself moves by
    // 2 n ln f, and with it the 1% band of the ordering), and so does
    // adding a constant (a change of unit of the logarithms).
    score.bic = bic - numHistoricalValues * logVarianceOf(series, lastIndex, numHistoricalValues);
    score.numParameters = k;
}

bool BoxJenkinsModel::isBetterThan(const BoxJenkinsScore& a, const BoxJenkinsScore& b)
{
    if (&a == &b)
        return false;
    // Q is judged with the model's number of parameters as the degrees of
    // freedom, not the number of lags less the ARMA orders: deliberate, the
    // ordering of the models depends on it.
    const bool aPasses = a.ljungBoxQ < chiSquareCritical95(a.numParameters);
    const bool bPasses = b.ljungBoxQ < chiSquareCritical95(b.numParameters);
    if (aPasses && !bPasses)
        return true;
    if (!aPasses && bPasses)
        return false;
    const double A = a.bic;
    const double B = b.bic;
    if (insideOnePercentBand(B, A) || insideOnePercentBand(A, B))
        return a.numParameters < b.numParameters;
    return A < B;
}

}  // namespace qd
