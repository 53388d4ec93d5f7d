// Reads arbitrary bytes as what a device at the table sends: a live-channel message and an
// HTTP request head. Neither reader may crash. A message it accepts keeps its limits and
// writes back to a text that reads as the same message; a head it accepts is a GET or HEAD whose
// target the path resolver takes or refuses without crashing, and never outside the folder.

#include "engine/round_dice.h"
#include "fightfile/strict_json.h"
#include "table/http_request.h"
#include "table/table_message.h"
#include "table/tokens.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kampf::table;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto read = readDeviceMessage(text);
    if (const auto* message = std::get_if<DeviceMessage>(&read)) {
        check(size <= kMaxMessageBytes);
        if (const auto* join = std::get_if<JoinMessage>(message)) {
            check(hasTokenForm(join->viewerKey) || hasTableCodeForm(join->viewerKey));
            check(!join->name.empty() &&
                  kampf::strict_json::utf16Length(join->name) <= kMaxNameLength);
        } else if (const auto* back = std::get_if<ReturnMessage>(message)) {
            check(hasTokenForm(back->deviceToken));
        } else if (const auto* seat = std::get_if<SeatRequestMessage>(message)) {
            check(seat->fighter == 1 || seat->fighter == 2);
        } else {
            const auto& dice = std::get<DiceMessage>(*message);
            check(dice.request >= 1 && !dice.texts.empty() &&
                  dice.texts.size() <= kampf::kMaxRoundFaces);
            for (const std::string& face : dice.texts)
                check(face.size() <= kMaxFaceText);
        }
        const auto again = readDeviceMessage(writeDeviceMessage(*message));
        const auto* back = std::get_if<DeviceMessage>(&again);
        check(back != nullptr && *back == *message);
    } else {
        check(!std::get<MessageError>(read).message.empty());
    }

    const auto head = readRequestHead(text);
    if (const auto* request = std::get_if<RequestHead>(&head)) {
        check(size <= kMaxHeadBytes && (request->method == "GET" || request->method == "HEAD") &&
              !request->target.empty());
        // A folder that does not exist: nothing may be found, whatever the target says.
        const auto served = resolveServedPath("/nonexistent-kampf-site", request->target);
        check(std::holds_alternative<HttpStatus>(served));
    }
    (void)headEnd(text);
    return 0;
}
