/*
 * Drives the attack mode choice through show, select, confirm and dismiss, and reads from the
 * recorded writes when a damage code leaves it. A test makes a RecordingSink, passes it to an
 * AttackModeChoice together with one row of the dialog table, and then compares the recorded list.
 * Selecting only stores the mode; confirm writes the stored mode's code, if there is one, and
 * closes; dismiss closes without writing. The sink is declared before the choice that writes to
 * it.
 */
#include "setup/attack_mode_choice.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace kampf {
namespace {

// Records every write, so a test sees which fighter got which text, and how often.
class RecordingSink : public DamageTextSink {
public:
    void setDamageText(int fighterNumber, std::string_view code) override {
        // The code comes in as a view, so the record keeps its own copy and stays valid after the
        // call.
        writes.emplace_back(fighterNumber, std::string(code));
    }
    std::vector<std::pair<int, std::string>> writes;
};

using Writes = std::vector<std::pair<int, std::string>>;

TEST(AttackModeChoice, OkWithoutAChoiceWritesNothingAndCloses) {
    RecordingSink sink;
    AttackModeChoice choice(attackModeDialog(1, 1), sink);
    EXPECT_FALSE(choice.isVisible());
    EXPECT_FALSE(choice.selectedMode());

    choice.show();
    EXPECT_TRUE(choice.isVisible());
    choice.confirm();
    EXPECT_FALSE(choice.isVisible());
    EXPECT_TRUE(sink.writes.empty());
}

TEST(AttackModeChoice, OkWritesTheChosenCodeToItsOwnFighterOnly) {
    for (const AttackModeDialogRow& row : kAttackModeDialogs) {
        for (std::size_t mode = 0; mode < row.modes.size(); ++mode) {
            SCOPED_TRACE(std::to_string(row.formNumber) + " mode " + std::to_string(mode));
            RecordingSink sink;
            AttackModeChoice choice(row, sink);
            choice.show();
            choice.selectMode(static_cast<int>(mode));
            EXPECT_TRUE(sink.writes.empty()) << "choosing alone must not write";
            choice.confirm();
            // Comparing the whole list catches a missing write, a second one and a wrong fighter
            // in one go.
            EXPECT_EQ(sink.writes,
                      (Writes{{row.fighterNumber, std::string(row.modes[mode].code)}}));
            EXPECT_FALSE(choice.isVisible());
        }
    }
}

TEST(AttackModeChoice, WritesTheModesNamedCodes) {
    struct Case {
        int fighter, dialog, mode;
        const char* code;
    };
    const Case cases[] = {
        {1, 3, 1, "1W6+2"}, // Anderthalbhänder zweihändig
        {1, 3, 0, "1W6+1"}, // Anderthalbhänder einhändig
        {1, 6, 1, "1W6+2"}, // Glefe schlagend
        {1, 6, 2, "1W6+2"}, // Glefe Sturmangriff: the same code
        {2, 6, 2, "1W6+2"},
        {2, 8, 0, "2W6"}, // Stielhammer shows its codes in another order than the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fighter) + "/" + std::to_string(c.dialog));
        RecordingSink sink;
        AttackModeChoice choice(attackModeDialog(c.fighter, c.dialog), sink);
        // No show() comes first here: confirm writes a selected mode even for a dialog that was
        // never opened.
        choice.selectMode(c.mode);
        choice.confirm();
        EXPECT_EQ(sink.writes, (Writes{{c.fighter, c.code}}));
    }
}

TEST(AttackModeChoice, TheChoiceOutlivesClosingAndShowingAgain) {
    RecordingSink sink;
    AttackModeChoice choice(attackModeDialog(2, 1), sink); // Lanze, fighter 2
    choice.show();
    choice.selectMode(0);
    choice.selectMode(2); // the later choice replaces the first
    choice.dismiss();
    EXPECT_FALSE(choice.isVisible());
    EXPECT_TRUE(sink.writes.empty());

    choice.show();
    choice.show(); // showing an open dialog again changes nothing
    EXPECT_TRUE(choice.isVisible());
    EXPECT_EQ(choice.selectedMode(), 2);
    EXPECT_TRUE(sink.writes.empty());

    choice.confirm();
    choice.show();
    choice.confirm();
    // The selection survives confirm too, so the second round of show and confirm writes mode 2's
    // code again.
    EXPECT_EQ(sink.writes, (Writes{{2, "3W6+3"}, {2, "3W6+3"}}));
}

TEST(AttackModeChoice, RefusesAModeTheDialogDoesNotOffer) {
    RecordingSink sink;
    AttackModeChoice choice(attackModeDialog(1, 0), sink); // two modes
    choice.selectMode(1);
    EXPECT_THROW(choice.selectMode(2), std::out_of_range);
    EXPECT_THROW(choice.selectMode(-1), std::out_of_range);
    // A refused mode leaves the earlier choice standing: with two modes only 0 and 1 are accepted,
    // and 1 stays selected.
    EXPECT_EQ(choice.selectedMode(), 1);
}

} // namespace
} // namespace kampf
