#include "tools/kampfprognose/statistics.h"

#include <algorithm>
#include <cmath>

namespace kampf {
namespace {

constexpr double kZ = 1.959963984540054; // the normal quantile of 97.5 %

} // namespace

Estimate shareEstimate(std::uint64_t count, std::uint64_t total) {
    const auto n = static_cast<double>(total);
    const double share = static_cast<double>(count) / n;
    const double z2 = kZ * kZ;
    const double centre = (share + z2 / (2 * n)) / (1 + z2 / n);
    const double half = kZ / (1 + z2 / n) * std::sqrt(share * (1 - share) / n + z2 / (4 * n * n));
    // At a share of exactly 0 or 1 the bound on that side is the share itself; computed, it
    // would come out a rounding error away from it.
    const double low = count == 0 ? 0.0 : std::max(0.0, centre - half);
    const double high = count == total ? 1.0 : std::min(1.0, centre + half);
    return {share, low, high};
}

Estimate meanEstimate(std::uint64_t sum, std::uint64_t sumOfSquares, std::uint64_t count) {
    const auto n = static_cast<double>(count);
    const double mean = static_cast<double>(sum) / n;
    if (count < 2)
        return {mean, mean, mean};
    const double variance = std::max(
        0.0, (static_cast<double>(sumOfSquares) - mean * static_cast<double>(sum)) / (n - 1));
    const double half = kZ * std::sqrt(variance / n);
    return {mean, mean - half, mean + half};
}

} // namespace kampf
