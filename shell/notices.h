#pragma once

#include <string_view>

namespace kampf {

// The texts of the program's own message boxes, UTF-8. Both front ends show them as they
// stand; the window turns them into QStrings, the web page receives them from its core.
namespace notices {

inline constexpr std::string_view kFightOverCaption = "Kampfende";
inline constexpr std::string_view kFighter1Lost = "Kämpfer 1 hat verloren";
inline constexpr std::string_view kFighter2Lost = "Kämpfer 2 hat verloren";

inline constexpr std::string_view kKnownLimitsCaption = "Eine kleine Fehlerauflistung";
// Four paragraphs, a blank line between each two; the first and the last end with a blank.
inline constexpr std::string_view kKnownLimits =
    "Da dies erst die erste Version des Korvath Kampfgenerators ist, kann sie noch nicht so "
    "viel. Wir bitten dies zu entschuldigen. \n\n"
    "Derzeit funktionieren 10 Waffen noch nicht. Dies sind im Einzelnen: Faustkampf und "
    "Waffenloser Kampf, Kampfstab, Petische, Garotte, sowie Blasrohr, die Waffe Werfen und alle "
    "Fesselwaffen, da der Generator noch nicht Fesselungsversuche generieren kann.\n\n"
    "Außerdem kann man den Anderthalbhänder selbst mit weniger als 81 Stärkepunkten einsetzen. "
    "Das gleiche gilt für das Schlachtbeil.\n\n"
    "Weiterhin ist zu beachten, dass der Kampfgenerator bis jetzt einfach nur Erfolgswürde für "
    "Angriff und Abwehr würfelt, ohne darauf zu achten, wo jemand steht. Hoffentlich wird sich "
    "das bald ändern. Als letztes sollte noch gesagt werden, dass der Generator bis jetzt keine "
    "Verteidigungswaffen kennt. ";

inline constexpr std::string_view kCopyrightCaption = "Copyrightvermerk";
inline constexpr std::string_view kCopyright =
    "Korvath Kampfgenerator Version 1.0\n\n"
    "Copyright (c) 2026 die Entwickler des Korvath Kampfgenerators.";

// The question at start when an unsaved fight was left behind, with Ja and Nein.
inline constexpr std::string_view kRecoveryCaption = "Wiederherstellung";
inline constexpr std::string_view kRecoveryQuestion = "Den letzten Kampf wiederherstellen?";

} // namespace notices
} // namespace kampf
