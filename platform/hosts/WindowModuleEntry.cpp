// The entry point of the window module (WindowModule.h), built into the
// module only.
#include <type_traits>

#include "platform/hosts/WindowModule.h"

extern "C" int tenlines_run_window(const ui::WindowBackend::Options* options, std::string* error) {
    return ui::WindowBackend::run(*options, *error);
}

static_assert(std::is_same_v<decltype(tenlines_run_window), ui::WindowModule::Entry>,
              "the entry point is what WindowModule::run calls");
