#include "engine/damage_code.h"

#include <cstddef>

namespace kampf {
namespace {

// A code is at most nine bytes long, so a text packs into two integers: the first eight
// bytes, and the ninth with the length. Matching is then two integer compares per code, with
// no allocation and no library call.
constexpr std::size_t kMaxCodeLength = 9;

struct PackedText {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;

    friend constexpr bool operator==(PackedText, PackedText) = default;
};

constexpr PackedText pack(std::string_view text) {
    PackedText packed;
    for (std::size_t i = 0; i < text.size() && i < 8; ++i)
        packed.head |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    if (text.size() > 8)
        packed.tail = static_cast<unsigned char>(text[8]);
    packed.tail |= std::uint64_t{text.size()} << 8;
    return packed;
}

constexpr auto kPackedCodes = [] {
    std::array<PackedText, kDamageCodes.size()> packed{};
    for (std::size_t i = 0; i < kDamageCodes.size(); ++i)
        packed[i] = pack(kDamageCodes[i].text);
    return packed;
}();

static_assert([] {
    for (const DamageCode& code : kDamageCodes)
        if (code.text.size() > kMaxCodeLength || code.text.empty())
            return false;
    return true;
}());

} // namespace

const DamageCode* findDamageCode(std::string_view text) {
    if (text.empty() || text.size() > kMaxCodeLength)
        return nullptr;
    const PackedText packed = pack(text);
    for (std::size_t i = 0; i < kPackedCodes.size(); ++i)
        if (kPackedCodes[i] == packed)
            return &kDamageCodes[i];
    return nullptr;
}

void rollDamage(Dice& dice, std::string_view codeText, FighterState& fighter) {
    const DamageCode* code = findDamageCode(codeText);
    if (code == nullptr)
        return;
    std::int32_t sum = code->modifier;
    for (std::int32_t i = 0; i < code->dice; ++i)
        sum += dice.rollDie(6) + 1;
    fighter.damage = sum;
}

} // namespace kampf
