/*
 * Builds the fighter menu and turns clicks into events for the desk, sent through
 * window_.front().act(). Apart from insertFighter(), the commands first call followFile(), so that
 * the desk works on what the file holds. The desk's answers come back through render() and the
 * effect methods, which may send further events of their own. The commands count on those effects
 * being done when act() returns: they then read the outcome from exported_, renamedTo_ or the
 * desk's roster revision.
 */
#include "app/roster_menu.h"

#include "app/file_writing.h"
#include "app/roster_window.h"
#include "app/tform1.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "setup/weapon_catalog.h"
#include "shell/dialog_texts.h"
#include "shell/notices.h"
#include "shell/roster_texts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTimer>
#include <utility>

namespace kampf {
namespace {

QString fromUtf8(std::string_view text) {
    // A string_view need not end in a null character, so the length is passed along.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void showError(const QString& text) {
    messageBox(text, fromUtf8(kErrorCaption), mb::OkCancel);
}

QAction* addItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

std::optional<QString> askWithInputDialog(QWidget* parent, const QString& title,
                                          const QString& initial) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(fromUtf8(kFighterNamePrompt));
    dialog.setTextValue(initial);
    // Wide enough for the title and a long name; the dialog's layout follows its field.
    if (auto* field = dialog.findChild<QLineEdit*>())
        field->setMinimumWidth(340);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted empty field comes back as an empty string, not as nullopt: it still goes to the
    // desk as an answer, while a cancelled dialog ends the step.
    return dialog.textValue();
}

} // namespace

// Both askers start as real dialogs and reach the window through `this`; the setters can replace
// them later, since they are called only when a step needs an answer.
RosterMenu::RosterMenu(TForm1& window)
    : QObject(&window), window_(window), store_(RosterStore::defaultPath()),
      askName_([this](const QString& title, const QString& initial) {
          return askWithInputDialog(&window_, title, initial);
      }),
      askFile_([this](FilePurpose purpose) { return askWithDialog(purpose); }) {
    QMenuBar* bar = window.menuBar();
    menu_ = new QMenu(QStringLiteral("Kämpfer"), bar);
    menu_->setObjectName(QStringLiteral("Kmpfer1"));
    auto* help = window.findChild<QMenu*>(QStringLiteral("Hilfe1"));
    // insertMenu() places the menu before the given action. With a null action it appends, so the
    // menu still gets into the bar when no "Hilfe1" is found.
    bar->insertMenu(help != nullptr ? help->menuAction() : nullptr, menu_);

    keep_[0] = addItem(menu_, "Kmpfer1merken1", QStringLiteral("Kämpfer 1 merken…"));
    keep_[1] = addItem(menu_, "Kmpfer2merken1", QStringLiteral("Kämpfer 2 merken…"));
    for (int fighter = 1; fighter <= 2; ++fighter) {
        QMenu* submenu = menu_->addMenu(QStringLiteral("Kämpfer %1 einsetzen").arg(fighter));
        submenu->setObjectName(QStringLiteral("Kmpfer%1einsetzen1").arg(fighter));
        insert_[index(fighter)] = submenu;
        // The slot outlives the loop, so it holds its own copy of `fighter`.
        connect(keep_[index(fighter)], &QAction::triggered, this,
                [this, fighter] { runHandler([&] { keepFighter(fighter); }); });
    }
    menu_->addSeparator();
    showList_ = addItem(menu_, "Kmpferliste1", QStringLiteral("Kämpferliste…"));
    connect(showList_, &QAction::triggered, this, [this] {
        runHandler([this] {
            followFile(); // the first use: a damaged file says so now
            RosterWindow& list = listWindow();
            list.show();
            list.raise();
            list.activateWindow();
        });
    });
    // The submenus list the roster, so opening the menu is its first use; and they show what
    // the file holds now, whoever changed it.
    connect(menu_, &QMenu::aboutToShow, this,
            [this] { runHandler([this] { followFile(Box::Later); }); });
    // render() does nothing while the desk's revision equals the starting 0 of shownRevision_, so
    // the submenus get their placeholder entry here. No file is read for it.
    fillInsertMenus({});
}

const Roster& RosterMenu::roster() const {
    return window_.front().desk().roster();
}

RosterWindow& RosterMenu::listWindow() {
    if (list_ == nullptr) {
        list_ = new RosterWindow(*this, window_);
        // render() passes rows on only when the revision changes. A window made later would stay
        // empty until the next change, so it gets the present rows at once.
        list_->follow(window_.front().desk().view().roster);
    }
    return *list_;
}

bool RosterMenu::followFile(Box box) {
    // A step on a file that must not be overwritten reads it again, so the box says why once
    // more, or the file has become readable; a menu opening only follows changes.
    const RosterStore::Reading reading = store_.read(box == Box::Now && !store_.mayWrite());
    // showProblem() reads this choice, whether it is called from the switch below or from
    // damaged() as an effect of the desk reading the bytes. It goes back to Now afterwards, so
    // that boxes of later steps are not delayed.
    box_ = box;
    switch (reading.kind) {
    case RosterStore::Reading::Kind::Unchanged:
        break;
    case RosterStore::Reading::Kind::NoFile:
        window_.front().act([](Desk& desk) { return desk.rosterFileRead(std::nullopt); });
        break;
    case RosterStore::Reading::Kind::Bytes: {
        const std::string bytes = reading.bytes.toStdString();
        window_.front().act([&bytes](Desk& desk) { return desk.rosterFileRead(bytes); });
        break;
    }
    case RosterStore::Reading::Kind::Unreadable:
        // The desk is told nothing here, so it keeps the roster it held before the file became
        // unreadable.
        showProblem(reading.problem);
        break;
    case RosterStore::Reading::Kind::TooLarge:
        damaged(RosterFileDamaged{reading.problem.toStdString()});
        break;
    }
    box_ = Box::Now;
    // Asked only after the reading was dealt with, because setAside() may have changed the answer:
    // a damaged file that was renamed away gives true and the step goes on, one that could not be
    // renamed gives false.
    return store_.mayWrite();
}

void RosterMenu::render(const DeskView& view) {
    // Events that leave the roster alone bring a view here too. Comparing revisions keeps the
    // submenus from being cleared and refilled for those.
    if (view.rosterRevision == shownRevision_)
        return;
    shownRevision_ = view.rosterRevision;
    fillInsertMenus(view.roster);
    if (list_ != nullptr)
        list_->follow(view.roster);
}

void RosterMenu::fillInsertMenus(const RosterRows& rows) {
    for (int fighter = 1; fighter <= 2; ++fighter) {
        QMenu* submenu = insert_[index(fighter)];
        // clear() deletes the actions that the submenu owns, and their connections go with them,
        // so no old entry can fire after a refill.
        submenu->clear();
        if (rows.rows().empty()) {
            // A disabled entry tells the user that nothing is kept, where an empty submenu would
            // show nothing at all.
            submenu->addAction(fromUtf8(kNoKeptFighters))->setEnabled(false);
            continue;
        }
        for (const RosterRow& row : rows.rows()) {
            const QString name = fromUtf8(row[0]);
            QString caption = name;
            // A single & in a menu caption marks the shortcut letter and is not shown; doubled, it
            // appears as itself. "Axt & Schild" becomes "Axt && Schild" in the caption only:
            // replace() changes `caption` in place, while `name` stays as the roster has it for
            // the lookup.
            QAction* action = submenu->addAction(caption.replace('&', QStringLiteral("&&")));
            connect(action, &QAction::triggered, this,
                    [this, fighter, name] { runHandler([&] { insertFighter(fighter, name); }); });
        }
    }
}

void RosterMenu::showProblem(const QString& problem) {
    if (box_ == Box::Now) {
        showError(problem);
        return;
    }
    // A zero timer runs once control is back in the event loop. The text is copied because the
    // caller has returned by then, and `this` as context drops the call if the menu object is
    // gone.
    QTimer::singleShot(0, this, [problem] {
        // The menu that asked for the roster closes first, so the box is not hidden under it.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        showError(problem);
    });
}

void RosterMenu::keepFighter(int fighterNumber) {
    if (!followFile())
        return;
    // The name is not asked for here: askFighterName() does that as an effect of the desk and
    // sends the answer in a second event.
    window_.front().act(
        [fighterNumber](Desk& desk) { return desk.requestKeepFighter(fighterNumber); });
}

void RosterMenu::askFighterName(const AskFighterName& ask) {
    const std::optional<QString> answer = askName_(fromUtf8(ask.title), fromUtf8(ask.initial));
    // Another program may have kept a fighter while the name was asked for.
    if (!answer || !followFile())
        return;
    const std::string typed = answer->toStdString();
    const int fighter = ask.fighter;
    window_.front().act(
        [&typed, fighter](Desk& desk) { return desk.keepFighterNamed(fighter, typed); });
}

bool RosterMenu::insertFighter(int fighterNumber, const QString& name) {
    const std::string kept = name.toStdString();
    // This command works on the roster the desk already holds, as opening the menu has followed
    // the file. The lookup catches a name that is no longer kept; no event is sent then.
    if (roster().find(kept) == nullptr)
        return false;
    window_.front().act(
        [&kept, fighterNumber](Desk& desk) { return desk.insertFighter(fighterNumber, kept); });
    return true;
}

QString RosterMenu::renameFighter(const QString& name) {
    if (!followFile())
        return {};
    // askNewName() fills this while act() runs. Clearing it first means that a cancelled or
    // refused rename returns an empty text and not the result of an earlier one.
    renamedTo_.clear();
    const std::string from = name.toStdString();
    window_.front().act([&from](Desk& desk) { return desk.requestRename(from); });
    return std::exchange(renamedTo_, {});
}

void RosterMenu::askNewName(const AskNewName& ask) {
    const std::optional<QString> answer = askName_(fromUtf8(ask.title), fromUtf8(ask.initial));
    if (!answer || !followFile())
        return;
    const std::string typed = answer->toStdString();
    const std::string from = ask.from;
    // Taken after followFile(), which may move the revision itself. A rename counts as done when
    // three things hold: the revision moved past this value, the old name is gone, and the cleaned
    // new name is in the roster.
    const std::uint64_t before = window_.front().desk().view().rosterRevision;
    window_.front().act(
        [&from, &typed](Desk& desk) { return desk.renameKeptFighter(from, typed); });
    // Renamed: the fighter is under the name as the roster keeps it now.
    const auto clean = cleanFighterName(typed);
    // A name asked again renamed the fighter already, in the answer to that question.
    if (renamedTo_.isEmpty() && window_.front().desk().view().rosterRevision != before &&
        roster().find(from) == nullptr)
        if (const auto* to = std::get_if<std::string>(&clean); to && roster().find(*to) != nullptr)
            renamedTo_ = fromUtf8(*to);
}

void RosterMenu::deleteFighter(const QString& name) {
    if (!followFile())
        return;
    const std::string kept = name.toStdString();
    window_.front().act([&kept](Desk& desk) { return desk.requestForget(kept); });
}

void RosterMenu::write(const WriteRoster& write) {
    // A file that must not be overwritten has said so already; nothing is kept meanwhile.
    const QString problem = store_.mayWrite() ? store_.write(write.text) : QString();
    if (store_.mayWrite() && problem.isEmpty())
        return;
    // The file is the roster: the desk goes back to what it holds.
    const std::optional<QByteArray>& last = store_.lastBytes();
    // nullopt stands for "no file" and reaches the desk as such, the same way followFile() reports
    // a missing file.
    const std::optional<std::string> bytes =
        last ? std::optional<std::string>(last->toStdString()) : std::nullopt;
    // Only a view into `bytes`, which therefore has to live until the events below are done.
    const std::optional<std::string_view> held =
        bytes ? std::optional<std::string_view>(*bytes) : std::nullopt;
    if (problem.isEmpty()) {
        window_.front().act([&held](Desk& desk) { return desk.rosterFileRead(held); });
        return;
    }
    const std::string shown = RosterStore::shownPath(store_.path()).toStdString();
    const std::string reason = problem.toStdString();
    window_.front().act([&](Desk& desk) { return desk.rosterWriteFailed(held, shown, reason); });
}

bool RosterMenu::exportRoster() {
    // The result is ignored on purpose: the export goes to another file, so a roster file that
    // must not be overwritten does not stop it.
    followFile();
    const QString path = askFile_(FilePurpose::Export);
    if (path.isEmpty())
        return false;
    // Only exportTo() sets this to true. If the event leads to no write, the command returns
    // false.
    exported_ = false;
    const std::string name = path.toStdString();
    window_.front().act([&name](Desk& desk) { return desk.exportRosterChosen(name); });
    return exported_;
}

void RosterMenu::exportTo(const ExportRoster& write) {
    const QString path = fromUtf8(write.name);
    const QString problem = writeAtomically(path, write.text);
    // Set before the failure is sent to the desk, so the command sees the right outcome even
    // though that event runs nested inside its own.
    exported_ = problem.isEmpty();
    if (exported_)
        return;
    const std::string shown = RosterStore::shownPath(path).toStdString();
    const std::string reason = problem.toStdString();
    window_.front().act([&](Desk& desk) { return desk.exportFailed(shown, reason); });
}

bool RosterMenu::importRoster() {
    if (!followFile())
        return false;
    const QString path = askFile_(FilePurpose::Import);
    if (path.isEmpty())
        return false;
    QString reason;
    const std::optional<QByteArray> bytes = RosterStore::readImport(path, reason);
    const std::string shown = RosterStore::shownPath(path).toStdString();
    if (!bytes) {
        const std::string why = reason.toStdString();
        window_.front().act([&](Desk& desk) { return desk.importFailed(shown, why); });
        return false;
    }
    const std::string text = bytes->toStdString();
    // Read after followFile() has taken in changes by other programs, so a difference below comes
    // from the import. A file that leaves the revision as it was returns false.
    const std::uint64_t before = window_.front().desk().view().rosterRevision;
    window_.front().act([&](Desk& desk) { return desk.importRoster(shown, text); });
    return window_.front().desk().view().rosterRevision != before;
}

void RosterMenu::damaged(const RosterFileDamaged& damaged) {
    // setAside() returns a text for both outcomes, renamed or not, so there is a box either way.
    // During followFile() it still obeys the Now or Later chosen there.
    showProblem(store_.setAside(QString::fromStdString(damaged.reason)));
}

QString RosterMenu::askWithDialog(FilePurpose purpose) const {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the documents folder is unknown or does not exist. The
    // slash at the end is needed because the export appends its suggested file name directly.
    const QString folder =
        (QFileInfo(documents).isDir() ? documents : QDir::homePath()) + QLatin1Char('/');
    const QString filter = fromUtf8(kRosterFileFilter);
    if (purpose == FilePurpose::Import)
        return QFileDialog::getOpenFileName(&window_, fromUtf8(kImportRosterTitle), folder, filter);
    return QFileDialog::getSaveFileName(&window_, fromUtf8(kExportRosterTitle),
                                        folder + fromUtf8(kRosterExportName), filter);
}

} // namespace kampf
