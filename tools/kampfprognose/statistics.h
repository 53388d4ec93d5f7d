#pragma once

#include <cstdint>

namespace kampf {

// An estimate with its 95 % interval.
struct Estimate {
    double value = 0.0;
    double low = 0.0;
    double high = 0.0;

    bool covers(double x) const { return low <= x && x <= high; }
};

// A share of `count` out of `total` trials, with the Wilson score interval, which stays
// inside [0, 1] and is sound for shares near 0 or 1 too. `total` must not be 0.
Estimate shareEstimate(std::uint64_t count, std::uint64_t total);

// A mean from the sum and the sum of squares of `count` values, with the normal interval.
// `count` must not be 0; with one value the interval is that value alone.
Estimate meanEstimate(std::uint64_t sum, std::uint64_t sumOfSquares, std::uint64_t count);

} // namespace kampf
