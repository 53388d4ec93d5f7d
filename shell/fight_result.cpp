/*
 * Turns a round's report into the lines that name its losers, using a roster name where there is
 * one and the notice's fixed wording otherwise.
 */
#include "shell/fight_result.h"

#include "shell/notices.h"

namespace kampf {

std::vector<std::string> lossLines(const RoundReport& report,
                                   const std::array<std::string, 2>& names) {
    std::vector<std::string> lines;
    const std::array<bool, 2> lost{report.fighter1Lost(), report.fighter2Lost()};
    const std::array<std::string_view, 2> unnamed{notices::kFighter1Lost, notices::kFighter2Lost};
    for (std::size_t side = 0; side < 2; ++side) {
        // Each side is checked on its own, so a round that both lose gives two lines.
        if (!lost[side])
            continue;
        lines.push_back(names[side].empty() ? std::string(unnamed[side])
                                            : names[side] + " hat verloren");
    }
    return lines;
}

} // namespace kampf
