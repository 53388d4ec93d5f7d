// The window on a real full or read-only disk: every write that fails says so in German under
// "Fehler", the old file stays whole and the fight stays unsaved.
#include "tests/app/full_disk.h"

#include "app/fight_files.h"
#include "app/fight_log_window.h"
#include "app/fight_menu.h"
#include "app/file_writing.h"
#include "app/roster_menu.h"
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

// Gives each test a home folder on a fresh small file system, drives the program through its
// window or its file classes, and then takes the room or the write access away. What counts is
// what the user is told and which bytes are left on the disk. Good versions are therefore written
// and read back first, and only then is the disk filled or made read-only. The recorder collects
// boxes for the whole test, so a test either clears it just before the failing step or counts
// totals across several steps.
const QString kFull = QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei.");
const QString kReadOnly = QStringLiteral("Der Datenträger ist schreibgeschützt.");

// The boxes that said the recovery copy cannot be written.
int copyProblemsSaid(const std::vector<ShownBox>& boxes, const QString& reason) {
    const QString said = "Die Sicherungskopie lässt sich nicht schreiben: " + reason +
                         " Speichern Sie den Kampf von Hand.";
    int count = 0;
    for (const ShownBox& box : boxes) {
        if (box.text.startsWith("Die Sicherungskopie")) {
            // Found by its opening words and then compared in full: a box with the wrong reason
            // fails the test but is still counted.
            EXPECT_EQ(box.text, said);
            EXPECT_EQ(box.caption, "Fehler");
            ++count;
        }
    }
    return count;
}

// The round of the fight in the file; -1 for none.
std::int32_t roundOnDisk(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    const auto read =
        readFightFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // A file that opens but does not parse as a fight gives -1 as well, so a damaged copy can
    // never pass for the old round.
    const auto* fight = std::get_if<SavedFight>(&read);
    return fight != nullptr ? fight->session.roundCount : -1;
}

QByteArray contents(const QString& path) {
    QFile file(path);
    // The marker keeps a missing file apart from an empty one, so a file cut to zero bytes does
    // not look like one that was never there.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// The program with its home folder on a small disk of its own.
class FullDiskTest : public ProgramTest {
protected:
    void SetUp() override {
        // A fatal failure here leaves SetUp before HOME is changed, and googletest then skips the
        // test body.
        ASSERT_TRUE(disk_.problem().empty())
            << "this test needs a file system it can fill: " << disk_.problem();
        // Must come before the base fixture and start(), so that whatever they look up under the
        // home folder is already on the small disk.
        qputenv("HOME", QFile::encodeName(disk_.path()));
        ProgramTest::SetUp();
        program().start();
    }
    void TearDown() override {
        ProgramTest::TearDown();
        // Runs for tests that never filled the disk too; removing a missing filler only returns
        // false.
        disk_.free();
    }

    void playRounds(int rounds) {
        // 60 LP on both sides keeps the fight open for the few rounds a test plays, six at most;
        // once a fighter falls, Button1 is disabled.
        type("Edit1", "60");
        type("Edit16", "60");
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
    void playRound() {
        // A click on a disabled button does nothing, so a finished fight would otherwise pass for
        // a played round and the round numbers would mislead.
        ASSERT_TRUE(control("Button1")->isEnabled());
        click("Button1");
        // Forces the attempt to write the copy now, so its box, if there is one, is recorded
        // before the caller looks.
        program().fightFiles().flushRecoveryCopy();
    }
    // Takes the user's way through the shortcut; the target is the path given to an earlier
    // saveTo().
    void pressSave() { QTest::keySequence(&window(), QKeySequence(Qt::CTRL | Qt::Key_S)); }

    SmallDisk disk_;
    MessageBoxRecorder recorder_;
};

TEST_F(FullDiskTest, SmallFilesStillSayTheDiskIsFull) {
    // Qt keeps writes of up to 16 KiB in a buffer and commits them although they never
    // reached the disk: sizes below, at and above that buffer.
    const QString path = disk_.filePath("probe.txt");
    // Written while there is still room. All sizes share this path, so damage done by one would
    // also show in the next.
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
    // The file holds round 3; this fourth round makes the fight unsaved and the copy newer than
    // the file.
    click("Button1");
    program().fightFiles().flushRecoveryCopy();
    const QByteArray copy = contents(FightFiles::recoveryPath());
    // Without this check, two missing copies would compare equal further down and the test would
    // prove nothing.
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
    // Round 4 has replaced round 3 in the file, so its bytes have to differ.
    EXPECT_NE(contents(path), saved);
}

TEST_F(FullDiskTest, TheLogAndTheRosterOnAFullDiskSayWhyAndKeepTheirOldFiles) {
    playRounds(2);
    const QString csv = disk_.filePath("verlauf.csv");
    FightLogWindow& log = program().fightMenu().log();
    ASSERT_TRUE(log.saveTo(csv));
    const QByteArray csvBefore = contents(csv);
    // The roster exported to the full disk, as "Exportieren…" writes it.
    const QString roster = disk_.filePath("liste.json");
    RosterMenu& menu = program().rosterMenu();
    // Answers both exports without a dialog. The path is captured by reference and has to outlive
    // the last export.
    menu.setFileAsker([&roster](RosterMenu::FilePurpose) { return roster; });
    ASSERT_TRUE(menu.exportRoster());
    const QByteArray rosterBefore = contents(roster);
    // One more round changes the log, so a csv that was overwritten after all would differ from
    // csvBefore.
    click("Button1");
    recorder_.boxes.clear();

    fillDisk();
    EXPECT_FALSE(log.saveTo(csv));
    EXPECT_FALSE(menu.exportRoster());
    // Stops before the index below: with a single box, size() - 2 would wrap around to a huge
    // number.
    ASSERT_GE(recorder_.boxes.size(), 2U);
    const auto& boxes = recorder_.boxes;
    // The last two boxes follow the order of the calls, log first and roster second; earlier ones
    // do not matter.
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
    // Leaves no copy of the new round waiting when the disk turns read-only.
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

TEST_F(FullDiskTest, ACopyThatCannotBeWrittenIsSaidOnceAndTriedAgainWithEveryChange) {
    // The boxes are never cleared here, so the counts are totals. Rounds 3 and 4 fail with one box
    // and the copy stays at 2; round 5 is written and ends that failure; round 6 fails anew and
    // brings the second box.
    playRounds(2);
    program().fightFiles().flushRecoveryCopy();
    const QString copy = program().fightFiles().recoveryCopyPath();
    ASSERT_EQ(roundOnDisk(copy), 2);

    fillDisk();
    playRound();
    playRound();
    EXPECT_EQ(copyProblemsSaid(recorder_.boxes, kFull), 1) << "said once, not with every round";
    EXPECT_EQ(roundOnDisk(copy), 2) << "the old copy stays whole";

    disk_.free();
    playRound();
    EXPECT_EQ(roundOnDisk(copy), 5) << "the next change writes the copy again";
    EXPECT_EQ(copyProblemsSaid(recorder_.boxes, kFull), 1);
    fillDisk();
    playRound();
    EXPECT_EQ(copyProblemsSaid(recorder_.boxes, kFull), 2) << "a new failure is said again";
}

TEST_F(FullDiskTest, AProgramThatCannotTakeTheCopysLockSaysSoAndTriesAgain) {
    // Comes before the second program exists, so it finds no moment at which a lock file could be
    // created.
    disk_.makeReadOnly();
    // The first program holds the first copy's name; the second needs a lock of its own.
    Program second;
    second.start();
    TForm1& window = second.Form1();
    // The same entries as in playRounds(), sent to the second window; selecting and deleting
    // clears each field before typing.
    for (const char* lp : {"Edit1", "Edit16"}) {
        auto* edit = window.findChild<QLineEdit*>(lp);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, "60");
    }
    QTest::mouseClick(window.findChild<QPushButton*>("Button2"), Qt::LeftButton);
    QTest::mouseClick(window.findChild<QPushButton*>("Button5"), Qt::LeftButton);
    const auto play = [&second] {
        QTest::mouseClick(second.Form1().findChild<QPushButton*>("Button1"), Qt::LeftButton);
        second.fightFiles().flushRecoveryCopy();
    };
    play();
    play();
    EXPECT_EQ(copyProblemsSaid(recorder_.boxes, kReadOnly), 1);
    // Without a lock there is no name to write under, so the path stays empty.
    EXPECT_TRUE(second.fightFiles().recoveryCopyPath().isEmpty());

    disk_.makeWritable();
    play();
    const QString copy = second.fightFiles().recoveryCopyPath();
    EXPECT_EQ(copy, FightFiles::recoveryPath(2));
    // Compared with the running session: the copy also contains the rounds played while none could
    // be written.
    EXPECT_EQ(roundOnDisk(copy), second.session().roundCount);
    EXPECT_EQ(copyProblemsSaid(recorder_.boxes, kReadOnly), 1);
}

TEST_F(FullDiskTest, ARecentListThatCannotBeKeptIsSaidOnce) {
    playRounds(1);
    const QString path = disk_.filePath("kampf.kampf");
    ASSERT_TRUE(program().fightFiles().saveTo(path));
    recorder_.boxes.clear();

    fillDisk();
    // Opening only reads, so it succeeds on the full disk both times; just the list fails to be
    // written.
    ASSERT_TRUE(program().fightFiles().open(path));
    ASSERT_TRUE(program().fightFiles().open(path));
    const QString said =
        "Die Liste der zuletzt geöffneten Dateien lässt sich nicht speichern: " + kFull;
    // Exactly one box also shows that opening the fight brought no complaint about the recovery
    // copy.
    ASSERT_EQ(recorder_.boxes.size(), 1U);
    EXPECT_EQ(recorder_.boxes[0], (ShownBox{said, "Fehler", mb::OkCancel}));
}

} // namespace
} // namespace kampf::test
