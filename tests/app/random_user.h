#pragma once

#include "app/program.h"
#include "engine/round_report.h"
#include "platform/message_box.h"

#include <QString>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kampf::test {

// A user who does random things to the real windows: types odd texts into the fields, picks
// list and armour items, ticks the check boxes, presses every button, starts new fights and
// works the attack-mode dialogs. After each action it checks what must always hold. Message
// boxes are answered through the test seam, OK or Cancel at random.
class RandomUser {
public:
    RandomUser(Program& program, std::uint32_t seed);
    ~RandomUser();
    RandomUser(const RandomUser&) = delete;
    RandomUser& operator=(const RandomUser&) = delete;

    // Does one random action and checks the windows afterwards. Returns an empty string when
    // everything holds, else what went wrong (with the action that led there).
    std::string step();

    int boxesShown() const { return boxesShown_; }
    int roundsPlayed() const { return roundsPlayed_; }
    int fightsOpened() const { return fightsOpened_; }
    int roundsTakenBack() const { return roundsTakenBack_; }
    int fightersInserted() const { return fightersInserted_; }
    int replacementsTakenBack() const { return replacementsTakenBack_; }
    int tableRounds() const { return tableRounds_; }
    int roundsByKey() const { return roundsByKey_; }

private:
    void typeIntoField();
    void chooseWeapon();
    void chooseArmour();
    void toggleArmourSwitch();
    void pressApply();
    void pressRound();
    void startNewFight();
    void workADialog();
    void showANotice();
    void saveOrOpenAFight();
    void expectShownFight(const SavedFight& fight);
    void takeRoundBack();
    void toggleLog();
    void toggleForecast();
    void useTheRoster();
    std::string checkRoster() const;
    void toggleTableDice();
    // Answers the dialog "Würfe dieser Runde" while it is open: cancels, or types good faces,
    // now and then after a bad value.
    void workTableDiceDialog();

    std::string checkInvariants() const;
    std::string checkEventPanel() const;
    std::string checkFightTools() const;
    QString randomText();
    int pick(int count);

    Program& program_;
    std::mt19937 random_;
    MessageBoxHandler previousHandler_;
    std::string lastAction_;
    int boxesShown_ = 0;
    int roundsPlayed_ = 0;
    int fightsOpened_ = 0;
    int roundsTakenBack_ = 0;
    int fightersInserted_ = 0;
    // The answer to the roster's next question for a name; nullopt cancels.
    std::optional<QString> nameAnswer_;
    int tableRounds_ = 0;
    int roundsByKey_ = 0;
    bool loserAnnounced_ = false;
    bool newFightLeftState_ = false;
    bool unnamedBox_ = false;
    // What the event panel must show: the last round's report, or zeros after a new fight.
    // Values taken over since then change the fight, not the panel.
    std::array<std::int32_t, RoundReport::kNumberCount> expectedNumbers_{};
    QString expectedRoundLine_ = QStringLiteral("Es ist die 0 Runde des Kampfes.");
    // Fight files go to a folder of the run's own; each name maps to the fight saved there.
    QTemporaryDir folder_;
    std::map<int, SavedFight> savedFights_;
    // What a save or an open did wrong, reported after the action.
    std::string fileProblem_;
    // The rounds of the current fight as shown, for taking them back, and the round line
    // before its first round.
    struct ShownRound {
        std::array<std::int32_t, RoundReport::kNumberCount> numbers;
        QString roundLine;
    };
    std::vector<ShownRound> fightRounds_;
    QString roundLineBeforeFight_;
    // What a new fight or an opened file replaced, newest last: taken back, it must come back
    // as it was, once the rounds played since are taken back too.
    struct ReplacedFight {
        SavedFight fight;
        QString file;
        std::vector<ShownRound> rounds;
        QString roundLineBeforeFight;
        std::array<std::int32_t, RoundReport::kNumberCount> numbers;
        QString roundLine;
        bool loserAnnounced;
        std::size_t roundsAtStart;
        QString takeBackText;
    };
    void rememberReplaced(const SavedFight& fight, const QString& takeBackText);
    bool replacementIsNewest() const;
    std::vector<ReplacedFight> replaced_;
    int replacementsTakenBack_ = 0;
};

} // namespace kampf::test
