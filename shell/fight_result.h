#pragma once

#include "engine/round_report.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kampf {

// What the shared screens say once a round has decided the fight: a line for each fighter who
// lost, fighter 1 first, naming the fighter by its roster name ("Grimbold hat verloren") or,
// without one, as the window's box does ("Kämpfer 2 hat verloren"). Empty while both stand.
std::vector<std::string> lossLines(const RoundReport& report,
                                   const std::array<std::string, 2>& names);

} // namespace kampf
