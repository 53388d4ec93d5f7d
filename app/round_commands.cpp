#include "app/round_commands.h"

#include "app/tform1.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPushButton>

namespace kampf {

RoundCommands::RoundCommands(TForm1& window, QMenu& menu)
    : QObject(&window), button_(window.findChild<QPushButton*>(QStringLiteral("Button1"))) {
    QAction* first = menu.actions().isEmpty() ? nullptr : menu.actions().first();
    round_ = new QAction(QStringLiteral("Eine Runde generieren"), &menu);
    round_->setObjectName(QStringLiteral("EineRundegenerieren1"));
    round_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    tableDice_ = new QAction(QStringLiteral("Würfel vom Tisch"), &menu);
    tableDice_->setObjectName(QStringLiteral("WuerfelvomTisch1"));
    tableDice_->setCheckable(true);
    tableDice_->setChecked(false);
    menu.insertAction(first, round_);
    menu.insertAction(first, tableDice_);
    menu.insertSeparator(first);

    // The button's own click: its handler, its enabled state, its exception handling.
    connect(round_, &QAction::triggered, button_, &QPushButton::click);
    connect(tableDice_, &QAction::toggled, &window, &TForm1::setTableDice);
    round_->setEnabled(button_->isEnabled());
    button_->installEventFilter(this);
}

bool RoundCommands::eventFilter(QObject* watched, QEvent* event) {
    // Every way the button is enabled or disabled (a loss, a new fight, a round taken back, a
    // fight opened) reaches the item as well.
    if (watched == button_ && event->type() == QEvent::EnabledChange)
        round_->setEnabled(button_->isEnabled());
    return QObject::eventFilter(watched, event);
}

} // namespace kampf
