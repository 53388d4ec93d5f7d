#include "app/program.h"

#include "app/quick_guide.h"
#include "app/table_sharing.h"
#include "setup/attack_modes.h"

#include <stdexcept>

namespace kampf {

Program::Program() : form1_(session_, dice_) {
    // The main window comes first; then the dialogs, hidden, in the order of their table, each
    // owned by the main window so that it stays above it.
    dialogs_.reserve(kAttackModeDialogs.size());
    for (const AttackModeDialogRow& row : kAttackModeDialogs) {
        dialogs_.push_back(std::make_unique<AttackModeDialog>(row, form1_, &form1_));
    }
    form1_.setAttackModeDialogs(this);
    fightMenu_ = new FightMenu(form1_);
    rosterMenu_ = new RosterMenu(*this, form1_);
    fightFiles_ = std::make_unique<FightFiles>(*this, form1_);
    fightMenu_->setFightFiles(fightFiles_.get());
    addQuickGuide(form1_);
    addTableSharing(form1_, *fightMenu_);
}

void Program::start(const QString& fightFile) {
    form1_.showAtStart();
    fightFiles_->start(fightFile);
}

SavedFight Program::captureFight() const {
    SavedFight fight = form1_.captureFight();
    for (const auto& dialog : dialogs_) {
        const AttackModeDialogRow& row = dialog->choice().row();
        const std::optional<int> mode = dialog->choice().selectedMode();
        fight.panels[static_cast<std::size_t>(row.fighterNumber - 1)]
            .modeChoices[static_cast<std::size_t>(row.modeDialog)] =
            mode ? std::optional<std::int32_t>(*mode) : std::nullopt;
    }
    return fight;
}

void Program::restoreFight(const SavedFight& fight, std::array<bool, 2> takenOver) {
    for (const auto& dialog : dialogs_) {
        const AttackModeDialogRow& row = dialog->choice().row();
        const std::optional<std::int32_t> mode =
            fight.panels[static_cast<std::size_t>(row.fighterNumber - 1)]
                .modeChoices[static_cast<std::size_t>(row.modeDialog)];
        dialog->restoreChoice(mode ? std::optional<int>(*mode) : std::nullopt);
    }
    form1_.restoreFight(fight, takenOver);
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

void Program::chooseMode(int fighterNumber, int modeDialog, int mode) {
    Form(attackModeDialog(fighterNumber, modeDialog).formNumber).restoreChoice(mode);
}

} // namespace kampf
