#include "platform/core/Console.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace ui {

namespace {

struct ConsoleState {
    std::mutex mutex;
    Console::Sink sink;
};

// Deliberately never destroyed: the background worker may still print while
// the process exits, after function-local statics have been torn down.
ConsoleState& state() {
    static ConsoleState* const shared = new ConsoleState;
    return *shared;
}

}  // namespace

void Console::printLine(std::string_view line) {
    ConsoleState& console = state();
    std::lock_guard lock(console.mutex);
    if (console.sink) {
        console.sink(line);
        return;
    }
    std::string text(line);
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void Console::printErrorLine(std::string_view line) {
    ConsoleState& console = state();
    std::lock_guard lock(console.mutex);
    std::string text(line);
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void Console::setSink(Sink sink) {
    ConsoleState& console = state();
    std::lock_guard lock(console.mutex);
    console.sink = std::move(sink);
}

}  // namespace ui
