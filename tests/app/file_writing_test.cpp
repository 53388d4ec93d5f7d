// Writing a file all or nothing when the writes themselves fail: the old file stays whole, no
// half-written file is left beside it, and the reason is the user's. The same on a real full
// or read-only disk is in full_disk_test.cpp.
#include "app/file_writing.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kampf::test {
namespace {

// A file whose writes reach the disk only in part, or not at all, as on a disk that fills up.
class FailingFile : public QSaveFile {
public:
    FailingFile(const QString& path, qint64 keptPerWrite)
        : QSaveFile(path), keptPerWrite_(keptPerWrite) {}

protected:
    qint64 writeData(const char* data, qint64 length) override {
        if (keptPerWrite_ < 0) {
            setErrorString(QStringLiteral("simulated failure"));
            return -1;
        }
        return QSaveFile::writeData(data, std::min(length, keptPerWrite_));
    }

private:
    qint64 keptPerWrite_;
};

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

TEST(FileWritingTest, AWriteThatDoesNotTakeEveryByteLeavesTheOldFileWholeAndNothingBeside) {
    for (const qint64 kept : {qint64{-1}, qint64{0}, qint64{10}}) {
        SCOPED_TRACE(kept);
        QTemporaryDir folder;
        const QString path = folder.filePath("kampf.kampf");
        ASSERT_TRUE(writeAtomically(path, "die alte Fassung").isEmpty());

        FailingFile file(path, kept);
        const QByteArray next(2000, 'x');
        EXPECT_FALSE(writeAtomically(file, next).isEmpty());
        EXPECT_EQ(contents(path), "die alte Fassung");
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"kampf.kampf"});
    }
}

TEST(FileWritingTest, TheCommonCausesAreSaidInTheProgramsOwnWords) {
    QTemporaryDir folder;
    const QString missing = folder.filePath("kein-ordner/kampf.kampf");
    EXPECT_EQ(writeAtomically(missing, "x"), "Den Ordner gibt es nicht.");
    EXPECT_EQ(writeProblem(folder.filePath("a.kampf"), QFileDevice::ResourceError,
                           "No space left on device"),
              "Auf dem Datenträger ist kein Platz mehr frei.");
    EXPECT_EQ(writeProblem(folder.filePath("a.kampf"), QFileDevice::PermissionsError,
                           "Permission denied"),
              "Sie haben keine Berechtigung, dort zu schreiben.");
    // Anything else keeps the system's words, which are better than none.
    EXPECT_EQ(
        writeProblem(folder.filePath("a.kampf"), QFileDevice::WriteError, "Input/output error"),
        "Input/output error");
}

} // namespace
} // namespace kampf::test
