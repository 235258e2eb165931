// What one sketch may hold, and get_lines in pages: a reply never grows with
// the sketch, so the largest ones served at once keep the server small.
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sketchserver/ServerFixture.h"
#include "sketchserver/TestDatabase.h"

namespace test {
namespace {

using ReplyBounds = ServerFixture;

constexpr std::int64_t kLinesPerSketch = 10'000;
constexpr std::int64_t kPointsPerSketch = 1'000'000;
constexpr std::size_t kPointsPerLine = 50'000;
constexpr std::size_t kPageBytes = 1 << 20;

// n points with long coordinates, as compact JSON.
std::string widePoints(std::size_t n) {
    std::string points = "[";
    for (std::size_t i = 0; i < n; ++i)
        points +=
            (i ? ",[" : "[") + std::to_string(1000 + i % 9000) + ".125,-" + std::to_string(2000 + i % 7000) + ".375]";
    return points + "]";
}

// A figure of /proc/PID/status, in KiB.
long statusKiB(int pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    return -1;
}

TEST_F(ReplyBounds, ASketchHoldsBoundedLinesAndPoints) {
    const auto sketch = client->addSketch(userId, "full");
    const FormFieldList line{{"user_id", std::to_string(userId)},
                             {"sketch_id", std::to_string(sketch)},
                             {"color", "c"},
                             {"width", "1"},
                             {"points", "[[1,2],[3,4]]"}};
    const auto withPoints = [&](const std::string& points) {
        auto fields = line;
        fields.back().second = points;
        return fields;
    };
    // One line past its points is a bad field; at the bound it is taken.
    std::string atTheBound = "[";
    for (std::size_t i = 0; i < kPointsPerLine; ++i) atTheBound += i ? ",[1,2]" : "[1,2]";
    EXPECT_TRUE(client->post("/data/add_line", withPoints(atTheBound + ",[1,2]]")).failedWith(400));
    EXPECT_TRUE(client->post("/data/add_line", withPoints(atTheBound + "]")).succeeded());

    // A sketch one line short of its bound takes one more, then no more.
    TestDatabase stored(database);
    stored.execute("UPDATE sketches SET line_count = " + std::to_string(kLinesPerSketch - 1));
    EXPECT_TRUE(client->post("/data/add_line", line).succeeded());
    EXPECT_TRUE(client->post("/data/add_line", line).failedWith(409));
    // And so for its points: two short takes a line of two, then not one.
    stored.execute("UPDATE sketches SET line_count = 0, point_count = " + std::to_string(kPointsPerSketch - 2));
    EXPECT_TRUE(client->post("/data/add_line", line).succeeded());
    EXPECT_TRUE(client->post("/data/add_line", withPoints("[[1,2]]")).failedWith(409));
    EXPECT_EQ(stored.count("lines"), 3);
    EXPECT_EQ(stored.column("SELECT point_count FROM sketches"),
              std::vector<std::string>{std::to_string(kPointsPerSketch)});
}

TEST_F(ReplyBounds, PagesComeInOrderWithinTheirBounds) {
    const auto sketch = client->addSketch(userId, "paged");
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 7; ++i) ids.push_back(client->addLine(userId, sketch, "small " + std::to_string(i)));
    const auto page = [&](const FormFieldList& more) {
        FormFieldList fields{{"user_id", std::to_string(userId)}, {"sketch_id", std::to_string(sketch)}};
        fields.insert(fields.end(), more.begin(), more.end());
        return client->post("/data/get_lines", fields);
    };
    const auto idsOf = [](const ServerReply& reply) {
        std::vector<std::int64_t> found;
        for (const auto& line : reply.json["lines"]) found.push_back(line["id"]);
        return found;
    };
    struct Case {
        FormFieldList fields;
        std::vector<std::int64_t> expected;
        bool more;
    };
    const std::vector<Case> cases{
        {{}, ids, false},
        {{{"limit", "3"}}, {ids[0], ids[1], ids[2]}, true},
        {{{"after_id", std::to_string(ids[2])}, {"limit", "3"}}, {ids[3], ids[4], ids[5]}, true},
        {{{"after_id", std::to_string(ids[5])}, {"limit", "3"}}, {ids[6]}, false},
        {{{"after_id", std::to_string(ids[6])}}, {}, false},
        {{{"after_id", "0"}, {"limit", "7"}}, ids, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormClient::encode(c.fields));
        const auto reply = page(c.fields);
        ASSERT_TRUE(reply.succeeded()) << reply.body;
        EXPECT_EQ(idsOf(reply), c.expected);
        EXPECT_EQ(reply.json["more"], c.more);
    }
    for (const FormFieldList& bad :
         {FormFieldList{{"limit", "0"}}, FormFieldList{{"limit", "1001"}}, FormFieldList{{"limit", "x"}},
          FormFieldList{{"after_id", "-1"}}, FormFieldList{{"after_id", ""}}}) {
        SCOPED_TRACE(FormClient::encode(bad));
        EXPECT_TRUE(page(bad).failedWith(400));
    }
}

TEST_F(ReplyBounds, FourOfTheLargestRepliesAtOnceKeepTheServerSmall) {
    const auto sketch = client->addSketch(userId, "heavy");
    // Lines as long as a request body allows, each most of a page.
    constexpr std::size_t kPoints = 30'000;
    constexpr int kLines = 12;
    const std::string points = widePoints(kPoints);
    for (int i = 0; i < kLines; ++i) client->addLine(userId, sketch, "heavy " + std::to_string(i), "1", points);

    constexpr int kReaders = 4;
    std::vector<std::thread> readers;
    std::vector<std::vector<std::string>> seen(kReaders);
    std::vector<std::size_t> largest(kReaders);
    for (int r = 0; r < kReaders; ++r) {
        readers.emplace_back([&, r] {
            FormClient reader(server->baseAddress());
            std::int64_t after = 0;
            while (true) {
                const auto reply = reader.post("/data/get_lines", {{"user_id", std::to_string(userId)},
                                                                   {"sketch_id", std::to_string(sketch)},
                                                                   {"after_id", std::to_string(after)},
                                                                   {"limit", "1000"}});
                if (!reply.succeeded() || reply.json["lines"].empty()) break;
                largest[r] = std::max(largest[r], reply.body.size());
                for (const auto& line : reply.json["lines"]) seen[r].push_back(line["color"]);
                after = reply.json["lines"].back()["id"];
                if (!reply.json["more"].get<bool>()) break;
            }
        });
    }
    for (auto& reader : readers) reader.join();
    std::vector<std::string> expected;
    for (int i = 0; i < kLines; ++i) expected.push_back("heavy " + std::to_string(i));
    for (int r = 0; r < kReaders; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(seen[r], expected);
        // A page holds a line more only while it stays within its bytes.
        EXPECT_LE(largest[r], 2 * kPageBytes);
    }
#if TENLINES_SANITIZED
    GTEST_SKIP() << "the sanitizers' own memory makes the server's peak no figure of its own";
#else
    // The peak of the whole run, the login's 64 MiB password hash included.
    const long peakKiB = statusKiB(server->pid(), "VmHWM");
    ASSERT_GT(peakKiB, 0);
    EXPECT_LT(peakKiB, 200 * 1024);
#endif
}

}  // namespace
}  // namespace test
