#include "platform/hosts/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/controllers/NavigationController.h"
#include "platform/controllers/PictureSaving.h"
#include "platform/controllers/ViewController.h"
#include "platform/core/Utf8.h"
#include "platform/graphics/CairoImage.h"
#include "platform/hosts/KeyPressDispatch.h"
#include "platform/hosts/Script.h"
#include "platform/hosts/ViewTreeDump.h"
#include "platform/lists/CellScrollView.h"
#include "platform/lists/CollectionView.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/ScrollView.h"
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
bool visitTopmostFirst(View& root, const std::function<bool(View&)>& visit) {
    if (!isShown(root)) return false;
    const auto& subviews = root.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (visitTopmostFirst(**it, visit)) return true;
    return visit(root);
}

// `point` in the view's own space, in screen points.
Point screenPointOf(const View& view, Point point) {
    Point inWindow = view.convertPointToView(point, nullptr);
    Rect windowFrame = view.window() ? view.window()->frame() : Rect{};
    return {inWindow.x + windowFrame.minX(), inWindow.y + windowFrame.minY()};
}

Point screenCenterOf(const View& view) { return screenPointOf(view, view.bounds().center()); }

// Whether the middle of `view` is on show: inside every view above it that
// clips (a scroll view shows only its bounds) and on the screen.
bool centerShows(const View& view) {
    const Point middle = view.bounds().center();
    for (const View* v = view.superview(); v; v = v->superview())
        if (v->clipsToBounds() && !v->bounds().contains(view.convertPointToView(middle, v))) return false;
    return Screen::mainScreen().bounds().contains(screenCenterOf(view));
}

// Whether `view` and every view above it show.
bool isShownWithAncestors(const View& view) {
    for (const View* v = &view; v; v = v->superview())
        if (!isShown(*v)) return false;
    return true;
}

// Whether hit tests can return `view`: it and every view above it take interaction.
bool takesTouches(const View& view) {
    for (const View* v = &view; v; v = v->superview())
        if (!v->isUserInteractionEnabled()) return false;
    return true;
}

// Whether `view` is `container` or lies inside it.
bool isWithin(const View& view, const View& container) {
    for (const View* v = &view; v; v = v->superview())
        if (v == &container) return true;
    return false;
}

// The views from the root of `view`'s tree down to `view`.
std::vector<const View*> pathFromRoot(const View& view) {
    std::vector<const View*> path;
    for (const View* v = &view; v; v = v->superview()) path.insert(path.begin(), v);
    return path;
}

// Where `view` stands among `views`, bottom first.
template <typename T>
std::ptrdiff_t positionAmong(const std::vector<std::shared_ptr<T>>& views, const View* view) {
    return std::find_if(views.begin(), views.end(), [&](const auto& v) { return v.get() == view; }) - views.begin();
}

// Whether `upper` is painted over `lower`: in a window above it, inside it,
// or in a later subview where their paths from the root part.
bool paintsOver(const View& upper, const View& lower) {
    const auto above = pathFromRoot(upper), below = pathFromRoot(lower);
    if (above.front() != below.front()) {
        const auto& windows = Screen::mainScreen().windows();
        return positionAmong(windows, above.front()) > positionAmong(windows, below.front());
    }
    std::size_t i = 0;
    while (i < above.size() && i < below.size() && above[i] == below[i]) ++i;
    if (i == above.size()) return false;  // `upper` holds `lower`, or is it
    if (i == below.size()) return true;   // `upper` lies inside `lower`
    const auto& siblings = above[i - 1]->subviews();
    return positionAmong(siblings, above[i]) > positionAmong(siblings, below[i]);
}

// Why a finger on the middle of `view` would not reach it: empty when it
// would, else the end of a sentence about the view. A view that takes
// touches must be hit there itself or through a subview. One that takes
// none (a label) passes the touch to what lies beneath it, so only a view
// painted over it is in the way.
std::string obstacleToTapping(const View& view) {
    if (!centerShows(view)) return "is off screen";
    const Point center = screenCenterOf(view);
    const auto window = Screen::mainScreen().windowForTouchAt(center);
    const auto hit = window ? window->hitTest(window->convertPointFromScreen(center), nullptr) : nullptr;
    const bool reached = takesTouches(view) ? hit && isWithin(*hit, view) : !hit || !paintsOver(*hit, view);
    if (reached) return "";
    return hit ? "is covered by " + hit->className() : "takes no touch at its middle";
}

// The first shown view under `roots` (each topmost first) that `matches`,
// preferring one whose middle is on show.
std::shared_ptr<View> findShownView(const std::vector<std::shared_ptr<View>>& roots,
                                    const std::function<bool(const View&)>& matches) {
    std::shared_ptr<View> offScreen;
    for (const auto& root : roots) {
        std::shared_ptr<View> found;
        visitTopmostFirst(*root, [&](View& view) {
            if (!matches(view)) return false;
            if (centerShows(view)) found = view.sharedAs<View>();
            else if (!offScreen) offScreen = view.sharedAs<View>();
            return static_cast<bool>(found);
        });
        if (found) return found;
    }
    return offScreen;
}

// The innermost scroll view `view` lies in, if any.
ScrollView* enclosingScrollView(const View& view) {
    for (View* v = view.superview(); v; v = v->superview())
        if (auto* scroll = dynamic_cast<ScrollView*>(v)) return scroll;
    return nullptr;
}

// The table or grid of the screen on top: its root view when it is one,
// else the topmost one shown inside it.
std::shared_ptr<CellScrollView> topmostTableOrGrid() {
    auto screen = ScreenStack::ofKeyWindow().topmost();
    if (!screen || !screen->isViewLoaded()) return nullptr;
    std::shared_ptr<CellScrollView> found;
    visitTopmostFirst(*screen->view(), [&](View& view) {
        found = view.sharedAs<CellScrollView>();
        return static_cast<bool>(found);
    });
    return found;
}

constexpr double kDragStep = 20;
// A longer drag takes longer steps: the step count stays an int, and the
// finger still ends where the drag ends.
constexpr double kMostDragSteps = 1000;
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
    // The message may quote the command's text, which may hold any bytes.
    error_ = escapedForTerminal("script line " + std::to_string(command.line) + ": " + command.name + ": " + message);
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
        const double step = std::min(seconds, framesToNextDue() * kFrameInterval);
        clock_->advance(step);
        seconds -= step;
        RunLoop::shared().runOnce();
    }
}

double HeadlessRunner::framesToNextDue() const {
    if (!RunLoop::shared().isIdle()) return 1;
    const double fireTime = RunLoop::shared().nextTimerFireTime();
    if (fireTime < 0) return std::numeric_limits<double>::infinity();
    const double now = clock_->now();
    double frames = std::max(1.0, std::ceil((fireTime - now) / kFrameInterval));
    // Rounding may leave that frame a hair before the fire time.
    if (now + frames * kFrameInterval < fireTime) ++frames;
    return frames;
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

int HeadlessRunner::tapView(const ScriptCommand& command, const View& view, const std::string& named) {
    if (auto obstacle = obstacleToTapping(view); !obstacle.empty())
        return fail(command, kExitBadCommand, named + " " + obstacle);
    tapAt(screenCenterOf(view));
    return kExitOk;
}

int HeadlessRunner::tapText(const ScriptCommand& command) {
    // Every window, the topmost first: alerts and the keyboard lie above the screen's.
    const auto& windows = Screen::mainScreen().windows();
    const std::vector<std::shared_ptr<View>> roots(windows.rbegin(), windows.rend());
    auto view = findShownView(roots, [&](const View& candidate) {
        nlohmann::ordered_json fields;
        candidate.describe(fields);
        return (fields.contains("text") && fields["text"] == command.text) ||
               (fields.contains("title") && fields["title"] == command.text);
    });
    const std::string named = "\"" + command.text + "\"";
    if (!view) return fail(command, kExitBadCommand, "no visible view shows " + named);
    return tapView(command, *view, named);
}

int HeadlessRunner::tapOutlet(const ScriptCommand& command) {
    auto screen = ScreenStack::ofKeyWindow().topmost();
    const std::string named = "\"" + command.text + "\"";
    if (!screen || !screen->isViewLoaded()) return fail(command, kExitBadCommand, "no screen shows outlet " + named);
    // The top screen's views, then the bars of its stack, which show its bar button items.
    std::vector<std::shared_ptr<View>> roots{screen->view()};
    if (auto navigation = ScreenStack::ofKeyWindow().topmostNavigation()) {
        roots.push_back(navigation->navigationBar());
        roots.push_back(navigation->toolbar());
    }
    auto view = findShownView(roots, [&](const View& candidate) { return candidate.outletName() == command.text; });
    if (!view) return fail(command, kExitBadCommand, "the top screen has no visible outlet " + named);
    if (!centerShows(*view))
        if (auto* scroll = enclosingScrollView(*view)) {
            scroll->scrollRectToVisible(view->convertRectToView(view->bounds(), scroll), false);
            RunLoop::shared().runOnce();
        }
    return tapView(command, *view, named);
}

int HeadlessRunner::back(const ScriptCommand& command) {
    auto navigation = ScreenStack::ofKeyWindow().topmostNavigation();
    auto button = navigation ? navigation->navigationBar()->backButton() : nullptr;
    if (!button || !button->window() || !isShownWithAncestors(*button))
        return fail(command, kExitBadCommand, "the top screen shows no back button");
    return tapView(command, *button, "the back button");
}

int HeadlessRunner::tapRow(const ScriptCommand& command) {
    auto view = topmostTableOrGrid();
    if (!view) return fail(command, kExitBadCommand, "the top screen shows no table or grid");
    // The script's bounds keep both numbers whole and within an int.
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

int HeadlessRunner::savePicture(const ScriptCommand& command) {
    auto saver = std::dynamic_pointer_cast<PictureSaving>(ScreenStack::ofKeyWindow().topmost());
    if (!saver || !saver->canSavePicture()) return fail(command, kExitBadCommand, "the top screen cannot save a picture");
    std::string error;
    if (!saver->savePictureIn(outDirectory_, error)) return fail(command, kExitFailed, error);
    return kExitOk;
}

void HeadlessRunner::dragVertically(const View& view, double dy) {
    const Point start = screenPointOf(view, view.bounds().center());
    const int steps = static_cast<int>(std::clamp(std::ceil(std::abs(dy) / kDragStep), 2.0, kMostDragSteps));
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
    case Kind::TapText: return tapText(command);
    case Kind::TapOutlet: return tapOutlet(command);
    case Kind::Back: return back(command);
    case Kind::Type: {
        auto input = std::dynamic_pointer_cast<KeyInput>(Responder::currentFirstResponder());
        if (!input) return fail(command, kExitBadCommand, "no text field has the keyboard focus");
        input->insertText(command.text);
        break;
    }
    // As the window's keyboard: a key nothing answers does nothing.
    case Kind::Key: dispatchKeyPress(*KeyPress::fromName(command.text)); break;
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
            // Straight from the backing store, at zlib's fastest level: a
            // screenshot's pixels matter, not the last few per cent of size.
            written = writePngFile(path, pngPixelsOfSurface(Screen::mainScreen().surface()));
        } else {
            std::ofstream out(path, std::ios::trunc);
            out << dumpScreen().dump(2) << '\n';
            written = static_cast<bool>(out);
        }
        if (!written) return fail(command, kExitFailed, "cannot write " + path.string());
        break;
    }
    case Kind::TapRow: return tapRow(command);
    case Kind::SavePicture: return savePicture(command);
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
