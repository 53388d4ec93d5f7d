#pragma once

#include <string_view>

namespace kampf {

// What `kampfgenerator --help` prints before it ends, without opening a window.
inline constexpr std::string_view kProgramHelp =
    "Aufruf: kampfgenerator [DATEI]\n"
    "       kampfgenerator --help | --version\n"
    "\n"
    "Spielt einen Nahkampf zwischen zwei Kämpfern nach den Korvath-Regeln aus, eine\n"
    "Kampfrunde je Knopfdruck, und zeigt jeden Wurf, jede Summe und jeden Verlust.\n"
    "\n"
    "  DATEI        eine Kampfdatei (.kampf), die beim Start geöffnet wird\n"
    "  --help, -h   diese Hilfe zeigen und beenden\n"
    "  --version    die Version des Programms zeigen und beenden\n";

} // namespace kampf
