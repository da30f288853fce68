/*
 * Builds a histogram's boundaries, either from a given range or from the smallest and largest
 * number in a data vector, and then counts values into bins. Values below the first boundary and
 * above the last are tallied separately. Both constructors get their width from histogramBinWidth
 * so that ranges near the limits of double stay finite. addValues sorts a copy and sweeps it once
 * across the boundaries, while addValue scans the bins for one value. Both count NaN as larger.
 * Counts live in the IntVector base, and the nbins + 1 boundaries live in boundaries_.
 */
#include "Foundation/Histogram.h"

#include "Foundation/FdExceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <vector>

namespace qd {

namespace {

// Ascending order with every NaN after every number, so that the sort sees
// a strict weak ordering whatever the data hold.
bool sortsBefore(double a, double b)
{
    if (std::isnan(a)) {
        return false;
    }
    if (std::isnan(b)) {
        return true;
    }
    return a < b;
}

std::vector<double> sortedCopy(const FdMathVec<double>& v)
{
    std::vector<double> sorted(v.length());
    for (std::uint32_t k = 0; k < v.length(); ++k) {
        sorted[k] = *v.at(k);
    }
    std::sort(sorted.begin(), sorted.end(), sortsBefore);
    return sorted;
}

}  // namespace

double histogramBinWidth(double min, double max, std::uint32_t nbins)
{
    const double n = static_cast<double>(nbins);
    const double width = (max - min) / n;
    // With min -1e308, max 1e308 and nbins 2, max - min overflows to infinity, so the width
    // becomes 5e307 - (-5e307) = 1e308.
    return std::isinf(width) ? max / n - min / n : width;
}

double histogramEdge(double min, double width, std::uint32_t k)
{
    const double edge = min + static_cast<double>(k) * width;
    if (!std::isinf(edge)) {
        return edge;
    }
    // Every part is halved so the sum stays finite, then doubled back. With min -1e308, width
    // 1e308 and k 2, this gives 2 * (-5e307 + 1e308) = 1e308.
    return 2.0 * (0.5 * min + static_cast<double>(k) * (0.5 * width));
}

Histogram::Histogram(std::uint32_t nbins, double min, double max)
    : IntVector(nbins, 0), totalCount_(0), nbins_(nbins), boundaries_(nbins + 1u), largerCount_(0),
      smallerCount_(0)
{
    const double width = histogramBinWidth(min, max, nbins);
    double* b = boundaries_.data();
    b[0] = min;
    for (std::uint32_t k = 0; k < nbins; ++k) {
        b[k + 1] = b[k] + width;
        // A running sum that rounds past the largest double stops at max.
        if (std::isinf(b[k + 1]) && !std::isinf(max)) {
            b[k + 1] = max;
        }
    }
}

Histogram::Histogram(std::uint32_t nbins, const FdMathVec<double>& data)
    : IntVector(nbins, 0), totalCount_(0), nbins_(nbins), boundaries_(nbins + 1u), largerCount_(0),
      smallerCount_(0)
{
    const std::vector<double> sorted = sortedCopy(data);
    if (sorted.empty()) {
        emptyVectorError("Histogram");
    }
    // The largest value that is a number (NaNs sort last).
    std::size_t last = sorted.size() - 1;
    while (last > 0 && std::isnan(sorted[last])) {
        --last;
    }
    const double smallest = sorted.front();
    const double largest = sorted[last];
    const double width = histogramBinWidth(smallest, largest, nbins);
    double* b = boundaries_.data();
    b[0] = smallest;
    for (std::uint32_t k = 1; k < nbins; ++k) {
        b[k] = histogramEdge(smallest, width, k);
    }
    // The last boundary is set to largest exactly rather than computed, so rounding in the width
    // cannot leave the largest value outside the last bin.
    b[nbins] = largest;
    addValues(data);
}

void Histogram::addValues(const FdMathVec<double>& v)
{
    if (nbins_ == 0) {
        return;
    }
    const std::vector<double> sorted = sortedCopy(v);
    const std::size_t n = sorted.size();
    const double* b = boundaries_.data();
    std::size_t i = 0;
    // Because the copy is sorted, the values below b[0] form a prefix. NaNs sort last and fail
    // every comparison, so they are never consumed here or in the bin loop.
    while (i < n && sorted[i] < b[0]) {
        ++i;
    }
    smallerCount_ += static_cast<std::uint32_t>(i);
    std::int32_t* counts = data();
    for (std::uint32_t k = 0; k < nbins_; ++k) {
        // Each bin takes the values up to and including its upper boundary. With boundaries 0, 1,
        // 2 and values 0, 1, 1.5, the first two go to bin 0 and 1.5 goes to bin 1.
        while (i < n && sorted[i] <= b[k + 1]) {
            ++counts[k];
            ++i;
        }
    }
    // What is left lies above the last boundary (or is NaN).
    largerCount_ += static_cast<std::uint32_t>(n - i);
    totalCount_ += static_cast<std::uint32_t>(n);
}

void Histogram::addValue(double x)
{
    if (nbins_ == 0) {
        return;
    }
    ++totalCount_;
    const double* b = boundaries_.data();
    // A NaN fails both this test and the next one, so it falls through the loop to the larger
    // count below.
    if (x > b[nbins_]) {
        ++largerCount_;
        return;
    }
    if (x < b[0]) {
        ++smallerCount_;
        return;
    }
    for (std::uint32_t k = 0; k < nbins_; ++k) {
        if (x <= b[k + 1]) {
            ++data()[k];
            return;
        }
    }
    // No bin holds it (a NaN value or boundary): counted as larger, as
    // addValues does.
    ++largerCount_;
}

void Histogram::clear() noexcept
{
    fill(0);
    totalCount_ = 0;
    largerCount_ = 0;
    smallerCount_ = 0;
}

std::uint32_t Histogram::storedSize() const noexcept
{
    // With nbins 10 this gives 8 * 11 + 4 * 10 + 14 = 142.
    return 8u * (nbins_ + 1u) + 4u * nbins_ + 14u;
}

void Histogram::print(std::ostream& out) const
{
    out << "\nHISTOGRAM:\n\n";
    out << "Total number of Counts  =  \t" << totalCount_ << "\n";
    out << "Total number of bins    =  \t" << nbins_ << "\n";
    out << "Number of larger values =  \t" << largerCount_ << "\n";
    out << "Number of smaller values = \t" << smallerCount_ << "\n";
    out << "\n   Bin number        -- Bin boundaries --        Counts\n\n";
    const double* b = boundaries_.data();
    for (std::uint32_t k = 0; k < nbins_; ++k) {
        char line[128];
        // Each row shows the bin index, its lower and upper boundaries in %g form with 3
        // significant digits, and its count.
        std::snprintf(line, sizeof line, "%8d    %12.3g     %12.3g     %8d", static_cast<int>(k), b[k], b[k + 1],
                      static_cast<int>(data()[k]));
        out << line << "\n";
    }
}

std::ostream& operator<<(std::ostream& out, const Histogram& h)
{
    h.print(out);
    return out;
}

} // namespace qd
