// Bar button items in toolbars and navigation bars: custom views at their own
// size and centred, buttons fitted to their titles, flexible spaces sharing
// the rest; a text field in a toolbar edits like any other.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics/Image.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/Keyboard.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/NavigationItem.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "platform/views/Toolbar.h"
#include "platform/views/Window.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;
using ui::BarButtonItem;
using ui::Rect;

// A window with a toolbar along its bottom. Tests set the items, then call layoutIfNeeded before
// reading frames, so that the positions are worked out without waiting for the run loop.
class ToolbarTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        window = ToolkitEnvironment::makeScreenWindow();
        window->setBackgroundColor(ui::Color::whiteColor());
        toolbar = std::make_shared<ui::Toolbar>(Rect(0, 623, 375, ui::Toolbar::kHeight));
        window->addSubview(toolbar);
    }
    void TearDown() override {
        // A test may end with its field still editing; resigning here keeps the shared first
        // responder and keyboard from reaching the next test.
        if (auto responder = ui::Responder::currentFirstResponder()) responder->resignFirstResponder();
        ToolkitTest::TearDown();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::Toolbar> toolbar;
};

// An item of a case: a flexible space (no size) or a custom view of `size`.
struct Entry {
    ui::Size size;
    // Zero width alone marks a space, so a case cannot describe a custom view without width.
    bool space() const { return size.width == 0; }
};

struct ItemLayoutCase {
    std::string name;
    std::vector<Entry> items;
    // One frame for each entry that is not a space; the test stops if the counts differ.
    std::vector<Rect> viewFrames;  // the custom views', in order, in the toolbar's space
};

void PrintTo(const ItemLayoutCase& c, std::ostream* os) { *os << c.name; }

class ItemLayoutTest : public ToolbarTest, public ::testing::WithParamInterface<ItemLayoutCase> {};

TEST_P(ItemLayoutTest, CustomViewsKeepTheirSizeCentredAndSpacesShareTheRest) {
    std::vector<std::shared_ptr<BarButtonItem>> items;
    std::vector<std::shared_ptr<ui::View>> views;
    for (const Entry& entry : GetParam().items) {
        if (entry.space()) {
            items.push_back(BarButtonItem::flexibleSpace());
            continue;
        }
        // Made at the origin with only its size set, so the position checked later comes from the
        // bar.
        views.push_back(ui::View::create({{0, 0}, entry.size}));
        items.push_back(BarButtonItem::withCustomView(views.back()));
    }
    toolbar->setItems(items);
    toolbar->layoutIfNeeded();
    // Fatal, because the loop below indexes both lists with one counter.
    ASSERT_EQ(views.size(), GetParam().viewFrames.size());
    for (std::size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(views[i]->superview(), toolbar.get()) << "the bar shows the view itself";
        EXPECT_EQ(views[i]->frame(), GetParam().viewFrames[i]) << "view " << i;
    }
    for (const auto& item : items) EXPECT_EQ(item->view(), nullptr) << "no button is made";
}

// Heights are centred in the bar's 44 points: a view of 20 starts at (44 - 20) / 2 = 12, one of 40
// at 2, one of 44 at 0. Side by side, the second view starts at 8 + 100 + 8 = 116. In the last
// case the space takes 375 - 60 - 24 = 291, which puts the view at 8 + 291 = 299.
INSTANTIATE_TEST_SUITE_P(
    Items, ItemLayoutTest,
    ::testing::Values(
        // 375 wide: 8 + space + 250 + 8 + space + 8 after 8 for each space.
        ItemLayoutCase{"FieldBetweenSpaces", {{}, {{250, 30}}, {}}, {{54.5, 7, 250, 30}}},
        ItemLayoutCase{"TwoViewsSideBySide", {{{100, 20}}, {{50, 44}}}, {{8, 12, 100, 20}, {116, 0, 50, 44}}},
        ItemLayoutCase{"ASpaceBeforeATallView", {{}, {{60, 40}}}, {{299, 2, 60, 40}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ToolbarTest, AButtonBesideACustomViewFitsItsTitleOverTheBarsHeight) {
    auto field = std::make_shared<ui::TextField>(Rect(0, 0, 200, 30));
    auto send = std::make_shared<BarButtonItem>(BarButtonItem::Kind::Done, "Send", std::weak_ptr<ui::Object>(), "");
    toolbar->setItems({BarButtonItem::withCustomView(field), send});
    toolbar->layoutIfNeeded();
    // Unlike an item with a custom view, a titled item has a button made for it, and view()
    // returns that.
    auto button = send->view();
    ASSERT_TRUE(button);
    EXPECT_EQ(field->frame(), (Rect{8, 7, 200, 30}));
    // It starts at 8 + 200 + 8 = 216. The width is compared with the button's own fitting size, so
    // the test does not depend on the font's measures, and the height is the whole bar's, not
    // centred like a custom view's.
    EXPECT_EQ(button->frame(), (Rect{216, 0, button->sizeThatFits({}).width, ui::Toolbar::kHeight}));
}

TEST_F(ToolbarTest, ANavigationBarShowsCustomViewsTooAndKeepsItsTitleClearOfThem) {
    auto bar = std::make_shared<ui::NavigationBar>(Rect(0, 0, 375, ui::NavigationBar::kHeight));
    window->addSubview(bar);
    auto item = std::make_shared<ui::NavigationItem>();
    item->setTitle("Comments");
    auto badge = ui::View::create({0, 0, 80, 30});
    item->setRightBarButtonItems({BarButtonItem::withCustomView(badge)});
    bar->setItems({item});
    bar->layoutIfNeeded();
    EXPECT_EQ(badge->superview(), bar.get());
    // Set against the right margin: 375 - 8 - 80 = 287, and centred at (44 - 30) / 2 = 7.
    EXPECT_EQ(badge->frame(), (Rect{287, 7, 80, 30}));
    // The title may touch the badge but not run under it; where exactly it sits is left open.
    EXPECT_LE(bar->titleLabel()->frame().maxX(), badge->frame().minX());
}

TEST_F(ToolbarTest, AFieldInAToolbarTakesATapAndTypingAndShowsItsText) {
    // Clear of the keyboard, which nothing moves here.
    toolbar->setFrame({0, 100, 375, ui::Toolbar::kHeight});
    auto field = std::make_shared<ui::TextField>(Rect(0, 0, 250, 30));
    field->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
    // The spaces on both sides keep the field off the bar's ends, leaving room around it where
    // stray drawing would be counted as outside.
    toolbar->setItems({BarButtonItem::flexibleSpace(), BarButtonItem::withCustomView(field),
                       BarButtonItem::flexibleSpace()});
    ToolkitEnvironment::tap(*field);
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());

    ui::Screen& screen = ui::Screen::mainScreen();
    // The first picture is taken once the field is editing and the keyboard is up, so both
    // pictures contain them and the typing is what differs.
    screen.displayAll();
    auto before = screen.snapshot();
    field->insertText("Nice one");
    // Repaints only the damage, so the text appears in the second picture only if insertText
    // marked the field for display.
    screen.displayIfNeeded();
    auto after = screen.snapshot();
    EXPECT_EQ(field->text(), "Nice one");

    // The text shows, inside the field and nowhere else.
    const Rect shown = field->convertRectToView(field->bounds(), nullptr);
    long inside = 0, outside = 0;
    for (int y = 0; y < before->pixelHeight(); ++y) {
        for (int x = 0; x < before->pixelWidth(); ++x) {
            if (before->colorAtPixel(x, y) == after->colorAtPixel(x, y)) continue;
            // The pixel's centre in points: at scale 2, pixel 17 gives 17.5 / 2 = 8.75. Using
            // centres keeps pixels on the field's edge from being put on the wrong side by
            // rounding.
            const ui::Point point{(x + 0.5) / before->scale(), (y + 0.5) / before->scale()};
            ++(shown.contains(point) ? inside : outside);
        }
    }
    EXPECT_GT(inside, 0);
    // Holds for the whole screen, so typing must not shift the bar or redraw the keyboard
    // differently either.
    EXPECT_EQ(outside, 0);
}

}  // namespace
