/*
 * Adds the "Kampf" menu and two text labels to the main window and keeps them in line with the
 * desk. Data runs in a circle: a menu item sends a step to the desk through the window's front,
 * and Program::render() then passes the new DeskView to render() here. The labels hold no state of
 * the fight, only the last text shown. The log and the weapon comparison are built on first use
 * and kept for later calls.
 */
#include "app/fight_menu.h"

#include "app/fight_log_window.h"
#include "app/forecast_panel.h"
#include "app/round_commands.h"
#include "app/tform1.h"
#include "app/weapon_comparison_window.h"
#include "platform/application.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace kampf {

namespace {

// An item named after its caption, as the designed menu's items are.
QAction* addItem(QMenu* menu, const char* name, const QString& caption, QKeySequence shortcut) {
    // The menu owns the action. An empty `shortcut` leaves the item without a key.
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    return action;
}

// The sentences of the last round: in the free area below the event panel, between the
// forecast panel and the file name line.
constexpr QRect kLastRoundRect{632, 562, 385, 62};
// Which kept fighter stands in which panel: at the top of the free area, above the forecast.
constexpr QRect kNamesLineRect{632, 264, 385, 16};

} // namespace

// The forecast panel is made in the initialiser list because the "Prognose anzeigen" item is
// connected to it further down.
FightMenu::FightMenu(TForm1& window)
    : QObject(&window), window_(window), forecast_(new ForecastPanel(window)) {
    QMenuBar* bar = window.menuBar();
    menu_ = new QMenu(QStringLiteral("Kampf"), bar);
    menu_->setObjectName(QStringLiteral("Kampf1"));
    auto* help = window.findChild<QMenu*>(QStringLiteral("Hilfe1"));
    // With no "Hilfe1" menu to stand before, the null action makes insertMenu() append the new
    // menu at the end of the bar.
    bar->insertMenu(help != nullptr ? help->menuAction() : nullptr, menu_);

    takeBack_ = addItem(menu_, "LetzteRundezurcknehmen1",
                        QStringLiteral("Letzte Runde zurücknehmen"), Qt::CTRL | Qt::Key_Z);
    showLog_ =
        addItem(menu_, "Kampfverlauf1", QStringLiteral("Kampfverlauf…"), Qt::CTRL | Qt::Key_L);
    showForecast_ = addItem(menu_, "Prognoseanzeigen1", QStringLiteral("Prognose anzeigen"), {});
    showForecast_->setCheckable(true);
    // Checked before toggled is connected, so this first change does not reach the panel's
    // setShown().
    showForecast_->setChecked(true);
    showComparison_ = addItem(menu_, "Waffenvergleich1", QStringLiteral("Waffenvergleich…"), {});

    rounds_ = new RoundCommands(window, *menu_);

    connectHandler(takeBack_, &QAction::triggered, this, &FightMenu::takeBack);
    connectHandler(showLog_, &QAction::triggered, this, &FightMenu::showLog);
    connectHandler(showComparison_, &QAction::triggered, this, &FightMenu::showWeaponComparison);
    connect(showForecast_, &QAction::toggled, forecast_, &ForecastPanel::setShown);
    lastRound_ = new QLabel(window.centralWidget());
    lastRound_->setObjectName(QStringLiteral("LetzteRunde1"));
    lastRound_->setGeometry(kLastRoundRect);
    // Plain text keeps Qt from reading a sentence that looks like markup as rich text.
    lastRound_->setTextFormat(Qt::PlainText);
    lastRound_->setWordWrap(true);
    lastRound_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lastRound_->setFocusPolicy(Qt::NoFocus);
    namesLine_ = new QLabel(window.centralWidget());
    namesLine_->setObjectName(QStringLiteral("KaempferNamen1"));
    namesLine_->setGeometry(kNamesLineRect);
    namesLine_->setTextFormat(Qt::PlainText);
    namesLine_->setFocusPolicy(Qt::NoFocus);
}

// The step runs inside act(), so the window is drawn again from the desk's new state; nothing is
// updated here.
void FightMenu::takeBack() {
    window_.front().act([](Desk& desk) { return desk.takeBack(); });
}

// Texts are set only when they differ, because render() also runs after steps that leave them as
// they were.
void FightMenu::render(const DeskView& view) {
    const QString takeBackText = QString::fromStdString(view.takeBackText);
    if (takeBack_->text() != takeBackText)
        takeBack_->setText(takeBackText);
    takeBack_->setEnabled(view.canTakeBack);
    rounds_->render(view);
    QStringList lines;
    for (const std::string& sentence : view.sentences)
        lines << QString::fromStdString(sentence);
    const QString sentences = lines.join(QLatin1Char('\n'));
    if (lastRound_->text() != sentences) {
        lastRound_->setText(sentences);
        lastRound_->setAccessibleName(sentences);
    }
    // Two long names do not fit the line: it is cut, and its tool tip and accessible name keep
    // it whole.
    const QString names = QString::fromStdString(view.namesLine);
    // The tool tip holds the whole line, so it is what the new names are compared with. The
    // label's own text may be cut to 385 pixels and would then differ from `names` on every call.
    if (namesLine_->toolTip() != names) {
        namesLine_->setText(
            namesLine_->fontMetrics().elidedText(names, Qt::ElideRight, kNamesLineRect.width()));
        namesLine_->setToolTip(names);
        namesLine_->setAccessibleName(names);
    }
}

FightLogWindow& FightMenu::log() {
    if (log_ == nullptr)
        log_ = new FightLogWindow(window_);
    return *log_;
}

WeaponComparisonWindow& FightMenu::weaponComparison() {
    if (comparison_ == nullptr)
        comparison_ = new WeaponComparisonWindow(window_);
    return *comparison_;
}

void FightMenu::showWeaponComparison() {
    WeaponComparisonWindow& window = weaponComparison();
    window.show();
    window.raise();
    window.activateWindow();
}

// show() alone does not bring forward a log that is already open behind another window, so it is
// also raised and activated.
void FightMenu::showLog() {
    FightLogWindow& window = log();
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace kampf
