/*
 * Compares the screen after a repaint of only the damaged region with the screen after a full
 * repaint, pixel by pixel. A scene of overlapping, clipped, translucent and fractionally placed
 * views is painted in full, one change is applied, displayIfNeeded() repaints the damage, and
 * displayAll() then gives the picture to match. Snapshots must be taken between these steps, since
 * they all paint the same screen. Further tests check how fractional damage is rounded to pixels,
 * that a settled screen repaints nothing, and that setting a value already held leaves no damage.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/View.h"
#include "platform/views/Window.h"
#include "support/RepaintCase.h"
#include "support/ToolkitEnvironment.h"

namespace {

using ui::Color;
using ui::Rect;
using ui::View;

// A grid of coloured cells under a translucent ellipse. Only the cells that meet
// the dirty rectangle are filled, as a careful custom view would.
class CellView : public View {
public:
    static constexpr int kColumns = 16;
    static constexpr int kRows = 12;
    // A cell size that is no whole number puts most cell edges between pixels: column 1 starts at
    // 10.25, and the grid measures 164 by 123.
    static constexpr double kCell = 10.25;

    CellView(const Rect& frame) : View(frame), cells_(kColumns * kRows) {
        // Red grows along a row and blue falls from row to row, so neighbouring cells differ: cell
        // 53, column 5 of row 3, gets red 0.35 and blue 0.72. The 16 in the formula must stay
        // equal to kColumns.
        for (int i = 0; i < kColumns * kRows; ++i)
            cells_[static_cast<std::size_t>(i)] = Color(0.1 + 0.05 * (i % 16), 0.3, 0.9 - 0.06 * (i / 16), 1);
    }

    // In the view's own space; column 5 of row 3 gives {51.25, 30.75, 10.25, 10.25}.
    static Rect cellRect(int column, int row) { return {column * kCell, row * kCell, kCell, kCell}; }

    // Recolours one cell and marks just that cell for repaint.
    void setCellColor(int column, int row, const Color& color) {
        // Cells are stored row by row, so column 5 of row 3 is index 3 * 16 + 5 = 53. The index is
        // not checked: column must stay below kColumns and row below kRows.
        cells_[static_cast<std::size_t>(row * kColumns + column)] = color;
        setNeedsDisplayInRect(cellRect(column, row));
    }

    void drawRect(ui::GraphicsContext& context, const Rect& dirtyRect) override {
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                Rect cell = cellRect(column, row);
                if (!cell.intersects(dirtyRect)) continue;
                context.setFillColor(cells_[static_cast<std::size_t>(row * kColumns + column)]);
                context.fillRect(cell);
            }
        // The ellipse is filled whole whatever the dirty rectangle is. Being translucent, it would
        // darken pixels that were not cleared and refilled first, so a partial repaint comes out
        // right only if drawing is clipped to the damage.
        context.setFillColor(Color(0.1, 0.1, 0.1, 0.6));
        context.beginPath();
        context.addEllipseInRect(bounds().insetBy(7.3, 11.9));
        context.fillPath();
    }

private:
    std::vector<Color> cells_;
};

std::shared_ptr<View> coloured(const Rect& frame, const Color& color) {
    auto view = View::create(frame);
    view->setBackgroundColor(color);
    return view;
}

// A screen with the kinds of content the toolkit paints: rounded corners, a
// border, text, a scaled picture, overlapping and overflowing subviews, a
// translucent group, a masking view, a scrolled view and a custom view.
struct Scene {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<View> card, overlap, framed, badge, fader, faderOverflow, clipper, holder, overflowing, scroller;
    std::shared_ptr<ui::Label> label, tallLabel;
    std::shared_ptr<ui::ImageView> logo;
    std::shared_ptr<CellView> cells;
    std::shared_ptr<ui::Button> button;

    // Subviews are added from back to front, and the overlaps depend on that order. Only views
    // that a change needs to reach, or that later lines build on, are kept in fields.
    Scene() {
        window = ui::Window::create(ui::Screen::mainScreen().bounds());
        window->setBackgroundColor(Color::whiteColor());

        card = coloured({16, 24, 220, 140}, Color(0.75, 0.85, 1, 1));
        card->layer().setCornerRadius(14);
        label = ui::Label::create({12, 10, 196, 30});
        label->setText("Damage & repaint");
        label->setFont(ui::Font::systemFontOfSize(20));
        card->addSubview(label);
        logo = std::make_shared<ui::ImageView>(Rect{12, 50, 120, 60});
        logo->setImage(ui::Image::imageNamed("logo@2x.png"));
        logo->setContentMode(ui::ContentMode::ScaleAspectFit);
        card->addSubview(logo);
        window->addSubview(card);

        // Translucent, and shares an area of 86 by 44 with the card, so moving it must bring back
        // the card's own pixels beneath.
        overlap = coloured({150, 120, 120, 90}, Color(1, 0.6, 0.1, 0.85));
        window->addSubview(overlap);

        // Rounded with a border, and a badge lying across its edge.
        framed = coloured({292, 128, 78, 80}, Color(1, 0.95, 0.8, 1));
        framed->layer().setCornerRadius(16);
        framed->layer().setBorderWidth(3);
        framed->layer().setBorderColor(Color(0.1, 0.2, 0.6, 1));
        // Its right edge at 75 meets the inner edge of the border, 78 - 3.
        framed->addSubview(coloured({10, 10, 65, 60}, Color(0.9, 0.3, 0.3, 1)));
        window->addSubview(framed);
        badge = coloured({282, 118, 24, 24}, Color(0.2, 0.2, 0.2, 1));
        badge->layer().setCornerRadius(12);
        window->addSubview(badge);

        fader = coloured({40, 200, 200, 160}, Color(0.2, 0.7, 0.3, 1));
        fader->setAlpha(0.6);
        fader->addSubview(coloured({20, 20, 100, 60}, Color(0.9, 0.1, 0.1, 1)));
        // Reaches to x 250 and y 200 in a parent of 200 by 160, so its damage lies partly outside
        // the parent's frame.
        faderOverflow = coloured({150, 100, 100, 100}, Color(0.5, 0.2, 0.7, 1));
        fader->addSubview(faderOverflow);
        window->addSubview(fader);

        clipper = coloured({230, 230, 120, 120}, Color(0.6, 0.6, 0.6, 1));
        clipper->layer().setCornerRadius(30);
        clipper->setClipsToBounds(true);
        // The two children overhang opposite corners of the mask and overlap each other between 60
        // and 80.
        clipper->addSubview(coloured({-20, -20, 100, 100}, Color(1, 0.9, 0.2, 1)));
        clipper->addSubview(coloured({60, 60, 100, 100}, Color(0.2, 0.9, 0.9, 1)));
        window->addSubview(clipper);

        // A small holder whose grandchild sticks out beyond it.
        holder = coloured({300, 40, 40, 40}, Color(0.3, 0.3, 0.3, 1));
        overflowing = coloured({10, 10, 20, 20}, Color(0.9, 0.5, 0.6, 1));
        // In window space this covers x 315 to 375 and y 55 to 125, while the holder ends at 340
        // and 80. Masking its parent must therefore repaint well beyond the holder.
        overflowing->addSubview(coloured({5, 5, 60, 70}, Color(0.1, 0.5, 0.2, 1)));
        holder->addSubview(overflowing);
        window->addSubview(holder);

        cells = std::make_shared<CellView>(Rect{20.3, 400.6, 16 * CellView::kCell, 12 * CellView::kCell});
        window->addSubview(cells);

        scroller = coloured({200, 400, 160, 150}, Color(0.85, 0.85, 0.85, 1));
        scroller->setClipsToBounds(true);
        for (int row = 0; row < 5; ++row)
            scroller->addSubview(coloured({0, row * 50.0, 160, 45}, Color(0.2 * row, 0.4, 1 - 0.2 * row, 1)));
        // Scrolled down by 40: the first row, 45 high, shows only its last 5 points, and the
        // fourth, from 150 to 195, is cut at 190.
        scroller->setBounds({0, 40, 160, 150});
        window->addSubview(scroller);

        // Text taller than its label.
        tallLabel = ui::Label::create({20, 600, 150, 12});
        tallLabel->setText("Tall text");
        tallLabel->setFont(ui::Font::systemFontOfSize(30));
        window->addSubview(tallLabel);

        button = ui::Button::create({220, 580, 120, 50});
        button->setBackgroundColor(Color(0.46, 0.43, 0.81, 1));
        button->layer().setCornerRadius(10);
        button->setTitle("Go", ui::ControlStateFlag::Normal);
        button->setTitleColor(Color::whiteColor(), ui::ControlStateFlag::Normal);
        window->addSubview(button);
    }
};

using Change = test::SceneChange<Scene>;
using RepaintCase = test::RepaintCase<Scene>;

// The plain TEST_F tests below share this class but have no parameter, so they must not call
// GetParam().
class RepaintTest : public test::ToolkitTest, public ::testing::WithParamInterface<RepaintCase> {};

// Repainting only the damage must give the very picture a full repaint gives.
TEST_P(RepaintTest, DamagedRegionRepaintEqualsFullRepaint) {
    // The screen is configured before the scene is built, because the scene sizes its window from
    // the screen's bounds.
    test::ToolkitEnvironment::configureScreen(test::ToolkitEnvironment::kScreenSize, GetParam().scale);
    ui::Screen& screen = ui::Screen::mainScreen();
    Scene scene;
    scene.window->makeKeyAndVisible();
    screen.displayAll();
    ASSERT_EQ(screen.displayIfNeeded(), 0) << "nothing is left to repaint after a full repaint";
    auto before = screen.snapshot();

    GetParam().change.apply(scene);
    // The result is a count of pixels, compared with the whole screen's count below.
    const long repainted = screen.displayIfNeeded();
    auto partial = screen.snapshot();
    screen.displayAll();
    auto full = screen.snapshot();

    ASSERT_EQ(partial->pixelWidth(), static_cast<int>(std::lround(375 * GetParam().scale)));
    const long total = static_cast<long>(partial->pixels().size());
    // Without a visible change, the partial and full pictures could agree even if nothing had been
    // repainted.
    EXPECT_GT(test::differingPixels(*before, *full), 0) << "the change must show on screen";
    EXPECT_EQ(test::differingPixels(*partial, *full), 0)
        << "partial repaint differs from a full repaint; first at " << test::firstDifference(*partial, *full);
    EXPECT_GT(repainted, 0);
    // A repaint of the whole screen would match trivially, so the count must stay below the total.
    EXPECT_LT(repainted, total);
}

std::vector<Change> changes() {
    // Each change runs on a scene of its own, so none builds on another. Scroll moves the origin
    // from 40 to 85.5, which puts the row at 100 on a half point, 14.5 below the scroller's top.
    return {
        {"MoveView", [](Scene& s) { s.overlap->setCenter({260, 300}); }},
        {"MoveViewAcrossPicture", [](Scene& s) { s.overlap->setFrame({100, 90, 60, 40}); }},
        {"MoveViewAcrossBorder", [](Scene& s) { s.badge->setCenter({365, 200}); }},
        {"MoveViewToFractionalFrame", [](Scene& s) { s.overlap->setFrame({151.3, 250.7, 90.4, 60.2}); }},
        {"ResizeButton", [](Scene& s) { s.button->setFrame({200, 570, 160, 70}); }},
        {"BackgroundColour", [](Scene& s) { s.card->setBackgroundColor(Color(1, 0.8, 0.8, 1)); }},
        {"CellRedrawnInFractionalRect", [](Scene& s) { s.cells->setCellColor(5, 3, Color(1, 1, 0, 1)); }},
        {"Alpha", [](Scene& s) { s.fader->setAlpha(0.3); }},
        {"Hidden", [](Scene& s) { s.clipper->setHidden(true); }},
        {"LabelText", [](Scene& s) { s.label->setText("Repainted"); }},
        {"RemoveOverflowingSubview", [](Scene& s) { s.faderOverflow->removeFromSuperview(); }},
        {"AddSubview", [](Scene& s) { s.scroller->addSubview(coloured({20, 60, 60, 60}, Color(0, 0, 0, 1))); }},
        {"Scroll", [](Scene& s) { s.scroller->setBounds({0, 85.5, 160, 150}); }},
        {"CornerAndBorder",
         [](Scene& s) {
             // Two properties change before a single repaint, so the damage must cover both.
             s.card->layer().setCornerRadius(30);
             s.card->layer().setBorderWidth(6);
         }},
        {"BringToFront", [](Scene& s) { s.window->bringSubviewToFront(s.card); }},
        {"ContentMode", [](Scene& s) { s.logo->setContentMode(ui::ContentMode::ScaleToFill); }},
        {"DisableButton", [](Scene& s) { s.button->setEnabled(false); }},
        {"MaskGrandchildBeyondParent", [](Scene& s) { s.overflowing->setClipsToBounds(true); }},
        {"TextTallerThanLabel", [](Scene& s) { s.tallLabel->setText("Tall type"); }},
    };
}

INSTANTIATE_TEST_SUITE_P(Changes, RepaintTest, ::testing::ValuesIn(test::atWindowScales(changes())),
                         test::repaintCaseName<Scene>);

// A damage rectangle in fractional points repaints the pixels it touches and
// nothing else, so a stale picture there becomes right again.
TEST_F(RepaintTest, FractionalDamageRectangleRepaintsThePixelsItTouches) {
    ui::Screen& screen = ui::Screen::mainScreen();
    Scene scene;
    scene.window->makeKeyAndVisible();
    screen.displayAll();
    auto good = screen.snapshot();

    // Paint the whole screen black behind the window's back, then repair a
    // fractional rectangle through the window's damage.
    auto cover = coloured(screen.bounds(), Color::blackColor());
    scene.window->addSubview(cover);
    screen.displayAll();
    cover->removeFromSuperview();
    // Removing the cover marks its area; dropping that damage keeps the black on the screen
    // although the views beneath are back in place.
    scene.window->takeDamage();
    const Rect damage{100.3, 40.6, 20.2, 10.1};  // across the card's text
    scene.window->addDamage(damage);
    EXPECT_GT(screen.displayIfNeeded(), 0);
    auto repaired = screen.snapshot();

    const double scale = screen.scale();
    // Rounded outwards, so a pixel touched only in part counts as inside. At scale 1 the damage
    // spans x 100 to 121 and y 40 to 51, which makes 21 * 11 = 231 pixels.
    const int x0 = static_cast<int>(std::floor(damage.minX() * scale)), x1 = static_cast<int>(std::ceil(damage.maxX() * scale));
    const int y0 = static_cast<int>(std::floor(damage.minY() * scale)), y1 = static_cast<int>(std::ceil(damage.maxY() * scale));
    long inside = 0, insideWrong = 0, outsideRepaired = 0;
    for (int y = 0; y < good->pixelHeight(); ++y)
        for (int x = 0; x < good->pixelWidth(); ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * good->pixelWidth() + x;
            const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
            if (in) {
                ++inside;
                if (repaired->pixels()[i] != good->pixels()[i]) ++insideWrong;
            } else if (repaired->pixels()[i] != 0xff000000u) {
                // The cover's opaque black must still stand here; another value means the repaint
                // went past the damage.
                ++outsideRepaired;
            }
        }
    // Holds only if the rectangle lies wholly on the screen, so that none of its pixels escaped
    // the comparison.
    EXPECT_EQ(inside, static_cast<long>(x1 - x0) * (y1 - y0));
    EXPECT_EQ(insideWrong, 0) << "pixels partly covered by the damage must be repainted too";
    EXPECT_EQ(outsideRepaired, 0) << "pixels outside the damage must be left alone";
}

}  // namespace

namespace {

// Once everything was repainted and nothing changes, a frame repaints nothing.
TEST_F(RepaintTest, ASettledScreenHasNothingToRepaint) {
    ui::Screen& screen = ui::Screen::mainScreen();
    Scene scene;
    scene.window->makeKeyAndVisible();
    screen.displayAll();
    EXPECT_EQ(screen.displayIfNeeded(), 0);
    // Asked twice, so that a frame which itself leaves new damage behind is noticed as well.
    EXPECT_EQ(screen.displayIfNeeded(), 0);
}

TEST_F(RepaintTest, SettingAnUnchangedValueDamagesNothing) {
    auto window = test::ToolkitEnvironment::makeScreenWindow();
    auto view = coloured({10.5, 20, 50, 60}, Color(0.5, 0.5, 0.5, 1));
    window->addSubview(view);
    // Painting everything uses up the damage of the view's arrival; otherwise the first case would
    // find the window already damaged.
    ui::Screen::mainScreen().displayAll();
    struct Case {
        std::string name;
        std::function<void()> apply;
    };
    for (const Case& c : {Case{"frame", [&] { view->setFrame(view->frame()); }},
                          Case{"center", [&] { view->setCenter(view->center()); }},
                          Case{"bounds", [&] { view->setBounds(view->bounds()); }},
                          Case{"alpha", [&] { view->setAlpha(view->alpha()); }},
                          Case{"hidden", [&] { view->setHidden(view->isHidden()); }},
                          Case{"background", [&] { view->setBackgroundColor(view->backgroundColor()); }}}) {
        c.apply();
        EXPECT_FALSE(window->hasDamage()) << c.name;
        // Cleared so that a case that fails does not make the following ones fail too.
        window->takeDamage();
    }
}

}  // namespace
