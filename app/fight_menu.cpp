#include "app/fight_menu.h"

#include "app/fight_log_window.h"
#include "app/forecast_panel.h"
#include "app/round_commands.h"
#include "app/tform1.h"
#include "platform/application.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace kampf {

namespace {

// An item named after its caption, as the designed menu's items are.
QAction* addItem(QMenu* menu, const char* name, const QString& caption, QKeySequence shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    return action;
}

} // namespace

FightMenu::FightMenu(TForm1& window)
    : QObject(&window), window_(window), forecast_(new ForecastPanel(window)) {
    QMenuBar* bar = window.menuBar();
    menu_ = new QMenu(QStringLiteral("Kampf"), bar);
    menu_->setObjectName(QStringLiteral("Kampf1"));
    auto* help = window.findChild<QMenu*>(QStringLiteral("Hilfe1"));
    bar->insertMenu(help != nullptr ? help->menuAction() : nullptr, menu_);

    takeBack_ = addItem(menu_, "LetzteRundezurcknehmen1",
                        QStringLiteral("Letzte Runde zurücknehmen"), Qt::CTRL | Qt::Key_Z);
    showLog_ =
        addItem(menu_, "Kampfverlauf1", QStringLiteral("Kampfverlauf…"), Qt::CTRL | Qt::Key_L);
    showForecast_ = addItem(menu_, "Prognoseanzeigen1", QStringLiteral("Prognose anzeigen"), {});
    showForecast_->setCheckable(true);
    showForecast_->setChecked(true);

    new RoundCommands(window, *menu_);

    connectHandler(takeBack_, &QAction::triggered, &window_, &TForm1::takeBackRound);
    connectHandler(showLog_, &QAction::triggered, this, &FightMenu::showLog);
    connect(showForecast_, &QAction::toggled, forecast_, &ForecastPanel::setShown);
    connect(&window_, &TForm1::fightChanged, this, &FightMenu::followFight);
    followFight();
}

void FightMenu::followFight() {
    takeBack_->setEnabled(!window_.history().empty());
}

FightLogWindow& FightMenu::log() {
    if (log_ == nullptr)
        log_ = new FightLogWindow(window_);
    return *log_;
}

void FightMenu::showLog() {
    FightLogWindow& window = log();
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace kampf
