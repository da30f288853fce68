// Multivariate normal vectors: Cholesky factor with rank detection, standard
// normal rows times the factor, and the transposes that turn the
// column-major result into one vector per row.
#include "Statistics/MultivariateNormal.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "Statistics/ErrorStack.h"
#include "Statistics/GeneratorCall.h"
#include "Statistics/MachineConstants.h"
#include "Statistics/RandomGenerators.h"
#include "Statistics/RoutineScope.h"

namespace {

// Transpose of an m x n row-major matrix of elements of `width` bytes.
// Into another array: element by element. In place: through a temporary,
// or, when none can be had, by following the permutation's cycles (element
// k of the source moves to k*m mod (mn - 1)), moving each cycle from its
// smallest index, found by walking the cycle.
void transpose(std::int32_t m, std::int32_t n, const unsigned char* a, unsigned char* b, std::size_t width) {
    const std::size_t total = static_cast<std::size_t>(m) * static_cast<std::size_t>(n);
    // Copying into a distinct array: element (i, j) of the m x n source lands at (j, i) of the n x
    // m result, that is at offset j*m + i. The offsets are computed in size_t, so they do not wrap
    // at 32 bits.
    if (a != b) {
        for (std::int32_t i = 0; i < m; ++i)
            for (std::int32_t j = 0; j < n; ++j)
                std::memcpy(b + (static_cast<std::size_t>(j) * m + i) * width, a + (static_cast<std::size_t>(i) * n + j) * width,
                            width);
        return;
    }
    // A square matrix is transposed in place by swapping each element above the diagonal with its
    // mirror, and the diagonal stays where it is. tmp holds 16 bytes, which is the largest width
    // any caller here passes (two doubles).
    if (m == n) {
        for (std::int32_t i = 0; i < m; ++i)
            for (std::int32_t j = i + 1; j < n; ++j) {
                unsigned char* p = b + (static_cast<std::size_t>(i) * n + j) * width;
                unsigned char* q = b + (static_cast<std::size_t>(j) * n + i) * width;
                unsigned char tmp[16];
                std::memcpy(tmp, p, width);
                std::memcpy(p, q, width);
                std::memcpy(q, tmp, width);
            }
        return;
    }
    // Non-square in place: the source is copied aside and then transposed back into b through the
    // distinct-array branch above.
    unsigned char* temp = static_cast<unsigned char*>(std::malloc(total * width));
    if (temp != nullptr) {
        std::memcpy(temp, a, total * width);
        transpose(m, n, temp, b, width);
        std::free(temp);
        return;
    }
    // With fewer than three elements (1x1, 1x2, 2x1) the row-major layout already equals its
    // transpose.
    if (total < 3) return;
    // Positions 0 and mn - 1 never move. Example m = 2, n = 3: last = 5, and the walk 1 -> 2 -> 4
    // -> 3 -> 1 is a single cycle of four elements, started from 1.
    const std::int64_t last = static_cast<std::int64_t>(total) - 1;
    auto next = [&](std::int64_t k) { return k * m % last; };
    // A start is processed only when it is the smallest index on its cycle, so each cycle is
    // rotated exactly once.
    for (std::int64_t start = 1; start < last; ++start) {
        std::int64_t k = next(start);
        while (k > start) k = next(k);
        if (k < start) continue;  // not the cycle's smallest index
        // carry holds the element travelling to position k. Each step swaps it with what was at k,
        // until the walk returns to start and the cycle is closed.
        unsigned char carry[16], tmp[16];
        std::memcpy(carry, b + start * width, width);
        k = next(start);
        for (;;) {
            std::memcpy(tmp, b + k * width, width);
            std::memcpy(b + k * width, carry, width);
            std::memcpy(carry, tmp, width);
            if (k == start) break;
            k = next(k);
        }
    }
}

// Rows must be positive (code 620) and columns at least 1 (code 621). The rejected value is posted
// as integer argument 1.
bool checkTransposeShape(std::int32_t m, std::int32_t n) {
    if (m <= 0) {
        l_set_int_arg(1, m);
        l_error_post(STATS_TERMINAL, 620);
        return false;
    }
    if (n < 1) {
        l_set_int_arg(1, n);
        l_error_post(STATS_TERMINAL, 621);
        return false;
    }
    return true;
}

}  // namespace

// A leading '*' on valueName marks a value that has already been range-checked: the asterisk is
// dropped from the name, and only high >= 1 is checked, followed by value <= high while no error
// is pending.
void l_check_dimension(std::int32_t low, std::int32_t value, const char* valueName, std::int32_t high,
                       const char* highName, int* counter) {
    const bool checked = valueName[0] == '*';
    const char* name = checked ? valueName + 1 : valueName;
    if (!checked) l_check_range(value, name, low, low - 1, counter);
    l_check_range(high, highName, 1, 0, counter);
    if (l_error_type_at(0) == 0) l_check_le(value, name, high, highName, counter);
}

// A negative stride starts at the far end, as in the usual strided convention: element i of x is
// x[(n - 1 - i)*|incx|]. When n is below 1 the result is 0, and stats_chfac relies on this for its
// first row.
double l_dot(std::int32_t n, const double* x, std::int32_t incx, const double* y, std::int32_t incy) {
    if (n < 1) return 0.0;
    std::int64_t ix = incx < 0 ? static_cast<std::int64_t>(-incx) * (n - 1) : 0;
    std::int64_t iy = incy < 0 ? static_cast<std::int64_t>(-incy) * (n - 1) : 0;
    double sum = 0.0;
    for (std::int32_t i = 0; i < n; ++i, ix += incx, iy += incy) sum += x[ix] * y[iy];
    return sum;
}

// Zeroes the strictly lower triangle of the n x n column-major r and leaves the upper triangle
// untouched. n must be at least 1 and no larger than ldr; otherwise 2025 or 2026 is posted.
void l_c1trg(std::int32_t n, double* r, std::int32_t ldr) {
    if (n < 1) {
        l_set_int_arg(1, n);
        l_error_post(STATS_TERMINAL, 2025);
        return;
    }
    if (n > ldr) {
        l_set_int_arg(1, n);
        l_set_int_arg(2, ldr);
        l_error_post(STATS_TERMINAL, 2026);
        return;
    }
    for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t i = j + 1; i < n; ++i) r[i + static_cast<std::int64_t>(j) * ldr] = 0.0;
}

void stats_chfac(std::int32_t n, const double* a, std::int32_t lda, double tol, std::int32_t* irank, double* r,
                 std::int32_t ldr) {
    RoutineScope scope("stats_chfac");
    int counter = 0;
    // N must lie in [1, LDA] and also be no larger than LDR. tol must lie in [0, 1], and a NaN tol
    // fails that test too.
    l_check_dimension(1, n, "N", lda, "LDA", &counter);
    if (l_error_type_at(0) == 0) l_check_dimension(1, n, "*N", ldr, "LDR", &counter);
    if (l_error_type_at(0) == 0 && !(tol >= 0.0 && tol <= 1.0)) {
        l_set_real_arg(1, tol);
        l_error_post(STATS_TERMINAL, 20405);
    }
    if (l_error_type_at(0) != 0) {
        scope.pop();
        return;
    }
    auto A = [&](std::int32_t i, std::int32_t j) { return a[i + static_cast<std::int64_t>(j) * lda]; };
    auto R = [&](std::int32_t i, std::int32_t j) -> double& { return r[i + static_cast<std::int64_t>(j) * ldr]; };
    // An element that is not finite (or a NaN) makes no covariance: the
    // factor would spread it over the rest of the matrix, and an infinite
    // variance would come out as a constant. Refused, naming its column.
    for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t i = 0; i <= j; ++i)
            if (!(A(i, j) - A(i, j) == 0.0)) {
                l_set_int_arg(1, j + 1);
                l_set_real_arg(1, tol);
                l_error_post(STATS_TERMINAL, 20406);
                scope.pop();
                return;
            }
    // The upper triangle is copied unless the factor overwrites a in place. Only the upper
    // triangle of a is ever read, and l_c1trg clears the lower triangle of r at the end.
    if (a != r)
        for (std::int32_t j = 0; j < n; ++j)
            for (std::int32_t i = 0; i <= j; ++i) R(i, j) = A(i, j);
    std::int32_t rank = 0;
    std::int32_t failure = -1;
    // For each column j, each R(i, j) is (A(i, j) - sum over l < i of R(l, i)R(l, j)) / R(i, i),
    // and the diagonal is the square root of A(j, j) minus their squares. Example A = [[4, 2], [2,
    // 5]]: R00 = 2, R01 = 2/2 = 1, R11 = sqrt(5 - 1) = 2, giving rank 2.
    for (std::int32_t j = 0; j < n; ++j) {
        const double ajj = R(j, j);
        // tol is scaled by the square root of the diagonal entry so that it is compared in the
        // same units as the off-diagonal residuals.
        const double columnTolerance = tol * std::sqrt(std::fabs(ajj));
        double sum = 0.0;
        for (std::int32_t i = 0; i < j; ++i) {
            const double s = R(i, j) - l_dot(i, &R(0, i), 1, &R(0, j), 1);
            if (R(i, i) != 0.0) {
                R(i, j) = s / R(i, i);
                sum += R(i, j) * R(i, j);
            } else {
                R(i, j) = 0.0;
                if (failure < 0 && std::fabs(s) > columnTolerance * l_scaled_norm(i, &R(0, i))) failure = j;
            }
        }
        const double s = ajj - sum;
        // A diagonal residual within tol*|ajj| counts as linear dependence: the pivot is set to
        // zero and rank does not grow. Example tol = 1e-5, ajj = 1, s = 1e-7 gives a zero pivot. A
        // clearly negative or NaN residual is recorded as a failure.
        if (std::fabs(ajj) * tol >= std::fabs(s)) {
            R(j, j) = 0.0;
        } else if (!(s >= 0.0)) {
            R(j, j) = 0.0;
            if (failure < 0) failure = j;
        } else {
            ++rank;
            R(j, j) = std::sqrt(s);
        }
    }
    if (irank != nullptr) *irank = rank;
    // The first failing column is posted 1-based as a warning, not a terminal error, so the factor
    // with its zeroed pivots is still completed and returned.
    if (failure >= 0) {
        l_set_int_arg(1, failure + 1);
        l_set_real_arg(1, tol);
        l_error_post(STATS_WARNING, 20406);
    }
    l_c1trg(n, r, ldr);
    scope.pop();
}

// Fills n rows and k columns of x (leading dimension ldx) with z·R, where z is a row of standard
// normals, so each row has covariance RᵀR.
void l_rnmvn(std::int32_t n, std::int32_t k, const double* r, std::int32_t ldr, double* x, std::int32_t ldx) {
    l_error_push("l_rnmvn ");
    int counter = 0;
    l_check_dimension(1, n, "NR", ldx, "LDR", &counter);
    if (l_error_type_at(0) == 0) l_check_dimension(1, k, "K", ldr, "LDRSIG", &counter);
    auto R = [&](std::int32_t i, std::int32_t j) { return r[i + static_cast<std::int64_t>(j) * ldr]; };
    // A zero diagonal entry with a nonzero entry to its right in the same row is refused with
    // 11060. stats_chfac never produces such a row, because it zeroes every entry to the right of
    // a zero pivot.
    if (l_error_type_at(0) == 0) {
        for (std::int32_t i = 0; i < k && l_error_type_at(0) == 0; ++i) {
            if (R(i, i) != 0.0) continue;
            for (std::int32_t j = i + 1; j < k; ++j)
                if (R(i, j) != 0.0) {
                    l_error_post(STATS_TERMINAL, 11060);
                    break;
                }
        }
    }
    if (l_error_type_at(0) == 0) {
        // All at once while the count n k is a 32-bit integer.
        if (ldx == n && static_cast<std::int64_t>(n) * k <= INT32_MAX) {
            stats_rnnoa(n * k, x);
        } else {
            // When rows are padded (ldx > n) or the total is too large, the normals are drawn one
            // column of n at a time, leaving the padding untouched.
            for (std::int32_t j = 0; j < k; ++j) stats_rnnoa(n, x + static_cast<std::int64_t>(j) * ldx);
        }
        // Each row is multiplied in place. Column j needs the original columns 0..j, so columns
        // are rewritten from the last to the first, and no later step reads a column that has
        // already been overwritten.
        for (std::int32_t row = 0; row < n; ++row)
            for (std::int32_t j = k - 1; j >= 0; --j) {
                double s = 0.0;
                for (std::int32_t i = 0; i <= j; ++i) s += x[row + static_cast<std::int64_t>(i) * ldx] * R(i, j);
                x[row + static_cast<std::int64_t>(j) * ldx] = s;
            }
    }
    l_error_pop("l_rnmvn ");
}

void M1RAN_F(std::int32_t m, std::int32_t n, const double* a, double* b) {
    RoutineScope scope("M1RAN_F");
    if (checkTransposeShape(m, n))
        transpose(m, n, reinterpret_cast<const unsigned char*>(a), reinterpret_cast<unsigned char*>(b), sizeof(double));
    scope.pop();
}

void M1RAN_C(std::int32_t m, std::int32_t n, const double* a, double* b) {
    RoutineScope scope("M1RAN_C");
    if (checkTransposeShape(m, n))
        transpose(m, n, reinterpret_cast<const unsigned char*>(a), reinterpret_cast<unsigned char*>(b), 2 * sizeof(double));
    scope.pop();
}

void M1RAN_I(std::int32_t m, std::int32_t n, const std::int32_t* a, std::int32_t* b) {
    RoutineScope scope("M1RAN_I");
    if (checkTransposeShape(m, n))
        transpose(m, n, reinterpret_cast<const unsigned char*>(a), reinterpret_cast<unsigned char*>(b),
                  sizeof(std::int32_t));
    scope.pop();
}

double* stats_d_random_normal_multivariate(std::int32_t n_vectors, std::int32_t length, const double* covariance,
                                           ...) {
    RoutineScope scope("stats_d_random_normal_multivariate");
    double* result = nullptr;
    bool owned = false;
    va_list ap;
    va_start(ap, covariance);
    // The variadic tail is one int option code: 0 ends it, and STATS_OPT_RETURN_USER is followed
    // by the caller's array. Any other code is refused with 11001.
    const int code = va_arg(ap, int);
    if (code == STATS_OPT_RETURN_USER) result = va_arg(ap, double*);
    va_end(ap);
    if (code != 0 && code != STATS_OPT_RETURN_USER) {
        l_set_int_arg(1, code);
        l_set_int_arg(2, 4);
        l_error_post(STATS_TERMINAL, 11001);
        scope.pop();
        return nullptr;
    }
    int counter = 0;
    l_check_range(n_vectors, "n_vectors", 1, 0, &counter);
    l_check_range(length, "l_vectors", 1, 0, &counter);
    // Negative counts are clamped to 0, so the product is defined even before the range errors are
    // examined.
    const std::size_t cells = static_cast<std::size_t>(n_vectors > 0 ? n_vectors : 0) *
                              static_cast<std::size_t>(length > 0 ? length : 0);
    // The result holds n_vectors x length deviates, a count that the 32-bit
    // interfaces below cannot carry beyond 2^31 - 1: refused as an array
    // that cannot be had, whoever provides it.
    const bool countFits = static_cast<std::int64_t>(n_vectors) * length <= INT32_MAX;
    // The library allocates a zeroed array when the caller gives none. Code 202 covers both a
    // failed allocation and a count that does not fit, and in the latter case a caller's array is
    // not used.
    if (l_error_type_at(0) == 0 && (result == nullptr || !countFits)) {
        result = countFits ? static_cast<double*>(std::calloc(cells, sizeof(double))) : nullptr;
        owned = result != nullptr;
        if (result == nullptr) {
            l_set_int_arg(1, n_vectors);
            l_set_int_arg(2, length);
            l_set_string_arg(1, "n_vectors");
            l_set_string_arg(2, "l_vectors");
            l_error_post(STATS_TERMINAL, 202);
        }
    }
    double* factor = nullptr;
    if (l_error_type_at(0) == 0) {
        // factor is length x length, column-major with leading dimension length, matching what
        // stats_chfac and l_rnmvn are told.
        factor = static_cast<double*>(std::calloc(static_cast<std::size_t>(length) * length, sizeof(double)));
        if (factor == nullptr) {
            l_set_int_arg(1, length);
            l_set_string_arg(1, "l_vectors");
            l_error_post(STATS_TERMINAL, 201);
        }
    }
    if (l_error_type_at(0) == 0) {
        std::int32_t rank = 0;
        // The tolerance is fixed at 1e-5. A semidefinite covariance only raises a warning, so
        // generation stops only at errors of STATS_FATAL or above.
        stats_chfac(length, covariance, length, 1.0e-5, &rank, factor, length);
        // Writes deviates column-major with leading dimension n_vectors: coordinate j of vector v
        // is at result[v + j*n_vectors].
        if (l_error_type_at(0) < STATS_FATAL) l_rnmvn(n_vectors, length, factor, length, result, n_vectors);
        // Read as a length x n_vectors row-major matrix and transposed in place, the buffer
        // becomes one contiguous vector per row. Example n_vectors = 2, length = 3: coordinate j
        // of vector v moves from 2j + v to 3v + j.
        if (l_error_type_at(0) < STATS_FATAL) M1RAN_F(length, n_vectors, result, result);
    }
    std::free(factor);
    // After an error (other than STATS_WARNING_IMMEDIATE) null is returned, and only an array
    // allocated here is freed. A caller's array stays with the caller.
    if (l_error_type_at(0) >= STATS_FATAL && l_error_type_at(0) != STATS_WARNING_IMMEDIATE) {
        if (owned) std::free(result);
        result = nullptr;
    }
    scope.pop();
    return result;
}
