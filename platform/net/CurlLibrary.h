#pragma once

#include <curl/curl.h>

namespace ui {

// libcurl, opened when the first transfer starts instead of when the program
// does. Mapping it and the thirty-odd libraries it needs (TLS, Kerberos,
// LDAP, SSH and the rest) took about 8 ms of every start, before main; a run
// that never transfers anything (a headless script, or a start without an
// account) no longer pays it, and the first transfer pays it on the
// background worker rather than on the interface thread.
class CurlLibrary {
public:
    // Opened and globally initialised once, on first use, safely from any
    // thread; null when libcurl cannot be opened, so every transfer fails.
    static const CurlLibrary* shared();

    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL* handle, CURLoption option, ...) = nullptr;
    CURLcode (*easyPerform)(CURL* handle) = nullptr;
    void (*easyCleanup)(CURL* handle) = nullptr;

private:
    CurlLibrary() = default;
    // Opens the library and finds its functions; false when any is missing.
    bool open();
};

}  // namespace ui
