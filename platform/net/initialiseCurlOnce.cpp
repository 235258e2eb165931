/*
 * Concurrent first callers wait here until the one running curl's setup has finished.
 */
#include "platform/net/initialiseCurlOnce.h"

#include <mutex>

#include <curl/curl.h>

namespace ui {

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace ui
