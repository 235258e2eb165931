/*
 * Makes one curl share handle on first demand and lends it to transfers, which keep their cookies
 * in it. While they run, curl calls back into the mutexes stored beside that handle.
 */
#include "platform/net/SessionCookies.h"

#include <array>
#include <mutex>

#include <curl/curl.h>

#include "platform/net/initialiseCurlOnce.h"

namespace ui {

struct SessionCookies::Share {
    std::once_flag made;
    CURLSH* handle = nullptr;
    // curl asks for the lock of one kind of its data at a time, from any
    // thread running a transfer on the share: one mutex per kind.
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

    // The handle is null when no transfer ever asked for it.
    ~Share() {
        if (handle) curl_share_cleanup(handle);
    }

    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* share) {
        static_cast<Share*>(share)->locks[data].lock();
    }

    static void unlock(CURL*, curl_lock_data data, void* share) { static_cast<Share*>(share)->locks[data].unlock(); }
};

SessionCookies::SessionCookies() : share_(std::make_unique<Share>()) {}

// Defaulted here, where Share is complete, because unique_ptr must be able to delete it.
SessionCookies::~SessionCookies() = default;

void* SessionCookies::shareHandle() const {
    Share& share = *share_;
    std::call_once(share.made, [&share] {
        initialiseCurlOnce();
        CURLSH* handle = curl_share_init();
        // curl hands this pointer back to lock and unlock, so the Share must keep its address
        // while the handle lives.
        const bool made = handle && curl_share_setopt(handle, CURLSHOPT_USERDATA, &share) == CURLSHE_OK &&
                          curl_share_setopt(handle, CURLSHOPT_LOCKFUNC, Share::lock) == CURLSHE_OK &&
                          curl_share_setopt(handle, CURLSHOPT_UNLOCKFUNC, Share::unlock) == CURLSHE_OK &&
                          curl_share_setopt(handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) == CURLSHE_OK;
        if (made) {
            share.handle = handle;
        } else if (handle) {
            // The once flag is spent even so: later calls return null without trying again.
            curl_share_cleanup(handle);
        }
    });
    return share.handle;
}

}  // namespace ui
