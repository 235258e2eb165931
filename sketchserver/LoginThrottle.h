#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace sketchserver {

// Limits password guessing with two token buckets: one per account name and
// client address, one per client address over all names. A login attempt
// takes a token from both; a successful one gives them back and clears its
// pair. So an address that keeps failing at one account is slowed, an
// address that tries many accounts is slowed, and the account's owner at
// another address is not locked out. Thread-safe.
class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;

    struct Rate {
        double burst;                 // tokens a full bucket holds
        std::chrono::seconds refill;  // one token comes back each period
    };
    static constexpr Rate kPerAccountAndAddress{10, std::chrono::seconds(20)};
    static constexpr Rate kPerAddress{50, std::chrono::seconds(5)};

    // Takes an attempt: nothing when it may go ahead, else the whole seconds
    // until one may (for Retry-After).
    std::optional<long> take(std::string_view account, std::string_view address, Clock::time_point now);
    // The attempt taken for this pair succeeded.
    void succeeded(std::string_view account, std::string_view address, Clock::time_point now);

private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };
    using Buckets = std::map<std::string, Bucket, std::less<>>;

    static Bucket& refilled(Buckets& buckets, const std::string& key, Rate rate, Clock::time_point now);
    // Buckets that have filled up again are forgotten once a map holds
    // `forgetAt` (at first kForgetBeyond), so the maps stay as small as the
    // guessing of the last few minutes.
    static constexpr std::size_t kForgetBeyond = 4096;
    static void forgetFull(Buckets& buckets, std::size_t& forgetAt, Rate rate, Clock::time_point now);

    std::mutex mutex_;
    // Keyed by address, a newline (which no address holds) and the name.
    Buckets pairs_;
    Buckets addresses_;
    std::size_t pairsForgetAt_ = kForgetBeyond;
    std::size_t addressesForgetAt_ = kForgetBeyond;
};

}  // namespace sketchserver
