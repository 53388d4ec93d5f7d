#pragma once

#include <QObject>

class QAction;
class QMenu;
class QPushButton;

namespace kampf {

struct DeskView;
class TForm1;

// The round in the menu "Kampf": "Eine Runde generieren" (Strg+R) does what the round button
// does and is enabled exactly when the button is; "Würfel vom Tisch" (checkable, off at start)
// makes a round ask for the faces rolled at the table; "Neue Würfelfolge" lets the generator go
// on from a seed drawn from the system, so that the same entries no longer give the same fight.
// All three stand at the top of `menu`.
class RoundCommands : public QObject {
public:
    RoundCommands(TForm1& window, QMenu& menu);

    QAction& roundAction() { return *round_; }
    QAction& tableDiceAction() { return *tableDice_; }
    QAction& newDiceSequenceAction() { return *newDiceSequence_; }

    // Shows the desk's view: whether "Würfel vom Tisch" is on.
    void render(const DeskView& view);

    // "Neue Würfelfolge".
    void newDiceSequenceClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm1& window_;
    QPushButton* button_;
    QAction* round_;
    QAction* tableDice_;
    QAction* newDiceSequence_;
};

} // namespace kampf
