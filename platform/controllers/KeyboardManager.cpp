#include "platform/controllers/KeyboardManager.h"

#include "platform/controllers/ViewController.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Responder.h"
#include "platform/views/Toolbar.h"
#include "platform/views/View.h"
#include "platform/views/Window.h"

namespace ui {

namespace {
constexpr double kMoveDuration = 0.25;
}

std::shared_ptr<KeyboardManager> KeyboardManager::sharedManager() {
    static auto manager = std::make_shared<KeyboardManager>();
    return manager;
}

KeyboardManager::~KeyboardManager() { Keyboard::shared().removeObserver(this); }

void KeyboardManager::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled) {
        Keyboard::shared().addObserver(this);
    } else {
        Keyboard::shared().removeObserver(this);
        restoreMovedView();
    }
}

void KeyboardManager::doneAction(const std::shared_ptr<Object>&) {
    if (auto responder = Responder::currentFirstResponder()) responder->resignFirstResponder();
}

void KeyboardManager::keyboardWillShow(View& field) {
    if (!toolbar_) {
        toolbar_ = std::make_shared<Toolbar>(Rect(0, 0, 0, Toolbar::kHeight));
        toolbar_->setItems({BarButtonItem::flexibleSpace(),
                            std::make_shared<BarButtonItem>(BarButtonItem::Kind::Done, "Done", weak_from_this(),
                                                            "doneAction:")});
    }
    Keyboard::shared().setInputAccessoryView(toolbar_);

    Window* window = field.window();
    if (!window || !window->rootViewController()) return;
    auto screenView = window->rootViewController()->view();
    // Measure from where the screen's view rests, not from a moved position.
    if (movedView_.lock() == screenView && movedViewFrame_) screenView->setFrame(*movedViewFrame_);
    else restoreMovedView();
    const Rect resting = screenView->frame();

    Rect fieldInWindow = field.convertRectToView(field.bounds(), nullptr);
    Rect windowFrame = window->frame();
    double fieldBottom = windowFrame.minY() + fieldInWindow.maxY() + kFieldMargin;
    double keyboardTop = Keyboard::shared().frame().minY();
    double overlap = fieldBottom - keyboardTop;
    if (overlap <= 0) {
        movedView_.reset();
        movedViewFrame_.reset();
        return;
    }
    movedView_ = screenView;
    movedViewFrame_ = resting;
    View::animateWithDuration(kMoveDuration, [&] { screenView->setFrame(resting.offsetBy(0, -overlap)); });
}

void KeyboardManager::keyboardWillHide() {
    restoreMovedView();
    Keyboard::shared().setInputAccessoryView(nullptr);
}

void KeyboardManager::restoreMovedView() {
    auto view = movedView_.lock();
    if (view && movedViewFrame_) {
        Rect resting = *movedViewFrame_;
        View::animateWithDuration(kMoveDuration, [&] { view->setFrame(resting); });
    }
    movedView_.reset();
    movedViewFrame_.reset();
}

}  // namespace ui
