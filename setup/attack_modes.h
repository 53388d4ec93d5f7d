#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

namespace kampf {

// A list of at most N items with a fixed footprint, so the dialog table can be constexpr.
// Iterates over the items given, not over the spare capacity.
template <typename T, std::size_t N> class BoundedList {
public:
    constexpr BoundedList() = default;
    constexpr BoundedList(std::initializer_list<T> init) {
        if (init.size() > N)
            throw std::length_error("BoundedList: too many items");
        for (const T& item : init)
            items_[count_++] = item;
    }

    constexpr void push_back(const T& item) {
        if (count_ == N)
            throw std::length_error("BoundedList: full");
        items_[count_++] = item;
    }

    constexpr std::size_t size() const { return count_; }
    constexpr const T& operator[](std::size_t i) const { return items_[i]; }
    constexpr const T* begin() const { return items_.data(); }
    constexpr const T* end() const { return items_.data() + count_; }

private:
    std::array<T, N> items_{};
    std::size_t count_ = 0;
};

// One selectable attack mode: the caption beside the radio button and the damage code that
// confirming it writes.
struct AttackMode {
    std::string_view caption;
    std::string_view code;
};

// A control's place in its dialog's client area, in pixels.
struct ControlRect {
    int left;
    int top;
    int width;
    int height;
};

// The stops of a dialog's keyboard order, named after the controls.
enum class TabStop { RadioButton1, RadioButton2, RadioButton3, Button1 };

inline constexpr std::string_view kAttackModePrompt = "Welche Angriffsart?";
inline constexpr std::string_view kAttackModeOkCaption = "OK";
inline constexpr int kAttackModeClientWidth = 300;
inline constexpr int kAttackModeClientHeight = 200;

// Everything one attack-mode dialog shows and does: whose damage text it writes, its modes in
// display order (RadioButton1 first) and where its controls sit.
struct AttackModeDialogRow {
    int formNumber;              // 2..19: Form2..Form10 serve fighter 1, Form11..Form19 fighter 2
    std::string_view weaponName; // the window title
    int fighterNumber;           // 1 or 2
    std::int32_t weaponIndex;    // the weapon's position in the weapon list
    int modeDialog;              // 0..8, as the weapon catalogue names it
    BoundedList<AttackMode, 3> modes;
    int windowLeft;
    int windowTop;
    int clientWidth;
    int clientHeight;
    ControlRect prompt;                       // Label1
    BoundedList<ControlRect, 3> radioButtons; // RadioButton1..3, one per mode
    ControlRect okButton;                     // Button1
    BoundedList<TabStop, 4> tabOrder;
};

namespace detail {

// The nine weapons with several attack modes, in the order of their mode dialogs. The
// fighter-2 twin of each dialog shows the same modes, except one caption of the Glefe.
struct MultiModeWeapon {
    std::string_view name;
    std::int32_t weaponIndex;
    BoundedList<AttackMode, 3> modes;
};

inline constexpr std::array<MultiModeWeapon, 9> kMultiModeWeapons{{
    {"Krummsäbel", 5, {{"normal (1W6)", "1W6"}, {"reitend (1W6+1)", "1W6+1"}}},
    {"Lanze",
     12,
     {{"normal (1W6)", "1W6"},
      {"Sturmangriff (2W6+2)", "2W6+2"},
      {"Sturmangriff zu Pferd (3W6+3)", "3W6+3"}}},
    {"Stoßspeer",
     14,
     {{"normal (1W6)", "1W6"},
      {"Sturmangriff (2W6)", "2W6"},
      {"Sturmangriff zu Pferd (3W6)", "3W6"}}},
    {"Anderthalbhänder", 15, {{"einhändig (1W6+1)", "1W6+1"}, {"zweihändig (1W6+2)", "1W6+2"}}},
    {"Ogerhammer", 17, {{"normal (4W6-3)", "4W6-3"}, {"Sturmangriff zu Pferd (4W6)", "4W6"}}},
    {"Schlachtbeil", 18, {{"einhändig (1W6+1)", "1W6+1"}, {"zweihändig (1W6+3)", "1W6+3"}}},
    {"Glefe",
     20,
     {{"stechend (1W6)", "1W6"},
      {"schlagend (1W6+2)", "1W6+2"},
      {"Sturmangriff stechend (1W6+2)", "1W6+2"}}},
    {"Hellebarde",
     21,
     {{"stechend (1W6)", "1W6"},
      {"Sturmangriff stechend (1W6+2)", "1W6+2"},
      {"schlagend (2W6-1)", "2W6-1"}}},
    {"Stielhammer",
     22,
     {{"normal (2W6)", "2W6"},
      {"stechend (1W6)", "1W6"},
      {"Sturmangriff stechend (1W6+1)", "1W6+1"}}},
}};

// Fighter 2's Glefe dialog spells its third caption this way.
inline constexpr BoundedList<AttackMode, 3> kGlefeModesFighter2{
    {"stechend (1W6)", "1W6"},
    {"schlagend (1W6+2)", "1W6+2"},
    {"Sturmmangriff stechend (1W6+2)", "1W6+2"}};

// Where one dialog's controls sit; every radio button shares one left edge.
struct DialogLayout {
    int windowLeft;
    int windowTop;
    int promptLeft;
    int promptTop;
    int radioLeft;
    BoundedList<int, 3> radioTops;
    BoundedList<int, 3> radioWidths;
    int okLeft;
    int okTop;
    int okWidth;
    BoundedList<TabStop, 4> tabOrder;
};

constexpr AttackModeDialogRow makeDialog(int formNumber, const DialogLayout& layout) {
    const int fighterNumber = formNumber <= 10 ? 1 : 2;
    const int modeDialog = (formNumber - 2) % 9;
    const MultiModeWeapon& weapon = kMultiModeWeapons[static_cast<std::size_t>(modeDialog)];
    const bool glefeTwin = fighterNumber == 2 && weapon.name == "Glefe";

    // A layout that does not match its weapon's modes stops the build here.
    const auto& modes = glefeTwin ? kGlefeModesFighter2 : weapon.modes;
    if (layout.radioTops.size() != modes.size() || layout.radioWidths.size() != modes.size())
        throw std::logic_error("attack-mode layout does not match the weapon's modes");
    BoundedList<ControlRect, 3> radios;
    for (std::size_t i = 0; i < modes.size(); ++i)
        radios.push_back({layout.radioLeft, layout.radioTops[i], layout.radioWidths[i], 17});

    return {formNumber,
            weapon.name,
            fighterNumber,
            weapon.weaponIndex,
            modeDialog,
            modes,
            layout.windowLeft,
            layout.windowTop,
            kAttackModeClientWidth,
            kAttackModeClientHeight,
            {layout.promptLeft, layout.promptTop, 93, 13},
            radios,
            {layout.okLeft, layout.okTop, layout.okWidth, 25},
            layout.tabOrder};
}

constexpr std::array<AttackModeDialogRow, 18> buildAttackModeDialogs() {
    using enum TabStop;
    return {
        {
            // clang-format off
        //                  window     prompt   radio left; tops; widths        OK              tab order
        makeDialog(2,  {492, 120, 99, 16, 16, {48, 72},     {113, 113},      109, 136, 75, {RadioButton1, RadioButton2, Button1}}),
        makeDialog(3,  {507, 109, 99, 8,  16, {32, 56, 80}, {113, 145, 169}, 109, 136, 75, {RadioButton1, RadioButton2, RadioButton3, Button1}}),
        makeDialog(4,  {468, 107, 99, 16, 16, {40, 64, 88}, {113, 169, 177}, 109, 128, 75, {RadioButton1, RadioButton2, RadioButton3, Button1}}),
        makeDialog(5,  {513, 136, 99, 8,  16, {40, 64},     {113, 129},      109, 128, 75, {RadioButton1, RadioButton2, Button1}}),
        makeDialog(6,  {501, 119, 99, 8,  8,  {40, 64},     {113, 185},      109, 120, 75, {RadioButton1, RadioButton2, Button1}}),
        makeDialog(7,  {486, 110, 99, 8,  16, {32, 56},     {113, 129},      109, 128, 75, {RadioButton1, RadioButton2, Button1}}),
        makeDialog(8,  {523, 111, 99, 8,  16, {32, 56, 80}, {113, 113, 193}, 109, 128, 75, {RadioButton1, RadioButton2, Button1, RadioButton3}}),
        makeDialog(9,  {551, 159, 99, 8,  16, {32, 56, 80}, {113, 169, 113}, 109, 136, 75, {Button1, RadioButton1, RadioButton2, RadioButton3}}),
        makeDialog(10, {497, 114, 99, 8,  8,  {32, 56, 80}, {113, 113, 169}, 109, 136, 75, {RadioButton1, RadioButton2, RadioButton3, Button1}}),
        makeDialog(11, {192, 114, 100, 16, 24, {40, 64},    {113, 113},      109, 128, 75, {Button1, RadioButton1, RadioButton2}}),
        makeDialog(12, {192, 114, 99, 8,  16, {32, 56, 80}, {113, 177, 177}, 109, 136, 75, {Button1, RadioButton1, RadioButton2, RadioButton3}}),
        makeDialog(13, {192, 114, 99, 8,  16, {32, 56, 80}, {113, 113, 153}, 112, 136, 72, {Button1, RadioButton1, RadioButton2, RadioButton3}}),
        makeDialog(14, {192, 114, 99, 8,  8,  {40, 64},     {113, 137},      109, 136, 75, {Button1, RadioButton1, RadioButton2}}),
        makeDialog(15, {192, 114, 99, 16, 16, {40, 64},     {113, 169},      109, 136, 75, {Button1, RadioButton1, RadioButton2}}),
        makeDialog(16, {192, 114, 99, 8,  16, {32, 56},     {113, 145},      109, 128, 75, {Button1, RadioButton1, RadioButton2}}),
        makeDialog(17, {192, 114, 99, 8,  16, {32, 56, 80}, {113, 113, 193}, 109, 136, 75, {Button1, RadioButton1, RadioButton2, RadioButton3}}),
        makeDialog(18, {192, 114, 99, 8,  16, {32, 56, 80}, {113, 169, 113}, 109, 136, 75, {Button1, RadioButton1, RadioButton2, RadioButton3}}),
        makeDialog(19, {192, 114, 99, 8,  16, {32, 56, 80}, {113, 113, 169}, 109, 128, 75, {Button1, RadioButton1, RadioButton2, RadioButton3}}),
            // clang-format on
        }};
}

} // namespace detail

// The 18 dialogs in form order, Form2..Form19. The window code builds each dialog from its
// row; the fighter-2 dialogs all open at the same place.
inline constexpr std::array<AttackModeDialogRow, 18> kAttackModeDialogs =
    detail::buildAttackModeDialogs();

// The dialog of `fighterNumber` (1 or 2) for the multi-mode weapon `modeDialog` (0..8), as
// the weapon check answers it. Throws std::out_of_range for any other pair.
const AttackModeDialogRow& attackModeDialog(int fighterNumber, int modeDialog);

} // namespace kampf
