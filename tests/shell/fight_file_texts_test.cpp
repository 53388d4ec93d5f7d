/*
 * Checks two texts built from the fighters' names: the file name proposed for a fight and the line
 * saying who fights. In both, an empty name is replaced by the panel's "Kämpfer 1" or "Kämpfer 2".
 */
#include "shell/fight_file_texts.h"

#include "shell/fighter_names.h"

#include <gtest/gtest.h>

namespace kampf {
namespace {

TEST(FightFileTexts, AFightIsProposedUnderItsFightersNamesAndTheDate) {
    struct Case {
        std::array<std::string, 2> names;
        const char* proposed;
    };
    const Case cases[]{
        {{"", ""}, "Kämpfer 1 gegen Kämpfer 2, 2026-12-31.kampf"},
        {{"Grimbold", ""}, "Grimbold gegen Kämpfer 2, 2026-12-31.kampf"},
        {{"", "Alrik"}, "Kämpfer 1 gegen Alrik, 2026-12-31.kampf"},
        {{"Ork 2", "Müller"}, "Ork 2 gegen Müller, 2026-12-31.kampf"},
        // What a file name cannot hold somewhere; a dot stays.
        {{"A/B\\C:D", "*?\"<>|.."}, "A-B-C-D gegen ------.., 2026-12-31.kampf"},
    };
    // The date is passed in as text, so the result does not depend on the clock. Each forbidden
    // character becomes one "-": the six in *?"<>| give six dashes.
    for (const Case& c : cases)
        EXPECT_EQ(proposedFightFileName(c.names, "2026-12-31"), c.proposed);
}

TEST(FighterNames, TheLineNamesEachKeptFighterWithItsPanel) {
    // With no name at all there is no line; one name is enough for the whole sentence.
    EXPECT_EQ(fighterNamesLine({"", ""}), "");
    EXPECT_EQ(fighterNamesLine({"Grimbold", ""}), "Es kämpfen Grimbold (Kämpfer 1) und Kämpfer 2.");
    EXPECT_EQ(fighterNamesLine({"", "Alrik"}), "Es kämpfen Kämpfer 1 und Alrik (Kämpfer 2).");
    EXPECT_EQ(fighterNamesLine({"Grimbold", "Alrik"}),
              "Es kämpfen Grimbold (Kämpfer 1) und Alrik (Kämpfer 2).");
}

} // namespace
} // namespace kampf
