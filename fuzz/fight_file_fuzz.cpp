// Reads arbitrary bytes as a fight file. The reader must never crash, and a fight it accepts
// must write back to a text that reads as the same fight and writes the same text again.

#include "fightfile/fight_file.h"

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
    const auto read = readFightFile(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto* fight = std::get_if<SavedFight>(&read);
    if (fight == nullptr)
        return 0;
    const std::string written = writeFightFile(*fight);
    const auto again = readFightFile(written);
    const auto* back = std::get_if<SavedFight>(&again);
    check(back != nullptr && *back == *fight);
    check(writeFightFile(*back) == written);
    return 0;
}
