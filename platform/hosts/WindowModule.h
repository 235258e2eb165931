#pragma once

#include <string>

#include "platform/hosts/WindowBackend.h"

namespace ui {

// The desktop window lives in a module of its own (libtenlines_window.so:
// WindowBackend and SDL), which the program opens only when it opens a
// window. SDL and the forty-odd libraries it needs (X11, Wayland, audio, D-Bus)
// took about 8 ms of every start to map, before main; a headless run never
// uses them. The module takes the toolkit from the program itself, which
// exports its symbols for it.
class WindowModule {
public:
    // The name of the module's one entry point, which runs WindowBackend::run.
    static constexpr const char* kEntryPoint = "tenlines_run_window";
    using Entry = int(const WindowBackend::Options* options, std::string* error);

    // Opens the module and runs WindowBackend::run. When the module cannot be
    // opened, returns 1 with `error` saying why.
    static int run(const WindowBackend::Options& options, std::string& error);
};

}  // namespace ui
