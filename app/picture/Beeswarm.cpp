#include "app/picture/Beeswarm.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

namespace {

// Dots beyond so many near neighbours (many equal values) would make the
// swarm wider than any column: their overlap no longer matters, the time does.
constexpr size_t MaxNeighbours = 256;

struct Placed
{
    double position;
    double offset;
};

} // namespace

std::vector<double> SwarmOffsets(std::span<const double> positions, double diameter)
{
    std::vector<double> offsets(positions.size(), 0.0);
    std::deque<Placed> near; // the placed dots less than a diameter before this one
    std::vector<std::pair<double, double>> blocked;
    bool rightFirst = true;
    for (size_t i = 0; i < positions.size(); ++i) {
        const double position = positions[i];
        while (!near.empty() && position - near.front().position >= diameter)
            near.pop_front();
        // Each near dot blocks the offsets that would overlap it.
        blocked.clear();
        for (const Placed &dot : near) {
            const double along = position - dot.position;
            const double half = std::sqrt(std::max(0.0, diameter * diameter - along * along));
            blocked.emplace_back(dot.offset - half, dot.offset + half);
        }
        // The free offsets nearest to zero on either side: walking the blocks
        // outwards in order, each that covers the offset found so far pushes
        // it to its far end.
        std::sort(blocked.begin(), blocked.end());
        double right = 0;
        for (const auto &[from, to] : blocked)
            if (from < right && to > right)
                right = to;
        std::sort(blocked.begin(), blocked.end(),
                  [](const auto &a, const auto &b) { return a.second > b.second; });
        double left = 0;
        for (const auto &[from, to] : blocked)
            if (from < left && to > left)
                left = from;
        double offset;
        if (right == 0 && left == 0)
            offset = 0;
        else if (std::fabs(right - -left) < 1e-9 * diameter)
            offset = std::exchange(rightFirst, !rightFirst) ? right : left;
        else
            offset = right < -left ? right : left;
        offsets[i] = offset;
        near.push_back({position, offset});
        if (near.size() > MaxNeighbours)
            near.pop_front();
    }
    return offsets;
}
