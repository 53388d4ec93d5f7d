#include "engine/damage_code.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace kampf {
namespace {

// The codes are three, five or nine bytes long. A text of such a length is loaded into two
// integers (its first eight bytes, then the rest) with fixed-size copies that the compiler
// turns into plain loads; matching is then integer compares, with no allocation and no library
// call. Any other length is no code at once.
struct PackedText {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;

    friend constexpr bool operator==(PackedText, PackedText) = default;
};

template <std::size_t N> constexpr PackedText packFixed(const char* text) {
    std::array<char, 16> bytes{};
    for (std::size_t i = 0; i < N; ++i)
        bytes[i] = text[i];
    bytes[15] = static_cast<char>(N);
    return std::bit_cast<PackedText>(bytes);
}

template <std::size_t N> PackedText loadFixed(const char* text) {
    std::array<char, 16> bytes{};
    std::memcpy(bytes.data(), text, N);
    bytes[15] = static_cast<char>(N);
    return std::bit_cast<PackedText>(bytes);
}

constexpr PackedText pack(std::string_view code) {
    switch (code.size()) {
    case 3:
        return packFixed<3>(code.data());
    case 5:
        return packFixed<5>(code.data());
    case 9:
        return packFixed<9>(code.data());
    default:
        throw "every damage code is 3, 5 or 9 bytes long"; // stops the build, never runs
    }
}

constexpr auto kPackedCodes = [] {
    std::array<PackedText, kDamageCodes.size()> packed{};
    for (std::size_t i = 0; i < kDamageCodes.size(); ++i)
        packed[i] = pack(kDamageCodes[i].text);
    return packed;
}();

// A perfect hash into 64 slots: the round looks both codes up every time, and one multiply
// and one compare beat walking the nineteen codes. The multiplier is searched for at compile
// time, so a change to the codes cannot silently break it.
constexpr unsigned kSlotBits = 6;

constexpr std::size_t slotOf(PackedText text, std::uint64_t multiplier) {
    return static_cast<std::size_t>(((text.head ^ text.tail) * multiplier) >> (64 - kSlotBits));
}

constexpr bool isPerfect(std::uint64_t multiplier) {
    std::uint64_t used = 0;
    for (const PackedText& code : kPackedCodes) {
        const std::uint64_t bit = std::uint64_t{1} << slotOf(code, multiplier);
        if ((used & bit) != 0)
            return false;
        used |= bit;
    }
    return true;
}

// Candidates come from the splitmix64 sequence, odd; one in about fifteen is perfect.
constexpr std::uint64_t candidateMultiplier(std::uint64_t n) {
    std::uint64_t z = n * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return (z ^ (z >> 31)) | 1;
}

constexpr std::uint64_t kSlotMultiplier = [] {
    std::uint64_t n = 1;
    while (!isPerfect(candidateMultiplier(n)))
        ++n;
    return candidateMultiplier(n);
}();

constexpr auto kSlots = [] {
    std::array<std::int8_t, std::size_t{1} << kSlotBits> slots{};
    slots.fill(-1);
    for (std::size_t i = 0; i < kPackedCodes.size(); ++i)
        slots[slotOf(kPackedCodes[i], kSlotMultiplier)] = static_cast<std::int8_t>(i);
    return slots;
}();

} // namespace

const DamageCode* findDamageCode(std::string_view text) {
    PackedText packed;
    switch (text.size()) {
    case 3:
        packed = loadFixed<3>(text.data());
        break;
    case 5:
        packed = loadFixed<5>(text.data());
        break;
    case 9:
        packed = loadFixed<9>(text.data());
        break;
    default:
        return nullptr;
    }
    const std::int8_t slot = kSlots[slotOf(packed, kSlotMultiplier)];
    if (slot < 0 || kPackedCodes[static_cast<std::size_t>(slot)] != packed)
        return nullptr;
    return &kDamageCodes[static_cast<std::size_t>(slot)];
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
