#pragma once

#include "engine/combat_state.h"
#include "engine/fight_history.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kampf {

// The newest version this program writes. Version 1 kept every round's state before and after
// it; version 2 keeps what each round rolled and replays it; version 3 adds the roster names of
// the fighters. A fight without names is written as version 2, which older programs read too.
// All three are read.
inline constexpr std::int32_t kFightFileVersion = 3;
inline constexpr std::int32_t kUnnamedFightFileVersion = 2;
inline constexpr std::int32_t kOldestFightFileVersion = 1;
inline constexpr std::string_view kFightFileFormat = "Kampfgenerator-Kampf";
inline constexpr std::string_view kFightFileSuffix = ".kampf";

// One fighter's panel as the user left it. The texts are UTF-8 and kept as typed, whether or
// not they are whole numbers; a list position of nullopt means nothing is selected.
struct SavedPanel {
    // Lebenspunkte, Ausdauerpunkte, Erfolgswert Angriff, Erfolgswert Abwehr, Stärke, Geschick,
    // Gewandheit: the panel's order.
    std::array<std::string, 7> numberTexts;
    std::optional<std::int32_t> weaponIndex;      // 0..58
    std::optional<std::int32_t> armourClassIndex; // 0..6
    std::optional<std::int32_t> protectionIndex;  // 0..10
    // The "Altenativ" switch; the protection list is the visible one exactly while it is ticked.
    bool alternative = false;
    // The damage label: "0" or one of the damage codes.
    std::string damageText = "0";
    // The chosen mode of each of the fighter's attack-mode dialogs, by the weapon catalogue's
    // dialog number (0..8); nullopt while no mode was ever chosen.
    std::array<std::optional<std::int32_t>, 9> modeChoices;
    // The name of the kept fighter that stands in the panel, as the roster keeps it; empty for
    // none.
    std::string fighterName;

    friend bool operator==(const SavedPanel&, const SavedPanel&) = default;
};

// Everything a fight file holds: both panels, the fight, the generator, the rounds so far and
// the round line as it stood before the fight's first round. What the event panel shows and
// whether the round button is enabled follow from the rounds.
struct SavedFight {
    std::array<SavedPanel, 2> panels;
    CombatSession session;
    std::uint64_t diceState = 0;
    std::string roundLineBeforeFight;
    FightHistory history;

    friend bool operator==(const SavedFight&, const SavedFight&) = default;
};

// Why a text is no fight file: one German sentence naming the field and what is wrong.
struct FightFileError {
    std::string message;
};

// The fight as JSON text (UTF-8, indented, ending in a line feed). Reading it back gives an
// equal SavedFight. Each round is one short line: where its dice came from ("Z" for the
// generator, "T" for the table) and the faces in the round's order, e.g.
// "Z 4 | 2 3 | 13 7 20 1". A full state is kept only where something other than a round changed
// the fight (a take-over, a chosen mode, the generator), and for a round whose roll is not
// known (one read from a version 1 file), which keeps its states before and after.
std::string writeFightFile(const SavedFight& fight);

// Reads a fight file, all or nothing: every field must be present, of its type and within its
// range (numbers within the signed 32-bit range, a weapon of the list, a damage code, a mode
// that the dialog offers, a name as the roster keeps it), and no field may be unknown. A file
// of a newer version says so. The rounds are played again through
// the round itself: a generator round must draw its faces from the generator, and the fight
// the rounds lead to must be the one the file keeps; otherwise the error names the round.
// Never throws.
std::variant<SavedFight, FightFileError> readFightFile(std::string_view text);

// The round line the window shows at start, before any fight.
inline constexpr std::string_view kRoundLineAtStart = "Es ist die 0 Runde des Kampfes.";

} // namespace kampf
