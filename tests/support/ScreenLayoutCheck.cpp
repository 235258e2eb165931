/*
 * Checks a screen's layout by geometry alone. The window's view tree is flattened into a list of
 * shown controls, each paired with its innermost scroll view, and their frames are converted to
 * window space so that they can be compared. Each control is then held against the screen, the
 * bars and its siblings. Problems become test failures that carry a description of the view, so
 * one run can report several.
 */
#include "support/ScreenLayoutCheck.h"

#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controllers/NavigationController.h"
#include "platform/lists/ScrollView.h"
#include "platform/views/Button.h"
#include "platform/views/Control.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/Toolbar.h"
#include "platform/views/Window.h"

namespace test {

namespace {
// A control on show and the innermost scroll view holding it, if any.
struct ShownControl {
    const ui::View* view;
    const ui::ScrollView* scroller;
};

// Walks depth first. `scroller` is passed by value, so a scroll view found here applies to its own
// subtree and not to its siblings.
void collectShownControls(const ui::View& view, const ui::ScrollView* scroller, std::vector<ShownControl>& into) {
    // Returning here drops the whole subtree: a control inside a hidden or nearly clear view is
    // not on show, whatever its own flags say.
    if (view.isHidden() || view.alpha() < 0.01) return;
    if (dynamic_cast<const ui::Control*>(&view)) {
        into.push_back({&view, scroller});
        return;  // a control's parts are not controls of their own
    }
    if (auto* scroll = dynamic_cast<const ui::ScrollView*>(&view)) scroller = scroll;
    for (const auto& subview : view.subviews()) collectShownControls(*subview, scroller, into);
}

// A null target view stands for the window's own space, which gives all frames one common origin.
ui::Rect inWindow(const ui::View& view) { return view.convertRectToView(view.bounds(), nullptr); }

// A view counts as inside itself. A null container matches nothing, because the loop ends before
// `v` is null.
bool isInside(const ui::View& view, const ui::View* container) {
    for (const ui::View* v = &view; v; v = v->superview())
        if (v == container) return true;
    return false;
}

bool contains(const ui::Rect& outer, const ui::Rect& inner) {
    // Absorbs rounding from coordinate conversion: a right edge at 320.0005 still fits a screen
    // 320 wide, one at 320.002 does not.
    constexpr double kSlack = 0.001;
    return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
           inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

bool overlaps(const ui::Rect& a, const ui::Rect& b) {
    // Strict comparisons let frames touch: one that ends at 44 does not overlap one that starts at
    // 44.
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}
}  // namespace

std::string describeView(const ui::View& view) {
    std::ostringstream out;
    out << view.className();
    if (!view.outletName().empty()) out << " " << view.outletName();
    if (auto* button = dynamic_cast<const ui::Button*>(&view); button && button->currentTitle())
        out << " \"" << *button->currentTitle() << "\"";
    const ui::Rect f = inWindow(view);
    out << " at " << f.minX() << " " << f.minY() << " " << f.width() << " " << f.height();
    return out.str();
}

void expectControlsLaidOut(const ui::Window& window, ui::NavigationController& navigation,
                           const std::string& where) {
    std::vector<ShownControl> controls;
    collectShownControls(window, nullptr, controls);
    // A fatal assertion leaves this function only; the calling test goes on. Without it, an empty
    // screen would pass every check below.
    ASSERT_FALSE(controls.empty()) << where << ": no control on show";
    const ui::Rect screen = window.bounds();
    const auto bar = navigation.navigationBar();
    const auto toolbar = navigation.toolbar();
    const bool barShown = !navigation.isNavigationBarHidden();
    const bool toolbarShown = !navigation.isToolbarHidden();
    // A hidden toolbar waits below the bottom edge; its items are not on show.
    std::erase_if(controls, [&](const ShownControl& c) { return !toolbarShown && isInside(*c.view, toolbar.get()); });
    for (const auto& [view, scroller] : controls) {
        const ui::Rect f = inWindow(*view);
        const std::string what = where + ": " + describeView(*view);
        if (scroller) {
            // Scrolled out of sight, so there is nothing on show to check.
            if (!overlaps(f, inWindow(*scroller))) continue;
            // Only the sides are checked, since a control partly scrolled past the top or bottom
            // is normal.
            EXPECT_TRUE(f.minX() >= screen.minX() && f.maxX() <= screen.maxX()) << what << " is cut at the sides";
        } else {
            EXPECT_TRUE(contains(screen, f)) << what << " is not inside the screen";
        }
        // Scrolled content may pass beneath the bars, and a bar's own buttons overlap it by
        // nature; both are exempt here and for the toolbar.
        if (barShown && !isInside(*view, bar.get()) && !scroller) {
            EXPECT_FALSE(overlaps(f, inWindow(*bar))) << what << " is under the navigation bar";
        }
        if (toolbarShown && !isInside(*view, toolbar.get()) && !scroller) {
            EXPECT_FALSE(overlaps(f, inWindow(*toolbar))) << what << " is under the toolbar";
        }
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            if (controls[i].view->superview() == controls[j].view->superview()) {
                // Starting `j` after `i` compares each pair once: three siblings give 0-1, 0-2 and
                // 1-2.
                EXPECT_FALSE(overlaps(inWindow(*controls[i].view), inWindow(*controls[j].view)))
                    << where << ": " << describeView(*controls[i].view) << " overlaps "
                    << describeView(*controls[j].view);
            }
}

void expectCentredAcross(const ui::View& view, const ui::Window& window, const std::string& where) {
    // A view at 20 that is 280 wide has its middle at 160, which matches a window 320 wide.
    EXPECT_DOUBLE_EQ(inWindow(view).midX(), window.bounds().midX())
        << where << ": " << describeView(view) << " is not centred";
}

}  // namespace test
