/*
 * Checks that CommentList behaves as one sequence whether its comments come from packed texts or
 * are added as objects. Lists are built, walked in order and compared by pointer as well as by
 * text, because callers share the records and must see each other's changes.
 */
#include "model/CommentList.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Walks the list by iteration, so comparing its result checks order and contents together.
std::vector<std::string> texts(const CommentList& list) {
    std::vector<std::string> all;
    for (const auto& comment : list) all.push_back(comment->username + ": " + comment->text);
    return all;
}

std::shared_ptr<Comment> comment(const std::string& username, const std::string& text) {
    auto made = std::make_shared<Comment>();
    made->username = username;
    made->text = text;
    return made;
}

TEST(CommentListTest, PackedCommentsAreMadeInOrderOnceAndStayTheSameObjects) {
    // The explicit length keeps the zero byte and the b after it; without it the string would end
    // at "a".
    const std::string withNul("a\0b", 3);
    const CommentList list = CommentList::packed({{"zoë", "Wow 🌊"}, {"", ""}, {withNul, "x"}});
    EXPECT_EQ(list.size(), 3u);
    EXPECT_FALSE(list.empty());
    // Taken before the full walk, to show that walking the list does not make the record anew.
    const auto first = list[0];
    EXPECT_EQ(texts(list), (std::vector<std::string>{"zoë: Wow 🌊", ": ", withNul + ": x"}));
    EXPECT_EQ(list[0], first) << "asked again, the same record";
    EXPECT_EQ(list.back()->text, "x");
    list[1]->text = "changed";
    EXPECT_EQ(list[1]->text, "changed") << "a change made through one holder is seen by all";
}

TEST(CommentListTest, AnAddedCommentComesAfterThePackedOnes) {
    CommentList list = CommentList::packed({{"a", "1"}, {"b", "2"}});
    const auto added = comment("c", "3");
    list.push_back(added);
    EXPECT_EQ(texts(list), (std::vector<std::string>{"a: 1", "b: 2", "c: 3"}));
    EXPECT_EQ(list.back(), added) << "the very comment, not a copy";
    list.push_back(added);
    EXPECT_EQ(list.size(), 4u) << "the same comment twice";
}

TEST(CommentListTest, ClearLeavesNoneOfEitherKind) {
    // One list holds a packed comment, the other an added object.
    CommentList lists[] = {CommentList::packed({{"a", "1"}}), CommentList({comment("b", "2")})};
    for (CommentList& list : lists) {
        list.clear();
        EXPECT_TRUE(list.empty());
        EXPECT_TRUE(texts(list).empty());
    }
}

TEST(CommentListTest, NoTextsMakeAnEmptyList) {
    const CommentList list = CommentList::packed({});
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
}

}  // namespace
