/*
 * Makes room for the edited field when the keyboard shows, in one of three ways: lifting a
 * navigation toolbar, insetting and scrolling a scroll view, or moving the root view up.
 * keyboardWillShow picks the way and first undoes the other two, so they do not add up. What was
 * changed is remembered through weak pointers, so anything that has gone by the time the keyboard
 * hides is skipped. Keyboard frames are in screen points and are converted before being compared
 * with a view's own.
 */
#include "platform/controllers/KeyboardManager.h"

#include <algorithm>

#include "platform/controllers/NavigationController.h"
#include "platform/controllers/ViewController.h"
#include "platform/lists/ScrollView.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Responder.h"
#include "platform/views/Toolbar.h"
#include "platform/views/View.h"
#include "platform/views/Window.h"

namespace ui {

namespace {
constexpr double kMoveDuration = 0.25;

// The navigation controller whose toolbar holds `view`, if any.
std::shared_ptr<NavigationController> navigationWhoseToolbarHolds(const View& view) {
    for (View* ancestor = view.superview(); ancestor; ancestor = ancestor->superview()) {
        // Only the nearest toolbar counts; if it is not a navigation controller's own, the search
        // ends with null.
        if (!dynamic_cast<Toolbar*>(ancestor)) continue;
        View* stackView = ancestor->superview();
        auto* navigation = stackView ? dynamic_cast<NavigationController*>(stackView->viewController()) : nullptr;
        if (navigation && navigation->toolbar().get() == ancestor) return navigation->sharedAs<NavigationController>();
        return nullptr;
    }
    return nullptr;
}

// The nearest scroll view holding `view`, if any.
std::shared_ptr<ScrollView> scrollViewHolding(const View& view) {
    // The walk starts at the superview, so a scroll view does not count as holding itself, and of
    // nested ones the inner one wins.
    for (View* ancestor = view.superview(); ancestor; ancestor = ancestor->superview())
        if (auto* scroll = dynamic_cast<ScrollView*>(ancestor)) return scroll->sharedAs<ScrollView>();
    return nullptr;
}

// The top of the keyboard and its toolbar, from screen points into `view`'s space.
double keyboardTopIn(const View& view, const Window& window) {
    // Taking off the window's origin turns screen points into window points, which the null view
    // below stands for. A keyboard top at 500 with the window at y 20 gives 480.
    const double top = Keyboard::shared().frame().minY() - window.frame().minY();
    return view.convertPointFromView({0, top}, nullptr).y;
}
}  // namespace

std::shared_ptr<KeyboardManager> KeyboardManager::sharedManager() {
    static auto manager = std::make_shared<KeyboardManager>();
    return manager;
}

// The keyboard was given a plain pointer to this object, so it has to be withdrawn before the
// object goes.
KeyboardManager::~KeyboardManager() { Keyboard::shared().removeObserver(this); }

void KeyboardManager::setEnabled(bool enabled) {
    // Keeps a repeated call from adding the observer twice.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled) {
        Keyboard::shared().addObserver(this);
    } else {
        Keyboard::shared().removeObserver(this);
        // Once unregistered, this object no longer hears the keyboard hide, so what it moved goes
        // back now.
        restoreMovedView();
        restoreScrolledView();
        lowerLiftedToolbar();
    }
}

void KeyboardManager::doneAction(const std::shared_ptr<Object>&) {
    // The field is looked up at the moment of the tap, so one toolbar serves whichever field is
    // being edited.
    if (auto responder = Responder::currentFirstResponder()) responder->resignFirstResponder();
}

void KeyboardManager::keyboardWillShow(View& field) {
    // Made at the first showing and reused. The button gets a weak target, since this object owns
    // the toolbar and a strong one would form a cycle.
    if (!toolbar_) {
        toolbar_ = std::make_shared<Toolbar>(Rect(0, 0, 0, Toolbar::kHeight));
        toolbar_->setItems({BarButtonItem::flexibleSpace(),
                            std::make_shared<BarButtonItem>(BarButtonItem::Kind::Done, "Done", weak_from_this(),
                                                            "doneAction:")});
    }
    // Set before anything is measured, because the keyboard's frame includes this toolbar.
    Keyboard::shared().setInputAccessoryView(toolbar_);

    Window* window = field.window();
    if (!window) return;
    if (auto navigation = navigationWhoseToolbarHolds(field)) {
        restoreMovedView();
        restoreScrolledView();
        liftToolbar(*navigation, *window);
    } else if (auto scrollView = scrollViewHolding(field)) {
        restoreMovedView();
        lowerLiftedToolbar();
        scrollToField(field, *scrollView, *window);
    } else {
        restoreScrolledView();
        lowerLiftedToolbar();
        moveScreenViewFor(field, *window);
    }
}

void KeyboardManager::scrollToField(View& field, ScrollView& scrollView, Window& window) {
    // Moving between fields of the same scroll view keeps its inset, instead of dropping and
    // raising it again.
    if (scrolledView_.lock().get() != &scrollView) restoreScrolledView();
    scrolledView_ = scrollView.sharedAs<ScrollView>();
    // Both values are in the scroll view's own space. A bottom edge at 700 and a keyboard top at
    // 450 give 250; one that ends above the keyboard gives 0.
    scrollView.setKeyboardInset(std::max(0.0, scrollView.bounds().maxY() - keyboardTopIn(scrollView, window)));
    // The field and the margin under it, clear of the keyboard.
    Rect shown = field.convertRectToView(field.bounds(), &scrollView);
    shown.size.height += kFieldMargin;
    // The inset has to be in place first, or the last rows could not scroll far enough up.
    scrollView.scrollRectToVisible(shown, true);
}

void KeyboardManager::restoreScrolledView() {
    if (auto scrollView = scrolledView_.lock()) {
        scrollView->setKeyboardInset(0);
        // Without the inset the content may be scrolled past its end, so it is brought back within
        // its limits.
        scrollView->bounceIntoLimits();
    }
    scrolledView_.reset();
}

void KeyboardManager::moveScreenViewFor(View& field, Window& window) {
    if (!window.rootViewController()) return;
    auto screenView = window.rootViewController()->view();
    // Measure from where the screen's view rests, not from a moved position.
    if (movedView_.lock() == screenView && movedViewFrame_) screenView->setFrame(*movedViewFrame_);
    else restoreMovedView();
    // An earlier lift is out of this frame, so moving from field to field does not pile up
    // offsets.
    const Rect resting = screenView->frame();

    Rect fieldInWindow = field.convertRectToView(field.bounds(), nullptr);
    Rect windowFrame = window.frame();
    // Window points plus the window's origin give screen points, to match the keyboard's frame. A
    // field ending at 600 with its margin reaches 610, so a keyboard top at 500 moves the screen
    // up by 110.
    double fieldBottom = windowFrame.minY() + fieldInWindow.maxY() + kFieldMargin;
    double keyboardTop = Keyboard::shared().frame().minY();
    double overlap = fieldBottom - keyboardTop;
    if (overlap <= 0) {
        // The view is at rest and the field is clear, so there is nothing to put back later.
        movedView_.reset();
        movedViewFrame_.reset();
        return;
    }
    movedView_ = screenView;
    movedViewFrame_ = resting;
    View::animateWithDuration(kMoveDuration, [&] { screenView->setFrame(resting.offsetBy(0, -overlap)); });
}

// Undoes all three ways without asking which was used; each does nothing if it has nothing
// remembered.
void KeyboardManager::keyboardWillHide() {
    restoreMovedView();
    restoreScrolledView();
    lowerLiftedToolbar();
    Keyboard::shared().setInputAccessoryView(nullptr);
}

void KeyboardManager::restoreMovedView() {
    auto view = movedView_.lock();
    if (view && movedViewFrame_) {
        Rect resting = *movedViewFrame_;
        // The block refers to locals by reference, so it has to run before this call returns; the
        // same goes for the other animations here.
        View::animateWithDuration(kMoveDuration, [&] { view->setFrame(resting); });
    }
    movedView_.reset();
    movedViewFrame_.reset();
}

void KeyboardManager::liftToolbar(NavigationController& navigation, Window& window) {
    auto stackView = navigation.view();
    const double top = keyboardTopIn(*stackView, window);
    // The part of the stack's view that the keyboard covers. A view ending at 800 with a keyboard
    // top at 480 gives 320, which puts the toolbar's bottom edge at 480.
    const double inset = std::max(0.0, stackView->bounds().maxY() - top);
    liftedToolbarOwner_ = navigation.sharedAs<NavigationController>();
    View::animateWithDuration(kMoveDuration, [&] { navigation.setToolbarBottomInset(inset); });
}

void KeyboardManager::lowerLiftedToolbar() {
    if (auto navigation = liftedToolbarOwner_.lock())
        View::animateWithDuration(kMoveDuration, [&] { navigation->setToolbarBottomInset(0); });
    liftedToolbarOwner_.reset();
}

}  // namespace ui
