#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

namespace ui {

namespace {
// The name the library goes by for the ABI of <curl/curl.h>.
constexpr const char* kCurlLibraryName = "libcurl.so.4";

template <typename Function>
bool find(void* library, const char* name, Function*& function) {
    function = reinterpret_cast<Function*>(dlsym(library, name));
    return function != nullptr;
}
}  // namespace

const CurlLibrary* CurlLibrary::shared() {
    // Never closed: transfers may run on the worker until the process ends.
    static const CurlLibrary* const library = [] {
        auto* opened = new CurlLibrary;
        if (opened->open()) return static_cast<const CurlLibrary*>(opened);
        delete opened;
        return static_cast<const CurlLibrary*>(nullptr);
    }();
    return library;
}

bool CurlLibrary::open() {
    void* library = dlopen(kCurlLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    using GlobalInit = CURLcode(long flags);
    GlobalInit* globalInit = nullptr;
    if (!find(library, "curl_global_init", globalInit) || !find(library, "curl_easy_init", easyInit) ||
        !find(library, "curl_easy_setopt", easySetopt) || !find(library, "curl_easy_perform", easyPerform) ||
        !find(library, "curl_easy_cleanup", easyCleanup))
        return false;
    return globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

}  // namespace ui
