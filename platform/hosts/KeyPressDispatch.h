#pragma once

#include "platform/views/KeyCommand.h"

namespace ui {

// Hands a key press of the desktop keyboard (or of a script's `key`) to what
// the user sees on top, along the responder chain: first from the first
// responder, when it lies in the topmost presentation (or, with nothing
// presented, in the key window), then from the topmost screen (the last
// presented one, else the top of the navigation stack). So a key reaches
// nothing beneath an alert or a popover, as a finger would not. Returns
// whether a command answered it.
bool dispatchKeyPress(const KeyPress& press);

}  // namespace ui
