#pragma once

#include <cstdint>

// Every value of a fight is a 32-bit integer that wraps around in two's complement at its
// limits. Signed overflow is undefined in C++, so sums and differences go through uint32_t,
// whose conversion back to int32_t is well defined since C++20.

namespace kampf {

constexpr std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrappingSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

} // namespace kampf
