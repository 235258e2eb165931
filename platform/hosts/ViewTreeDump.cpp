/*
 * Describes what the application shows as JSON, and works out which screens are on top.
 * ScreenStack reads the key window's controllers once and answers from that snapshot, so it does
 * not follow later changes. dumpScreen puts the controller names and toolbar state first and then
 * the window's view tree, which dumpView builds by calling itself for each subview.
 */
#include "platform/hosts/ViewTreeDump.h"

#include <nlohmann/json.hpp>

#include "platform/controllers/NavigationController.h"
#include "platform/controllers/ViewController.h"
#include "platform/lists/CellScrollView.h"
#include "platform/lists/ReusableCell.h"
#include "platform/views/Screen.h"
#include "platform/views/View.h"
#include "platform/views/Window.h"

namespace ui {

ScreenStack ScreenStack::ofKeyWindow() {
    ScreenStack screens;
    auto window = Screen::mainScreen().keyWindow();
    if (!window || !window->rootViewController()) return screens;
    auto root = window->rootViewController();
    // A navigation controller at the root is replaced by the controllers it holds and is not
    // listed itself.
    if (auto navigation = std::dynamic_pointer_cast<NavigationController>(root)) screens.stack = navigation->viewControllers();
    else screens.stack.push_back(root);
    for (auto presented = root->presentedViewController(); presented; presented = presented->presentedViewController())
        screens.presented.push_back(presented);
    return screens;
}

std::shared_ptr<ViewController> ScreenStack::topmost() const {
    if (!presented.empty()) return presented.back();
    return stack.empty() ? nullptr : stack.back();
}

std::shared_ptr<NavigationController> ScreenStack::topmostNavigation() const {
    auto screen = topmost();
    if (!screen) return nullptr;
    // The topmost screen may itself be a navigation controller, as when one is presented;
    // otherwise the screen is asked for the one it belongs to.
    if (auto navigation = std::dynamic_pointer_cast<NavigationController>(screen)) return navigation;
    return screen->navigationController();
}

nlohmann::ordered_json dumpView(const View& view) {
    nlohmann::ordered_json node;
    view.describe(node);
    // A cell does not know its index path; the table or grid showing it does.
    const auto* cell = dynamic_cast<const ReusableCell*>(&view);
    // Only the direct superview is looked at, so a cell nested deeper in the list gets no index
    // path.
    const auto* cells = dynamic_cast<const CellScrollView*>(view.superview());
    if (cell && cells)
        if (auto path = cells->indexPathForCell(*cell)) node["indexPath"] = {path->section, path->row};
    // Added last because ordered_json keeps insertion order: a view's own fields are read before
    // its children. A view without subviews still gets an empty list.
    auto subviews = nlohmann::ordered_json::array();
    for (const auto& subview : view.subviews()) subviews.push_back(dumpView(*subview));
    node["subviews"] = std::move(subviews);
    return node;
}

nlohmann::ordered_json dumpScreen() {
    const Screen& screen = Screen::mainScreen();
    nlohmann::ordered_json dump;
    dump["screen"] = {{"width", screen.bounds().width()}, {"height", screen.bounds().height()},
                      {"scale", screen.scale()}};
    auto screens = ScreenStack::ofKeyWindow();
    auto names = [](const std::vector<std::shared_ptr<ViewController>>& controllers) {
        auto list = nlohmann::ordered_json::array();
        for (const auto& controller : controllers) list.push_back(controller->className());
        return list;
    };
    dump["stack"] = names(screens.stack);
    dump["presented"] = names(screens.presented);
    if (auto navigation = screens.topmostNavigation()) dump["toolbarHidden"] = navigation->isToolbarHidden();
    auto window = screen.keyWindow();
    // Without a key window the root is JSON null, both name lists are empty and toolbarHidden is
    // left out.
    dump["root"] = window ? dumpView(*window) : nlohmann::ordered_json();
    return dump;
}

}  // namespace ui
