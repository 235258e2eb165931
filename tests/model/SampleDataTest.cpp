/*
 * Writes small JSON files into a scratch folder that stands in as the bundle root, then reads them
 * through readSampleData, which takes the file name without ".json". The cases cover record order,
 * separate records for each read, contents that hold no list, and a missing file.
 */
#include "model/SampleData.h"

#include <gtest/gtest.h>

#include "model/Artist.h"
#include "model/Invite.h"
#include "model/Sketch.h"
#include "support/ScratchDirectory.h"
#include "support/ToolkitEnvironment.h"

namespace {

class SampleDataTest : public ::testing::Test {
protected:
    // Must stay declared before bundle_, whose initialiser uses its path. Members are built in
    // this order and destroyed in reverse, so the folder outlives the bundle root that points to
    // it.
    test::ScratchDirectory scratch_;
    test::ScopedBundleRoot bundle_{scratch_.path()};
};

TEST_F(SampleDataTest, ReadsTheRecordsInFileOrder) {
    scratch_.write("friends.json", R"([
        {"username":"c","firstname":"C","lastname":"X","icon":"c.png"},
        {"username":"a","firstname":"A","lastname":"Y","icon":"a.png"},
        {"username":"b","firstname":"B","lastname":"Z","icon":"b.png"}])");
    const auto friends = readSampleData<Artist>("friends");
    ASSERT_EQ(friends.size(), 3u);
    EXPECT_EQ(friends[0]->username, "c");
    EXPECT_EQ(friends[1]->username, "a");
    EXPECT_EQ(friends[2]->username, "b");
}

TEST_F(SampleDataTest, EveryReadMakesNewRecords) {
    scratch_.write("feed.json", R"([{"title":"T","url":"t.png","lines":3,"upvotes":1}])");
    const auto first = readSampleData<Sketch>("feed");
    const auto second = readSampleData<Sketch>("feed");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // Compares pointers, not contents: a reader that kept and shared its records would fail here.
    EXPECT_NE(first[0], second[0]);
    EXPECT_EQ(second[0]->title, "T");
}

TEST_F(SampleDataTest, FilesThatHoldNoRecordListGiveNoneSilently) {
    for (const char* content : {"[]", "this is not JSON", "[{\"username\":", "\"invites\"", "42", "null", ""}) {
        SCOPED_TRACE(content);
        scratch_.write("invites.json", content);
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(readSampleData<Invite>("invites").empty());
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
}

TEST_F(SampleDataTest, AFileWithANulByteAfterItsListHoldsNoRecords) {
    const std::string list = R"([{"username":"a","firstname":"A","lastname":"Y","icon":"a.png"}])";
    scratch_.write("friends.json", list);
    EXPECT_EQ(readSampleData<Artist>("friends").size(), 1u);
    // The read above shows the list alone is good, so the bytes after it cause the empty result.
    // The NUL is added as a one-character string because a literal "\0junk" would end at its first
    // byte when appended.
    scratch_.write("friends.json", list + std::string(1, '\0') + "junk");
    EXPECT_TRUE(readSampleData<Artist>("friends").empty());
}

TEST_F(SampleDataTest, AMissingFileGivesNoneAndSaysSo) {
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(readSampleData<Invite>("invites2").empty());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "tenlines: the sample data file invites2.json is missing from the resources\n");
}

}  // namespace
