#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kampf::table {

// Fills its bytes from the system's secure random source; the host hands in the platform's.
using SecureRandom = std::function<void(std::span<std::uint8_t>)>;
// A one-way hash of a token (the host hands in SHA-256); the registry keeps only these.
using TokenHash = std::function<std::string(std::string_view)>;

// Viewer and device tokens: 256 bits, written as lower-case hex.
inline constexpr std::size_t kTokenBytes = 32;
inline constexpr std::size_t kTokenLength = 2 * kTokenBytes;
// The short table code for typing: 8 signs from an alphabet without look-alikes (40 bits).
inline constexpr std::size_t kTableCodeLength = 8;
inline constexpr std::string_view kTableCodeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

std::string makeToken(const SecureRandom& random);
std::string makeTableCode(const SecureRandom& random);

bool hasTokenForm(std::string_view token);
bool hasTableCodeForm(std::string_view code);

// Compares without stopping at the first difference, so the time taken says nothing about
// how much of a guess was right.
bool sameSecret(std::string_view a, std::string_view b);

} // namespace kampf::table
