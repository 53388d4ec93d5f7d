// The module's doorway: one C function that takes a request as JSON text and answers with JSON
// text. Everything else is WebFight's.
#include "web/core/web_fight.h"

#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#define EMSCRIPTEN_KEEPALIVE
#endif

namespace {

kampf::WebFight& fight() {
    static kampf::WebFight instance;
    return instance;
}

} // namespace

extern "C" {

// Answers one request. The text stays valid until the next call; the page copies it at once.
EMSCRIPTEN_KEEPALIVE const char* kampf_call(const char* request) {
    static std::string answer;
    using Json = nlohmann::json;
    Json reply;
    try {
        reply = fight().handle(Json::parse(request));
    } catch (const Json::exception& e) {
        reply = {{"error", e.what()}};
    }
    answer = reply.dump(-1, ' ', false, Json::error_handler_t::replace);
    return answer.c_str();
}

} // extern "C"
