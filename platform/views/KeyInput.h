#pragma once

#include <string>

namespace ui {

// What receives typing: the hardware keyboard, the on-screen keyboard and the
// headless `type` command send their text to the first responder through it.
class KeyInput {
public:
    virtual ~KeyInput() = default;
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
};

}  // namespace ui
