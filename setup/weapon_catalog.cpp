/*
 * Holds the weapon table as compile-time data and decides from a fighter's strength and dexterity
 * whether a weapon can be taken over. checkWeapon makes that decision; refusalReason asks it again
 * and puts its answer into words, so message and check cannot disagree. The position in the table
 * is the key: it is the index callers pass, and a mode row adds the number under which
 * attackModeDialog finds its dialog. Nothing here changes at run time, and the string views handed
 * out point at literals, so they stay valid for the whole run.
 */
#include "setup/weapon_catalog.h"

#include <array>

namespace kampf {

namespace {

using Minimum = std::optional<std::int32_t>;
// Not the same as a minimum of 1: that one still refuses 0 and negative values, while this one
// lets any value pass.
constexpr Minimum kAny = std::nullopt;

// Both minimums have the same type, so a row with the two swapped still compiles: strength comes
// first, then dexterity.
constexpr WeaponEntry damage(std::string_view caption, Minimum strength, Minimum dexterity,
                             std::string_view code) {
    return {caption, strength, dexterity, WeaponOutcomeKind::Damage, code, -1};
}

// `dialog` is the weapon's position in detail::kMultiModeWeapons, whose weaponIndex in turn
// repeats the row's position here: the Glefe is row 20, names dialog 6, and entry 6 there holds
// 20. Inserting or moving a row therefore means adjusting those indexes too.
constexpr WeaponEntry modes(std::string_view caption, Minimum strength, Minimum dexterity,
                            int dialog) {
    return {caption, strength, dexterity, WeaponOutcomeKind::ModeDialog, {}, dialog};
}

// Carries no minimums because checkWeapon answers for such a row before it looks at any.
constexpr WeaponEntry notYet(std::string_view caption) {
    return {caption, kAny, kAny, WeaponOutcomeKind::NotAvailable, {}, -1};
}

// Every minimum is one above a multiple of ten: Stärke 60 does not pass a minimum of 61.
constexpr std::array<WeaponEntry, 59> kWeapons{{
    damage("Dolch (1W6-1)", kAny, 1, "1W6-1"),
    damage("Fuchtel (1W6+1)", 61, 31, "1W6+1"),
    damage("Kurzschwert (1W6)", kAny, 1, "1W6"),
    damage("Ochsenzunge (2W6-4)", kAny, 31, "2W6-4"),
    damage("Rapier (1W6)", 11, 51, "1W6"),
    modes("Krummsäbel (1W6/1W6+1)", 11, 31, 0),
    damage("Langschwert (1W6+1)", 21, 31, "1W6+1"),
    damage("Handaxt (1W6)", 11, kAny, "1W6"),
    damage("Keule (1W6-1)", 1, kAny, "1W6-1"),
    damage("Kriegshammer (1W6)", 61, 11, "1W6"),
    damage("Streitaxt (1W6+1)", 61, 11, "1W6+1"),
    damage("Streitkolben (1W6)", 31, kAny, "1W6"),
    modes("Lanze (1W6/2W6+2/3W6+3)", 61, 11, 1),
    damage("Speer, leicher (1W6-1)", kAny, 1, "1W6-1"),
    modes("Stoßspeer (1W6/2W6/3W6)", 31, 11, 2),
    modes("Anderthalbhänder (1W6+2/1W6+1)", 31, 21, 3),
    damage("Bihänder (2W6)", 61, 31, "2W6"),
    modes("Ogerhammer (4W6-3/4W6)", 91, 31, 4),
    modes("Schlachtbeil (1W6+3/1W6+1)", 61, 31, 5),
    damage("Stabkeule (2W6-2)", 81, kAny, "2W6-2"),
    modes("Glefe (1W6/1W6+2/1W6+2)", 11, 61, 6),
    modes("Hellebarde (1W6/1W6+2/2W6-1)", 61, 61, 7),
    modes("Stielhammer (1W6/1W6+1/2W6)", 31, kAny, 8),
    damage("Kriegsflegel (2W6-1)", 61, 31, "2W6-1"),
    damage("Morgenstern (1W6+2)", 61, 61, "1W6+2"),
    damage("NunChaku (1W6-1)", 31, 61, "1W6-1"),
    notYet("Faustkampf (1W6-4)"),
    notYet("Waffenloser Kampf (1W6-4)"),
    damage("Magierstab (1W6)", kAny, 31, "1W6"),
    damage("Magierstecken (1W6+1)", 31, 61, "1W6+1"),
    notYet("Kampfstab (1W6)"),
    notYet("Peitsche (1W6-3)"),
    notYet("Garotte (Erwürgen)"),
    damage("Speerschleuder (1W6)", 31, 61, "1W6"),
    damage("Wurfspeer (1W6-1)", 31, 21, "1W6-1"),
    damage("Wurfspieß (1W6)", 61, 21, "1W6"),
    damage("Wurfmesser (1W6-1)", kAny, 61, "1W6-1"),
    damage("Wurfaxt (1W6)", 31, 31, "1W6"),
    damage("Wurfeisen (1W6)", 61, 61, "1W6"),
    damage("Wurfhammer (1W6)", 61, 31, "1W6"),
    damage("Wurfkeule (1W6-1)", 31, 31, "1W6-1"),
    damage("Wurfpfeil (1W6-2)", 11, 31, "1W6-2"),
    damage("Wurfscheibe (1W6-2)", 61, 61, "1W6-2"),
    damage("Wurfstern (1W6-3)", kAny, 61, "1W6-3"),
    notYet("Werfen (variabel)"),
    notYet("Bola (1W6-2)"),
    notYet("Lasso (-)"),
    notYet("Netz (1W6-1)"),
    damage("Armbrust, leichte (1W6)", kAny, 31, "1W6"),
    damage("Armrust, schwere (2W6-1)", 61, 31, "2W6-1"),
    damage("Handarmbrust (1W6-1)", kAny, 31, "1W6-1"),
    damage("Skhallanta (2x(2W6-3))", 21, 81, "2x(2W6-3)"),
    damage("Bogen (1W6)", 31, 31, "1W6"),
    damage("Kompositbogen (1W6+1)", 61, 31, "1W6+1"),
    damage("Kurzbogen (1W6-1)", 11, 31, "1W6-1"),
    damage("Langbogen (1W6+1)", 61, 61, "1W6+1"),
    damage("Schleuder (1W6)", kAny, 61, "1W6"),
    damage("Stockschleuder (2W6-2)", 31, 81, "2W6-2"),
    notYet("Blasrohr (Gift)"),
}};

// The empty case is tested first because an empty optional must not be dereferenced. The bound
// itself passes: with a minimum of 61, 60 is below and 61 is not.
bool below(std::int32_t value, Minimum minimum) {
    return minimum && value < *minimum;
}

} // namespace

std::span<const WeaponEntry> WeaponCatalog::entries() {
    return kWeapons;
}

// The first test that applies gives the answer. For row 1 (minimums 61 and 31), strength 60 with
// dexterity 31 is Refused, and 61 with 31 yields Damage with "1W6+1".
WeaponOutcome checkWeapon(std::int32_t index, std::int32_t strength, std::int32_t dexterity) {
    // Compared as signed numbers, so -1 stops here; converted to std::size_t it would address far
    // beyond the table.
    if (index < 0 || index >= static_cast<std::int32_t>(kWeapons.size()))
        return {WeaponOutcomeKind::NoWeapon, {}, -1};
    const WeaponEntry& row = kWeapons[static_cast<std::size_t>(index)];
    if (row.outcome == WeaponOutcomeKind::NotAvailable)
        return {WeaponOutcomeKind::NotAvailable, {}, -1};
    if (below(dexterity, row.minDexterity) || below(strength, row.minStrength))
        return {WeaponOutcomeKind::Refused, {}, -1};
    // The row can be passed on as it stands, since its builder already left the code empty or the
    // dialog at -1 where the kind has none.
    return {row.outcome, row.damageCode, row.modeDialog};
}

// Uses the same below() as the check, so it lists a requirement exactly when that requirement
// causes a refusal.
std::string unmetRequirements(const WeaponEntry& weapon, std::int32_t strength,
                              std::int32_t dexterity) {
    std::string text;
    const auto unmet = [&text](std::string_view name, Minimum minimum, std::int32_t value) {
        if (!below(value, minimum))
            return;
        // The separator depends on the text so far, not on the attribute: if strength is met and
        // dexterity is not, the text starts with "Geschick" and has no leading "; ".
        text += std::string(text.empty() ? "" : "; ") + std::string(name) + " mindestens " +
                std::to_string(*minimum) + ", nicht " + std::to_string(value);
    };
    unmet("Stärke", weapon.minStrength, strength);
    unmet("Geschick", weapon.minDexterity, dexterity);
    return text;
}

std::string refusalReason(std::int32_t index, std::int32_t strength, std::int32_t dexterity) {
    switch (checkWeapon(index, strength, dexterity).kind) {
    case WeaponOutcomeKind::NotAvailable:
        return std::string(kNotAvailableMessage);
    case WeaponOutcomeKind::Refused:
        // Refused implies that the index lies in the table and that at least one minimum is unmet,
        // so the lookup needs no second range test and the parentheses are never empty.
        return std::string(kRefusedMessage) + " (" +
               unmetRequirements(kWeapons[static_cast<std::size_t>(index)], strength, dexterity) +
               ")";
    // Spelled out instead of a default, so that a compiler can warn here when a new kind is added.
    case WeaponOutcomeKind::NoWeapon:
    case WeaponOutcomeKind::Damage:
    case WeaponOutcomeKind::ModeDialog:
        break;
    }
    return {};
}

} // namespace kampf
