#include "app/fight_files.h"

#include "app/desk_front.h"
#include "app/recovery_copy.h"
#include "app/tform1.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "shell/fight_file_texts.h"
#include "shell/file_problems.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLockFile>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <string_view>

namespace kampf {
namespace {

// The file name line: in the free area below the event panel, under the space that the
// forecast panel takes, and above the round button.
constexpr QRect kFileLineRect{632, 626, 385, 16};
const QString kRecentKey = QStringLiteral("zuletztGeoeffnet");
// The file that the fight in the recovery copy belongs to, if any.
const QString kRecoveryFileKey = QStringLiteral("wiederherstellungDatei");
const QString kFilter = QStringLiteral("Kämpfe (*.kampf)");
// More programs than this on one home folder keep no copy.
constexpr int kMaxSlots = 1000;

// The settings key for the file that the copy under `slot` belongs to.
QString recoveryFileKey(int slot) {
    return slot == 1 ? kRecoveryFileKey : kRecoveryFileKey + QStringLiteral("-%1").arg(slot);
}

// Which copy's name `fileName` is; 0 for none.
int slotOf(const QString& fileName) {
    if (fileName == QLatin1String("letzter-kampf.kampf"))
        return 1;
    static const QRegularExpression pattern(QStringLiteral("^letzter-kampf-([0-9]{1,4})\\.kampf$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    const int slot = match.hasMatch() ? match.captured(1).toInt() : 0;
    return slot >= 2 && slot <= kMaxSlots ? slot : 0;
}

QString lockPath(int slot) {
    return FightFiles::recoveryPath(slot) + QStringLiteral(".lock");
}

QString shownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The file's bytes, but at most one more than a fight file may hold: the desk refuses a larger
// file, and the rest of it is never read. (Qt's read(n) sets aside n bytes first.)
QByteArray readCapped(QFile& file) {
    const qint64 size = file.isSequential() ? kMaxFightFileSize : file.size();
    return file.read(std::min<qint64>(size, kMaxFightFileSize) + 1);
}

// The local files a drag carries, or nothing when it carries anything else.
QStringList draggedFiles(const QMimeData* data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        files << url.toLocalFile();
    }
    return files;
}

QSettings settings() {
    return QSettings(QStringLiteral("kampfgenerator"), QStringLiteral("kampfgenerator"));
}

} // namespace

FightFiles::FightFiles(TForm1& window)
    : front_(window.front()), window_(window),
      askFileName_([this](Purpose purpose) { return askWithDialog(purpose); }) {
    // Until start() takes a name of its own, the copy goes under the first one.
    useSlot(1, nullptr);
    fileLine_ = new QLabel(window.centralWidget());
    fileLine_->setObjectName(QStringLiteral("KampfDatei1"));
    fileLine_->setGeometry(kFileLineRect);
    fileLine_->setTextFormat(Qt::PlainText);
    fileLine_->setFocusPolicy(Qt::NoFocus);
    fileLine_->setAccessibleName(QStringLiteral("Kampfdatei"));
    addMenuItems();
    showRecent();
    // A field takes a dragged text for itself: the application's filter sees a file first.
    window.setAcceptDrops(true);
    qApp->installEventFilter(this);
}

FightFiles::~FightFiles() = default;

bool FightFiles::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* drop = static_cast<QDropEvent*>(event);
    const QStringList files = draggedFiles(drop->mimeData());
    if (widget == nullptr || widget->window() != &window_ || files.isEmpty())
        return QObject::eventFilter(watched, event);
    // Files are never a field's text; of several none is opened.
    if (files.size() != 1) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // Opened once the drop is over: the sender of the drag waits for its end, and a box may
    // follow.
    if (type == QEvent::Drop)
        QMetaObject::invokeMethod(
            this, [this, path = files.front()] { runHandler([this, &path] { open(path); }); },
            Qt::QueuedConnection);
    return true;
}

void FightFiles::addMenuItems() {
    auto* menu = window_.findChild<QMenu*>(QStringLiteral("Datei1"));
    auto* end = window_.findChild<QAction*>(QStringLiteral("Ende1"));
    const auto add = [&](const char* name, const QString& text) {
        auto* action = new QAction(text, &window_);
        action->setObjectName(QString::fromLatin1(name));
        menu->insertAction(end, action);
        return action;
    };
    QAction* open = add("KampfOeffnen1", QStringLiteral("Kampf öffnen…"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connectHandler(open, &QAction::triggered, this, &FightFiles::openClick);
    QAction* save = add("KampfSpeichern1", QStringLiteral("Kampf speichern"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connectHandler(save, &QAction::triggered, this, &FightFiles::save);
    QAction* saveAs = add("KampfSpeichernUnter1", QStringLiteral("Kampf speichern unter…"));
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connectHandler(saveAs, &QAction::triggered, this, &FightFiles::saveAs);

    recentSeparators_[0] = menu->insertSeparator(end);
    for (int i = 0; i < kRecentCount; ++i) {
        QAction* recent = add("LetzteDatei1", QString());
        recent->setObjectName(QStringLiteral("LetzteDatei%1").arg(i + 1));
        connect(recent, &QAction::triggered, this,
                [this, i] { runHandler([this, i] { openRecent(i); }); });
        recentActions_[static_cast<std::size_t>(i)] = recent;
    }
    recentSeparators_[1] = menu->insertSeparator(end);
}

void FightFiles::start(const QString& path) {
    QDir().mkpath(QFileInfo(recoveryPath()).absolutePath());
    // The copy of a fight that was never saved is offered first, also when a file is given:
    // opening the file would otherwise overwrite the only copy of that fight. The file stays
    // one click away in the recent list.
    if (offerRecoveries()) {
        if (!path.isEmpty() && QFileInfo::exists(path))
            rememberRecent(path);
        return;
    }
    // A copy that cannot be kept is said with the first change that needs it.
    takeOwnSlot();
    // The copy's file name from an earlier run must not stick to this run's fight.
    setRecoveryFile({});
    if (!path.isEmpty())
        openFile(path, Opening::AtStart);
}

void FightFiles::openClick() {
    front_.act([](Desk& desk) { return desk.requestOpen(); });
}

void FightFiles::openRecent(int index) {
    const QStringList recent = recentFiles();
    if (index >= recent.size())
        return;
    const QString path = recent[index];
    if (!open(path) && !QFileInfo::exists(path))
        forgetRecent(path);
}

bool FightFiles::open(const QString& path) {
    return openFile(path, Opening::Step);
}

bool FightFiles::openFile(const QString& path, Opening how) {
    const std::string name = path.toStdString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const std::string reason = file.errorString().toStdString();
        front_.act(
            [&](Desk& desk) { return desk.openFailed(shownPath(path).toStdString(), reason); });
        return false;
    }
    const QByteArray bytes = readCapped(file);
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const std::uint64_t before = front_.desk().view().fightRevision;
    front_.act([&](Desk& desk) {
        return how == Opening::AtStart ? desk.openAtStart(name, text) : desk.openFile(name, text);
    });
    if (front_.desk().view().fightRevision == before)
        return false;
    rememberRecent(path);
    return true;
}

void FightFiles::save() {
    front_.act([](Desk& desk) { return desk.requestSave(); });
}

void FightFiles::saveAs() {
    front_.act([](Desk& desk) { return desk.requestSaveAs(); });
}

bool FightFiles::saveTo(const QString& path) {
    written_ = false;
    front_.act([name = path.toStdString()](Desk& desk) { return desk.saveFileChosen(name); });
    return written_;
}

void FightFiles::askFileName(const AskFileName& ask) {
    const QString path =
        askFileName_(ask.purpose == FilePurpose::Open ? Purpose::Open : Purpose::Save);
    if (path.isEmpty())
        return;
    if (ask.purpose == FilePurpose::Open)
        open(path);
    else
        front_.act([name = path.toStdString()](Desk& desk) { return desk.saveFileChosen(name); });
}

void FightFiles::write(const WriteFile& file) {
    const QString path = QString::fromStdString(file.name);
    const QString problem = writeAtomically(path, file.text);
    written_ = problem.isEmpty();
    if (!written_) {
        front_.act([&](Desk& desk) {
            return desk.fileWriteFailed(shownPath(path).toStdString(), problem.toStdString());
        });
        return;
    }
    front_.act([&file](Desk& desk) { return desk.fileWritten(file.name); });
    rememberRecent(path);
}

QString FightFiles::currentFile() const {
    return QString::fromStdString(front_.desk().view().fileName);
}

QString FightFiles::recoveryPath(int slot) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return slot == 1 ? folder + QStringLiteral("/letzter-kampf.kampf")
                     : folder + QStringLiteral("/letzter-kampf-%1.kampf").arg(slot);
}

QString FightFiles::recoveryCopyPath() const {
    return recoveryCopy_ ? recoveryCopy_->path() : QString();
}

void FightFiles::useSlot(int slot, std::unique_ptr<QLockFile> lock) {
    // The old copy's last request is carried out before its lock goes.
    recoveryCopy_.reset();
    recoveryLock_ = std::move(lock);
    slot_ = slot;
    if (slot == 0)
        return;
    recoveryCopy_ =
        std::make_unique<RecoveryCopyWriter>(recoveryPath(slot), [this](const QString& problem) {
            // On the copy's worker: the window hears of it on its own thread.
            QMetaObject::invokeMethod(
                this, [this, problem] { recoveryCopyReported(problem); }, Qt::QueuedConnection);
        });
}

QString FightFiles::takeOwnSlot() {
    QDir().mkpath(QFileInfo(recoveryPath()).absolutePath());
    for (int slot = 1; slot <= kMaxSlots; ++slot) {
        // Another program's copy, running or left for the next start.
        if (QFileInfo::exists(recoveryPath(slot)))
            continue;
        auto lock = std::make_unique<QLockFile>(lockPath(slot));
        if (lock->tryLock(0)) {
            useSlot(slot, std::move(lock));
            return {};
        }
        if (lock->error() != QLockFile::LockFailedError) {
            useSlot(0, nullptr);
            return writeProblem(lockPath(slot),
                                lock->error() == QLockFile::PermissionError
                                    ? QFileDevice::PermissionsError
                                    : QFileDevice::UnspecifiedError,
                                {});
        }
    }
    useSlot(0, nullptr);
    return writeProblem(lockPath(kMaxSlots), QFileDevice::UnspecifiedError, {});
}

void FightFiles::reportRecoveryProblem(const QString& problem) {
    // After the effects of the event at hand, as a failed write of the worker is.
    QMetaObject::invokeMethod(
        this, [this, problem] { recoveryCopyReported(problem); }, Qt::QueuedConnection);
}

void FightFiles::recoveryCopyReported(const QString& problem) {
    // Not over a box that is open, nor amid the event it belongs to: once the user has
    // answered it.
    if (QApplication::activeModalWidget() != nullptr) {
        QTimer::singleShot(100, this, [this, problem] { recoveryCopyReported(problem); });
        return;
    }
    if (problem.isEmpty()) {
        if (front_.desk().recoveryProblemSaid())
            front_.act([](Desk& desk) {
                desk.recoveryCopyWritten();
                return Effects{};
            });
        return;
    }
    front_.act([&problem](Desk& desk) { return desk.recoveryCopyFailed(problem.toStdString()); });
}

void FightFiles::keepRecoveryCopy(bool keep) {
    // A run without a copy tries again with every change that wants one.
    if (!recoveryCopy_ && keep) {
        const QString problem = takeOwnSlot();
        if (!problem.isEmpty())
            reportRecoveryProblem(problem);
    }
    if (!recoveryCopy_)
        return;
    // The fight is taken as it stands now; turning it into text and writing it, which grow
    // with every round, happen on the copy's worker.
    if (keep)
        recoveryCopy_->keep(front_.desk().savedFight());
    else
        recoveryCopy_->remove();
}

void FightFiles::leaveRecoveryCopyAlone() {
    // The next program to start may offer it again; this run keeps its copy under another name.
    offerClosed_ = true;
    useSlot(0, nullptr);
}

void FightFiles::flushRecoveryCopy() {
    if (recoveryCopy_)
        recoveryCopy_->flush();
    // What the worker reported is heard now.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

bool FightFiles::offerRecoveries() {
    const QDir folder(QFileInfo(recoveryPath()).absolutePath());
    // The newest first, as the page offers its copies.
    const QStringList names =
        folder.entryList({QStringLiteral("letzter-kampf*.kampf")}, QDir::Files, QDir::Time);
    offerClosed_ = false;
    for (const QString& name : names) {
        const int slot = slotOf(name);
        if (slot == 0)
            continue;
        // A copy whose lock another running program holds is that program's.
        auto lock = std::make_unique<QLockFile>(lockPath(slot));
        if (!lock->tryLock(0))
            continue;
        useSlot(slot, std::move(lock));
        // Taken back, the copy goes on under its name.
        if (offerRecovery(slot))
            return true;
        if (offerClosed_)
            break;
    }
    useSlot(0, nullptr);
    return false;
}

bool FightFiles::offerRecovery(int slot) {
    const QString copy = recoveryPath(slot);
    QFile file(copy);
    // A copy that cannot be read offers nothing that could be taken back; the desk says so
    // when the user answers "Ja".
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? readCapped(file) : QByteArray();
    const std::string fileName = settings().value(recoveryFileKey(slot)).toString().toStdString();
    const std::uint64_t before = front_.desk().view().fightRevision;
    front_.act([&](Desk& desk) {
        return desk.offerRecovery(shownPath(copy).toStdString(), bytes.toStdString(), fileName);
    });
    return front_.desk().view().fightRevision != before;
}

QStringList FightFiles::recentFiles() const {
    QStringList recent = settings().value(kRecentKey).toStringList();
    if (recent.size() > kRecentCount)
        recent.erase(recent.begin() + kRecentCount, recent.end());
    return recent;
}

void FightFiles::rememberRecent(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList recent = recentFiles();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > kRecentCount)
        recent.removeLast();
    storeRecent(recent);
}

void FightFiles::forgetRecent(const QString& path) {
    QStringList recent = recentFiles();
    recent.removeAll(path);
    storeRecent(recent);
}

void FightFiles::storeRecent(const QStringList& recent) {
    QSettings stored = settings();
    stored.setValue(kRecentKey, recent);
    const QString problem = syncSettings(stored);
    // Said once a run: the list is a convenience, and every file opened would say it again.
    if (!problem.isEmpty() && !recentProblemShown_) {
        recentProblemShown_ = true;
        messageBox(QString::fromStdString(recentFilesProblemText(problem.toStdString())),
                   QStringLiteral("Fehler"), mb::OkCancel);
    }
    showRecent();
}

void FightFiles::showRecent() {
    const QStringList recent = recentFiles();
    for (std::size_t i = 0; i < recentActions_.size(); ++i) {
        QAction* action = recentActions_[i];
        const bool shown = static_cast<qsizetype>(i) < recent.size();
        action->setVisible(shown);
        if (shown) {
            const QString& path = recent[static_cast<qsizetype>(i)];
            QString name = QFileInfo(path).fileName();
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(name.replace('&', "&&")));
            action->setToolTip(shownPath(path));
        }
    }
    for (QAction* separator : recentSeparators_)
        separator->setVisible(!recent.isEmpty());
}

void FightFiles::setRecoveryFile(const QString& path) {
    if (!recoveryCopy_)
        return;
    const QString value = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    // Writing the settings locks, writes and syncs a file to disk; most starts have nothing
    // new to write, and the window's first frame need not wait for the disk.
    QSettings stored = settings();
    const QString key = recoveryFileKey(slot_);
    if (stored.value(key).toString() == value)
        return;
    stored.setValue(key, value);
    const QString problem = syncSettings(stored);
    if (!problem.isEmpty())
        reportRecoveryProblem(problem);
}

void FightFiles::render(const DeskView& view) {
    if (view.fileName == shownFile_)
        return;
    shownFile_ = view.fileName;
    const QString path = QString::fromStdString(view.fileName);
    setRecoveryFile(path);
    fileLine_->setText(fileLine_->fontMetrics().elidedText(QString::fromStdString(view.fileLine),
                                                           Qt::ElideMiddle, kFileLineRect.width()));
    fileLine_->setToolTip(shownPath(path));
}

QString FightFiles::startFolder() const {
    // A fight without a file starts in the documents folder, or at home where there is none:
    // a folder that does not exist would be offered as the file's name. The closing slash
    // makes the dialog open the folder rather than propose its name.
    const QString currentFile = this->currentFile();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return currentFile.isEmpty()
               ? (QFileInfo(documents).isDir() ? documents : QDir::homePath()) + QLatin1Char('/')
               : QFileInfo(currentFile).absolutePath();
}

QString FightFiles::proposedSavePath() const {
    const QString currentFile = this->currentFile();
    if (!currentFile.isEmpty())
        return currentFile;
    return startFolder() + QString::fromStdString(proposedFightFileName(
                               front_.desk().fighterNames(),
                               QDate::currentDate().toString(Qt::ISODate).toStdString()));
}

QString FightFiles::askWithDialog(Purpose purpose) const {
    if (purpose == Purpose::Open)
        return QFileDialog::getOpenFileName(&window_, QStringLiteral("Kampf öffnen"), startFolder(),
                                            kFilter);
    return QFileDialog::getSaveFileName(&window_, QStringLiteral("Kampf speichern unter"),
                                        proposedSavePath(), kFilter);
}

} // namespace kampf
