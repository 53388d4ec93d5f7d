// The copy of an unsaved fight on its worker: the newest request wins, a deletion is not
// overtaken by an older write, and nothing handed over is lost when the copy goes.
#include "app/recovery_copy.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>

namespace kampf::test {
namespace {

SavedFight fightAtRound(std::int32_t round) {
    SavedFight fight;
    fight.roundLineBeforeFight = kRoundLineAtStart;
    fight.session.roundCount = round;
    return fight;
}

// The round of the fight in the file; -1 for no file, -2 for a file that is no fight.
std::int32_t roundOnDisk(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    const auto read =
        readFightFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    const auto* fight = std::get_if<SavedFight>(&read);
    return fight != nullptr ? fight->session.roundCount : -2;
}

TEST(RecoveryCopyTest, AfterAFlushTheFileIsAsTheNewestRequestLeftIt) {
    QTemporaryDir folder;
    const QString path = folder.filePath("neu/letzter-kampf.kampf");
    RecoveryCopyWriter copy(path);
    for (std::int32_t round = 1; round <= 200; ++round)
        copy.keep(fightAtRound(round));
    copy.flush();
    EXPECT_EQ(roundOnDisk(path), 200) << "the folder is created, the newest fight written";

    copy.keep(fightAtRound(201));
    copy.remove();
    copy.flush();
    EXPECT_EQ(roundOnDisk(path), -1) << "a write handed over before must not bring it back";

    copy.remove();
    copy.keep(fightAtRound(7));
    copy.flush();
    EXPECT_EQ(roundOnDisk(path), 7);
}

TEST(RecoveryCopyTest, GoingAwayItWritesWhatWasHandedOverAndEachRequestIsReported) {
    QTemporaryDir folder;
    const QString path = folder.filePath("letzter-kampf.kampf");
    {
        RecoveryCopyWriter copy(path);
        copy.keep(fightAtRound(3));
        copy.keep(fightAtRound(4));
    }
    EXPECT_EQ(roundOnDisk(path), 4);

    // A folder that cannot be made: a file stands where it should be.
    const QString blocked = path + "/letzter-kampf.kampf";
    std::mutex mutex;
    QStringList reported;
    RecoveryCopyWriter copy(blocked, [&](const QString& problem) {
        const std::lock_guard lock(mutex);
        reported << problem;
    });
    copy.keep(fightAtRound(5));
    copy.flush();
    copy.remove();
    copy.flush();
    EXPECT_EQ(roundOnDisk(blocked), -1);
    EXPECT_EQ(roundOnDisk(path), 4);
    const std::lock_guard lock(mutex);
    EXPECT_EQ(reported, (QStringList{"Den Ordner gibt es nicht.", ""}))
        << "a failed write says why, a deletion of nothing went well";
}

} // namespace
} // namespace kampf::test
