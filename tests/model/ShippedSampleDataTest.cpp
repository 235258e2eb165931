/*
 * Reads six data files by name, checks how many records each one holds, and runs every record's
 * picture loader to see that its picture field gets filled. One helper serves all three record
 * types by taking the loader and the field as member pointers.
 */
#include <gtest/gtest.h>

#include "model/Artist.h"
#include "model/Invite.h"
#include "model/SampleData.h"
#include "model/Sketch.h"
#include "support/ToolkitEnvironment.h"

namespace {

// The files shipped in resources/: every record reads without a message and
// every picture they name loads from the bundle.
class ShippedSampleDataTest : public test::ToolkitTest {
protected:
    template <class Record, class Load, class Picture>
    void expectReadsAndLoads(const char* file, std::size_t count, Load load, Picture picture) {
        SCOPED_TRACE(file);
        ::testing::internal::CaptureStderr();
        // Only the read falls inside the capture, so messages from the picture loaders further
        // down are not checked.
        const auto records = readSampleData<Record>(file);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        // The count is exact, so adding a record to a data file means changing its number in the
        // tests. A failure returns from this helper only, and the calling test goes on to its next
        // file.
        ASSERT_EQ(records.size(), count);
        for (const auto& record : records) {
            (record.get()->*load)();
            EXPECT_TRUE((record.get()->*picture).get());
        }
    }
};

TEST_F(ShippedSampleDataTest, SketchFilesReadAndTheirPicturesLoad) {
    expectReadsAndLoads<Sketch>("feed", 8, &Sketch::loadImage, &Sketch::image);
    expectReadsAndLoads<Sketch>("feed2", 6, &Sketch::loadImage, &Sketch::image);
}

TEST_F(ShippedSampleDataTest, ArtistFilesReadAndTheirAvatarsLoad) {
    expectReadsAndLoads<Artist>("friends", 8, &Artist::loadIcon, &Artist::icon);
    expectReadsAndLoads<Artist>("friends2", 4, &Artist::loadIcon, &Artist::icon);
}

TEST_F(ShippedSampleDataTest, InviteFilesReadAndTheirPreviewsLoad) {
    expectReadsAndLoads<Invite>("invites", 5, &Invite::loadPreview, &Invite::preview);
    expectReadsAndLoads<Invite>("invites2", 6, &Invite::loadPreview, &Invite::preview);
}

TEST_F(ShippedSampleDataTest, FeedSketchesCarryCommentsAndArtists) {
    const auto feed = readSampleData<Sketch>("feed");
    std::size_t comments = 0, artists = 0;
    for (const auto& sketch : feed) {
        comments += sketch->comments.size();
        artists += sketch->artists.size();
    }
    // Strictly greater, so an average of one is not enough: the 8 sketches need at least 9
    // comments, and likewise 9 artists.
    EXPECT_GT(comments, feed.size());
    EXPECT_GT(artists, feed.size());
}

}  // namespace
