#pragma once

#include "app/roster_store.h"
#include "desk/desk.h"
#include "roster/roster.h"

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

// The menu "Kämpfer" (between "Kampf" and "Hilfe") and the commands of the roster: keep a
// panel under a name, insert a kept fighter into a panel, and the window "Kämpferliste" that
// renames, deletes, exports and imports. The roster lives in a RosterStore; nothing here
// touches it before the user first asks for it.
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
    QMenu& menu() { return *menu_; }
    // "Kämpfer 1 merken…", "Kämpfer 2 merken…".
    QAction& keepAction(int fighterNumber) { return *keep_[index(fighterNumber)]; }
    // The submenus "Kämpfer 1 einsetzen", "Kämpfer 2 einsetzen": one item per kept fighter in
    // German alphabetical order, filled when the menu "Kämpfer" opens.
    QMenu& insertMenu(int fighterNumber) { return *insert_[index(fighterNumber)]; }
    // "Kämpferliste…".
    QAction& listAction() { return *showList_; }
    // The window "Kämpferliste", made when it is first asked for.
    RosterWindow& listWindow();

    // The commands. Each asks what it needs, shows what went wrong under "Fehler" and returns
    // whether the roster or the panel changed.
    // Keeps fighter 1's or 2's panel as it stands under a name asked for; a name already kept
    // asks whether to replace that fighter. The desk decides each step.
    bool keepFighter(int fighterNumber);
    // Fills the panel with the fighter kept as `name` and takes it over, as the desk does it.
    bool insertFighter(int fighterNumber, const QString& name);
    // Asks for a new name for the fighter `name`; returns the new name, empty when nothing
    // changed.
    QString renameFighter(const QString& name);
    // Deletes the fighter `name` once the user agrees.
    bool deleteFighter(const QString& name);
    // Writes the roster to a file asked for, in the roster file's own format.
    bool exportRoster();
    // Adds the fighters of a roster file asked for; for each name already kept, asks whether
    // to replace that fighter.
    bool importRoster();

    // The desk's effects: ask for the name to keep a fighter under, keep a fighter.
    void askFighterName(const AskFighterName& ask);
    void keep(const KeptFighter& fighter);

private:
    static std::size_t index(int fighterNumber) { return fighterNumber == 1 ? 0 : 1; }
    void menuOpening();
    void fillInsertMenus();
    // Asks until the user gives a valid name or cancels; the name as the roster keeps it.
    std::optional<std::string> askValidName(const QString& title, const QString& initial);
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
    // Whether the newest keeping reached the roster.
    bool kept_ = false;
};

} // namespace kampf
