// One drawing turn through the shipped template, driven by real touches.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/ColorPickerViewController.h"
#include "drawing/LineWidthPickerViewController.h"
#include "drawing/Palette.h"
#include "drawing/TurnLineSink.h"
#include "drawing/WhiteboardView.h"
#include "drawing/WhiteboardViewController.h"
#include "platform/controllers/AlertController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/PopoverPresentationController.h"
#include "platform/graphics/Image.h"
#include "platform/hosts/KeyPressDispatch.h"
#include "platform/lists/CollectionView.h"
#include "platform/lists/CollectionViewCell.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/template/Storyboard.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "screens/FinishedSketchViewController.h"
#include "support/Finger.h"
#include "support/ScratchDirectory.h"
#include "support/ShippedTemplate.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;

// Drives drawing turns through simulated touches, taps and key presses, then checks button titles,
// the instruction label, the canvas's lines and the rendered pixels. The base fixture opens a turn
// screen and stores its board, navigation, window, turn and canvas in members that the helpers
// read, so use() has to run before them. A derived fixture pushes a turn that has base lines and a
// recording sink, and a parameterised test plays strings of draws and undos through it. Two
// further fixtures stand apart: one presents the pickers from a plain host screen, the other loads
// a template that must be refused.
class WhiteboardTurnTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        use(test::openTurnScreen());
    }
    // Points the fixture at an opened turn screen; SharedTurnTest calls it too, with a turn it has
    // pushed itself. The assertions return only from this function, but as it runs inside SetUp, a
    // fatal failure here makes GoogleTest skip the test body, so tests may use turn_ and canvas_
    // without checking them.
    void use(const test::TurnScreen& screen) {
        ASSERT_TRUE(screen.turn);
        board_ = screen.board;
        navigation_ = screen.navigation;
        window_ = screen.window;
        turn_ = screen.turn;
        canvas_ = std::dynamic_pointer_cast<WhiteboardView>(turn_->view());
        ASSERT_TRUE(canvas_);
    }

    // A stroke through canvas points.
    void draw(const std::vector<ui::Point>& points) {
        // The points are in canvas space, while the finger works in window space, so each one is
        // converted on its way. The list must not be empty: the first point is the touch down and
        // the last is used again for the lift.
        test::Finger finger(window_);
        finger.down(test::inWindow(*canvas_, points.front()));
        for (std::size_t i = 1; i < points.size(); ++i) finger.move(test::inWindow(*canvas_, points[i]));
        finger.up(test::inWindow(*canvas_, points.back()));
    }
    void drawLines(int count) {
        // Lines are 30 points apart and start again at the top after twelve, so y stays between
        // 100 and 440. Each call counts from zero, so a second call draws over the places of the
        // first; tests using this look at counts, not pixels.
        for (int i = 0; i < count; ++i) draw({{40, 100.0 + 30 * (i % 12)}, {200, 110.0 + 30 * (i % 12)}});
    }
    // Taps whether or not the button is enabled and checks nothing itself, so tests can also use
    // it to show that a spent or pointless undo has no effect.
    void tapUndo() {
        ToolkitEnvironment::tap(*turn_->undoButton.lock());
        ToolkitEnvironment::settle();
    }
    std::string undoTitle() const { return turn_->undoButton.lock()->titleForState(ui::ControlStateFlag::Normal).value_or(""); }
    std::string instruction() const { return turn_->instructionLabel.lock()->text(); }

    void tapBarButton(const std::weak_ptr<ui::BarButtonItem>& item) {
        ToolkitEnvironment::tap(*item.lock()->view());
        ASSERT_TRUE(ToolkitEnvironment::settle());
    }
    // Gives null both when nothing is presented and when the presented controller is of another
    // type, so callers assert on the result before using it.
    template <class Picker>
    std::shared_ptr<Picker> presented() const {
        return std::dynamic_pointer_cast<Picker>(navigation_->presentedViewController());
    }
    // Taps submit, checks the wording and order of the alert, then taps the button whose title
    // matches. A title that matches neither action taps nothing and leaves the alert up, which
    // shows only in the caller's later checks. The assertions leave this helper, not the calling
    // test.
    void tapAlertAction(const std::string& title) {
        ToolkitEnvironment::tap(*turn_->submitButton.lock());
        ASSERT_TRUE(ToolkitEnvironment::settle());
        auto alert = presented<ui::AlertController>();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "Heads up!");
        EXPECT_EQ(alert->message(), "Are you sure you're done?");
        ASSERT_EQ(alert->actions().size(), 2u);
        EXPECT_EQ(alert->actions()[0]->title(), "Yep!");
        EXPECT_EQ(alert->actions()[1]->title(), "Nope!");
        for (const auto& button : alert->actionButtons())
            if (button->currentTitle() == title) ToolkitEnvironment::tap(*button);
        ASSERT_TRUE(ToolkitEnvironment::settle());
    }

    std::shared_ptr<ui::Storyboard> board_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<WhiteboardViewController> turn_;
    std::shared_ptr<WhiteboardView> canvas_;
};

TEST_F(WhiteboardTurnTest, StartsWithThreeUndosRoundedButtonsAndTheTemplateInstruction) {
    EXPECT_EQ(undoTitle(), "Undo (3)");
    EXPECT_TRUE(turn_->undoButton.lock()->isEnabled());
    EXPECT_EQ(turn_->remainingUndoCount, 3);
    EXPECT_EQ(instruction(), "10 lines. make them count!");
    for (const auto& button : {turn_->undoButton.lock(), turn_->submitButton.lock()}) {
        EXPECT_EQ(button->layer().cornerRadius(), 10.0);
        EXPECT_TRUE(button->clipsToBounds());
    }
    // The cast turns the controller pointer into the delegate interface, so that both sides of the
    // comparison have the same type.
    EXPECT_EQ(canvas_->delegate(), std::static_pointer_cast<WhiteboardViewDelegate>(turn_));
    EXPECT_TRUE(navigation_->isToolbarHidden());
    EXPECT_TRUE(canvas_->baseLines().empty());
}

TEST_F(WhiteboardTurnTest, ThreeUndosSpendTheBudgetAndDisableTheButton) {
    // One line more than the three undos, so the last tap finds a line it could take; only the
    // spent budget can be what stops it.
    drawLines(4);
    const std::vector<std::string> titles{"Undo (2)", "Undo (1)", "Undo (0)"};
    for (const auto& title : titles) {
        tapUndo();
        EXPECT_EQ(undoTitle(), title);
    }
    EXPECT_FALSE(turn_->undoButton.lock()->isEnabled());
    tapUndo();  // the disabled button does nothing
    EXPECT_EQ(canvas_->lines().size(), 1u);
    EXPECT_EQ(turn_->remainingUndoCount, 0);
}

TEST_F(WhiteboardTurnTest, AnUndoWithNothingToTakeBackSpendsNothing) {
    tapUndo();
    EXPECT_EQ(undoTitle(), "Undo (3)");
    EXPECT_TRUE(turn_->undoButton.lock()->isEnabled());
    EXPECT_EQ(instruction(), "10 lines. make them count!");
}

TEST_F(WhiteboardTurnTest, TheInstructionCountsFinishedLinesAndIgnoresUndo) {
    drawLines(3);
    // The number is ten minus the lines on the canvas when a stroke finishes: 10 - 3 = 7 here,
    // then 10 - 4 = 6.
    EXPECT_EQ(instruction(), "7 lines left. your turn!");
    drawLines(1);
    EXPECT_EQ(instruction(), "6 lines left. your turn!");
    tapUndo();
    EXPECT_EQ(instruction(), "6 lines left. your turn!");
    // A cancelled stroke is not reported, so the label stays.
    test::Finger finger(window_);
    // The finger is left down, so the stroke is still open when the cancel goes straight to the
    // window in place of a lift.
    finger.dragAndHold(test::inWindow(*canvas_, {50, 500}), test::inWindow(*canvas_, {90, 520}));
    window_->sendTouch(ui::TouchPhase::Cancelled, test::inWindow(*canvas_, {90, 520}), 99);
    EXPECT_EQ(instruction(), "6 lines left. your turn!");
    // The undo left three lines and this makes four again, so the label reads 10 - 4 = 6. A
    // running count of finished strokes would have reached five and shown 5.
    drawLines(1);
    EXPECT_EQ(instruction(), "6 lines left. your turn!");
    // Four lines and eight more make twelve, two past the allowance. The canvas still takes them,
    // and the label stops at 0 instead of showing -2.
    drawLines(8);
    EXPECT_EQ(canvas_->lines().size(), 12u);
    EXPECT_EQ(instruction(), "0 lines left. your turn!");
}

TEST_F(WhiteboardTurnTest, PickersPointAtTheirButtonsAndSetTheNextLine) {
    tapBarButton(turn_->colorPickerButton);
    auto colors = presented<ColorPickerViewController>();
    ASSERT_TRUE(colors);
    auto popover = colors->popoverPresentationController();
    ASSERT_TRUE(popover && popover->arrowTip());
    const auto colorButton = turn_->colorPickerButton.lock()->view();
    // Compares only the horizontal position, with one point of leeway: the arrow has to point at
    // the middle of the button that opened the picker.
    EXPECT_NEAR(popover->arrowTip()->x, colorButton->convertRectToView(colorButton->bounds(), nullptr).midX(), 1);
    ToolkitEnvironment::tap(*colors->collectionView()->cellForItemAtIndexPath({0, 12}));
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_FALSE(navigation_->presentedViewController());
    EXPECT_EQ(canvas_->currentColor(), paletteColor(12));

    tapBarButton(turn_->lineWidthButton);
    auto widths = presented<LineWidthPickerViewController>();
    ASSERT_TRUE(widths);
    const auto widthButton = turn_->lineWidthButton.lock()->view();
    EXPECT_NEAR(widths->popoverPresentationController()->arrowTip()->x,
                widthButton->convertRectToView(widthButton->bounds(), nullptr).midX(), 1);
    // Row 2 is the third and thickest sample. Widths go up in steps of three, 3 * 2 + 3 = 9, which
    // is the value the canvas must now hold.
    ToolkitEnvironment::tap(*widths->tableView()->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_FALSE(navigation_->presentedViewController());
    EXPECT_EQ(canvas_->currentLineWidth(), 9);

    draw({{60, 300}, {180, 300}, {300, 300}});
    const auto& line = canvas_->lines().back();
    EXPECT_EQ(line->width, 9.0);
    // Literal numbers, not paletteColor(12), so a changed palette entry is noticed here; the
    // comparison after the tap would follow the change. The tolerance is half a unit in the fourth
    // decimal place.
    EXPECT_NEAR(line->color.red(), 0.5, 0.00005);
    EXPECT_NEAR(line->color.green(), 0.0454, 0.00005);
    EXPECT_NEAR(line->color.blue(), 0.8784, 0.00005);
    EXPECT_EQ(line->color.alpha(), 1.0);

    ui::Screen::mainScreen().displayAll();
    const auto shot = ui::Screen::mainScreen().snapshot();
    const auto centre = test::inWindow(*canvas_, {180, 300});
    EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*shot, centre), paletteColor(12)));
    int painted = 0;
    // Walks down a column through the middle of the stroke in half points, one sample for each row
    // of pixels at scale 2. The 40 samples span 20 points, so there is white on both sides of a
    // line reaching about 4.5 points each way. A row counts as painted once it differs from white
    // by more than the tolerance, so a partly covered edge row can count; hence the range below
    // and not one exact number.
    for (double dy = -10; dy < 10; dy += 0.5)
        if (!test::nearColor(test::colorAtPoint(*shot, {centre.x, centre.y + dy}), ui::Color::whiteColor(), 0.05))
            ++painted;
    EXPECT_GE(painted, 17);  // about 9 points: 18 rows of pixels at scale 2
    EXPECT_LE(painted, 19);
}

// Ctrl+Z, through the key path the window and the script's `key` take, is the
// undo button: the same count, and nothing once the button is disabled.
TEST_F(WhiteboardTurnTest, CtrlZUndoesAsTheUndoButtonDoes) {
    const ui::KeyPress ctrlZ{"z", ui::KeyModifier::Control};
    drawLines(4);
    for (const std::string title : {"Undo (2)", "Undo (1)", "Undo (0)"}) {
        // Taken before the key press, so that each press is shown to remove exactly one line as
        // well as to change the title.
        const auto lines = canvas_->lines().size();
        EXPECT_TRUE(ui::dispatchKeyPress(ctrlZ));
        ToolkitEnvironment::settle();
        EXPECT_EQ(undoTitle(), title);
        EXPECT_EQ(canvas_->lines().size(), lines - 1);
    }
    EXPECT_FALSE(turn_->undoButton.lock()->isEnabled());
    EXPECT_FALSE(ui::dispatchKeyPress(ctrlZ)) << "the disabled button answers no key";
    EXPECT_EQ(canvas_->lines().size(), 1u);
    EXPECT_EQ(turn_->remainingUndoCount, 0);
}

TEST_F(WhiteboardTurnTest, OnlyCtrlZUndoes) {
    drawLines(2);
    // Two lines and a full budget are there for a wrong match to spend. The modifiers must match
    // exactly: z alone, z with Shift added and y with Control are all turned down, and the false
    // result says that nothing took the key.
    for (const auto& press : {ui::KeyPress{"z"}, ui::KeyPress{"z", ui::KeyModifier::Control | ui::KeyModifier::Shift},
                              ui::KeyPress{"y", ui::KeyModifier::Control}, ui::KeyPress{"return"}})
        EXPECT_FALSE(ui::dispatchKeyPress(press)) << press.name();
    EXPECT_EQ(canvas_->lines().size(), 2u);
    EXPECT_EQ(undoTitle(), "Undo (3)");
}

// While "Heads up!" shows, Ctrl+Z reaches nothing beneath it, and Escape is
// "Nope!", the action that only closes it: the turn goes on.
TEST_F(WhiteboardTurnTest, EscapeOnHeadsUpIsNope) {
    drawLines(2);
    ToolkitEnvironment::tap(*turn_->submitButton.lock());
    ASSERT_TRUE(ToolkitEnvironment::settle());
    ASSERT_TRUE(presented<ui::AlertController>());
    // The false result and the unchanged line count belong together: the key is neither answered
    // nor passed on to the undo button under the alert.
    EXPECT_FALSE(ui::dispatchKeyPress({"z", ui::KeyModifier::Control}));
    EXPECT_EQ(canvas_->lines().size(), 2u);
    EXPECT_TRUE(ui::dispatchKeyPress({"escape"}));
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_FALSE(navigation_->presentedViewController());
    EXPECT_EQ(navigation_->topViewController(), turn_) << "the turn goes on";
    EXPECT_EQ(canvas_->lines().size(), 2u);
    // Shows that keys reach the turn again once the alert has gone. The line count is read
    // straight after the dispatch, without settling, so the undo has to happen within the call.
    EXPECT_TRUE(ui::dispatchKeyPress({"z", ui::KeyModifier::Control}));
    EXPECT_EQ(canvas_->lines().size(), 1u);
}

TEST_F(WhiteboardTurnTest, NopeLeavesTheTurnAsItWas) {
    drawLines(2);
    tapUndo();
    tapAlertAction("Nope!");
    EXPECT_FALSE(navigation_->presentedViewController());
    EXPECT_EQ(navigation_->topViewController(), turn_);
    EXPECT_EQ(canvas_->lines().size(), 1u);
    EXPECT_EQ(undoTitle(), "Undo (2)");
    // One line is left on the canvas, yet the label still says 8: it was last set when the second
    // line finished, and neither the undo nor the closed alert rewrites it.
    EXPECT_EQ(instruction(), "8 lines left. your turn!");
}

TEST_F(WhiteboardTurnTest, YepHandsAnOpaqueRenderingOfTheCanvasToTheFinishedScreen) {
    canvas_->setCurrentColor(paletteColor(3));
    canvas_->setCurrentLineWidth(6);
    draw({{50, 200}, {300, 200}});
    tapAlertAction("Yep!");
    auto finished = std::dynamic_pointer_cast<FinishedSketchViewController>(navigation_->topViewController());
    ASSERT_TRUE(finished);
    ASSERT_EQ(navigation_->viewControllers().size(), 3u);
    EXPECT_EQ(navigation_->viewControllers()[1], turn_);
    ASSERT_TRUE(finished->image);
    const auto& image = *finished->image;
    // The image is measured in points and carries the screen's scale, so it has the pixel density
    // of the canvas on screen. The samples that follow can therefore use canvas coordinates
    // directly: one on the stroke at y 200, one on bare background at y 400.
    EXPECT_EQ(image.size(), canvas_->frame().size);
    EXPECT_EQ(image.scale(), ui::Screen::mainScreen().scale());
    EXPECT_TRUE(image.isOpaque());
    EXPECT_TRUE(test::colorsNear(test::colorAtPoint(image, {175, 200}), paletteColor(3)));
    EXPECT_TRUE(test::colorsNear(test::colorAtPoint(image, {175, 400}), ui::Color::whiteColor()));
    EXPECT_EQ(finished->imageView.lock()->image(), finished->image);
    // This turn was opened without a sink, so there is none to pass on; a shared turn hands its
    // own sink to the finished screen.
    EXPECT_FALSE(finished->lineSink);
}

// Records what a turn hands on.
class RecordingLineSink : public TurnLineSink {
public:
    void lineFinal(const std::shared_ptr<const Line>& line) override { given.push_back(line); }
    // Storing the count, not just a flag, records two things at once: the number of entries tells
    // how often the turn was confirmed, and each value tells which lines had arrived by then. A
    // line given after its confirmation would leave the value too small.
    void turnConfirmed() override { confirmedAfter.push_back(given.size()); }

    // Keeps the very pointers it was given, so tests can compare them with the canvas's lines by
    // identity and not merely by equal contents.
    std::vector<std::shared_ptr<const Line>> given;
    // How many lines had been given at each confirmation.
    std::vector<std::size_t> confirmedAfter;
};

std::shared_ptr<const Line> straightLine(ui::Point from, ui::Point to, const ui::Color& color) {
    auto line = std::make_shared<Line>();
    line->points = {from, to};
    line->color = color;
    line->width = 9;
    return line;
}

// A turn in shared mode, reached from the feed: lines already on the sketch
// and a recording sink, set before its view loads.
class SharedTurnTest : public WhiteboardTurnTest {
protected:
    void SetUp() override {
        // Calls the toolkit's SetUp and skips the one of WhiteboardTurnTest, which would open an
        // ordinary turn screen first. The members are filled by use() at the end instead.
        ToolkitTest::SetUp();
        auto feed = test::openFeed();
        ASSERT_TRUE(feed.feed);
        auto turn = std::dynamic_pointer_cast<WhiteboardViewController>(
            feed.board->instantiateViewControllerForScene("whiteboard"));
        ASSERT_TRUE(turn);
        // Guards the order of the steps: base lines and sink are assigned next, and the push and
        // use(), which asks for the view, come only after them.
        ASSERT_FALSE(turn->isViewLoaded());
        turn->baseLines = base_;
        turn->lineSink = sink_;
        feed.navigation->pushViewController(turn, false);
        ASSERT_TRUE(ToolkitEnvironment::settle());
        use({feed.board, feed.navigation, feed.window, turn});
    }

    // Line `index` of the turn, each in its own place.
    void drawLine(int index) { draw({{40, 100.0 + 25 * (index % 15)}, {200, 110.0 + 25 * (index % 15)}}); }
    // Every line given is still the canvas's line in its place: none was
    // taken back, and they were given in drawing order.
    void expectGivenAreTheFirstLines() const {
        // Compares pointers, so a given line must be the same object as the one on the canvas at
        // that index. The size check comes first because it keeps the index within the canvas's
        // lines, and it fails by itself if an undo took a line already given.
        const auto& lines = canvas_->lines();
        ASSERT_LE(sink_->given.size(), lines.size());
        for (std::size_t i = 0; i < sink_->given.size(); ++i) EXPECT_EQ(sink_->given[i], lines[i]) << "line " << i;
    }

    // Must stay declared before base_, whose initialiser reads it; members are initialised in
    // order of declaration.
    const ui::Color baseColor_ = paletteColor(5);
    // One horizontal line at y 520 and one vertical line at x 300. Lines from drawLine stay
    // between x 40 and 200 and y 100 and 460, so even at width 9 they never cover the points where
    // tests sample the base colour.
    const std::vector<std::shared_ptr<const Line>> base_ = {straightLine({20, 520}, {355, 520}, baseColor_),
                                                            straightLine({300, 80}, {300, 500}, baseColor_)};
    std::shared_ptr<RecordingLineSink> sink_ = std::make_shared<RecordingLineSink>();
};

TEST_F(SharedTurnTest, TheAllowanceAndUndoIgnoreTheLinesAlreadyOnTheSketch) {
    EXPECT_EQ(canvas_->baseLines(), base_);
    EXPECT_TRUE(canvas_->lines().empty());
    EXPECT_EQ(instruction(), "10 lines. make them count!");
    // Nothing has been drawn in this turn, but two base lines are on the canvas. The count staying
    // at 3 shows that undo does not reach them.
    tapUndo();
    EXPECT_EQ(undoTitle(), "Undo (3)");
    drawLine(0);
    drawLine(1);
    EXPECT_EQ(instruction(), "8 lines left. your turn!");
    tapUndo();
    tapUndo();
    EXPECT_TRUE(canvas_->lines().empty());
    EXPECT_EQ(undoTitle(), "Undo (1)");
    // One undo is left but no line of this turn, so the tap costs nothing and the button stays
    // enabled.
    tapUndo();
    EXPECT_EQ(undoTitle(), "Undo (1)");
    EXPECT_TRUE(turn_->undoButton.lock()->isEnabled());
    EXPECT_EQ(canvas_->baseLines(), base_);
    // Repaints the whole screen before sampling, so the colours come from what the canvas holds
    // now and not from pixels left by earlier partial repaints.
    ui::Screen::mainScreen().displayAll();
    const auto shot = ui::Screen::mainScreen().snapshot();
    EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*shot, test::inWindow(*canvas_, {100, 520})), baseColor_));
    EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*shot, test::inWindow(*canvas_, {300, 300})), baseColor_));
    // Two lines were never more than the undos then left, so neither became final.
    EXPECT_TRUE(sink_->given.empty());
}

// A turn as steps, 'd' a line drawn and 'u' the undo button tapped, and how
// many lines the sink holds after each step.
struct HandOnCase {
    // Also becomes the name of the test instance, so it must be unique and made only of letters,
    // digits and underscores, as GoogleTest requires.
    std::string name;
    std::string steps;
    // Needs one entry for each character of `steps`; the test asserts that the lengths agree
    // before it indexes.
    std::vector<std::size_t> given;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HandOnCase. It makes failures show the name and steps in readable form.
void PrintTo(const HandOnCase& c, std::ostream* os) { *os << c.name << " (" << c.steps << ")"; }

// A line is final once the lines on the canvas outnumber the undos left, and the surplus, counted
// from the oldest, has been given. In "ddddudud" the fourth draw gives 4 - 3 = 1. The undo leaves
// 3 lines and 2 undos, still 1; the next draw makes 4 - 2 = 2; the undo leaves 3 - 1 = 2; the last
// draw makes 4 - 1 = 3. An undo that succeeds lowers both numbers, so it hands on nothing new.
const std::vector<HandOnCase> kHandOnCases = {
    {"DrawsOnly", "dddddd", {0, 0, 0, 1, 2, 3}},
    {"AnUndoHandsOnNothingNew", "ddddudud", {0, 0, 0, 1, 1, 2, 2, 3}},
    {"UndosSpentEarly", "dduuddd", {0, 0, 0, 0, 0, 1, 2}},
    {"WithNoUndosLeftEachLineIsFinalWhenDrawn", "ddduuuddu", {0, 0, 0, 0, 0, 0, 1, 2, 2}},
    {"UndosSpentLateTakeOnlyLinesNotGiven", "dddddduuud", {0, 0, 0, 1, 2, 3, 3, 3, 3, 4}},
    {"AnUndoWithNothingToTakeHandsOnNothing", "uddddd", {0, 0, 0, 0, 1, 2}},
};

// Adds only the parameter interface, because SharedTurnTest is already a GoogleTest fixture;
// TestWithParam would bring in a second Test base.
class TurnHandOnTest : public SharedTurnTest, public ::testing::WithParamInterface<HandOnCase> {};

TEST_P(TurnHandOnTest, GivesEachLineOnceNoUndoCanTakeIt) {
    const auto& steps = GetParam().steps;
    ASSERT_EQ(steps.size(), GetParam().given.size());
    for (std::size_t step = 0; step < steps.size(); ++step) {
        SCOPED_TRACE("after step " + std::to_string(step + 1) + " of " + steps);
        // The step number serves as the line's place, so a line drawn after an undo does not land
        // where the removed one was.
        if (steps[step] == 'd')
            drawLine(static_cast<int>(step));
        else
            tapUndo();
        EXPECT_EQ(sink_->given.size(), GetParam().given[step]);
        expectGivenAreTheFirstLines();
    }
    // Submit is not tapped in these cases, so lines become final by drawing alone, without a
    // confirmation.
    EXPECT_TRUE(sink_->confirmedAfter.empty());
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnHandOnTest, ::testing::ValuesIn(kHandOnCases),
                         [](const ::testing::TestParamInfo<HandOnCase>& info) { return info.param.name; });

TEST_F(SharedTurnTest, YepHandsOnTheRestInOrderThenConfirms) {
    for (int line = 0; line < 5; ++line) drawLine(line);
    tapUndo();
    ASSERT_EQ(canvas_->lines().size(), 4u);
    // Five lines with three undos left gave 5 - 3 = 2; after the undo it is 4 - 2, still 2.
    // Opening the alert and answering "Nope!" must not change that.
    EXPECT_EQ(sink_->given.size(), 2u);
    tapAlertAction("Nope!");
    EXPECT_EQ(sink_->given.size(), 2u);
    EXPECT_TRUE(sink_->confirmedAfter.empty());

    tapAlertAction("Yep!");
    const std::vector<std::shared_ptr<const Line>> lines(canvas_->lines().begin(), canvas_->lines().end());
    EXPECT_EQ(sink_->given, lines);
    // Exactly one confirmation, made when all four lines had been given, so the two remaining
    // lines went out before it.
    EXPECT_EQ(sink_->confirmedAfter, (std::vector<std::size_t>{4}));
    auto finished = std::dynamic_pointer_cast<FinishedSketchViewController>(navigation_->topViewController());
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->lineSink, sink_);
    ASSERT_TRUE(finished->image);
    EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*finished->image, {100, 520}), baseColor_));

    // Back on the confirmed turn, an undo takes no line given; a line drawn
    // there is given at the next confirmation.
    navigation_->popViewControllerAnimated(false);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    ASSERT_EQ(navigation_->topViewController(), turn_);
    tapUndo();
    // Two undos are left and four lines are on the canvas, but all four have been given. The undo
    // finds nothing it may take, and so it spends nothing.
    EXPECT_EQ(canvas_->lines().size(), 4u);
    EXPECT_EQ(undoTitle(), "Undo (2)");
    drawLine(7);
    // Five lines less two undos is 3, below the 4 already given, so drawing hands on nothing and
    // the new line can still be undone. The second "Yep!" gives just that line, and the earlier
    // four are not repeated.
    EXPECT_EQ(sink_->given.size(), 4u);
    tapAlertAction("Yep!");
    ASSERT_EQ(sink_->given.size(), 5u);
    EXPECT_EQ(sink_->given.back(), canvas_->lines().back());
    EXPECT_EQ(sink_->confirmedAfter, (std::vector<std::size_t>{4, 5}));
}

// The pickers on their own, presented from a plain screen with a recording
// delegate, or none.
class PickerTest : public test::ToolkitTest,
                   public ColorPickerViewControllerDelegate,
                   public LineWidthPickerViewControllerDelegate {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        board_ = test::shippedTemplate();
        ASSERT_TRUE(board_);
        host_ = std::make_shared<ui::ViewController>();
        window_ = test::showInWindow(host_);
    }
    // Creates the picker from the template and shows it without animation. The delegate is set
    // before presenting; with `withDelegate` false it is left as the template made it.
    template <class Picker>
    std::shared_ptr<Picker> present(const char* identifier, bool withDelegate) {
        auto picker = std::dynamic_pointer_cast<Picker>(board_->instantiateViewControllerWithIdentifier(identifier));
        // The aliasing constructor makes a pointer to this fixture that shares ownership of
        // `self_`, so it never tries to delete the fixture. Picker::Delegate selects whichever of
        // the two delegate bases the picker expects.
        if (withDelegate) picker->delegate = std::shared_ptr<typename Picker::Delegate>(shared_from_test(), this);
        host_->presentViewController(picker, false);
        ToolkitEnvironment::settle();
        return picker;
    }
    // Delegates are held weakly and the fixture is not owned by a shared
    // pointer: one that shares the lifetime of `self_` stands for it.
    std::shared_ptr<void> shared_from_test() { return self_; }

    void didPickColor(const ui::Color& color) override { colors.push_back(color); }
    void didPickLineWidth(std::int64_t width) override { widths.push_back(width); }

    std::vector<ui::Color> colors;
    std::vector<std::int64_t> widths;
    // The number inside is not used; only the lifetime counts. It has to be a member, since with a
    // temporary owner the picker's weak delegate would expire at once and choices would go
    // unreported.
    std::shared_ptr<void> self_ = std::make_shared<int>(0);
    std::shared_ptr<ui::Storyboard> board_;
    std::shared_ptr<ui::ViewController> host_;
    std::shared_ptr<ui::Window> window_;
};

TEST_F(PickerTest, TheColourGridShowsThePaletteAndReportsTheChosenColour) {
    auto picker = present<ColorPickerViewController>("colorPicker", true);
    EXPECT_EQ(picker->view()->backgroundColor(), ui::Color(0.96, 0.96, 0.96, 1));
    auto grid = picker->collectionView();
    ASSERT_EQ(grid->numberOfItemsInSection(0), 24);
    for (int item = 0; item < 24; ++item) {
        auto cell = grid->cellForItemAtIndexPath({0, item});
        ASSERT_TRUE(cell) << item;
        EXPECT_EQ(cell->backgroundColor(), paletteColor(item));
        EXPECT_EQ(cell->layer().cornerRadius(), 5.0);
        ASSERT_TRUE(cell->selectedBackgroundView());
        EXPECT_EQ(cell->selectedBackgroundView()->layer().borderWidth(), 4.0);
        EXPECT_EQ(cell->selectedBackgroundView()->layer().borderColor(), ui::Color(0, 0, 0, 0.3));
    }
    // The tap has to report the colour once and also close the picker, with no help from the
    // delegate, which only records.
    ToolkitEnvironment::tap(*grid->cellForItemAtIndexPath({0, 12}));
    ASSERT_TRUE(ToolkitEnvironment::settle());
    ASSERT_EQ(colors.size(), 1u);
    EXPECT_EQ(colors[0], paletteColor(12));
    EXPECT_FALSE(host_->presentedViewController());
}

TEST_F(PickerTest, TheWidthListShowsThreeBarsOnTheMidlineAndReportsTheirHeights) {
    auto picker = present<LineWidthPickerViewController>("lineWidthPicker", true);
    auto table = picker->tableView();
    for (int row = 0; row < 3; ++row) {
        auto cell = table->cellForRowAtIndexPath({0, row});
        ASSERT_TRUE(cell);
        const auto sample = cell->viewWithTag(LineWidthPickerViewController::kSampleTag);
        // The bars are 3, 6 and 9 points high for rows 0 to 2, the same numbers that are reported
        // as widths at the end of the test.
        EXPECT_EQ(sample->frame().height(), 3.0 * row + 3);
        // The lower edge on the cell's midline, in the cell's space.
        EXPECT_DOUBLE_EQ(sample->convertRectToView(sample->bounds(), cell.get()).maxY(), cell->bounds().height() / 2);
        EXPECT_EQ(cell->selectedBackgroundView()->layer().borderColor(), ui::Color(0, 0, 0, 0.7));
    }
    // Configured again, a reused cell keeps the selection background it had.
    const auto first = table->cellForRowAtIndexPath({0, 0});
    // Holding both the cell and its background keeps them alive over the reload, so equal pointers
    // really mean the same objects and not new ones at an old address.
    const auto background = first->selectedBackgroundView();
    table->reloadData();
    ToolkitEnvironment::settle();
    bool reused = false;
    // A reused cell may come back in a different row, so all three are searched. The `reused` flag
    // makes the test fail if the cell does not return, since the background check would otherwise
    // be skipped unnoticed.
    for (int row = 0; row < 3; ++row)
        if (table->cellForRowAtIndexPath({0, row}) == first) {
            reused = true;
            EXPECT_EQ(first->selectedBackgroundView(), background);
        }
    EXPECT_TRUE(reused);

    // Each choice dismisses the picker, so rows 0 and 1 need a new one, while row 2 goes first and
    // uses the picker already open. The reports add up in tap order: 9, 3, 6.
    for (int row : {2, 0, 1}) {
        picker = row == 2 ? picker : present<LineWidthPickerViewController>("lineWidthPicker", true);
        ToolkitEnvironment::tap(*picker->tableView()->cellForRowAtIndexPath({0, row}));
        ASSERT_TRUE(ToolkitEnvironment::settle());
        EXPECT_FALSE(host_->presentedViewController());
    }
    EXPECT_EQ(widths, (std::vector<std::int64_t>{9, 3, 6}));
}

TEST_F(PickerTest, WithoutADelegateAChoiceOnlyDismisses) {
    auto colorsPicker = present<ColorPickerViewController>("colorPicker", false);
    ToolkitEnvironment::tap(*colorsPicker->collectionView()->cellForItemAtIndexPath({0, 3}));
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_FALSE(host_->presentedViewController());
    auto widthsPicker = present<LineWidthPickerViewController>("lineWidthPicker", false);
    ToolkitEnvironment::tap(*widthsPicker->tableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_FALSE(host_->presentedViewController());
    // The fixture could have recorded a choice but was not set as delegate, so both lists must
    // still be empty after two taps that closed their pickers.
    EXPECT_TRUE(colors.empty());
    EXPECT_TRUE(widths.empty());
}

// A turn scene whose root is not a canvas is refused when the template loads,
// in one line, instead of failing on the first touch.
using TurnTemplateTest = test::ToolkitTest;

TEST_F(TurnTemplateTest, ASceneWithoutACanvasRootIsRefusedAtLoad) {
    test::ScratchDirectory folder;
    // The smallest template that shows the case: the scene names the turn's controller class, but
    // its root is a plain view.
    folder.write("Turn.storyboard",
                 "<storyboard initialScene=\"turn\"><scene id=\"turn\" class=\"WhiteboardViewController\">"
                 "<view frame=\"0 0 375 667\"/></scene></storyboard>");
    // Makes the lookup by name find the template in the scratch folder. Declared after the folder,
    // it is destroyed first, so the bundle root does not outlast the directory it points to.
    test::ScopedBundleRoot bundle(folder.path());
    std::string error;
    EXPECT_EQ(ui::Storyboard::storyboardWithName("Turn", error), nullptr);
    EXPECT_NE(error.find("scene \"turn\": WhiteboardViewController needs a WhiteboardView as its root view"),
              std::string::npos)
        << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

}  // namespace
