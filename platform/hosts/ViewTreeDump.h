#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ui {

class NavigationController;
class View;
class ViewController;

// The screens on show, bottom to top, and the screens presented above them.
struct ScreenStack {
    // The navigation stack when the key window's root is a navigation
    // controller, else that root alone.
    std::vector<std::shared_ptr<ViewController>> stack;
    // What the root presents, then what that one presents, and so on.
    std::vector<std::shared_ptr<ViewController>> presented;

    static ScreenStack ofKeyWindow();
    // The screen the user sees on top: the last presented one, else the top
    // of the stack. Null when no window shows a controller.
    std::shared_ptr<ViewController> topmost() const;
    // The navigation controller that holds the topmost screen (or is it);
    // null when there is none.
    std::shared_ptr<NavigationController> topmostNavigation() const;
};

// {"screen": {...}, "stack": [...], "presented": [...], "toolbarHidden":
// BOOL, "root": VIEW} of the key window: "stack" and "presented" list class
// names in order; "toolbarHidden" is whether the toolbar of the topmost
// navigation controller is hidden (left out when there is none). Each VIEW
// has class, frame in screen points, tag, hidden, alpha, subviews, and what
// its class adds (text, title, image, ...); the first responder adds
// "firstResponder": true. Segmented controls add segments (their titles) and
// selectedSegment (-1 for none), switches on. Scroll views add contentOffset and contentSize;
// tables add style, sections (title and rows), visibleRows and selectedRows
// as [section, row] pairs; grids sections (items), visibleItems and
// selectedItems; cells their reuse identifier, selected and highlighted
// states, and the indexPath they show ([0, item] in a grid).
nlohmann::ordered_json dumpScreen();
nlohmann::ordered_json dumpView(const View& view);

}  // namespace ui
