/*
 * Checks the lookup of damage codes and the damage rolled from them. A text goes through
 * findDamageCode, and rollDamage then draws one number per die and stores the sum in the fighter,
 * or leaves both generator and fighter alone if the text is no code. The tests follow the draws by
 * comparing generator states, since a fresh Dice starts from a fixed seed and every run is the
 * same. The lookup is also held against a plain comparison with each table entry.
 */
#include "engine/damage_code.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kampf {
namespace {

// A code with its die count and its lowest and highest result. For "2x(2W6-3)" that is 4 dice and
// a modifier of -6 in all, so 4 - 6 = -2 up to 24 - 6 = 18.
struct RangeCase {
    const char* code;
    int draws;
    std::int32_t low;
    std::int32_t high;
};

// The result ranges, read from the rules' table rather than from kDamageCodes.
constexpr RangeCase kRanges[] = {
    {"1W6-3", 1, -2, 3}, {"1W6-2", 1, -1, 4}, {"1W6-1", 1, 0, 5},       {"1W6", 1, 1, 6},
    {"1W6+1", 1, 2, 7},  {"1W6+2", 1, 3, 8},  {"1W6+3", 1, 4, 9},       {"2W6-4", 2, -2, 8},
    {"2W6-2", 2, 0, 10}, {"2W6-1", 2, 1, 11}, {"2W6", 2, 2, 12},        {"2W6+1", 2, 3, 13},
    {"2W6+2", 2, 4, 14}, {"2W6+3", 2, 5, 15}, {"3W6", 3, 3, 18},        {"3W6+3", 3, 6, 21},
    {"4W6-3", 4, 1, 21}, {"4W6", 4, 4, 24},   {"2x(2W6-3)", 4, -2, 18},
};

TEST(DamageCode, EachCodeCoversExactlyItsRangeAndDrawsOneNumberPerDie) {
    // A code added to the table without a row here fails at once instead of going untested.
    ASSERT_EQ(std::size(kRanges), kDamageCodes.size());
    for (const RangeCase& c : kRanges) {
        SCOPED_TRACE(c.code);
        Dice dice;
        FighterState fighter;
        // Both start values lie outside every range, so the first roll replaces them.
        std::int32_t seenLow = 1000;
        std::int32_t seenHigh = -1000;
        // The rarest results, four equal extreme dice, come up once in 1296 rolls on average, so
        // 20000 rolls leave ample room to see both ends.
        for (int i = 0; i < 20000; ++i) {
            // A copy moved on by the expected number of draws must land on the same state, which
            // catches a draw too many as well as one too few.
            Dice expectedAfter = dice;
            for (int d = 0; d < c.draws; ++d)
                expectedAfter.draw();
            rollDamage(dice, c.code, fighter);
            ASSERT_EQ(dice.state(), expectedAfter.state());
            seenLow = std::min(seenLow, fighter.damage);
            seenHigh = std::max(seenHigh, fighter.damage);
        }
        EXPECT_EQ(seenLow, c.low);
        EXPECT_EQ(seenHigh, c.high);
    }
}

TEST(DamageCode, SumsTheDiceInDrawOrderPlusTheModifier) {
    Dice dice;
    Dice reference;
    FighterState fighter;
    rollDamage(dice, "2x(2W6-3)", fighter);
    // Each of the two blows carries its own -3.
    std::int32_t sum = -6;
    for (int d = 0; d < 4; ++d)
        sum += reference.rollDie(6) + 1;
    EXPECT_EQ(fighter.damage, sum);
}

TEST(DamageCode, TextsThatAreNoCodeDrawNothingAndKeepTheDamage) {
    // The explicit length keeps the NUL byte as a fourth character; without it the string would
    // end at "1W6" and be a real code.
    const std::string withNul("1W6\0", 4);
    for (std::string_view text :
         {std::string_view("0"), std::string_view(""), std::string_view("1w6"),
          std::string_view(" 1W6"), std::string_view("1W6 "), std::string_view("2X(2W6-3)"),
          std::string_view("2x(2W6-3))"), std::string_view("1W6+4"), std::string_view(withNul),
          std::string_view("1W")}) {
        SCOPED_TRACE(std::string(text));
        Dice dice;
        FighterState fighter;
        // A value other than zero shows that the damage is kept and not merely cleared.
        fighter.damage = 7;
        rollDamage(dice, text, fighter);
        EXPECT_EQ(fighter.damage, 7);
        EXPECT_EQ(dice.state(), Dice{}.state());
        EXPECT_EQ(findDamageCode(text), nullptr);
    }
}

// The codes' definition, matched the plain way: whole text against each code in order.
const DamageCode* findByComparingEach(std::string_view text) {
    for (const DamageCode& code : kDamageCodes) {
        if (code.text == text)
            return &code;
    }
    return nullptr;
}

// Every text of three or five bytes from the codes' own bytes and their near neighbours, and
// every one-byte change of the long code, is matched exactly as comparing with each code would.
TEST(DamageCode, MatchingAgreesWithComparingEveryCode) {
    // These 16 bytes give 4096 texts of length three and 1048576 of length five.
    const std::string_view bytes = "012345679Wx(+- \xff";
    std::string text;
    const auto check = [&text] {
        ASSERT_EQ(findDamageCode(text), findByComparingEach(text)) << '"' << text << '"';
    };
    for (std::size_t length : {3U, 5U}) {
        std::vector<std::size_t> digits(length, 0);
        text.assign(length, bytes[0]);
        for (;;) {
            check();
            std::size_t i = 0;
            // Counts like an odometer with position 0 turning fastest. From digits {15, 0, 0} the
            // first wheel reaches 16, goes back to 0 and carries, giving {0, 1, 0}.
            while (i < length && ++digits[i] == bytes.size()) {
                digits[i] = 0;
                text[i] = bytes[0];
                ++i;
            }
            // A carry out of the last position means that every text of this length has been
            // checked.
            if (i == length)
                break;
            text[i] = bytes[digits[i]];
        }
    }
    const std::string twoBlows = "2x(2W6-3)";
    for (std::size_t i = 0; i < twoBlows.size(); ++i) {
        for (char c : bytes) {
            // Starting again from the whole code keeps each text at most one byte away from it.
            text = twoBlows;
            text[i] = c;
            check();
        }
    }
}

TEST(DamageCode, FindsEveryCodeByItsWholeText) {
    for (const DamageCode& code : kDamageCodes) {
        const std::string copy(code.text);
        // Compares addresses: the lookup must return the table's own entry, found by content,
        // since the copy lives elsewhere.
        EXPECT_EQ(findDamageCode(copy), &code) << copy;
    }
}

} // namespace
} // namespace kampf
