#pragma once

#include "desk/desk.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QLockFile;
class QLabel;

namespace kampf {

class DeskFront;
class RecoveryCopyWriter;
class TForm1;

// Fight files in the window: the "Datei" menu's "Kampf öffnen…", "Kampf speichern", "Kampf
// speichern unter…" and the four most recent files (above "Ende"), the file name line below
// the event panel, and the automatic copy of an unsaved fight that the next start offers back.
// The desk decides what a file does to the fight; this reads and writes the bytes, asks for
// names, keeps the recent list and writes the copy on a worker.
class FightFiles : public QObject {
    Q_OBJECT

public:
    static constexpr int kRecentCount = 4;

    // What the user is asked a file name for.
    enum class Purpose { Open, Save };
    // Asks for a file name; an empty name means the user cancelled. The program asks with a
    // file dialog; a test answers with a name of its own.
    using FileNameAsker = std::function<QString(Purpose)>;

    // Adds the menu items and the file name line to `window`, which must outlive this object.
    explicit FightFiles(TForm1& window);
    ~FightFiles() override;

    // At start: offers the automatic copy of an unsaved fight whose program is no longer
    // running, newest first ("Den letzten Kampf wiederherstellen?"; "Ja" takes it back and
    // makes it this run's copy, "Nein" deletes it and offers the next, closing the question
    // keeps them all for the next start), then opens `path` when one is given and no copy was
    // taken back. Each running program keeps a copy of its own, under a name of its own; a
    // running program's copy is never offered, written nor deleted by another.
    void start(const QString& path);

    // Reads the file and gives it to the desk, which puts its fight into the window; the file
    // becomes the current one. A file that cannot be read or is no fight file shows why and
    // changes nothing. Returns whether the fight was opened.
    bool open(const QString& path);
    // Writes the fight to the current file, or asks for one when there is none.
    void save();
    // Asks for a file name and writes the fight there.
    void saveAs();
    // Writes the fight to `path` through a QSaveFile, so a failed write leaves the old file
    // whole; a failure is a message box and changes nothing else. `path` becomes current.
    // Returns whether the file was written.
    bool saveTo(const QString& path);

    // The file the fight was last opened from or saved to; empty for none.
    QString currentFile() const;
    // What "Kampf speichern unter…" proposes: the current file, or for a fight without one a
    // name after its fighters and today's date in the documents folder.
    QString proposedSavePath() const;
    // The most recent files, newest first, at most kRecentCount.
    QStringList recentFiles() const;
    // Where the automatic copy of an unsaved fight lives, in the user's data folder: the first
    // program's; a second one running beside it keeps its copy under `slot` 2, and so on.
    static QString recoveryPath(int slot = 1);
    // This run's copy; empty while it has none.
    QString recoveryCopyPath() const;
    // The copy is written in the background after every change; this waits until it is on
    // disk (or gone) as the newest change left it. Destroying this object waits as well.
    void flushRecoveryCopy();

    void setFileNameAsker(FileNameAsker asker) { askFileName_ = std::move(asker); }

    // The desk's effects: a file name to ask for (then the file is opened or written), a file
    // to write, the copy of the fight to keep (as the desk holds the fight now) or delete.
    void askFileName(const AskFileName& ask);
    void write(const WriteFile& file);
    void keepRecoveryCopy(bool keep);
    // The question for the copy was closed without an answer: this run leaves the copy as it
    // is, for the next start to offer again.
    void leaveRecoveryCopyAlone();

    // Shows the desk's view: the file name line.
    void render(const DeskView& view);

protected:
    // One local file dragged onto the main window, wherever it lands (a field too), is opened
    // as "Kampf öffnen…" opens the file chosen in its dialog.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How a file comes into the window: as a step of the fight that can be taken back, or as
    // the fight the program starts with.
    enum class Opening { Step, AtStart };

    bool openFile(const QString& path, Opening how);
    void addMenuItems();
    void openClick();
    void openRecent(int index);
    // Offers the copies of unsaved fights whose programs ended; true when one was taken back.
    bool offerRecoveries();
    bool offerRecovery(int slot);
    // Takes the first free name for this run's copy; why there is none, else nothing.
    QString takeOwnSlot();
    void useSlot(int slot, std::unique_ptr<QLockFile> lock);
    // What the copy's worker or the settings reported, on the window's thread.
    void recoveryCopyReported(const QString& problem);
    void reportRecoveryProblem(const QString& problem);
    void rememberRecent(const QString& path);
    void forgetRecent(const QString& path);
    void storeRecent(const QStringList& recent);
    void showRecent();
    QString askWithDialog(Purpose purpose) const;
    // Where the file dialogs start: the current file's folder, else the documents folder.
    QString startFolder() const;
    void setRecoveryFile(const QString& path);

    DeskFront& front_;
    TForm1& window_;
    QLabel* fileLine_ = nullptr;
    std::array<QAction*, kRecentCount> recentActions_{};
    std::array<QAction*, 2> recentSeparators_{};
    FileNameAsker askFileName_;
    // The file the line shows, as the desk named it.
    std::string shownFile_;
    // Whether the newest WriteFile reached its file.
    bool written_ = false;
    // Whether this run said already that the recent list cannot be kept.
    bool recentProblemShown_ = false;
    // Which of the copies' names this run uses (1 for recoveryPath()); 0 for none.
    int slot_ = 1;
    // The question for a copy was closed without an answer.
    bool offerClosed_ = false;
    // Held from start() on, so that a second running program takes another name and leaves
    // this one's copy alone. Declared before the copy, so it outlives the last write.
    std::unique_ptr<QLockFile> recoveryLock_;
    // Null while this run has no copy: its lock could not be taken (tried again with the next
    // change).
    std::unique_ptr<RecoveryCopyWriter> recoveryCopy_;
};

} // namespace kampf
