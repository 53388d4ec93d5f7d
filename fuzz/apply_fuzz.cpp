// Takes arbitrary panel entries over into an arbitrary fighter and checks what changed: only
// the eight entered fields, the seven numbers up to the first faulty one, the armour and the
// weapon's answer only when every number was whole.

#include "platform/number_conversion.h"
#include "setup/apply_fighter_values.h"

#include <array>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

using namespace kampf;

// Aborts rather than asserts, so a failed check stops the fuzzer in builds with NDEBUG too.
void check(bool condition) {
    if (!condition)
        std::abort();
}

// The order must match that of PanelEntries::numberTexts: entry i here is compared with text i
// there, and the order also tells which fields were written before a faulty text.
constexpr std::array<std::int32_t FighterState::*, 7> kNumberFields{
    &FighterState::lp,           &FighterState::ap,       &FighterState::attackValue,
    &FighterState::defenceValue, &FighterState::strength, &FighterState::dexterity,
    &FighterState::agility,
};

// The round's fields, which taking a panel over never writes.
void checkUntouched(const FighterState& before, const FighterState& after) {
    for (auto field :
         {&FighterState::attackTotal, &FighterState::defenceTotal, &FighterState::damage,
          &FighterState::attackRoll, &FighterState::defenceRoll})
        check(before.*field == after.*field);
}

// The protection index is looked at last and so wins over the armour class: class 4 with
// protection 2 gives 2, class 4 with protection -1 gives 4, and 12 for both keeps the old armour.
std::int32_t expectedArmour(const PanelEntries& panel, std::int32_t before) {
    std::int32_t armour = before;
    if (panel.armourClassIndex >= 0 && panel.armourClassIndex <= 6)
        armour = panel.armourClassIndex;
    if (panel.protectionIndex >= 0 && panel.protectionIndex <= 10)
        armour = panel.protectionIndex;
    return armour;
}

void checkResult(const ApplyResult& result, const WeaponOutcome& outcome) {
    switch (outcome.kind) {
    case WeaponOutcomeKind::NoWeapon:
        check(result.action == ApplyAction::None);
        break;
    case WeaponOutcomeKind::Damage:
        check(result.action == ApplyAction::WriteDamageCode);
        check(result.damageCode == outcome.damageCode);
        break;
    case WeaponOutcomeKind::ModeDialog:
        check(result.action == ApplyAction::ShowModeDialog);
        check(result.modeDialog == outcome.modeDialog);
        break;
    case WeaponOutcomeKind::Refused:
        check(result.action == ApplyAction::ShowMessage && result.message == kRefusedMessage);
        break;
    case WeaponOutcomeKind::NotAvailable:
        check(result.action == ApplyAction::ShowMessage && result.message == kNotAvailableMessage);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    PanelEntries panel;
    // The ranges run past both ends of the indices that expectedArmour accepts, 0 to 6 and 0 to
    // 10, so ignored selections are tried as well.
    panel.armourClassIndex = data.ConsumeIntegralInRange<std::int32_t>(-2, 12);
    panel.protectionIndex = data.ConsumeIntegralInRange<std::int32_t>(-2, 12);
    panel.weaponIndex = data.ConsumeIntegralInRange<std::int32_t>(-2, 60);
    FighterState before;
    for (auto field : kNumberFields)
        before.*field = data.ConsumeIntegral<std::int32_t>();
    before.armour = data.ConsumeIntegral<std::int32_t>();
    before.damage = data.ConsumeIntegral<std::int32_t>();
    before.attackRoll = data.ConsumeIntegral<std::int32_t>();
    // Fourteen characters are more than the eleven of -2147483648, so numbers too large for the
    // field can occur.
    for (std::string& text : panel.numberTexts)
        text = data.ConsumeRandomLengthString(14);

    FighterState after = before;
    std::size_t converted = 0;
    try {
        const ApplyResult result = applyFighterValues(panel, after);
        // Reached only when nothing was thrown, so all seven numbers count as converted.
        converted = kNumberFields.size();
        check(after.armour == expectedArmour(panel, before.armour));
        // The weapon is judged by the strength and dexterity just taken over, not by those in
        // `before`.
        checkResult(result, checkWeapon(panel.weaponIndex, after.strength, after.dexterity));
    } catch (const ConvertError&) {
        // The faulty field is the first one the conversion rejects.
        while (converted < kNumberFields.size()) {
            try {
                convertToInteger(panel.numberTexts[converted]);
            } catch (const ConvertError&) {
                break;
            }
            ++converted;
        }
        // A ConvertError needs a cause: at least one of the seven texts must be rejected when
        // converted alone.
        check(converted < kNumberFields.size());
        // The armour may change only once every number has been converted, so after a fault it
        // must be the old one.
        check(after.armour == before.armour);
    }
    // With the third text faulty, converted is 2: LP and AP must hold the new numbers and the
    // other five fields their old ones. After a full take-over it is 7 and every field must be
    // new.
    for (std::size_t i = 0; i < kNumberFields.size(); ++i) {
        const auto field = kNumberFields[i];
        if (i < converted)
            check(after.*field == convertToInteger(panel.numberTexts[i]));
        else
            check(after.*field == before.*field);
    }
    // Holds on both paths, whether the take-over finished or stopped at a faulty number.
    checkUntouched(before, after);
    return 0;
}
