#pragma once

#include "app/desk_front.h"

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

namespace Ui {
class TForm1;
}

namespace kampf {

// The main window: both fighter panels, the event panel, the round and end buttons and the
// menu. Its controls and their layout come from tform1.ui. It holds nothing of the fight: its
// handlers pass the user's events to the desk (through `front`), and render() shows the desk's
// view; the panels report every edit to the desk and are filled by it (fillPanel).
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // Where the window stands when it is not maximized.
    static constexpr int kRestoredLeft = 56;
    static constexpr int kRestoredTop = 122;

    // `front` belongs to the program and outlives the window.
    explicit TForm1(DeskFront& front);
    ~TForm1() override;

    DeskFront& front() { return front_; }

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

    // Shows the desk's view: the event panel's numbers and round line, the round button and the
    // damage labels. A round button that goes off while it has the focus hands the focus to
    // fighter 1's first field, never on to "Ende".
    void render(const DeskView& view);

    // What fighter 1's or 2's panel holds now, as "Werte übernehmen" would read it.
    PanelInput panelInput(int fighterNumber) const;
    // Puts texts and choices into a panel as the user would type and choose them; the damage
    // label stays. What is already shown is left as it is (with its typing to undo).
    void fillPanel(int fighterNumber, const PanelInput& panel);

    // The damage label of fighter 1 or 2: the fighter's weapon as a damage code text.
    QLabel* damageLabel(int fighterNumber) const;

    // The fight as the desk holds it, for the windows beside this one and for checks from
    // outside: the rounds of the current fight (oldest first), the fight as it stands, whether
    // a panel counts as taken over, and whether "Würfel vom Tisch" is on.
    const Desk& desk() const { return front_.desk(); }
    const FightHistory& history() const { return front_.desk().history(); }
    const CombatSession& session() const { return front_.desk().session(); }
    bool takenOver(int fighterNumber) const;
    bool tableDice() const;

signals:
    // The fight changed (the desk's fight revision moved): a panel taken over, an attack mode
    // confirmed, a round played or taken back, a new fight, a fight opened.
    void fightChanged();
    // The window shows `view` now (after every event, before the desk's effects are carried out).
    void rendered(const kampf::DeskView& view);
    // The user changed a number field or an armour list of a fighter panel; nothing is taken
    // over yet. (The weapon list is left out: what it shows is no value until taken over.)
    void panelEdited();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    // Tells the desk what the panel holds now, unless the desk is filling it.
    void reportPanel(int fighterNumber);
    // "Werte übernehmen": the panel as it stands, then the take-over.
    void takeOver(int fighterNumber);
    // Disables the round button; a focus it held goes to fighter 1's first field.
    void disableRoundButton();
    static void showArmourList(const FighterPanel& panel, bool alternative);
    void fixSizeWhenRestored();
    // The window's size when not maximized: the designed client area plus the menu bar.
    QSize restoredSize() const;

    std::unique_ptr<Ui::TForm1> ui_;
    DeskFront& front_;
    // The event panel's value labels in the order of the round report's numbers.
    std::array<QLabel*, 26> reportLabels_{};
    std::array<FighterPanel, 2> panels_{};
    // Set while fillPanel puts the desk's panel into the controls: they report nothing back.
    bool filling_ = false;
    // Set when the window leaves the maximized state, until its size is fixed and its frame
    // placed; the size it had then tells when the window manager has framed it anew.
    bool restorePending_ = false;
    QSize sizeBeforeRestore_;
};

// Sets a label's text and lets the label grow or shrink with it, to the right and down.
void setLabelText(QLabel* label, const QString& text);

} // namespace kampf
