#pragma once

#include "setup/attack_modes.h"

#include <optional>
#include <string_view>

namespace kampf {

// Where a confirmed attack mode goes: the damage text of fighter 1 or 2 on the main window.
class DamageTextSink {
public:
    virtual ~DamageTextSink() = default;
    virtual void setDamageText(int fighterNumber, std::string_view code) = 0;
};

// One attack-mode dialog without its window. It starts hidden with no mode selected; once a
// mode is chosen there is always one, and nothing but the user's next choice changes it:
// hiding, showing again and a new fight keep it. Only confirm() writes, and only to the
// dialog's own fighter.
class AttackModeChoice {
public:
    AttackModeChoice(const AttackModeDialogRow& row, DamageTextSink& sink);

    const AttackModeDialogRow& row() const { return row_; }
    std::optional<int> selectedMode() const { return selected_; }
    bool isVisible() const { return visible_; }

    // The user picks mode `index` (0-based, display order); the previous choice is cleared.
    // Writes nothing. Throws std::out_of_range for an index the dialog does not offer.
    void selectMode(int index);

    // Puts a saved choice back, no mode included; writes nothing and leaves the visibility.
    // Throws std::out_of_range for an index the dialog does not offer.
    void restore(std::optional<int> mode);

    // Makes the dialog visible; an open dialog stays as it is, selection included.
    void show();

    // "OK": writes the selected mode's code to the fighter's damage text, if a mode is
    // selected, and hides the dialog in either case.
    void confirm();

    // The window's close button: hides the dialog and writes nothing.
    void dismiss();

private:
    const AttackModeDialogRow& row_;
    DamageTextSink& sink_;
    std::optional<int> selected_;
    bool visible_ = false;
};

} // namespace kampf
