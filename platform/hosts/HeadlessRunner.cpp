#include "platform/hosts/HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/controllers/NavigationController.h"
#include "platform/controllers/ViewController.h"
#include "platform/graphics/Image.h"
#include "platform/hosts/Script.h"
#include "platform/hosts/ViewTreeDump.h"
#include "platform/lists/CellScrollView.h"
#include "platform/lists/CollectionView.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/TableView.h"
#include "platform/runtime/BackgroundActivity.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/MainQueue.h"
#include "platform/runtime/RunLoop.h"
#include "platform/views/Button.h"
#include "platform/views/KeyInput.h"
#include "platform/views/Responder.h"
#include "platform/views/Screen.h"
#include "platform/views/Toolbar.h"
#include "platform/views/View.h"
#include "platform/views/Window.h"

namespace ui {

namespace {
constexpr auto kSettleBound = std::chrono::seconds(10);

bool isShown(const View& view) { return !view.isHidden() && view.presentationAlpha() > 0.01; }

// Visits the views of `root` topmost first: later subviews before earlier
// ones, children before their parent. Stops when `visit` returns true.
bool visitTopmostFirst(const View& root, const std::function<bool(const View&)>& visit) {
    if (!isShown(root)) return false;
    const auto& subviews = root.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (visitTopmostFirst(**it, visit)) return true;
    return visit(root);
}

Point screenCenterOf(const View& view) {
    Rect inWindow = view.convertRectToView(view.bounds(), nullptr);
    Rect windowFrame = view.window() ? view.window()->frame() : Rect{};
    return inWindow.offsetBy(windowFrame.minX(), windowFrame.minY()).center();
}

bool onScreen(const View& view) {
    Rect inWindow = view.convertRectToView(view.bounds(), nullptr);
    return inWindow.intersects(Screen::mainScreen().bounds());
}

// Whether `view` and every view above it show.
bool isShownWithAncestors(const View& view) {
    for (const View* v = &view; v; v = v->superview())
        if (!isShown(*v)) return false;
    return true;
}

// `point` in the view's own space, in screen points.
Point screenPointOf(const View& view, Point point) {
    Point inWindow = view.convertPointToView(point, nullptr);
    Rect windowFrame = view.window() ? view.window()->frame() : Rect{};
    return {inWindow.x + windowFrame.minX(), inWindow.y + windowFrame.minY()};
}

// The table or grid of the screen on top: its root view when it is one,
// else the topmost one shown inside it.
std::shared_ptr<CellScrollView> topmostTableOrGrid() {
    auto screen = ScreenStack::ofKeyWindow().topmost();
    if (!screen || !screen->isViewLoaded()) return nullptr;
    std::shared_ptr<CellScrollView> found;
    visitTopmostFirst(*screen->view(), [&](const View& view) {
        auto cells = std::dynamic_pointer_cast<const CellScrollView>(view.shared_from_this());
        if (cells) found = std::const_pointer_cast<CellScrollView>(cells);
        return static_cast<bool>(found);
    });
    return found;
}

constexpr double kDragStep = 20;
}  // namespace

HeadlessRunner::HeadlessRunner(std::filesystem::path outDirectory, std::shared_ptr<VirtualClock> clock)
    : outDirectory_(std::move(outDirectory)), clock_(std::move(clock)) {}

int HeadlessRunner::run(const Script& script) {
    RunLoop::shared().runOnce();
    for (const auto& command : script.commands) {
        if (command.kind == ScriptCommand::Kind::Quit) return kExitOk;
        int status = execute(command);
        if (status != kExitOk) return status;
        RunLoop::shared().runOnce();
    }
    return kExitOk;
}

int HeadlessRunner::fail(const ScriptCommand& command, int status, const std::string& message) {
    error_ = "script line " + std::to_string(command.line) + ": " + command.name + ": " + message;
    return status;
}

void HeadlessRunner::touch(void (PointerInput::*event)(Point, double), Point screenPoint) {
    (finger_.*event)(screenPoint, clock_->now());
    RunLoop::shared().runOnce();
}

void HeadlessRunner::cancelTouch() {
    finger_.cancel(clock_->now());
    RunLoop::shared().runOnce();
}

void HeadlessRunner::tapAt(Point screenPoint) {
    touch(&PointerInput::press, screenPoint);
    touch(&PointerInput::release, screenPoint);
}

void HeadlessRunner::advance(double seconds) {
    while (seconds > 1e-9) {
        double step = std::min(seconds, kFrameInterval);
        clock_->advance(step);
        seconds -= step;
        RunLoop::shared().runOnce();
    }
}

int HeadlessRunner::settle(const ScriptCommand& command) {
    auto deadline = std::chrono::steady_clock::now() + kSettleBound;
    for (;;) {
        RunLoop::shared().runOnce();
        bool workerIdle = BackgroundActivity::shared().idle();
        if (workerIdle && RunLoop::shared().isIdle()) return kExitOk;
        if (std::chrono::steady_clock::now() >= deadline)
            return fail(command, kExitBusy,
                        workerIdle ? "animations or main-queue work still running after 10 s"
                                   : "background work still running after 10 s");
        if (!RunLoop::shared().isIdle()) {
            clock_->advance(kFrameInterval);
        } else {
            // Only the worker is busy: wait for its completion to be posted.
            MainQueue::shared().waitForWork(std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(20)));
        }
    }
}

bool HeadlessRunner::findTextCenter(const std::string& text, Point& center) const {
    const auto& windows = Screen::mainScreen().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        bool found = visitTopmostFirst(**it, [&](const View& view) {
            nlohmann::ordered_json fields;
            view.describe(fields);
            bool shows = (fields.contains("text") && fields["text"] == text) ||
                         (fields.contains("title") && fields["title"] == text);
            if (!shows || !onScreen(view)) return false;
            center = screenCenterOf(view);
            return true;
        });
        if (found) return true;
    }
    return false;
}

bool HeadlessRunner::findOutletCenter(const std::string& outlet, Point& center) const {
    auto screen = ScreenStack::ofKeyWindow().topmost();
    if (!screen || !screen->isViewLoaded()) return false;
    // The top screen's views, then the bars of its stack, which show its bar button items.
    std::vector<std::shared_ptr<View>> places{screen->view()};
    if (auto navigation = ScreenStack::ofKeyWindow().topmostNavigation()) {
        places.push_back(navigation->navigationBar());
        places.push_back(navigation->toolbar());
    }
    for (const auto& place : places) {
        bool found = visitTopmostFirst(*place, [&](const View& view) {
            if (view.outletName() != outlet || !onScreen(view)) return false;
            center = screenCenterOf(view);
            return true;
        });
        if (found) return true;
    }
    return false;
}

bool HeadlessRunner::findBackButtonCenter(Point& center) const {
    auto navigation = ScreenStack::ofKeyWindow().topmostNavigation();
    if (!navigation) return false;
    auto button = navigation->navigationBar()->backButton();
    if (!button->window() || !isShownWithAncestors(*button) || !onScreen(*button)) return false;
    center = screenCenterOf(*button);
    return true;
}

int HeadlessRunner::tapRow(const ScriptCommand& command) {
    auto view = topmostTableOrGrid();
    if (!view) return fail(command, kExitBadCommand, "the top screen shows no table or grid");
    const IndexPath path{static_cast<std::int64_t>(command.numbers[0]), static_cast<std::int64_t>(command.numbers[1])};
    const std::string named = std::to_string(path.section) + " " + std::to_string(path.row);
    Rect target;
    if (auto table = std::dynamic_pointer_cast<TableView>(view)) {
        if (path.row >= table->numberOfRowsInSection(path.section))
            return fail(command, kExitBadCommand, "the table has no row " + named);
        table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::None, false);
        target = table->rectForRowAtIndexPath(path);
    } else if (auto grid = std::dynamic_pointer_cast<CollectionView>(view)) {
        if (path.row >= grid->numberOfItemsInSection(path.section))
            return fail(command, kExitBadCommand, "the grid has no item " + named);
        target = grid->frameForItemAtIndexPath(path);
        grid->scrollRectToVisible(target, false);
    }
    RunLoop::shared().runOnce();
    // The middle of the part on show (all of it, unless it is taller than the view).
    const Rect shown = target.intersection(view->bounds());
    if (shown.isEmpty()) return fail(command, kExitBadCommand, named + " has no area to tap");
    tapAt(screenPointOf(*view, shown.center()));
    return kExitOk;
}

void HeadlessRunner::dragVertically(const View& view, double dy) {
    const Point start = screenPointOf(view, view.bounds().center());
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(dy) / kDragStep)));
    touch(&PointerInput::press, start);
    for (int step = 1; step <= steps; ++step) touch(&PointerInput::move, {start.x, start.y + dy * step / steps});
    touch(&PointerInput::release, {start.x, start.y + dy});
}

int HeadlessRunner::execute(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    const auto& n = command.numbers;
    // No default: the compiler names a kind of command left out here.
    switch (command.kind) {
    case Kind::Tap: tapAt({n[0], n[1]}); break;
    case Kind::Drag:
        touch(&PointerInput::press, {n[0], n[1]});
        for (std::size_t i = 2; i + 1 < n.size(); i += 2) touch(&PointerInput::move, {n[i], n[i + 1]});
        touch(&PointerInput::release, {n[n.size() - 2], n[n.size() - 1]});
        break;
    case Kind::Down: touch(&PointerInput::press, {n[0], n[1]}); break;
    case Kind::Move:
    case Kind::Up:
        if (!finger_.isPressed()) return fail(command, kExitBadCommand, "no touch is down");
        touch(command.kind == Kind::Move ? &PointerInput::move : &PointerInput::release, {n[0], n[1]});
        break;
    case Kind::Cancel:
        if (!finger_.isPressed()) return fail(command, kExitBadCommand, "no touch is down");
        cancelTouch();
        break;
    case Kind::TapText: {
        Point center;
        if (!findTextCenter(command.text, center))
            return fail(command, kExitBadCommand, "no visible view shows \"" + command.text + "\"");
        tapAt(center);
        break;
    }
    case Kind::TapOutlet: {
        Point center;
        if (!findOutletCenter(command.text, center))
            return fail(command, kExitBadCommand, "the top screen has no visible outlet \"" + command.text + "\"");
        tapAt(center);
        break;
    }
    case Kind::Back: {
        Point center;
        if (!findBackButtonCenter(center)) return fail(command, kExitBadCommand, "the top screen shows no back button");
        tapAt(center);
        break;
    }
    case Kind::Type: {
        auto input = std::dynamic_pointer_cast<KeyInput>(Responder::currentFirstResponder());
        if (!input) return fail(command, kExitBadCommand, "no text field has the keyboard focus");
        input->insertText(command.text);
        break;
    }
    case Kind::Wait: advance(n[0]); break;
    case Kind::Settle: return settle(command);
    case Kind::Screenshot:
    case Kind::Dump: {
        std::error_code error;
        std::filesystem::create_directories(outDirectory_, error);
        const bool screenshot = command.kind == Kind::Screenshot;
        auto path = outDirectory_ / (command.text + (screenshot ? ".png" : ".json"));
        bool written = false;
        if (screenshot) {
            Screen::mainScreen().displayIfNeeded();
            auto image = Screen::mainScreen().snapshot();
            written = image && image->writePNG(path);
        } else {
            std::ofstream out(path, std::ios::trunc);
            out << dumpScreen().dump(2) << '\n';
            written = static_cast<bool>(out);
        }
        if (!written) return fail(command, kExitFailed, "cannot write " + path.string());
        break;
    }
    case Kind::TapRow: return tapRow(command);
    case Kind::Scroll:
    case Kind::Pull: {
        auto view = topmostTableOrGrid();
        if (!view) return fail(command, kExitBadCommand, "the top screen shows no table or grid");
        const bool pull = command.kind == Kind::Pull;
        if (pull && !view->refreshControl())
            return fail(command, kExitBadCommand, "the top screen's table has no refresh control");
        // A point more than needed, so rounding cannot fall short of the pull.
        dragVertically(*view, pull ? view->pullDistanceToRefresh() + 1 : n[0]);
        break;
    }
    case Kind::Quit: break;  // run() stops before it
    }
    return kExitOk;
}

}  // namespace ui
