#include "app/tform1.h"

#include "app/table_dice_dialog.h"
#include "engine/round.h"
#include "engine/round_report.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "roster/roster.h"
#include "setup/apply_fighter_values.h"
#include "setup/panel_fields.h"
#include "setup/weapon_catalog.h"
#include "shell/notices.h"
#include "ui_tform1.h"

#include <QCloseEvent>
#include <QComboBox>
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

TForm1::TForm1(CombatSession& session, Dice& dice)
    : ui_(std::make_unique<Ui::TForm1>()), session_(session), dice_(dice) {
    ui_->setupUi(this);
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
    for (const FighterPanel& panel : panels_) {
        for (const WeaponEntry& weapon : WeaponCatalog::entries()) {
            panel.weapons->addItem(toQString(weapon.caption));
        }
        for (QLineEdit* field : panel.numbers) {
            connect(field, &QLineEdit::textChanged, this, &TForm1::panelEdited);
        }
        for (QComboBox* list : {panel.armourClasses, panel.protections}) {
            connect(list, &QComboBox::currentIndexChanged, this, &TForm1::panelEdited);
        }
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

std::optional<std::int32_t> TForm1::selectedWeapon(int fighterNumber) const {
    const int row = selectedRow(panels_[fighterNumber == 1 ? 0 : 1].weapons);
    return row < 0 ? std::nullopt : std::optional<std::int32_t>(row);
}

void TForm1::setDamageText(int fighterNumber, std::string_view code) {
    setLabelText(damageLabel(fighterNumber), toQString(code));
    emit fightChanged();
}

void TForm1::Button2Click() {
    applyPanel(1);
}

void TForm1::Button3Click() {
    applyPanel(2);
}

PanelEntries TForm1::panelEntries(int fighterNumber) const {
    const FighterPanel& panel = panels_[fighterNumber == 1 ? 0 : 1];
    PanelEntries entries;
    for (std::size_t i = 0; i < panel.numbers.size(); ++i) {
        entries.numberTexts[i] = panel.numbers[i]->text().toStdString();
    }
    entries.armourClassIndex = panel.armourClasses->currentIndex();
    entries.protectionIndex = panel.protections->currentIndex();
    entries.weaponIndex = selectedRow(panel.weapons);
    return entries;
}

void TForm1::chooseWeapon(int fighterNumber, int weaponIndex, std::optional<int> mode) {
    QListWidget* list = panels_[fighterNumber == 1 ? 0 : 1].weapons;
    list->setCurrentRow(weaponIndex, QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(list->currentItem());
    const std::span<const WeaponEntry> weapons = WeaponCatalog::entries();
    if (!mode || dialogs_ == nullptr || weaponIndex < 0 ||
        weaponIndex >= static_cast<int>(weapons.size())) {
        return;
    }
    const WeaponEntry& weapon = weapons[static_cast<std::size_t>(weaponIndex)];
    if (weapon.outcome == WeaponOutcomeKind::ModeDialog) {
        dialogs_->chooseMode(fighterNumber, weapon.modeDialog, *mode);
    }
}

void TForm1::applyPanel(int fighterNumber, std::optional<int> keptMode) {
    const PanelEntries entries = panelEntries(fighterNumber);

    FighterState& fighter = fighterNumber == 1 ? session_.fighter1 : session_.fighter2;
    bool& takenOver = takenOver_[fighterNumber == 1 ? 0 : 1];
    const FighterState before = fighter;
    ApplyResult result;
    try {
        result = applyFighterValues(entries, fighter);
    } catch (...) {
        // The fields before the faulty one are stored: the fight has changed all the same,
        // unless the very first field was the faulty one.
        takenOver = takenOver || !(fighter == before);
        emit fightChanged();
        throw;
    }
    takenOver = true;
    switch (result.action) {
    case ApplyAction::None:
        break;
    case ApplyAction::WriteDamageCode:
        setLabelText(damageLabel(fighterNumber), toQString(result.damageCode));
        break;
    case ApplyAction::ShowModeDialog: {
        const AttackModeDialogRow& row = attackModeDialog(fighterNumber, result.modeDialog);
        if (keptMode && *keptMode >= 0 && static_cast<std::size_t>(*keptMode) < row.modes.size()) {
            // A kept fighter brings its mode: chosen, not asked for.
            if (dialogs_ != nullptr) {
                dialogs_->chooseMode(fighterNumber, result.modeDialog, *keptMode);
            }
            setLabelText(damageLabel(fighterNumber),
                         toQString(row.modes[static_cast<std::size_t>(*keptMode)].code));
        } else if (dialogs_ != nullptr) {
            dialogs_->showModeDialog(fighterNumber, result.modeDialog);
        }
        break;
    }
    case ApplyAction::ShowMessage:
        messageBox(toQString(result.message), toQString(result.caption), mb::OkCancel);
        break;
    }
    emit fightChanged();
}

void TForm1::Button1Click() {
    const std::string code1 = ui_->Label11->text().toStdString();
    const std::string code2 = ui_->Label41->text().toStdString();
    std::optional<RoundDraw> table;
    if (tableDice_) {
        table = TableDiceDialog::ask(*this, code1, code2);
        if (!table) {
            return;
        }
    }
    if (history_.empty()) {
        roundLineBeforeFight_ = ui_->Label64->text();
    }
    PlayedRound played{session_, dice_.state(), {}, {}};
    if (table) {
        playTableRound(session_, *table);
        played.draw = *table;
    } else {
        played.draw = playGeneratedRound(session_, dice_, code1, code2);
    }
    played.after = session_;
    history_.record(played);
    const RoundReport report(session_);
    showReport(report);
    // The forecast and the log follow the round before its notices, which wait for the user.
    emit fightChanged();
    if (report.fighter1Lost()) {
        disableRoundButton();
        messageBox(toQString(notices::kFighter1Lost), toQString(notices::kFightOverCaption),
                   mb::OkCancel);
    }
    if (report.fighter2Lost()) {
        disableRoundButton();
        messageBox(toQString(notices::kFighter2Lost), toQString(notices::kFightOverCaption),
                   mb::OkCancel);
    }
}

void TForm1::disableRoundButton() {
    // Qt would hand the focus on to the next control in the tab order, "Ende", and the next
    // Space of a user playing from the keyboard would end the program.
    const bool hadFocus = ui_->Button1->hasFocus();
    ui_->Button1->setEnabled(false);
    if (hadFocus)
        ui_->Edit1->setFocus(Qt::OtherFocusReason);
}

void TForm1::showReport(const RoundReport& report) {
    showReportNumbers(report.numbers());
    setLabelText(ui_->Label64, toQString(report.roundLine()));
}

void TForm1::showReportNumbers(const std::array<std::int32_t, 26>& numbers) {
    for (std::size_t i = 0; i < reportLabels_.size(); ++i) {
        setLabelText(reportLabels_[i], QString::number(numbers[i]));
    }
}

void TForm1::takeBackRound() {
    if (history_.empty()) {
        return;
    }
    const PlayedRound newest = history_.takeBack();
    session_ = newest.before;
    dice_ = Dice(newest.diceBefore);
    if (history_.empty()) {
        showReportNumbers({});
        setLabelText(ui_->Label64, roundLineBeforeFight_);
    } else {
        showReport(RoundReport(history_.rounds().back().after));
    }
    // The round was played, so the button was enabled before it.
    ui_->Button1->setEnabled(true);
    emit fightChanged();
}

SavedFight TForm1::captureFight() const {
    SavedFight fight;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        const FighterPanel& panel = panels_[i];
        SavedPanel& saved = fight.panels[i];
        for (std::size_t field = 0; field < panel.numbers.size(); ++field) {
            saved.numberTexts[field] = panel.numbers[field]->text().toStdString();
        }
        const auto position = [](int index) {
            return index < 0 ? std::nullopt : std::optional<std::int32_t>(index);
        };
        saved.weaponIndex = position(selectedRow(panel.weapons));
        saved.armourClassIndex = position(panel.armourClasses->currentIndex());
        saved.protectionIndex = position(panel.protections->currentIndex());
        saved.alternative = panel.alternative->isChecked();
        saved.damageText = panel.damage->text().toStdString();
    }
    fight.session = session_;
    fight.diceState = dice_.state();
    fight.history = history_;
    fight.roundLineBeforeFight =
        (history_.empty() ? ui_->Label64->text() : roundLineBeforeFight_).toStdString();
    return fight;
}

void TForm1::restoreFight(const SavedFight& fight, std::array<bool, 2> takenOver) {
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        const SavedPanel& saved = fight.panels[i];
        fillPanel(panels_[i], saved.numberTexts, saved.weaponIndex, saved.armourClassIndex,
                  saved.protectionIndex, saved.alternative);
        setLabelText(panels_[i].damage, QString::fromStdString(saved.damageText));
    }
    session_ = fight.session;
    dice_ = Dice(fight.diceState);
    history_ = fight.history;
    // A file does not say which panels were taken over; the forecast then goes by whether a
    // fighter has values at all.
    takenOver_ = takenOver;
    roundLineBeforeFight_ = QString::fromStdString(fight.roundLineBeforeFight);
    bool lost = false;
    if (history_.empty()) {
        showReportNumbers({});
        setLabelText(ui_->Label64, roundLineBeforeFight_);
    } else {
        const RoundReport report(history_.rounds().back().after);
        showReport(report);
        lost = report.fighter1Lost() || report.fighter2Lost();
    }
    if (lost)
        disableRoundButton();
    else
        ui_->Button1->setEnabled(true);
    emit fightChanged();
}

void TForm1::fillPanel(const FighterPanel& panel, const std::array<std::string, 7>& texts,
                       std::optional<std::int32_t> weapon, std::optional<std::int32_t> armourClass,
                       std::optional<std::int32_t> protection, bool alternative) {
    for (std::size_t field = 0; field < panel.numbers.size(); ++field) {
        panel.numbers[field]->setText(QString::fromStdString(texts[field]));
    }
    panel.weapons->clearSelection();
    panel.weapons->setCurrentRow(weapon.value_or(-1));
    if (weapon) {
        panel.weapons->scrollToItem(panel.weapons->currentItem());
    }
    for (const auto& [combo, index] :
         {std::pair(panel.armourClasses, armourClass), std::pair(panel.protections, protection)}) {
        combo->setCurrentIndex(index.value_or(-1));
        if (!index) {
            combo->setEditText(combo->property("prompt").toString());
        }
    }
    panel.alternative->setChecked(alternative);
    showArmourList(panel, alternative);
}

void TForm1::insertFighter(int fighterNumber, const KeptFighter& fighter) {
    fillPanel(panels_[fighterNumber == 1 ? 0 : 1], fighter.numberTexts, fighter.weaponIndex,
              fighter.armourClassIndex, fighter.protectionIndex, fighter.alternative);
    applyPanel(fighterNumber, fighter.attackMode);
}

void TForm1::Button4Click() {
    close();
}

void TForm1::Ende1Click() {
    close();
}

void TForm1::CheckBox1Click() {
    showArmourList(panels_[0], ui_->CheckBox1->isChecked());
}

void TForm1::CheckBox2Click() {
    showArmourList(panels_[1], ui_->CheckBox2->isChecked());
}

void TForm1::showArmourList(const FighterPanel& panel, bool alternative) {
    // The protection list is shown before the armour-class list is hidden, and hidden before
    // it is shown again: exactly one of the two stays visible.
    panel.protections->setVisible(alternative);
    panel.armourClasses->setVisible(!alternative);
}

void TForm1::NeuKampf1gegen11Click() {
    emit newFightBeginning();
    session_.reset();
    history_.clear();
    takenOver_ = {};
    ui_->Button1->setEnabled(true);
    for (QLabel* label : reportLabels_) {
        setLabelText(label, QStringLiteral("0"));
    }
    setLabelText(ui_->Label11, QStringLiteral("0"));
    setLabelText(ui_->Label41, QStringLiteral("0"));
    emit fightChanged();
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
