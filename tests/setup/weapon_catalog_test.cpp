/*
 * Checks the weapon catalog row by row and the answers checkWeapon gives for an index, a strength
 * and a dexterity. Picked cases probe the edges of the index and of the minimums, one sweep uses
 * the same attributes for all rows, and a written-out copy of the list fixes captions, minimums
 * and answers. Damage codes also have to be known to the engine, and mode dialog rows and the
 * dialog table have to point at each other. A weapon's position in the list is its index, so the
 * order of rows counts.
 */
#include "setup/weapon_catalog.h"

#include "engine/damage_code.h"
#include "setup/attack_modes.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace kampf {
namespace {

using Kind = WeaponOutcomeKind;

// Folds an outcome into one line, so a single comparison covers all three fields and a failure
// shows them in full; the exact minimums for index 1 end in '1W6+1' -1.
std::string describe(const WeaponOutcome& o) {
    return std::to_string(static_cast<int>(o.kind)) + " '" + std::string(o.damageCode) + "' " +
           std::to_string(o.modeDialog);
}

// Fields that an answer does not use have fixed values: the code is empty unless the answer is
// Damage, and the dialog is -1 unless one is to open.
TEST(WeaponCheck, AnswersByIndexAndMinimums) {
    struct Case {
        const char* what;
        std::int32_t index, strength, dexterity;
        Kind kind;
        const char* code;
        int dialog;
    };
    // Built by subtraction because 2147483648 does not fit a 32-bit int, so the lowest value
    // cannot be written as a plain negated literal of that type.
    constexpr std::int32_t kMin = -2147483647 - 1;
    const Case cases[] = {
        {"exact minimums pass", 1, 61, 31, Kind::Damage, "1W6+1", -1},
        {"Stärke one below", 1, 60, 31, Kind::Refused, "", -1},
        {"Geschick one below", 1, 61, 30, Kind::Refused, "", -1},
        {"both below", 1, 0, 0, Kind::Refused, "", -1},
        {"Stärke-only row ignores Geschick", 7, 11, -100, Kind::Damage, "1W6", -1},
        {"Stärke-only row, one below", 7, 10, 100, Kind::Refused, "", -1},
        {"Geschick-only row ignores Stärke", 36, 0, 61, Kind::Damage, "1W6-1", -1},
        {"Geschick-only row ignores lowest Stärke", 36, kMin, 61, Kind::Damage, "1W6-1", -1},
        {"lowest Geschick minimum refuses 0", 0, 100, 0, Kind::Refused, "", -1},
        {"lowest Geschick minimum passes 1", 2, 0, 1, Kind::Damage, "1W6", -1},
        {"leicher Speer refuses negative", 13, 100, -5, Kind::Refused, "", -1},
        {"Keule refuses Stärke 0", 8, 0, 100, Kind::Refused, "", -1},
        {"Keule passes Stärke 1", 8, 1, kMin, Kind::Damage, "1W6-1", -1},
        {"mode dialog at its minimums", 15, 31, 21, Kind::ModeDialog, "", 3},
        {"mode dialog refused like any weapon", 15, 30, 21, Kind::Refused, "", -1},
        {"last mode dialog", 22, 31, kMin, Kind::ModeDialog, "", 8},
        {"not available, zeros", 26, 0, 0, Kind::NotAvailable, "", -1},
        {"not available, negative", 32, -5, -5, Kind::NotAvailable, "", -1},
        {"not available, lowest", 45, kMin, kMin, Kind::NotAvailable, "", -1},
        {"not available, 100", 58, 100, 100, Kind::NotAvailable, "", -1},
        {"nothing selected", -1, 100, 100, Kind::NoWeapon, "", -1},
        {"one past the list", 59, 100, 100, Kind::NoWeapon, "", -1},
        {"far past the list", 2147483647, 100, 100, Kind::NoWeapon, "", -1},
        {"far below the list", kMin, 100, 100, Kind::NoWeapon, "", -1},
        {"last row that takes a damage code", 57, 31, 81, Kind::Damage, "2W6-2", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WeaponOutcome got = checkWeapon(c.index, c.strength, c.dexterity);
        EXPECT_EQ(describe(got), describe({c.kind, c.code, c.dialog}));
    }
}

TEST(WeaponCheck, WithThePanelsInitialValuesExactlyFourRowsAreRefused) {
    // At 70 in both attributes only a minimum above 70 refuses: 91 strength for 17, 81 strength
    // for 19, and 81 dexterity for 51 and 57.
    const std::set<std::int32_t> refused{17, 19, 51, 57};
    // These rows have no minimums, so their answer is no refusal and gets a list of its own.
    const std::set<std::int32_t> notAvailable{26, 27, 30, 31, 32, 44, 45, 46, 47, 58};
    for (std::int32_t index = 0; index < 59; ++index) {
        SCOPED_TRACE(index);
        const Kind kind = checkWeapon(index, 70, 70).kind;
        if (refused.contains(index))
            EXPECT_EQ(kind, Kind::Refused);
        else if (notAvailable.contains(index))
            EXPECT_EQ(kind, Kind::NotAvailable);
        else
            EXPECT_TRUE(kind == Kind::Damage || kind == Kind::ModeDialog);
    }
}

// The text between a caption's first '(' and its last ')'.
std::string_view inParentheses(std::string_view caption) {
    // The first '(' and the last ')' keep nested parentheses whole: "Skhallanta (2x(2W6-3))"
    // yields "2x(2W6-3)".
    const auto open = caption.find('(');
    const auto close = caption.rfind(')');
    // Without both signs in this order the length below would wrap around or mean nothing, so the
    // answer is an empty view.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return {};
    return caption.substr(open + 1, close - open - 1);
}

TEST(WeaponCatalog, RowsAgreeWithTheirCaptionsAndWithTheEngine) {
    const auto rows = WeaponCatalog::entries();
    ASSERT_EQ(rows.size(), 59u);
    int damageRows = 0, dialogRows = 0, unavailableRows = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const WeaponEntry& row = rows[i];
        SCOPED_TRACE(std::string(row.caption));
        // Every minimum is one above a multiple of ten, so a typo like 60 stands out.
        for (const auto& minimum : {row.minStrength, row.minDexterity}) {
            // A minimum that is not tested holds no value and must not be dereferenced.
            if (minimum) {
                EXPECT_EQ(*minimum % 10, 1);
            }
        }
        switch (row.outcome) {
        case Kind::Damage:
            ++damageRows;
            EXPECT_EQ(row.damageCode, inParentheses(row.caption));
            EXPECT_NE(findDamageCode(row.damageCode), nullptr);
            EXPECT_EQ(row.modeDialog, -1);
            break;
        case Kind::ModeDialog:
            // The dialogs come in list order, one per multi-mode weapon.
            EXPECT_EQ(row.modeDialog, dialogRows);
            // Raised after the comparison, because the count so far is the number the next dialog
            // row has to carry: 0 for Krummsäbel, 8 for Stielhammer.
            ++dialogRows;
            EXPECT_TRUE(row.damageCode.empty());
            break;
        case Kind::NotAvailable:
            ++unavailableRows;
            EXPECT_FALSE(row.minStrength || row.minDexterity);
            EXPECT_TRUE(row.damageCode.empty());
            EXPECT_EQ(row.modeDialog, -1);
            break;
        // Refused and NoWeapon are answers of a check; a catalog row must not hold them.
        default:
            ADD_FAILURE() << "row holds an answer that is no outcome";
        }
    }
    // The three counts add up to the 59 rows, so a row moved from one kind to another shows up
    // twice.
    EXPECT_EQ(damageRows, 40);
    EXPECT_EQ(dialogRows, 9);
    EXPECT_EQ(unavailableRows, 10);
}

// Both fighters' dialogs for a weapon point at the same row, so each of the nine rows is visited
// twice.
TEST(WeaponCatalog, ModeDialogRowsPointAtTheirDialogs) {
    const auto rows = WeaponCatalog::entries();
    for (const AttackModeDialogRow& dialog : kAttackModeDialogs) {
        SCOPED_TRACE(dialog.formNumber);
        // Asserted rather than expected, since the index is used on the rows next, and a negative
        // one would turn into a huge size_t.
        ASSERT_GE(dialog.weaponIndex, 0);
        ASSERT_LT(dialog.weaponIndex, 59);
        const WeaponEntry& row = rows[static_cast<std::size_t>(dialog.weaponIndex)];
        EXPECT_EQ(row.outcome, Kind::ModeDialog);
        EXPECT_EQ(row.modeDialog, dialog.modeDialog);
        // The added " (" ends the name, so a weapon whose name merely begins alike does not pass.
        EXPECT_TRUE(row.caption.starts_with(std::string(dialog.weaponName) + " ("));
        // The caption lists the same codes as the dialog offers, though not always in order.
        std::vector<std::string> listed, offered;
        std::string_view codes = inParentheses(row.caption);
        // Each turn takes the piece before the slash and then drops it with the slash:
        // "1W6+2/1W6+1" leaves "1W6+1" after one turn.
        for (std::size_t slash; (slash = codes.find('/')) != std::string_view::npos;
             codes.remove_prefix(slash + 1))
            listed.emplace_back(codes.substr(0, slash));
        // What remains after the last slash is a code too, and the loop never adds it.
        listed.emplace_back(codes);
        for (const AttackMode& mode : dialog.modes)
            offered.emplace_back(mode.code);
        // Sorting drops the order but keeps duplicates: Glefe lists 1W6+2 twice and has to offer
        // it twice, which a set would not notice.
        std::ranges::sort(listed);
        std::ranges::sort(offered);
        EXPECT_EQ(listed, offered);
    }
}

TEST(WeaponCatalog, EveryRowHasItsCaptionMinimumsAndAnswer) {
    // Works as a marker because no minimum in the list is negative; the lowest is 1.
    constexpr std::int32_t kAny = -1; // attribute not tested
    struct Row {
        const char* caption;
        std::int32_t strength, dexterity;
        Kind outcome;
        const char* code;
    };
    // The position here is the index handed to checkWeapon, so a row put in the middle shifts the
    // ones after it, together with the numbers used in the tests above.
    const Row expected[] = {
        {"Dolch (1W6-1)", kAny, 1, Kind::Damage, "1W6-1"},
        {"Fuchtel (1W6+1)", 61, 31, Kind::Damage, "1W6+1"},
        {"Kurzschwert (1W6)", kAny, 1, Kind::Damage, "1W6"},
        {"Ochsenzunge (2W6-4)", kAny, 31, Kind::Damage, "2W6-4"},
        {"Rapier (1W6)", 11, 51, Kind::Damage, "1W6"},
        {"Krummsäbel (1W6/1W6+1)", 11, 31, Kind::ModeDialog, ""},
        {"Langschwert (1W6+1)", 21, 31, Kind::Damage, "1W6+1"},
        {"Handaxt (1W6)", 11, kAny, Kind::Damage, "1W6"},
        {"Keule (1W6-1)", 1, kAny, Kind::Damage, "1W6-1"},
        {"Kriegshammer (1W6)", 61, 11, Kind::Damage, "1W6"},
        {"Streitaxt (1W6+1)", 61, 11, Kind::Damage, "1W6+1"},
        {"Streitkolben (1W6)", 31, kAny, Kind::Damage, "1W6"},
        {"Lanze (1W6/2W6+2/3W6+3)", 61, 11, Kind::ModeDialog, ""},
        {"Speer, leicher (1W6-1)", kAny, 1, Kind::Damage, "1W6-1"},
        {"Stoßspeer (1W6/2W6/3W6)", 31, 11, Kind::ModeDialog, ""},
        {"Anderthalbhänder (1W6+2/1W6+1)", 31, 21, Kind::ModeDialog, ""},
        {"Bihänder (2W6)", 61, 31, Kind::Damage, "2W6"},
        {"Ogerhammer (4W6-3/4W6)", 91, 31, Kind::ModeDialog, ""},
        {"Schlachtbeil (1W6+3/1W6+1)", 61, 31, Kind::ModeDialog, ""},
        {"Stabkeule (2W6-2)", 81, kAny, Kind::Damage, "2W6-2"},
        {"Glefe (1W6/1W6+2/1W6+2)", 11, 61, Kind::ModeDialog, ""},
        {"Hellebarde (1W6/1W6+2/2W6-1)", 61, 61, Kind::ModeDialog, ""},
        {"Stielhammer (1W6/1W6+1/2W6)", 31, kAny, Kind::ModeDialog, ""},
        {"Kriegsflegel (2W6-1)", 61, 31, Kind::Damage, "2W6-1"},
        {"Morgenstern (1W6+2)", 61, 61, Kind::Damage, "1W6+2"},
        {"NunChaku (1W6-1)", 31, 61, Kind::Damage, "1W6-1"},
        {"Faustkampf (1W6-4)", kAny, kAny, Kind::NotAvailable, ""},
        {"Waffenloser Kampf (1W6-4)", kAny, kAny, Kind::NotAvailable, ""},
        {"Magierstab (1W6)", kAny, 31, Kind::Damage, "1W6"},
        {"Magierstecken (1W6+1)", 31, 61, Kind::Damage, "1W6+1"},
        {"Kampfstab (1W6)", kAny, kAny, Kind::NotAvailable, ""},
        {"Peitsche (1W6-3)", kAny, kAny, Kind::NotAvailable, ""},
        {"Garotte (Erwürgen)", kAny, kAny, Kind::NotAvailable, ""},
        {"Speerschleuder (1W6)", 31, 61, Kind::Damage, "1W6"},
        {"Wurfspeer (1W6-1)", 31, 21, Kind::Damage, "1W6-1"},
        {"Wurfspieß (1W6)", 61, 21, Kind::Damage, "1W6"},
        {"Wurfmesser (1W6-1)", kAny, 61, Kind::Damage, "1W6-1"},
        {"Wurfaxt (1W6)", 31, 31, Kind::Damage, "1W6"},
        {"Wurfeisen (1W6)", 61, 61, Kind::Damage, "1W6"},
        {"Wurfhammer (1W6)", 61, 31, Kind::Damage, "1W6"},
        {"Wurfkeule (1W6-1)", 31, 31, Kind::Damage, "1W6-1"},
        {"Wurfpfeil (1W6-2)", 11, 31, Kind::Damage, "1W6-2"},
        {"Wurfscheibe (1W6-2)", 61, 61, Kind::Damage, "1W6-2"},
        {"Wurfstern (1W6-3)", kAny, 61, Kind::Damage, "1W6-3"},
        {"Werfen (variabel)", kAny, kAny, Kind::NotAvailable, ""},
        {"Bola (1W6-2)", kAny, kAny, Kind::NotAvailable, ""},
        {"Lasso (-)", kAny, kAny, Kind::NotAvailable, ""},
        {"Netz (1W6-1)", kAny, kAny, Kind::NotAvailable, ""},
        {"Armbrust, leichte (1W6)", kAny, 31, Kind::Damage, "1W6"},
        {"Armrust, schwere (2W6-1)", 61, 31, Kind::Damage, "2W6-1"},
        {"Handarmbrust (1W6-1)", kAny, 31, Kind::Damage, "1W6-1"},
        {"Skhallanta (2x(2W6-3))", 21, 81, Kind::Damage, "2x(2W6-3)"},
        {"Bogen (1W6)", 31, 31, Kind::Damage, "1W6"},
        {"Kompositbogen (1W6+1)", 61, 31, Kind::Damage, "1W6+1"},
        {"Kurzbogen (1W6-1)", 11, 31, Kind::Damage, "1W6-1"},
        {"Langbogen (1W6+1)", 61, 61, Kind::Damage, "1W6+1"},
        {"Schleuder (1W6)", kAny, 61, Kind::Damage, "1W6"},
        {"Stockschleuder (2W6-2)", 31, 81, Kind::Damage, "2W6-2"},
        {"Blasrohr (Gift)", kAny, kAny, Kind::NotAvailable, ""},
    };
    const auto rows = WeaponCatalog::entries();
    ASSERT_EQ(rows.size(), std::size(expected));
    // Above the highest minimum, 91, so that only the attribute lowered on purpose can cause a
    // refusal.
    constexpr std::int32_t kHigh = 1000;
    for (std::int32_t i = 0; i < 59; ++i) {
        const Row& e = expected[i];
        SCOPED_TRACE(e.caption);
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].caption, e.caption);
        if (e.outcome == Kind::NotAvailable) {
            EXPECT_EQ(checkWeapon(i, kHigh, kHigh).kind, Kind::NotAvailable);
            continue;
        }
        // Probe the check rather than the fields: the minimums pass, one below each fails,
        // and an attribute that is not tested takes even the lowest value.
        const std::int32_t st = e.strength == kAny ? -2147483647 - 1 : e.strength;
        const std::int32_t gs = e.dexterity == kAny ? -2147483647 - 1 : e.dexterity;
        // For Rapier this passes 11 and 51; the two probes below then use 10 with 1000 and 1000
        // with 50, and both are refused.
        const WeaponOutcome passed = checkWeapon(i, st, gs);
        EXPECT_EQ(passed.kind, e.outcome);
        EXPECT_EQ(passed.damageCode, e.code);
        // Skipped when strength is not tested, since no strength could then be refused.
        if (e.strength != kAny) {
            EXPECT_EQ(checkWeapon(i, e.strength - 1, kHigh).kind, Kind::Refused);
        }
        if (e.dexterity != kAny) {
            EXPECT_EQ(checkWeapon(i, kHigh, e.dexterity - 1).kind, Kind::Refused);
        }
    }
}

} // namespace
} // namespace kampf
