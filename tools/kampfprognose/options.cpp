/*
 * Turns the command line into a ForecastOptions or into one German error message. Parser::run
 * first splits the arguments into options with their values, then takes the fight file, then the
 * other options in the order given, and only after that settles armour class, weapon and mode of
 * calculation. Values that depend on others wait as raw text in the parser's fields until then, so
 * a weapon check sees the final Stärke and Geschick wherever they stand on the line. Each step
 * returns an optional error, and the first one ends the run. The finished options carry the LP at
 * the start and the current LP separately, and a saved fight's session brought up to date with the
 * overrides.
 */
#include "tools/kampfprognose/options.h"

#include "engine/damage_code.h"
#include "engine/dice.h"
#include "fightfile/fight_file.h"
#include "forecast/exact_odds.h"
#include "forecast/weapon_comparison.h"
#include "platform/number_conversion.h"
#include "setup/apply_fighter_values.h"
#include "setup/attack_modes.h"
#include "setup/panel_fields.h"
#include "setup/weapon_catalog.h"
#include "tools/kampfprognose/simulation.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

namespace kampf {
namespace {

// The round limit for --verlauf when --rundenlimit is not given; finish picks between this and the
// next one once the mode is known.
constexpr std::int32_t kLogRoundLimit = 1000;
constexpr std::int32_t kSimulationRoundLimit = 10000;
// The count is read as a 32-bit integer before it is widened to std::uint64_t, so this limit has
// to stay within std::int32_t.
constexpr std::int32_t kMaxFights = 1000000000;
constexpr std::int32_t kMaxThreads = 256;
// Bounds --rkN only. --ruestungN stores a position in kArmourClasses and is not checked against
// it.
constexpr std::int32_t kMaxArmour = 10;
// Accepted by takeDamageCode without a lookup in the damage codes; it leaves the weapon label at
// "keine".
constexpr std::string_view kNoWeapon = "0";

// A fighter's number options, the panel's fields with their initial texts.
struct FighterNumber {
    std::string_view name;
    // A pointer to member, so the same row serves to fill in the initial value and to store the
    // option's value.
    std::int32_t FighterState::*member;
    std::int32_t initial;
};

// A new row is enough for an option to be recognised, preset and stored. "rk" is the exception:
// apply catches it before the table is searched, because it has a range.
constexpr std::array<FighterNumber, 8> kFighterNumbers{{
    {"lp", &FighterState::lp, 15},
    {"ap", &FighterState::ap, 15},
    {"angriff", &FighterState::attackValue, 10},
    {"abwehr", &FighterState::defenceValue, 10},
    {"st", &FighterState::strength, 70},
    {"gs", &FighterState::dexterity, 70},
    {"gw", &FighterState::agility, 70},
    {"rk", &FighterState::armour, 0},
}};

// Fighter options that are not plain number fields. Each needs its own branch in apply; without
// one the name passes splitFighter but ends there as an unknown option.
constexpr std::array<std::string_view, 5> kFighterTexts{"jetzt-lp", "waffe", "modus", "schaden",
                                                        "ruestung"};
// Options of the whole run that take a value. The last branch of applyGlobal reads whatever is
// left as the seed, so a new name here needs a branch of its own before it.
constexpr std::array<std::string_view, 6> kGlobalValues{"simulieren",  "seed",  "threads",
                                                        "rundenlimit", "datei", "kaempfer"};
// Options that take no value; collect refuses them when they are written with "=".
constexpr std::array<std::string_view, 6> kFlags{"help", "json",    "verlauf",
                                                 "h",    "version", "waffenvergleich"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// "--lp1" is the option "lp" of fighter 1.
struct OptionName {
    // A view into the argument's own characters, so the arguments must outlive the parsing.
    std::string_view base;
    int fighter = 0; // 0 for an option of the whole run
};

// Splits the fighter's digit off a name and accepts the rest only if it is a known fighter option:
// "lp1" gives base "lp" and fighter 1, while "lp3" and "foo1" give nothing.
std::optional<OptionName> splitFighter(std::string_view name) {
    // Two characters at least, so that a base is left once the digit is gone.
    if (name.size() < 2 || (name.back() != '1' && name.back() != '2'))
        return std::nullopt;
    const std::string_view base = name.substr(0, name.size() - 1);
    const bool known = contains(kFighterTexts, base) ||
                       std::any_of(kFighterNumbers.begin(), kFighterNumbers.end(),
                                   [base](const FighterNumber& n) { return n.name == base; });
    if (!known)
        return std::nullopt;
    // The digit is '1' or '2' here, so the subtraction gives 1 or 2 and never the 0 that marks an
    // option of the whole run.
    return OptionName{base, name.back() - '0'};
}

// One option with its value, split but not yet interpreted. The whole line is collected like this
// first, so a fight file can be taken before options that stand to its left.
struct Given {
    std::string option; // as written, without "=value"
    OptionName name;
    std::string value;
};

// Built up in place: "'" + text + "'" draws a false -Wrestrict from GCC 12 at -O3.
std::string quoted(std::string_view text) {
    std::string result(1, '\'');
    result.append(text).push_back('\'');
    return result;
}

// Umlauts and "ß" are several bytes in UTF-8 and are compared as they are.
char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length is compared first because std::equal with three iterators would otherwise read past
// the end of a shorter text. An empty prefix matches every text, which is why matchWeapon and
// takeArmourClass deal with empty input themselves.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return asciiLower(a) == asciiLower(b); });
}

// Equal length and a matching prefix together mean equal text, apart from ASCII case.
bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && startsWith(a, b);
}

// Meant for one command line: construct it, call run once, and read options only if run returned
// no error.
class Parser {
public:
    // Presets what holds without any option. A fight file or an option then writes over these
    // values, so they have to be in place before run.
    explicit Parser(unsigned defaultThreads) {
        options_.threads = defaultThreads;
        options_.seed = Dice::kStartState;
        for (FighterSetup& fighter : options_.fight.fighters)
            for (const FighterNumber& number : kFighterNumbers)
                fighter.values.*number.member = number.initial;
    }

    std::optional<OptionError> run(std::span<const std::string_view> args) {
        // Asking for help or the version is never a mistake, whatever else the line holds.
        const auto asked = [args](auto... names) {
            // Compares whole arguments at every position, so the word also counts where it would
            // otherwise have been another option's value.
            return std::any_of(args.begin(), args.end(),
                               [=](std::string_view arg) { return ((arg == names) || ...); });
        };
        options_.help = asked("--help", "-h");
        options_.version = asked("--version");
        if (options_.help || options_.version)
            return std::nullopt;
        std::vector<Given> given;
        // Looks at the form of the line only; no value is converted yet.
        if (auto error = collect(args, given))
            return error;
        // A fight file gives the values that every other option may then override.
        for (const Given& g : given)
            if (g.name.base == "datei")
                if (auto error = takeFile(g))
                    return error;
        // Goes through the options in the order given, so the last of several equal ones wins:
        // --lp1 12 --lp1 14 leaves 14.
        for (const Given& g : given)
            if (auto error = apply(g))
                return error;
        // From here on all plain values are final. Moved before the loop above, the check for
        // --rkN beside --ruestungN could miss an option still to come.
        for (int fighter = 1; fighter <= 2; ++fighter)
            if (auto error = takeArmourClass(fighter))
                return error;
        // Needs the final strength and dexterity of the fighter, which --stN and --gsN may set
        // after --waffeN on the line.
        for (int fighter = 1; fighter <= 2; ++fighter)
            if (auto error = takeWeapon(fighter))
                return error;
        // Comes last because it replaces the starting LP by the current LP and measures the exact
        // calculation against the chosen damage codes.
        return finish();
    }

    ForecastOptions options() const { return options_; }

private:
    // Until finish runs, each fighter's lp in here is the LP at the start of the fight; afterwards
    // it is the LP to calculate with.
    ForecastOptions options_;
    bool simulationAsked_ = false;
    bool verlaufAsked_ = false;
    bool comparisonAsked_ = false;
    // Kept empty when not given, so finish can refuse --kaempfer without --waffenvergleich and
    // still default to fighter 1.
    std::optional<std::int32_t> comparedFighter_;
    // Optional because the default depends on the mode, which is known only in finish.
    std::optional<std::int32_t> roundLimit_;
    // These three hold the text as written, index 0 for fighter 1; takeWeapon checks them and
    // decides between them.
    std::array<std::optional<std::string>, 2> schaden_;
    std::array<std::optional<std::string>, 2> waffe_;
    std::array<std::optional<std::string>, 2> modus_;
    // The damage code from the fight file, used only when neither --waffeN nor --schadenN is
    // given.
    std::array<std::optional<std::string>, 2> fileDamage_;
    // The weapon of the file's panel, as --waffeN would name it, when it matches the damage label.
    std::array<std::string, 2> fileWeaponLabels_;
    // Set by the option alone. Armour that came from a fight file does not count, so --ruestungN
    // may replace it.
    std::array<bool, 2> rkGiven_{};
    std::array<std::optional<std::string>, 2> ruestung_;

    // Accepts both "--lp1=12" and "--lp1 12". Flags take effect at once, while options with a
    // value are appended to given.
    std::optional<OptionError> collect(std::span<const std::string_view> args,
                                       std::vector<Given>& given) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string_view arg = args[i];
            if (arg == "-h") {
                options_.help = true;
                continue;
            }
            // A bare word lands here only when no option before it claimed it as a value; "--" by
            // itself is refused too.
            if (arg.substr(0, 2) != "--" || arg.size() == 2)
                return OptionError{"unerwartetes Argument " + quoted(arg)};
            // Splits at the first "=", so the value may contain more of them. Without one, find
            // returns npos and the next line keeps the whole argument.
            const std::size_t equals = arg.find('=');
            const std::string_view option = arg.substr(0, equals);
            const std::string_view name = option.substr(2);
            if (contains(kFlags, name)) {
                if (equals != std::string_view::npos)
                    return OptionError{std::string(option) + " erwartet keinen Wert"};
                setFlag(name);
                continue;
            }
            // Fighter 0 sends the option to applyGlobal later, unless the name turns out to belong
            // to a fighter.
            OptionName split{name, 0};
            if (!contains(kGlobalValues, name)) {
                const auto fighterOption = splitFighter(name);
                if (!fighterOption)
                    return OptionError{"unbekannte Option " + quoted(option)};
                split = *fighterOption;
            }
            std::string_view value;
            if (equals != std::string_view::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                // Steps past the value so that the loop does not read it as an option. It is taken
                // as it stands even if it begins with a dash, which leaves room for a negative
                // number as in "--jetzt-lp1 -2".
                value = args[++i];
            } else {
                return OptionError{std::string(option) + ": Wert fehlt"};
            }
            given.push_back({std::string(option), split, std::string(value)});
        }
        return std::nullopt;
    }

    // Records wishes only. Whether they exclude one another is judged in finish, so the order of
    // the flags does not matter.
    void setFlag(std::string_view name) {
        if (name == "json")
            options_.json = true;
        else if (name == "verlauf")
            verlaufAsked_ = true;
        else if (name == "waffenvergleich")
            comparisonAsked_ = true;
        else if (name == "version")
            options_.version = true;
        else
            options_.help = true;
    }

    // The window's own conversion, with its message.
    static std::optional<OptionError> integer(const Given& g, std::int32_t& out) {
        // The conversion reports bad input by throwing; here that becomes an error carrying the
        // option's name. In that case out keeps its former value.
        try {
            out = convertToInteger(g.value);
        } catch (const ConvertError& error) {
            return OptionError{g.option + ": " + error.what()};
        }
        return std::nullopt;
    }

    // Both bounds are allowed: --rk1 10 passes and --rk1 11 is an error. The number is already in
    // out when the range is tested, so a caller must not go on with it after an error.
    static std::optional<OptionError> integerIn(const Given& g, std::int32_t low, std::int32_t high,
                                                std::string_view what, std::int32_t& out) {
        if (auto error = integer(g, out))
            return error;
        if (out < low || out > high)
            return OptionError{g.option + ": " + std::string(what) + " muss zwischen " +
                               std::to_string(low) + " und " + std::to_string(high) +
                               " liegen, nicht " + std::to_string(out)};
        return std::nullopt;
    }

    std::optional<OptionError> apply(const Given& g) {
        if (g.name.fighter == 0)
            return applyGlobal(g);
        // Fighters are numbered 1 and 2, the arrays 0 and 1.
        const auto index = static_cast<std::size_t>(g.name.fighter - 1);
        FighterState& values = options_.fight.fighters[index].values;
        // Has to come before the table search below, which would store any integer without a range
        // check.
        if (g.name.base == "rk") {
            rkGiven_[index] = true;
            return integerIn(g, 0, kMaxArmour, "Der Rüstungsschutz", values.armour);
        }
        if (g.name.base == "ruestung") {
            ruestung_[index] = g.value;
            return std::nullopt;
        }
        if (g.name.base == "jetzt-lp") {
            std::int32_t lp = 0;
            if (auto error = integer(g, lp))
                return error;
            // Stored beside the LP from --lpN rather than over it, because the result keeps both;
            // finish brings them together.
            options_.currentLp[index] = lp;
            return std::nullopt;
        }
        if (g.name.base == "schaden") {
            schaden_[index] = g.value;
            return std::nullopt;
        }
        if (g.name.base == "waffe") {
            waffe_[index] = g.value;
            return std::nullopt;
        }
        if (g.name.base == "modus") {
            modus_[index] = g.value;
            return std::nullopt;
        }
        // What is left are the plain number fields: "st", for example, finds the row whose member
        // is strength.
        for (const FighterNumber& number : kFighterNumbers)
            if (number.name == g.name.base)
                return integer(g, values.*number.member);
        return OptionError{"unbekannte Option " + quoted(g.option)};
    }

    // Both fighters of a saved fight: their values as the fight holds them, the LP the fight
    // began with beside the current LP, and the weapons of the damage labels.
    std::optional<OptionError> takeFile(const Given& g) {
        // Read straight into one string: a long fight's file is megabytes, and every copy of
        // it counts against the memory a round costs.
        std::ifstream in(g.value, std::ios::binary);
        std::string text;
        try {
            if (in)
                text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } catch (const std::ios_base::failure&) { // a folder, for one
            // Drops what had been read before the failure, so a partial text is not parsed but
            // reported by the check below.
            text.clear();
        }
        // A file that cannot be opened leaves the text empty, so it gets the same message as an
        // empty one.
        if (text.empty() || in.bad())
            return OptionError{g.option + ": " + quoted(g.value) + " lässt sich nicht lesen"};
        auto result = readFightFile(text);
        if (const auto* error = std::get_if<FightFileError>(&result))
            return OptionError{g.option + ": " + quoted(g.value) + ": " + error->message};
        const SavedFight& saved = std::get<SavedFight>(result);
        // Pointers to members let one loop treat the session's two named fighters by index.
        const std::array<FighterState CombatSession::*, 2> fighters{&CombatSession::fighter1,
                                                                    &CombatSession::fighter2};
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            FighterState& values = options_.fight.fighters[i].values;
            values = saved.session.*fighters[i];
            // The saved state holds the LP as they are now. They go to currentLp, and the lines
            // below put the starting LP in their place.
            options_.currentLp[i] = values.lp;
            // The state before the first round gives the starting LP. A fighter who began with 15
            // and now has 9 ends up with lp 15 and currentLp 9; without any rounds both are the
            // same.
            if (!saved.history.empty())
                values.lp = (saved.history.rounds().front().before.*fighters[i]).lp;
            fileDamage_[i] = saved.panels[i].damageText;
            fileWeaponLabels_[i] = weaponOfPanel(saved.panels[i], static_cast<int>(i) + 1);
        }
        // The next round is the one the window would play: the fight as it stands and the
        // generator where the file left it, unless --seed says otherwise.
        options_.fileRounds = saved.history;
        options_.roundsPlayed = saved.session.roundCount;
        // Its two fighters are written again in finish, so that overriding options reach it; the
        // rest of the session goes on as saved.
        options_.startSession = saved.session;
        // The file is taken before the other options are applied, so a --seed on the same line
        // replaces this.
        options_.seed = saved.diceState;
        return std::nullopt;
    }

    // The panel's selected weapon (with its chosen mode) when it is what gave the damage
    // label its code; empty when the selection changed after the take-over.
    static std::string weaponOfPanel(const SavedPanel& panel, int fighter) {
        const std::span<const WeaponEntry> weapons = WeaponCatalog::entries();
        // The index comes from the file, so one that is absent, negative or beyond the catalog
        // counts as no match instead of being used.
        if (!panel.weaponIndex || *panel.weaponIndex < 0 ||
            static_cast<std::size_t>(*panel.weaponIndex) >= weapons.size())
            return {};
        const WeaponEntry& weapon = weapons[static_cast<std::size_t>(*panel.weaponIndex)];
        // Only an equal code ties the selected weapon to the damage label; with a different code
        // the caption would name the wrong weapon.
        if (weapon.outcome == WeaponOutcomeKind::Damage && weapon.damageCode == panel.damageText)
            return std::string(weapon.caption);
        if (weapon.outcome != WeaponOutcomeKind::ModeDialog)
            return {};
        const AttackModeDialogRow& dialog = attackModeDialog(fighter, weapon.modeDialog);
        // The panel keeps a choice for each mode dialog, so the weapon's own dialog selects which
        // one applies.
        const auto chosen = panel.modeChoices[static_cast<std::size_t>(weapon.modeDialog)];
        if (!chosen || *chosen < 0 || static_cast<std::size_t>(*chosen) >= dialog.modes.size())
            return {};
        const AttackMode& mode = dialog.modes[static_cast<std::size_t>(*chosen)];
        if (mode.code != panel.damageText)
            return {};
        // Has the same form as the label takeMode builds, so a weapon reads alike from the file
        // and from the options.
        return std::string(dialog.weaponName) + ", " + std::string(mode.caption);
    }

    // An item of the armour-class list, whole or as a unique start, like a weapon's name.
    std::optional<OptionError> takeArmourClass(int fighter) {
        const auto index = static_cast<std::size_t>(fighter - 1);
        const std::string n = std::to_string(fighter);
        if (!ruestung_[index])
            return std::nullopt;
        if (rkGiven_[index])
            return OptionError{"--ruestung" + n + " und --rk" + n + " schließen einander aus"};
        const std::string& wanted = *ruestung_[index];
        std::vector<std::size_t> found;
        // An empty name ends the loop before its first step and is then reported as no armour
        // class, since it would otherwise match every item.
        for (std::size_t i = 0; i < kArmourClasses.size() && !wanted.empty(); ++i) {
            if (sameText(kArmourClasses[i], wanted)) {
                // A whole match discards the partial ones found so far, so an item that is also
                // the start of a longer one can still be chosen.
                found = {i};
                break;
            }
            if (startsWith(kArmourClasses[i], wanted))
                found.push_back(i);
        }
        std::string items;
        for (const std::string_view item : kArmourClasses)
            items += (items.empty() ? "" : ", ") + std::string(item);
        // Nothing found and several found share one message that differs only in its middle and
        // lists every class.
        if (found.size() != 1)
            return OptionError{"--ruestung" + n + ": " + quoted(wanted) +
                               (found.empty() ? " ist keine Rüstklasse" : " ist mehrdeutig") +
                               "; möglich sind " + items};
        // The position in the list is the armour value, so the order of kArmourClasses must not
        // change: "Kettenrüstung", RK 3 in the help text, has to be its fourth item.
        options_.fight.fighters[index].values.armour = static_cast<std::int32_t>(found.front());
        return std::nullopt;
    }

    std::optional<OptionError> applyGlobal(const Given& g) {
        const std::string_view name = g.name.base;
        std::int32_t value = 0;
        if (name == "datei")
            return std::nullopt; // taken before all others
        if (name == "simulieren") {
            if (auto error = integerIn(g, 1, kMaxFights, "Die Zahl der Kämpfe", value))
                return error;
            // The range check has ruled out negative numbers, so the change to an unsigned type
            // keeps the value.
            options_.fights = static_cast<std::uint64_t>(value);
            simulationAsked_ = true;
        } else if (name == "threads") {
            if (auto error = integerIn(g, 1, kMaxThreads, "Die Zahl der Threads", value))
                return error;
            options_.threads = static_cast<unsigned>(value);
        } else if (name == "kaempfer") {
            if (auto error = integerIn(g, 1, 2, "Der Kämpfer", value))
                return error;
            comparedFighter_ = value;
        } else if (name == "rundenlimit") {
            if (auto error = integerIn(g, 1, kMaxRoundLimit, "Das Rundenlimit", value))
                return error;
            roundLimit_ = value;
        } else {
            // The seed may use all 64 bits, more than the integer conversion of the other options
            // holds. std::from_chars takes no sign or leading space here and stops at the first
            // character that does not fit.
            const auto [end, error] =
                std::from_chars(g.value.data(), g.value.data() + g.value.size(), options_.seed);
            // The end must be the end of the text, or "12x" would pass as 12.
            if (g.value.empty() || error != std::errc{} || end != g.value.data() + g.value.size())
                return OptionError{g.option + ": " + quoted(g.value) +
                                   " ist kein gültiger Startwert (0 bis " +
                                   std::to_string(std::numeric_limits<std::uint64_t>::max()) + ")"};
        }
        return std::nullopt;
    }

    // Picks the source of the damage code: a listed weapon first, then a code given directly, then
    // the one from the file. With none of them the setup's damage text stays as it is.
    std::optional<OptionError> takeWeapon(int fighter) {
        const auto index = static_cast<std::size_t>(fighter - 1);
        const std::string n = std::to_string(fighter);
        // Stands for an unarmed fighter until one of the steps below names a weapon.
        options_.weaponLabels[index] = "keine";
        if (waffe_[index] && schaden_[index])
            return OptionError{"--waffe" + n + " und --schaden" + n + " schließen einander aus"};
        if (waffe_[index])
            return takeListedWeapon(fighter, *waffe_[index]);
        // Reached only without --waffeN, so --modusN is refused even when the weapon comes from a
        // fight file.
        if (modus_[index])
            return OptionError{"--modus" + n +
                               " gilt nur für eine Waffe mit mehreren Angriffsarten (--waffe" + n +
                               ")"};
        if (schaden_[index])
            return takeDamageCode(fighter, *schaden_[index]);
        if (fileDamage_[index]) {
            auto error = takeDamageCode(fighter, *fileDamage_[index]);
            // takeDamageCode has just set the bare code as label; the weapon's name replaces it
            // when the file's panel still matches that code.
            if (!error && !fileWeaponLabels_[index].empty())
                options_.weaponLabels[index] = fileWeaponLabels_[index];
            return error;
        }
        return std::nullopt;
    }

    std::optional<OptionError> takeDamageCode(int fighter, const std::string& text) {
        const auto index = static_cast<std::size_t>(fighter - 1);
        if (text != kNoWeapon && findDamageCode(text) == nullptr) {
            std::string codes;
            // Each code brings its own comma because the list in the message starts with "0".
            for (const DamageCode& code : kDamageCodes)
                codes += ", " + std::string(code.text);
            return OptionError{"--schaden" + std::to_string(fighter) + ": " + quoted(text) +
                               " ist kein Schadenscode; möglich sind " + std::string(kNoWeapon) +
                               " (keine Waffe)" + codes};
        }
        options_.fight.fighters[index].damageText = text;
        // For "0" the label stays "keine", as takeWeapon set it.
        if (text != kNoWeapon)
            options_.weaponLabels[index] = text;
        return std::nullopt;
    }

    // Taken as the window takes a weapon over: the list entry goes through the weapon check
    // with the fighter's Stärke and Geschick, and a weapon with several attack modes needs
    // one of them, as its dialog asks.
    std::optional<OptionError> takeListedWeapon(int fighter, std::string_view name) {
        const auto index = static_cast<std::size_t>(fighter - 1);
        const std::string option = "--waffe" + std::to_string(fighter);
        const std::span<const WeaponEntry> weapons = WeaponCatalog::entries();
        // Gives positions in the catalog, not entries, because the weapon check below asks for the
        // position.
        std::vector<std::size_t> found = matchWeapon(weapons, name);
        if (found.empty())
            return OptionError{option + ": keine Waffe heißt " + quoted(name) + " oder beginnt so"};
        if (found.size() > 1) {
            std::string list;
            for (const std::size_t i : found)
                list += (list.empty() ? "" : ", ") + std::string(weapons[i].caption);
            return OptionError{option + ": " + quoted(name) + " ist mehrdeutig: " + list};
        }
        const WeaponEntry& weapon = weapons[found.front()];
        const FighterState& values = options_.fight.fighters[index].values;
        // Uses the values after all overrides, so --st1 can decide whether --waffe1 is allowed.
        const WeaponOutcome outcome = checkWeapon(static_cast<std::int32_t>(found.front()),
                                                  values.strength, values.dexterity);
        const std::string head = option + ": " + std::string(weapon.caption) + ": ";
        switch (outcome.kind) {
        // These three kinds give no damage code. The reason is asked for with the same position
        // and values as the check, so that it fits the outcome.
        case WeaponOutcomeKind::NoWeapon:
        case WeaponOutcomeKind::NotAvailable:
        case WeaponOutcomeKind::Refused:
            return OptionError{head + refusalReason(static_cast<std::int32_t>(found.front()),
                                                    values.strength, values.dexterity)};
        case WeaponOutcomeKind::Damage:
            // An attack mode that could have no effect is refused rather than ignored.
            if (modus_[index])
                return OptionError{"--modus" + std::to_string(fighter) +
                                   " gilt nur für eine Waffe mit mehreren Angriffsarten"};
            options_.fight.fighters[index].damageText = std::string(outcome.damageCode);
            options_.weaponLabels[index] = std::string(weapon.caption);
            return std::nullopt;
        case WeaponOutcomeKind::ModeDialog:
            // The one kind that goes on past the switch, since its damage code depends on the mode
            // still to be chosen.
            break;
        }
        return takeMode(fighter, weapon, attackModeDialog(fighter, outcome.modeDialog));
    }

    std::optional<OptionError> takeMode(int fighter, const WeaponEntry& weapon,
                                        const AttackModeDialogRow& dialog) {
        const auto index = static_cast<std::size_t>(fighter - 1);
        const std::string option = "--modus" + std::to_string(fighter);
        // Built before any check because all the errors below list the possible modes.
        std::string choices;
        for (const AttackMode& mode : dialog.modes)
            choices += (choices.empty() ? "" : ", ") + std::string(mode.caption);
        if (!modus_[index])
            return OptionError{
                "--waffe" + std::to_string(fighter) + ": " + std::string(weapon.caption) +
                " hat mehrere Angriffsarten; bitte mit " + option + " eine wählen: " + choices};
        const std::string& wanted = *modus_[index];
        // A code, a whole caption or its words before the code, else the start of captions.
        std::vector<const AttackMode*> found;
        // Where a caption has no " (", find returns npos and substr keeps the whole caption, so
        // the last comparison then equals the one before it.
        for (const AttackMode& mode : dialog.modes)
            if (mode.code == wanted || sameText(mode.caption, wanted) ||
                sameText(mode.caption.substr(0, mode.caption.find(" (")), wanted))
                found.push_back(&mode);
        // Starts of captions count only when nothing matched in full, so a complete name is not
        // made ambiguous by a longer one.
        if (found.empty())
            for (const AttackMode& mode : dialog.modes)
                if (startsWith(mode.caption, wanted))
                    found.push_back(&mode);
        if (found.empty())
            return OptionError{option + ": " + quoted(wanted) + " ist keine Angriffsart von " +
                               std::string(dialog.weaponName) + "; möglich sind " + choices};
        // Two modes with the same code (the Glefe's) come to the same thing.
        const bool oneCode = std::all_of(found.begin(), found.end(), [&](const AttackMode* m) {
            // Ambiguity is judged by the code, as that is all the fight uses; several hits with
            // one code are accepted.
            return m->code == found.front()->code;
        });
        if (!oneCode)
            return OptionError{option + ": " + quoted(wanted) + " ist mehrdeutig; möglich sind " +
                               choices};
        // Where several modes share the code, the first in the dialog's order also supplies the
        // caption for the label.
        options_.fight.fighters[index].damageText = std::string(found.front()->code);
        options_.weaponLabels[index] =
            std::string(dialog.weaponName) + ", " + std::string(found.front()->caption);
        return std::nullopt;
    }

    // A whole caption, the weapon's name before its codes, or else the one caption that
    // begins with the text; letters compared without regard to ASCII case.
    static std::vector<std::size_t> matchWeapon(std::span<const WeaponEntry> weapons,
                                                std::string_view name) {
        std::vector<std::size_t> found;
        if (name.empty())
            return found;
        // The whole list is searched for full names before any start of a name counts, so a short
        // name that begins longer ones is still found alone. The first full match in list order
        // wins.
        for (std::size_t i = 0; i < weapons.size(); ++i) {
            const std::string_view caption = weapons[i].caption;
            const std::string_view bare = caption.substr(0, caption.find(" ("));
            if (sameText(caption, name) || sameText(bare, name))
                return {i};
        }
        // May return several positions; takeListedWeapon then reports them all as ambiguous.
        for (std::size_t i = 0; i < weapons.size(); ++i)
            if (startsWith(weapons[i].caption, name))
                found.push_back(i);
        return found;
    }

    // What keeps the asked-for exact odds out of reach: of the fight, or of the fight with any
    // weapon that the comparison puts into the fighter's hand.
    ExactOddsLimit comparisonLimit() const {
        // Relies on finish having set the mode, the compared fighter and the current LP already.
        if (options_.mode != ForecastMode::WeaponComparison)
            return exactOddsLimit(options_.fight);
        const FighterState& values =
            options_.fight.fighters[static_cast<std::size_t>(options_.comparedFighter - 1)].values;
        // Only weapons the fighter may carry with these values are considered, so a refused weapon
        // cannot rule out the comparison.
        return WeaponComparison(options_.fight, options_.comparedFighter)
            .limit(
                weaponChoices(options_.comparedFighter, values.strength, values.dexterity).allowed);
    }

    // Checks the wishes against each other, fixes the mode and its defaults, and puts the current
    // LP in place. The order counts: the round limit needs the mode, and the last check needs the
    // final fighters.
    std::optional<OptionError> finish() {
        if (simulationAsked_ && verlaufAsked_)
            return OptionError{"--verlauf und --simulieren schließen einander aus"};
        // --simulieren and --verlauf together were refused above, so the message can name the one
        // that is set.
        if (comparisonAsked_ && (simulationAsked_ || verlaufAsked_))
            return OptionError{std::string("--waffenvergleich und ") +
                               (verlaufAsked_ ? "--verlauf" : "--simulieren") +
                               " schließen einander aus"};
        if (comparedFighter_ && !comparisonAsked_)
            return OptionError{"--kaempfer gilt nur mit --waffenvergleich"};
        // With none of the three given, the mode keeps the value it has in a fresh
        // ForecastOptions.
        if (verlaufAsked_)
            options_.mode = ForecastMode::Log;
        else if (simulationAsked_)
            options_.mode = ForecastMode::Simulation;
        else if (comparisonAsked_)
            options_.mode = ForecastMode::WeaponComparison;
        options_.comparedFighter = comparedFighter_.value_or(1);
        options_.roundLimit = roundLimit_.value_or(
            options_.mode == ForecastMode::Log ? kLogRoundLimit : kSimulationRoundLimit);
        const bool exact =
            options_.mode == ForecastMode::Odds || options_.mode == ForecastMode::WeaponComparison;
        for (std::size_t i = 0; i < 2; ++i) {
            FighterState& values = options_.fight.fighters[i].values;
            // Saves the starting LP before the next step overwrites them: with --lp1 15
            // --jetzt-lp1 8, enteredLp holds 15 and the fight is calculated with 8.
            options_.enteredLp[i] = values.lp;
            if (options_.currentLp[i])
                values.lp = *options_.currentLp[i];
            // Carries the overrides and current LP into the saved session. Without this a
            // continued fight would start from the file's values and ignore options such as
            // --angriff1.
            if (options_.startSession)
                (i == 0 ? options_.startSession->fighter1 : options_.startSession->fighter2) =
                    values;
            // Tests the LP the calculation will start from, so --lp1 may lie outside the range as
            // long as --jetzt-lp1 is inside it.
            if (exact && (values.lp < kMinExactLp || values.lp > kMaxExactLp)) {
                // Names the option that the offending LP belong to, the current ones if there are
                // any; i + 1 is the fighter's number.
                const std::string option =
                    (options_.currentLp[i] ? "--jetzt-lp" : "--lp") + std::to_string(i + 1);
                return OptionError{option + ": die exakte Rechnung geht für LP von " +
                                   std::to_string(kMinExactLp) + " bis " +
                                   std::to_string(kMaxExactLp) + ", nicht " +
                                   std::to_string(values.lp) + " (--simulieren geht immer)"};
            }
        }
        // Comes after the loop so that the fight holds its final values. Only the loss limit is
        // reported here, as the loop has already dealt with the LP range.
        if (exact && comparisonLimit() == ExactOddsLimit::Loss)
            return OptionError{"die exakte Rechnung geht nur, solange ein Treffer höchstens " +
                               std::to_string(kMaxExactLoss) +
                               " LP kostet; Schaden und RK aus --datei erlauben mehr "
                               "(--simulieren geht immer)"};
        return std::nullopt;
    }
};

} // namespace

// The returned options hold little more than the presets and the two flags when help or the
// version was asked for, because run then stops before it reads anything else.
std::variant<ForecastOptions, OptionError>
parseForecastOptions(std::span<const std::string_view> args, unsigned defaultThreads) {
    Parser parser(defaultThreads);
    if (auto error = parser.run(args))
        return *error;
    return parser.options();
}

bool exactOddsPossible(const FightSetup& fight) {
    return exactOddsLimit(fight) == ExactOddsLimit::None;
}

// The defaults and limits in this text are typed by hand. A change to kFighterNumbers, kMaxArmour
// or the two round limits has to be repeated here.
std::string_view forecastHelp() {
    return R"(Aufruf: kampfprognose [Optionen]

Berechnet die genauen Aussichten eines Kampfes zwischen Kämpfer 1 und Kämpfer 2,
prüft sie auf Wunsch durch Simulation oder spielt einen Kampf Runde für Runde vor.

Werte je Kämpfer (N = 1 oder 2; ohne Angabe gilt, was ein unberührtes Feld zeigt):
  --lpN ZAHL           Lebenspunkte (15)
  --apN ZAHL           Ausdauerpunkte (15)
  --angriffN ZAHL      Erfolgswert Angriff (10)
  --abwehrN ZAHL       Erfolgswert Abwehr (10)
  --stN ZAHL           Stärke (70)
  --gsN ZAHL           Geschick (70)
  --gwN ZAHL           Gewandheit (70)
  --rkN ZAHL           Rüstungsschutz, 0 bis 10 (0)
  --ruestungN NAME     statt --rkN eine Rüstklasse aus der Liste, ganz oder als
                       eindeutiger Anfang, z. B. "Kettenrüstung" (RK 3)
  --waffeN NAME        Waffe aus der Waffenliste, ganz oder als eindeutiger Anfang,
                       z. B. "Langschwert"; geprüft wird wie bei "Werte übernehmen"
  --modusN ART         Angriffsart einer Waffe mit mehreren, als Beschriftung,
                       Anfang davon oder Code, z. B. "zweihändig" oder 1W6+2
  --schadenN CODE      statt einer Waffe direkt ein Schadenscode, z. B. 1W6+1 oder
                       2x(2W6-3); 0 = keine Waffe (ohne Angabe)
  --jetzt-lpN ZAHL     aktuelle Lebenspunkte, um mitten im Kampf zu fragen
  --datei KAMPF.kampf  beide Kämpfer aus einem gespeicherten Kampf: Werte, Waffen,
                       LP zu Beginn und jetzt; weitere Optionen ändern einzelne Werte;
                       --verlauf spielt ab der nächsten Runde mit den Würfeln der Datei

Was berechnet wird:
  (ohne)               genaue Wahrscheinlichkeiten und Rundenverteilung
  --simulieren N       zusätzlich N ganze Kämpfe simulieren, mit 95-%-Intervallen
  --verlauf            einen Kampf Runde für Runde zeigen
  --waffenvergleich    genaue Aussichten mit jeder Waffe (und Angriffsart), die
                       Kämpfer 1 tragen darf, beste zuerst; abgelehnte mit Grund
  --kaempfer N         mit --waffenvergleich: die Waffen von Kämpfer N (1)

Weitere Optionen:
  --seed ZAHL          Startzustand des Zufallsgenerators (ohne: der feste Start
                       des Programms, mit --datei der Stand der Datei)
  --threads N          Zahl der Threads für --simulieren (ohne: alle Kerne)
  --rundenlimit N      Abbruch eines Kampfes nach N Runden (Verlauf 1000,
                       Simulation 10000)
  --json               Ausgabe als JSON für Skripte
  --help, -h           diese Hilfe
  --version            Versionsnummer zeigen

Werte können als --lp1 12 oder --lp1=12 angegeben werden.
Exit-Status: 0 bei Erfolg, 2 bei falscher Eingabe.
)";
}

} // namespace kampf
