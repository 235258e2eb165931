// The feed of shared sketches, read from a real sketch server: its rows, the
// pictures drawn from the lines, and what it says when there is nothing.
#include <gtest/gtest.h>

#include "drawing/WhiteboardView.h"
#include "model/SharedSketch.h"
#include "platform/graphics/Image.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Button.h"
#include "platform/views/ImageContext.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/Layer.h"
#include "platform/views/NavigationBar.h"
#include "screens/FeedTableViewController.h"
#include "shared/ServerSocialSource.h"
#include "shared/ServerTurn.h"
#include "shared/SharedServerFixture.h"
#include "support/ShippedTemplate.h"
#include "support/TestHttpServer.h"
#include "support/TestRunLoop.h"

namespace {

using test::lineOf;
using test::TestRunLoop;
using test::ToolkitEnvironment;

// Tests here choose the feed's source with useServerAs before opening the screen, because the feed
// reads whatever SocialSource is current at that moment. The pictures it shows are then compared
// with ones drawn directly on a WhiteboardView.
class SharedFeedTest : public test::SharedServerFixture {
protected:
    void useServerAs(const std::shared_ptr<SharingClient>& client, const std::string& name,
                     const std::string& address) {
        // The current source is static state that outlives the test object; the fixture's TearDown
        // sets it back to null.
        SocialSource::setCurrent(std::make_shared<ServerSocialSource>(client, name, address));
    }

    // The feed opened and every picture drawn.
    test::FeedScreen openSettledFeed() {
        // The order matters: opening the feed starts its work, the run loop is drained until that
        // work is done, and only then is the toolkit settled. Reading rows or pictures earlier
        // could catch a half-filled screen.
        auto screen = test::openFeed();
        EXPECT_TRUE(TestRunLoop::runUntilIdle());
        ToolkitEnvironment::settle();
        return screen;
    }

    static std::string labelText(ui::TableViewCell& cell, std::int64_t tag) {
        return std::dynamic_pointer_cast<ui::Label>(cell.viewWithTag(tag))->text();
    }

    // What a whiteboard of this screen shows of `lines`, drawn as the turn's
    // picture is: its layer rendered into a picture at the screen's scale.
    static std::shared_ptr<const ui::Image> canvasPicture(const std::vector<std::shared_ptr<const Line>>& lines) {
        // The picture test compares pixel width and height as well as content, so the canvas takes
        // the screen's size less the navigation bar, not the full screen.
        const ui::Rect frame{0, 0, ToolkitEnvironment::kScreenSize.width,
                             ToolkitEnvironment::kScreenSize.height - ui::NavigationBar::kHeight};
        auto canvas = std::make_shared<WhiteboardView>(frame);
        canvas->setBackgroundColor(ui::Color::whiteColor());
        canvas->setBaseLines(lines);
        // Begin makes the new context the current one, which is what renderInContext draws into.
        // The picture has to be taken before End, which drops that context.
        ui::GraphicsBeginImageContextWithOptions(frame.size, true, ToolkitEnvironment::kScreenScale);
        canvas->layer().renderInContext(*ui::GraphicsGetCurrentContext());
        auto picture = ui::GraphicsGetImageFromCurrentImageContext();
        ui::GraphicsEndImageContext();
        return picture;
    }
};

TEST_F(SharedFeedTest, ARowShowsTheSketchWithAPictureOfTheCanvasPixelsOfItsLines) {
    auto turn = ServerTurn::onNewSketch(ann, "Harbour", true, {});
    const std::vector<std::shared_ptr<const Line>> drawn{
        lineOf({{40, 160}, {140, 170}, {240, 150}, {335, 165}}, ui::Color(0.5, 0.25, 0.75, 1), 9),
        lineOf({{60, 400}, {150, 300}, {300, 420}}, ui::Color::blackColor(), 3)};
    for (const auto& line : drawn) turn->lineFinal(line);
    // Ann's two lines must have been sent before the sketch id is read and bob draws on the same
    // sketch. The predicate captures by reference, which is fine because runUntil returns before
    // the locals go away.
    ASSERT_TRUE(TestRunLoop::runUntil([&] { return turn->linesSent() == drawn.size(); }));
    auto second = ServerTurn::onSketch(bob, *turn->sketchId());
    second->lineFinal(lineOf({{187, 200}, {187, 500}}, ui::Color(0, 0.5, 1, 1), 6));
    ASSERT_TRUE(TestRunLoop::runUntil([&] { return second->linesSent() == 1; }));
    // One upvote and one comment, both by bob, give the two button titles of "1" checked below.
    // The text "2 artists, 3 lines" comes from ann's two lines plus bob's one.
    askOnWorker(bob, "/data/upvote", {{"sketch_id", std::to_string(*turn->sketchId())}});
    askOnWorker(bob, "/data/add_comment", {{"sketch_id", std::to_string(*turn->sketchId())}, {"text", "lovely"}});

    useServerAs(ann, "ann", server->baseAddress());
    auto screen = openSettledFeed();
    // The count is asserted, not just expected, since the code below looks up row 0.
    ASSERT_EQ(screen.feed->feedItems->size(), 1u);
    auto table = screen.feed->tableView();
    auto cell = table->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    EXPECT_EQ(labelText(*cell, 50), "Harbour");
    EXPECT_EQ(labelText(*cell, 40), "2 artists, 3 lines");
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Button>(cell->viewWithTag(20))->titleForState(0), "1");
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Button>(cell->viewWithTag(30))->titleForState(0), "1");

    const auto shown = std::dynamic_pointer_cast<ui::ImageView>(cell->viewWithTag(10))->image();
    ASSERT_TRUE(shown);
    // The expected picture is drawn from the lines read back from the server, so it includes bob's
    // line and has the coordinates and colours just as the server returns them.
    const auto expected = canvasPicture(linesOnServer(ann, *turn->sketchId()));
    ASSERT_EQ(shown->pixelWidth(), expected->pixelWidth());
    ASSERT_EQ(shown->pixelHeight(), expected->pixelHeight());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole pixel buffers, as
    // EXPECT_EQ would try to do.
    EXPECT_TRUE(shown->pixels() == expected->pixels());
    // Not a blank page: the lines are in it.
    EXPECT_TRUE(shown->pixels() != canvasPicture({})->pixels());
}

TEST_F(SharedFeedTest, AnEmptyFeedAndAServerThatDoesNotAnswerAreSaidInWords) {
    struct Case {
        std::string name;
        std::string address;
        std::string sentence;
    };
    // The first case reaches the fixture's running server, on which this test has made no sketch;
    // the second uses an address where nothing listens. Both give no rows, so only the sentence
    // tells them apart.
    const std::vector<Case> cases{
        {"empty", server->baseAddress(), "No sketches yet. Tap \"New sketch\" to start one."},
        {"unreachable", test::TestHttpServer::unusedAddress(), ServerSocialSource::kUnreachable}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's own ann is tied to the running server's address, so each case builds a
        // client for its own address.
        useServerAs(std::make_shared<SharingClient>(std::make_shared<AccountManager>(c.address), "ann", "ann pw"),
                    "ann", c.address);
        auto screen = openSettledFeed();
        EXPECT_TRUE(screen.feed->feedItems->empty());
        auto header =
            std::dynamic_pointer_cast<ui::Label>(screen.feed->viewForHeaderInSection(*screen.feed->tableView(), 0));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->text(), c.sentence);
        // Removes this case's screen before the next one opens its feed.
        ToolkitEnvironment::removeAllWindows();
    }
}

}  // namespace
