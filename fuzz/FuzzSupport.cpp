#include "fuzz/FuzzSupport.h"

#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"

namespace fuzz {

namespace {

// How deep arrays and objects nest in `value`; a scalar is 0.
int depthOf(const nlohmann::ordered_json& value) {
    if (!value.is_array() && !value.is_object()) return 0;
    int deepest = 0;
    for (const auto& element : value) deepest = std::max(deepest, depthOf(element));
    return deepest + 1;
}

}  // namespace

void finding(std::string_view what) {
    // The sanitizers' report stream, which libFuzzer keeps open when it
    // closes the target's standard error (-close_fd_mask).
    __sanitizer_report_error_summary(("finding: " + std::string(what)).c_str());
    std::abort();
}

void checkJsonVerdict(std::string_view text, const nlohmann::ordered_json& value) {
    if (text.find('\0') != std::string_view::npos && !value.is_null())
        finding("parseJson accepted text holding a NUL byte");
    if (depthOf(value) > ui::kMaxJsonDepth) finding("parseJson gave a value nested deeper than kMaxJsonDepth");
}

}  // namespace fuzz

// LeakSanitizer's default suppressions: the font and drawing libraries keep
// caches for the whole process in memory it cannot trace, and report them
// as leaks at exit. Allocations of the project's own code stay checked.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\n"
           "leak:libharfbuzz.so\n"
           "leak:libfreetype.so\n"
           "leak:libpixman-1.so\n"
           "leak:libcairo.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n";
}
