#pragma once

#include <array>
#include <string>

namespace kampf {

// The line that says which kept fighter stands in which panel, from the fighters' roster
// names (empty for none): "Es kämpfen Grimbold (Kämpfer 1) und Alrik (Kämpfer 2).", a fighter
// without a name as "Kämpfer 2"; empty when neither has a name.
std::string fighterNamesLine(const std::array<std::string, 2>& names);

} // namespace kampf
