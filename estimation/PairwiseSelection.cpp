#include "estimation/PairwiseSelection.h"

#include "estimation/UniformIndex.h"

#include <algorithm>
#include <cstddef>
#include <random>

namespace {

// The differences left in play: for each row i (a value of x), the columns
// lo[i] ≤ j < hi[i], column j standing for y's (n − 1 − j)-th value, so
// that each row grows along j.
class DifferenceMatrix
{
public:
    DifferenceMatrix(const std::vector<long double> &x, const std::vector<long double> &y)
        : x_(x), y_(y), n_(y.size())
    {
    }
    long double at(size_t i, size_t j) const { return x_[i] - y_[n_ - 1 - j]; }
    size_t rows() const { return x_.size(); }
    size_t columns() const { return n_; }

    // How many differences of each row are below p (strictly, or at most p),
    // summed; perRow, when given, receives the counts of each row. Row i + 1
    // holds at least as large differences as row i, so its count is at most
    // row i's: one sweep down the rows and back along the columns.
    template <typename Below>
    uint64_t countBelow(long double p, Below below, std::vector<uint32_t> *perRow) const
    {
        uint64_t total = 0;
        size_t j = n_;
        for (size_t i = 0; i < rows(); ++i) {
            while (j > 0 && !below(at(i, j - 1), p))
                --j;
            total += j;
            if (perRow)
                (*perRow)[i] = static_cast<uint32_t>(j);
        }
        return total;
    }

private:
    const std::vector<long double> &x_;
    const std::vector<long double> &y_;
    size_t n_;
};

} // namespace

long double KthDifference(const std::vector<long double> &sortedX,
                          const std::vector<long double> &sortedY, uint64_t k)
{
    const DifferenceMatrix matrix(sortedX, sortedY);
    const size_t m = matrix.rows();
    std::vector<uint32_t> lo(m, 0), hi(m, static_cast<uint32_t>(matrix.columns())), counts(m);
    uint64_t left = uint64_t{m} * matrix.columns(); // differences in play
    uint64_t below = 0;                             // out of play below them
    const uint64_t few = std::max<uint64_t>(4 * (m + matrix.columns()), 4096);
    std::mt19937_64 pivots(1);
    const auto less = [](long double a, long double p) { return a < p; };
    const auto lessEqual = [](long double a, long double p) { return a <= p; };
    while (left > few) {
        uint64_t pick = UniformIndex(pivots, left);
        size_t row = 0;
        while (pick >= hi[row] - lo[row]) {
            pick -= hi[row] - lo[row];
            ++row;
        }
        const long double p = matrix.at(row, lo[row] + pick);
        // Every difference below a pivot below the k-th is out of play for
        // good, and so is every one above a pivot above it.
        if (k <= matrix.countBelow(p, less, &counts)) {
            for (size_t i = 0; i < m; ++i)
                hi[i] = std::min(hi[i], counts[i]);
        } else if (k > matrix.countBelow(p, lessEqual, &counts)) {
            below = 0;
            for (size_t i = 0; i < m; ++i)
                below += lo[i] = std::max(lo[i], counts[i]);
        } else {
            return p;
        }
        left = 0;
        for (size_t i = 0; i < m; ++i)
            left += hi[i] - lo[i];
    }
    std::vector<long double> rest;
    rest.reserve(left);
    for (size_t i = 0; i < m; ++i)
        for (uint32_t j = lo[i]; j < hi[i]; ++j)
            rest.push_back(matrix.at(i, j));
    const auto at = rest.begin() + static_cast<std::ptrdiff_t>(k - below - 1);
    std::nth_element(rest.begin(), at, rest.end());
    return *at;
}
