#pragma once

#include "engine/round_dice.h"

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;

namespace kampf {

// "Würfe dieser Runde": asks for the faces the players rolled at the table, one field per die
// that the coming round draws, in the round's own order. A modal dialog owned by the main
// window. "OK" checks the fields: a bad one is a message box under "Fehler" that names it, and
// the dialog stays open with what was typed. "Abbrechen" gives nothing.
class TableDiceDialog : public QDialog {
    Q_OBJECT

public:
    // The dice of a round with the damage texts `codeText1` and `codeText2`; every field empty.
    TableDiceDialog(QWidget& owner, std::string codeText1, std::string codeText2);

    // The fields in the round's order; each is named for a screen reader by its die.
    const std::vector<QLineEdit*>& fields() const { return fields_; }
    // The faces taken on "OK"; nullopt before and after "Abbrechen".
    const std::optional<RoundDraw>& draw() const { return draw_; }

    // Shows the dialog until it is closed; the faces when the user pressed "OK" with good ones.
    static std::optional<RoundDraw> ask(QWidget& owner, const std::string& codeText1,
                                        const std::string& codeText2);

    void okClick();

private:
    std::string codeText1_;
    std::string codeText2_;
    std::vector<QLineEdit*> fields_;
    std::optional<RoundDraw> draw_;
};

} // namespace kampf
