#pragma once

#include "engine/round_dice.h"

#include <QDialog>
#include <string>
#include <vector>

class QLineEdit;

namespace kampf {

class DeskFront;

// "Würfe dieser Runde": asks for the faces the players rolled at the table, one field per die
// that the coming round draws, in the round's own order. A modal dialog owned by the main
// window. "OK" passes the typed texts to the desk, which plays the round and closes the dialog,
// or refuses a bad face with a box under "Fehler" and puts the focus on its field, the dialog
// keeping what was typed. "Abbrechen", Escape and the close box cancel the round.
class TableDiceDialog : public QDialog {
    Q_OBJECT

public:
    // One empty field per die of `dice`, named by its die.
    TableDiceDialog(QWidget& owner, const std::vector<TableDie>& dice, DeskFront& front);

    // The fields in the round's order; each is named for a screen reader by its die.
    const std::vector<QLineEdit*>& fields() const { return fields_; }
    // Field `field` takes a face a device at the table sent, marked with the device's name
    // ("Tisch: Anna") until the game master types over it. The round names the devices whose
    // faces it is played with. A field the game master has typed into himself keeps his face:
    // false then, and nothing changes.
    bool fillFromDevice(std::size_t field, const QString& text, const std::string& deviceName);

    // The desk's answers: a refused field gets the focus with its text selected; the round was
    // played or cancelled, and the dialog closes.
    void focusField(std::size_t field);
    void finish();

    void okClick();
    void reject() override;

private:
    DeskFront& front_;
    std::vector<QLineEdit*> fields_;
    // For each field, the device whose face it holds; empty for the game master's own.
    std::vector<std::string> devices_;
    // For each field, whether the game master typed into it.
    std::vector<bool> typed_;
};

} // namespace kampf
