// New files that never overwrite one already there.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "screens/NewFile.h"
#include "support/ScratchDirectory.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so that NULs and line ends come back unchanged. A path that cannot be opened
// gives an empty string, so a match with non-empty text also shows that the file exists.
std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first attempt carries no number. From the second on, the attempt itself goes between stem
// and extension, so attempt 12 gives "Harbour 2027 12.png" and no name ends in " 1".
TEST(NewFileTest, NamesCountFromTwo) {
    const struct {
        int attempt;
        std::string name;
    } cases[] = {
        {1, "Harbour 2027.png"}, {2, "Harbour 2027 2.png"}, {3, "Harbour 2027 3.png"}, {12, "Harbour 2027 12.png"}};
    for (const auto& c : cases) EXPECT_EQ(newFileName("Harbour 2027", ".png", c.attempt), c.name);
}

TEST(NewFileTest, TakenNamesAreSkippedAndTheirFilesKept) {
    test::ScratchDirectory scratch;
    const fs::path folder = scratch.path() / "deep" / "Tenlines";
    // What lies under the first names, each a kind of thing a name can be taken by.
    scratch.write("deep/Tenlines/Sea.png", "mine");
    // A directory holds the second name, so a test for regular files alone would miss it.
    fs::create_directories(folder / "Sea 2.png");
    // The link's target is never made, so fs::exists on the link is false. A check that follows
    // links would call this name free, and a write through it would create "nowhere".
    fs::create_symlink(scratch.path() / "nowhere", folder / "Sea 3.png");
    const auto first = writeNewFile(folder, "Sea", ".png", "picture one");
    ASSERT_TRUE(first.path) << first.error;
    // Attempts 1 to 3 meet the file, the directory and the link, so attempt 4 is the first free
    // one.
    EXPECT_EQ(*first.path, folder / "Sea 4.png");
    EXPECT_EQ(contentsOf(*first.path), "picture one");
    EXPECT_EQ(contentsOf(folder / "Sea.png"), "mine");
    EXPECT_FALSE(fs::exists(scratch.path() / "nowhere")) << "the dangling link was not followed";
    // The same arguments again: the file just written now counts as taken too, which moves this
    // one to attempt 5.
    const auto second = writeNewFile(folder, "Sea", ".png", "picture two");
    ASSERT_TRUE(second.path) << second.error;
    EXPECT_EQ(*second.path, folder / "Sea 5.png");
    EXPECT_EQ(contentsOf(*first.path), "picture one");
    EXPECT_EQ(contentsOf(*second.path), "picture two");
}

TEST(NewFileTest, TheFolderIsMadeWhenMissing) {
    test::ScratchDirectory scratch;
    const fs::path folder = scratch.path() / "Pictures" / "Tenlines";
    // The length is given because the bytes start with a NUL; without it the string would end
    // there and be empty.
    const auto outcome = writeNewFile(folder, "Untitled sketch", ".png", std::string("\0\x89PNG", 5));
    ASSERT_TRUE(outcome.path) << outcome.error;
    EXPECT_EQ(*outcome.path, folder / "Untitled sketch.png");
    EXPECT_EQ(contentsOf(*outcome.path), std::string("\0\x89PNG", 5));
}

TEST(NewFileTest, SavesAtOnceEachGetAFileOfTheirOwn) {
    test::ScratchDirectory scratch;
    constexpr int kWriters = 8;
    // Sized before the threads start, so each one assigns its own element and the vector never
    // reallocates under them.
    std::vector<NewFileOutcome> outcomes(kWriters);
    std::vector<std::thread> writers;
    // The index is captured by value because the loop changes it while threads run. The rest is
    // captured by reference and outlives them, thanks to the joins below.
    for (int i = 0; i < kWriters; ++i)
        writers.emplace_back([&, i] { outcomes[i] = writeNewFile(scratch.path(), "Race", ".png", std::to_string(i)); });
    // All joins come before the first ASSERT: a fatal check returns early, and destroying a thread
    // that is still joinable ends the process.
    for (auto& writer : writers) writer.join();
    std::set<fs::path> paths;
    for (int i = 0; i < kWriters; ++i) {
        ASSERT_TRUE(outcomes[i].path) << outcomes[i].error;
        paths.insert(*outcomes[i].path);
        EXPECT_EQ(contentsOf(*outcomes[i].path), std::to_string(i)) << "no writer's file was overwritten";
    }
    // The set merges equal paths, so eight entries mean that no two writers were told the same
    // name.
    EXPECT_EQ(paths.size(), static_cast<std::size_t>(kWriters));
}

TEST(NewFileTest, FailuresSayWhatAndWhyInOneLine) {
    test::ScratchDirectory scratch;
    // A regular file stands where a parent folder is needed, so making "file/Tenlines" must fail.
    scratch.write("file", "not a folder");
    const auto underFile = writeNewFile(scratch.path() / "file" / "Tenlines", "Sea", ".png", "x");
    EXPECT_FALSE(underFile.path);
    // The message has to name the whole folder asked for. Only this part is compared, as the
    // reason after it is not pinned down here.
    EXPECT_NE(underFile.error.find("cannot make the folder " + (scratch.path() / "file" / "Tenlines").string()),
              std::string::npos)
        << underFile.error;
    EXPECT_EQ(underFile.error.find('\n'), std::string::npos);

    // With ".png" the name is 304 bytes, more than the 255 that common file systems allow. The
    // expected message names the stem without a number, so this error is not taken for a used
    // name.
    const std::string longStem(300, 'n');
    const auto tooLong = writeNewFile(scratch.path(), longStem, ".png", "x");
    EXPECT_FALSE(tooLong.path);
    EXPECT_EQ(tooLong.error,
              "cannot create " + (scratch.path() / (longStem + ".png")).string() + ": File name too long");

}

TEST(NewFileTest, AFolderWithoutWritePermissionRefusesTheFile) {
    // Root is not held back by permission bits, so the write below would succeed and the test
    // would fail for no reason.
    if (geteuid() == 0) GTEST_SKIP() << "root writes into a folder without write permission";
    test::ScratchDirectory scratch;
    const fs::path locked = scratch.path() / "locked";
    fs::create_directories(locked);
    // Reading and searching stay allowed, so names can still be looked up, but no entry can be
    // added.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const auto refused = writeNewFile(locked, "Sea", ".png", "x");
    // Given back before any check, so that a file wrongly left inside could still be deleted,
    // whatever the checks say.
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_FALSE(refused.path);
    // The unnumbered name shows that the refusal ended the search instead of leading on to "Sea
    // 2.png".
    EXPECT_EQ(refused.error, "cannot create " + (locked / "Sea.png").string() + ": Permission denied");
    EXPECT_TRUE(fs::is_empty(locked));
}

TEST(NewFileTest, AFileWrittenOnlyInPartIsRemoved) {
    test::ScratchDirectory scratch;
    // Files may grow to 4 bytes; a longer write fails with EFBIG instead
    // of a signal.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without privileges.
    rlimit small = old;
    small.rlim_cur = 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto outcome = writeNewFile(scratch.path(), "Big", ".png", std::string(100, 'x'));
    // Limit and signal handling belong to the whole process, so both are restored before the
    // checks; otherwise later tests could not write more than 4 bytes to a file either.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(outcome.path);
    EXPECT_EQ(outcome.error, "cannot write " + (scratch.path() / "Big.png").string() + ": File too large");
    // The file had been created before its write failed, so an empty folder means it was removed
    // again.
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}

TEST(NewFileTest, WhenEveryNameIsTakenNothingIsWritten) {
    test::ScratchDirectory scratch;
    // The names come from newFileName itself, from the first attempt to the last inclusive, so the
    // folder holds just the names writeNewFile will try.
    for (int attempt = 1; attempt <= kMostNewFileTries; ++attempt)
        std::ofstream(scratch.path() / newFileName("Full", ".png", attempt)) << "taken";
    const auto outcome = writeNewFile(scratch.path(), "Full", ".png", "x");
    EXPECT_FALSE(outcome.path);
    EXPECT_NE(outcome.error.find("is taken"), std::string::npos) << outcome.error;
    // The count is unchanged, so no file was added under a name beyond the last attempt.
    EXPECT_EQ(static_cast<int>(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator())),
              kMostNewFileTries);
}

}  // namespace
