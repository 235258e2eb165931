/*
 * Offers a key press to the focused view, if walking up its superviews leads to what is on top,
 * and then to the topmost controller, stopping at the first that answers.
 */
#include "platform/hosts/KeyPressDispatch.h"

#include <memory>

#include "platform/controllers/ViewController.h"
#include "platform/hosts/ViewTreeDump.h"
#include "platform/views/Responder.h"
#include "platform/views/Screen.h"
#include "platform/views/View.h"
#include "platform/views/Window.h"

namespace ui {

namespace {
bool isWithin(const View& view, const View& container) {
    // Starting at the view itself makes a container count as within itself.
    for (const View* v = &view; v; v = v->superview())
        if (v == &container) return true;
    return false;
}
}  // namespace

bool dispatchKeyPress(const KeyPress& press) {
    const auto screens = ScreenStack::ofKeyWindow();
    auto topmost = screens.topmost();
    if (!topmost) return false;
    std::shared_ptr<View> reachable;
    if (!screens.presented.empty()) {
        // With no view loaded, reachable stays null and the press goes straight to the presented
        // controller.
        if (topmost->isViewLoaded()) reachable = topmost->view();
    } else {
        reachable = Screen::mainScreen().keyWindow();
    }
    auto first = std::dynamic_pointer_cast<View>(Responder::currentFirstResponder());
    if (first && reachable && isWithin(*first, *reachable) && first->performKeyPress(press)) return true;
    return topmost->performKeyPress(press);
}

}  // namespace ui
