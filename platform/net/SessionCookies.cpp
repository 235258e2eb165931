#include "platform/net/SessionCookies.h"

#include <array>
#include <mutex>
#include <stdexcept>

#include <curl/curl.h>

#include "platform/net/initialiseCurlOnce.h"

namespace ui {

struct SessionCookies::Share {
    CURLSH* handle = nullptr;
    // curl asks for the lock of one kind of its data at a time, from any
    // thread running a transfer on the share: one mutex per kind.
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

    ~Share() {
        if (handle) curl_share_cleanup(handle);
    }

    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* share) {
        static_cast<Share*>(share)->locks[data].lock();
    }

    static void unlock(CURL*, curl_lock_data data, void* share) {
        static_cast<Share*>(share)->locks[data].unlock();
    }
};

SessionCookies::SessionCookies() : share_(std::make_unique<Share>()) {
    initialiseCurlOnce();
    share_->handle = curl_share_init();
    const bool made =
        share_->handle && curl_share_setopt(share_->handle, CURLSHOPT_USERDATA, share_.get()) == CURLSHE_OK &&
        curl_share_setopt(share_->handle, CURLSHOPT_LOCKFUNC, Share::lock) == CURLSHE_OK &&
        curl_share_setopt(share_->handle, CURLSHOPT_UNLOCKFUNC, Share::unlock) == CURLSHE_OK &&
        curl_share_setopt(share_->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) == CURLSHE_OK;
    if (!made) throw std::runtime_error("curl cannot make a cookie share handle");
}

SessionCookies::~SessionCookies() = default;

void* SessionCookies::shareHandle() const { return share_->handle; }

}  // namespace ui
