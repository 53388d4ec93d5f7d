#include "app/table_dice_dialog.h"

#include "platform/application.h"
#include "platform/message_box.h"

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

TableDiceDialog::TableDiceDialog(QWidget& owner, std::string codeText1, std::string codeText2)
    : QDialog(&owner), codeText1_(std::move(codeText1)), codeText2_(std::move(codeText2)) {
    setObjectName(QStringLiteral("WuerfeDieserRunde"));
    setWindowTitle(QStringLiteral("Würfe dieser Runde"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(
        QStringLiteral("Was die Würfel am Tisch zeigen, in der Reihenfolge der Runde:"), this);
    layout->addWidget(hint);
    auto* form = new QFormLayout;
    const std::vector<TableDie> dice = tableDice(codeText1_, codeText2_);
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
    }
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
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TableDiceDialog::okClick() {
    std::vector<std::string> texts;
    texts.reserve(fields_.size());
    for (const QLineEdit* field : fields_)
        texts.push_back(field->text().toStdString());
    auto result = readTableFaces(codeText1_, codeText2_, texts);
    if (const auto* error = std::get_if<TableDiceError>(&result)) {
        messageBox(toQString(error->message), QStringLiteral("Fehler"), mb::OkCancel);
        QLineEdit* field = fields_[error->field];
        field->setFocus();
        field->selectAll();
        return;
    }
    draw_ = std::get<RoundDraw>(result);
    accept();
}

std::optional<RoundDraw> TableDiceDialog::ask(QWidget& owner, const std::string& codeText1,
                                              const std::string& codeText2) {
    TableDiceDialog dialog(owner, codeText1, codeText2);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.draw();
}

} // namespace kampf
