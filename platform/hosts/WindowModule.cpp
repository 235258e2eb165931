#include "platform/hosts/WindowModule.h"

#include <dlfcn.h>

#ifndef TENLINES_WINDOW_MODULE
#define TENLINES_WINDOW_MODULE "libtenlines_window.so"
#endif

namespace ui {

int WindowModule::run(const WindowBackend::Options& options, std::string& error) {
    // Every symbol bound now, so a module that does not fit the program
    // fails here, saying which symbol, rather than on some later call.
    void* module = dlopen(TENLINES_WINDOW_MODULE, RTLD_NOW | RTLD_LOCAL);
    Entry* entry = module ? reinterpret_cast<Entry*>(dlsym(module, kEntryPoint)) : nullptr;
    if (!entry) {
        const char* reason = dlerror();
        error = std::string("cannot open the window module: ") + (reason ? reason : TENLINES_WINDOW_MODULE);
        return 1;
    }
    // Not closed: SDL may leave threads and handlers behind until the process ends.
    return entry(&options, &error);
}

}  // namespace ui
