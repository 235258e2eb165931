#pragma once

#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/views/KeyCommand.h"
#include "platform/views/Touch.h"

namespace ui {

// An object in the responder chain: touches and key presses it does not
// handle go on to its next responder; it can hold the keyboard focus (first
// responder).
class Responder : public Object {
public:
    virtual Responder* nextResponder() const { return nullptr; }

    virtual void touchesBegan(const TouchSet& touches, const Event* event);
    virtual void touchesMoved(const TouchSet& touches, const Event* event);
    virtual void touchesEnded(const TouchSet& touches, const Event* event);
    virtual void touchesCancelled(const TouchSet& touches, const Event* event);

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    // The object holding the keyboard focus, if any.
    static std::shared_ptr<Responder> currentFirstResponder();

    // Sends `selector` to the first object from here along the chain that
    // implements it. Returns whether one did.
    bool sendActionAlongChain(const std::string& selector, const std::shared_ptr<Object>& sender);

    // The key presses this responder answers as things stand now: a command
    // it cannot carry out now (a disabled button's) is left out. None by
    // default.
    virtual std::vector<KeyCommand> keyCommands() { return {}; }
    // Runs the command for `press` of the first object from here along the
    // chain that offers one. Returns whether one ran.
    bool performKeyPress(const KeyPress& press);
};

}  // namespace ui
