/*
 * Maps files from a scratch directory and checks that the text is exactly the file's contents,
 * that the requested room after it reads as zeros, that a mapping survives being moved, and that a
 * missing path or a directory gives no mapping.
 */
#include "platform/core/FileMapping.h"

#include <unistd.h>

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "support/ScratchDirectory.h"

namespace {

TEST(FileMappingTest, GivesTheFileFollowedByReadableZeros) {
    const test::ScratchDirectory scratch;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Sizes that leave the room past the end in the file's last page, at its
    // very end, and beyond it.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, page - 64, page - 1, page, 2 * page + 5}) {
        SCOPED_TRACE(size);
        std::string contents(size, '\0');
        // The contents are letters only, so a zero byte can only come from beyond the file's end.
        for (std::size_t i = 0; i < size; ++i) contents[i] = static_cast<char>('a' + i % 26);
        const auto path = scratch.write("file" + std::to_string(size), contents);
        const auto mapping = ui::FileMapping::map(path, 64);
        ASSERT_TRUE(mapping);
        EXPECT_EQ(mapping->text(), contents);
        if (size == 0) continue;
        // Reading beyond the text is allowed only because 64 extra bytes were asked for. With a
        // size of page - 1, one of them lies in the file's last page and 63 lie past it.
        const char* past = mapping->text().data() + size;
        for (std::size_t i = 0; i < 64; ++i) ASSERT_EQ(past[i], '\0') << i;
    }
}

TEST(FileMappingTest, OutlivesTheMoveThatHandsItOn) {
    const test::ScratchDirectory scratch;
    const auto path = scratch.write("file", "contents");
    auto mapping = ui::FileMapping::map(path);
    ASSERT_TRUE(mapping);
    ui::FileMapping moved = std::move(*mapping);
    // Destroys the moved-from mapping before the text is read. Had the move left it owning the
    // memory, this would unmap what the new object still points to.
    mapping.reset();
    EXPECT_EQ(moved.text(), "contents");
}

TEST(FileMappingTest, NothingForWhatIsNotARegularFile) {
    const test::ScratchDirectory scratch;
    EXPECT_FALSE(ui::FileMapping::map(scratch.path() / "missing"));
    EXPECT_FALSE(ui::FileMapping::map(scratch.path()));
}

}  // namespace
