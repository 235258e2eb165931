#pragma once

#include <memory>
#include <vector>

#include "platform/core/Geometry.h"

namespace ui {

class View;
class Window;

// Told when the on-screen keyboard comes up for a text field and goes away.
class KeyboardObserver {
public:
    virtual ~KeyboardObserver() = default;
    // Before the keyboard shows for `field`; an observer may set the input
    // accessory view here.
    virtual void keyboardWillShow(View& field) = 0;
    virtual void keyboardWillHide() = 0;
};

// The on-screen keyboard: a window over the bottom 216 points of the screen
// (plus the height of its input accessory view above that), shown while a
// text field is the first responder. Its keys type into the first responder.
class Keyboard {
public:
    static constexpr double kHeight = 216;

    static Keyboard& shared();

    void show(View& field);
    void hide();
    bool isVisible() const { return static_cast<bool>(window_); }
    // The area the keyboard and its accessory cover, in screen points.
    Rect frame() const;
    // Moves a shown keyboard to the bottom of the screen at its new size;
    // keys and accessory follow its width.
    void screenDidChangeSize();

    // A view shown along the keyboard's top edge (a toolbar); null for none.
    void setInputAccessoryView(std::shared_ptr<View> view) { accessory_ = std::move(view); }
    std::shared_ptr<View> inputAccessoryView() const { return accessory_; }

    // Observers are held weakly by address; remove before destroying one.
    void addObserver(KeyboardObserver* observer);
    void removeObserver(KeyboardObserver* observer);

private:
    Keyboard() = default;
    std::shared_ptr<Window> window_;
    std::shared_ptr<View> accessory_;
    std::vector<KeyboardObserver*> observers_;
};

}  // namespace ui
