/*
 * Writes files as a whole and turns a failure into a German sentence; an empty result means
 * success. Both write paths and the settings end in writeProblem(), which judges by the state of
 * the disk as well as by the reported error.
 */
#include "app/file_writing.h"

#include "shell/file_problems.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStorageInfo>

namespace kampf {
namespace {

QString said(FileProblem problem) {
    const std::string_view text = fileProblemText(problem);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString problemOf(const QFileDevice& file) {
    return writeProblem(file.fileName(), file.error(), file.errorString());
}

} // namespace

QString writeAtomically(const QString& path, const std::string& text) {
    QSaveFile file(path);
    return writeAtomically(file, QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

QString writeAtomically(QSaveFile& file, QByteArrayView bytes) {
    if (!file.open(QIODevice::WriteOnly))
        return problemOf(file);
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush()) {
        // Read before cancelWriting(), so that the text describes the failed write and not the
        // cancelling.
        const QString problem = problemOf(file);
        file.cancelWriting();
        return problem;
    }
    if (!file.commit())
        return problemOf(file);
    return {};
}

// The order matters: the later checks need an existing folder, and a read-only disk would
// otherwise pass for missing permission. For example, a WriteError with 0 bytes available gives
// DiskFull.
QString writeProblem(const QString& path, QFileDevice::FileError error, const QString& systemText) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        return said(FileProblem::FolderMissing);
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.isReadOnly())
        return said(FileProblem::ReadOnly);
    if (error == QFileDevice::ResourceError || (storage.isValid() && storage.bytesAvailable() == 0))
        return said(FileProblem::DiskFull);
    const QFileInfo file(path);
    if (error == QFileDevice::PermissionsError || !QFileInfo(folder).isWritable() ||
        (file.exists() && !file.isWritable()))
        return said(FileProblem::NoPermission);
    return systemText.isEmpty() ? said(FileProblem::Unknown) : systemText;
}

QString syncSettings(QSettings& settings) {
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return {};
    // QSettings gives no system text, so unless the folder or disk explains the failure, the user
    // reads the Unknown sentence.
    return writeProblem(settings.fileName(), QFileDevice::WriteError, QString());
}

} // namespace kampf
