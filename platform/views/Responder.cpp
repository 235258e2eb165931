/*
 * Passes touches, actions and key presses along the chain of next responders and holds the one
 * record of which responder has the keyboard focus. Touches go one link per call through the
 * virtual handlers, while actions and key presses are looked up in a loop that stops at the first
 * responder to answer. The focus is held weakly, so it does not keep a responder alive.
 */
#include "platform/views/Responder.h"

#include "platform/core/ClassRegistry.h"

namespace ui {

namespace {
std::weak_ptr<Responder>& firstResponderSlot() {
    static std::weak_ptr<Responder> slot;
    return slot;
}
}  // namespace

void Responder::touchesBegan(const TouchSet& touches, const Event* event) {
    if (auto* next = nextResponder()) next->touchesBegan(touches, event);
}
void Responder::touchesMoved(const TouchSet& touches, const Event* event) {
    if (auto* next = nextResponder()) next->touchesMoved(touches, event);
}
void Responder::touchesEnded(const TouchSet& touches, const Event* event) {
    if (auto* next = nextResponder()) next->touchesEnded(touches, event);
}
void Responder::touchesCancelled(const TouchSet& touches, const Event* event) {
    if (auto* next = nextResponder()) next->touchesCancelled(touches, event);
}

bool Responder::becomeFirstResponder() {
    if (!canBecomeFirstResponder()) return false;
    if (isFirstResponder()) return true;
    // The holder may refuse to resign, and then the focus stays where it was. The slot is written
    // after this, because the base resignFirstResponder empties it.
    if (auto current = currentFirstResponder(); current && !current->resignFirstResponder()) return false;
    firstResponderSlot() = sharedAs<Responder>();
    return true;
}

bool Responder::resignFirstResponder() {
    if (isFirstResponder()) firstResponderSlot().reset();
    return true;
}

bool Responder::isFirstResponder() const { return firstResponderSlot().lock().get() == this; }

std::shared_ptr<Responder> Responder::currentFirstResponder() { return firstResponderSlot().lock(); }

bool Responder::sendActionAlongChain(const std::string& selector, const std::shared_ptr<Object>& sender) {
    for (Responder* responder = this; responder; responder = responder->nextResponder()) {
        if (ClassRegistry::shared().respondsToSelector(*responder, selector))
            return ClassRegistry::shared().performAction(*responder, selector, sender);
    }
    return false;
}

bool Responder::performKeyPress(const KeyPress& press) {
    for (Responder* responder = this; responder; responder = responder->nextResponder()) {
        // The loop keeps the returned list alive while the action runs. Key and modifiers must
        // both match: a command for ctrl+z does not answer ctrl+shift+z.
        for (auto& command : responder->keyCommands()) {
            if (command.press != press) continue;
            // The action may take the responder out of the tree that owns it.
            auto keep = responder->shared_from_this();
            command.action();
            return true;
        }
    }
    return false;
}

}  // namespace ui
