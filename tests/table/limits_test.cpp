/*
 * Checks the limits on messages, log lines and wrong tokens at exact moments. The caller passes
 * the time into each call, so the tests step through minutes without waiting. The objects keep
 * their state between calls, so the order of calls within a test matters.
 */
#include "table/limits.h"

#include <gtest/gtest.h>

namespace kampf::table {
namespace {

using namespace std::chrono_literals;

// A refused message costs nothing: the refusals at 0 and 99 ms do not push back the one allowed at
// 100 ms. At 150 ms only half an interval has been saved up.
TEST(MessageRateLimit, AllowsABurstThenOneMessageAnInterval) {
    const Instant start{};
    MessageRateLimit limit(start, 5, 100ms);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(limit.allow(start)) << i;
    EXPECT_FALSE(limit.allow(start));
    EXPECT_FALSE(limit.allow(start + 99ms));
    EXPECT_TRUE(limit.allow(start + 100ms));
    EXPECT_FALSE(limit.allow(start + 150ms));
    // A quiet connection gets its whole burst back, and no more.
    const Instant later = start + 10s;
    // Ten seconds at 100 ms would be worth 100 messages, but the burst caps them at 5.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(limit.allow(later)) << i;
    EXPECT_FALSE(limit.allow(later));
}

TEST(MessageRateLimit, AnEvenPaceAtTheRateIsNeverRefused) {
    const Instant start{};
    MessageRateLimit limit(start);
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(limit.allow(start + i * MessageRateLimit::kInterval)) << i;
}

TEST(RefusalLog, WritesAnAddressAtMostOnceAMinute) {
    RefusalLog log;
    const Instant start{};
    struct Step {
        std::string address;
        std::chrono::seconds at;
        bool written;
    };
    const std::vector<Step> steps{
        {"10.0.0.2", std::chrono::seconds(0), true},
        {"10.0.0.2", std::chrono::seconds(1), false},
        {"10.0.0.3", std::chrono::seconds(2), true},
        {"10.0.0.2", std::chrono::seconds(59), false},
        {"10.0.0.2", std::chrono::seconds(60), true},
        {"10.0.0.2", std::chrono::seconds(61), false},
        {"10.0.0.3", std::chrono::seconds(61), false},
        {"10.0.0.3", std::chrono::seconds(62), true},
    };
    for (const Step& step : steps)
        EXPECT_EQ(log.write(step.address, start + step.at), step.written)
            << step.address << " at " << step.at.count() << " s";
}

TEST(RefusalLog, ManyAddressesKeepItsMemorySmall) {
    RefusalLog log;
    const Instant start{};
    for (std::size_t i = 0; i < RefusalLog::kMaxAddresses; ++i)
        ASSERT_TRUE(log.write("a" + std::to_string(i), start));
    // Full and none has run out: the next address is still written, once.
    EXPECT_TRUE(log.write("new", start));
    EXPECT_FALSE(log.write("new", start));
}

TEST(TokenLockout, TenWrongTokensInTenMinutesLockTheAddressForTenMinutes) {
    TokenLockout lockout;
    const Instant start{};
    const std::string address = "192.0.2.7";
    for (int i = 0; i < 9; ++i) {
        lockout.recordFailure(address, start + i * 1min);
        EXPECT_FALSE(lockout.locked(address, start + i * 1min)) << i;
    }
    // The first failure, at 0 min, is now 9 min 59 s old and still counts, so this one makes ten.
    const Instant tenth = start + 9min + 59s;
    lockout.recordFailure(address, tenth);
    EXPECT_TRUE(lockout.locked(address, tenth));
    EXPECT_TRUE(lockout.locked(address, tenth + 9min + 59s));
    EXPECT_FALSE(lockout.locked("192.0.2.8", tenth));
    EXPECT_FALSE(lockout.locked(address, tenth + 10min));
    // Once the lock has run out the count starts afresh.
    lockout.recordFailure(address, tenth + 10min);
    EXPECT_FALSE(lockout.locked(address, tenth + 10min));
}

TEST(TokenLockout, FailuresSpreadOverMoreThanTenMinutesDoNotLock) {
    TokenLockout lockout;
    const Instant start{};
    // At 70 s apart, ten failures span 9 * 70 = 630 s, more than the 600 s that count, so no more
    // than nine come together.
    for (int i = 0; i < 30; ++i) {
        lockout.recordFailure("198.51.100.1", start + i * 70s);
        ASSERT_FALSE(lockout.locked("198.51.100.1", start + i * 70s)) << i;
    }
}

TEST(TokenLockout, ManyAddressesDoNotFreeALockedOne) {
    TokenLockout lockout;
    const Instant start{};
    // This address is locked first, so the ones that follow, ten more than kMaxAddresses, put
    // pressure on an entry that must stay.
    for (int i = 0; i < 10; ++i)
        lockout.recordFailure("attacker", start);
    for (std::size_t i = 0; i < TokenLockout::kMaxAddresses + 10; ++i)
        lockout.recordFailure("a" + std::to_string(i), start + 1s);
    EXPECT_TRUE(lockout.locked("attacker", start + 2s));
}

} // namespace
} // namespace kampf::table
