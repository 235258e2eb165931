/*
 * Judges results the code under test has already produced and turns a broken promise into a crash.
 * The checks return silently when all holds; otherwise they end in finding, which never returns,
 * so the first broken rule is the one reported. No state is kept between calls.
 */
#include "fuzz/FuzzSupport.h"

#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include "platform/core/Utf8.h"

namespace fuzz {

namespace {

// How deep arrays and objects nest in `value`; a scalar is 0.
int depthOf(const nlohmann::ordered_json& value) {
    if (!value.is_array() && !value.is_object()) return 0;
    int deepest = 0;
    for (const auto& element : value) deepest = std::max(deepest, depthOf(element));
    // An empty container counts as 1; {"a":[1]} gives 0 for the number, 1 for the array, 2 for the
    // object.
    return deepest + 1;
}

}  // namespace

void finding(std::string_view what) {
    // The sanitizers' report stream, which libFuzzer keeps open when it
    // closes the target's standard error (-close_fd_mask).
    __sanitizer_report_error_summary(("finding: " + std::string(what)).c_str());
    // Reporting the summary only prints, so the abort is what stops the run.
    std::abort();
}

void checkJsonVerdict(std::string_view text, const nlohmann::ordered_json& value) {
    if (text.find('\0') != std::string_view::npos && !value.is_null())
        finding("parseJson accepted text holding a NUL byte");
    if (depthOf(value) > ui::kMaxJsonDepth) finding("parseJson gave a value nested deeper than kMaxJsonDepth");
}

void checkSafeForTerminal(std::string_view line, std::string_view what) {
    if (ui::toValidUtf8(line) != line) finding(std::string(what) + " was printed as invalid UTF-8");
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        const bool c0 = byte < 0x20 && byte != '\n' && byte != '\t';
        // The UTF-8 check above guarantees a continuation byte of at least 0x80 after C2, so only
        // the upper bound needs testing: C2 9F is caught, C2 A0 passes.
        const bool c1 = byte == 0xC2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) <= 0x9F;
        if (c0 || byte == 0x7F || c1) finding(std::string(what) + " was printed with a control character in it");
    }
}

}  // namespace fuzz
