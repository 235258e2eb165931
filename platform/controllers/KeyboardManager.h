#pragma once

#include <memory>
#include <optional>

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/views/Keyboard.h"

namespace ui {

class NavigationController;
class ScrollView;
class Toolbar;
class View;
class Window;

// Keeps the edited text field clear of the on-screen keyboard. While
// enabled, when a text field becomes first responder the keyboard gets a
// toolbar with a "Done" button (which resigns the first responder). A field
// in a scroll view (a table's row) makes that scroll view leave room at its
// bottom for what the keyboard covers of it, and scrolls it until the field
// sits just above the keyboard; bars and screen stay where they are. Any
// other field that would lie under the keyboard moves the root view of the
// field's screen up until the field sits just above it. A field in a navigation
// stack's toolbar instead lifts that toolbar alone until it sits right on top
// of the keyboard's toolbar, so the navigation bar and the screen stay where
// they are (and the back button keeps working). What moved goes back when the
// keyboard goes.
class KeyboardManager : public Object, public KeyboardObserver {
public:
    static constexpr double kFieldMargin = 10;

    static std::shared_ptr<KeyboardManager> sharedManager();
    ~KeyboardManager() override;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // The "Done" button's action.
    void doneAction(const std::shared_ptr<Object>& sender);

    void keyboardWillShow(View& field) override;
    void keyboardWillHide() override;

    KeyboardManager() = default;

private:
    void scrollToField(View& field, ScrollView& scrollView, Window& window);
    void restoreScrolledView();
    void moveScreenViewFor(View& field, Window& window);
    void restoreMovedView();
    void liftToolbar(NavigationController& navigation, Window& window);
    void lowerLiftedToolbar();

    bool enabled_ = false;
    std::shared_ptr<Toolbar> toolbar_;
    std::weak_ptr<View> movedView_;
    std::optional<Rect> movedViewFrame_;
    std::weak_ptr<ScrollView> scrolledView_;
    std::weak_ptr<NavigationController> liftedToolbarOwner_;
};

}  // namespace ui
