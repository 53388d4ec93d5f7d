#pragma once

#include "fightfile/fight_file.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kampf {

// What both front ends say and decide around fight files, beside the format itself.

// Larger files are no fight files of this program; reading them would only cost memory.
inline constexpr std::int64_t kMaxFightFileSize = std::int64_t{64} * 1024 * 1024;
inline constexpr std::string_view kFileTooLarge = "Sie ist zu groß für eine Kampfdatei.";
// The line under the forecast that names the fight's file: this prefix and the file's name.
inline constexpr std::string_view kFileLinePrefix = "Datei: ";

// The "Fehler" box's text when `shownName` cannot be opened: a heading naming the file, a
// blank line, and `reason` (a fight file error, kFileTooLarge or the system's own reason).
std::string openErrorText(std::string_view shownName, std::string_view reason);

// The "Fehler" box's text when `shownName` cannot be saved, with the system's reason.
std::string saveErrorText(std::string_view shownName, std::string_view reason);

// Whether a fight is worth a recovery copy: a fight with no round, no take-over and no weapon
// is the window as it starts or after a new fight, and nothing is lost without it.
bool worthKeeping(const SavedFight& fight);
// The same from the fight's parts, without copying its rounds.
bool worthKeeping(const CombatSession& session, const FightHistory& history,
                  const std::array<std::string, 2>& damageTexts);

// The name a fight without a file is proposed under when it is saved: the fighters' roster
// names ("Kämpfer 1" or "Kämpfer 2" for one without) and `date` as the front end gives it
// (YYYY-MM-DD), e.g. "Grimbold gegen Alrik, 2026-12-31.kampf". A character that a file name
// cannot hold on every system (/ \ : * ? " < > |) becomes "-".
std::string proposedFightFileName(const std::array<std::string, 2>& names, std::string_view date);

} // namespace kampf
