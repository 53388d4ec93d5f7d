// Reads arbitrary bytes as a roster file. The reader must never crash, and a roster it accepts
// must write back to a text that reads as the same roster and writes the same text again.
// Every name it accepts is clean: trimming it again changes nothing. Composing a text twice
// changes nothing more than once, and the German order of its two halves is a strict order:
// each half equals itself, and swapping them turns the order round.

#include "roster/names.h"
#include "roster/roster.h"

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
    using namespace kampf;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The same bytes as a typed name: cleaning a clean name changes nothing.
    const auto name = cleanFighterName(text);
    if (const auto* clean = std::get_if<std::string>(&name)) {
        const auto again = cleanFighterName(*clean);
        check(std::holds_alternative<std::string>(again) && std::get<std::string>(again) == *clean);
    }
    if (decodeUtf8(text)) {
        const std::string composed = composedName(text);
        check(decodeUtf8(composed).has_value() && composedName(composed) == composed);
    }
    const std::string_view first = text.substr(0, size / 2);
    const std::string_view second = text.substr(size / 2);
    check(compareGerman(first, first) == 0);
    const auto order = compareGerman(first, second);
    check((order < 0) == (compareGerman(second, first) > 0));
    check((order == 0) == (first == second));
    const auto read = readRoster(text);
    const auto* roster = std::get_if<Roster>(&read);
    if (roster == nullptr)
        return 0;
    for (const KeptFighter& fighter : roster->fighters())
        (void)rosterRow(fighter);
    const std::string written = writeRoster(*roster);
    const auto again = readRoster(written);
    const auto* back = std::get_if<Roster>(&again);
    check(back != nullptr && *back == *roster);
    check(writeRoster(*back) == written);
    return 0;
}
