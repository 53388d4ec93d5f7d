#pragma once

#include "desk/desk.h"

#include <QDialog>
#include <QString>

class QPushButton;
class QTableWidget;

namespace kampf {

class RosterMenu;
class TForm1;

// "Kämpferliste": a window of its own, owned by the main window and not modal, with one row
// per kept fighter in the desk's order and the fighter's main values. Its buttons rename and
// delete the chosen fighter, export the list and import one. It follows the roster while it
// lives.
class RosterWindow : public QDialog {
    Q_OBJECT

public:
    RosterWindow(RosterMenu& roster, TForm1& window);

    // The name of the chosen row; empty when none is chosen.
    QString chosenName() const;
    // Chooses the row of `name`; false when there is none.
    bool choose(const QString& name);
    // The names in the order shown.
    QStringList shownNames() const;

    // The button handlers.
    void renameClick();
    void deleteClick();
    void exportClick();
    void importClick();

    // Shows the desk's rows; the chosen fighter stays chosen.
    void follow(const RosterRows& rows);

protected:
    // Brought to the front, the list shows what the roster file holds now.
    void changeEvent(QEvent* event) override;

private:
    void chosenChanged();

    RosterMenu& roster_;
    QTableWidget* table_ = nullptr;
    QPushButton* renameButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* importButton_ = nullptr;
};

} // namespace kampf
