#include "app/program.h"

#include "setup/attack_modes.h"

#include <stdexcept>

namespace kampf {

Program::Program() : form1_(session_, dice_) {
    // The main window comes first; then the dialogs, hidden, in the order of their table.
    dialogs_.reserve(kAttackModeDialogs.size());
    for (const AttackModeDialogRow& row : kAttackModeDialogs) {
        dialogs_.push_back(std::make_unique<AttackModeDialog>(row, form1_));
    }
    form1_.setAttackModeDialogs(this);
    fightMenu_ = new FightMenu(form1_);
}

void Program::start() {
    form1_.showAtStart();
}

AttackModeDialog& Program::Form(int formNumber) {
    if (formNumber < 2 || formNumber > 19) {
        throw std::out_of_range("no attack-mode dialog with this number");
    }
    return *dialogs_[static_cast<std::size_t>(formNumber - 2)];
}

void Program::showModeDialog(int fighterNumber, int modeDialog) {
    Form(attackModeDialog(fighterNumber, modeDialog).formNumber).showDialog();
}

} // namespace kampf
