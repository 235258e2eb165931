/*
 * Keeps token buckets that fill up with time, worked out only when a bucket is touched, so no
 * timer runs. An attempt goes through take(), which charges both of its buckets or neither;
 * succeeded() is called after it when the login worked. Both hold the one mutex over the two maps
 * throughout, and the helpers rely on that.
 */
#include "sketchserver/LoginThrottle.h"

#include <algorithm>
#include <cmath>

namespace sketchserver {

namespace {

std::string pairKey(std::string_view account, std::string_view address) {
    // With the address first, the first newline ends it, so a name that holds newlines cannot
    // yield another pair's key.
    std::string key(address);
    key += '\n';
    key += account;
    return key;
}

double periods(LoginThrottle::Clock::duration elapsed, LoginThrottle::Rate rate) {
    return std::chrono::duration<double>(elapsed) / std::chrono::duration<double>(rate.refill);
}

}  // namespace

LoginThrottle::Bucket& LoginThrottle::refilled(Buckets& buckets, const std::string& key, Rate rate,
                                               Clock::time_point now) {
    // A key not seen before starts with a full bucket, which is why dropping a full one in
    // forgetFull loses nothing.
    auto [found, added] = buckets.try_emplace(key, Bucket{rate.burst, now});
    Bucket& bucket = found->second;
    if (!added) {
        bucket.tokens = std::min(rate.burst, bucket.tokens + periods(now - bucket.updated, rate));
        bucket.updated = now;
    }
    return bucket;
}

void LoginThrottle::forgetFull(Buckets& buckets, std::size_t& forgetAt, Rate rate, Clock::time_point now) {
    if (buckets.size() < forgetAt) return;
    std::erase_if(buckets, [&](const auto& entry) {
        return entry.second.tokens + periods(now - entry.second.updated, rate) >= rate.burst;
    });
    // Not again before the map has doubled, so that a map of buckets still
    // filling is not looked through at every attempt.
    forgetAt = std::max(kForgetBeyond, 2 * buckets.size());
}

std::optional<long> LoginThrottle::take(std::string_view account, std::string_view address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    // Forgetting comes before the lookups: an erase afterwards could leave pair or all referring
    // to a bucket that is gone.
    forgetFull(pairs_, pairsForgetAt_, kPerAccountAndAddress, now);
    forgetFull(addresses_, addressesForgetAt_, kPerAddress, now);
    Bucket& pair = refilled(pairs_, pairKey(account, address), kPerAccountAndAddress, now);
    Bucket& all = refilled(addresses_, std::string(address), kPerAddress, now);
    // A refused attempt costs no token, so retrying early does not lengthen the wait.
    if (pair.tokens >= 1 && all.tokens >= 1) {
        pair.tokens -= 1;
        all.tokens -= 1;
        return std::nullopt;
    }
    // The longer of the two waits for a whole token.
    const auto wait = [](const Bucket& bucket, Rate rate) {
        // A pair bucket at 0.25 tokens waits 0.75 * 20 = 15 seconds; one that holds a whole token
        // waits 0.
        return std::max(0.0, (1 - bucket.tokens) * static_cast<double>(rate.refill.count()));
    };
    const double seconds = std::max(wait(pair, kPerAccountAndAddress), wait(all, kPerAddress));
    return std::max(1L, static_cast<long>(std::ceil(seconds)));
}

void LoginThrottle::succeeded(std::string_view account, std::string_view address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    refilled(pairs_, pairKey(account, address), kPerAccountAndAddress, now).tokens = kPerAccountAndAddress.burst;
    Bucket& all = refilled(addresses_, std::string(address), kPerAddress, now);
    // Only this attempt's token goes back, so failures at other names still count against the
    // address.
    all.tokens = std::min(kPerAddress.burst, all.tokens + 1);
}

}  // namespace sketchserver
