#pragma once

#include "engine/combat_state.h"
#include "engine/dice.h"
#include "engine/fight_history.h"
#include "fightfile/fight_file.h"
#include "setup/apply_fighter_values.h"
#include "setup/attack_mode_choice.h"

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace kampf {
class RoundReport;
struct KeptFighter;
} // namespace kampf

namespace Ui {
class TForm1;
}

namespace kampf {

// Shows the attack-mode dialog `modeDialog` (0..8) of fighter 1 or 2 without making it modal.
class AttackModeDialogs {
public:
    virtual ~AttackModeDialogs() = default;
    virtual void showModeDialog(int fighterNumber, int modeDialog) = 0;
    // Selects mode `mode` in the dialog, as the user would, without showing it or writing:
    // a kept fighter's mode, or a weapon chosen in the comparison.
    virtual void chooseMode(int fighterNumber, int modeDialog, int mode) = 0;
};

// The main window: both fighter panels, the event panel, the round and end buttons and the
// menu. Its controls and their layout come from tform1.ui; the window adds the handlers, which
// read and write the controls and the fight held by the program.
class TForm1 : public QMainWindow, public DamageTextSink {
    Q_OBJECT

public:
    // Where the window stands when it is not maximized.
    static constexpr int kRestoredLeft = 56;
    static constexpr int kRestoredTop = 122;

    // `session` and `dice` belong to the program and outlive the window.
    TForm1(CombatSession& session, Dice& dice);
    ~TForm1() override;

    // Where "Werte übernehmen" finds a weapon's attack-mode dialogs; set once they exist.
    void setAttackModeDialogs(AttackModeDialogs* dialogs) { dialogs_ = dialogs; }

    // Shows the window maximized; restored, it stands at its designed place and size.
    void showAtStart();

    // The handlers, bound to their controls.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void CheckBox1Click();
    void CheckBox2Click();
    void NeuKampf1gegen11Click();
    void Ende1Click();
    void berdiesesProgramm1Click();
    void Copyright1Click();

    // The damage label of fighter 1 or 2: the fighter's weapon as a damage code text.
    QLabel* damageLabel(int fighterNumber) const;
    void setDamageText(int fighterNumber, std::string_view code) override;

    // The position of the weapon selected in fighter 1's or 2's list, nullopt for none.
    std::optional<std::int32_t> selectedWeapon(int fighterNumber) const;
    // "Würfel vom Tisch": while on, the round button asks for the faces rolled at the table
    // ("Würfe dieser Runde") and plays the round with them; the generator is left alone.
    void setTableDice(bool on) { tableDice_ = on; }
    bool tableDice() const { return tableDice_; }

    // The rounds of the current fight, oldest first; a new fight empties it.
    const FightHistory& history() const { return history_; }
    // The fight as it stands.
    const CombatSession& session() const { return session_; }
    // Whether fighter 1's or 2's "Werte übernehmen" was pressed since the last new fight.
    bool takenOver(int fighterNumber) const { return takenOver_[fighterNumber == 1 ? 0 : 1]; }

    // What fighter 1's or 2's panel holds now, as "Werte übernehmen" would read it.
    PanelEntries panelEntries(int fighterNumber) const;

    // Chooses weapon `weaponIndex` in the fighter's weapon list and, for a weapon with several
    // attack modes, `mode` in its dialog, as the user would: nothing is taken over, and the
    // damage label keeps its text until "Werte übernehmen" (and the dialog's "OK").
    void chooseWeapon(int fighterNumber, int weaponIndex, std::optional<int> mode);

    // Puts everything back as it was before the newest round of the current fight: the fight,
    // the generator, the event panel, the round line and the round button. Does nothing when
    // the fight has no round yet. Generating a round afterwards plays the same round again.
    void takeBackRound();

    // What the window holds of the fight, for a fight file: both panels as they stand (without
    // the attack-mode dialogs' choices, which live in the dialogs), the fight, the generator,
    // the rounds and the round line before the first round.
    SavedFight captureFight() const;

    // Puts a saved fight back: the panels (fields, lists, switches, damage labels), the fight,
    // the generator and the rounds. The event panel shows the newest round, or zeros and the
    // saved round line when there is none; the round button is disabled exactly when the
    // newest round left a loser. The next round is the one that would have followed when the
    // fight was saved. Leaves the attack-mode dialogs alone; emits fightChanged.
    // `takenOver` says which panels count as taken over, for the forecast.
    void restoreFight(const SavedFight& fight, std::array<bool, 2> takenOver = {});

    // Fills fighter 1's or 2's panel with a kept fighter, as typing and choosing would, and
    // takes it over as "Werte übernehmen" does. A weapon with several attack modes takes the
    // kept mode without showing its dialog; with no mode kept, the dialog asks as usual.
    void insertFighter(int fighterNumber, const KeptFighter& fighter);

signals:
    // "Neu: Kampf 1 gegen 1" is about to clear the fight: the last moment to keep it.
    void newFightBeginning();

    // Something changed what the next round would do or what the window shows of the fight:
    // a panel taken over, an attack mode confirmed, a round played or taken back, a new fight.
    void fightChanged();
    // The user changed a number field or an armour list of a fighter panel; nothing is taken
    // over yet. (The weapon list is left out: what it shows is no value until taken over.)
    void panelEdited();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The entry controls of one fighter's panel, the number fields in the order of the rows.
    struct FighterPanel {
        std::array<QLineEdit*, 7> numbers;
        QComboBox* armourClasses;
        QComboBox* protections;
        QCheckBox* alternative;
        QListWidget* weapons;
        QLabel* damage;
    };

    void fillPanelsFromTable();
    void connectHandlers();
    // `keptMode`: the attack mode a kept fighter brings, used in place of the dialog.
    void applyPanel(int fighterNumber, std::optional<int> keptMode = std::nullopt);
    // Puts texts and choices into a panel as the user would; the damage label stays.
    static void fillPanel(const FighterPanel& panel, const std::array<std::string, 7>& texts,
                          std::optional<std::int32_t> weapon,
                          std::optional<std::int32_t> armourClass,
                          std::optional<std::int32_t> protection, bool alternative);
    // Disables the round button; a focus it held goes to fighter 1's first field.
    void disableRoundButton();
    // Shows a round's 26 numbers and its line in the event panel.
    void showReport(const RoundReport& report);
    void showReportNumbers(const std::array<std::int32_t, 26>& numbers);
    static void showArmourList(const FighterPanel& panel, bool alternative);
    void fixSizeWhenRestored();
    // The window's size when not maximized: the designed client area plus the menu bar.
    QSize restoredSize() const;

    std::unique_ptr<Ui::TForm1> ui_;
    CombatSession& session_;
    Dice& dice_;
    // The event panel's value labels in the order of the round report's numbers.
    std::array<QLabel*, 26> reportLabels_{};
    std::array<FighterPanel, 2> panels_{};
    AttackModeDialogs* dialogs_ = nullptr;
    FightHistory history_;
    std::array<bool, 2> takenOver_{};
    bool tableDice_ = false;
    // The round line as it stood before the current fight's first round, for taking that
    // round back: a new fight leaves the line of the last fight standing.
    QString roundLineBeforeFight_;
    // Set when the window leaves the maximized state, until its size is fixed and its frame
    // placed; the size it had then tells when the window manager has framed it anew.
    bool restorePending_ = false;
    QSize sizeBeforeRestore_;
};

// Sets a label's text and lets the label grow or shrink with it, to the right and down.
void setLabelText(QLabel* label, const QString& text);

} // namespace kampf
