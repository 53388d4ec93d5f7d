/*
 * Composes the line that matches roster names to panels, and gives an empty text when neither
 * fighter has a name, so that callers have nothing to show.
 */
#include "shell/fighter_names.h"

namespace kampf {

std::string fighterNamesLine(const std::array<std::string, 2>& names) {
    if (names[0].empty() && names[1].empty())
        return {};
    const auto fighter = [&names](std::size_t i) {
        const std::string panel = "Kämpfer " + std::to_string(i + 1);
        return names[i].empty() ? panel : names[i] + " (" + panel + ")";
    };
    return "Es kämpfen " + fighter(0) + " und " + fighter(1) + ".";
}

} // namespace kampf
