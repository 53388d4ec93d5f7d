/*
 * Makes the secrets of a sharing session and checks the form of what devices send back: long hex
 * tokens and short typed codes, both drawn from a random source the caller passes in. The form
 * checks accept exactly the length and signs that the makers produce.
 */
#include "table/tokens.h"

#include <array>

namespace kampf::table {

std::string makeToken(const SecureRandom& random) {
    std::array<std::uint8_t, kTokenBytes> bytes{};
    random(bytes);
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string token;
    token.reserve(kTokenLength);
    for (const std::uint8_t byte : bytes) {
        // High half first: the byte 0xA7 becomes "a7", so 32 bytes give 64 signs.
        token += kHex[byte >> 4U];
        token += kHex[byte & 0x0FU];
    }
    return token;
}

std::string makeTableCode(const SecureRandom& random) {
    // 32 signs: the low five bits of a byte pick one without bias.
    std::array<std::uint8_t, kTableCodeLength> bytes{};
    random(bytes);
    std::string code;
    for (const std::uint8_t byte : bytes)
        code += kTableCodeAlphabet[byte & 0x1FU];
    return code;
}

bool hasTokenForm(std::string_view token) {
    if (token.size() != kTokenLength)
        return false;
    for (const char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

bool hasTableCodeForm(std::string_view code) {
    if (code.size() != kTableCodeLength)
        return false;
    // Capitals only: "abcd2345" has the right length but fails here.
    for (const char c : code)
        if (kTableCodeAlphabet.find(c) == std::string_view::npos)
            return false;
    return true;
}

bool sameSecret(std::string_view a, std::string_view b) {
    // Only a difference in length ends early; after that each differing bit stays set in
    // `difference` until the loop is done.
    if (a.size() != b.size())
        return false;
    unsigned difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned>(static_cast<unsigned char>(a[i]) ^
                                            static_cast<unsigned char>(b[i]));
    return difference == 0;
}

} // namespace kampf::table
