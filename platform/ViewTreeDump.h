#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

namespace ui {

class View;
class ViewController;

// The screens on show, bottom to top, and the screens presented above them.
struct ScreenStack {
    std::vector<std::shared_ptr<ViewController>> stack;
    std::vector<std::shared_ptr<ViewController>> presented;

    static ScreenStack ofKeyWindow();
    // The screen the user sees on top: the last presented one, else the top
    // of the stack. Null when no window shows a controller.
    std::shared_ptr<ViewController> topmost() const;
};

// {"screen": {...}, "stack": [...], "presented": [...], "root": VIEW} of the
// key window: each VIEW has class, frame in screen points, tag, hidden,
// alpha, subviews, and what its class adds (text, title, image, ...). Scroll
// views add contentOffset and contentSize; tables add style, sections (title
// and rows), visibleRows and selectedRows as [section, row] pairs; grids
// sections (items), visibleItems and selectedItems; cells their reuse
// identifier and selected and highlighted states.
nlohmann::ordered_json dumpScreen();
nlohmann::ordered_json dumpView(const View& view);

}  // namespace ui
