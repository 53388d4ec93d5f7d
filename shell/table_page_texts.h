#pragma once

#include <string>
#include <string_view>

namespace kampf {

// Said before the table is shared when the players' page is not in its folder: the devices
// would only get "not found".
inline constexpr std::string_view kTablePageCaption = "Spieltisch";
inline std::string missingTablePageText(std::string_view folder) {
    return "Die Seite für die Geräte am Tisch fehlt: Im Ordner „" + std::string(folder) +
           "“ steht keine tisch.html. Telefone und Fernseher bekommen so nur eine Fehlerseite.\n\n"
           "Im Quellordner des Programms baut scripts/run-web.sh --build-only die Seite.";
}

} // namespace kampf
