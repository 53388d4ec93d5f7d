#pragma once

#include "app/desk_front.h"
#include "app/fight_files.h"
#include "app/fight_menu.h"
#include "app/roster_menu.h"
#include "app/tform1.h"
#include "desk/desk.h"
#include "setup/attack_mode_dialog.h"

#include <QPointer>
#include <cstdint>
#include <memory>
#include <vector>

namespace kampf {

class TableDiceDialog;

// Everything the program holds for its whole run: the fight desk and the windows, created in
// their fixed order (the main window first). Destroying it closes every window. It is the
// window's front of the desk: each user event goes to the desk, then every window shows the
// desk's view and the desk's effects are carried out in their order.
class Program : public DeskFront, private AttackModeEvents {
public:
    Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() override;

    // Shows the main window, maximized; the attack-mode dialogs are built right after its
    // first frame and stay hidden until a panel asks for one. Then opens `fightFile` when one
    // is given, or offers the copy of the last unsaved fight.
    void start(const QString& fightFile = {});

    TForm1& Form1() { return form1_; }
    // The fight as it stands, for checks from outside the windows.
    const CombatSession& session() const { return desk_.session(); }
    // The attack-mode dialogs Form2 to Form19: 2 to 10 serve fighter 1, 11 to 19 fighter 2.
    // Asking for one before the main window's first frame builds them all at once.
    AttackModeDialog& Form(int formNumber);
    FightFiles& fightFiles() { return *fightFiles_; }

    // Everything a fight file holds: both panels as they stand, the attack-mode dialogs'
    // choices, the fight, the generator and the rounds.
    SavedFight captureFight() const { return desk_.savedFight(); }
    // The menu "Kampf" with the forecast panel and the fight log.
    FightMenu& fightMenu() { return *fightMenu_; }
    // The menu "Kämpfer" with the roster of kept fighters.
    RosterMenu& rosterMenu() { return *rosterMenu_; }

    const Desk& desk() const override { return desk_; }
    void act(const std::function<Effects(Desk&)>& event) override;
    void editPanel(int fighter, const PanelInput& panel) override;

private:
    // Every window shows the desk's view as it stands.
    void render();
    void buildDialogs();
    void showDialogChoices(const DeskView& view);
    void carryOut(const Effect& effect);
    void showBox(const MessageBox& box);
    void askTableDice(const AskTableDice& ask);

    void modeSelected(const AttackModeDialogRow& row, int mode) override;
    void modeConfirmed(const AttackModeDialogRow& row) override;
    void modeDismissed(const AttackModeDialogRow& row) override;

    Desk desk_;
    TForm1 form1_;
    // In table order, Form2 first; empty until they are built. Children of form1_, they are
    // declared after it so that they go first: a child deleted before its parent leaves the
    // parent's list.
    std::vector<std::unique_ptr<AttackModeDialog>> dialogs_;
    FightMenu* fightMenu_ = nullptr;   // owned by the main window
    RosterMenu* rosterMenu_ = nullptr; // owned by the main window
    std::unique_ptr<FightFiles> fightFiles_;
    // "Würfe dieser Runde" while it asks.
    QPointer<TableDiceDialog> tableDiceDialog_;
    // The fight revision the windows beside the main window last followed.
    std::uint64_t followedRevision_ = 0;
};

} // namespace kampf
