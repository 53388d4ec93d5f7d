#pragma once

#include "roster/roster.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kampf {

// The roster file in the user's data folder, as the window uses it. The file is read at the
// roster's first use, all or nothing: a damaged file is set aside under a new name (never
// deleted), the roster starts empty and a box under "Fehler" says so. Every change reads the
// file again, makes the change on what it holds and writes it back through a QSaveFile, so a
// second running program's changes are kept and a failed write leaves the old file whole.
class RosterStore : public QObject {
    Q_OBJECT

public:
    // `path` is the roster file; it need not exist yet.
    explicit RosterStore(QString path, QObject* parent = nullptr);

    // Where the roster lives: "kaempferliste.json" in the user's data folder.
    static QString defaultPath();
    const QString& path() const { return path_; }

    // How a box about a damaged or unreadable file is shown: at once, or after the menu that
    // asked for the roster has closed (a box must not open beneath an open menu).
    enum class Box { Now, Later };
    // The roster; the first call reads the file.
    const Roster& roster(Box box = Box::Now);
    // Whether the file was read already.
    bool loaded() const { return loaded_; }

    // Reads the file again, applies `change` to what it holds and writes the result. `change`
    // returns false to write nothing. False, after a box under "Fehler", when the file could
    // not be read or written; the roster is then as before.
    bool change(const std::function<bool(Roster&)>& change);

    // The names of `roster` in German alphabetical order, whatever the system's locale.
    static QStringList namesInGermanOrder(const Roster& roster);

    // Reads a roster file, as for an import. A file that cannot be read or holds no valid
    // roster shows why under "Fehler" and gives nullopt.
    static std::optional<Roster> readFile(const QString& path);
    // Writes `roster` to `path` through a QSaveFile; a failure shows why under "Fehler".
    static bool writeFile(const QString& path, const Roster& roster);

signals:
    // The roster changed: a change of this program, or one of another found on reading.
    void changed();

private:
    // What reading the file found: the roster, or why there is none. `mayWrite` is false
    // when the file is still there and writing would destroy it.
    struct Reading {
        std::optional<Roster> roster;
        QString problem;
        bool mayWrite = true;
    };
    Reading read();
    QString setAside(const QString& reason, bool& mayWrite);
    void showProblem(const QString& problem, Box box);
    void adopt(Roster roster);

    QString path_;
    Roster roster_;
    bool loaded_ = false;
};

} // namespace kampf
