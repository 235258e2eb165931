#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// What the fuzz targets share. Each target is one file defining
// LLVMFuzzerTestOneInput (and LLVMFuzzerInitialize where it needs set-up).
namespace fuzz {

// The fuzzer's input as the bytes the code under test takes.
inline std::string_view bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A broken promise of the code under test: says which in the sanitizers'
// report and aborts, so libFuzzer keeps the input as a crash artifact.
[[noreturn]] void finding(std::string_view what);

// Checks what ui::parseJson promises about the `value` it gave for `text`:
// nothing in it nests deeper than ui::kMaxJsonDepth, and text holding a NUL
// byte, which JSON text never does, is not JSON (the null value).
void checkJsonVerdict(std::string_view text, const nlohmann::ordered_json& value);

// Checks that `line`, which the program prints, is safe for a terminal:
// valid UTF-8 without control characters but newline and tab (no C0
// control, no DEL, no C1 control, U+0080 to U+009F, encoded C2 80 to C2 9F).
// `what` names the line in a finding.
void checkSafeForTerminal(std::string_view line, std::string_view what);

}  // namespace fuzz
