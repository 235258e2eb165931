/*
 * Feeds JSON text to the record types' readers and compares the outcome as text: a record becomes
 * one line through describe, and what the reader prints on standard error is captured beside it.
 * The parameterised suite parses a case's JSON, reads it through the case's function pointer and
 * checks both results, so a skipped record has to show by its message as well as by its absence.
 * The plain tests after the table cover default-constructed records, reading a single object, and
 * the operations that change a sketch's comments and upvotes.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/Artist.h"
#include "model/Comment.h"
#include "model/Invite.h"
#include "model/Sketch.h"
#include "platform/core/Json.h"
#include "support/RecordDescription.h"

namespace {

using test::describe;

// Gives every record type the same plain signature, so a ReaderCase can hold an instance as a
// function pointer and one suite serves all four types. The entries of the list are dereferenced
// unchecked, so listFromJson has to leave a skipped record out rather than put a null in its
// place.
template <class Record>
std::vector<std::string> readList(const nlohmann::ordered_json& value) {
    std::vector<std::string> lines;
    for (const auto& record : Record::listFromJson(value)) lines.push_back(describe(*record));
    return lines;
}

// One row of the table. The name becomes part of the test's name, so it must be unique among the
// rows and use only letters, digits and underscores. The records are in the order the reader gives
// them, and the list is empty when nothing is read.
struct ReaderCase {
    const char* name;
    std::vector<std::string> (*read)(const nlohmann::ordered_json&);
    const char* json;
    std::vector<std::string> records;
    // What the reader prints on standard error, line by line.
    std::string errors;
};

class RecordReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(RecordReaderTest, ReadsTheRecordsTheJsonDescribes) {
    const auto& c = GetParam();
    const auto value = ui::parseJson(c.json);
    ::testing::internal::CaptureStderr();
    // The capture spans only this call, so output from parsing the JSON never counts as the
    // reader's. It has to be ended before another one begins, because GoogleTest allows one
    // standard error capture at a time.
    const auto records = c.read(value);
    const auto errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(errors, c.errors);
}

// The same object as in the RequiredMembersOnly case, but without the array around it, for the
// reader of a single object.
constexpr const char* kSketchA = R"({"title":"A","url":"a.png","lines":10,"upvotes":0})";

// Counts are cut towards zero, so 12.9 lines read as 12, and true reads as 1, but the text "10" is
// refused. The number in a message is the position in the input: of three artists the middle one
// is bad, so the message says 1 while the first and third are still read. A bad artist entry costs
// the whole sketch, whereas a bad comment costs only itself. Where an object stands for an array,
// its members are taken in written order, "z" before "a", which relies on ordered_json not sorting
// its keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordReaderTest,
    ::testing::Values(
        ReaderCase{"NullGivesNothing", readList<Sketch>, "null", {}, ""},
        ReaderCase{"StringGivesNothing", readList<Artist>, R"("friends")", {}, ""},
        ReaderCase{"NumberGivesNothing", readList<Invite>, "12", {}, ""},
        ReaderCase{"EmptyArrayGivesNothing", readList<Comment>, "[]", {}, ""},
        ReaderCase{"RequiredMembersOnly", readList<Sketch>, R"([{"title":"A","url":"a.png","lines":10,"upvotes":0}])",
                   {"Sketch A | a.png | 10 | 0 | comments: | artists:"}, ""},
        ReaderCase{"CommentsAndArtistsInOrder", readList<Sketch>,
                   R"([{"title":"Sea","url":"s.png","lines":23,"upvotes":4,
                        "comments":[{"username":"zoë","text":"Wow 🌊"}],"artists":["maya","josé"]}])",
                   {"Sketch Sea | s.png | 23 | 4 | comments: [zoë: Wow 🌊] | artists: maya josé"}, ""},
        ReaderCase{"TrueCountsAsOneAndFractionsAreDropped", readList<Sketch>,
                   R"([{"title":"T","url":"t","lines":12.9,"upvotes":true}])",
                   {"Sketch T | t | 12 | 1 | comments: | artists:"}, ""},
        ReaderCase{"ExtraMembersIgnoredAndIdNeverRead", readList<Sketch>,
                   R"([{"id":7,"image":"x","title":"T","url":"t","lines":1,"upvotes":2,"likes":9}])",
                   {"Sketch T | t | 1 | 2 | comments: | artists:"}, ""},
        ReaderCase{"CommentsAndArtistsOfOtherKindsGiveNone", readList<Sketch>,
                   R"([{"title":"T","url":"t","lines":1,"upvotes":2,"comments":null,"artists":"maya"},
                       {"title":"U","url":"u","lines":1,"upvotes":2,"comments":"nice","artists":3}])",
                   {"Sketch T | t | 1 | 2 | comments: | artists:", "Sketch U | u | 1 | 2 | comments: | artists:"}, ""},
        ReaderCase{"ObjectsStandForArrays", readList<Sketch>,
                   R"([{"title":"T","url":"t","lines":1,"upvotes":2,
                        "comments":{"x":{"username":"a","text":"b"},"y":{"username":"c","text":"d"}},
                        "artists":{"first":"ann","second":"bo"}}])",
                   {"Sketch T | t | 1 | 2 | comments: [a: b] [c: d] | artists: ann bo"}, ""},
        ReaderCase{"ArrayOrderKeptAndEqualObjectsTwice", readList<Comment>,
                   R"([{"username":"c","text":"3"},{"username":"a","text":"1"},{"username":"a","text":"1"}])",
                   {"Comment c | 3", "Comment a | 1", "Comment a | 1"}, ""},
        ReaderCase{"ObjectMemberValuesInMemberOrder", readList<Artist>,
                   R"({"z":{"username":"z1","firstname":"Zoë","lastname":"Ng","icon":"z.png"},
                       "a":{"username":"a1","firstname":"Al","lastname":"Bo","icon":"a.png"}})",
                   {"Artist z1 | Zoë | Ng | z.png", "Artist a1 | Al | Bo | a.png"}, ""},
        ReaderCase{"InvitePreviewGoesToPreviewUrl", readList<Invite>,
                   R"([{"username":"u","firstname":"F","lastname":"L","preview":"p.png","previewUrl":"no"}])",
                   {"Invite u | F | L | p.png"}, ""},
        ReaderCase{"ArtistWithWrongTypedMemberIsSkipped", readList<Artist>,
                   R"([{"username":"a","firstname":"A","lastname":"B","icon":"a.png"},
                       {"username":"b","firstname":"C","lastname":"D","icon":5},
                       {"username":"c","firstname":"E","lastname":"F","icon":"c.png"}])",
                   {"Artist a | A | B | a.png", "Artist c | E | F | c.png"},
                   "tenlines: skipped Artist 1: \"icon\" is missing or not a string\n"},
        ReaderCase{"NumberIsNotTurnedIntoText", readList<Comment>, R"([{"username":42,"text":"hi"}])", {},
                   "tenlines: skipped Comment 0: \"username\" is missing or not a string\n"},
        ReaderCase{"SketchWithTextCountIsSkipped", readList<Sketch>,
                   R"([{"title":"T","url":"t","lines":"10","upvotes":0},{"title":"U","url":"u","upvotes":0}])",
                   {}, "tenlines: skipped Sketch 0: \"lines\" is missing or not a number\n"
                       "tenlines: skipped Sketch 1: \"lines\" is missing or not a number\n"},
        ReaderCase{"SketchWithNonTextArtistIsSkipped", readList<Sketch>,
                   R"([{"title":"T","url":"t","lines":1,"upvotes":0,"artists":["a",7]}])", {},
                   "tenlines: skipped Sketch 0: \"artists\" entry 1 is not a string\n"},
        ReaderCase{"BadCommentIsSkippedAndItsSketchKept", readList<Sketch>,
                   R"([{"title":"T","url":"t","lines":1,"upvotes":0,"comments":[{"username":"a"},{"username":"b","text":"ok"}]}])",
                   {"Sketch T | t | 1 | 0 | comments: [b: ok] | artists:"},
                   "tenlines: skipped Comment 0 of Sketch 0: \"text\" is missing or not a string\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected line shows nothing of the id, so that is checked by itself. Text fields start
// empty, which leaves the doubled spaces, and both counts start at 0.
TEST(RecordDefaultsTest, DefaultConstructionGivesEmptyRecords) {
    const Sketch sketch;
    EXPECT_FALSE(sketch.id.has_value());
    EXPECT_EQ(describe(sketch), "Sketch  |  | 0 | 0 | comments: | artists:");
    EXPECT_EQ(describe(Artist{}), "Artist  |  |  | ");
    EXPECT_EQ(describe(Comment{}), "Comment  | ");
    EXPECT_EQ(describe(Invite{}), "Invite  |  |  | ");
}

// A single object has no position, so the message says "Sketch:" where the list reader would say
// "Sketch 0:". The second object lacks url, lines and upvotes, yet only url is reported: reading
// stops at the first member that fails.
TEST(SketchObjectReaderTest, ReadsOneObjectOrNothing) {
    const auto sketch = Sketch::fromJson(ui::parseJson(kSketchA));
    ASSERT_TRUE(sketch);
    EXPECT_EQ(describe(*sketch), "Sketch A | a.png | 10 | 0 | comments: | artists:");

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Sketch::fromJson(ui::parseJson(R"({"title":"A"})")));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "tenlines: skipped Sketch: \"url\" is missing or not a string\n");
}

// Two comments are read and the same one is added twice, giving four. Entries 2 and 3 are compared
// as pointers, which shows that the sketch shares the caller's object instead of copying it and
// does not merge duplicates. Entry 0 keeping its text shows that new comments go at the end.
TEST(SketchOperationsTest, AddCommentAppendsTheSameObjectAndUpvoteCounts) {
    auto sketch = Sketch::fromJson(ui::parseJson(
        R"({"title":"T","url":"t","lines":1,"upvotes":5,"comments":[{"username":"a","text":"1"},{"username":"b","text":"2"}]})"));
    ASSERT_TRUE(sketch);
    auto comment = std::make_shared<Comment>();
    comment->username = "me";
    comment->text = "third";
    sketch->addComment(comment);
    sketch->addComment(comment);
    ASSERT_EQ(sketch->comments.size(), 4u);
    EXPECT_EQ(sketch->comments[2], comment);
    EXPECT_EQ(sketch->comments[3], comment);
    EXPECT_EQ(sketch->comments[0]->text, "1");
    sketch->addUpvote();
    EXPECT_EQ(sketch->upvotes, 6);
}

// Starting one below the largest value, the first upvote reaches it and the second must change
// nothing. A plain increment there would overflow a signed integer, which is undefined behaviour.
TEST(SketchOperationsTest, UpvotesStopAtTheLargestCount) {
    Sketch sketch;
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    sketch.upvotes = largest - 1;
    sketch.addUpvote();
    EXPECT_EQ(sketch.upvotes, largest);
    sketch.addUpvote();
    EXPECT_EQ(sketch.upvotes, largest);
}

}  // namespace
