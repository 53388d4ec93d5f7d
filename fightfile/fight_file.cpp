/*
 * Turns a saved fight into JSON text and reads such text back. Writing builds the panels and the
 * current fight as a JSON document, then sets the separately built text of the rounds in place of
 * its empty last list. Reading parses the text, then checks and converts it field by field; the
 * first thing that does not fit is thrown as a Fault, which the public read function turns into an
 * error message. Both directions walk the rounds with a Known that follows the fight, the
 * generator and the damage codes. They must advance it alike: the writer puts in a state where the
 * reader could not work out the next round's start by itself.
 */
#include "fightfile/fight_file.h"

#include "engine/damage_code.h"
#include "engine/round.h"
#include "engine/round_report.h"
#include "fightfile/strict_json.h"
#include "roster/roster.h"
#include "setup/attack_modes.h"
#include "setup/weapon_catalog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>

namespace kampf {
namespace {

using namespace strict_json;

// A line edit holds at most this many UTF-16 units; a longer text would come back cut short.
constexpr std::size_t kMaxFieldLength = 32767;

// The order is that of SavedPanel::numberTexts: key i belongs to text i, in panelJson as well as
// in readPanel.
constexpr std::array<std::string_view, 7> kFieldKeys{"lp", "ap", "angriff", "abwehr",
                                                     "st", "gs", "gw"};

// Pairs a JSON key with a member, so that stateJson and readState go through one table and cannot
// disagree about a key.
struct StateField {
    std::string_view key;
    std::int32_t FighterState::*member;
};

// A key added here is written and also demanded by readState, so files saved without it would no
// longer load.
constexpr std::array<StateField, 13> kStateFields{{
    {"lp", &FighterState::lp},
    {"ap", &FighterState::ap},
    {"angriff", &FighterState::attackValue},
    {"abwehr", &FighterState::defenceValue},
    {"angriffGesamt", &FighterState::attackTotal},
    {"abwehrGesamt", &FighterState::defenceTotal},
    {"st", &FighterState::strength},
    {"gs", &FighterState::dexterity},
    {"gw", &FighterState::agility},
    {"rk", &FighterState::armour},
    {"schaden", &FighterState::damage},
    {"angriffGewuerfelt", &FighterState::attackRoll},
    {"abwehrGewuerfelt", &FighterState::defenceRoll},
}};

// The same pairing for the numbers of the session that lie outside the two fighter states.
struct SessionNumber {
    std::string_view key;
    std::int32_t CombatSession::*member;
};

// readSession lists these keys once more for its check of the object's keys; both lists have to
// change together.
constexpr std::array<SessionNumber, 3> kSessionNumbers{{
    {"runde", &CombatSession::roundCount},
    {"nettoschadenAn1", &CombatSession::netDamageTo1},
    {"nettoschadenAn2", &CombatSession::netDamageTo2},
}};

// Position i stands for fighter i + 1, the number that panelJson and readPanel get.
constexpr std::array<std::string_view, 2> kPanelKeys{"kaempfer1", "kaempfer2"};
// Choices are saved counted from 0, so a file may hold 0 to 6 here, or null for no choice.
constexpr std::int32_t kArmourClassCount = 7;
// Likewise counted from 0: 0 to 10, or null.
constexpr std::int32_t kProtectionCount = 11;

// The dialog numbers 0..8 in the order of the weapon list, each named by its window title.
const AttackModeDialogRow& modeDialog(int fighterNumber, std::size_t number) {
    return attackModeDialog(fighterNumber, static_cast<int>(number));
}

// ---- writing

Json stateJson(const FighterState& fighter) {
    Json json = Json::object();
    for (const StateField& field : kStateFields)
        json[std::string(field.key)] = fighter.*field.member;
    return json;
}

// Used for the current fight, for kept states and for both ends of a whole round; readSession is
// its counterpart.
Json sessionJson(const CombatSession& session) {
    Json json = Json::object();
    json["kaempfer1"] = stateJson(session.fighter1);
    json["kaempfer2"] = stateJson(session.fighter2);
    for (const SessionNumber& number : kSessionNumbers)
        json[std::string(number.key)] = session.*number.member;
    return json;
}

// Leaves out the fighter's name, because whether a file has that key depends on both panels;
// writeFightFile adds it. The weapon is written by its caption and not by its place, so a
// reordered weapon list does not change what a file means. The two armour choices are written as
// plain places and do depend on their order.
Json panelJson(const SavedPanel& panel, int fighterNumber) {
    Json fields = Json::object();
    for (std::size_t i = 0; i < kFieldKeys.size(); ++i)
        fields[std::string(kFieldKeys[i])] = panel.numberTexts[i];
    Json json = Json::object();
    json["felder"] = fields;
    json["waffe"] =
        panel.weaponIndex
            ? Json(std::string(
                  WeaponCatalog::entries()[static_cast<std::size_t>(*panel.weaponIndex)].caption))
            : Json(nullptr);
    json["ruestklasse"] = optionalNumber(panel.armourClassIndex);
    json["ruestungsschutz"] = optionalNumber(panel.protectionIndex);
    json["altenativ"] = panel.alternative;
    json["schadenscode"] = panel.damageText;
    Json modes = Json::object();
    // Choices are held from 0 and written from 1: the top mode, 0, becomes 1, and readModes takes
    // the 1 off again.
    for (std::size_t i = 0; i < panel.modeChoices.size(); ++i)
        modes[std::string(modeDialog(fighterNumber, i).weaponName)] =
            optionalNumber(panel.modeChoices[i], 1); // counted from 1, top to bottom
    json["angriffsarten"] = modes;
    return json;
}

// One name is enough: then both panels get a name key, with null for the fighter who has none.
bool named(const SavedFight& fight) {
    return !fight.panels[0].fighterName.empty() || !fight.panels[1].fighterName.empty();
}

// What a reader of the rounds knows at a point of the list: the fight, and, unless an old
// round came just before, the generator and the damage codes for the next round.
struct Known {
    // The fight as the last entry left it, which is where the next round starts.
    CombatSession session;
    // Empty after a round kept whole, since such an entry holds the generator before the round but
    // not after it.
    std::optional<std::uint64_t> dice;
    // Set and emptied together with `dice`. The codes carry over from round to round until a kept
    // state brings others.
    std::optional<std::array<std::int8_t, 2>> codes;
    // The round results came from replaying a round, so what is kept after it is checked
    // against them; a kept state between changes none of them and passes them on.
    bool replayed = false;
};

// Whether two states agree in what only a round changes: the round count, the rolls, the
// totals, the damage and the net damage. A take-over or a chosen mode never touches them, so a
// state kept after a round must agree with the round's own.
bool sameRoundResults(const CombatSession& a, const CombatSession& b) {
    // LP and AP are not compared, although a round can lower them: they may also be changed
    // between rounds, so a difference there proves nothing.
    const auto fighter = [](const FighterState& x, const FighterState& y) {
        return x.attackTotal == y.attackTotal && x.defenceTotal == y.defenceTotal &&
               x.damage == y.damage && x.attackRoll == y.attackRoll &&
               x.defenceRoll == y.defenceRoll;
    };
    return a.roundCount == b.roundCount && a.netDamageTo1 == b.netDamageTo1 &&
           a.netDamageTo2 == b.netDamageTo2 && fighter(a.fighter1, b.fighter1) &&
           fighter(a.fighter2, b.fighter2);
}

// Writes the codes as texts, so a file does not depend on the order of kDamageCodes. A -1 becomes
// "0", which readCodes turns back into -1.
Json codesJson(const std::array<std::int8_t, 2>& codes) {
    return Json::array(
        {std::string(damageCodeText(codes[0])), std::string(damageCodeText(codes[1]))});
}

// A kept state: the fight, the generator and the damage codes of the next round.
Json stateEntry(const CombatSession& session, std::uint64_t dice,
                const std::array<std::int8_t, 2>& codes) {
    Json json = Json::object();
    json["stand"] = sessionJson(session);
    json["zufall"] = std::to_string(dice);
    json["schadenscodes"] = codesJson(codes);
    return json;
}

// A round whose roll is not known, kept whole as version 1 kept every round.
Json fullRoundEntry(const PlayedRound& round) {
    // Neither the roll nor the state of the generator afterwards is written. The round therefore
    // comes back with an unknown roll, and replaysToItself sends it here again at the next save.
    Json played = Json::object();
    played["vorher"] = sessionJson(round.before);
    played["zufallVorher"] = std::to_string(round.diceBefore);
    played["nachher"] = sessionJson(round.after);
    return played;
}

// -1, a text that is no code, stands for no dice. Other values are used as a place in kDamageCodes
// without a check.
std::int32_t diceOfCode(std::int8_t code) {
    return code < 0 ? 0 : kDamageCodes[static_cast<std::size_t>(code)].dice;
}

// "Z 4 | 2 3 | 13 7 20 1": the source, then fighter 1's damage dice, fighter 2's ("-" for
// none) and the four W20.
void appendRoundText(std::string& out, const RoundDraw& draw) {
    // The faces are taken as the codes demand, without a look at draw.count; the caller must have
    // made sure that the two agree, as replaysToItself does.
    out += draw.source == RollSource::Table ? 'T' : 'Z';
    // Runs on across the three groups, because the faces lie in one flat list. With one die for
    // fighter 1 and two for fighter 2, face 0 is the first group, faces 1 and 2 the second and
    // faces 3 to 6 the W20.
    std::size_t face = 0;
    const std::array<std::size_t, 3> groups{static_cast<std::size_t>(diceOfCode(draw.codes[0])),
                                            static_cast<std::size_t>(diceOfCode(draw.codes[1])), 4};
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (g > 0)
            out += " |";
        // Without dice the group still gets its mark, as in "Z - | 2 3 | 13 7 20 1"; readRoundText
        // insists on it.
        if (groups[g] == 0)
            out += " -";
        for (std::size_t i = 0; i < groups[g]; ++i, ++face) {
            const unsigned value = draw.faces[face]; // 1 to 20
            out += ' ';
            // Two digits are enough for a W20: 13 gives '1' and '3', while 7 gives just '7', since
            // readRoundText refuses a leading zero.
            if (value >= 10)
                out += static_cast<char>('0' + value / 10);
            out += static_cast<char>('0' + value % 10);
        }
    }
}

// Whether a round is kept by its roll: the roll is known, fits its codes, and replays from
// the state before to the state after (anything else is kept whole, never lost).
bool replaysToItself(const PlayedRound& round, std::uint64_t& diceAfter) {
    // The number of faces must be exactly what the codes ask for, for instance 1 + 2 + 4 = 7,
    // because appendRoundText relies on it and the text holds no count of its own.
    if (!round.draw.known() ||
        round.draw.count != diceOfCode(round.draw.codes[0]) + diceOfCode(round.draw.codes[1]) + 4)
        return false;
    // The trial runs on a copy of the fight and a generator of its own, so the round and the
    // history stay as they are.
    CombatSession session = round.before;
    Dice dice(round.diceBefore);
    // The whole fight is compared, LP and AP included, because the reader will have nothing but
    // the replay to rebuild `after` from.
    if (!replayRound(session, dice, round.draw) || !(session == round.after))
        return false;
    // Set only on success; the caller must not use it after a false. A table round leaves the
    // generator alone, so there it equals diceBefore.
    diceAfter = dice.state();
    return true;
}

void appendEntry(std::string& out, const Json& entry) {
    // Bytes that are not valid UTF-8 are replaced instead of making the dump throw.
    std::string text = entry.dump(2, ' ', false, Json::error_handler_t::replace);
    std::string indented;
    indented.reserve(text.size() + 64);
    for (const char c : text) {
        // A line break inside a string is escaped in the dump, so each '\n' met here belongs to
        // the layout and can be followed by the extra indent without changing a value.
        indented += c;
        if (c == '\n')
            indented += "    ";
    }
    out += "    ";
    out += indented;
}

// The rounds as the text of a JSON array, indented as the rest of the file. Written by hand:
// a long fight has many thousands of rounds, and one short line each is quick to build.
std::string roundsText(const SavedFight& fight) {
    const FightHistory& rounds = fight.history;
    // From here on there is at least one round, so `known` is certain to be set once the loop is
    // done.
    if (rounds.empty())
        return "[]";
    std::string out = "[\n";
    // A rough guess at the length that merely spares reallocations; longer entries let the string
    // grow as usual.
    out.reserve(rounds.size() * 32 + 64);
    std::optional<Known> known;
    bool first = true;
    // Puts the comma before an entry and not after it, so none is left behind the last one,
    // whichever branch wrote it.
    const auto separate = [&] {
        if (!first)
            out += ",\n";
        first = false;
    };
    for (auto it = rounds.begin(); it != rounds.end();) {
        // A copy is needed: the iterator holds a single round of its own, which the step below
        // replaces with the next one.
        const PlayedRound round = *it;
        // Stepping on early makes the next round's start readable while this one is written, which
        // is why the loop head has no step.
        ++it;
        // The state that follows the round; should it disagree with what the round did (which
        // nothing here does), the round is kept whole, so that the file still reads.
        const CombatSession& next = it != rounds.end() ? it->before : fight.session;
        std::uint64_t diceAfter = 0;
        if (!replaysToItself(round, diceAfter) || !sameRoundResults(round.after, next)) {
            separate();
            appendEntry(out, fullRoundEntry(round));
            // Generator and codes are unknown now, as they will be to the reader. If the next
            // round is kept by its roll, the comparison below fails on the empty values and a
            // state is written in front of it.
            known = Known{round.after, std::nullopt, std::nullopt, false};
            continue;
        }
        if (!known || !(known->session == round.before) || known->dice != round.diceBefore ||
            known->codes != round.draw.codes) {
            // Needed before the first round kept by its roll, after a whole round, and wherever
            // the fight, the generator or a damage code changed between two rounds. Rounds that
            // follow straight on need none, which leaves one short line for each.
            separate();
            appendEntry(out, stateEntry(round.before, round.diceBefore, round.draw.codes));
        }
        separate();
        out += "    \"";
        appendRoundText(out, round.draw);
        out += '"';
        // The same step that readRounds takes after a replayed round; if the two differed, states
        // would be missing or needless.
        known = Known{round.after, diceAfter, round.draw.codes, true};
    }
    // The fight as it stands now, when something other than a round changed it last.
    if (!(known->session == fight.session) || known->dice != fight.diceState) {
        // This also happens whenever the last round was kept whole, since the generator after it
        // is unknown. No later round tells the codes, so they come from the damage labels of the
        // panels.
        separate();
        appendEntry(out, stateEntry(fight.session, fight.diceState,
                                    {damageCodeIndex(fight.panels[0].damageText),
                                     damageCodeIndex(fight.panels[1].damageText)}));
    }
    // The two blanks match the depth of the list in the document that writeFightFile dumps.
    out += "\n  ]";
    return out;
}

// ---- reading

std::int32_t int32(const Json& json, const std::string& path) {
    // A whole number beyond 64 bits arrives as a floating-point number.
    if (json.is_number_float() && std::abs(json.get<double>()) > 2147483648.0)
        fail(path, "liegt außerhalb von -2147483648 bis 2147483647");
    // A number in floating-point form is refused even when its value is whole, so 2.0 fails here
    // while 2 passes.
    if (!json.is_number_integer())
        fail(path, "muss eine ganze Zahl sein");
    constexpr auto low = std::numeric_limits<std::int32_t>::min();
    constexpr auto high = std::numeric_limits<std::int32_t>::max();
    // The parser keeps numbers without a minus as unsigned, and these must be compared as such:
    // 18446744073709551615 taken as a signed 64-bit number would be -1 and pass for a good value.
    const bool inRange = json.is_number_unsigned()
                             ? json.get<std::uint64_t>() <= high
                             : json.get<std::int64_t>() >= low && json.get<std::int64_t>() <= high;
    if (!inRange)
        fail(path, "liegt außerhalb von -2147483648 bis 2147483647");
    return static_cast<std::int32_t>(json.get<std::int64_t>());
}

// nullopt for null, else a whole number from `low` to `high`.
std::optional<std::int32_t> optionalIn(const Json& json, const std::string& path, std::int32_t low,
                                       std::int32_t high) {
    // Has to come first, because int32 refuses null.
    if (json.is_null())
        return std::nullopt;
    const std::int32_t value = int32(json, path);
    if (value < low || value > high)
        fail(path, "muss leer (null) oder eine Zahl von " + std::to_string(low) + " bis " +
                       std::to_string(high) + " sein, nicht " + std::to_string(value));
    return value;
}

// The conversion skips no blanks and takes no sign, and it reports a number beyond 64 bits as an
// error. Comparing `stop` with the end refuses anything behind the digits, as in "12a".
std::uint64_t diceState(const Json& json, const std::string& path) {
    const std::string& digits = text(json, path);
    std::uint64_t state = 0;
    const char* end = digits.data() + digits.size();
    // "0" is fine, but "007" is not.
    const auto [stop, error] = std::from_chars(digits.data(), end, state);
    // Only the plain form, so that writing it again gives the same text.
    const bool plain = !digits.empty() && (digits == "0" || digits.front() != '0');
    if (error != std::errc{} || stop != end || !plain)
        fail(path, "muss den Zustand des Zufallsgenerators als Dezimalzahl von 0 bis " +
                       std::to_string(std::numeric_limits<std::uint64_t>::max()) +
                       " in Anführungszeichen enthalten");
    return state;
}

// What the round line can read: the start text, or a round's line with its number.
bool isRoundLine(std::string_view line) {
    if (line == kRoundLineAtStart)
        return true;
    constexpr std::string_view start = "Es ist die ";
    constexpr std::string_view end = " Runde des Kampfes";
    if (line.size() <= start.size() + end.size() || !line.starts_with(start) ||
        !line.ends_with(end))
        return false;
    // The length check above leaves at least one character between the two parts. Without it the
    // parts could overlap in a short line, and the subtraction would wrap around to a huge length.
    const std::string_view digits =
        line.substr(start.size(), line.size() - start.size() - end.size());
    // Negative numbers are allowed, since the round count wraps around in 32 bits.
    std::int32_t number = 0;
    const auto [stop, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc{} || stop != digits.data() + digits.size())
        return false;
    // The number is sent through the report and the result compared with the line. "Es ist die 007
    // Runde des Kampfes" reads as 7, comes back with "7" and is refused.
    CombatSession session;
    session.roundCount = number;
    return RoundReport(session).roundLine() == line; // the canonical form only
}

FighterState readState(const Json& json, const std::string& path) {
    // The permitted keys are taken from the table the loop below reads by, so the check and the
    // reading cannot drift apart.
    std::array<std::string_view, kStateFields.size()> keys{};
    std::transform(kStateFields.begin(), kStateFields.end(), keys.begin(),
                   [](const StateField& field) { return field.key; });
    object(json, path, keys);
    FighterState fighter;
    for (const StateField& field : kStateFields)
        fighter.*field.member = int32(json.at(std::string(field.key)), child(path, field.key));
    return fighter;
}

CombatSession readSession(const Json& json, const std::string& path) {
    object(json, path,
           std::array<std::string_view, 5>{"kaempfer1", "kaempfer2", "runde", "nettoschadenAn1",
                                           "nettoschadenAn2"});
    CombatSession session;
    session.fighter1 = readState(json.at("kaempfer1"), child(path, "kaempfer1"));
    session.fighter2 = readState(json.at("kaempfer2"), child(path, "kaempfer2"));
    for (const SessionNumber& number : kSessionNumbers)
        session.*number.member = int32(json.at(std::string(number.key)), child(path, number.key));
    return session;
}

// Turns the caption back into a place in the weapon list; the first entry with that caption is
// taken.
std::optional<std::int32_t> readWeapon(const Json& json, const std::string& path) {
    if (json.is_null())
        return std::nullopt;
    const std::string& caption = text(json, path);
    const auto weapons = WeaponCatalog::entries();
    const auto found = std::find_if(weapons.begin(), weapons.end(),
                                    [&](const WeaponEntry& w) { return w.caption == caption; });
    if (found == weapons.end())
        fail(path, "nennt mit " + inQuotes(caption) + " keine Waffe der Waffenliste");
    return static_cast<std::int32_t>(found - weapons.begin());
}

std::array<std::optional<std::int32_t>, 9> readModes(const Json& json, const std::string& path,
                                                     int fighterNumber) {
    // The names come from the same dialogs as in panelJson, so a renamed weapon changes the keys
    // in both directions at once.
    std::array<std::string, 9> names;
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = std::string(modeDialog(fighterNumber, i).weaponName);
    object(json, path, names);
    std::array<std::optional<std::int32_t>, 9> modes;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The upper limit differs from weapon to weapon: it is the number of modes its dialog
        // offers.
        const auto count = static_cast<std::int32_t>(modeDialog(fighterNumber, i).modes.size());
        const auto mode = optionalIn(json.at(names[i]), child(path, names[i]), 1, count);
        if (mode)
            modes[i] = *mode - 1;
    }
    return modes;
}

// null for none, else a name exactly as the roster keeps it.
std::string readName(const Json& json, const std::string& path) {
    // The empty text is what `named` and writeFightFile take as no name, so null survives a round
    // trip.
    if (json.is_null())
        return {};
    const std::string& name = text(json, path);
    const auto clean = cleanFighterName(name);
    if (const auto* error = std::get_if<RosterError>(&clean))
        fail(path, "muss leer (null) oder ein Name der Kämpferliste sein: " + error->message);
    if (std::get<std::string>(clean) != name)
        fail(path, "muss einen Namen ohne Leerraum davor und danach enthalten");
    return name;
}

SavedPanel readPanel(const Json& json, const std::string& path, int fighterNumber,
                     std::int32_t version) {
    // "name" must stay last: files before version 3 are checked against the first seven keys
    // alone.
    constexpr std::array<std::string_view, 8> kKeys{"felder",          "waffe",     "ruestklasse",
                                                    "ruestungsschutz", "altenativ", "schadenscode",
                                                    "angriffsarten",   "name"};
    // Only version 3 names the fighters.
    const std::size_t keyCount = version >= 3 ? kKeys.size() : kKeys.size() - 1;
    object(json, path, std::span(kKeys.data(), keyCount));
    SavedPanel panel;
    if (version >= 3)
        panel.fighterName = readName(json.at("name"), child(path, "name"));
    const std::string fieldsPath = child(path, "felder");
    const Json& fields = object(json.at("felder"), fieldsPath, kFieldKeys);
    for (std::size_t i = 0; i < kFieldKeys.size(); ++i) {
        const std::string fieldPath = child(fieldsPath, kFieldKeys[i]);
        // The text is kept as typed and not read as a number; only its length is limited. That is
        // counted in UTF-16 units, not in the bytes of the string.
        panel.numberTexts[i] = text(fields.at(std::string(kFieldKeys[i])), fieldPath);
        if (utf16Length(panel.numberTexts[i]) > kMaxFieldLength)
            fail(fieldPath, "ist länger als die 32767 Zeichen, die ein Feld fasst");
    }
    panel.weaponIndex = readWeapon(json.at("waffe"), child(path, "waffe"));
    panel.armourClassIndex =
        optionalIn(json.at("ruestklasse"), child(path, "ruestklasse"), 0, kArmourClassCount - 1);
    panel.protectionIndex = optionalIn(json.at("ruestungsschutz"), child(path, "ruestungsschutz"),
                                       0, kProtectionCount - 1);
    if (!json.at("altenativ").is_boolean())
        fail(child(path, "altenativ"), "muss true oder false sein");
    panel.alternative = json.at("altenativ").get<bool>();
    // A damage label only ever holds "0" or a code; nothing else can come from the window.
    panel.damageText = text(json.at("schadenscode"), child(path, "schadenscode"));
    if (panel.damageText != "0" && findDamageCode(panel.damageText) == nullptr)
        fail(child(path, "schadenscode"),
             "muss 0 oder ein Schadenscode wie 1W6+1 sein, nicht " + inQuotes(panel.damageText));
    panel.modeChoices =
        readModes(json.at("angriffsarten"), child(path, "angriffsarten"), fighterNumber);
    return panel;
}

// Names the round that starts from `before`: with 4 rounds counted it is "Runde 5". The sum goes
// through unsigned, so 2147483647 turns into -2147483648 without undefined behaviour, as the count
// itself does.
std::string roundName(const CombatSession& before) {
    CombatSession after = before;
    after.roundCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(before.roundCount) + 1);
    return "Runde " + std::to_string(after.roundCount);
}

// Gives the round's number as well as the path, because the place in the list is not the number of
// the round: kept states take places too.
[[noreturn]] void failRound(const std::string& path, const CombatSession& before,
                            std::string_view what) {
    throw Fault{roundName(before) + " (Feld " + inQuotes(path) + ") " + std::string(what) + "."};
}

std::array<std::int8_t, 2> readCodes(const Json& json, const std::string& path) {
    if (!json.is_array() || json.size() != 2)
        fail(path, "muss eine Liste mit den Schadenscodes der beiden Kämpfer sein");
    std::array<std::int8_t, 2> codes{};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string itemPath = path + "[" + std::to_string(i) + "]";
        const std::string& code = text(json[i], itemPath);
        // -1 comes back for "0" and for nonsense alike, so the check below needs the text itself
        // to tell them apart.
        codes[i] = damageCodeIndex(code);
        if (code != "0" && codes[i] < 0)
            fail(itemPath, "muss 0 oder ein Schadenscode wie 1W6+1 sein, nicht " + inQuotes(code));
    }
    return codes;
}

// Reads "Z 4 | 2 3 | 13 7 20 1" for a round whose codes are `codes`. Only the form the writer
// gives is accepted, so that writing the round again gives the same text.
RoundDraw readRoundText(const std::string& line, const std::string& path,
                        const CombatSession& before, const std::array<std::int8_t, 2>& codes) {
    // `count` starts at 0 and grows with each face read, so at the end it fits the codes by
    // construction.
    RoundDraw draw;
    draw.codes = codes;
    if (line.empty() || (line[0] != 'Z' && line[0] != 'T'))
        failRound(path, before,
                  "muss mit Z (Zufallsgenerator) oder T (Tisch) beginnen, gefolgt von den Würfen");
    draw.source = line[0] == 'T' ? RollSource::Table : RollSource::Generator;
    // How many faces to expect follows from the codes, not from the text. With at most 4 damage
    // dice per fighter the sum is at most 12, which is the size of `faces`.
    const std::array<std::int32_t, 3> counts{diceOfCode(codes[0]), diceOfCode(codes[1]), 4};
    const std::array<std::int32_t, 3> sides{6, 6, 20};
    std::string_view rest = std::string_view(line).substr(1);
    for (std::size_t g = 0; g < counts.size(); ++g) {
        if (g > 0) {
            if (!rest.starts_with(" |"))
                failRound(path, before,
                          "muss die Würfe von Kämpfer 1, Kämpfer 2 und die W20 mit | trennen");
            rest.remove_prefix(2);
        }
        // After the "-" the loop below runs zero times, and the next group starts at its " |".
        if (counts[g] == 0) {
            if (!rest.starts_with(" -"))
                failRound(path, before,
                          "muss für einen Kämpfer ohne Schadenscode - statt Schadenswürfeln "
                          "enthalten");
            rest.remove_prefix(2);
        }
        for (std::int32_t i = 0; i < counts[g]; ++i) {
            std::int32_t face = 0;
            // Skips the blank that must stand before a face. The pointer is read only after a
            // number was found there, so it is not followed when the text has ended.
            const char* start = rest.data() + 1;
            // Exactly one blank is accepted, since the conversion skips none itself. A minus sign
            // is read, but the result is then below 1 and refused, and "04" fails on its leading
            // zero.
            const auto [end, error] =
                rest.starts_with(' ') ? std::from_chars(start, rest.data() + rest.size(), face)
                                      : std::from_chars_result{start, std::errc::invalid_argument};
            if (error != std::errc{} || face < 1 || face > sides[g] || *start == '0')
                failRound(path, before,
                          g < 2 ? "braucht für jeden W6 des Schadenscodes eine Zahl von 1 bis 6"
                                : "braucht vier W20 mit Zahlen von 1 bis 20");
            draw.faces[draw.count++] = static_cast<std::uint8_t>(face);
            // Goes on right behind the digits: " 13 7" becomes " 7". A stray character, as in
            // "13a", is left in front and fails at the next face, separator or end.
            rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        }
    }
    // Even a single blank at the end is refused.
    if (!rest.empty())
        failRound(path, before, "hat mehr Würfe, als die Runde braucht");
    return draw;
}

// The empty draw has count 0, which marks the roll as unknown.
PlayedRound readFullRound(const Json& json, const std::string& path) {
    object(json, path, std::array<std::string_view, 3>{"vorher", "zufallVorher", "nachher"});
    return {readSession(json.at("vorher"), child(path, "vorher")),
            diceState(json.at("zufallVorher"), child(path, "zufallVorher")),
            readSession(json.at("nachher"), child(path, "nachher")),
            {},
            {}};
}

// The rounds of a file of version `version`: in version 1 every round is kept whole; in
// version 2 a round is its roll, replayed from the state kept before it.
FightHistory readRounds(const Json& json, const std::string& path, std::int32_t version,
                        const CombatSession& now, std::uint64_t diceNow) {
    if (!json.is_array())
        fail(path, "muss eine Liste sein");
    FightHistory history;
    std::optional<Known> known;
    for (std::size_t i = 0; i < json.size(); ++i) {
        // Counts list entries from 0, states included, so this path leads to the place in the
        // file.
        const std::string entryPath = path + "[" + std::to_string(i) + "]";
        const Json& entry = json[i];
        if (version == 1 || (entry.is_object() && entry.contains("vorher"))) {
            const PlayedRound round = readFullRound(entry, entryPath);
            if (known && known->replayed && !sameRoundResults(known->session, round.before))
                throw Fault{roundName(history.back().before) +
                            " führt beim Nachspielen zu einem anderen Kampf, als die Datei im "
                            "Feld " +
                            inQuotes(child(entryPath, "vorher")) + " festhält."};
            // Taken as the file gives it, with no replay, since there is no roll to replay.
            history.record(round);
            // With `replayed` false the next entry's round results are not compared with this
            // round's, and without generator and codes a round given as text cannot follow
            // directly.
            known = Known{round.after, std::nullopt, std::nullopt, false};
            continue;
        }
        if (entry.is_object()) {
            object(entry, entryPath,
                   std::array<std::string_view, 3>{"stand", "zufall", "schadenscodes"});
            // `replayed` is handed on, so several states in a row are all held to the results of
            // the round before them. It becomes true only once a round has been recorded, which is
            // why the error below may call history.back().
            Known state{readSession(entry.at("stand"), child(entryPath, "stand")),
                        diceState(entry.at("zufall"), child(entryPath, "zufall")),
                        readCodes(entry.at("schadenscodes"), child(entryPath, "schadenscodes")),
                        known && known->replayed};
            // Only a round counts the rounds.
            if (known && state.session.roundCount != known->session.roundCount)
                fail(child(entryPath, "stand.runde"),
                     "muss die Zahl der Runden davor sein, " +
                         std::to_string(known->session.roundCount));
            if (known && known->replayed && !sameRoundResults(known->session, state.session))
                throw Fault{roundName(history.back().before) +
                            " führt beim Nachspielen zu einem anderen Kampf, als die Datei im "
                            "Feld " +
                            inQuotes(entryPath) + " festhält."};
            // From here the state's own values count, so LP, AP and other things a round does not
            // settle may differ from where the last round ended.
            known = state;
            continue;
        }
        if (!entry.is_string())
            fail(entryPath, "muss eine Runde wie \"Z 4 | 2 3 | 13 7 20 1\" oder ein Stand sein");
        // Catches a round that opens the list and one that comes straight after a round kept
        // whole.
        if (!known || !known->dice || !known->codes)
            fail(entryPath, "folgt keinem gespeicherten Stand, von dem aus die Runde spielt");
        // `after` begins as a copy of the start, and the replay then plays the round on it in
        // place.
        PlayedRound round{known->session, *known->dice, known->session, {}, {}};
        round.draw = readRoundText(entry.get_ref<const std::string&>(), entryPath, round.before,
                                   *known->codes);
        // A generator set to the state before this round. Since the state is carried from round to
        // round, a wrong face is noticed at its own round and not somewhere later.
        Dice dice(round.diceBefore);
        if (!replayRound(round.after, dice, round.draw))
            failRound(entryPath, round.before,
                      "hat Würfe, die der Zufallsgenerator an dieser Stelle nicht gibt");
        // Reached only after a successful replay; a failed one leaves `after` unspecified, but
        // failRound has thrown by then.
        history.record(round);
        // The codes stay in force for the next round. After a table round the generator's state is
        // the one from before.
        known = Known{round.after, dice.state(), known->codes, true};
    }
    // Version 1 keeps no generator between rounds, so its fight is written back as a state
    // after the last round, and only a round counts the rounds.
    if (version == 1 && known && now.roundCount != known->session.roundCount)
        fail("kampf.runde",
             "muss die Zahl der Runden sein, die " +
                 inQuotes(path + "[" + std::to_string(json.size() - 1) + "].nachher.runde") +
                 " nennt, " + std::to_string(known->session.roundCount));
    // The fight the rounds lead to must be the one the file keeps.
    if (version > 1 && known &&
        (!(known->session == now) || (known->dice && *known->dice != diceNow))) {
        // A list may hold states and no round at all; the message then names the round that would
        // come next. The generator was compared only where it is known, so a whole round at the
        // end is judged by its fight alone.
        const CombatSession before = history.empty() ? known->session : history.back().before;
        throw Fault{roundName(before) +
                    " führt beim Nachspielen zu einem anderen Kampf, als die Datei unter " +
                    inQuotes("kampf") + " und " + inQuotes("zufall") + " festhält."};
    }
    return history;
}

SavedFight readFight(const Json& json) {
    object(json, "",
           std::array<std::string_view, 8>{"format", "version", "kaempfer1", "kaempfer2", "kampf",
                                           "zufall", "rundenzeileVorDemKampf", "runden"});
    // The type is tested first, because fetching a string from another kind of value would throw
    // an exception of the JSON library and not a Fault.
    if (!json.at("format").is_string() || json.at("format").get<std::string>() != kFightFileFormat)
        fail("format", "muss " + inQuotes(kFightFileFormat) + " lauten");
    const std::int32_t version = int32(json.at("version"), "version");
    if (version < kOldestFightFileVersion || version > kFightFileVersion)
        throw Fault{"Die Datei hat die Formatversion " + std::to_string(version) +
                    "; dieses Programm liest die Versionen " +
                    std::to_string(kOldestFightFileVersion) + " bis " +
                    std::to_string(kFightFileVersion) + "." +
                    (version > kFightFileVersion
                         ? " Sie wurde mit einer neueren Ausgabe des Kampfgenerators gespeichert, "
                           "die sie öffnen kann."
                         : "")};
    SavedFight fight;
    for (std::size_t i = 0; i < kPanelKeys.size(); ++i)
        fight.panels[i] = readPanel(json.at(std::string(kPanelKeys[i])), std::string(kPanelKeys[i]),
                                    static_cast<int>(i) + 1, version);
    // The fight and the generator must be read before the rounds, since readRounds checks that the
    // rounds lead to exactly these.
    fight.session = readSession(json.at("kampf"), "kampf");
    fight.diceState = diceState(json.at("zufall"), "zufall");
    fight.roundLineBeforeFight = text(json.at("rundenzeileVorDemKampf"), "rundenzeileVorDemKampf");
    if (!isRoundLine(fight.roundLineBeforeFight))
        fail("rundenzeileVorDemKampf", "ist keine Rundenzeile wie " + inQuotes(kRoundLineAtStart));
    fight.history =
        readRounds(json.at("runden"), "runden", version, fight.session, fight.diceState);
    return fight;
}

} // namespace

std::string writeFightFile(const SavedFight& fight) {
    Json json = Json::object();
    json["format"] = kFightFileFormat;
    // The version and the name keys depend on this one value: readPanel decides by the version
    // whether a panel has a name, so a mismatch would give a file that cannot be read back.
    const bool withNames = named(fight);
    json["version"] = withNames ? kFightFileVersion : kUnnamedFightFileVersion;
    for (std::size_t i = 0; i < kPanelKeys.size(); ++i) {
        Json panel = panelJson(fight.panels[i], static_cast<int>(i) + 1);
        if (withNames)
            panel["name"] = fight.panels[i].fighterName.empty() ? Json(nullptr)
                                                                : Json(fight.panels[i].fighterName);
        json[std::string(kPanelKeys[i])] = std::move(panel);
    }
    json["kampf"] = sessionJson(fight.session);
    // A string, so that tools reading numbers as doubles cannot round it.
    json["zufall"] = std::to_string(fight.diceState);
    json["rundenzeileVorDemKampf"] = fight.roundLineBeforeFight;
    // Has to be the last key added, and Json has to keep the keys in the order they were added;
    // sorted by name, "zufall" would stand at the end instead.
    json["runden"] = Json::array();
    std::string text = json.dump(2, ' ', false, Json::error_handler_t::replace);
    // The empty list stands last; the rounds take its place.
    constexpr std::string_view kEmptyEnd = "[]\n}";
    // The document ends in "[]", a line break and "}", four characters. The position is therefore
    // the length less 4, and replacing 2 characters swaps the brackets and leaves the closing
    // brace.
    text.replace(text.size() - kEmptyEnd.size(), 2, roundsText(fight));
    return text + "\n";
}

std::variant<SavedFight, FightFileError> readFightFile(std::string_view text) {
    Json json;
    try {
        // Parsing is kept apart from reading, so an error of syntax gets its own message with the
        // byte where it occurred.
        json = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        // This handler must come before the general one, which would catch a parse error too but
        // has no position to offer.
        return FightFileError{"Die Datei ist kein gültiges JSON (Fehler bei Byte " +
                              std::to_string(error.byte) + ")."};
    } catch (const Json::exception&) {
        return FightFileError{"Die Datei ist kein gültiges JSON."};
    }
    try {
        // Only a Fault is turned into a message here, so a reader has to check that a value is
        // present and of the right type before it takes it.
        return readFight(json);
    } catch (const Fault& fault) {
        return FightFileError{fault.message};
    }
}

} // namespace kampf
