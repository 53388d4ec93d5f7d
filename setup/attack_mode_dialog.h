#pragma once

#include "setup/attack_modes.h"

#include <QDialog>
#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace kampf {

// Where an attack-mode dialog reports what the user does in it. The dialog decides nothing:
// whoever receives these tells it afterwards what to show (AttackModeDialog::showChoice).
class AttackModeEvents {
public:
    virtual ~AttackModeEvents() = default;
    // The user picked mode `mode` (0-based, display order) in the dialog of `row`.
    virtual void modeSelected(const AttackModeDialogRow& row, int mode) = 0;
    // "OK".
    virtual void modeConfirmed(const AttackModeDialogRow& row) = 0;
    // The close box or Escape.
    virtual void modeDismissed(const AttackModeDialogRow& row) = 0;
};

// One attack-mode dialog, built from its row of the dialog table: the weapon's name as title,
// the prompt, one radio button per mode and "OK". It is a dialog owned by the main window, so it
// stays above that window and is announced as a dialog, but it is not modal: the main window
// stays usable while it is open. It shows a choice it is given and passes the user's clicks on;
// it starts hidden, with no mode selected.
class AttackModeDialog : public QDialog {
    Q_OBJECT

public:
    // `events` receives the user's clicks and must outlive the dialog; `owner` is the main
    // window, which the dialog stays above.
    AttackModeDialog(const AttackModeDialogRow& row, AttackModeEvents& events, QWidget* owner);

    const AttackModeDialogRow& row() const { return row_; }
    // The mode whose radio button is checked; nullopt for none.
    std::optional<int> selectedMode() const;

    // Shows `mode` (nullopt: no mode) with its radio button, and shows or hides the dialog;
    // reports nothing back.
    void showChoice(std::optional<int> mode, bool visible);

    // Makes the dialog visible and brings it to the front; an open dialog is only brought to
    // the front. Returns at once.
    void showDialog();

    // "OK".
    void Button1Click();

    // The close box (and Escape, as in every dialog).
    void reject() override;

private:
    const AttackModeDialogRow& row_;
    AttackModeEvents& events_;
    QLabel* prompt_ = nullptr;
    std::array<QRadioButton*, 3> radioButtons_{};
    QPushButton* okButton_ = nullptr;
};

} // namespace kampf
