#pragma once

#include "app/roster_store.h"
#include "desk/desk.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QAction;
class QMenu;

namespace kampf {

class RosterWindow;
class TForm1;

// The menu "Kämpfer" (between "Kampf" and "Hilfe") and the window "Kämpferliste": they show
// the desk's roster and pass the user's roster events to it. The roster file's bytes come
// and go through a RosterStore; nothing here reads the file before the user first asks for
// the roster, and every roster step reads it again first when another program changed it.
class RosterMenu : public QObject {
    Q_OBJECT

public:
    // Adds the menu to `window`, which owns this object.
    explicit RosterMenu(TForm1& window);

    // Asks for a name under `title`, starting from `initial`; nullopt when the user cancels.
    // An input dialog by default; a test answers with a name of its own.
    using NameAsker =
        std::function<std::optional<QString>(const QString& title, const QString& initial)>;
    // Asks for a file to import from or to export to; empty when the user cancels.
    enum class FilePurpose { Import, Export };
    using FileAsker = std::function<QString(FilePurpose)>;
    void setNameAsker(NameAsker asker) { askName_ = std::move(asker); }
    void setFileAsker(FileAsker asker) { askFile_ = std::move(asker); }

    RosterStore& store() { return store_; }
    // The roster as the desk holds it.
    const Roster& roster() const;
    QMenu& menu() { return *menu_; }
    // "Kämpfer 1 merken…", "Kämpfer 2 merken…".
    QAction& keepAction(int fighterNumber) { return *keep_[index(fighterNumber)]; }
    // The submenus "Kämpfer 1 einsetzen", "Kämpfer 2 einsetzen": one item per kept fighter in
    // the desk's order.
    QMenu& insertMenu(int fighterNumber) { return *insert_[index(fighterNumber)]; }
    // "Kämpferliste…".
    QAction& listAction() { return *showList_; }
    // The window "Kämpferliste", made when it is first asked for.
    RosterWindow& listWindow();

    // The commands: each reads the file again when it changed, then passes the event on.
    void keepFighter(int fighterNumber);
    // "Kämpfer N einsetzen": false when the roster has no `name`.
    bool insertFighter(int fighterNumber, const QString& name);
    // "Umbenennen…": returns the new name, empty when nothing changed.
    QString renameFighter(const QString& name);
    void deleteFighter(const QString& name);
    // Writes the roster to a file asked for; false when cancelled or not written.
    bool exportRoster();
    // Adds the fighters of a roster file asked for; whether the roster changed.
    bool importRoster();

    // Reads the roster file when another program changed it (or it was never read) and hands
    // its bytes to the desk. False when the file must not be written, after a box saying why:
    // at once for a step, or once the menu that asked has closed (Later).
    enum class Box { Now, Later };
    bool followFile(Box box = Box::Now);

    // The desk's view: the menus and the list follow the roster when it changed.
    void render(const DeskView& view);
    // The desk's effects.
    void askFighterName(const AskFighterName& ask);
    void askNewName(const AskNewName& ask);
    void write(const WriteRoster& write);
    void exportTo(const ExportRoster& write);
    void damaged(const RosterFileDamaged& damaged);

private:
    static std::size_t index(int fighterNumber) { return fighterNumber == 1 ? 0 : 1; }
    void fillInsertMenus(const RosterRows& rows);
    void showProblem(const QString& problem);
    QString askWithDialog(FilePurpose purpose) const;

    TForm1& window_;
    RosterStore store_;
    QMenu* menu_;
    std::array<QAction*, 2> keep_{};
    std::array<QMenu*, 2> insert_{};
    QAction* showList_;
    RosterWindow* list_ = nullptr; // owned by the main window
    NameAsker askName_;
    FileAsker askFile_;
    std::uint64_t shownRevision_ = 0;
    // While a menu asks for the roster, a box waits until it has closed.
    Box box_ = Box::Now;
    bool exported_ = false;
    QString renamedTo_;
};

} // namespace kampf
