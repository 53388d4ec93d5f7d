/*
 * Builds the fighter menu and carries out its commands between the user, the desk and the roster
 * store. Keeping goes in steps: keepFighter sends a request to the desk, the desk's effects come
 * back as askFighterName and keep, and keep writes through the store. Inserting looks a fighter up
 * and hands it to the desk, while renaming, deleting and importing go straight to the store. The
 * store's changed signal refills the submenus.
 */
#include "app/roster_menu.h"

#include "app/roster_window.h"
#include "app/tform1.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "setup/weapon_catalog.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <set>

namespace kampf {
namespace {

const QString kCaption = QStringLiteral("Kämpferliste");
const QString kFilter = QStringLiteral("Kämpferlisten (*.json)");

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void showError(const QString& text) {
    messageBox(text, fromUtf8(kErrorCaption), mb::OkCancel);
}

bool askYes(const QString& question) {
    return messageBox(question, kCaption, mb::YesNo) == mb::IdYes;
}

QAction* addItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// nullopt means cancelled; an accepted empty field comes back as an empty string and is left to
// the name check.
std::optional<QString> askWithInputDialog(QWidget* parent, const QString& title,
                                          const QString& initial) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(QStringLiteral("Name (1 bis 60 Zeichen):"));
    dialog.setTextValue(initial);
    // Wide enough for the title and a long name; the dialog's layout follows its field.
    if (auto* field = dialog.findChild<QLineEdit*>())
        field->setMinimumWidth(340);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace

RosterMenu::RosterMenu(TForm1& window)
    : QObject(&window), window_(window), store_(RosterStore::defaultPath()),
      askName_([this](const QString& title, const QString& initial) {
          return askWithInputDialog(&window_, title, initial);
      }),
      askFile_([this](FilePurpose purpose) { return askWithDialog(purpose); }) {
    QMenuBar* bar = window.menuBar();
    menu_ = new QMenu(QStringLiteral("Kämpfer"), bar);
    menu_->setObjectName(QStringLiteral("Kmpfer1"));
    // Looked up by its object name; without a help menu the null action makes insertMenu append
    // the new menu at the end.
    auto* help = window.findChild<QMenu*>(QStringLiteral("Hilfe1"));
    bar->insertMenu(help != nullptr ? help->menuAction() : nullptr, menu_);

    keep_[0] = addItem(menu_, "Kmpfer1merken1", QStringLiteral("Kämpfer 1 merken…"));
    keep_[1] = addItem(menu_, "Kmpfer2merken1", QStringLiteral("Kämpfer 2 merken…"));
    for (int fighter = 1; fighter <= 2; ++fighter) {
        QMenu* submenu = menu_->addMenu(QStringLiteral("Kämpfer %1 einsetzen").arg(fighter));
        submenu->setObjectName(QStringLiteral("Kmpfer%1einsetzen1").arg(fighter));
        insert_[index(fighter)] = submenu;
        connect(keep_[index(fighter)], &QAction::triggered, this,
                [this, fighter] { runHandler([&] { keepFighter(fighter); }); });
    }
    menu_->addSeparator();
    showList_ = addItem(menu_, "Kmpferliste1", QStringLiteral("Kämpferliste…"));
    connect(showList_, &QAction::triggered, this, [this] {
        runHandler([this] {
            store_.roster(); // the first use: a damaged file says so now
            RosterWindow& list = listWindow();
            list.show();
            list.raise();
            list.activateWindow();
        });
    });
    connect(menu_, &QMenu::aboutToShow, this, &RosterMenu::menuOpening);
    connect(&store_, &RosterStore::changed, this, &RosterMenu::fillInsertMenus);
    fillInsertMenus();
}

RosterWindow& RosterMenu::listWindow() {
    if (list_ == nullptr)
        list_ = new RosterWindow(*this, window_);
    return *list_;
}

void RosterMenu::menuOpening() {
    // The submenus list the roster, so opening the menu is its first use.
    if (!store_.loaded()) {
        store_.roster(RosterStore::Box::Later);
        // An empty or unreadable file leaves the roster as it was and sends no changed signal, so
        // the submenus are filled here as well.
        fillInsertMenus();
    }
}

// Asks loaded() first, since roster() would read the file. The store sets that flag before it
// sends changed, so a refill during the first reading does not start another.
void RosterMenu::fillInsertMenus() {
    const QStringList names =
        store_.loaded() ? RosterStore::namesInGermanOrder(store_.roster()) : QStringList();
    for (int fighter = 1; fighter <= 2; ++fighter) {
        QMenu* submenu = insert_[index(fighter)];
        submenu->clear();
        if (names.isEmpty()) {
            submenu->addAction(QStringLiteral("Keine Kämpfer gemerkt"))->setEnabled(false);
            continue;
        }
        for (const QString& name : names) {
            QString caption = name;
            // Qt takes a single & in a caption as the mark of a shortcut key, so "Hinz & Kunz" has
            // to be passed as "Hinz && Kunz". The handler captures the unchanged name, under which
            // the roster is searched.
            QAction* action = submenu->addAction(caption.replace('&', QStringLiteral("&&")));
            connect(action, &QAction::triggered, this,
                    [this, fighter, name] { runHandler([&] { insertFighter(fighter, name); }); });
        }
    }
}

std::optional<std::string> RosterMenu::askValidName(const QString& title, const QString& initial) {
    QString typed = initial;
    for (;;) {
        const std::optional<QString> answer = askName_(title, typed);
        if (!answer)
            return std::nullopt;
        typed = *answer;
        // Composed and decomposed umlauts are one name.
        auto clean = cleanFighterName(typed.normalized(QString::NormalizationForm_C).toStdString());
        if (auto* name = std::get_if<std::string>(&clean))
            return std::move(*name);
        showError(fromUtf8(std::get<RosterError>(clean).message));
    }
}

bool RosterMenu::keepFighter(int fighterNumber) {
    // Read before the desk is involved, so a box about a damaged file comes before the question
    // for the name.
    store_.roster();
    // Only keep sets this to true, so it stays false when the user cancels the name.
    kept_ = false;
    window_.front().act([&](Desk& desk) {
        desk.setRoster(store_.roster());
        return desk.requestKeepFighter(fighterNumber);
    });
    return kept_;
}

void RosterMenu::askFighterName(const AskFighterName& ask) {
    const std::optional<QString> answer =
        askName_(QString::fromStdString(ask.title), QString::fromStdString(ask.initial));
    if (!answer)
        return;
    // Composed and decomposed umlauts are one name.
    const std::string typed = answer->normalized(QString::NormalizationForm_C).toStdString();
    const int fighter = ask.fighter;
    window_.front().act([&](Desk& desk) {
        // The roster may have changed while the dialog was open, so the desk gets it again before
        // it handles the name.
        desk.setRoster(store_.roster());
        return desk.keepFighterNamed(fighter, typed);
    });
}

// The store reads the file again first, so the fighter joins what the file holds now. kept_
// becomes false when the file must not be overwritten or the write fails.
void RosterMenu::keep(const KeptFighter& fighter) {
    kept_ = store_.change([&](Roster& roster) {
        roster.keep(fighter);
        return true;
    });
}

bool RosterMenu::insertFighter(int fighterNumber, const QString& name) {
    const KeptFighter* kept = store_.roster().find(name.toStdString());
    if (kept == nullptr)
        return false;
    // A copy: the take-over's boxes run the event loop, and the roster may change meanwhile.
    const KeptFighter fighter = *kept;
    window_.front().act([&fighter, fighterNumber](Desk& desk) {
        return desk.insertFighter(fighterNumber, fighter);
    });
    return true;
}

QString RosterMenu::renameFighter(const QString& name) {
    const std::string from = name.toStdString();
    if (store_.roster().find(from) == nullptr)
        return {};
    QString typed = name;
    // askValidName repeats until the name is valid; this loop repeats until it is also free. If
    // "Ork" is to become "Troll" and a "Troll" is already kept, a box says so and the dialog opens
    // again with "Troll" in its field.
    for (;;) {
        const std::optional<std::string> to =
            askValidName(QStringLiteral("„%1“ umbenennen").arg(name), typed);
        // The unchanged name has to leave before the search below, which would find the fighter
        // itself and call its name taken.
        if (!to || *to == from)
            return {};
        typed = fromUtf8(*to);
        if (store_.roster().find(*to) != nullptr) {
            showError(QStringLiteral("„%1“ heißt schon ein anderer Kämpfer.").arg(typed));
            continue;
        }
        const bool renamed =
            store_.change([&](Roster& roster) { return roster.rename(from, *to); });
        return renamed ? typed : QString();
    }
}

bool RosterMenu::deleteFighter(const QString& name) {
    const std::string kept = name.toStdString();
    if (store_.roster().find(kept) == nullptr ||
        !askYes(QStringLiteral("„%1“ aus der Kämpferliste löschen?").arg(name)))
        return false;
    return store_.change([&](Roster& roster) { return roster.remove(kept); });
}

bool RosterMenu::exportRoster() {
    // A copy, so the file gets the roster as it was when the command was given, even if it changes
    // while the dialog is open.
    const Roster roster = store_.roster();
    QString path = askFile_(FilePurpose::Export);
    if (path.isEmpty())
        return false;
    // "liste" becomes "liste.json", while "liste.txt" keeps its ending.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".json");
    return RosterStore::writeFile(path, roster);
}

bool RosterMenu::importRoster() {
    store_.roster();
    const QString path = askFile_(FilePurpose::Import);
    if (path.isEmpty())
        return false;
    const std::optional<Roster> imported = RosterStore::readFile(path);
    if (!imported || imported->empty())
        return false;
    // All questions about names come before the change, so the import goes to disk in a single
    // write. A name that is new to the roster is added without a question.
    std::set<std::string> declined;
    for (const KeptFighter& fighter : imported->fighters()) {
        if (store_.roster().find(fighter.name) != nullptr &&
            !askYes(QStringLiteral("„%1“ ist schon in der Kämpferliste. Durch den Kämpfer aus "
                                   "der Datei ersetzen?")
                        .arg(fromUtf8(fighter.name))))
            declined.insert(fighter.name);
    }
    // With three fighters in the file and all three declined, nothing is left to add and the
    // roster file is not written.
    if (declined.size() == imported->size())
        return false;
    return store_.change([&](Roster& roster) {
        for (const KeptFighter& fighter : imported->fighters())
            if (declined.count(fighter.name) == 0)
                roster.keep(fighter);
        return true;
    });
}

QString RosterMenu::askWithDialog(FilePurpose purpose) const {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder stands in when the documents folder does not exist. The slash at the end
    // lets the export append its file name.
    const QString folder =
        (QFileInfo(documents).isDir() ? documents : QDir::homePath()) + QLatin1Char('/');
    if (purpose == FilePurpose::Import)
        return QFileDialog::getOpenFileName(&window_, QStringLiteral("Kämpferliste importieren"),
                                            folder, kFilter);
    return QFileDialog::getSaveFileName(&window_, QStringLiteral("Kämpferliste exportieren"),
                                        folder + QStringLiteral("kaempferliste.json"), kFilter);
}

} // namespace kampf
