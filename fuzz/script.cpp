// The headless script parser. A script it accepts is run without further
// checks, so its numbers must be ones the runner can carry out: tap-row's
// become 64-bit row indexes, a scroll's distance is walked in a whole
// number (an int) of finger steps, and a wait is counted down in frames of
// 1/60 s in doubles, which stop moving at all beyond about 2^53 frames.
// A refusal quotes the script, and is checked to be safe for a terminal.

#include <cmath>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/hosts/Script.h"

namespace {

using Kind = ui::ScriptCommand::Kind;

constexpr double kIndexLimit = 9223372036854775808.0;  // 2^63
constexpr double kStepLimit = 2147483647.0;             // INT_MAX
constexpr double kFrameLimit = 9007199254740992.0;      // 2^53

void checkRunnable(const ui::ScriptCommand& command) {
    for (double number : command.numbers)
        if (!std::isfinite(number)) fuzz::finding("a script number is not finite");
    const auto& n = command.numbers;
    if (command.kind == Kind::TapRow && (n[0] >= kIndexLimit || n[1] >= kIndexLimit))
        fuzz::finding("tap-row's section or row does not fit a 64-bit index");
    if (command.kind == Kind::Scroll && std::abs(n[0]) >= kStepLimit)
        fuzz::finding("a scroll is longer than the runner can step through");
    if (command.kind == Kind::Wait && n[0] * 60 >= kFrameLimit)
        fuzz::finding("a wait is longer than the runner can count down in frames");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto script = ui::Script::parse(std::string(fuzz::bytes(data, size)), error);
    if (!script) {
        if (error.empty()) fuzz::finding("a script was refused without a reason");
        fuzz::checkSafeForTerminal(error, "a script refusal");
        return 0;
    }
    for (const auto& command : script->commands) checkRunnable(command);
    return 0;
}
