#pragma once

#include "setup/attack_mode_choice.h"
#include "setup/attack_modes.h"

#include <QDialog>
#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace kampf {

// One attack-mode dialog, built from its row of the dialog table: the weapon's name as title,
// the prompt, one radio button per mode and "OK". It is a dialog owned by the main window, so it
// stays above that window and is announced as a dialog, but it is not modal: the main window
// stays usable while it is open. The choice lives in an AttackModeChoice, so it survives hiding,
// showing again and a new fight; only "OK" writes the fighter's damage text.
class AttackModeDialog : public QDialog {
    Q_OBJECT

public:
    // `sink` receives the chosen code on "OK" and must outlive the dialog; `owner` is the main
    // window, which the dialog stays above. The dialog starts hidden, with no mode selected.
    AttackModeDialog(const AttackModeDialogRow& row, DamageTextSink& sink, QWidget* owner);

    const AttackModeChoice& choice() const { return choice_; }

    // Makes the dialog visible and brings it to the front; an open dialog is only brought to
    // the front. Returns at once.
    void showDialog();

    // Puts a saved choice back (nullopt: no mode) with its radio button, writes nothing and
    // leaves the dialog shown or hidden as it is.
    void restoreChoice(std::optional<int> mode);

    // "OK": writes the selected mode's code, if any, and hides the dialog.
    void Button1Click();

    // The close box (and Escape, as in every dialog): hides the dialog and writes nothing.
    void reject() override;

private:
    void selectMode(int index);

    AttackModeChoice choice_;
    QLabel* prompt_ = nullptr;
    std::array<QRadioButton*, 3> radioButtons_{};
    QPushButton* okButton_ = nullptr;
};

} // namespace kampf
