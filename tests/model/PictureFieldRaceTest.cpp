#include <atomic>
#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "model/Sketch.h"
#include "platform/graphics/Image.h"
#include "platform/runtime/runInBackground.h"
#include "support/ScratchDirectory.h"
#include "support/TestRunLoop.h"
#include "support/ToolkitEnvironment.h"

namespace {

// The screens test a record's picture for absence while a loader for it may
// be writing the field on the worker. Under ThreadSanitizer this shows any
// unprotected access; in any build, the interface thread must only ever see
// absent or the whole picture.
TEST(PictureFieldRaceTest, InterfaceThreadReadsWhileTheWorkerWrites) {
    test::ScratchDirectory scratch;
    std::vector<std::uint32_t> pixels(6 * 4, 0xff00ff00u);
    scratch.write("dot.png", ui::Image(6, 4, 1, true, std::move(pixels)).pngData());
    scratch.write("broken.png", "no picture here");
    test::ScopedBundleRoot bundle(scratch.path());

    auto sketch = std::make_shared<Sketch>();
    sketch->url = "dot.png";
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // Alternating good and bad loads make the field flip between present
    // and absent while the interface thread watches it.
    ui::runInBackground(
        [sketch, finished] {
            for (int round = 0; round < 200; ++round) {
                sketch->url = round % 2 ? "broken.png" : "dot.png";
                sketch->loadImage();
            }
            sketch->url = "dot.png";
            sketch->loadImage();
            finished->store(true);
        },
        {});

    // A bound so a broken worker fails the test instead of hanging it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!finished->load() && std::chrono::steady_clock::now() < giveUp) {
        if (const auto picture = sketch->image.get()) {
            ASSERT_EQ(picture->pixelWidth(), 6);
            ASSERT_EQ(picture->pixels().size(), 24u);
        }
    }
    ASSERT_TRUE(test::TestRunLoop::runUntilIdle());
    ASSERT_TRUE(finished->load());
    const auto last = sketch->image.get();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->colorAtPixel(0, 0), ui::Color(0, 1, 0, 1));
}

}  // namespace
