// The finished-sketch screen from the shipped template, on a navigation stack.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/CheckMark.h"
#include "drawing/TurnLineSink.h"
#include "model/Artist.h"
#include "platform/controllers/AlertController.h"
#include "platform/controllers/KeyboardManager.h"
#include "platform/controllers/NavigationController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/hosts/HeadlessRunner.h"
#include "platform/hosts/KeyPressDispatch.h"
#include "platform/hosts/Script.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/runtime/BackgroundActivity.h"
#include "platform/template/Storyboard.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/ImageContext.h"
#include "platform/views/ImageView.h"
#include "platform/views/Keyboard.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "platform/views/Window.h"
#include "screens/CheckMarkDecoration.h"
#include "screens/CheckMarkView.h"
#include "screens/FinishedSketchViewController.h"
#include "screens/TitleRow.h"
#include "support/ScopedEnvironment.h"
#include "support/CaretPixels.h"
#include "support/ScratchDirectory.h"
#include "support/ShippedTemplate.h"
#include "support/TestRunLoop.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;

// The vector holds one colour for each of the 4 by 4 pixels, so its 16 must change together with
// the two sizes. Each call builds a new image, which lets tests tell pictures apart by pointer as
// well as by colour.
std::shared_ptr<const ui::Image> solidPicture(std::uint32_t argb) {
    return std::make_shared<ui::Image>(4, 4, 1, true, std::vector<std::uint32_t>(16, argb));
}

// Counts direct subviews by adding each comparison as 0 or 1. A count is needed because
// viewWithTag hands back a single view, so a second overlay stacked on the first would go
// unnoticed.
int overlaysIn(const ui::View& avatar) {
    int count = 0;
    for (const auto& view : avatar.subviews()) count += view->tag() == kCheckOverlayTag;
    return count;
}

class FinishedSketchTest : public test::ToolkitTest {
protected:
    // The plain first screen is the root of the stack and the finished screen is pushed on top of
    // it, so going home has a screen to return to. Derived fixtures call this first and then build
    // on the members it fills.
    void SetUp() override {
        ToolkitTest::SetUp();
        // screenScale is virtual, and SetUp runs on the fully built object, so a derived fixture's
        // scale is the one used. It is applied before the window is made further down, so the
        // whole screen is laid out and drawn at that scale.
        if (screenScale() != ToolkitEnvironment::kScreenScale)
            ToolkitEnvironment::configureScreen(ToolkitEnvironment::kScreenSize, screenScale());
        board_ = test::shippedTemplate();
        ASSERT_TRUE(board_);
        first_ = std::make_shared<ui::ViewController>();
        navigation_ = ui::NavigationController::create(first_);
        window_ = test::showInWindow(navigation_);
        finished_ = makeScreen();
        // The picture is set before the push, so the screen already has it when its view comes on
        // show.
        finished_->image = solidPicture(0xff336699u);
        navigation_->pushViewController(finished_, false);
        ASSERT_TRUE(ToolkitEnvironment::settle());
        table_ = finished_->tableView();
    }
    void TearDown() override {
        // Avatar loads finish before the next test.
        test::TestRunLoop::runUntilIdle();
        // The base teardown comes last, after the run loop has been drained, so work still under
        // way finds the toolkit set up.
        ToolkitTest::TearDown();
    }

    // The window's scale while the test runs.
    virtual double screenScale() const { return ToolkitEnvironment::kScreenScale; }
    // Each call instantiates a separate controller from the template, so tests can have a second
    // screen beside finished_. The cast gives null if the identifier yields another class.
    std::shared_ptr<FinishedSketchViewController> makeScreen() {
        return std::dynamic_pointer_cast<FinishedSketchViewController>(
            board_->instantiateViewControllerWithIdentifier("finishedViewController"));
    }
    // The buddy row on show, scrolled into view.
    std::shared_ptr<ui::TableViewCell> buddyRow(std::int64_t row) {
        // Buddies are section 1 of the table and the title row is section 0. The scroll is not
        // animated, and the layout settles before the cell is asked for, so callers get a cell
        // that stands where a tap can reach it.
        table_->scrollToRowAtIndexPath({1, row}, ui::TableView::ScrollPosition::Middle, false);
        ToolkitEnvironment::settle();
        return table_->cellForRowAtIndexPath({1, row});
    }
    static std::shared_ptr<ui::View> avatarOf(const ui::TableViewCell& cell) {
        // The const_cast lets callers pass a const cell to a lookup that needs a mutable one. The
        // result is a plain view; tests that need the picture cast it to ImageView themselves.
        return const_cast<ui::TableViewCell&>(cell).viewWithTag(kAvatarTag);
    }

    std::shared_ptr<ui::Storyboard> board_;
    std::shared_ptr<ui::ViewController> first_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<FinishedSketchViewController> finished_;
    std::shared_ptr<ui::TableView> table_;
};

TEST_F(FinishedSketchTest, ShowsTheDrawingFramedAndCentresTheHomeButton) {
    auto picture = finished_->imageView.lock();
    // The pointers are compared: the view must show the very image given to the screen, not an
    // equal copy.
    EXPECT_EQ(picture->image(), finished_->image);
    EXPECT_TRUE(picture->layer().masksToBounds());
    EXPECT_EQ(picture->layer().borderWidth(), 1.0);
    EXPECT_EQ(picture->layer().borderColor(), ui::Color(0, 0, 0, 0.1));
    auto home = finished_->homeButton.lock();
    // 187.5 is the middle of a width of 375 points, so this expectation is tied to the width of
    // the test screen.
    EXPECT_EQ(home->center().x, 187.5);
    EXPECT_EQ(home->layer().cornerRadius(), 65);
    EXPECT_TRUE(home->clipsToBounds());
}

TEST_F(FinishedSketchTest, HasATitleSectionAndTheBuddiesOfFriends2) {
    ASSERT_TRUE(finished_->artists);
    EXPECT_EQ(finished_->artists->size(), 4u);
    EXPECT_EQ(table_->numberOfSections(), 2);
    EXPECT_EQ(table_->numberOfRowsInSection(0), 1);
    EXPECT_EQ(table_->numberOfRowsInSection(1), 4);
    const char* titles[] = {"Update title", "Add sketch buddies to friends"};
    for (std::int64_t section = 0; section < 2; ++section) {
        // Holding this header until the end of the pass matters for the last check of the loop:
        // while it is alive, a second label cannot be given the same address, so unequal pointers
        // really mean two objects.
        auto header = std::dynamic_pointer_cast<ui::Label>(finished_->viewForHeaderInSection(*table_, section));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->text(), titles[section]);
        EXPECT_EQ(header->textAlignment(), ui::TextAlignment::Center);
        EXPECT_EQ(header->textColor(), ui::Color::darkGrayColor());
        EXPECT_EQ(header->font().fontName(), "AmaticSC-Bold");
        EXPECT_EQ(header->font().pointSize(), 30);
        // A new label for every request.
        EXPECT_NE(header, finished_->viewForHeaderInSection(*table_, section));
    }
    // The two sections have row heights of their own: 75 for the title row, 120 for a buddy row.
    // One row of each is measured.
    EXPECT_EQ(table_->rectForRowAtIndexPath({0, 0}).height(), 75);
    EXPECT_EQ(table_->rectForRowAtIndexPath({1, 3}).height(), 120);
    auto title = table_->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(title);
    EXPECT_EQ(title->reuseIdentifier(), "textCell");
    EXPECT_FALSE(title->selectedBackgroundView());
}

TEST_F(FinishedSketchTest, BuddyRowsShowFirstNamesInRingsAndAvatarsFromTheWorker) {
    // Loads begun when the screen came up finish here, before the rows are gone through.
    ASSERT_TRUE(test::TestRunLoop::runUntilIdle());
    for (std::int64_t row = 0; row < 4; ++row) {
        const auto& artist = (*finished_->artists)[static_cast<std::size_t>(row)];
        auto cell = buddyRow(row);
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(10))->text(), artist->firstname);
        auto avatar = std::dynamic_pointer_cast<ui::ImageView>(avatarOf(*cell));
        EXPECT_EQ(avatar->layer().cornerRadius(), 50);
        EXPECT_EQ(avatar->layer().borderWidth(), 4);
        EXPECT_EQ(avatar->layer().borderColor(), ui::Color(0.6, 0.93, 0.85, 1.0));
        EXPECT_TRUE(avatar->clipsToBounds());
        EXPECT_EQ(cell->backgroundColor(), ui::Color::clearColor());
        // Bringing a row on show may start its avatar's load, so the loop is drained again before
        // the icon is read. The picture in the view must then be the same object that the artist
        // holds.
        ASSERT_TRUE(test::TestRunLoop::runUntilIdle());
        ASSERT_TRUE(artist->icon.get()) << artist->iconUrl;
        EXPECT_EQ(avatar->image(), artist->icon.get());
    }
}

TEST_F(FinishedSketchTest, ALoadedAvatarShowsAtOnceWithoutWork) {
    ASSERT_TRUE(test::TestRunLoop::runUntilIdle());
    const auto& artist = (*finished_->artists)[1];
    const auto own = solidPicture(0xffcc3300u);
    // The icon is replaced after the first loads have ended, so none of them can overwrite it with
    // the picture from the worker.
    artist->icon.set(own);
    // The cell is asked of the screen directly, and nothing runs the loop afterwards. An idle
    // background activity together with the right picture therefore shows that the icon was used
    // on the spot.
    auto cell = finished_->cellForRowAtIndexPath(*table_, {1, 1});
    EXPECT_TRUE(ui::BackgroundActivity::shared().idle());
    EXPECT_EQ(std::dynamic_pointer_cast<ui::ImageView>(avatarOf(*cell))->image(), own);
}

TEST_F(FinishedSketchTest, SelectingGrowsTheCheckMarkAndDeselectingRemovesItAtOnce) {
    auto cell = buddyRow(1);
    auto avatar = avatarOf(*cell);
    ToolkitEnvironment::tap(*cell);
    // No time has been advanced since the tap, so the overlay must be added by the selection
    // itself; only its growth is left to the animation.
    ASSERT_EQ(overlaysIn(*avatar), 1);
    auto overlay = avatar->viewWithTag(kCheckOverlayTag);
    EXPECT_EQ(overlay->backgroundColor(), ui::Color(0.15, 0.23, 0.21, 0.5));
    EXPECT_EQ(overlay->layer().cornerRadius(), 50);
    ASSERT_EQ(overlay->subviews().size(), 1u);
    auto check = std::dynamic_pointer_cast<CheckMarkView>(overlay->subviews()[0]);
    ASSERT_TRUE(check) << "the check is stroked, not a picture";
    EXPECT_EQ(check->frame(), overlay->bounds());
    // Half way through the growth, the disc is about half the avatar's size
    // and still centred on it.
    ToolkitEnvironment::advance(kCheckMarkGrowSeconds / 2);
    // presentationFrame gives the size shown at this moment of the animation. The full disc, with
    // its corner radius of 50, is 100 points wide, so half way it should be near 50; the limits of
    // 20 and 80 leave room for an uneven growth curve.
    const auto halfway = overlay->presentationFrame();
    EXPECT_GT(halfway.width(), 20);
    EXPECT_LT(halfway.width(), 80);
    EXPECT_NEAR(halfway.midX(), avatar->bounds().midX(), 0.5);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(overlay->presentationFrame(), avatar->bounds());
    EXPECT_EQ(check->presentationFrame(), overlay->bounds());
    ASSERT_TRUE(cell->accessoryView());
    // 30 by 10 points; the cell places it at its right edge.
    EXPECT_EQ(cell->accessoryView()->frame().size, (ui::Size{30, 10}));

    // The second tap deselects the row. The checks follow without advancing the clock, so a mark
    // that shrank away over time would fail here.
    ToolkitEnvironment::tap(*cell);
    EXPECT_TRUE(avatar->subviews().empty());
    EXPECT_FALSE(cell->accessoryView());
}

// All three components must be above 0.8, so a light but tinted colour does not count: (0.9, 0.9,
// 0.7) fails on blue. The slack below 1 admits pixels at the check's edge that are nearly white.
bool isWhite(const ui::Color& color) { return color.red() > 0.8 && color.green() > 0.8 && color.blue() > 0.8; }

// What the growing mark shows around the avatar's centre `middle` (screen
// points), against the picture before it came. The centre lies on a device
// pixel edge, so the pixels under offsets (x, y) and (-x, -y) mirror each
// other when both are an odd number of quarter points.
struct MarkPixels {
    // Whether the pixel under the point `offset` from the middle changed
    // markedly: the dark disc or the white check is over it.
    bool covered(ui::Point offset) const {
        // Both pictures are sampled at the same screen point, so what the avatar shows there
        // cancels out, and a difference beyond the tolerance of 0.1 has to come from the mark.
        const ui::Point p{middle.x + offset.x, middle.y + offset.y};
        return !test::nearColor(test::colorAtPoint(now, p), test::colorAtPoint(before, p), 0.1);
    }
    // The box of the pixels that turned white, in points from the middle.
    ui::Rect whiteBox() const {
        // The box starts inside out, so the first white pixel sets all four sides. If none is
        // found, left is still greater than right, and the result is an empty rectangle.
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        // Starting at -49.75 and going in steps of 0.5 keeps each offset an odd number of quarter
        // points, up to 49.75. That is 200 samples each way, placed the same on both sides of the
        // middle.
        for (double y = -49.75; y < 50; y += 0.5)
            for (double x = -49.75; x < 50; x += 0.5) {
                const ui::Point p{middle.x + x, middle.y + y};
                // Pixels that were white before the mark came are skipped, so white parts of the
                // avatar or the row cannot widen the box.
                if (!isWhite(test::colorAtPoint(now, p)) || isWhite(test::colorAtPoint(before, p))) continue;
                left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
            }
        // The size runs from sample to sample, not from pixel edge to pixel edge: white samples
        // from -10.25 to 9.75 give a width of 20, and a single white sample gives 0. Boxes are
        // thus comparable with each other, not exact sizes of the check.
        return left > right ? ui::Rect{} : ui::Rect{left, top, right - left, bottom - top};
    }
    // The images are held by reference, so both must outlive this object.
    const ui::Image& before;
    const ui::Image& now;
    ui::Point middle;
};

TEST_F(FinishedSketchTest, TheMarkGrowsAsACentredDiscWithTheCheckInItsMiddle) {
    auto cell = buddyRow(1);
    auto avatar = avatarOf(*cell);
    // The avatars' pictures are on show before the mark comes.
    test::TestRunLoop::runUntilIdle();
    ASSERT_TRUE(ToolkitEnvironment::settle());
    ui::Screen& screen = ui::Screen::mainScreen();
    // The whole screen is redrawn before the picture is taken, so the reference for all later
    // comparisons holds no stale areas.
    screen.displayAll();
    const auto before = screen.snapshot();
    // Converting to a null view gives the avatar's centre in screen points, the coordinates in
    // which MarkPixels samples the snapshots.
    const ui::Point middle = avatar->convertPointToView(avatar->bounds().center(), nullptr);
    const double checkWidth = kCheckMarkSize.width;

    ToolkitEnvironment::tap(*cell);
    auto check = avatar->viewWithTag(kCheckOverlayTag)->subviews().at(0);
    double elapsed = 0, lastRadius = 0;
    std::vector<ui::Rect> wholeChecks;
    // The instants count from the tap, while advance takes a step, so the time already elapsed is
    // subtracted: the steps are 0.05, 0.10 and 0.10 seconds.
    for (double instant : {0.05, 0.15, 0.25}) {
        SCOPED_TRACE("at " + std::to_string(instant) + " s");
        ToolkitEnvironment::advance(instant - elapsed);
        elapsed = instant;
        // This snapshot must come before displayAll. It holds what the animation itself had
        // redrawn, and the next one holds a complete redraw. A differing pixel means that the mark
        // changed an area without having it drawn again.
        const auto partial = screen.snapshot();
        screen.displayAll();
        const auto full = screen.snapshot();
        ASSERT_EQ(test::differingPixels(*partial, *full), 0) << test::firstDifference(*partial, *full);

        const MarkPixels pixels{*before, *full, middle};
        // Along both axes the disc reaches as far each way; the check inside
        // it has pixels of about the picture's colour, so only the reach
        // counts, and the avatar's ring (whose inner edge blends with the
        // row's highlight) is left out.
        const auto reach = [&](ui::Point direction) {
            // The loop does not stop at the first pixel that looks unchanged but keeps the
            // farthest changed one, so gaps where the check matches the picture do no harm. It
            // returns 0 if nothing along the direction changed.
            double farthest = 0;
            for (double d = 0.25; d < 44; d += 0.5)
                if (pixels.covered({direction.x * d, direction.y * d})) farthest = d;
            return farthest;
        };
        const double radius = reach({1, 0});
        // Exact equality works here, as every distance is a sum of 0.25 and 0.5, which a double
        // holds exactly. A disc off centre by one pixel would reach one step farther on one side.
        EXPECT_EQ(reach({-1, 0}), radius) << "left and right";
        EXPECT_EQ(reach({0, 1}), radius) << "below and right";
        EXPECT_EQ(reach({0, -1}), radius) << "above and right";
        EXPECT_GT(radius, lastRadius) << "the disc grows";
        EXPECT_LT(radius, 49) << "the disc is still growing";
        // lastRadius starts at 0, so even the first instant has to show some of the disc, and each
        // later one more than the instant before.
        lastRadius = radius;
        // A check frame wider than the check shows it whole.
        if (check->presentationFrame().width() > checkWidth) wholeChecks.push_back(pixels.whiteBox());
    }
    ASSERT_TRUE(ToolkitEnvironment::settle());
    // The snapshot is a temporary that lives until the end of this statement. That is long enough,
    // because whiteBox returns a plain rectangle that refers to neither image.
    const ui::Rect settled = MarkPixels{*before, *screen.snapshot(), middle}.whiteBox();
    // Guards the comparison below: without it, a check that was not drawn at all would give empty
    // boxes, and those would equal each other.
    EXPECT_GT(settled.width(), checkWidth / 2);
    ASSERT_EQ(wholeChecks.size(), 2u) << "half way and later the check shows whole";
    // Equal boxes mean that the check has its final size and place while the disc is still
    // growing; a check scaled along with the disc would give a smaller box.
    for (const ui::Rect& box : wholeChecks) EXPECT_EQ(box, settled) << "the check sits where it rests";
}

// The settled mark at each scale the window may run at, against the check
// stroked straight into a picture of the screen at that scale.
class FinishedSketchCheckScaleTest : public FinishedSketchTest, public ::testing::WithParamInterface<double> {
protected:
    // FinishedSketchTest::SetUp reads this before it makes the window, so the screen is at the
    // parameter's scale from the start.
    double screenScale() const override { return GetParam(); }

    // Selects a buddy row and takes the settled screen with its check and
    // with the check hidden.
    void SetUp() override {
        FinishedSketchTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function. Without this return, the
        // code below would go on with members that may not have been filled.
        if (HasFatalFailure()) return;
        auto cell = buddyRow(1);
        test::TestRunLoop::runUntilIdle();
        ToolkitEnvironment::tap(*cell);
        ASSERT_TRUE(ToolkitEnvironment::settle());
        check_ =
            std::dynamic_pointer_cast<CheckMarkView>(avatarOf(*cell)->viewWithTag(kCheckOverlayTag)->subviews().at(0));
        ASSERT_TRUE(check_);
        ui::Screen& screen = ui::Screen::mainScreen();
        screen.displayAll();
        shown_ = screen.snapshot();
        // Hiding the check and drawing again gives a second picture that differs from the first by
        // the check alone, with the disc and the avatar still there. The tests work from these two
        // snapshots, not from the live screen.
        check_->setHidden(true);
        screen.displayAll();
        under_ = screen.snapshot();
        check_->setHidden(false);
        // The tests read both pictures with the same pixel coordinates, so the sizes have to
        // agree.
        ASSERT_EQ(shown_->pixelWidth(), under_->pixelWidth());
        ASSERT_EQ(shown_->pixelHeight(), under_->pixelHeight());
        // The check's box centred on the view, its corner on the nearest
        // whole device pixel.
        const double scale = GetParam();
        const ui::Point middle = check_->convertPointToView(check_->bounds().center(), nullptr);
        // Adding 0.5 before floor rounds to the nearest device pixel, and dividing by the scale
        // turns it back into points. At scale 2, a corner at 10.3 becomes 20.6, then 21, and so
        // 10.5 points. A value exactly between two pixels goes to the higher one.
        corner_ = {std::floor((middle.x - kCheckMarkSize.width / 2) * scale + 0.5) / scale,
                   std::floor((middle.y - kCheckMarkSize.height / 2) * scale + 0.5) / scale};
    }

    // The screen without the check with `draw` painted over it, at the
    // window's scale.
    template <typename Draw>
    std::shared_ptr<const ui::Image> underWith(Draw draw) const {
        // The image must be taken before the context is ended, and each begin needs its end. Using
        // the window's scale makes a pixel of the result match the same pixel of shown_ and
        // under_, so they can be compared without resampling.
        ui::GraphicsBeginImageContextWithOptions(under_->size(), true, GetParam());
        auto& context = *ui::GraphicsGetCurrentContext();
        context.drawImage(*under_, {{0, 0}, under_->size()});
        draw(context);
        auto image = ui::GraphicsGetImageFromCurrentImageContext();
        ui::GraphicsEndImageContext();
        return image;
    }

    // The check's box in device pixels, one pixel more on each side.
    struct PixelBox {
        int left, top, right, bottom;  // right and bottom exclusive
    };
    PixelBox box() const {
        const double scale = GetParam();
        // The corner lies on a pixel, but the product with the scale may come out a hair below the
        // whole number, and a plain cast would then lose a pixel; lround does not. A corner at 100
        // points and scale 2 gives 200, and 199 with the extra pixel.
        return {static_cast<int>(std::lround(corner_.x * scale)) - 1,
                static_cast<int>(std::lround(corner_.y * scale)) - 1,
                static_cast<int>(std::lround((corner_.x + kCheckMarkSize.width) * scale)) + 1,
                static_cast<int>(std::lround((corner_.y + kCheckMarkSize.height) * scale)) + 1};
    }

    // The largest difference of a component between two pictures of the
    // screen inside the box.
    double largestDifferenceInBox(const ui::Image& a, const ui::Image& b) const {
        // The components run from 0 to 1 and alpha is left out. The result is the single worst
        // component of the worst pixel, so one wrong pixel is enough to exceed a limit.
        const PixelBox area = box();
        double largest = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const ui::Color p = a.colorAtPixel(x, y), q = b.colorAtPixel(x, y);
                largest = std::max({largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                    std::abs(p.blue() - q.blue())});
            }
        return largest;
    }

    std::shared_ptr<CheckMarkView> check_;
    std::shared_ptr<const ui::Image> shown_, under_;
    ui::Point corner_;
};

TEST_P(FinishedSketchCheckScaleTest, TheCheckIsTheStrokeDrawnAtTheWindowsScale) {
    // Nothing outside the check's box changes with the check.
    const PixelBox area = box();
    // Counts differing pixels by adding each comparison as 0 or 1. The box has one spare pixel on
    // each side, so the soft edge of the stroke does not count as outside.
    long outside = 0;
    for (int y = 0; y < shown_->pixelHeight(); ++y)
        for (int x = 0; x < shown_->pixelWidth(); ++x)
            if (x < area.left || x >= area.right || y < area.top || y >= area.bottom)
                outside += shown_->colorAtPixel(x, y) != under_->colorAtPixel(x, y);
    EXPECT_EQ(outside, 0);
    // Without this, a view that drew nothing would pass the check above, since the two snapshots
    // would be equal everywhere.
    ASSERT_GT(largestDifferenceInBox(*shown_, *under_), 0.5) << "the check shows";

    // Stroked straight over the screen without the check; the view strokes
    // it in tiles of its bounds, where Cairo's stroker, cutting the path to
    // each tile, moves an edge pixel by a few steps.
    const auto straight = underWith([&](ui::GraphicsContext& context) { drawCheckMark(context, corner_); });
    // The limit is six steps of an 8-bit component, about 0.024 on the scale of 0 to 1.
    EXPECT_LE(largestDifferenceInBox(*shown_, *straight), 6.0 / 255);
    // Stroked in the same tiles, it is the same to the bit.
    const ui::Rect bounds = check_->convertRectToView(check_->bounds(), nullptr);
    // The tiles are laid out from the view's own bounds on the screen. Other bounds would cut the
    // path in other places and shift edge pixels, and the comparison with zero tolerance would
    // fail.
    const auto tiled = underWith([&](ui::GraphicsContext& context) {
        context.drawInTiles(bounds, [&](ui::GraphicsContext& tile, const ui::Rect&) { drawCheckMark(tile, corner_); });
    });
    EXPECT_EQ(largestDifferenceInBox(*shown_, *tiled), 0);

    // The check's picture at one pixel per point, as the screen showed it
    // before: the same at scale 1, blurred wherever it is blown up.
    const auto picture = ui::Image::imageNamed("checkmark.png");
    ASSERT_TRUE(picture);
    const auto pictured = underWith([&](ui::GraphicsContext& context) {
        context.drawImage(*picture, {corner_, kCheckMarkSize});
    });
    // The picture has one pixel per point, so it fits exactly at scale 1 and is enlarged at the
    // others. The required difference there shows that the measure is fine enough to tell a scaled
    // picture from a stroke.
    if (GetParam() == 1)
        EXPECT_EQ(largestDifferenceInBox(*shown_, *pictured), 0) << "at scale 1 the check is its picture";
    else
        EXPECT_GT(largestDifferenceInBox(*shown_, *pictured), 0.1) << "the comparison tells a blown-up picture";
}

// Measured from the stroke's own geometry: every device pixel whose square
// lies wholly inside the stroke (round caps and join: the points within half
// the line width of its lines) is fully white, and every one wholly outside
// shows the disc under it, so the partly covered edge is one pixel wide.
TEST_P(FinishedSketchCheckScaleTest, TheStrokeIsWhiteThroughItsMiddleAndItsEdgesArePixelWide) {
    const double scale = GetParam();
    std::vector<ui::Point> corners;
    for (const ui::Point& p : kCheckMarkPoints)
        corners.push_back({(corner_.x + p.x) * scale, (corner_.y + p.y) * scale});
    // The distance from a point to the nearest segment of the check, in device pixels. Clamping t
    // to the segment makes the nearest point past an end that end itself, which gives round caps
    // and joins. For a segment from (0, 0) to (10, 0) and the point (13, 4), t is 1.3, clamped to
    // 1, and the distance is 5. Neighbouring points must differ, since the squared length divides.
    const auto distanceToStroke = [&](ui::Point c) {
        double nearest = 1e9;
        for (std::size_t i = 1; i < corners.size(); ++i) {
            const ui::Point a = corners[i - 1], d = corners[i] - a, v = c - a;
            const double t = std::clamp((v.x * d.x + v.y * d.y) / (d.x * d.x + d.y * d.y), 0.0, 1.0);
            nearest = std::min(nearest, std::hypot(v.x - t * d.x, v.y - t * d.y));
        }
        return nearest;
    };
    const double radius = kCheckMarkLineWidth / 2 * scale;
    // Half a pixel's diagonal, a little over.
    constexpr double kPixelReach = 0.71;
    const PixelBox area = box();
    int inside = 0, outside = 0;
    std::vector<std::string> wrong;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            // The distance is taken from the pixel's centre, hence the half added to each
            // coordinate.
            const double d = distanceToStroke({x + 0.5, y + 0.5});
            const ui::Color now = shown_->colorAtPixel(x, y);
            const std::string where = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + now.toString();
            // With a radius of 3 pixels, centres up to 2.29 away must be white and centres from
            // 3.71 on must show what lies underneath. Those in between belong to pixels the edge
            // may cut through, and they are not judged.
            if (d <= radius - kPixelReach) {
                ++inside;
                if (!test::nearColor(now, ui::Color::whiteColor(), 1.0 / 255)) wrong.push_back(where + " inside");
            } else if (d >= radius + kPixelReach) {
                ++outside;
                if (!test::nearColor(now, under_->colorAtPixel(x, y), 1.0 / 255)) wrong.push_back(where + " outside");
            }
        }
    // The stroke's middle and the disc round it are both well covered.
    EXPECT_GT(inside, 40 * scale * scale);
    EXPECT_GT(outside, 400 * scale * scale);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " pixels, first " << wrong.front();
}

// The scale is multiplied by 100 and cut to an integer because a test name may not contain a dot:
// 1.5 becomes Scale150.
INSTANTIATE_TEST_SUITE_P(Scales, FinishedSketchCheckScaleTest, ::testing::ValuesIn(test::windowScales()),
                         [](const auto& info) { return "Scale" + std::to_string(static_cast<int>(info.param * 100)); });

TEST_F(FinishedSketchTest, ARowConfiguredAgainShowsOneMarkOnlyWhileSelected) {
    auto cell = buddyRow(2);
    ToolkitEnvironment::tap(*cell);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    for (int again = 0; again < 2; ++again) {
        // The screen is asked for the row directly while the table still has it selected, twice
        // over. If configuring added an overlay without regard to one already there, the count
        // would exceed 1.
        auto selected = finished_->cellForRowAtIndexPath(*table_, {1, 2});
        EXPECT_EQ(overlaysIn(*avatarOf(*selected)), 1);
        // Marked at once, without the growth.
        EXPECT_EQ(avatarOf(*selected)->viewWithTag(kCheckOverlayTag)->presentationFrame(), avatarOf(*selected)->bounds());
    }
    // The neighbouring row is not selected, so its cell has to come without a mark, whatever rows
    // were marked before it.
    auto plain = finished_->cellForRowAtIndexPath(*table_, {1, 3});
    EXPECT_EQ(overlaysIn(*avatarOf(*plain)), 0);
}

TEST_F(FinishedSketchTest, TappingTheTitleRowMarksNothing) {
    table_->scrollToRowAtIndexPath({0, 0}, ui::TableView::ScrollPosition::Middle, false);
    ToolkitEnvironment::settle();
    ToolkitEnvironment::tap(*table_->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(ToolkitEnvironment::settle());
    // Every buddy row is looked at, because the title row shares its row number 0 with the first
    // buddy: a selection handled by row alone would put the mark there.
    for (std::int64_t row = 0; row < 4; ++row) EXPECT_EQ(overlaysIn(*avatarOf(*buddyRow(row))), 0);
}

// The first text field in `view`'s tree, if any.
std::shared_ptr<ui::TextField> textFieldIn(ui::View& view) {
    // Searches depth first: each subview is tested itself before its own subviews are entered. The
    // view passed in is not tested, and null means that no field was found below it.
    for (const auto& subview : view.subviews()) {
        if (auto field = std::dynamic_pointer_cast<ui::TextField>(subview)) return field;
        if (auto field = textFieldIn(*subview)) return field;
    }
    return nullptr;
}

TEST_F(FinishedSketchTest, EditingTheTitleScrollsTheTableAndKeepsBackAndTheTitleOnScreen) {
    ui::KeyboardManager::sharedManager()->setEnabled(true);
    const ui::Rect barFrame = navigation_->navigationBar()->frame();
    const ui::Rect tableFrame = table_->frame();
    auto field = textFieldIn(*table_->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(field);
    ToolkitEnvironment::tap(*field);
    // Focus is noted now, as the field gives it up below before any of the readings are checked.
    const bool edited = field->isFirstResponder();
    ASSERT_TRUE(ToolkitEnvironment::settle());
    const ui::Rect fieldShown = field->convertRectToView(field->bounds(), nullptr);
    auto bar = navigation_->navigationBar();
    // The bar's frame is relative to its parent and would stay the same if a view above it moved.
    // Converting the bounds to screen points catches a shift of the whole navigation view as well.
    const ui::Rect barShown = bar->convertRectToView(bar->bounds(), nullptr);
    const double keyboardTop = ui::Keyboard::shared().frame().minY();
    // The field and the shared manager are put back before the checks that follow, so a failure
    // among those leaves no open keyboard and no enabled manager for the next test.
    field->resignFirstResponder();
    ui::KeyboardManager::sharedManager()->setEnabled(false);

    ASSERT_TRUE(edited);
    EXPECT_EQ(navigation_->navigationBar()->frame(), barFrame) << "Back and the title stay";
    EXPECT_EQ(barShown, barFrame) << "on screen";
    EXPECT_EQ(table_->frame(), tableFrame);
    // The table has to scroll just far enough: the field's lower edge plus the manager's margin
    // meets the keyboard's top. More or less scrolling fails.
    EXPECT_DOUBLE_EQ(fieldShown.maxY() + ui::KeyboardManager::kFieldMargin, keyboardTop) << "the table scrolled";
    EXPECT_GE(fieldShown.minY(), barFrame.maxY()) << "and below the bar";
}

TEST_F(FinishedSketchTest, ReturnInTheTitleEndsTheEditing) {
    auto field = textFieldIn(*table_->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(field);
    ToolkitEnvironment::tap(*field);
    ASSERT_TRUE(field->isFirstResponder());
    field->insertText("Harbour");
    // The key is sent through the general dispatch rather than to the field, so the test covers
    // the path to the first responder as well; true means that something handled it.
    EXPECT_TRUE(ui::dispatchKeyPress({"return"}));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible()) << "the keyboard goes";
    EXPECT_EQ(field->text(), "Harbour");
}

TEST_F(FinishedSketchTest, HomeReturnsToTheFirstScreen) {
    table_->setContentOffset({0, 0}, false);
    ToolkitEnvironment::settle();
    ToolkitEnvironment::tap(*finished_->homeButton.lock());
    ASSERT_TRUE(ToolkitEnvironment::settle());
    ASSERT_EQ(navigation_->viewControllers().size(), 1u);
    EXPECT_EQ(navigation_->topViewController(), first_);
}

TEST_F(FinishedSketchTest, HomeOutsideANavigationStackDoesNothing) {
    // This screen is the root of its own window, without a navigation controller to pop from.
    // goHome is called directly, and the screen must still be on show afterwards.
    auto alone = makeScreen();
    auto window = test::showInWindow(alone);
    ToolkitEnvironment::settle();
    alone->goHome(nullptr);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(window->rootViewController(), alone);
    EXPECT_TRUE(alone->view()->window());
}

// A sink whose lines stand where the test says.
class ScriptedSink : public TurnLineSink {
public:
    // The tests set the sink's state by hand, so reports about lines and turns are ignored here.
    void lineFinal(const std::shared_ptr<const Line>&) override {}
    void turnConfirmed() override {}
    std::optional<std::string> progress() const override { return sentence; }
    std::size_t linesUnsent() const override { return unsent; }
    // The screen's handler is kept so that a test can call it after changing sentence, in the role
    // of a sink that has made progress. A later handler replaces the earlier one.
    void setProgressHandler(std::function<void()> handler) override { changed = std::move(handler); }

    std::string sentence = "Sending 2 lines…";
    std::size_t unsent = 2;
    std::function<void()> changed;
};

class FinishedSharedTurnTest : public FinishedSketchTest {
protected:
    void SetUp() override {
        // The base SetUp pushes a screen without a sink. That one is popped, and a new one takes
        // its place that has been given its picture and sink before it is pushed.
        FinishedSketchTest::SetUp();
        navigation_->popViewControllerAnimated(false);
        finished_ = makeScreen();
        finished_->takeTurnResult(solidPicture(0xff336699u), sink_);
        navigation_->pushViewController(finished_, false);
        ASSERT_TRUE(ToolkitEnvironment::settle());
        // table_ still refers to the table of the popped screen, and the helpers would ask the
        // wrong one without this line.
        table_ = finished_->tableView();
    }
    // Asks the screen for the header anew on each call, and the screen makes a new label each
    // time. A label fetched earlier does not show a later sentence, so tests must call this again
    // after a change.
    std::shared_ptr<ui::Label> progressLabel() const {
        return std::dynamic_pointer_cast<ui::Label>(finished_->viewForHeaderInSection(*table_, 0));
    }
    void tapHome() {
        // The table goes to its top without animation and settles before the tap, so the button is
        // not moving when its position is used.
        table_->setContentOffset({0, 0}, false);
        ToolkitEnvironment::settle();
        ToolkitEnvironment::tap(*finished_->homeButton.lock());
        ASSERT_TRUE(ToolkitEnvironment::settle());
    }

    std::shared_ptr<ScriptedSink> sink_ = std::make_shared<ScriptedSink>();
};

TEST_F(FinishedSharedTurnTest, TheSentenceOnTheLinesStandsAboveTheTitleAndFollowsTheSink) {
    auto label = progressLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Sending 2 lines…");
    sink_->sentence = "All 2 lines sent.";
    // Calling an empty std::function throws, so the test first makes sure that the screen
    // registered its handler.
    ASSERT_TRUE(sink_->changed);
    sink_->changed();
    EXPECT_EQ(progressLabel()->text(), "All 2 lines sent.");
    // The buddies' section keeps its own header.
    EXPECT_NE(std::dynamic_pointer_cast<ui::Label>(finished_->viewForHeaderInSection(*table_, 1)), nullptr);
}

TEST_F(FinishedSharedTurnTest, GoingHomeWithLinesUnsentAsksFirstAndStayStays) {
    tapHome();
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(navigation_->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Not all sent");
    EXPECT_EQ(alert->message(),
              "2 lines are not on the sketch server yet. Tenlines sends them as soon as it answers, while it runs; "
              "quitting now loses them.");
    // alert is captured by reference, so the same helper serves the second alert after the
    // variable has been assigned again below.
    const auto choose = [&](const std::string& title) {
        for (const auto& button : alert->actionButtons())
            if (button->currentTitle() == title) ToolkitEnvironment::tap(*button);
        ASSERT_TRUE(ToolkitEnvironment::settle());
    };
    choose("Stay");
    EXPECT_EQ(navigation_->topViewController(), finished_);
    // After staying, the lines are still unsent, so a second tap has to ask again; the earlier
    // answer must not be remembered as consent.
    tapHome();
    alert = std::dynamic_pointer_cast<ui::AlertController>(navigation_->presentedViewController());
    ASSERT_TRUE(alert);
    choose("Go home");
    EXPECT_EQ(navigation_->topViewController(), first_);
}

TEST_F(FinishedSharedTurnTest, GoingHomeWithEveryLineSentAsksNothing) {
    sink_->unsent = 0;
    tapHome();
    EXPECT_FALSE(navigation_->presentedViewController());
    EXPECT_EQ(navigation_->topViewController(), first_);
}

TEST_F(FinishedSketchTest, WithoutASinkThereIsNoSentenceAboveTheTitle) {
    auto header = std::dynamic_pointer_cast<ui::Label>(finished_->viewForHeaderInSection(*table_, 0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(), "Update title");
}

namespace fs = std::filesystem;

// The files of `folder`, by name; none when it does not exist.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    // A missing path and a plain file both give an empty list, so tests can count files before the
    // folder has been made.
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    // A directory iterator has no set order, so the names are sorted to make the result
    // repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::shared_ptr<const ui::Image> decodedFile(const fs::path& path) {
    // Binary mode keeps the bytes as they are on every platform. If the file cannot be opened, the
    // decoder is given no bytes at all.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return ui::Image::imageWithData(bytes.str());
}

// The finished screen with a home and a config folder of its own, whose
// user-dirs.dirs puts pictures in ~/Bilder.
class FinishedSaveTest : public FinishedSketchTest {
protected:
    void SetUp() override {
        FinishedSketchTest::SetUp();
        // "$HOME" is written literally here and is left for the reader of the file to expand. The
        // environment variables are already set at this point, as they are members made along with
        // the fixture.
        scratch_.write("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    }
    fs::path home() const { return scratch_.path() / "home"; }
    fs::path saved() const { return home() / "Bilder" / "Tenlines"; }
    void setTitle(const std::string& title) {
        table_->scrollToRowAtIndexPath({0, 0}, ui::TableView::ScrollPosition::Middle, false);
        ToolkitEnvironment::settle();
        auto field = firstSubviewOf<ui::TextField>(*table_->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(field);
        field->setText(title);
    }
    void tapSave() {
        auto item = finished_->saveButton.lock();
        ASSERT_TRUE(item) << "the navigation bar has Save";
        ASSERT_TRUE(item->view());
        EXPECT_EQ(item->title(), "Save");
        ToolkitEnvironment::tap(*item->view());
        ASSERT_TRUE(ToolkitEnvironment::settle());
    }
    // Null when nothing is presented or when the presented screen is not an alert, so tests also
    // use it to check that none is open.
    std::shared_ptr<ui::AlertController> alert() const {
        return std::dynamic_pointer_cast<ui::AlertController>(navigation_->presentedViewController());
    }
    void dismissAlert() {
        auto shown = alert();
        ASSERT_TRUE(shown);
        // Exactly one button is required, so a result alert that began to offer a choice would
        // fail here and not be dismissed by chance.
        ASSERT_EQ(shown->actionButtons().size(), 1u);
        EXPECT_EQ(shown->actionButtons()[0]->currentTitle(), "OK");
        ToolkitEnvironment::tap(*shown->actionButtons()[0]);
        ASSERT_TRUE(ToolkitEnvironment::settle());
        ASSERT_FALSE(alert());
    }
    void expectThePicture(const fs::path& path) {
        auto picture = decodedFile(path);
        ASSERT_TRUE(picture) << path << " is no PNG";
        EXPECT_EQ(picture->pixelWidth(), finished_->image->pixelWidth());
        EXPECT_EQ(picture->pixelHeight(), finished_->image->pixelHeight());
        // PNG is lossless, so the pixels read back must equal the screen's picture exactly, with
        // no tolerance.
        EXPECT_EQ(picture->pixels(), finished_->image->pixels());
    }

    // Members are made in the order of declaration, so the folder has to stand before the two
    // variables whose values are paths inside it. They are destroyed in reverse, the variables
    // first.
    test::ScratchDirectory scratch_;
    test::ScopedEnvironment homeVariable_{"HOME", home().string()};
    test::ScopedEnvironment configVariable_{"XDG_CONFIG_HOME", (scratch_.path() / "config").string()};
};

// regex_match takes the whole name, so nothing may come before or after the pattern. The optional
// " 2" admits the name of a second save that falls within the same second.
const std::regex kHarbourFile(R"(Harbour \d{4}-\d\d-\d\d \d\d-\d\d-\d\d( 2)?\.png)");

TEST_F(FinishedSaveTest, SaveWritesThePictureIntoThePicturesFolderAndSaysWhereEachTimeInANewFile) {
    setTitle("Harbour");
    ASSERT_FALSE(fs::exists(saved()));
    tapSave();
    auto files = filesIn(saved());
    ASSERT_EQ(files.size(), 1u) << "the folder was made and holds the picture";
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), kHarbourFile)) << files[0];
    expectThePicture(files[0]);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), "Saved");
    EXPECT_EQ(alert()->message(), files[0].string());
    dismissAlert();

    tapSave();
    files = filesIn(saved());
    ASSERT_EQ(files.size(), 2u) << "the first file stays and a second comes";
    for (const auto& file : files) {
        EXPECT_TRUE(std::regex_match(file.filename().string(), kHarbourFile)) << file;
        expectThePicture(file);
    }
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), "Saved");
    // The new file may be at either place in the list: in a later second it sorts last, but with "
    // 2" it sorts first, as a space comes before a dot. So the path in the alert is looked up, not
    // expected at an index.
    EXPECT_NE(std::find(files.begin(), files.end(), fs::path(alert()->message())), files.end()) << alert()->message();
    dismissAlert();
}

TEST_F(FinishedSaveTest, TheFileIsNamedAfterTheTitleMadeSafeElseUntitled) {
    const struct {
        std::string title;
        std::string name;
    } cases[] = {
        {"", "Untitled sketch"},
        {"...", "Untitled sketch"},
        {"  ..Harbour/Bay\nat dusk ", "Harbour-Bay at dusk"},
        {"Harbour", "Harbour"},
    };
    const std::regex time(R"( \d{4}-\d\d-\d\d \d\d-\d\d-\d\d)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        setTitle(c.title);
        const std::string stem = finished_->pictureFileStem();
        // Makes sure that something follows the name before the stem is split. The rest must match
        // the time pattern completely, so no leftover of the title can sit between the two.
        ASSERT_GT(stem.size(), c.name.size());
        EXPECT_EQ(stem.substr(0, c.name.size()), c.name);
        EXPECT_TRUE(std::regex_match(stem.substr(c.name.size()), time)) << stem;
    }
}

TEST_F(FinishedSaveTest, WhatStopsASaveIsSaidInOneLine) {
    // A file where the pictures folder would be.
    scratch_.write("home/Bilder", "not a folder");
    tapSave();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), "Not saved");
    // Finding the text at position 0 means that the message starts with it. What follows the colon
    // is not compared, only that the message has no line break.
    EXPECT_EQ(alert()->message().find("cannot make the folder " + saved().string() + ": "), 0u) << alert()->message();
    EXPECT_EQ(alert()->message().find('\n'), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(home() / "Bilder"));
}

TEST_F(FinishedSaveTest, WithoutUserDirsPicturesGoToPictures) {
    // The config folder stays but its file is gone, so the save has to fall back to Pictures in
    // the home folder.
    fs::remove(scratch_.path() / "config" / "user-dirs.dirs");
    tapSave();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), "Saved");
    ASSERT_EQ(filesIn(home() / "Pictures" / "Tenlines").size(), 1u);
    EXPECT_EQ(fs::path(alert()->message()).parent_path(), home() / "Pictures" / "Tenlines");
}

TEST_F(FinishedSaveTest, WhileItsAlertIsOpenASaveDoesNothing) {
    tapSave();
    ASSERT_TRUE(alert());
    const auto shown = alert();
    EXPECT_FALSE(finished_->canSavePicture());
    // The action is called directly, without the bar, so the refusal has to come from the screen
    // itself. The unchanged file count and the same alert pointer show that neither a file nor a
    // second alert was made.
    finished_->savePicture(nullptr);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(filesIn(saved()).size(), 1u);
    EXPECT_EQ(alert(), shown);
    dismissAlert();
    EXPECT_TRUE(finished_->canSavePicture());
}

TEST_F(FinishedSaveTest, TheSaveActionIsRegisteredForTheBarAndKeyCommands) {
    EXPECT_TRUE(ui::ClassRegistry::shared().respondsToSelector(*finished_, "savePicture:"));
    // The bar item holds its action as a name that is looked up in the registry, so renaming the
    // selector means changing both places.
    EXPECT_EQ(finished_->saveButton.lock()->action(), "savePicture:");
}

TEST_F(FinishedSaveTest, CtrlSSavesAsSaveDoesAndNotWhileItsAlertIsOpen) {
    EXPECT_TRUE(ui::dispatchKeyPress({"s", ui::KeyModifier::Control}));
    ASSERT_TRUE(ToolkitEnvironment::settle());
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), "Saved");
    EXPECT_EQ(filesIn(saved()).size(), 1u);
    // The alert is on top: the key reaches nothing beneath it.
    EXPECT_FALSE(ui::dispatchKeyPress({"s", ui::KeyModifier::Control}));
    EXPECT_EQ(filesIn(saved()).size(), 1u);
}

class FinishedSaveScriptTest : public FinishedSaveTest {
protected:
    // Runs `text` as a script; returns the exit status.
    int run(const std::string& text) {
        // A script that does not parse fails the test here, and the helper returns -1 without
        // running anything.
        std::string error;
        auto script = ui::Script::parse(text, error);
        EXPECT_TRUE(script) << error;
        if (!script) return -1;
        // The runner shares the test's clock, so a settle in the script moves the same animations
        // as the fixture's own steps. The shots folder is not made beforehand.
        ui::HeadlessRunner runner(out_.path() / "shots", ToolkitEnvironment::sharedClock());
        const int status = runner.run(*script);
        // The error is copied out because the runner is gone when this helper returns, and the
        // tests read the text afterwards.
        lastError_ = runner.error();
        return status;
    }
    test::ScratchDirectory out_;
    std::string lastError_;
};

TEST_F(FinishedSaveScriptTest, SavePictureSavesIntoTheOutputFolderAsSaveDoes) {
    setTitle("Harbour");
    ASSERT_EQ(run("save-picture\nsettle\n"), ui::HeadlessRunner::kExitOk) << lastError_;
    const auto files = filesIn(out_.path() / "shots");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), kHarbourFile)) << files[0];
    expectThePicture(files[0]);
    EXPECT_FALSE(fs::exists(saved())) << "nothing went to the user's pictures";
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), "Saved");
    EXPECT_EQ(alert()->message(), files[0].string());

    // The alert is on top now, and it cannot save.
    EXPECT_EQ(run("settle\nsave-picture\n"), ui::HeadlessRunner::kExitBadCommand);
    EXPECT_EQ(lastError_, "script line 2: save-picture: the top screen cannot save a picture");
    EXPECT_EQ(filesIn(out_.path() / "shots").size(), 1u);
}

TEST_F(FinishedSaveScriptTest, SavePictureOnAScreenThatCannotSaveIsAnError) {
    navigation_->popViewControllerAnimated(false);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(run("# the first screen\nsave-picture\n"), ui::HeadlessRunner::kExitBadCommand);
    EXPECT_EQ(lastError_, "script line 2: save-picture: the top screen cannot save a picture");
    EXPECT_FALSE(fs::exists(out_.path() / "shots"));
}

TEST_F(FinishedSaveScriptTest, SavePictureThatCannotWriteFailsNamingTheLine) {
    // The stream is a temporary that closes at the end of this statement, so the file is written
    // before the script runs and stands where the folder would have to be made.
    std::ofstream(out_.path() / "shots") << "a file, not a folder";
    EXPECT_EQ(run("save-picture\n"), ui::HeadlessRunner::kExitFailed);
    EXPECT_EQ(lastError_.find("script line 1: save-picture: cannot make the folder " + (out_.path() / "shots").string()),
              0u)
        << lastError_;
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), "Not saved");
}

}  // namespace
