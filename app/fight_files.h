#pragma once

#include "fightfile/fight_file.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLockFile;
class QLabel;

namespace kampf {

class Program;
class RecoveryCopy;
class TForm1;

// Fight files in the window: the "Datei" menu's "Kampf öffnen…", "Kampf speichern", "Kampf
// speichern unter…" and the four most recent files (above "Ende"), the file name line below
// the event panel, and the automatic copy of an unsaved fight that the next start offers back.
// A file is read all or nothing: a bad one is a message box under "Fehler" and changes nothing.
class FightFiles : public QObject {
    Q_OBJECT

public:
    static constexpr int kRecentCount = 4;

    // What the user is asked a file name for.
    enum class Purpose { Open, Save };
    // Asks for a file name; an empty name means the user cancelled. The program asks with a
    // file dialog; a test answers with a name of its own.
    using FileNameAsker = std::function<QString(Purpose)>;

    // Adds the menu items and the file name line to `window`; `program` holds the fight and
    // the attack-mode dialogs. Both must outlive this object.
    FightFiles(Program& program, TForm1& window);
    ~FightFiles() override;

    // At start: offers the automatic copy of the last unsaved fight, if there is one ("Den
    // letzten Kampf wiederherstellen?"; declining deletes the copy), then opens `path` when
    // one is given and the copy was not taken back. While another running program holds the
    // copy, this one neither offers, writes nor deletes it.
    void start(const QString& path);

    // Reads the file and puts its fight into the window; the file becomes the current one.
    // A file that cannot be read or is no fight file shows why and changes nothing.
    bool open(const QString& path);
    // Writes the fight to the current file, or asks for one when there is none.
    bool save();
    // Asks for a file name and writes the fight there.
    bool saveAs();
    // Writes the fight to `path` through a QSaveFile, so a failed write leaves the old file
    // whole; a failure is a message box and changes nothing else. `path` becomes current.
    bool saveTo(const QString& path);

    // The file the fight was last opened from or saved to; empty for none.
    const QString& currentFile() const { return currentFile_; }
    // The most recent files, newest first, at most kRecentCount.
    QStringList recentFiles() const;
    // Where the automatic copy of an unsaved fight lives, in the user's data folder.
    static QString recoveryPath();
    // The copy is written in the background after every change; this waits until it is on
    // disk (or gone) as the newest change left it. Destroying this object waits as well.
    void flushRecoveryCopy();

    void setFileNameAsker(FileNameAsker asker) { askFileName_ = std::move(asker); }

    // A new fight and an opened file are steps of the fight's history, as a round is. The
    // newest step is one of them when the fight has played no round since (or has taken back
    // every round played since); taking it back puts the replaced fight back exactly: panels,
    // attack modes, fight, generator, rounds, file name and whether it was saved.
    bool replacementIsNewest() const;
    // "Neuen Kampf zurücknehmen" or "Öffnen zurücknehmen"; empty when no replacement is newest.
    QString replacementTakeBackText() const;
    // Takes the newest step back when it is a new fight or an opened file; else does nothing.
    void takeBackReplacement();

private:
    // A fight that a new fight or an opened file replaced.
    struct ReplacedFight {
        bool byNewFight = false;
        SavedFight fight;
        std::array<bool, 2> takenOver{};
        QString file;
        bool unsaved = false;
        // The rounds of the replacing fight when it began.
        std::size_t roundsAtStart = 0;
    };

    void rememberReplaced(bool byNewFight, std::size_t roundsAtStart);
    bool openFile(const QString& path, bool asStep);
    void addMenuItems();
    void openClick();
    void openRecent(int index);
    std::optional<SavedFight> readFile(const QString& path);
    void restore(const SavedFight& fight);
    void fightChanged();
    void newFight();
    void keepRecoveryCopy();
    void removeRecoveryCopy();
    // Offers the copy of an unsaved fight; true when the user took it back.
    bool offerRecovery();
    void rememberRecent(const QString& path);
    void forgetRecent(const QString& path);
    void showRecent();
    void setCurrentFile(const QString& path);
    QString askWithDialog(Purpose purpose) const;
    void setRecoveryFile(const QString& path);

    Program& program_;
    TForm1& window_;
    QLabel* fileLine_ = nullptr;
    std::array<QAction*, kRecentCount> recentActions_{};
    std::array<QAction*, 2> recentSeparators_{};
    FileNameAsker askFileName_;
    QString currentFile_;
    // Newest last.
    std::vector<ReplacedFight> replaced_;
    // The fight changed since it was last opened or saved, so only the automatic copy has it.
    bool unsaved_ = false;
    // Putting a fight back emits the window's change signal; that is no change of the user's.
    bool restoring_ = false;
    // Held from start() on, so that a second running copy of the program leaves the first
    // one's recovery copy alone. Declared before the copy, so it outlives the last write.
    std::unique_ptr<QLockFile> recoveryLock_;
    // Null while another running program owns the recovery copy.
    std::unique_ptr<RecoveryCopy> recoveryCopy_;
};

} // namespace kampf
