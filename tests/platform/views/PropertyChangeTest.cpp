/*
 * Drives the helper that compares a view's field with a new value, assigns it and marks the view
 * for repaint, layout or both, first on plain fields and then through toolkit setters. In a
 * window, show() brings a view to a state with no marks pending, one change is made, and marks()
 * reads and clears what it left. Paint shows up as damage on the shared window, layout as a count
 * kept by the shared controller. Since marks() empties both, it must be called between two changes
 * that are to be told apart.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controllers/ViewController.h"
#include "platform/core/Color.h"
#include "platform/lists/ScrollView.h"
#include "platform/lists/TableView.h"
#include "platform/views/Control.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"
#include "platform/views/Window.h"
#include "support/ToolkitEnvironment.h"

namespace {

using ui::PropertyEffect;
using ui::Rect;

// A view with a few properties of its own, set through the helper.
class PropertyView : public ui::View {
public:
    using View::View;
    using View::changeProperty;

    std::string text;
    std::optional<ui::Color> color;
};

// Counts the layouts of the view it is the controller of.
class LayoutCounter : public ui::ViewController {
public:
    // Put back to zero by show() and marks(), so a count above zero means a layout ran since then.
    int layouts = 0;
    void viewDidLayoutSubviews() override { ++layouts; }
};

class PropertyChangeTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        window = ui::Window::create({0, 0, 375, 667});
    }

    // Puts `view` in the window at kFrame, with its first layout run and the
    // damage of its arrival taken, so what follows marks from nothing.
    void show(const std::shared_ptr<ui::View>& view) {
        view->setFrame(kFrame);
        view->setViewController(&counter);
        window->addSubview(view);
        // The first layout runs before the damage is taken, so damage it may cause is dropped too;
        // the counter is cleared last because this layout counts.
        window->layoutIfNeeded();
        window->takeDamage();
        counter.layouts = 0;
    }

    // What the view was marked for since show(): the window's damage, and
    // whether a layout pass lays it out.
    struct Marks {
        std::vector<Rect> damage;
        bool laidOut;
    };
    Marks marks() {
        // The damage is taken before the layout runs, so it holds only what the change itself
        // marked and nothing a layout pass may add.
        Marks m{window->takeDamage(), false};
        window->layoutIfNeeded();
        m.laidOut = counter.layouts > 0;
        counter.layouts = 0;
        return m;
    }

    // The view sits directly in the window, so its bounds {0, 0, 120, 30} moved by (20, 40) give
    // this same rectangle as the damage in window space.
    const Rect kFrame{20, 40, 120, 30};
    LayoutCounter counter;  // outlives the views that point at it
    // Declared after the counter and so destroyed before it, which lets go of views it still holds
    // while their controller is alive.
    std::shared_ptr<ui::Window> window;
};

struct EffectCase {
    const char* name;
    PropertyEffect effects;
    bool paints;
    bool lays;
};

const EffectCase kEffectCases[] = {
    {"Paint", PropertyEffect::Paint, true, false},
    {"Layout", PropertyEffect::Layout, false, true},
    {"Paint|Layout", PropertyEffect::Paint | PropertyEffect::Layout, true, true},
};

// Each effect gets a fresh view whose text goes from "ten" to "lines", with an equal value offered
// before and after; the return value must say whether the field changed.
TEST_F(PropertyChangeTest, AChangeMarksExactlyTheEffectsAskedAndAnEqualValueNothing) {
    for (const EffectCase& c : kEffectCases) {
        SCOPED_TRACE(c.name);
        auto view = std::make_shared<PropertyView>();
        view->text = "ten";
        show(view);

        EXPECT_FALSE(view->changeProperty(view->text, std::string("ten"), c.effects));
        Marks unchanged = marks();
        EXPECT_TRUE(unchanged.damage.empty());
        EXPECT_FALSE(unchanged.laidOut);

        EXPECT_TRUE(view->changeProperty(view->text, std::string("lines"), c.effects));
        EXPECT_EQ(view->text, "lines");
        Marks changed = marks();
        if (c.paints) {
            // Comparing the whole vector also demands a single rectangle, not several that add up
            // to the view.
            EXPECT_EQ(changed.damage, std::vector<Rect>{kFrame}) << "the view's bounds, in window space";
        } else {
            EXPECT_TRUE(changed.damage.empty());
        }
        EXPECT_EQ(changed.laidOut, c.lays);

        // The same value again, now the one it holds.
        EXPECT_FALSE(view->changeProperty(view->text, "lines", c.effects));
        Marks again = marks();
        EXPECT_TRUE(again.damage.empty());
        EXPECT_FALSE(again.laidOut);
        view->removeFromSuperview();
        window->takeDamage();
    }
}

TEST_F(PropertyChangeTest, AValueOfAnotherTypeIsComparedAndAssignedAsTheFieldsType) {
    auto view = std::make_shared<PropertyView>();
    show(view);
    const ui::Color red(1, 0, 0, 1);

    // An empty optional differs from any colour; a colour equal to the one
    // held does not differ.
    EXPECT_TRUE(view->changeProperty(view->color, red, PropertyEffect::Paint));
    EXPECT_EQ(view->color, red);
    EXPECT_EQ(marks().damage, std::vector<Rect>{kFrame});
    EXPECT_FALSE(view->changeProperty(view->color, ui::Color(1, 0, 0, 1), PropertyEffect::Paint));
    EXPECT_TRUE(marks().damage.empty());
    EXPECT_TRUE(view->changeProperty(view->color, std::nullopt, PropertyEffect::Paint));
    EXPECT_FALSE(view->color.has_value());
    EXPECT_EQ(marks().damage, std::vector<Rect>{kFrame});
}

TEST_F(PropertyChangeTest, AViewOutsideAWindowTakesTheValueAndIsStillMarkedForLayout) {
    auto view = std::make_shared<PropertyView>();
    view->setViewController(&counter);
    // With no window there is no damage to read, so the layout mark is checked by laying out the
    // view itself; this first pass and the reset leave nothing pending.
    view->layoutIfNeeded();
    counter.layouts = 0;
    EXPECT_TRUE(view->changeProperty(view->text, "out", PropertyEffect::Paint | PropertyEffect::Layout));
    EXPECT_EQ(view->text, "out");
    view->layoutIfNeeded();
    EXPECT_EQ(counter.layouts, 1);
}

// The toolkit's setters that go through the helper, each with the effect its
// change needs: given the value held, they mark nothing.
struct SetterCase {
    const char* name;
    std::function<std::shared_ptr<ui::View>()> make;
    // Must repeat what make leaves in the view: the label is given "a" there, the other cases rely
    // on the type's initial value.
    std::function<void(ui::View&)> setSame;
    std::function<void(ui::View&)> setOther;
    bool paints;
    bool lays;
};

template <class V>
std::function<void(ui::View&)> on(std::function<void(V&)> set) {
    // The cast is unchecked, so V must be the type the case's make returns, or a base of it.
    return [set](ui::View& view) { set(static_cast<V&>(view)); };
}

TEST_F(PropertyChangeTest, ToolkitSettersMarkWhatTheirChangeNeedsAndNothingForTheSameValue) {
    const ui::EdgeInsets inset{10, 0, 0, 0};
    const std::vector<SetterCase> cases = {
        {"Label::setText",
         [] {
             auto label = ui::Label::create();
             label->setText("a");
             return label;
         },
         on<ui::Label>([](ui::Label& l) { l.setText("a"); }), on<ui::Label>([](ui::Label& l) { l.setText("b"); }), true,
         false},
        {"Control::setEnabled", [] { return std::make_shared<ui::Control>(); },
         on<ui::Control>([](ui::Control& c) { c.setEnabled(true); }),
         on<ui::Control>([](ui::Control& c) { c.setEnabled(false); }), true, false},
        {"View::setBackgroundColor", [] { return ui::View::create(); },
         [](ui::View& v) { v.setBackgroundColor(std::nullopt); },
         [](ui::View& v) { v.setBackgroundColor(ui::Color::blackColor()); }, true, false},
        {"Layer::setBorderWidth", [] { return ui::View::create(); }, [](ui::View& v) { v.layer().setBorderWidth(0); },
         [](ui::View& v) { v.layer().setBorderWidth(2); }, true, false},
        {"ScrollView::setContentInset", [] { return ui::ScrollView::create(); },
         on<ui::ScrollView>([](ui::ScrollView& s) { s.setContentInset({}); }),
         on<ui::ScrollView>([inset](ui::ScrollView& s) { s.setContentInset(inset); }), false, true},
        {"TableView::setSeparatorStyle", [] { return ui::TableView::create(); },
         on<ui::TableView>([](ui::TableView& t) { t.setSeparatorStyle(ui::TableView::SeparatorStyle::SingleLine); }),
         on<ui::TableView>([](ui::TableView& t) { t.setSeparatorStyle(ui::TableView::SeparatorStyle::None); }), false,
         true},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = c.make();
        show(view);
        // The equal value must come first: once the other one is set, this call would be a real
        // change.
        c.setSame(*view);
        Marks unchanged = marks();
        EXPECT_TRUE(unchanged.damage.empty());
        EXPECT_FALSE(unchanged.laidOut);
        c.setOther(*view);
        Marks changed = marks();
        EXPECT_EQ(!changed.damage.empty(), c.paints);
        EXPECT_EQ(changed.laidOut, c.lays);
        // The counter serves every case, so the old view is detached from it before the next one
        // arrives.
        view->setViewController(nullptr);
        view->removeFromSuperview();
        window->takeDamage();
    }
}

}  // namespace
