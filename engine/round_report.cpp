#include "engine/round_report.h"

#include <cstring>

namespace kampf {
namespace {

constexpr std::string_view kRoundLineStart = "Es ist die ";
constexpr std::string_view kRoundLineEnd = " Runde des Kampfes";
constexpr std::size_t kMaxNumberLength = 11; // "-2147483648"

// "00" to "99": two digits per step halve the divisions for the short numbers a fight has.
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes `value` in plain decimal so that it ends just before `end`, least significant digits
// first; returns where it starts. Rounds and LP are short numbers, so this beats the general
// conversion, which measures the length first.
char* formatBackwards(std::int32_t value, char* end) {
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (value < 0)
        magnitude = 0U - magnitude;
    while (magnitude >= 100) {
        end -= 2;
        std::memcpy(end, &kDigitPairs[2 * (magnitude % 100)], 2);
        magnitude /= 100;
    }
    if (magnitude >= 10) {
        end -= 2;
        std::memcpy(end, &kDigitPairs[2 * magnitude], 2);
    } else {
        *--end = static_cast<char>('0' + magnitude);
    }
    if (value < 0)
        *--end = '-';
    return end;
}

} // namespace

std::size_t formatNumber(std::int32_t value, char* out) {
    char buffer[kMaxNumberLength];
    char* const end = buffer + sizeof buffer;
    const char* start = formatBackwards(value, end);
    const auto length = static_cast<std::size_t>(end - start);
    std::memcpy(out, start, length);
    return length;
}

RoundReport::RoundReport(const CombatSession& session)
    : fighter1_(session.fighter1), fighter2_(session.fighter2) {
    static_assert(kRoundLineStart.size() + kMaxNumberLength + kRoundLineEnd.size() ==
                  std::tuple_size_v<decltype(roundLine_)>);
    char* const numberEnd = roundLine_.data() + roundLine_.size() - kRoundLineEnd.size();
    std::memcpy(numberEnd, kRoundLineEnd.data(), kRoundLineEnd.size());
    char* const start = formatBackwards(session.roundCount, numberEnd) - kRoundLineStart.size();
    std::memcpy(start, kRoundLineStart.data(), kRoundLineStart.size());
    lineStart_ = static_cast<std::size_t>(start - roundLine_.data());
}

std::array<std::int32_t, RoundReport::kNumberCount> RoundReport::numbers() const {
    std::array<std::int32_t, kNumberCount> all{};
    for (std::size_t i = 0; i < kNumberCount; ++i)
        all[i] = number(i);
    return all;
}

} // namespace kampf
