#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kampf::table {

// What a device at the table may say over its live channel. Every message is one small JSON
// object with an "art" and exactly the keys of that kind; anything else is refused before it
// reaches the host's state.

// The most a message may take, checked before a byte of it is parsed.
inline constexpr std::size_t kMaxMessageBytes = 4096;
// A device's name, as the window's list shows it, in UTF-16 units as a line edit counts them.
inline constexpr std::size_t kMaxNameLength = 40;
// The longest text a dice field takes, as the window's "Würfe dieser Runde" field does.
inline constexpr std::size_t kMaxFaceText = 12;

// {"art":"beitreten","tisch":…,"name":…}: joins as a viewer with the table's viewer token (from
// the link's fragment) or its short table code.
struct JoinMessage {
    std::string viewerKey;
    std::string name;

    friend bool operator==(const JoinMessage&, const JoinMessage&) = default;
};

// {"art":"zurueckkehren","geraet":…,"name":…}: a device that was allowed to roll comes back
// with its own device token and takes its seat again.
struct ReturnMessage {
    std::string deviceToken;
    std::string name;

    friend bool operator==(const ReturnMessage&, const ReturnMessage&) = default;
};

// {"art":"wuerfeln","kaempfer":1|2}: asks the game master to let this device roll for a fighter.
struct SeatRequestMessage {
    int fighter = 0;

    friend bool operator==(const SeatRequestMessage&, const SeatRequestMessage&) = default;
};

// {"art":"wuerfe","anfrage":N,"felder":[…]}: the faces this device's fighter rolled for the
// dice request N, one text per field that the request named, in its order.
struct DiceMessage {
    std::uint32_t request = 0;
    std::vector<std::string> texts;

    friend bool operator==(const DiceMessage&, const DiceMessage&) = default;
};

using DeviceMessage = std::variant<JoinMessage, ReturnMessage, SeatRequestMessage, DiceMessage>;

// Why a message was refused, in German for the device's screen.
struct MessageError {
    std::string message;
};

// Reads one text frame strictly: size first, then JSON with no repeated key, then exactly the
// keys and kinds of its "art". Tokens must have the form the host gives out; names must be
// printable.
std::variant<DeviceMessage, MessageError> readDeviceMessage(std::string_view text);

// The text of a message as a device sends it; reading it gives the same message back.
std::string writeDeviceMessage(const DeviceMessage& message);

} // namespace kampf::table
