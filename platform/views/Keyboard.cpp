/*
 * Puts the on-screen keyboard in a window of its own and takes it down again. The window pointer
 * doubles as the visible state: show fills it after telling the observers, and hide clears it
 * after telling them.
 */
#include "platform/views/Keyboard.h"

#include <algorithm>

#include "platform/views/KeyboardView.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"

namespace ui {

Keyboard& Keyboard::shared() {
    // Never destroyed: observers such as the keyboard manager may outlive
    // any order of static destruction.
    static Keyboard* const keyboard = new Keyboard;
    return *keyboard;
}

Rect Keyboard::frame() const {
    Rect screen = Screen::mainScreen().bounds();
    // On a screen 480 points high, a 44-point accessory gives a height of 260 and a top edge at
    // 220.
    double height = kHeight + (accessory_ ? accessory_->frame().height() : 0);
    return {screen.minX(), screen.maxY() - height, screen.width(), height};
}

void Keyboard::show(View& field) {
    // Loops over a copy, so an observer may add or remove observers during the call.
    auto observers = observers_;
    for (auto* observer : observers) observer->keyboardWillShow(field);
    // Showing again replaces the window without a keyboardWillHide.
    if (window_) Screen::mainScreen().removeWindow(window_.get());
    // Measured only now, since an observer may just have set an accessory, which changes the
    // height.
    Rect area = frame();
    window_ = Window::create(area);
    window_->setCanBecomeKeyWindow(false);
    double accessoryHeight = 0;
    if (accessory_) {
        accessoryHeight = accessory_->frame().height();
        accessory_->setFrame({0, 0, area.width(), accessoryHeight});
        accessory_->setAutoresizingMask(AutoresizingMask::FlexibleWidth);
        window_->addSubview(accessory_);
    }
    auto keys = std::make_shared<KeyboardView>(Rect(0, accessoryHeight, area.width(), kHeight));
    keys->setAutoresizingMask(AutoresizingMask::FlexibleWidth);
    window_->addSubview(keys);
    window_->makeKeyAndVisible();
}

void Keyboard::screenDidChangeSize() {
    if (window_) window_->setFrame(frame());
}

void Keyboard::hide() {
    if (!window_) return;
    auto observers = observers_;
    for (auto* observer : observers) observer->keyboardWillHide();
    Screen::mainScreen().removeWindow(window_.get());
    // accessory_ still owns the view, so it can go into the next window.
    if (accessory_) accessory_->removeFromSuperview();
    window_.reset();
}

void Keyboard::addObserver(KeyboardObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) observers_.push_back(observer);
}

void Keyboard::removeObserver(KeyboardObserver* observer) { std::erase(observers_, observer); }

}  // namespace ui
