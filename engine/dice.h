#pragma once

#include <cstdint>

namespace kampf {

// The program's one source of chance: a 64-bit linear congruential generator that starts
// from the same fixed state on every run, so a fight entered the same way plays out the
// same way. The application owns one for its whole run and hands it to the round; a test
// simply makes a fresh one.
class Dice {
public:
    // The fixed start: seed 1, its low 32 bits advanced once by L * 22695477 + 1.
    static constexpr std::uint64_t kStartState = 22695478;

    constexpr Dice() = default;
    constexpr explicit Dice(std::uint64_t state) : state_(state) {}

    // Advances the generator once and returns the new state's high 32 bits with the top bit
    // cleared: 0 to 2147483647.
    constexpr std::int32_t draw() {
        state_ = state_ * kMultiplier + 1;
        return static_cast<std::int32_t>((state_ >> 32) & 0x7fffffffU);
    }

    // 0 to n - 1 from one draw (the modulo's slight unevenness is intended); for n = 0 it
    // returns 0 and draws nothing. n must not be negative.
    constexpr std::int32_t rollDie(std::int32_t n) { return n == 0 ? 0 : draw() % n; }

    constexpr std::uint64_t state() const { return state_; }

private:
    static constexpr std::uint64_t kMultiplier = (std::uint64_t{346} << 32) + 20021;

    std::uint64_t state_ = kStartState;
};

} // namespace kampf
