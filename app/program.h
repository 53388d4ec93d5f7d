#pragma once

#include "app/fight_files.h"
#include "app/fight_menu.h"
#include "app/roster_menu.h"
#include "app/tform1.h"
#include "engine/combat_state.h"
#include "engine/dice.h"
#include "setup/attack_mode_dialog.h"

#include <array>
#include <memory>
#include <vector>

namespace kampf {

// Everything the program holds for its whole run: the fight, the dice and the windows, created
// in their fixed order (the main window first). Destroying it closes every window.
class Program : private AttackModeDialogs {
public:
    Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the main window, maximized; the dialogs stay hidden until a panel asks for one.
    // Then opens `fightFile` when one is given, or offers the copy of the last unsaved fight.
    void start(const QString& fightFile = {});

    TForm1& Form1() { return form1_; }
    // The fight as it stands, for checks from outside the windows.
    const CombatSession& session() const { return session_; }
    // The attack-mode dialogs Form2 to Form19: 2 to 10 serve fighter 1, 11 to 19 fighter 2.
    AttackModeDialog& Form(int formNumber);
    FightFiles& fightFiles() { return *fightFiles_; }

    // Everything a fight file holds: the main window's part and the dialogs' choices.
    SavedFight captureFight() const;
    // Puts a saved fight back into the main window (TForm1::restoreFight) and every
    // attack-mode dialog's choice; open dialogs stay open.
    void restoreFight(const SavedFight& fight, std::array<bool, 2> takenOver = {});
    // The menu "Kampf" with the forecast panel and the fight log.
    FightMenu& fightMenu() { return *fightMenu_; }
    // The menu "Kämpfer" with the roster of kept fighters.
    RosterMenu& rosterMenu() { return *rosterMenu_; }

private:
    void showModeDialog(int fighterNumber, int modeDialog) override;
    void chooseMode(int fighterNumber, int modeDialog, int mode) override;

    CombatSession session_;
    Dice dice_;
    TForm1 form1_;
    // In table order, Form2 first. Children of form1_, they are declared after it so that they
    // go first: a child deleted before its parent leaves the parent's list.
    std::vector<std::unique_ptr<AttackModeDialog>> dialogs_;
    FightMenu* fightMenu_ = nullptr;   // owned by the main window
    RosterMenu* rosterMenu_ = nullptr; // owned by the main window
    std::unique_ptr<FightFiles> fightFiles_;
};

} // namespace kampf
