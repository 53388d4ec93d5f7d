#pragma once

#include "engine/combat_state.h"
#include "engine/dice.h"

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>

class QLabel;

namespace Ui {
class TForm1;
}

namespace kampf {

// The main window: both fighter panels, the event panel, the round and end buttons and the
// menu. Its controls and their layout come from tform1.ui; the window adds the handlers, which
// read and write the controls and the fight held by the program.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // Where the window stands when it is not maximized.
    static constexpr int kRestoredLeft = 56;
    static constexpr int kRestoredTop = 122;

    // `session` and `dice` belong to the program and outlive the window.
    TForm1(CombatSession& session, Dice& dice);
    ~TForm1() override;

    // Shows the window maximized; restored, it stands at its designed place and size.
    void showAtStart();

    // The handlers, bound to their controls.
    void Button1Click();
    void Button4Click();
    void CheckBox1Click();
    void CheckBox2Click();
    void NeuKampf1gegen11Click();
    void Ende1Click();
    void berdiesesProgramm1Click();
    void Copyright1Click();

    // The damage label of fighter 1 or 2: the fighter's weapon as a damage code text.
    QLabel* damageLabel(int fighterNumber) const;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectHandlers();
    void fixSizeWhenRestored();
    // The window's size when not maximized: the designed client area plus the menu bar.
    QSize restoredSize() const;

    std::unique_ptr<Ui::TForm1> ui_;
    CombatSession& session_;
    Dice& dice_;
    // The event panel's value labels in the order of the round report's numbers.
    std::array<QLabel*, 26> reportLabels_{};
};

// Sets a label's text and lets the label grow or shrink with it, to the right and down.
void setLabelText(QLabel* label, const QString& text);

} // namespace kampf
