#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ui {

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
};

// {"screen": {...}, "stack": [...], "presented": [...], "root": VIEW} of the
// key window: "stack" and "presented" list class names in order; each VIEW
// has class, frame in screen points, tag, hidden, alpha, subviews, and what
// its class adds (text, title, image, ...). Scroll views add contentOffset
// and contentSize; tables add style, sections (title and rows), visibleRows
// and selectedRows as [section, row] pairs; grids sections (items),
// visibleItems and selectedItems; cells their reuse identifier and selected
// and highlighted states.
nlohmann::ordered_json dumpScreen();
nlohmann::ordered_json dumpView(const View& view);

}  // namespace ui
