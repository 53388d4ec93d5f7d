/*
 * Builds the German texts and JSON frames the host sends to a device, plus one log line. Each
 * frame is put together as an ordered object, which keeps the keys in the order written, and
 * serialised by text().
 */
#include "table/table_replies.h"

#include <nlohmann/json.hpp>

namespace kampf::table {

namespace {

using Json = nlohmann::ordered_json;

std::string text(const Json& json) {
    // Indent -1 keeps the frame on one line. Invalid UTF-8, for instance in a passed message,
    // becomes the replacement character; the default handler would throw.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

std::string seatTakenText(int fighter) {
    return "Für Kämpfer " + std::to_string(fighter) + " würfelt schon ein Gerät.";
}

std::string refusedConnectionLog(std::string_view address, std::string_view why) {
    return "Spieltisch: Verbindung von " + std::string(address) + " abgelehnt (" +
           std::string(why) + "); weitere von dort bleiben eine Minute ungemeldet.";
}

std::string noticeFrame(std::string_view art, std::string_view message) {
    return text({{"art", art}, {"meldung", message}});
}

std::string diceErrorFrame(std::uint32_t request, std::size_t field, std::string_view message) {
    return text(
        {{"art", "wuerfe_fehler"}, {"anfrage", request}, {"feld", field}, {"meldung", message}});
}

std::string diceTakenFrame(std::uint32_t request, const std::vector<std::string>& keptFields) {
    std::string message(kDiceTaken);
    if (!keptFields.empty()) {
        message += " Der Spielleiter hat ";
        for (std::size_t i = 0; i < keptFields.size(); ++i) {
            // Two names give „A“ und „B“, three give „A“, „B“ und „C“; a single one gets no
            // separator.
            if (i > 0)
                message += i + 1 == keptFields.size() ? " und " : ", ";
            message += "„" + keptFields[i] + "“";
        }
        message += " selbst eingetragen; dort gilt sein Wurf.";
    }
    return text({{"art", "wuerfe_angenommen"}, {"anfrage", request}, {"meldung", message}});
}

std::string aliveFrame() {
    return text({{"art", "lebt"}});
}

std::string deviceTokenFrame(std::string_view token, int fighter) {
    return text({{"art", "geraet"}, {"token", token}, {"kaempfer", fighter}});
}

} // namespace kampf::table
