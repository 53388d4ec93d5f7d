#pragma once

#include <array>
#include <string_view>

namespace kampf {

// What a fighter panel offers, as data: the seven number fields with their captions and the
// texts they hold at start, and the items of the two armour lists. A list item's position is
// the armour value it stands for. The window fills its lists from here; the web page gets the
// same table from its core.

struct PanelField {
    std::string_view caption;
    std::string_view initialText;
};

inline constexpr std::array<PanelField, 7> kPanelFields{{
    {"Lebenspunkte:", "15"},
    {"Ausdauerpunkte:", "15"},
    {"Erfolgswert Angriff:", "10"},
    {"Erfolgswert Abwehr:", "10"},
    {"Stärke:", "70"},
    {"Geschick:", "70"},
    {"Gewandheit:", "70"},
}};

inline constexpr std::string_view kWeaponListCaption = "Waffe:";
inline constexpr std::string_view kDamageCaption = "Schaden:";
inline constexpr std::string_view kAlternativeCaption = "Altenativ";
inline constexpr std::string_view kTakeOverCaption = "Werte übernehmen";
// The prompts the two armour lists show while nothing is chosen; also their names.
inline constexpr std::string_view kArmourClassPrompt = "Rüstklasse";
inline constexpr std::string_view kProtectionPrompt = "Rüstungsschutz";

inline constexpr std::array<std::string_view, 7> kArmourClasses{
    "Ohne Rüstung",   "Textilrüstung", "Lederrüstung", "Kettenrüstung",
    "Plattenrüstung", "Vollrüstung",   "Ritterrüstung"};

inline constexpr std::array<std::string_view, 11> kProtections{"0", "1", "2", "3", "4", "5",
                                                               "6", "7", "8", "9", "10"};

} // namespace kampf
