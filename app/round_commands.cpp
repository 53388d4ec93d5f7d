#include "app/round_commands.h"

#include "app/tform1.h"
#include "platform/application.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>

namespace kampf {

RoundCommands::RoundCommands(TForm1& window, QMenu& menu)
    : QObject(&window), window_(window),
      button_(window.findChild<QPushButton*>(QStringLiteral("Button1"))) {
    QAction* first = menu.actions().isEmpty() ? nullptr : menu.actions().first();
    round_ = new QAction(QStringLiteral("Eine Runde generieren"), &menu);
    round_->setObjectName(QStringLiteral("EineRundegenerieren1"));
    round_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    tableDice_ = new QAction(QStringLiteral("Würfel vom Tisch"), &menu);
    tableDice_->setObjectName(QStringLiteral("WuerfelvomTisch1"));
    tableDice_->setCheckable(true);
    tableDice_->setChecked(false);
    newDiceSequence_ = new QAction(QStringLiteral("Neue Würfelfolge"), &menu);
    newDiceSequence_->setObjectName(QStringLiteral("NeueWuerfelfolge1"));
    menu.insertAction(first, round_);
    menu.insertAction(first, tableDice_);
    menu.insertAction(first, newDiceSequence_);
    menu.insertSeparator(first);

    // The button's own click: its handler, its enabled state, its exception handling.
    connect(round_, &QAction::triggered, button_, &QPushButton::click);
    connect(tableDice_, &QAction::toggled, this, [this](bool on) {
        runHandler([this, on] {
            window_.front().act([on](Desk& desk) {
                desk.setTableDice(on);
                return Effects{};
            });
        });
    });
    connectHandler(newDiceSequence_, &QAction::triggered, this,
                   &RoundCommands::newDiceSequenceClick);
    round_->setEnabled(button_->isEnabled());
    button_->installEventFilter(this);
}

void RoundCommands::render(const DeskView& view) {
    if (tableDice_->isChecked() != view.tableDice)
        tableDice_->setChecked(view.tableDice);
}

void RoundCommands::newDiceSequenceClick() {
    // The seed comes from the system's random source, never from the fight's own generator.
    const quint64 seed = QRandomGenerator::system()->generate64();
    window_.front().act([seed](Desk& desk) { return desk.newDiceSequence(seed); });
}

bool RoundCommands::eventFilter(QObject* watched, QEvent* event) {
    // Every way the button is enabled or disabled (a loss, a new fight, a round taken back, a
    // fight opened) reaches the item as well.
    if (watched == button_ && event->type() == QEvent::EnabledChange)
        round_->setEnabled(button_->isEnabled());
    return QObject::eventFilter(watched, event);
}

} // namespace kampf
