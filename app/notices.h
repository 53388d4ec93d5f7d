/*
 * Holds captions and texts for message boxes as constants shared by whatever includes this header.
 * Being inline, each is one object for the whole program, however many files include it. They are
 * initialized at start-up, in no guaranteed order relative to other files' globals, so another
 * global's initializer should not read them.
 */
#pragma once

#include <QString>

namespace kampf {

// The texts of the program's own message boxes.
namespace notices {

inline const QString kFightOverCaption = QStringLiteral("Kampfende");
inline const QString kFighter1Lost = QStringLiteral("Kämpfer 1 hat verloren");
inline const QString kFighter2Lost = QStringLiteral("Kämpfer 2 hat verloren");

inline const QString kKnownLimitsCaption = QStringLiteral("Eine kleine Fehlerauflistung");
// Four paragraphs, a blank line between each two; the first and the last end with a blank.
inline const QString kKnownLimits = QStringLiteral(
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
    "Verteidigungswaffen kennt. ");

inline const QString kCopyrightCaption = QStringLiteral("Copyrightvermerk");
// The adjoining pieces are joined into one literal before QStringLiteral builds the string, so
// line breaks in the source add nothing; only the \n\n makes the blank line.
inline const QString kCopyright =
    QStringLiteral("Korvath Kampfgenerator Version 1.0\n\n"
                   "Copyright (c) 2026 die Entwickler des Korvath Kampfgenerators.");

} // namespace notices
} // namespace kampf
