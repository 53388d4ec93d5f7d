#include "engine/round_report.h"

#include <charconv>
#include <cstring>

namespace kampf {
namespace {

constexpr std::string_view kRoundLineStart = "Es ist die ";
constexpr std::string_view kRoundLineEnd = " Runde des Kampfes";

const FighterState& fighterOf(const CombatSession& session, int fighter) {
    return fighter == 1 ? session.fighter1 : session.fighter2;
}

} // namespace

std::size_t formatNumber(std::int32_t value, char* out) {
    // 11 characters hold "-2147483648", the longest value.
    const auto result = std::to_chars(out, out + 11, value);
    return static_cast<std::size_t>(result.ptr - out);
}

RoundReport::RoundReport(const CombatSession& session)
    : fighter1Lost_(session.fighter1.lp <= kLosingLp),
      fighter2Lost_(session.fighter2.lp <= kLosingLp) {
    for (std::size_t i = 0; i < kNumberCount; ++i) {
        const ReportField& field = kReportFields[i];
        numbers_[i] = fighterOf(session, field.fighter).*field.member;
    }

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
