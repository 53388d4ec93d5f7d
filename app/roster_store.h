#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <string>

namespace kampf {

// The roster file in the user's data folder, as the window keeps it: its bytes only. The desk
// holds the roster and decides what the bytes mean; this reads them when the file changed
// (another running program keeps fighters too), writes them through a QSaveFile, so a failed
// write leaves the old file whole, and sets a damaged file aside under a new name (never
// deleting it).
class RosterStore {
public:
    // `path` is the roster file; it need not exist yet.
    explicit RosterStore(QString path);

    // Where the roster lives: "kaempferliste.json" in the user's data folder.
    static QString defaultPath();
    const QString& path() const { return path_; }
    // The path as a box shows it.
    static QString shownPath(const QString& path);

    // What reading found.
    struct Reading {
        enum class Kind {
            Unchanged,  // as last read or written: nothing to hand over
            Bytes,      // `bytes` are the file's
            NoFile,     // there is none
            Unreadable, // it cannot be read now; `problem` says so under "Fehler"
            TooLarge,   // too large to be a roster: damaged, for kRosterTooLarge's reason
        } kind = Kind::Unchanged;
        QByteArray bytes;
        QString problem;
    };
    // Reads the file at the first call, and later when its size or modification time differ
    // from what this program last read or wrote; `always` reads it anyway.
    Reading read(bool always = false);
    // Whether the file was read already.
    bool loaded() const { return loaded_; }
    // False while the file must not be overwritten: it cannot be read, or it is damaged and
    // could not be set aside.
    bool mayWrite() const { return mayWrite_; }
    // The file's bytes as last read or written, nullopt for no file.
    const std::optional<QByteArray>& lastBytes() const { return last_; }

    // The file holds no roster (`reason`): it is renamed out of the way. Returns the box that
    // says so.
    QString setAside(const QString& reason);

    // Writes `text` as the roster file; empty on success, else the system's reason.
    QString write(const std::string& text);

    // A file to import: its bytes, or nullopt and the reason in `reason`.
    static std::optional<QByteArray> readImport(const QString& path, QString& reason);

private:
    void remember(std::optional<QByteArray> bytes);

    QString path_;
    bool loaded_ = false;
    bool mayWrite_ = true;
    std::optional<QByteArray> last_;
    qint64 lastSize_ = -1;
    QDateTime lastModified_;
};

} // namespace kampf
