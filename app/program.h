#pragma once

#include "app/fight_menu.h"
#include "app/tform1.h"
#include "engine/combat_state.h"
#include "engine/dice.h"
#include "setup/attack_mode_dialog.h"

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
    void start();

    TForm1& Form1() { return form1_; }
    // The fight as it stands, for checks from outside the windows.
    const CombatSession& session() const { return session_; }
    // The attack-mode dialogs Form2 to Form19: 2 to 10 serve fighter 1, 11 to 19 fighter 2.
    AttackModeDialog& Form(int formNumber);
    // The menu "Kampf" with the forecast panel and the fight log.
    FightMenu& fightMenu() { return *fightMenu_; }

private:
    void showModeDialog(int fighterNumber, int modeDialog) override;

    CombatSession session_;
    Dice dice_;
    TForm1 form1_;
    std::vector<std::unique_ptr<AttackModeDialog>> dialogs_; // in table order, Form2 first
    FightMenu* fightMenu_ = nullptr;                         // owned by the main window
};

} // namespace kampf
