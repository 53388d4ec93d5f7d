#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kampf {

// What taking a weapon over means for a fighter.
enum class WeaponOutcomeKind { NoWeapon, NotAvailable, Refused, Damage, ModeDialog };

// One row of the weapon list. A missing minimum means that attribute is not tested; a
// NotAvailable row has no minimums at all.
struct WeaponEntry {
    std::string_view caption; // the list item, UTF-8
    std::optional<std::int32_t> minStrength;
    std::optional<std::int32_t> minDexterity;
    WeaponOutcomeKind outcome;   // Damage, ModeDialog or NotAvailable
    std::string_view damageCode; // Damage rows only
    int modeDialog;              // ModeDialog rows: 0..8, see kAttackModeDialogs; else -1
};

// The answer of the weapon check: damageCode is set for Damage, modeDialog (0..8) for
// ModeDialog; otherwise they are empty and -1.
struct WeaponOutcome {
    WeaponOutcomeKind kind;
    std::string_view damageCode;
    int modeDialog;
};

inline constexpr std::string_view kRefusedMessage =
    "Sie haben nicht die erforderlichen Basiseigenschaften";
inline constexpr std::string_view kNotAvailableMessage =
    "Es tut mir leid, aber dieser Modus steht zur Zeit noch nicht zur Verfügung. Wir arbeiten "
    "daran.";
inline constexpr std::string_view kErrorCaption = "Fehler";

// The weapon check. An index outside the list (-1 for no selection) is NoWeapon; a weapon
// that is not available yet says so whatever the values; otherwise every minimum of the row
// must be met (inclusive, signed comparison) or the weapon is Refused.
WeaponOutcome checkWeapon(std::int32_t index, std::int32_t strength, std::int32_t dexterity);

// The minimums of `weapon` that these values do not meet, as a person reads them: "Stärke
// mindestens 61, nicht 60; Geschick mindestens 31, nicht 30". Empty when every minimum is met.
std::string unmetRequirements(const WeaponEntry& weapon, std::int32_t strength,
                              std::int32_t dexterity);

// Why the weapon check turns weapon `index` down for these values: the refusal box's text,
// with the requirements not met in parentheses for a refused weapon, or the text of a weapon
// that is not available yet. Empty for a weapon that is taken and for an index outside the
// list.
std::string refusalReason(std::int32_t index, std::int32_t strength, std::int32_t dexterity);

// The fixed list of 59 weapons, the same for both fighters.
class WeaponCatalog {
public:
    // All rows in list order; a row's position is its index in the weapon list.
    static std::span<const WeaponEntry> entries();

    static WeaponOutcome checkWeapon(std::int32_t index, std::int32_t strength,
                                     std::int32_t dexterity) {
        return kampf::checkWeapon(index, strength, dexterity);
    }
};

} // namespace kampf
