#pragma once

#include "engine/combat_state.h"
#include "setup/weapon_catalog.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kampf {

// What one fighter panel holds when "Werte übernehmen" is pressed. The texts are UTF-8, in
// the panel's order: Lebenspunkte, Ausdauerpunkte, Erfolgswert Angriff, Erfolgswert Abwehr,
// Stärke, Geschick, Gewandheit. A list position of -1 means nothing is selected.
struct PanelEntries {
    std::array<std::string, 7> numberTexts;
    std::int32_t armourClassIndex = -1; // 0..6
    std::int32_t protectionIndex = -1;  // 0..10
    std::int32_t weaponIndex = -1;      // 0..58
};

// What the window has to do with the weapon once the values are stored.
enum class ApplyAction {
    None,            // no weapon selected: the damage text stays
    WriteDamageCode, // set the fighter's damage text to damageCode
    ShowModeDialog,  // show the fighter's dialog `modeDialog` (0..8), not modal
    ShowMessage,     // modal box with `message` under `caption`; the damage text stays
};

struct ApplyResult {
    ApplyAction action = ApplyAction::None;
    std::string_view damageCode;
    int modeDialog = -1;
    std::string_view message;
    std::string_view caption;
};

// Takes a panel over into `fighter`. The seven numbers are converted and stored one after
// the other; a text that is no whole number throws ConvertError at its field, and the
// fields before it keep their new values. Then the armour: from the armour-class list, and
// overriding it from the protection list; with neither selected it stays. Last the weapon
// check against the Stärke and Geschick just stored. Writes lp, ap, attackValue,
// defenceValue, strength, dexterity, agility and armour, and nothing else.
ApplyResult applyFighterValues(const PanelEntries& entries, FighterState& fighter);

} // namespace kampf
