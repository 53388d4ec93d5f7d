#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>
#include <string>

class QSaveFile;
class QSettings;

namespace kampf {

// Every file the window writes goes through here. QSaveFile alone is not enough: Qt keeps a
// small write in its buffer, and when that buffer never reaches a full disk, commit() still
// reports success and puts an empty file in the old one's place. So the write's count and a
// flush are checked before the commit, and a failure cancels the write: the old file stays
// whole.

// Writes `text` to `path`, all or nothing. Returns why it failed, in German, else nothing.
QString writeAtomically(const QString& path, const std::string& text);
// The same through `file`, not yet open and set to its path.
QString writeAtomically(QSaveFile& file, QByteArrayView bytes);

// Why writing `path` failed, as the user is told: the program's own sentence where the disk is
// full or read-only, the folder is missing or may not be written, else `systemText`
// (or a plain sentence when there is none). `error` is
// what the file reported.
QString writeProblem(const QString& path, QFileDevice::FileError error, const QString& systemText);

// Writes `settings` to its file now. Returns why it failed, in German, else nothing.
QString syncSettings(QSettings& settings);

} // namespace kampf
