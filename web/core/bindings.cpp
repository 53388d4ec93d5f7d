// The module's doorway: one C function that takes a request as JSON text and answers with JSON
// text. Everything else is WebFight's. Request and answer pass by pointer and length in memory
// from the heap (call.js writes and reads them), never on the module's small stack, so their
// size is bounded by memory alone.
#include "shell/fight_file_texts.h"
#include "web/core/web_fight.h"

#include <cstddef>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#define EMSCRIPTEN_KEEPALIVE
#endif

namespace {

using Json = nlohmann::json;

kampf::WebFight& fight() {
    static kampf::WebFight instance;
    return instance;
}

// The last answer, kept until the next call while the page copies it out.
std::string answer;
std::string_view answerText;

// The answer when not even an answer fits in memory: it needs none.
constexpr std::string_view kOutOfMemory = R"({"error":"out of memory"})";

// Texts in an answer may hold bytes that are no UTF-8 (a parse error quotes what it read); they
// go out replaced, since a strict dump would throw.
std::string dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string answerTo(const char* request, std::size_t requestSize, const char* text,
                     std::size_t textSize) {
    try {
        Json parsed = Json::parse(request, request + requestSize);
        if (text != nullptr)
            parsed["text"] = std::string(text, textSize);
        return dump(fight().handle(parsed));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        return dump({{"error", e.what()}});
    } catch (...) {
        return dump({{"error", "unknown exception"}});
    }
}

} // namespace

extern "C" {

// Answers one request: `request` is `requestSize` bytes of JSON text (UTF-8). `text`, unless
// null, is `textSize` bytes that become the request's "text" as they are: a file's bytes, which
// need not be UTF-8, so that the core refuses what the window refuses, in its words. The answer
// is JSON text (UTF-8) of kampf_answer_size() bytes, valid until the next call. An answer
// {"error": "…"} means the request was not understood; the core stays usable after any request.
EMSCRIPTEN_KEEPALIVE const char* kampf_call(const char* request, std::size_t requestSize,
                                            const char* text, std::size_t textSize) {
    std::string().swap(answer); // the last answer's memory first: it may be large
    try {
        answer = answerTo(request, requestSize, text, textSize);
        answerText = answer;
    } catch (...) {
        answerText = kOutOfMemory;
    }
    return answerText.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t kampf_answer_size() {
    return answerText.size();
}

// The largest fight file in bytes. The page reads no more of a file than one byte beyond it: the
// core then refuses it as too large, as the window does, without the rest in memory.
EMSCRIPTEN_KEEPALIVE double kampf_file_size_limit() {
    return static_cast<double>(kampf::kMaxFightFileSize);
}

} // extern "C"
