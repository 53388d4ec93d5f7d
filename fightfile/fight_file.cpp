#include "fightfile/fight_file.h"

#include "engine/damage_code.h"
#include "engine/round_report.h"
#include "setup/attack_modes.h"
#include "setup/weapon_catalog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace kampf {
namespace {

using Json = nlohmann::ordered_json;

// A line edit holds at most this many UTF-16 units; a longer text would come back cut short.
constexpr std::size_t kMaxFieldLength = 32767;

constexpr std::array<std::string_view, 7> kFieldKeys{"lp", "ap", "angriff", "abwehr",
                                                     "st", "gs", "gw"};

struct StateField {
    std::string_view key;
    std::int32_t FighterState::*member;
};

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

struct SessionNumber {
    std::string_view key;
    std::int32_t CombatSession::*member;
};

constexpr std::array<SessionNumber, 3> kSessionNumbers{{
    {"runde", &CombatSession::roundCount},
    {"nettoschadenAn1", &CombatSession::netDamageTo1},
    {"nettoschadenAn2", &CombatSession::netDamageTo2},
}};

constexpr std::array<std::string_view, 2> kPanelKeys{"kaempfer1", "kaempfer2"};
constexpr std::int32_t kArmourClassCount = 7;
constexpr std::int32_t kProtectionCount = 11;

// The dialog numbers 0..8 in the order of the weapon list, each named by its window title.
const AttackModeDialogRow& modeDialog(int fighterNumber, std::size_t number) {
    return attackModeDialog(fighterNumber, static_cast<int>(number));
}

std::string inQuotes(std::string_view text) {
    return "„" + std::string(text) + "“";
}

// ---- writing

Json optionalNumber(const std::optional<std::int32_t>& value, std::int32_t offset = 0) {
    return value ? Json(*value + offset) : Json(nullptr);
}

Json stateJson(const FighterState& fighter) {
    Json json = Json::object();
    for (const StateField& field : kStateFields)
        json[std::string(field.key)] = fighter.*field.member;
    return json;
}

Json sessionJson(const CombatSession& session) {
    Json json = Json::object();
    json["kaempfer1"] = stateJson(session.fighter1);
    json["kaempfer2"] = stateJson(session.fighter2);
    for (const SessionNumber& number : kSessionNumbers)
        json[std::string(number.key)] = session.*number.member;
    return json;
}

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
    for (std::size_t i = 0; i < panel.modeChoices.size(); ++i)
        modes[std::string(modeDialog(fighterNumber, i).weaponName)] =
            optionalNumber(panel.modeChoices[i], 1); // counted from 1, top to bottom
    json["angriffsarten"] = modes;
    return json;
}

// ---- reading

// Thrown inside the reader only; readFightFile turns it into a FightFileError.
struct Fault {
    std::string message;
};

[[noreturn]] void fail(const std::string& path, std::string_view what) {
    throw Fault{"Das Feld " + inQuotes(path) + " " + std::string(what) + "."};
}

std::string child(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// An object with exactly the keys `keys`: none missing, none unknown.
template <typename Keys>
const Json& object(const Json& json, const std::string& path, const Keys& keys) {
    if (!json.is_object()) {
        if (path.empty())
            throw Fault{"Die Datei enthält kein JSON-Objekt."};
        fail(path, "muss ein Objekt sein");
    }
    for (const auto& key : keys)
        if (!json.contains(std::string(key)))
            throw Fault{"Das Feld " + inQuotes(child(path, key)) + " fehlt."};
    for (const auto& item : json.items())
        if (std::find(std::begin(keys), std::end(keys), item.key()) == std::end(keys))
            throw Fault{"Das Feld " + inQuotes(child(path, item.key())) +
                        " kennt dieses Programm nicht."};
    return json;
}

std::int32_t int32(const Json& json, const std::string& path) {
    // A whole number beyond 64 bits arrives as a floating-point number.
    if (json.is_number_float() && std::abs(json.get<double>()) > 2147483648.0)
        fail(path, "liegt außerhalb von -2147483648 bis 2147483647");
    if (!json.is_number_integer())
        fail(path, "muss eine ganze Zahl sein");
    constexpr auto low = std::numeric_limits<std::int32_t>::min();
    constexpr auto high = std::numeric_limits<std::int32_t>::max();
    const bool inRange = json.is_number_unsigned()
                             ? json.get<std::uint64_t>() <= high
                             : json.get<std::int64_t>() >= low && json.get<std::int64_t>() <= high;
    if (!inRange)
        fail(path, "liegt außerhalb von -2147483648 bis 2147483647");
    return static_cast<std::int32_t>(json.get<std::int64_t>());
}

const std::string& text(const Json& json, const std::string& path) {
    if (!json.is_string())
        fail(path, "muss ein Text sein");
    return json.get_ref<const std::string&>();
}

// nullopt for null, else a whole number from `low` to `high`.
std::optional<std::int32_t> optionalIn(const Json& json, const std::string& path, std::int32_t low,
                                       std::int32_t high) {
    if (json.is_null())
        return std::nullopt;
    const std::int32_t value = int32(json, path);
    if (value < low || value > high)
        fail(path, "muss leer (null) oder eine Zahl von " + std::to_string(low) + " bis " +
                       std::to_string(high) + " sein, nicht " + std::to_string(value));
    return value;
}

std::uint64_t diceState(const Json& json, const std::string& path) {
    const std::string& digits = text(json, path);
    std::uint64_t state = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, state);
    // Only the plain form, so that writing it again gives the same text.
    const bool plain = !digits.empty() && (digits == "0" || digits.front() != '0');
    if (error != std::errc{} || stop != end || !plain)
        fail(path, "muss den Zustand des Zufallsgenerators als Dezimalzahl von 0 bis " +
                       std::to_string(std::numeric_limits<std::uint64_t>::max()) +
                       " in Anführungszeichen enthalten");
    return state;
}

std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0U) != 0x80U)
            units += byte >= 0xF0U ? 2 : 1; // four-byte sequences become surrogate pairs
    }
    return units;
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
    const std::string_view digits =
        line.substr(start.size(), line.size() - start.size() - end.size());
    std::int32_t number = 0;
    const auto [stop, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc{} || stop != digits.data() + digits.size())
        return false;
    CombatSession session;
    session.roundCount = number;
    return RoundReport(session).roundLine() == line; // the canonical form only
}

FighterState readState(const Json& json, const std::string& path) {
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
    std::array<std::string, 9> names;
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = std::string(modeDialog(fighterNumber, i).weaponName);
    object(json, path, names);
    std::array<std::optional<std::int32_t>, 9> modes;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto count = static_cast<std::int32_t>(modeDialog(fighterNumber, i).modes.size());
        const auto mode = optionalIn(json.at(names[i]), child(path, names[i]), 1, count);
        if (mode)
            modes[i] = *mode - 1;
    }
    return modes;
}

SavedPanel readPanel(const Json& json, const std::string& path, int fighterNumber) {
    object(json, path,
           std::array<std::string_view, 7>{"felder", "waffe", "ruestklasse", "ruestungsschutz",
                                           "altenativ", "schadenscode", "angriffsarten"});
    SavedPanel panel;
    const std::string fieldsPath = child(path, "felder");
    const Json& fields = object(json.at("felder"), fieldsPath, kFieldKeys);
    for (std::size_t i = 0; i < kFieldKeys.size(); ++i) {
        const std::string fieldPath = child(fieldsPath, kFieldKeys[i]);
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

FightHistory readRounds(const Json& json, const std::string& path) {
    if (!json.is_array())
        fail(path, "muss eine Liste sein");
    FightHistory history;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const std::string roundPath = path + "[" + std::to_string(i) + "]";
        object(json[i], roundPath,
               std::array<std::string_view, 3>{"vorher", "zufallVorher", "nachher"});
        history.record({readSession(json[i].at("vorher"), child(roundPath, "vorher")),
                        diceState(json[i].at("zufallVorher"), child(roundPath, "zufallVorher")),
                        readSession(json[i].at("nachher"), child(roundPath, "nachher"))});
    }
    return history;
}

SavedFight readFight(const Json& json) {
    object(json, "",
           std::array<std::string_view, 8>{"format", "version", "kaempfer1", "kaempfer2", "kampf",
                                           "zufall", "rundenzeileVorDemKampf", "runden"});
    if (!json.at("format").is_string() || json.at("format").get<std::string>() != kFightFileFormat)
        fail("format", "muss " + inQuotes(kFightFileFormat) + " lauten");
    const std::int32_t version = int32(json.at("version"), "version");
    if (version != kFightFileVersion)
        throw Fault{"Die Datei hat die Formatversion " + std::to_string(version) +
                    "; dieses Programm liest nur Version " + std::to_string(kFightFileVersion) +
                    "."};
    SavedFight fight;
    for (std::size_t i = 0; i < kPanelKeys.size(); ++i)
        fight.panels[i] = readPanel(json.at(std::string(kPanelKeys[i])), std::string(kPanelKeys[i]),
                                    static_cast<int>(i) + 1);
    fight.session = readSession(json.at("kampf"), "kampf");
    fight.diceState = diceState(json.at("zufall"), "zufall");
    fight.roundLineBeforeFight = text(json.at("rundenzeileVorDemKampf"), "rundenzeileVorDemKampf");
    if (!isRoundLine(fight.roundLineBeforeFight))
        fail("rundenzeileVorDemKampf", "ist keine Rundenzeile wie " + inQuotes(kRoundLineAtStart));
    fight.history = readRounds(json.at("runden"), "runden");
    return fight;
}

} // namespace

std::string writeFightFile(const SavedFight& fight) {
    Json json = Json::object();
    json["format"] = kFightFileFormat;
    json["version"] = kFightFileVersion;
    for (std::size_t i = 0; i < kPanelKeys.size(); ++i)
        json[std::string(kPanelKeys[i])] = panelJson(fight.panels[i], static_cast<int>(i) + 1);
    json["kampf"] = sessionJson(fight.session);
    // A string, so that tools reading numbers as doubles cannot round it.
    json["zufall"] = std::to_string(fight.diceState);
    json["rundenzeileVorDemKampf"] = fight.roundLineBeforeFight;
    Json rounds = Json::array();
    for (const PlayedRound& round : fight.history.rounds()) {
        Json played = Json::object();
        played["vorher"] = sessionJson(round.before);
        played["zufallVorher"] = std::to_string(round.diceBefore);
        played["nachher"] = sessionJson(round.after);
        rounds.push_back(std::move(played));
    }
    json["runden"] = std::move(rounds);
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::variant<SavedFight, FightFileError> readFightFile(std::string_view text) {
    Json json;
    try {
        json = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        return FightFileError{"Die Datei ist kein gültiges JSON (Fehler bei Byte " +
                              std::to_string(error.byte) + ")."};
    } catch (const Json::exception&) {
        return FightFileError{"Die Datei ist kein gültiges JSON."};
    }
    try {
        return readFight(json);
    } catch (const Fault& fault) {
        return FightFileError{fault.message};
    }
}

} // namespace kampf
