/*
 * Turns a device's text frame into a typed message and back. Reading checks the size, parses,
 * picks the kind by "art" and then checks that kind's keys and values before a message is built.
 * The checks stop at the first fault by throwing, and readDeviceMessage turns the throw into a
 * MessageError, so callers handle a variant and not a refusal by exception. Nothing is kept
 * between calls; whether a token or a request number is current has to be decided elsewhere.
 */
#include "table/table_message.h"

#include "engine/round_dice.h"
#include "fightfile/strict_json.h"
#include "table/tokens.h"

#include <algorithm>
#include <array>

namespace kampf::table {

namespace {

using namespace strict_json;

constexpr std::array<std::string_view, 3> kJoinKeys{"art", "tisch", "name"};
constexpr std::array<std::string_view, 3> kReturnKeys{"art", "geraet", "name"};
constexpr std::array<std::string_view, 2> kSeatKeys{"art", "kaempfer"};
constexpr std::array<std::string_view, 3> kDiceKeys{"art", "anfrage", "felder"};

// A name as the window's device list shows it: some printable text, not too long.
std::string name(const Json& json) {
    const std::string& value = text(json, "name");
    if (value.empty() || utf16Length(value) > kMaxNameLength)
        fail("name", "muss 1 bis " + std::to_string(kMaxNameLength) + " Zeichen lang sein");
    // The bytes are compared unsigned because a plain char may be signed: "ü" is 0xC3 0xBC in
    // UTF-8, and as negative numbers both bytes would fall below 0x20 and be refused as control
    // characters.
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20U || byte == 0x7FU)
            fail("name", "darf keine Steuerzeichen enthalten");
    }
    return value;
}

std::int64_t wholeNumber(const Json& json, const std::string& path, std::int64_t low,
                         std::int64_t high) {
    if (!json.is_number_integer())
        fail(path, "muss eine ganze Zahl sein");
    // The JSON library stores non-negative numbers unsigned, so these are compared unsigned:
    // 18446744073709551615 converted first would become -1. A negative low is raised to 0 before
    // its cast, or it would turn into a huge lower bound. The high bound must not be negative, for
    // the same reason.
    const bool inRange = json.is_number_unsigned()
                             ? json.get<std::uint64_t>() <= static_cast<std::uint64_t>(high) &&
                                   json.get<std::uint64_t>() >=
                                       static_cast<std::uint64_t>(std::max<std::int64_t>(low, 0))
                             : json.get<std::int64_t>() >= low && json.get<std::int64_t>() <= high;
    if (!inRange)
        fail(path, "muss eine Zahl von " + std::to_string(low) + " bis " + std::to_string(high) +
                       " sein");
    return json.get<std::int64_t>();
}

DeviceMessage readMessage(const Json& json) {
    if (!json.is_object())
        throw Fault{"Die Nachricht ist kein JSON-Objekt."};
    const auto art = json.find("art");
    if (art == json.end())
        throw Fault{"Das Feld " + inQuotes("art") + " fehlt."};
    // The kind has to be known before the keys can be checked, as each kind has its own key list.
    const std::string& kind = text(*art, "art");
    if (kind == "beitreten") {
        object(json, "", kJoinKeys);
        const std::string& key = text(json.at("tisch"), "tisch");
        // Both forms arrive in the one field "tisch", and JoinMessage does not say which it was.
        if (!hasTokenForm(key) && !hasTableCodeForm(key))
            fail("tisch", "ist kein Tischcode");
        return JoinMessage{key, name(json.at("name"))};
    }
    if (kind == "zurueckkehren") {
        object(json, "", kReturnKeys);
        const std::string& token = text(json.at("geraet"), "geraet");
        if (!hasTokenForm(token))
            fail("geraet", "ist kein Gerätecode");
        return ReturnMessage{token, name(json.at("name"))};
    }
    if (kind == "wuerfeln") {
        object(json, "", kSeatKeys);
        return SeatRequestMessage{
            static_cast<int>(wholeNumber(json.at("kaempfer"), "kaempfer", 1, 2))};
    }
    if (kind == "wuerfe") {
        object(json, "", kDiceKeys);
        DiceMessage dice;
        // The upper bound is the largest 32-bit value, so the cast loses nothing; 0 is refused,
        // which is also the value of a DiceMessage not yet filled.
        dice.request =
            static_cast<std::uint32_t>(wholeNumber(json.at("anfrage"), "anfrage", 1, 0xFFFFFFFF));
        const Json& fields = json.at("felder");
        // This bounds the list for any round. Whether the count fits the fighter's dice is checked
        // by checkFighterFaces, which knows the codes.
        if (!fields.is_array() || fields.empty() || fields.size() > kMaxRoundFaces)
            fail("felder",
                 "muss eine Liste von 1 bis " + std::to_string(kMaxRoundFaces) + " Würfen sein");
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // Paths count from 1 for the reader: a fault in fields[0] is reported at "felder.1".
            const std::string path = "felder." + std::to_string(i + 1);
            const std::string& face = text(fields[i], path);
            if (face.size() > kMaxFaceText)
                fail(path, "ist länger als " + std::to_string(kMaxFaceText) + " Zeichen");
            dice.texts.push_back(face);
        }
        return dice;
    }
    fail("art", "nennt keine Nachricht, die dieses Programm kennt");
}

} // namespace

std::variant<DeviceMessage, MessageError> readDeviceMessage(std::string_view text) {
    if (text.size() > kMaxMessageBytes)
        return MessageError{"Die Nachricht ist länger als " + std::to_string(kMaxMessageBytes) +
                            " Bytes."};
    try {
        return readMessage(parseUnique(text));
    } catch (const Fault& fault) {
        return MessageError{fault.message};
    } catch (const Json::exception&) {
        return MessageError{"Die Nachricht ist kein gültiges JSON."};
    }
}

std::string writeDeviceMessage(const DeviceMessage& message) {
    Json json = Json::object();
    if (const auto* join = std::get_if<JoinMessage>(&message)) {
        json = {{"art", "beitreten"}, {"tisch", join->viewerKey}, {"name", join->name}};
    } else if (const auto* back = std::get_if<ReturnMessage>(&message)) {
        json = {{"art", "zurueckkehren"}, {"geraet", back->deviceToken}, {"name", back->name}};
    } else if (const auto* seat = std::get_if<SeatRequestMessage>(&message)) {
        json = {{"art", "wuerfeln"}, {"kaempfer", seat->fighter}};
    } else {
        // This branch takes whatever is left, so a new kind in DeviceMessage needs its own branch
        // above, or std::get throws.
        const auto& dice = std::get<DiceMessage>(message);
        json = {{"art", "wuerfe"}, {"anfrage", dice.request}, {"felder", dice.texts}};
    }
    // Invalid UTF-8 is written as a replacement character where the default handler would throw,
    // so such a text does not come back unchanged.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace kampf::table
