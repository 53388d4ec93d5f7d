#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading JSON the strict way our files want it: every object with exactly its keys, every value
// of the right kind, and a German sentence naming the field ("lp" inside "kaempfer1" is
// "kaempfer1.lp") when it is not. Fight files and the roster share it.
namespace kampf::strict_json {

using Json = nlohmann::ordered_json;

// Thrown while reading; the reader of a whole file turns it into its own error.
struct Fault {
    std::string message;
};

inline std::string inQuotes(std::string_view text) {
    return "„" + std::string(text) + "“";
}

[[noreturn]] inline void fail(const std::string& path, std::string_view what) {
    throw Fault{"Das Feld " + inQuotes(path) + " " + std::string(what) + "."};
}

inline std::string child(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// Parses `text` as JSON and refuses an object that names a key twice (nlohmann would keep
// the last one silently). A syntax error is the parser's own exception, a repeated key a Fault.
inline Json parseUnique(std::string_view text) {
    std::vector<std::vector<std::string>> open; // the keys seen so far in each open object
    const auto check = [&open](int, Json::parse_event_t event, Json& parsed) {
        using Event = Json::parse_event_t;
        if (event == Event::object_start) {
            open.emplace_back();
        } else if (event == Event::object_end) {
            open.pop_back();
        } else if (event == Event::key) {
            std::vector<std::string>& keys = open.back();
            const std::string& key = parsed.get_ref<const std::string&>();
            if (std::find(keys.begin(), keys.end(), key) != keys.end())
                throw Fault{"Das Feld " + inQuotes(key) + " steht mehr als einmal da."};
            keys.push_back(key);
        }
        return true;
    };
    return Json::parse(text.begin(), text.end(), check);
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

inline const std::string& text(const Json& json, const std::string& path) {
    if (!json.is_string())
        fail(path, "muss ein Text sein");
    return json.get_ref<const std::string&>();
}

// null for nothing, else the number moved by `offset` (list positions are kept from 1).
inline Json optionalNumber(const std::optional<std::int32_t>& value, std::int32_t offset = 0) {
    return value ? Json(*value + offset) : Json(nullptr);
}

// How many UTF-16 units a UTF-8 text takes: what a line edit counts towards its limit.
inline std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0U) != 0x80U)
            units += byte >= 0xF0U ? 2 : 1; // four-byte sequences become surrogate pairs
    }
    return units;
}

} // namespace kampf::strict_json
