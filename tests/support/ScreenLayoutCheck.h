#pragma once

#include <string>

namespace ui {
class NavigationController;
class View;
class Window;
}  // namespace ui

namespace test {

// Checks from the view tree of `window` (covering the screen) that every
// shown control (buttons, text fields, segmented controls, switches, bar
// buttons) lies inside the screen, is not under `navigation`'s bar or its
// shown toolbar unless it is in them, and overlaps no sibling control. The
// items of a hidden toolbar are not on show.
// Controls inside a scroll view are checked where they are on show: inside
// the screen across, and only those that meet the scroll view's visible part.
// Failures name `where` (the screen and its size) and the view.
void expectControlsLaidOut(const ui::Window& window, ui::NavigationController& navigation,
                           const std::string& where);

// Expects `view`'s centre across (window space) at the middle of the window.
void expectCentredAcross(const ui::View& view, const ui::Window& window, const std::string& where);

// The class, outlet and title of `view`, and its frame in window space.
std::string describeView(const ui::View& view);

}  // namespace test
