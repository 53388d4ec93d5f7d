// The window on a real full or read-only disk: every write that fails says so in German under
// "Fehler", the old file stays whole and the fight stays unsaved.
#include "tests/app/full_disk.h"

#include "app/fight_files.h"
#include "app/fight_log_window.h"
#include "app/fight_menu.h"
#include "app/file_writing.h"
#include "app/roster_store.h"
#include "tests/app/app_fixture.h"
#include "tests/support/message_box_recorder.h"

#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QStandardPaths>
#include <optional>

namespace kampf::test {
namespace {

const QString kFull = QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei.");
const QString kReadOnly = QStringLiteral("Der Datenträger ist schreibgeschützt.");

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// The program with its home folder on a small disk of its own.
class FullDiskTest : public ProgramTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(disk_.problem().empty())
            << "this test needs a file system it can fill: " << disk_.problem();
        qputenv("HOME", QFile::encodeName(disk_.path()));
        ProgramTest::SetUp();
        program().start();
    }
    void TearDown() override {
        ProgramTest::TearDown();
        disk_.free();
    }

    void playRounds(int rounds) {
        type("Edit16", "40");
        click("Button2");
        click("Button5");
        for (int round = 0; round < rounds; ++round)
            click("Button1");
    }
    // Fills the disk once the copy of the fight is written: replacing the copy would free room.
    void fillDisk() {
        program().fightFiles().flushRecoveryCopy();
        disk_.fill();
    }
    void pressSave() { QTest::keySequence(&window(), QKeySequence(Qt::CTRL | Qt::Key_S)); }

    SmallDisk disk_;
    MessageBoxRecorder recorder_;
};

TEST_F(FullDiskTest, SmallFilesStillSayTheDiskIsFull) {
    // Qt keeps writes of up to 16 KiB in a buffer and commits them although they never
    // reached the disk: sizes below, at and above that buffer.
    const QString path = disk_.filePath("probe.txt");
    ASSERT_TRUE(writeAtomically(path, "die alte Fassung").isEmpty());
    disk_.fill();
    for (const int size : {1, 1000, 16384, 17000}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(writeAtomically(path, std::string(static_cast<std::size_t>(size), 'x')), kFull);
        EXPECT_EQ(contents(path), "die alte Fassung");
    }
}

TEST_F(FullDiskTest, ASaveOnAFullDiskIsAnErrorBoxAndTheOldFileAndTheCopyStay) {
    const QString path = disk_.filePath("kampf.kampf");
    playRounds(3);
    ASSERT_TRUE(program().fightFiles().saveTo(path));
    const QByteArray saved = contents(path);
    click("Button1");
    program().fightFiles().flushRecoveryCopy();
    const QByteArray copy = contents(FightFiles::recoveryPath());
    ASSERT_NE(copy, "(none)");
    recorder_.boxes.clear();

    fillDisk();
    pressSave();
    ASSERT_FALSE(recorder_.boxes.empty());
    EXPECT_EQ(recorder_.boxes.back().caption, "Fehler");
    EXPECT_EQ(recorder_.boxes.back().text, "Die Datei „" + QDir::toNativeSeparators(path) +
                                               "“ kann nicht gespeichert werden.\n\n" + kFull);
    EXPECT_EQ(contents(path), saved);
    EXPECT_TRUE(program().desk().view().unsaved);
    program().fightFiles().flushRecoveryCopy();
    EXPECT_EQ(contents(FightFiles::recoveryPath()), copy) << "a failed save keeps the copy";

    // With room again the same key saves.
    disk_.free();
    recorder_.boxes.clear();
    pressSave();
    EXPECT_TRUE(recorder_.boxes.empty());
    EXPECT_FALSE(program().desk().view().unsaved);
    EXPECT_NE(contents(path), saved);
}

TEST_F(FullDiskTest, TheLogAndTheRosterOnAFullDiskSayWhyAndKeepTheirOldFiles) {
    playRounds(2);
    const QString csv = disk_.filePath("verlauf.csv");
    FightLogWindow& log = program().fightMenu().log();
    ASSERT_TRUE(log.saveTo(csv));
    const QByteArray csvBefore = contents(csv);
    const QString roster = disk_.filePath("liste.json");
    Roster kept;
    ASSERT_TRUE(RosterStore::writeFile(roster, kept));
    const QByteArray rosterBefore = contents(roster);
    click("Button1");
    recorder_.boxes.clear();

    fillDisk();
    EXPECT_FALSE(log.saveTo(csv));
    EXPECT_FALSE(RosterStore::writeFile(roster, kept));
    ASSERT_GE(recorder_.boxes.size(), 2U);
    const auto& boxes = recorder_.boxes;
    EXPECT_EQ(boxes[boxes.size() - 2].text, "Der Kampfverlauf konnte nicht in „" +
                                                QDir::toNativeSeparators(csv) +
                                                "“ gespeichert werden: " + kFull);
    EXPECT_EQ(boxes.back().text, "Die Datei „" + QDir::toNativeSeparators(roster) +
                                     "“ kann nicht gespeichert werden.\n\n" + kFull);
    EXPECT_EQ(contents(csv), csvBefore);
    EXPECT_EQ(contents(roster), rosterBefore);
}

TEST_F(FullDiskTest, OnAReadOnlyDiskTheSaveSaysSoInGerman) {
    const QString path = disk_.filePath("kampf.kampf");
    playRounds(1);
    ASSERT_TRUE(program().fightFiles().saveTo(path));
    const QByteArray saved = contents(path);
    click("Button1");
    program().fightFiles().flushRecoveryCopy();
    recorder_.boxes.clear();

    disk_.makeReadOnly();
    pressSave();
    ASSERT_FALSE(recorder_.boxes.empty());
    EXPECT_EQ(recorder_.boxes.back().text, "Die Datei „" + QDir::toNativeSeparators(path) +
                                               "“ kann nicht gespeichert werden.\n\n" + kReadOnly);
    EXPECT_EQ(contents(path), saved);
    EXPECT_TRUE(program().desk().view().unsaved);
}

} // namespace
} // namespace kampf::test
