/*
 * Builds a round's output from a finished session: the round line goes into a fixed buffer, and
 * the numbers are read from copies of both fighters.
 */
#include "engine/round_report.h"

#include <algorithm>
#include <charconv>

namespace kampf {
namespace {

constexpr std::string_view kRoundLineStart = "Es ist die ";
constexpr std::string_view kRoundLineEnd = " Runde des Kampfes";
// A sign and ten digits, the longest a 32-bit value can get.
constexpr std::size_t kMaxNumberLength = 11; // "-2147483648"

} // namespace

std::size_t formatNumber(std::int32_t value, char* out) {
    // Writes no terminating zero; the caller has to use the returned length.
    return static_cast<std::size_t>(std::to_chars(out, out + kMaxNumberLength, value).ptr - out);
}

RoundReport::RoundReport(const CombatSession& session)
    : fighter1_(session.fighter1), fighter2_(session.fighter2) {
    // The parts need 11 + 11 + 18 = 40 characters, exactly the buffer, so a longer wording must
    // also enlarge roundLine_.
    static_assert(kRoundLineStart.size() + kMaxNumberLength + kRoundLineEnd.size() <=
                  std::tuple_size_v<decltype(roundLine_)>);
    char* end = std::copy(kRoundLineStart.begin(), kRoundLineStart.end(), roundLine_.data());
    end += formatNumber(session.roundCount, end);
    end = std::copy(kRoundLineEnd.begin(), kRoundLineEnd.end(), end);
    lineLength_ = static_cast<std::size_t>(end - roundLine_.data());
}

std::array<std::int32_t, RoundReport::kNumberCount> RoundReport::numbers() const {
    std::array<std::int32_t, kNumberCount> all{};
    for (std::size_t i = 0; i < kNumberCount; ++i)
        all[i] = number(i);
    return all;
}

} // namespace kampf
