/*
 * Moves a panel's entries into the fighter's state in a fixed order: numbers, armour, then the
 * weapon check, which reads the strength and dexterity stored just before. The weapon's outcome is
 * handed back as an instruction and changes nothing in the fighter. A conversion error leaves
 * before armour and weapon are looked at.
 */
#include "setup/apply_fighter_values.h"

#include "platform/number_conversion.h"

namespace kampf {

namespace {

// The fields that the seven number texts go to, in panel order.
constexpr std::array<std::int32_t FighterState::*, 7> kNumberFields{
    &FighterState::lp,           &FighterState::ap,       &FighterState::attackValue,
    &FighterState::defenceValue, &FighterState::strength, &FighterState::dexterity,
    &FighterState::agility,
};

// A position outside the list, -1 included, leaves the armour unchanged.
void takeArmour(std::int32_t index, std::int32_t itemCount, FighterState& fighter) {
    if (index >= 0 && index < itemCount)
        fighter.armour = index; // the position is the armour value in both lists
}

// Fields without meaning for an action stay empty or -1.
ApplyResult weaponAction(const WeaponOutcome& outcome) {
    switch (outcome.kind) {
    case WeaponOutcomeKind::Damage:
        return {ApplyAction::WriteDamageCode, outcome.damageCode, -1, {}, {}};
    case WeaponOutcomeKind::ModeDialog:
        return {ApplyAction::ShowModeDialog, {}, outcome.modeDialog, {}, {}};
    case WeaponOutcomeKind::Refused:
        return {ApplyAction::ShowMessage, {}, -1, kRefusedMessage, kErrorCaption};
    case WeaponOutcomeKind::NotAvailable:
        return {ApplyAction::ShowMessage, {}, -1, kNotAvailableMessage, kErrorCaption};
    case WeaponOutcomeKind::NoWeapon:
        break;
    }
    return {};
}

} // namespace

ApplyResult applyFighterValues(const PanelEntries& entries, FighterState& fighter) {
    for (std::size_t i = 0; i < kNumberFields.size(); ++i)
        fighter.*kNumberFields[i] = convertToInteger(entries.numberTexts[i]);

    // The second call wins: class 3 with protection 5 gives armour 5, and with protection -1 it
    // stays 3.
    takeArmour(entries.armourClassIndex, 7, fighter);
    takeArmour(entries.protectionIndex, 11, fighter);

    return weaponAction(checkWeapon(entries.weaponIndex, fighter.strength, fighter.dexterity));
}

} // namespace kampf
