// Navigation transitions, bars, popovers and alerts repaint only their
// damage, and every frame of their movement equals a full repaint.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controllers/AlertController.h"
#include "platform/controllers/KeyboardManager.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/PopoverPresentationController.h"
#include "platform/graphics/Image.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationItem.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "platform/views/Window.h"
#include "support/RecordingViewController.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::RecordingViewController;
using test::ToolkitEnvironment;
using ui::Color;
using ui::Rect;

// A screen with some content, whose popovers stay popovers.
class ContentScreen : public RecordingViewController, public ui::PopoverPresentationControllerDelegate {
public:
    // A fresh call log for each screen keeps the calls recorded by one screen apart from those of
    // another.
    ContentScreen(const std::string& name, Color background)
        : RecordingViewController(name, std::make_shared<test::CallLog>(), background) {}
    void viewDidLoad() override {
        // The fractional origin puts the card's edges between whole points, and the rounded
        // corners need blending, so damage that is rounded too tightly would show as a difference
        // from the full repaint.
        auto card = ui::View::create({20.5, 40.25, 200, 120});
        card->setBackgroundColor(Color(0.9, 0.5, 0.2, 1));
        card->layer().setCornerRadius(12);
        view()->addSubview(card);
        auto label = ui::Label::create({30, 200, 300, 40});
        label->setText(name() + " screen");
        label->setFont(ui::Font::systemFontOfSize(24));
        view()->addSubview(label);
    }
    // The delegate's answer counts for the popover, not the popover content's own:
    // presentPopover() makes the first screen the delegate, so it is asked here.
    ui::ModalPresentationStyle adaptivePresentationStyleForPresentationController(ui::PresentationController&) override {
        return ui::ModalPresentationStyle::None;
    }
};

// Members are built in the order they are declared: navigation takes first as its root, so first
// must stand above it. They are destroyed in reverse after the destructor's body, the window last.
struct Scene {
    std::shared_ptr<ui::Window> window = ToolkitEnvironment::makeScreenWindow();
    std::shared_ptr<ContentScreen> first = std::make_shared<ContentScreen>("first", Color(0.85, 0.9, 1, 1));
    std::shared_ptr<ContentScreen> second = std::make_shared<ContentScreen>("second", Color(0.95, 1, 0.85, 1));
    // It has no target because the tests never press it; it is there to be drawn in the bar and to
    // anchor the popover.
    std::shared_ptr<ui::BarButtonItem> pens = std::make_shared<ui::BarButtonItem>(
        ui::BarButtonItem::Kind::Plain, "Pens", std::weak_ptr<ui::Object>(), "");
    std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::create(first);
    std::shared_ptr<ui::TextField> field = std::make_shared<ui::TextField>(Rect(0, 0, 250.5, 30.25));

    Scene() {
        window->setBackgroundColor(Color::whiteColor());
        first->setTitle("First");
        first->navigationItem()->setRightBarButtonItems({pens});
        first->setToolbarItems({ui::BarButtonItem::flexibleSpace(),
                                std::make_shared<ui::BarButtonItem>(ui::BarButtonItem::Kind::Done, "Start",
                                                                    std::weak_ptr<ui::Object>(), "")});
        window->setRootViewController(navigation);
        field->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
        field->setPlaceholder("Say something");
        second->setToolbarItems({ui::BarButtonItem::withCustomView(field), ui::BarButtonItem::flexibleSpace()});
    }
    // The first responder and the keyboard manager are shared by the whole process and would carry
    // over into the next test. Editing ends here, in the destructor's body, while the field and
    // its window still exist.
    ~Scene() {
        if (auto responder = ui::Responder::currentFirstResponder()) responder->resignFirstResponder();
        ui::KeyboardManager::sharedManager()->setEnabled(false);
    }

    // The second screen on top with the toolbar shown, the keyboard manager on.
    void showSecondsToolbar() {
        // The manager is on before the field can become first responder, so it is there when
        // editing begins.
        ui::KeyboardManager::sharedManager()->setEnabled(true);
        navigation->pushViewController(second, false);
        // Neither step is animated, since this is used to prepare a scene: the movement under test
        // must start only with the change itself.
        navigation->setToolbarHidden(false, false);
    }

    // Presentation style, delegate and anchor are all in place before the presentation starts. The
    // fractional content size again gives edges that do not fall on whole points.
    void presentPopover() {
        auto content = std::make_shared<ContentScreen>("popover", Color(0.3, 0.6, 0.9, 1));
        content->setPreferredContentSize({220.5, 260.25});
        content->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
        content->popoverPresentationController()->setDelegate(first);
        content->popoverPresentationController()->setBarButtonItem(pens);
        first->presentViewController(content, true);
    }
};

// One tested change. What prepare does is settled and painted in full before frames are compared;
// what apply does is compared frame by frame. An empty prepare means that the plain scene is the
// starting point.
struct Change {
    std::string name;
    std::function<void(Scene&)> prepare;  // done and painted before
    std::function<void(Scene&)> apply;
};

// GoogleTest finds this by argument lookup and prints the name for a parameter, where it would
// otherwise dump the object's bytes.
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class TransitionRepaintTest : public test::ToolkitTest, public ::testing::WithParamInterface<Change> {};

TEST_P(TransitionRepaintTest, EveryFrameOfTheChangeEqualsAFullRepaint) {
    ui::Screen& screen = ui::Screen::mainScreen();
    Scene scene;
    // Calling an empty std::function throws, and several changes leave prepare empty.
    if (GetParam().prepare) GetParam().prepare(scene);
    // Anything still moving from the preparation would mix with the frames of the change, so the
    // scene must come to rest first. The full display then makes the snapshot a complete picture
    // of the starting state.
    ASSERT_TRUE(ToolkitEnvironment::settle());
    screen.displayAll();
    auto before = screen.snapshot();

    GetParam().apply(scene);
    EXPECT_TRUE(test::everyFrameRepaintsExactly(*before));
}

// The last argument turns each name into part of the test's name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Changes, TransitionRepaintTest,
    ::testing::Values(
        Change{"Push", {}, [](Scene& s) { s.navigation->pushViewController(s.second, true); }},
        Change{"Pop", [](Scene& s) { s.navigation->pushViewController(s.second, false); },
               [](Scene& s) { s.navigation->popViewControllerAnimated(true); }},
        Change{"PushToAScreenWithoutTheBar",
               [](Scene& s) { s.second->navigationItem()->setHidesNavigationBar(true); },
               [](Scene& s) { s.navigation->pushViewController(s.second, true); }},
        Change{"ShowToolbar", {}, [](Scene& s) { s.navigation->setToolbarHidden(false, true); }},
        Change{"HideToolbar", [](Scene& s) { s.navigation->setToolbarHidden(false, false); },
               [](Scene& s) { s.navigation->setToolbarHidden(true, true); }},
        Change{"EditAFieldInTheToolbar", [](Scene& s) { s.showSecondsToolbar(); },
               [](Scene& s) {
                   // Focus and typing both belong to the change here, so the frames cover whatever
                   // moves when editing begins as well as the new text.
                   s.field->becomeFirstResponder();
                   s.field->insertText("Nice one");
               }},
        Change{"GoBackWhileEditing",
               [](Scene& s) {
                   // Here editing has already begun and settled, so the pop alone is compared,
                   // with the toolbar's field still first responder as it starts.
                   s.showSecondsToolbar();
                   s.field->becomeFirstResponder();
                   s.field->insertText("Nice one");
               },
               [](Scene& s) { s.navigation->popViewControllerAnimated(true); }},
        Change{"ShowPopover", {}, [](Scene& s) { s.presentPopover(); }},
        Change{"DismissPopover", [](Scene& s) { s.presentPopover(); },
               [](Scene& s) { s.first->dismissViewControllerAnimated(true); }},
        Change{"PresentFullScreen", {},
               [](Scene& s) { s.first->presentViewController(std::make_shared<ContentScreen>("modal", Color(1, 0.9, 0.9, 1)), true); }},
        Change{"ShowAlert", {},
               [](Scene& s) {
                   // Two actions of different styles put two buttons into the alert that is
                   // compared.
                   auto alert = ui::AlertController::alertControllerWithTitle("Heads up!", "Are you sure you're done?",
                                                                              ui::AlertControllerStyle::Alert);
                   alert->addAction(ui::AlertAction::actionWithTitle("Yep!", ui::AlertActionStyle::Default));
                   alert->addAction(ui::AlertAction::actionWithTitle("Nope!", ui::AlertActionStyle::Cancel));
                   s.first->presentViewController(alert, true);
               }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
