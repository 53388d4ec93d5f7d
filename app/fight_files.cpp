#include "app/fight_files.h"

#include "app/program.h"
#include "app/recovery_copy.h"
#include "app/tform1.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "setup/weapon_catalog.h"
#include "shell/fight_file_texts.h"
#include "shell/notices.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLockFile>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <string_view>

namespace kampf {
namespace {

// The file name line: in the free area below the event panel, under the space that the
// forecast panel takes, and above the round button.
constexpr QRect kFileLineRect{632, 626, 385, 16};
const QString kRecentKey = QStringLiteral("zuletztGeoeffnet");
const QString kFilter = QStringLiteral("Kämpfe (*.kampf)");

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString shownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

void showError(const QString& text) {
    messageBox(text, fromUtf8(kErrorCaption), mb::OkCancel);
}

QSettings settings() {
    return QSettings(QStringLiteral("kampfgenerator"), QStringLiteral("kampfgenerator"));
}

} // namespace

FightFiles::FightFiles(Program& program, TForm1& window)
    : program_(program), window_(window),
      askFileName_([this](Purpose purpose) { return askWithDialog(purpose); }),
      recoveryCopy_(std::make_unique<RecoveryCopy>(recoveryPath())) {
    fileLine_ = new QLabel(window.centralWidget());
    fileLine_->setObjectName(QStringLiteral("KampfDatei1"));
    fileLine_->setGeometry(kFileLineRect);
    fileLine_->setTextFormat(Qt::PlainText);
    fileLine_->setFocusPolicy(Qt::NoFocus);
    fileLine_->setAccessibleName(QStringLiteral("Kampfdatei"));
    addMenuItems();
    showRecent();
    connect(&window_, &TForm1::fightChanged, this, &FightFiles::fightChanged);
}

FightFiles::~FightFiles() = default;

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
    connect(save, &QAction::triggered, this, [this] { runHandler([this] { this->save(); }); });
    QAction* saveAs = add("KampfSpeichernUnter1", QStringLiteral("Kampf speichern unter…"));
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(saveAs, &QAction::triggered, this, [this] { runHandler([this] { this->saveAs(); }); });

    recentSeparators_[0] = menu->insertSeparator(end);
    for (int i = 0; i < kRecentCount; ++i) {
        QAction* recent = add("LetzteDatei1", QString());
        recent->setObjectName(QStringLiteral("LetzteDatei%1").arg(i + 1));
        connect(recent, &QAction::triggered, this,
                [this, i] { runHandler([this, i] { openRecent(i); }); });
        recentActions_[static_cast<std::size_t>(i)] = recent;
    }
    recentSeparators_[1] = menu->insertSeparator(end);

    // A new fight is no longer the fight of the file: saving it must not overwrite that file.
    connect(window_.findChild<QAction*>(QStringLiteral("NeuKampf1gegen11")), &QAction::triggered,
            this, &FightFiles::newFight);
}

void FightFiles::start(const QString& path) {
    QDir().mkpath(QFileInfo(recoveryPath()).absolutePath());
    recoveryLock_ = std::make_unique<QLockFile>(recoveryPath() + QStringLiteral(".lock"));
    if (!recoveryLock_->tryLock(0))
        recoveryCopy_.reset();
    // The copy of a fight that was never saved is offered first, also when a file is given:
    // opening the file would otherwise overwrite the only copy of that fight. The file stays
    // one click away in the recent list.
    if (offerRecovery()) {
        if (!path.isEmpty() && QFileInfo::exists(path))
            rememberRecent(path);
        return;
    }
    if (!path.isEmpty())
        open(path);
}

void FightFiles::openClick() {
    const QString path = askFileName_(Purpose::Open);
    if (!path.isEmpty())
        open(path);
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
    const std::optional<SavedFight> fight = readFile(path);
    if (!fight)
        return false;
    restore(*fight);
    setCurrentFile(path);
    unsaved_ = false;
    removeRecoveryCopy();
    rememberRecent(path);
    return true;
}

std::optional<SavedFight> FightFiles::readFile(const QString& path) {
    const auto fail = [&path](std::string_view reason) {
        showError(fromUtf8(openErrorText(shownPath(path).toStdString(), reason)));
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString().toStdString());
    if (file.size() > kMaxFightFileSize)
        return fail(kFileTooLarge);
    const QByteArray bytes = file.readAll();
    auto result =
        readFightFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (const auto* error = std::get_if<FightFileError>(&result))
        return fail(error->message);
    return std::get<SavedFight>(std::move(result));
}

void FightFiles::restore(const SavedFight& fight) {
    restoring_ = true;
    program_.restoreFight(fight);
    restoring_ = false;
}

bool FightFiles::save() {
    return currentFile_.isEmpty() ? saveAs() : saveTo(currentFile_);
}

bool FightFiles::saveAs() {
    QString path = askFileName_(Purpose::Save);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += fromUtf8(kFightFileSuffix);
    return saveTo(path);
}

bool FightFiles::saveTo(const QString& path) {
    const QString problem = writeAtomically(path, writeFightFile(program_.captureFight()));
    if (!problem.isEmpty()) {
        showError(fromUtf8(saveErrorText(shownPath(path).toStdString(), problem.toStdString())));
        return false;
    }
    setCurrentFile(path);
    unsaved_ = false;
    removeRecoveryCopy();
    rememberRecent(path);
    return true;
}

void FightFiles::fightChanged() {
    if (restoring_)
        return;
    unsaved_ = true;
    keepRecoveryCopy();
}

void FightFiles::newFight() {
    setCurrentFile({});
}

QString FightFiles::recoveryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/letzter-kampf.kampf");
}

void FightFiles::removeRecoveryCopy() {
    if (recoveryCopy_)
        recoveryCopy_->remove();
}

void FightFiles::keepRecoveryCopy() {
    if (!recoveryCopy_)
        return;
    // The fight is taken as it stands now; turning it into text and writing it, which grow
    // with every round, happen on the copy's worker.
    SavedFight fight = program_.captureFight();
    if (unsaved_ && worthKeeping(fight))
        recoveryCopy_->keep(std::move(fight));
    else
        recoveryCopy_->remove();
}

void FightFiles::flushRecoveryCopy() {
    if (recoveryCopy_)
        recoveryCopy_->flush();
}

bool FightFiles::offerRecovery() {
    const QString copy = recoveryPath();
    if (!recoveryCopy_ || !QFileInfo::exists(copy))
        return false;
    if (messageBox(fromUtf8(notices::kRecoveryQuestion), fromUtf8(notices::kRecoveryCaption),
                   mb::YesNo) == mb::IdYes) {
        if (const std::optional<SavedFight> fight = readFile(copy)) {
            // Still unsaved: the copy stays until the fight is saved or a new one begins.
            restore(*fight);
            unsaved_ = true;
            return true;
        }
    }
    removeRecoveryCopy();
    return false;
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
    settings().setValue(kRecentKey, recent);
    showRecent();
}

void FightFiles::forgetRecent(const QString& path) {
    QStringList recent = recentFiles();
    recent.removeAll(path);
    settings().setValue(kRecentKey, recent);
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

void FightFiles::setCurrentFile(const QString& path) {
    currentFile_ = path;
    const QString line =
        path.isEmpty() ? QString() : fromUtf8(kFileLinePrefix) + QFileInfo(path).fileName();
    fileLine_->setText(
        fileLine_->fontMetrics().elidedText(line, Qt::ElideMiddle, kFileLineRect.width()));
    fileLine_->setToolTip(shownPath(path));
}

QString FightFiles::askWithDialog(Purpose purpose) const {
    // A fight without a file starts in the documents folder, or at home where there is none:
    // a folder that does not exist would be offered as the file's name. The closing slash
    // makes the dialog open the folder rather than propose its name.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder =
        currentFile_.isEmpty()
            ? (QFileInfo(documents).isDir() ? documents : QDir::homePath()) + QLatin1Char('/')
            : QFileInfo(currentFile_).absolutePath();
    if (purpose == Purpose::Open)
        return QFileDialog::getOpenFileName(&window_, QStringLiteral("Kampf öffnen"), folder,
                                            kFilter);
    return QFileDialog::getSaveFileName(&window_, QStringLiteral("Kampf speichern unter"),
                                        currentFile_.isEmpty() ? folder : currentFile_, kFilter);
}

} // namespace kampf
