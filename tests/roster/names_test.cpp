// A name's letters: one composed form, and the German order of the roster's rows.
#include "roster/names.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kampf {
namespace {

TEST(ComposedName, JoinsTheMarksOfGermanAndItsNeighboursToTheirLetters) {
    struct Case {
        std::string typed;
        std::string composed;
    };
    const std::vector<Case> cases{
        {"Mu\xCC\x88ller", "M\xC3\xBCller"},           // u + diaeresis
        {"M\xC3\xBCller", "M\xC3\xBCller"},            // already composed
        {"A\xCC\x8A", "\xC3\x85"},                     // ring above
        {"c\xCC\xA7 Z\xCC\x8C", "\xC3\xA7 \xC5\xBD"},  // cedilla, caron
        {"u\xCC\x88\xCC\x84", "\xC7\x96"},             // two marks, one letter: ǖ
        {"s\xCC\x87\xCC\xA3", "\xE1\xB9\xA9"},         // marks out of order: ṩ
        {"e\xCC\x81\xCC\xA3", "\xE1\xBA\xB9\xCC\x81"}, // the lower mark joins first
        {"\xC3\xA9\xCC\xA3", "\xE1\xBA\xB9\xCC\x81"},  // é taken apart to take the dot
        {"a\xCC\x88\xCC\x88", "\xC3\xA4\xCC\x88"},     // no letter for a second diaeresis
        {"\xCC\x88"
         "a",
         "\xCC\x88"
         "a"},                                                // a mark with no letter before it
        {"Ork 2 \xF0\x9F\x97\xA1", "Ork 2 \xF0\x9F\x97\xA1"}, // nothing to join
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(composedName(c.typed), c.composed);
    }
}

TEST(GermanOrder, CountsUmlautsAsTheirVowelsNumbersByValueThenCaseThenBytes) {
    struct Pair {
        std::string first;
        std::string second;
    };
    const std::vector<Pair> pairs{
        {"Ork 2", "Ork 10"},    // a run of digits by its value
        {"Ork 9", "Ork 10"},    //
        {"Ork 02", "Ork 2"},    // the same value: then bytes
        {"Ork 10", "Orka"},     // a space before a letter
        {"Ork", "Ork 1"},       // shorter first
        {"A&B", "anna"},        // punctuation before letters
        {"anna", "Anna"},       // the small letter first
        {"anna", "Ärger"},      // "ä" as "a": "anna" < "arger"
        {"Arger", "Ärger"},     // equal as letters and case: the bytes decide
        {"Ärger", "Bert"},      //
        {"Öl", "Ork 2"},        // "ö" as "o": "ol" < "ork"
        {"Strasse", "Straße"},  // "ß" as "ss", then bytes
        {"Straße", "Strassen"}, //
        {"Muller", "Müller"},   //
        {"Müller", "Mullers"},  //
        {"Zoe", "Zoë"},         //
        {"Zoë", "Zoey"},        //
        {"Åsa", "Axel"},        // "å" as "a" too
        {"Łukasz", "Mara"},     // "ł" as "l"
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.first + " | " + p.second);
        EXPECT_TRUE(compareGerman(p.first, p.second) < 0);
        EXPECT_TRUE(compareGerman(p.second, p.first) > 0);
    }
    EXPECT_TRUE(compareGerman("Müller", "Müller") == 0);

    // The order of the window's and the page's menus.
    std::vector<std::string> names{"Zoe", "Öl", "Bert", "Ork 10", "anna", "Ärger", "Ork 2", "A&B"};
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return compareGerman(a, b) < 0; });
    EXPECT_EQ(names, (std::vector<std::string>{"A&B", "anna", "Ärger", "Bert", "Öl", "Ork 2",
                                               "Ork 10", "Zoe"}));
}

} // namespace
} // namespace kampf
