#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <string>

namespace kampf::table {

// Time as the host's clock gives it; tests hand in their own.
using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;

// How many messages one connection may send: a burst of `burst`, then one every `interval`.
// A connection that goes beyond is closed by the host.
class MessageRateLimit {
public:
    static constexpr std::size_t kBurst = 20;
    static constexpr std::chrono::milliseconds kInterval{200};

    explicit MessageRateLimit(Instant start, std::size_t burst = kBurst,
                              std::chrono::milliseconds interval = kInterval);

    // Counts one message arriving at `now`; false when the connection has sent too many.
    bool allow(Instant now);

private:
    std::size_t burst_;
    std::chrono::milliseconds interval_;
    // The moment the bucket is full again; a message spends one interval of it.
    Instant full_;
};

// Wrong tokens by address: after kMaxFailures within kWindow from one address, that address is
// refused for kLockout from the last of them, whatever it sends.
class TokenLockout {
public:
    static constexpr std::size_t kMaxFailures = 10;
    static constexpr std::chrono::minutes kWindow{10};
    static constexpr std::chrono::minutes kLockout{10};
    // Addresses remembered at most; beyond, the one quiet longest is forgotten first.
    static constexpr std::size_t kMaxAddresses = 4096;

    bool locked(const std::string& address, Instant now) const;
    void recordFailure(const std::string& address, Instant now);
    // Forgets everything: a new sharing session starts clean.
    void clear() { failures_.clear(); }

private:
    struct Address {
        std::deque<Instant> failures; // within the window, oldest first
        Instant lockedUntil{};
    };
    void forgetQuietest(Instant now);

    std::map<std::string, Address> failures_;
};

// Which refused connections are written to the log: the first from an address, then none from
// it for kInterval, so that anyone on the network cannot fill the log one connection at a time.
class RefusalLog {
public:
    static constexpr std::chrono::minutes kInterval{1};
    // Addresses remembered at most; beyond, those whose interval has run out are forgotten, and
    // when none has, all are.
    static constexpr std::size_t kMaxAddresses = 4096;

    // Whether a refusal from `address` at `now` is written.
    bool write(const std::string& address, Instant now);

private:
    std::map<std::string, Instant> lastWritten_;
};

} // namespace kampf::table
