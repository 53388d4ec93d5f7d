/*
 * Decides from the caller's clock value whether a connection may send on, an address is locked
 * out, or a refusal is logged. The three classes share no state. Both address maps make room
 * before inserting, so they stay within kMaxAddresses. Nothing here locks, so calls on one object
 * must not overlap.
 */
#include "table/limits.h"

#include <algorithm>

namespace kampf::table {

MessageRateLimit::MessageRateLimit(Instant start, std::size_t burst,
                                   std::chrono::milliseconds interval)
    : burst_(burst), interval_(interval), full_(start) {}

bool MessageRateLimit::allow(Instant now) {
    // Generic cell rate: the bucket is empty when `full_` lies a whole burst ahead of now.
    const Instant from = std::max(full_, now);
    // With the defaults the span is 4000 ms. Twenty messages at once move `full_` 4000 ms ahead;
    // the next would need 4200 and is refused, but 200 ms later it fits. A refusal leaves `full_`
    // unchanged.
    const auto span = interval_ * static_cast<std::int64_t>(burst_);
    if (from + interval_ - now > span)
        return false;
    full_ = from + interval_;
    return true;
}

bool TokenLockout::locked(const std::string& address, Instant now) const {
    const auto found = failures_.find(address);
    return found != failures_.end() && now < found->second.lockedUntil;
}

void TokenLockout::recordFailure(const std::string& address, Instant now) {
    if (failures_.size() >= kMaxAddresses && !failures_.contains(address))
        forgetQuietest(now);
    Address& entry = failures_[address];
    while (!entry.failures.empty() && now - entry.failures.front() >= kWindow)
        entry.failures.pop_front();
    entry.failures.push_back(now);
    if (entry.failures.size() >= kMaxFailures) {
        entry.lockedUntil = now + kLockout;
        // The count starts from zero for the next lock.
        entry.failures.clear();
    }
}

void TokenLockout::forgetQuietest(Instant now) {
    // A locked address is kept while its lock runs; otherwise the one whose last failure is
    // oldest goes.
    auto quietest = failures_.end();
    Instant oldest = Instant::max();
    for (auto it = failures_.begin(); it != failures_.end(); ++it) {
        if (now < it->second.lockedUntil)
            continue;
        // No failures left means a lock that has run out, so such an entry goes first.
        const Instant last =
            it->second.failures.empty() ? Instant::min() : it->second.failures.back();
        if (last < oldest) {
            oldest = last;
            quietest = it;
        }
    }
    if (quietest != failures_.end())
        failures_.erase(quietest);
    else
        failures_.erase(failures_.begin());
}

bool RefusalLog::write(const std::string& address, Instant now) {
    const auto found = lastWritten_.find(address);
    if (found != lastWritten_.end() && now - found->second < kInterval)
        return false;
    if (found == lastWritten_.end() && lastWritten_.size() >= kMaxAddresses) {
        std::erase_if(lastWritten_,
                      [now](const auto& entry) { return now - entry.second >= kInterval; });
        if (lastWritten_.size() >= kMaxAddresses)
            lastWritten_.clear(); // a flood from thousands of addresses: one line each again
    }
    // Only written refusals set the time, so a steady stream from one address still gets a line
    // each interval.
    lastWritten_[address] = now;
    return true;
}

} // namespace kampf::table
