// The screenshot command, run in this process: the file it writes decodes to
// exactly the pixels on the screen.
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/hosts/HeadlessRunner.h"
#include "platform/hosts/Script.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/Layer.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;

// Lays out a window with many kinds of edges and blends, has a parsed script write it to a PNG,
// and compares the decoded file with a snapshot taken directly from the screen. Both pictures come
// from the same window with no command run in between, so every pixel has to agree. The comparison
// is repeated at several screen sizes and scales, and `readFile` returns an empty string if the
// PNG was never written.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// Antialiased text, a translucent rounded box over it, a picture with
// transparent parts and a half-transparent view: every kind of edge and blend.
void fillWithEverything(ui::Window& window) {
    window.setBackgroundColor(ui::Color::whiteColor());
    auto label = std::make_shared<ui::Label>(ui::Rect{20, 40, 330, 60});
    label->setText("Screenshots keep every pixel");
    label->setFont(ui::Font::systemFontOfSize(24));
    window.addSubview(label);
    // The box starts at y 60 while the label covers y 40 to 100, so its translucent fill blends
    // over the lower part of the text.
    auto box = std::make_shared<ui::View>(ui::Rect{60, 60, 200, 120});
    box->setBackgroundColor(ui::Color(0.46, 0.43, 0.81, 0.55));
    box->layer().setCornerRadius(17.5);
    window.addSubview(box);
    auto picture = std::make_shared<ui::ImageView>(ui::Rect{40, 220, 260, 150});
    picture->setImage(ui::Image::imageNamed("logo@2x.png"));
    window.addSubview(picture);
    auto faded = std::make_shared<ui::View>(ui::Rect{100, 420, 171, 97});
    faded->setBackgroundColor(ui::Color(0.9, 0.2, 0.1, 1));
    faded->setAlpha(0.5);
    window.addSubview(faded);
}

class HeadlessScreenshotTest : public test::ToolkitTest {
protected:
    test::ScratchDirectory out;
};

TEST_F(HeadlessScreenshotTest, TheFileDecodesToTheScreensPixels) {
    struct Case {
        ui::Size size;
        double scale;
    };
    for (const Case& c : {Case{ToolkitEnvironment::kScreenSize, 2}, Case{{320, 568}, 3}, Case{{375, 667}, 1}}) {
        SCOPED_TRACE(testing::Message() << c.size.width << "x" << c.size.height << " at " << c.scale);
        // The screen is configured before the window is made, because the window takes its size
        // from the screen.
        ToolkitEnvironment::configureScreen(c.size, c.scale);
        auto window = ToolkitEnvironment::makeScreenWindow();
        fillWithEverything(*window);

        std::string error;
        auto script = ui::Script::parse("screenshot shot\n", error);
        ASSERT_TRUE(script) << error;
        ui::HeadlessRunner runner(out.path(), ToolkitEnvironment::sharedClock());
        ASSERT_EQ(runner.run(*script), ui::HeadlessRunner::kExitOk) << runner.error();

        auto written = ui::Image::imageWithData(readFile(out.path() / "shot.png"));
        ASSERT_TRUE(written);
        auto screen = ui::Screen::mainScreen().snapshot();
        // The sizes have to match before pixels are compared one by one, so a mismatch ends the
        // test here.
        ASSERT_EQ(written->pixelWidth(), screen->pixelWidth());
        ASSERT_EQ(written->pixelHeight(), screen->pixelHeight());
        EXPECT_TRUE(written->isOpaque());
        EXPECT_EQ(test::differingPixels(*written, *screen), 0) << test::firstDifference(*written, *screen);
        // The screen shows what was laid on it, so the comparison covers more than a blank page.
        const std::set<std::uint32_t> colours(screen->pixels().begin(), screen->pixels().end());
        // A blank page would give a single colour. Antialiased edges and blends give many more, so
        // the limit of 100 shows that the content was really drawn.
        EXPECT_GT(colours.size(), 100u);
        // The windows are removed so that the next case's snapshot shows only its own window.
        ToolkitEnvironment::removeAllWindows();
    }
}

}  // namespace
