#pragma once

#include <QObject>

class QAction;
class QMenu;
class QPushButton;

namespace kampf {

class TForm1;

// The round in the menu "Kampf": "Eine Runde generieren" (Strg+R) does what the round button
// does and is enabled exactly when the button is; "Würfel vom Tisch" (checkable, off at start)
// makes a round ask for the faces rolled at the table. Both stand at the top of `menu`.
class RoundCommands : public QObject {
public:
    RoundCommands(TForm1& window, QMenu& menu);

    QAction& roundAction() { return *round_; }
    QAction& tableDiceAction() { return *tableDice_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* button_;
    QAction* round_;
    QAction* tableDice_;
};

} // namespace kampf
