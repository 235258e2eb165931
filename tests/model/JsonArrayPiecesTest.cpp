#include "model/JsonArrayPieces.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Json.h"

namespace {

// The runs the plan cuts `text` into.
std::vector<std::string> pieces(const std::string& text, std::size_t pieceBytes) {
    const auto plan = JsonArrayPieces::of(text, pieceBytes);
    if (!plan) return {};
    std::vector<std::string> runs;
    for (std::size_t begin = plan->contentBegins(); begin < plan->contentEnds();) {
        const std::size_t end = plan->pieceEnd(begin);
        runs.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return runs;
}

nlohmann::ordered_json recordList() {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int i = 0; i < 10; ++i)
        list.push_back({{"title", "T, " + std::to_string(i)}, {"comments", {{{"text", "a,\n"}}, {{"text", "b"}}}}});
    return list;
}

// Ten records of two members, one holding a list, written by the tree's
// writer at the given indentation (-1: all on one line).
std::string records(int indent) { return recordList().dump(indent); }

// The same records one a line.
std::string recordLines() {
    std::string text = "[\n";
    for (const auto& record : recordList()) text += (text.size() > 2 ? ",\n" : "") + record.dump();
    return text + "\n]\n";
}

TEST(JsonArrayPiecesTest, CutsBetweenTheArraysOwnElementsOnly) {
    for (const std::string& text : {records(2), records(4), recordLines()}) {
        SCOPED_TRACE(text);
        const auto runs = pieces(text, 40);
        ASSERT_GT(runs.size(), 1u);
        std::size_t elements = 0;
        for (const auto& run : runs) {
            // Each run is whole elements: it parses as an array of them.
            const auto parsed = ui::parseJson("[" + run + "]");
            ASSERT_TRUE(parsed.is_array()) << run;
            elements += parsed.size();
        }
        EXPECT_EQ(elements, 10u);
    }
}

TEST(JsonArrayPiecesTest, ARunIsAtLeastThePieceSize) {
    const std::string text = records(2);
    const auto runs = pieces(text, 300);
    ASSERT_GT(runs.size(), 1u);
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) EXPECT_GE(runs[i].size(), 300u);
}

TEST(JsonArrayPiecesTest, NoPlanForTextsLaidOutOtherwise) {
    const std::string long_(200, ' ');
    for (const std::string& text : {
             records(-1),                             // one line
             "[{\"a\":1},\n{\"a\":2}" + long_ + "]",  // the first element on the opening line
             "{\"a\":[\n1,\n2]}" + long_,             // not an array
             "[\n1,\n2]" + long_ + "x",               // something after the array
             "[\n" + long_ + "]",                     // no elements
         }) {
        EXPECT_FALSE(JsonArrayPieces::of(text, 10)) << text;
    }
    EXPECT_FALSE(JsonArrayPieces::of(records(2), records(2).size())) << "not longer than a piece";
}

}  // namespace
