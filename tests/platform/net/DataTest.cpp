/*
 * Checks how a URL becomes file bytes: a relative one is looked up under the bundle root set for
 * the test, a file URL is read where it points, and a refusal comes back empty.
 */
#include "platform/net/Data.h"

#include <gtest/gtest.h>

#include "platform/net/Url.h"
#include "support/ScratchDirectory.h"
#include "support/ToolkitEnvironment.h"

namespace {

TEST(DataTest, ReadsBundleFilesUpToTheCap) {
    test::ScratchDirectory scratch;
    scratch.write("inside/ten.bin", "0123456789");
    scratch.write("beside.bin", "secret");
    test::ScopedBundleRoot bundle(scratch.path() / "inside");

    const auto ten = ui::Url::urlWithString("ten.bin");
    ASSERT_TRUE(ten);
    EXPECT_EQ(ui::dataWithContentsOfUrl(*ten, 10), "0123456789");
    // The file holds ten bytes: a cap of 10 admits it, and 9 gives nothing instead of a shortened
    // read.
    EXPECT_FALSE(ui::dataWithContentsOfUrl(*ten, 9));
    EXPECT_EQ(ui::dataWithContentsOfUrl(*ui::Url::urlWithString("file://" + (scratch.path() / "beside.bin").string())),
              "secret");
    EXPECT_FALSE(ui::dataWithContentsOfUrl(*ui::Url::urlWithString("../beside.bin")));
    EXPECT_FALSE(ui::dataWithContentsOfUrl(*ui::Url::urlWithString("ten.bin%00x")));
}

}  // namespace
