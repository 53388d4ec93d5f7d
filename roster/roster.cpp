/*
 * Holds a list of named fighters in memory and turns it into JSON text and back. A typed name
 * passes through cleanFighterName, and keep and rename accept a name only if cleaning would leave
 * it unchanged, so names can be compared byte for byte. keep also refuses a fighter whose values a
 * file could not hold. Reading goes from readRoster through readList to readFighter, which checks
 * each value with its path in the document before the fighter reaches keep; a fault found on the
 * way becomes a RosterError with a German message.
 */
#include "roster/roster.h"

#include "fightfile/strict_json.h"
#include "roster/names.h"
#include "setup/attack_modes.h"
#include "setup/weapon_catalog.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace kampf {
namespace {

using namespace strict_json;

// The position of a key here is the index of its text in numberTexts, for writing and reading
// alike; rosterRow relies on the first four as well. Reordering the keys would put values under
// the wrong names.
constexpr std::array<std::string_view, 7> kFieldKeys{"lp", "ap", "angriff", "abwehr",
                                                     "st", "gs", "gw"};
// fighterJson and readFighter repeat these spellings as literals, so a key changed here must be
// changed there too, and files written earlier would then no longer be read.
constexpr std::array<std::string_view, 7> kFighterKeys{
    "name", "felder", "waffe", "ruestklasse", "ruestungsschutz", "altenativ", "angriffsart"};
// Counts, not highest values: the armour class index runs from 0 to 6 and the protection index
// from 0 to 10.
constexpr std::int32_t kArmourClassCount = 7;
constexpr std::int32_t kProtectionCount = 11;
// A line edit holds at most this many UTF-16 units; a longer text would come back cut short.
constexpr std::size_t kMaxFieldLength = 32767;

// ---- names

// Unicode's White_Space property.
bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Unicode's general category Cc.
bool isControl(char32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

// Where the UTF-8 sequence of the code point at `index` starts.
std::size_t byteOffset(std::string_view text, std::size_t index) {
    std::size_t offset = 0;
    for (std::size_t seen = 0; offset < text.size(); ++offset) {
        // Continuation bytes have the form 10xxxxxx, so any other byte starts a code point. In
        // "aü" (61 C3 BC) index 1 gives offset 1, and index 2, one past the last code point, runs
        // through to the size, 3. The trimming needs that end value.
        if ((static_cast<unsigned char>(text[offset]) & 0xC0U) != 0x80U) {
            if (seen == index)
                return offset;
            ++seen;
        }
    }
    return offset;
}

bool isClean(std::string_view name) {
    // Comparing the result with the input also refuses names that cleaning would merely repair,
    // such as one with a blank at its end or with an uncomposed umlaut.
    const auto clean = cleanFighterName(name);
    const auto* text = std::get_if<std::string>(&clean);
    return text != nullptr && *text == name;
}

// How many modes the weapon at `index` offers: 0 for a weapon with one damage code.
std::int32_t modeCount(std::int32_t weaponIndex) {
    // The index is used unchecked, so callers must have ruled out a value outside the catalogue
    // first.
    const WeaponEntry& weapon = WeaponCatalog::entries()[static_cast<std::size_t>(weaponIndex)];
    if (weapon.outcome != WeaponOutcomeKind::ModeDialog)
        return 0;
    return static_cast<std::int32_t>(attackModeDialog(1, weapon.modeDialog).modes.size());
}

// A missing value passes. With a count of 0 nothing but a missing value does, which is how an
// attack mode is refused for a weapon without modes.
bool inRange(const std::optional<std::int32_t>& value, std::int32_t count) {
    return !value || (*value >= 0 && *value < count);
}

// Whether a roster file could hold `fighter`, name aside.
bool fitsAFile(const KeptFighter& fighter) {
    const auto weapons = static_cast<std::int32_t>(WeaponCatalog::entries().size());
    // The weapon index has to be checked before modeCount below uses it to reach into the
    // catalogue.
    if (!inRange(fighter.weaponIndex, weapons) ||
        !inRange(fighter.armourClassIndex, kArmourClassCount) ||
        !inRange(fighter.protectionIndex, kProtectionCount))
        return false;
    const std::int32_t modes = fighter.weaponIndex ? modeCount(*fighter.weaponIndex) : 0;
    if (!inRange(fighter.attackMode, modes))
        return false;
    return std::all_of(fighter.numberTexts.begin(), fighter.numberTexts.end(),
                       [](const std::string& text) {
                           // The decoding test comes first, so that the length is taken of
                           // well-formed text only.
                           return decodeUtf8(text) && utf16Length(text) <= kMaxFieldLength;
                       });
}

// ---- writing

Json fighterJson(const KeptFighter& fighter) {
    Json fields = Json::object();
    for (std::size_t i = 0; i < kFieldKeys.size(); ++i)
        fields[std::string(kFieldKeys[i])] = fighter.numberTexts[i];
    Json json = Json::object();
    json["name"] = fighter.name;
    json["felder"] = std::move(fields);
    // The weapon is stored by its caption rather than its index, so a file does not depend on the
    // order of the catalogue. readWeapon looks the caption up again, which means a renamed weapon
    // is no longer found.
    json["waffe"] =
        fighter.weaponIndex
            ? Json(std::string(
                  WeaponCatalog::entries()[static_cast<std::size_t>(*fighter.weaponIndex)].caption))
            : Json(nullptr);
    json["ruestklasse"] = optionalNumber(fighter.armourClassIndex);
    json["ruestungsschutz"] = optionalNumber(fighter.protectionIndex);
    json["altenativ"] = fighter.alternative;
    json["angriffsart"] = optionalNumber(fighter.attackMode, 1); // counted from 1, as shown
    return json;
}

// ---- reading

// nullopt for null, else a whole number from `low` to `high`.
std::optional<std::int32_t> optionalIn(const Json& json, const std::string& path, std::int32_t low,
                                       std::int32_t high) {
    if (json.is_null())
        return std::nullopt;
    const std::string range = "muss leer (null) oder eine Zahl von " + std::to_string(low) +
                              " bis " + std::to_string(high) + " sein";
    // A number written with a fraction, even 3.0, is parsed as floating point and is refused here.
    if (!json.is_number_integer())
        fail(path, range);
    bool within = false;
    // The parser stores non-negative integers as unsigned and negative ones as signed. The upper
    // bound is compared while the value is still unsigned: 18446744073709551615 turned into a
    // signed number first would become -1 and slip below the bound. The callers pass no negative
    // `high`, which the cast would turn into a huge limit.
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        within =
            value <= static_cast<std::uint64_t>(high) && static_cast<std::int64_t>(value) >= low;
    } else {
        const auto value = json.get<std::int64_t>();
        within = value >= low && value <= high;
    }
    if (!within)
        fail(path, range);
    return static_cast<std::int32_t>(json.get<std::int64_t>());
}

std::optional<std::int32_t> readWeapon(const Json& json, const std::string& path) {
    if (json.is_null())
        return std::nullopt;
    const std::string& caption = text(json, path);
    const auto weapons = WeaponCatalog::entries();
    const auto found = std::find_if(weapons.begin(), weapons.end(),
                                    [&](const WeaponEntry& w) { return w.caption == caption; });
    // Comparison is exact, including case and blanks. The subtraction below relies on fail not
    // returning.
    if (found == weapons.end())
        fail(path, "nennt mit " + inQuotes(caption) + " keine Waffe der Waffenliste");
    return static_cast<std::int32_t>(found - weapons.begin());
}

KeptFighter readFighter(const Json& json, const std::string& path) {
    object(json, path, kFighterKeys);
    KeptFighter fighter;
    const std::string namePath = child(path, "name");
    const std::string& name = text(json.at("name"), namePath);
    auto clean = cleanFighterName(name);
    if (const auto* error = std::get_if<RosterError>(&clean))
        fail(namePath, "ist kein gültiger Name: " + error->message);
    // A name is kept composed; one written by hand with combining marks is the same name.
    fighter.name = std::get<std::string>(std::move(clean));
    // Both sides are composed, so the difference comes from trimmed white space: " Ork" is cleaned
    // to "Ork" but composed to " Ork". A file is refused here where typed input would simply be
    // trimmed.
    if (fighter.name != composedName(name))
        fail(namePath, "hat Leerraum am Anfang oder am Ende");
    const std::string fieldsPath = child(path, "felder");
    const Json& fields = object(json.at("felder"), fieldsPath, kFieldKeys);
    for (std::size_t i = 0; i < kFieldKeys.size(); ++i) {
        const std::string fieldPath = child(fieldsPath, kFieldKeys[i]);
        fighter.numberTexts[i] = text(fields.at(std::string(kFieldKeys[i])), fieldPath);
        if (utf16Length(fighter.numberTexts[i]) > kMaxFieldLength)
            fail(fieldPath, "ist länger als die 32767 Zeichen, die ein Feld fasst");
    }
    fighter.weaponIndex = readWeapon(json.at("waffe"), child(path, "waffe"));
    fighter.armourClassIndex =
        optionalIn(json.at("ruestklasse"), child(path, "ruestklasse"), 0, kArmourClassCount - 1);
    fighter.protectionIndex = optionalIn(json.at("ruestungsschutz"), child(path, "ruestungsschutz"),
                                         0, kProtectionCount - 1);
    if (!json.at("altenativ").is_boolean())
        fail(child(path, "altenativ"), "muss true oder false sein");
    fighter.alternative = json.at("altenativ").get<bool>();
    const std::string modePath = child(path, "angriffsart");
    // The weapon must have been read by now, since it decides which modes are allowed. No weapon
    // counts as no modes.
    const std::int32_t modes = fighter.weaponIndex ? modeCount(*fighter.weaponIndex) : 0;
    if (modes == 0) {
        if (!json.at("angriffsart").is_null())
            fail(modePath, "muss leer (null) sein, denn die Waffe hat nur eine Angriffsart");
    } else if (const auto mode = optionalIn(json.at("angriffsart"), modePath, 1, modes)) {
        // With three modes the file may hold 1 to 3, kept as 0 to 2. A null is accepted too and
        // leaves the mode unset.
        fighter.attackMode = *mode - 1;
    }
    return fighter;
}

Roster readList(const Json& json) {
    object(json, "", std::array<std::string_view, 3>{"format", "version", "kaempfer"});
    if (!json.at("format").is_string() || json.at("format").get<std::string>() != kRosterFormat)
        fail("format", "muss " + inQuotes(kRosterFormat) + " lauten");
    const Json& version = json.at("version");
    if (!version.is_number_integer())
        fail("version", "muss eine ganze Zahl sein");
    // The version is settled before any fighter is read, so a file of another version gets this
    // message rather than a complaint about some field.
    if (version != Json(kRosterVersion))
        throw Fault{"Die Datei hat die Formatversion " + version.dump() +
                    "; dieses Programm liest nur Version " + std::to_string(kRosterVersion) + "."};
    const Json& list = json.at("kaempfer");
    if (!list.is_array())
        fail("kaempfer", "muss eine Liste sein");
    Roster roster;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = "kaempfer[" + std::to_string(i) + "]";
        KeptFighter fighter = readFighter(list[i], path);
        // keep would silently replace the earlier fighter, so a repeated name has to be caught
        // first. As names are composed by now, two spellings of one umlaut count as a repetition.
        if (roster.find(fighter.name) != nullptr)
            fail(child(path, "name"),
                 "nennt " + inQuotes(fighter.name) + ", einen Namen, den die Liste schon hat");
        // keep throws std::invalid_argument for a fighter it refuses, and readRoster does not
        // catch that. The checks in readFighter must therefore stay at least as strict as isClean
        // and fitsAFile.
        roster.keep(std::move(fighter));
    }
    return roster;
}

} // namespace

std::variant<std::string, RosterError> cleanFighterName(std::string_view typed) {
    const auto points = decodeUtf8(typed);
    if (!points)
        return RosterError{"Der Name ist kein gültiger UTF-8-Text."};
    std::size_t first = 0;
    std::size_t last = points->size();
    while (first < last && isWhiteSpace((*points)[first]))
        ++first;
    while (last > first && isWhiteSpace((*points)[last - 1]))
        --last;
    if (first == last)
        return RosterError{"Der Name ist leer."};
    // `first` and `last` count code points while substr needs bytes. For two blanks, "ü" and a
    // blank they are 2 and 3, which become the offsets 2 and 4, so both bytes of the "ü" are kept.
    const std::size_t start = byteOffset(typed, first);
    std::string name = composedName(typed.substr(start, byteOffset(typed, last) - start));
    // Counted as composed: an umlaut is one character however it was typed.
    const std::size_t length = decodeUtf8(name)->size();
    if (length > kMaxFighterNameLength)
        return RosterError{"Der Name hat " + std::to_string(length) +
                           " Zeichen; erlaubt sind höchstens " +
                           std::to_string(kMaxFighterNameLength) + "."};
    // Only the trimmed part is searched: a tab before "Ork" has been dropped as white space, while
    // a tab inside the name is an error.
    if (std::any_of(points->begin() + static_cast<std::ptrdiff_t>(first),
                    points->begin() + static_cast<std::ptrdiff_t>(last), isControl))
        return RosterError{"Der Name enthält ein Steuerzeichen."};
    return name;
}

// The name must be given in its cleaned form to be found. The pointer leads into the roster's own
// storage, so do not hold it across a change to the roster.
const KeptFighter* Roster::find(std::string_view name) const {
    const auto found = std::find_if(fighters_.begin(), fighters_.end(),
                                    [&](const KeptFighter& f) { return f.name == name; });
    return found == fighters_.end() ? nullptr : &*found;
}

// Returns true if a fighter of that name was replaced, in its old place, and false if this one was
// added at the end. Both checks come before any change, so a throw leaves the roster as it was.
bool Roster::keep(KeptFighter fighter) {
    if (!isClean(fighter.name))
        throw std::invalid_argument("roster: the name is not clean");
    if (!fitsAFile(fighter))
        throw std::invalid_argument("roster: the fighter does not fit a roster file");
    const auto found = std::find_if(fighters_.begin(), fighters_.end(),
                                    [&](const KeptFighter& f) { return f.name == fighter.name; });
    if (found != fighters_.end()) {
        *found = std::move(fighter);
        return true;
    }
    fighters_.push_back(std::move(fighter));
    return false;
}

// False means either that `from` is unknown or that `to` is already taken; the roster is unchanged
// in both cases.
bool Roster::rename(std::string_view from, std::string_view to) {
    if (!isClean(to))
        throw std::invalid_argument("roster: the new name is not clean");
    const auto found = std::find_if(fighters_.begin(), fighters_.end(),
                                    [&](const KeptFighter& f) { return f.name == from; });
    if (found == fighters_.end())
        return false;
    // Must precede the search for `to`, which would find this very fighter and report the name as
    // taken.
    if (from == to)
        return true;
    if (find(to) != nullptr)
        return false;
    found->name = std::string(to);
    return true;
}

bool Roster::remove(std::string_view name) {
    const auto found = std::find_if(fighters_.begin(), fighters_.end(),
                                    [&](const KeptFighter& f) { return f.name == name; });
    if (found == fighters_.end())
        return false;
    fighters_.erase(found);
    return true;
}

std::string writeRoster(const Roster& roster) {
    Json json = Json::object();
    json["format"] = kRosterFormat;
    json["version"] = kRosterVersion;
    Json list = Json::array();
    for (const KeptFighter& fighter : roster.fighters())
        list.push_back(fighterJson(fighter));
    json["kaempfer"] = std::move(list);
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::variant<Roster, RosterError> readRoster(std::string_view text) {
    Json json;
    try {
        json = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        return RosterError{"Die Datei ist kein gültiges JSON (Fehler bei Byte " +
                           std::to_string(error.byte) + ")."};
    } catch (const Json::exception&) {
        return RosterError{"Die Datei ist kein gültiges JSON."};
    }
    // Separate from parsing, so that valid JSON with the wrong content gets its own message. A
    // Fault says what is wrong and where; a Json exception from an access in readList ends in the
    // general text.
    try {
        return readList(json);
    } catch (const Fault& fault) {
        return RosterError{fault.message};
    } catch (const Json::exception&) {
        return RosterError{"Die Datei ist keine Kämpferliste."};
    }
}

std::array<std::string, 7> rosterRow(const KeptFighter& fighter) {
    // Columns 1 to 4 are the texts of "lp", "ap", "angriff" and "abwehr"; the other three number
    // texts are not shown. Columns 5 and 6 stay empty if nothing was chosen.
    std::array<std::string, 7> row{fighter.name,
                                   fighter.numberTexts[0],
                                   fighter.numberTexts[1],
                                   fighter.numberTexts[2],
                                   fighter.numberTexts[3],
                                   {},
                                   {}};
    // The protection list overrides the armour class, as in the take-over.
    if (fighter.protectionIndex)
        row[5] = std::to_string(*fighter.protectionIndex);
    else if (fighter.armourClassIndex)
        row[5] = std::to_string(*fighter.armourClassIndex);
    if (fighter.weaponIndex) {
        const WeaponEntry& weapon =
            WeaponCatalog::entries()[static_cast<std::size_t>(*fighter.weaponIndex)];
        // The mode's caption follows after a colon if a mode is set. Both indices are used
        // unchecked, so the fighter must satisfy fitsAFile, as one kept in a roster does.
        row[6] = std::string(weapon.caption);
        if (fighter.attackMode)
            row[6] += ": " + std::string(attackModeDialog(1, weapon.modeDialog)
                                             .modes[static_cast<std::size_t>(*fighter.attackMode)]
                                             .caption);
    }
    return row;
}

} // namespace kampf
