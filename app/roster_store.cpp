/*
 * Keeps the bytes of one file together with the size and modification time that belonged to them.
 * read() compares these with the disk to decide whether the caller needs new bytes; write() and
 * setAside() renew them through remember(), so the program's own changes are not taken for another
 * program's. write() does not look at mayWrite_ itself: the caller has to ask mayWrite() first.
 */
#include "app/roster_store.h"

#include "app/file_writing.h"
#include "shell/roster_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace kampf {
namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

std::string toUtf8(const QString& text) {
    return text.toStdString();
}

} // namespace

RosterStore::RosterStore(QString path) : path_(std::move(path)) {}

QString RosterStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/kaempferliste.json");
}

QString RosterStore::shownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

RosterStore::Reading RosterStore::read(bool always) {
    const QFileInfo info(path_);
    if (!info.exists()) {
        // The file was missing at the last look as well. So the first call reports NoFile and the
        // next ones Unchanged, while a file that has vanished since it was read reports NoFile
        // once more.
        const bool known = loaded_ && !last_;
        loaded_ = true;
        mayWrite_ = true;
        remember(std::nullopt);
        return {known && !always ? Reading::Kind::Unchanged : Reading::Kind::NoFile, {}, {}};
    }
    // Without remembered bytes there is nothing to compare with, so the file is read. The empty
    // result stands for Unchanged, the default kind.
    if (loaded_ && !always && last_ && info.size() == lastSize_ &&
        info.lastModified() == lastModified_)
        return {};
    loaded_ = true;
    QFile file(path_);
    QString reason;
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
    } else if (file.size() > kMaxRosterFileSize) {
        // The size is checked before any byte is read. Writing stays allowed for the moment: the
        // caller goes on to setAside(), which forbids it if the file cannot be moved.
        mayWrite_ = true;
        return {Reading::Kind::TooLarge, {}, fromUtf8(std::string(kRosterTooLarge))};
    } else {
        const QByteArray bytes = file.readAll();
        // readAll() returns what it got even after an error. Without this check a partly read file
        // would reach the desk and could be taken for a damaged one.
        if (file.error() == QFileDevice::NoError) {
            mayWrite_ = true;
            remember(bytes);
            return {Reading::Kind::Bytes, bytes, {}};
        }
        reason = file.errorString();
    }
    // Not known to be damaged, only unreadable now: it stays as it is, and nothing may
    // overwrite it.
    mayWrite_ = false;
    return {Reading::Kind::Unreadable,
            {},
            fromUtf8(rosterUnreadableText(toUtf8(shownPath(path_)), toUtf8(reason)))};
}

void RosterStore::remember(std::optional<QByteArray> bytes) {
    last_ = std::move(bytes);
    // Looked up afresh, after the read or write, because a QFileInfo keeps what it found earlier.
    // With no file the size becomes -1, which no real file has.
    const QFileInfo info(path_);
    lastSize_ = last_ ? info.size() : -1;
    lastModified_ = last_ ? info.lastModified() : QDateTime();
}

QString RosterStore::setAside(const QString& reason) {
    const QFileInfo info(path_);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const std::string shown = toUtf8(shownPath(path_));
    // Renaming never replaces a file, so an older damaged file is never lost either.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        // The first try has no number, later ones count from 2:
        // kaempferliste.beschaedigt-STAMP.json, then kaempferliste.beschaedigt-STAMP-2.json. Only
        // a name already taken leads to another try; a rename that fails ends the loop.
        const QString suffix = attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt);
        const QString aside =
            info.dir().filePath(QStringLiteral("%1.beschaedigt-%2%3.%4")
                                    .arg(info.completeBaseName(), stamp, suffix, info.suffix()));
        if (QFileInfo::exists(aside))
            continue;
        if (QFile::rename(path_, aside)) {
            mayWrite_ = true;
            // The path is free now, so the next read() finds the missing file already known and
            // reports Unchanged.
            remember(std::nullopt);
            return fromUtf8(
                rosterDamagedText(shown, toUtf8(reason), toUtf8(QFileInfo(aside).fileName())));
        }
        break;
    }
    mayWrite_ = false;
    return fromUtf8(rosterDamagedText(shown, toUtf8(reason), {}));
}

QString RosterStore::write(const std::string& text) {
    QDir().mkpath(QFileInfo(path_).absolutePath());
    const QString problem = writeAtomically(path_, text);
    // Only a successful write is remembered. After a failure last_ still has the earlier bytes,
    // which RosterMenu::write() hands back to the desk.
    if (problem.isEmpty())
        remember(QByteArray::fromStdString(text));
    return problem;
}

std::optional<QByteArray> RosterStore::readImport(const QString& path, QString& reason) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return std::nullopt;
    }
    // The same limit as for the roster file itself, again tested before the content is loaded.
    if (file.size() > kMaxRosterFileSize) {
        reason = fromUtf8(std::string(kRosterTooLarge));
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

} // namespace kampf
