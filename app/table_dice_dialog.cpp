/*
 * Collects one face per die of the coming round, typed by hand or sent by a device, and passes
 * them to the desk. fields_, devices_ and typed_ are parallel lists in the order of the dice, so
 * one index means the same die in each. okClick() and reject() put the matter to the desk through
 * DeskFront; focusField() and finish() carry out its answer.
 */
#include "app/table_dice_dialog.h"

#include "app/desk_front.h"
#include "platform/application.h"
#include "shell/dialog_texts.h"
#include "shell/fight_log_table.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kampf {

namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TableDiceDialog::TableDiceDialog(QWidget& owner, const std::vector<TableDie>& dice,
                                 DeskFront& front)
    : QDialog(&owner), front_(front) {
    setObjectName(QStringLiteral("WuerfeDieserRunde"));
    setWindowTitle(toQString(kTableDiceTitle));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(toQString(kTableDiceHint), this);
    layout->addWidget(hint);
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < dice.size(); ++i) {
        const QString name = toQString(dice[i].name);
        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("Wurf%1").arg(i + 1));
        field->setAccessibleName(name);
        field->setMaxLength(12);
        field->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
        auto* label = new QLabel(name + QLatin1Char(':'), this);
        label->setBuddy(field);
        form->addRow(label, field);
        fields_.push_back(field);
        // Typed over, the face is the game master's own.
        connect(field, &QLineEdit::textEdited, this, [this, i] {
            typed_[i] = true;
            devices_[i].clear();
            fields_[i]->setToolTip({});
            fields_[i]->setAccessibleDescription({});
        });
    }
    // The edit handlers index these lists, so both need one entry per field before the user can
    // type.
    devices_.resize(fields_.size());
    typed_.resize(fields_.size());
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Abbrechen"));
    layout->addWidget(buttons);
    connectHandler(ok, &QPushButton::clicked, this, &TableDiceDialog::okClick);
    connectHandler(cancel, &QPushButton::clicked, this, &TableDiceDialog::reject);
}

void TableDiceDialog::okClick() {
    std::vector<std::string> texts;
    texts.reserve(fields_.size());
    // Empty fields are passed on too, so that position i in the list stays die i.
    for (const QLineEdit* field : fields_)
        texts.push_back(field->text().toStdString());
    std::vector<std::string> devices;
    // A device is listed once per field it filled: Anna, none, Anna gives Anna twice.
    for (const std::string& device : devices_)
        if (!device.empty())
            devices.push_back(device);
    // The function borrows both local lists, so it must have run by the time act() returns.
    front_.act([&texts, &devices](Desk& desk) { return desk.playTableRound(texts, devices); });
}

bool TableDiceDialog::fillFromDevice(std::size_t field, const QString& text,
                                     const std::string& deviceName) {
    // True only says that no typed face was kept, so a place beyond the last field counts as done.
    if (field >= fields_.size())
        return true;
    // A field he emptied again is free for the device.
    if (typed_[field] && !fields_[field]->text().isEmpty())
        return false;
    const QString mark = toQString(tableDiceSource({deviceName}));
    // setText() does not emit textEdited, so a device's face is not taken for typing and leaves
    // typed_ as it was.
    fields_[field]->setText(text);
    fields_[field]->setToolTip(mark);
    fields_[field]->setAccessibleDescription(mark);
    devices_[field] = deviceName;
    return true;
}

void TableDiceDialog::reject() {
    // "Abbrechen", Escape and the close box all end here.
    runHandler([this] { front_.act([](Desk& desk) { return desk.cancelTableRound(); }); });
    // A dialog whose question the desk no longer waits for closes all the same.
    if (isVisible())
        QDialog::reject();
}

void TableDiceDialog::focusField(std::size_t field) {
    if (field >= fields_.size())
        return;
    fields_[field]->setFocus();
    fields_[field]->selectAll();
}

void TableDiceDialog::finish() {
    // Not reject(), which would ask the desk to cancel once more. The result is the same for a
    // played and a cancelled round, so callers cannot tell them apart by it.
    done(QDialog::Accepted);
}

} // namespace kampf
