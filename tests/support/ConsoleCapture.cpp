/*
 * Installs a console sink that copies each line into a list, with one mutex guarding it against
 * readers.
 */
#include "support/ConsoleCapture.h"

#include "platform/core/Console.h"

namespace test {

ConsoleCapture::ConsoleCapture() {
    ui::Console::setSink([this](std::string_view line) {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(line);
    });
}

ConsoleCapture::~ConsoleCapture() {
    // The sink holds this, so it must be replaced before the members go.
    ui::Console::setSink({});
}

std::vector<std::string> ConsoleCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void ConsoleCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace test
