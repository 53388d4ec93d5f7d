#pragma once

#include "engine/combat_state.h"
#include "engine/fight_history.h"
#include "forecast/exact_odds.h"
#include "forecast/fight_setup.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kampf {

// One weapon a fighter may carry: a weapon of the list, and for a weapon with several attack
// modes one of them.
struct WeaponChoice {
    std::int32_t weaponIndex = -1; // the position in the weapon list
    std::optional<int> mode;       // the mode's place in its dialog, 0 first; none for one mode
    std::string_view weapon;       // the list's caption, "Lanze (1W6/2W6+2/3W6+3)"
    std::string_view weaponName;   // the weapon's dialog title for a mode ("Lanze"), else empty
    std::string_view modeCaption;  // the dialog's caption, "Sturmangriff (2W6+2)", else empty
    std::string_view damageCode;   // what the fighter's damage text would hold

    // How a person reads the choice: "Lanze – Sturmangriff (2W6+2)", or the list's caption.
    std::string label() const;
};

// A weapon of the list that the weapon check turns down, with the refusal box's text and the
// requirements that are not met ("... (Geschick mindestens 61, nicht 60)").
struct RefusedWeapon {
    std::int32_t weaponIndex = -1;
    std::string_view weapon;
    std::string reason;
};

struct WeaponChoices {
    std::vector<WeaponChoice> allowed; // in list order, a multi-mode weapon's modes in dialog order
    std::vector<RefusedWeapon> refused; // in list order
};

// Every weapon of the list for fighter `fighterNumber` (1 or 2, whose dialogs name the modes)
// with this Stärke and Geschick: the ones the weapon check lets through, one choice per attack
// mode, and the ones it turns down.
WeaponChoices weaponChoices(int fighterNumber, std::int32_t strength, std::int32_t dexterity);

// The column captions of the comparison, in the order both the window and kampfprognose show
// them; the window adds a bar for the winning chance.
inline constexpr std::string_view kColumnWeapon = "Waffe";
inline constexpr std::string_view kColumnDamage = "Schaden";
inline constexpr std::string_view kColumnOpponentLoses = "Gegner verliert";
inline constexpr std::string_view kColumnSelfLoses = "selbst verliert";
inline constexpr std::string_view kColumnBothLose = "beide verlieren";
inline constexpr std::string_view kColumnNoEnd = "kein Ende";
inline constexpr std::string_view kColumnRounds = "Runden im Mittel";
inline constexpr std::string_view kRefusedHeading = "Nicht erlaubt";

// One row of the comparison: the fight's outcome with the choice in the fighter's hand.
struct ComparisonRow {
    WeaponChoice choice;
    double opponentLoses = 0.0;  // only the opponent falls: the fighter wins
    double selfLoses = 0.0;      // only the fighter falls
    double bothLose = 0.0;       // both fall in the same round
    double noEnd = 0.0;          // no roll can ever cost either of them LP
    double expectedRounds = 0.0; // infinite when the fight cannot end
};

// The rows of one fighter against the same opponent. The fighter's weapon is all that changes
// from row to row, so what the opponent's attack does is worked out once and a damage code
// that several choices share is computed once.
class WeaponComparison {
public:
    // `fight` holds both fighters as the comparison takes them; fighter `fighterNumber`'s
    // damage text is replaced by each choice's code.
    WeaponComparison(FightSetup fight, int fighterNumber);

    // What keeps the comparison out of the exact odds with any of `choices`, if anything.
    ExactOddsLimit limit(const std::vector<WeaponChoice>& choices) const;

    // The row of `choice`. The comparison's limit must be None for it.
    ComparisonRow row(const WeaponChoice& choice);

private:
    FightSetup fight_;
    std::size_t fighter_;
    std::map<std::string, ExactOdds, std::less<>> byCode_;
};

// Best first: the highest chance that the fighter wins; choices that are equal stay in the
// order they came in.
void sortBestFirst(std::vector<ComparisonRow>& rows);

// All rows for `choices`, best first. The comparison's limit must be None.
std::vector<ComparisonRow> compareWeapons(const FightSetup& fight, int fighterNumber,
                                          const std::vector<WeaponChoice>& choices);

// The LP a fighter had when the values were last taken over: the LP of the fight's start,
// or of a later "Werte übernehmen" between rounds, which shows as LP that differ from those the
// round before left. A take-over that left the LP as they stood cannot be told apart and counts
// as none.
std::int32_t lpAsTakenOver(const FightHistory& history, const CombatSession& session,
                           int fighterNumber);

} // namespace kampf
