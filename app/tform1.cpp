#include "app/tform1.h"

#include "engine/round_report.h"
#include "platform/application.h"
#include "platform/classic_look.h"
#include "platform/message_box.h"
#include "setup/panel_fields.h"
#include "setup/weapon_catalog.h"
#include "shell/notices.h"
#include "ui_tform1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <optional>
#include <string>
#include <utility>

namespace kampf {

namespace {

// The event panel's value labels, in the order of the round report's numbers.
constexpr std::array<const char*, 26> kReportLabelNames{
    "Label22", "Label23", "Label25", "Label26", "Label28", "Label29", "Label47",
    "Label48", "Label49", "Label50", "Label51", "Label52", "Label58", "Label59",
    "Label60", "Label61", "Label62", "Label63", "Label71", "Label72", "Label73",
    "Label74", "Label75", "Label76", "Label77", "Label78"};
static_assert(kReportLabelNames.size() == RoundReport::kNumberCount);

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The selected row of a list box, -1 when nothing is selected. The current row alone is not
// enough: focus can rest on a row that was never chosen.
int selectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

} // namespace

void setLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

TForm1::TForm1(DeskFront& front) : ui_(std::make_unique<Ui::TForm1>()), front_(front) {
    ui_->setupUi(this);
    for (QGroupBox* box : findChildren<QGroupBox*>())
        giveClassicFrame(*box);
    giveClassicRows(*ui_->ListBox1);
    giveClassicRows(*ui_->ListBox2);
    fillPanelsFromTable();
    // A system menu and a close box, but no minimize or maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    for (QLabel* label : findChildren<QLabel*>()) {
        label->adjustSize();
    }
    // Each armour list shows its prompt with no item chosen; the prompt is no item.
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        combo->setEditText(combo->property("prompt").toString());
    }
    for (std::size_t i = 0; i < reportLabels_.size(); ++i) {
        reportLabels_[i] = findChild<QLabel*>(kReportLabelNames[i]);
    }
    panels_[0] = {
        {ui_->Edit1, ui_->Edit2, ui_->Edit3, ui_->Edit4, ui_->Edit5, ui_->Edit6, ui_->Edit7},
        ui_->ComboBox1,
        ui_->ComboBox3,
        ui_->CheckBox1,
        ui_->ListBox1,
        ui_->Label11};
    panels_[1] = {
        {ui_->Edit16, ui_->Edit15, ui_->Edit17, ui_->Edit18, ui_->Edit19, ui_->Edit20, ui_->Edit21},
        ui_->ComboBox2,
        ui_->ComboBox4,
        ui_->CheckBox2,
        ui_->ListBox2,
        ui_->Label41};
    for (int fighter = 1; fighter <= 2; ++fighter) {
        const FighterPanel& panel = panels_[static_cast<std::size_t>(fighter - 1)];
        for (const WeaponEntry& weapon : WeaponCatalog::entries()) {
            panel.weapons->addItem(toQString(weapon.caption));
        }
        // Every edit reaches the desk at once, so that what it computes from a panel (the
        // weapon comparison, a kept fighter, a fight file) is the panel as it stands.
        const auto edited = [this, fighter] {
            if (filling_)
                return;
            reportPanel(fighter);
            emit panelEdited();
        };
        for (QLineEdit* field : panel.numbers) {
            connect(field, &QLineEdit::textChanged, this, edited);
            field->installEventFilter(this);
        }
        for (QComboBox* list : {panel.armourClasses, panel.protections}) {
            connect(list, &QComboBox::currentIndexChanged, this, edited);
        }
        connect(panel.weapons, &QListWidget::itemSelectionChanged, this,
                [this, fighter] { reportPanel(fighter); });
    }
    connectHandlers();
}

TForm1::~TForm1() = default;

void TForm1::fillPanelsFromTable() {
    // The field captions, the texts the fields start with and the armour lists are data that the
    // web page shows too; both take them from one table.
    const std::array<std::array<QLabel*, 7>, 2> captions{
        {{ui_->Label2, ui_->Label3, ui_->Label4, ui_->Label5, ui_->Label6, ui_->Label7,
          ui_->Label8},
         {ui_->Label32, ui_->Label33, ui_->Label34, ui_->Label35, ui_->Label38, ui_->Label37,
          ui_->Label36}}};
    const std::array<std::array<QLineEdit*, 7>, 2> fields{
        {{ui_->Edit1, ui_->Edit2, ui_->Edit3, ui_->Edit4, ui_->Edit5, ui_->Edit6, ui_->Edit7},
         {ui_->Edit16, ui_->Edit15, ui_->Edit17, ui_->Edit18, ui_->Edit19, ui_->Edit20,
          ui_->Edit21}}};
    for (std::size_t panel = 0; panel < 2; ++panel) {
        for (std::size_t row = 0; row < kPanelFields.size(); ++row) {
            captions[panel][row]->setText(toQString(kPanelFields[row].caption));
            fields[panel][row]->setText(toQString(kPanelFields[row].initialText));
        }
    }
    // Adding the first item selects it; the lists start with nothing chosen.
    for (QComboBox* combo : {ui_->ComboBox1, ui_->ComboBox2}) {
        for (std::string_view item : kArmourClasses)
            combo->addItem(toQString(item));
        combo->setCurrentIndex(-1);
    }
    for (QComboBox* combo : {ui_->ComboBox3, ui_->ComboBox4}) {
        for (std::string_view item : kProtections)
            combo->addItem(toQString(item));
        combo->setCurrentIndex(-1);
    }
}

void TForm1::connectHandlers() {
    connectHandler(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connectHandler(ui_->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connectHandler(ui_->Button5, &QPushButton::clicked, this, &TForm1::Button3Click);
    connectHandler(ui_->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connectHandler(ui_->CheckBox1, &QCheckBox::clicked, this, &TForm1::CheckBox1Click);
    connectHandler(ui_->CheckBox2, &QCheckBox::clicked, this, &TForm1::CheckBox2Click);
    connectHandler(ui_->NeuKampf1gegen11, &QAction::triggered, this,
                   &TForm1::NeuKampf1gegen11Click);
    connectHandler(ui_->Ende1, &QAction::triggered, this, &TForm1::Ende1Click);
    connectHandler(ui_->berdiesesProgramm1, &QAction::triggered, this,
                   &TForm1::berdiesesProgramm1Click);
    connectHandler(ui_->Copyright1, &QAction::triggered, this, &TForm1::Copyright1Click);
}

void TForm1::showAtStart() {
    move(kRestoredLeft, kRestoredTop);
    resize(restoredSize());
    showMaximized();
}

QLabel* TForm1::damageLabel(int fighterNumber) const {
    return panels_[fighterNumber == 1 ? 0 : 1].damage;
}

bool TForm1::takenOver(int fighterNumber) const {
    return front_.desk().view().takenOver[fighterNumber == 1 ? 0 : 1];
}

bool TForm1::tableDice() const {
    return front_.desk().view().tableDice;
}

void TForm1::Button1Click() {
    front_.act([](Desk& desk) { return desk.playRound(); });
}

void TForm1::Button2Click() {
    takeOver(1);
}

void TForm1::Button3Click() {
    takeOver(2);
}

void TForm1::takeOver(int fighterNumber) {
    reportPanel(fighterNumber);
    front_.act([fighterNumber](Desk& desk) { return desk.takeOver(fighterNumber); });
}

void TForm1::reportPanel(int fighterNumber) {
    if (!filling_)
        front_.editPanel(fighterNumber, panelInput(fighterNumber));
}

PanelInput TForm1::panelInput(int fighterNumber) const {
    const FighterPanel& panel = panels_[fighterNumber == 1 ? 0 : 1];
    const auto position = [](int index) {
        return index < 0 ? std::nullopt : std::optional<std::int32_t>(index);
    };
    PanelInput input;
    for (std::size_t i = 0; i < panel.numbers.size(); ++i) {
        input.numberTexts[i] = panel.numbers[i]->text().toStdString();
    }
    input.weapon = position(selectedRow(panel.weapons));
    input.armourClass = position(panel.armourClasses->currentIndex());
    input.protection = position(panel.protections->currentIndex());
    input.alternative = panel.alternative->isChecked();
    return input;
}

void TForm1::fillPanel(int fighterNumber, const PanelInput& input) {
    const FighterPanel& panel = panels_[fighterNumber == 1 ? 0 : 1];
    filling_ = true;
    for (std::size_t field = 0; field < panel.numbers.size(); ++field) {
        const QString text = QString::fromStdString(input.numberTexts[field]);
        if (panel.numbers[field]->text() != text)
            panel.numbers[field]->setText(text);
    }
    const int weapon = input.weapon.value_or(-1);
    if (selectedRow(panel.weapons) != weapon) {
        panel.weapons->clearSelection();
        panel.weapons->setCurrentRow(weapon);
    }
    if (weapon >= 0) {
        panel.weapons->scrollToItem(panel.weapons->currentItem());
    }
    for (const auto& [combo, index] : {std::pair(panel.armourClasses, input.armourClass),
                                       std::pair(panel.protections, input.protection)}) {
        if (combo->currentIndex() != index.value_or(-1))
            combo->setCurrentIndex(index.value_or(-1));
        if (!index) {
            combo->setEditText(combo->property("prompt").toString());
        }
    }
    panel.alternative->setChecked(input.alternative);
    showArmourList(panel, input.alternative);
    filling_ = false;
}

void TForm1::render(const DeskView& view) {
    for (std::size_t i = 0; i < reportLabels_.size(); ++i) {
        const QString number = QString::number(view.numbers[i]);
        if (reportLabels_[i]->text() != number)
            setLabelText(reportLabels_[i], number);
    }
    const QString roundLine = QString::fromStdString(view.roundLine);
    if (ui_->Label64->text() != roundLine)
        setLabelText(ui_->Label64, roundLine);
    for (int fighter = 1; fighter <= 2; ++fighter) {
        const QString code =
            QString::fromStdString(view.damageTexts[static_cast<std::size_t>(fighter - 1)]);
        if (damageLabel(fighter)->text() != code)
            setLabelText(damageLabel(fighter), code);
    }
    if (view.roundEnabled != ui_->Button1->isEnabled()) {
        if (view.roundEnabled)
            ui_->Button1->setEnabled(true);
        else
            disableRoundButton();
    }
    emit rendered(view);
}

void TForm1::disableRoundButton() {
    // Qt would hand the focus on to the next control in the tab order, "Ende", and the next
    // Space of a user playing from the keyboard would end the program.
    const bool hadFocus = ui_->Button1->hasFocus();
    ui_->Button1->setEnabled(false);
    if (hadFocus) {
        ui_->Edit1->setFocus(Qt::OtherFocusReason);
        // The user did not come to this field to type: what was typed there before is no
        // typing to undo now, so Strg+Z takes the round back (see eventFilter). Setting the
        // same text clears the field's undo and changes nothing else.
        ui_->Edit1->setText(ui_->Edit1->text());
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // A panel field takes Strg+Z for its own typing undo even with nothing typed to undo; then
    // the key is left to the window's take-back item.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field != nullptr && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo) &&
            !field->isUndoAvailable()) {
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::Button4Click() {
    close();
}

void TForm1::Ende1Click() {
    close();
}

void TForm1::CheckBox1Click() {
    showArmourList(panels_[0], ui_->CheckBox1->isChecked());
    reportPanel(1);
}

void TForm1::CheckBox2Click() {
    showArmourList(panels_[1], ui_->CheckBox2->isChecked());
    reportPanel(2);
}

void TForm1::showArmourList(const FighterPanel& panel, bool alternative) {
    // The protection list is shown before the armour-class list is hidden, and hidden before
    // it is shown again: exactly one of the two stays visible.
    panel.protections->setVisible(alternative);
    panel.armourClasses->setVisible(!alternative);
}

void TForm1::NeuKampf1gegen11Click() {
    front_.act([](Desk& desk) { return desk.newFight(); });
}

void TForm1::berdiesesProgramm1Click() {
    messageBox(toQString(notices::kKnownLimits), toQString(notices::kKnownLimitsCaption),
               mb::OkCancel);
}

void TForm1::Copyright1Click() {
    messageBox(toQString(notices::kCopyright), toQString(notices::kCopyrightCaption), mb::OkCancel);
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange &&
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) == 0) {
        // The window manager sends the restored state before it frames the window anew.
        sizeBeforeRestore_ = size();
        restorePending_ = true;
        fixSizeWhenRestored();
    }
    QMainWindow::changeEvent(event);
}

void TForm1::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (event->spontaneous()) {
        fixSizeWhenRestored();
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (event->spontaneous()) {
        fixSizeWhenRestored();
    }
}

void TForm1::fixSizeWhenRestored() {
    // On X11 a window whose minimum and maximum sizes are equal cannot be maximized, so the
    // size is fixed only once the window leaves the maximized state. It has no maximize
    // button, so it stays restored from then on.
    // Nothing is asked of the window manager until it has framed the restored window, which
    // shows as a new size: before that Qt reckons with the maximized frame (openbox gives it no
    // border), and a request would place the outer corner a border's width off, or undo the
    // window manager's own restore with the maximized window's place.
    const bool framed = size() != sizeBeforeRestore_ || size() == restoredSize();
    if (!restorePending_ || !framed) {
        return;
    }
    restorePending_ = false;
    setFixedSize(restoredSize());
    // A window that was mapped maximized has no restore place of its own with some window
    // managers, so it is put back where it belongs.
    if (frameGeometry().topLeft() != QPoint(kRestoredLeft, kRestoredTop)) {
        move(kRestoredLeft, kRestoredTop);
    }
}

QSize TForm1::restoredSize() const {
    // The central widget's minimum size in the form is the designed client area.
    const QSize client = centralWidget()->minimumSize();
    return {client.width(), client.height() + menuBar()->sizeHint().height()};
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program at once, also with attack-mode dialogs open.
    event->accept();
    QApplication::quit();
}

} // namespace kampf
