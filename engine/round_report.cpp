#include "engine/round_report.h"

#include <cstring>
#include <utility>

namespace kampf {
namespace {

constexpr std::string_view kRoundLineStart = "Es ist die ";
constexpr std::string_view kRoundLineEnd = " Runde des Kampfes";

const FighterState& fighterOf(const CombatSession& session, int fighter) {
    return fighter == 1 ? session.fighter1 : session.fighter2;
}

// Copies the 26 fields with the table unrolled at compile time: each number becomes one load
// and one store instead of a trip through the table's member pointers.
template <std::size_t... I>
void copyNumbers(const CombatSession& session, std::int32_t* numbers, std::index_sequence<I...>) {
    ((numbers[I] = fighterOf(session, kReportFields[I].fighter).*kReportFields[I].member), ...);
}

} // namespace

std::size_t formatNumber(std::int32_t value, char* out) {
    // Digits are produced backwards, least significant first; rounds and LP are short numbers,
    // so this is cheaper than the general conversion, which measures the length first.
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (value < 0)
        magnitude = 0U - magnitude;
    char reversed[10];
    std::size_t count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);

    std::size_t length = 0;
    if (value < 0)
        out[length++] = '-';
    while (count > 0)
        out[length++] = reversed[--count];
    return length;
}

RoundReport::RoundReport(const CombatSession& session)
    : fighter1Lost_(session.fighter1.lp <= kLosingLp),
      fighter2Lost_(session.fighter2.lp <= kLosingLp) {
    copyNumbers(session, numbers_.data(), std::make_index_sequence<kNumberCount>{});

    static_assert(kRoundLineStart.size() + 11 + kRoundLineEnd.size() <= sizeof(roundLine_));
    char* out = roundLine_.data();
    std::memcpy(out, kRoundLineStart.data(), kRoundLineStart.size());
    out += kRoundLineStart.size();
    out += formatNumber(session.roundCount, out);
    std::memcpy(out, kRoundLineEnd.data(), kRoundLineEnd.size());
    out += kRoundLineEnd.size();
    roundLineLength_ = static_cast<std::size_t>(out - roundLine_.data());
}

} // namespace kampf
