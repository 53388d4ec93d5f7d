// The sentence of each attack outcome, from fights that the attack rule itself played.
#include "engine/attack_sentence.h"

#include "engine/round.h"

#include <gtest/gtest.h>

namespace kampf {
namespace {

// One row of the table below: attackTotal and damage belong to fighter 1, defenceTotal and armour
// to fighter 2, and the last member is the whole sentence expected for fighter 1's attack.
struct SentenceCase {
    const char* name;
    std::int32_t attackTotal;
    std::int32_t damage;
    std::int32_t defenceTotal;
    std::int32_t armour;
    const char* fighter1Sentence;
};

// Fighter 1 attacks with these totals; fighter 2's attack always misses (total 20).
const SentenceCase kCases[] = {
    {"miss", 20, 5, 3, 0, "Kämpfer 1 greift an: daneben (20 ist nicht über 20)"},
    {"parry", 25, 4, 25, 1,
     "Kämpfer 1 greift an: pariert (25 ist nicht über Abwehr 25): Kämpfer 2 verliert 4 AP"},
    {"parry without damage", 25, 0, 30, 1,
     "Kämpfer 1 greift an: pariert (25 ist nicht über Abwehr 30): Kämpfer 2 kein Verlust"},
    {"hit", 21, 5, 12, 2,
     "Kämpfer 1 greift an: Treffer (21 über Abwehr 12), Schaden 5 gegen RK 2: Kämpfer 2 "
     "verliert 5 AP und 3 LP"},
    {"hit without LP loss", 22, 3, 12, 3,
     "Kämpfer 1 greift an: Treffer (22 über Abwehr 12), Schaden 3 gegen RK 3: Kämpfer 2 "
     "verliert 3 AP"},
    {"hit with no damage at all", 22, -1, 12, 3,
     "Kämpfer 1 greift an: Treffer (22 über Abwehr 12), Schaden -1 gegen RK 3: Kämpfer 2 "
     "kein Verlust"},
};

TEST(AttackSentence, SaysEachOutcomeAsTheAttackRulePlayedIt) {
    for (const SentenceCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CombatSession before;
        // The values go in by position: LP, AP, attack and defence value, attack and defence
        // total, three attributes, armour, damage and the two rolls. A field moved in FighterState
        // would silently shift them.
        before.fighter1 = {15, 15, 0, 0, c.attackTotal, 10, 0, 0, 0, 0, c.damage, 0, 0};
        before.fighter2 = {15, 15, 0, 0, 20, c.defenceTotal, 0, 0, 0, c.armour, 0, 0, 0};
        CombatSession after = before;
        // The caller takes the armour off first. In the "hit" row 5 - 2 = 3 is passed, so fighter
        // 2 loses 3 LP but the full 5 AP.
        applyAttack(after.fighter1, after.fighter2, c.damage - c.armour);
        // A total of 20 misses although fighter 1's defence total is only 10, so the net damage of
        // 0 plays no part.
        applyAttack(after.fighter2, after.fighter1, 0);

        const auto sentences = roundSentences(before, after);
        EXPECT_EQ(sentences[0], c.fighter1Sentence);
        EXPECT_EQ(sentences[1], "Kämpfer 2 greift an: daneben (20 ist nicht über 20)");
    }
}

TEST(AttackSentence, NamesFighterTwoAsTheAttackerOfTheSecondSentence) {
    CombatSession before;
    before.fighter1 = {9, 9, 0, 0, 5, 10, 0, 0, 0, 1, 0, 0, 0};
    before.fighter2 = {9, 9, 0, 0, 23, 10, 0, 0, 0, 0, 6, 0, 0};
    CombatSession after = before;
    // Only this attack is played. Fighter 1's total of 5 would miss and change nothing, so the
    // pair of sessions is still that of a full round.
    applyAttack(after.fighter2, after.fighter1, 5);
    EXPECT_EQ(roundSentences(before, after)[1],
              "Kämpfer 2 greift an: Treffer (23 über Abwehr 10), Schaden 6 gegen RK 1: Kämpfer 1 "
              "verliert 6 AP und 5 LP");
}

} // namespace
} // namespace kampf
