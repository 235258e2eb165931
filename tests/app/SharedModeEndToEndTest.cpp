// Shared mode end to end: two people, each in their own run of the program,
// take turns on one sketch through one real sketch server, driven by the
// shared tour's scripts.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "client/AccountManager.h"
#include "client/SharingClient.h"
#include "model/SampleData.h"
#include "model/Sketch.h"
#include "support/ScratchDirectory.h"
#include "support/SketchServerProcess.h"
#include "support/TenlinesProcess.h"
#include "support/ToolkitEnvironment.h"

namespace {

namespace fs = std::filesystem;

class SharedModeEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"ann", "bob"})
            ASSERT_EQ(test::SketchServerProcess::addUser(database_, name, password(name)).exitStatus, 0);
        server_ = std::make_unique<test::SketchServerProcess>(database_);
    }

    static std::string password(const std::string& name) { return name + " draws"; }

    // One run of the program as `name`, with a script of the shared tour
    // (or `inline` on standard input), its screenshots and dumps in out/.
    test::ProcessResult runAs(const std::string& name, const std::string& tourScript, bool shared,
                              const std::string& inlineScript = "") {
        std::vector<std::string> arguments{"--headless", "--out", out_.string(), "--script"};
        arguments.push_back(tourScript.empty() ? "-" : std::string(TENLINES_SCRIPTS) + "/tour-shared/" + tourScript);
        if (shared) arguments.push_back("--shared");
        // The default config file lies in an empty folder: the user's own is never read.
        return test::runTenlines(arguments, inlineScript,
                                 {{"XDG_CONFIG_HOME", scratch_.path().string()},
                                  {"TENLINES_SHARED", ""},
                                  {"TENLINES_SERVER", server_->baseAddress()},
                                  {"TENLINES_USERNAME", name},
                                  {"TENLINES_PASSWORD", password(name)}});
    }

    // Every text a dump's views show (labels' texts, buttons' titles), in
    // the order of the view tree.
    std::vector<std::string> textsOf(const std::string& dump) const {
        std::ifstream file(out_ / (dump + ".json"));
        EXPECT_TRUE(file) << dump;
        const auto tree = nlohmann::json::parse(file, nullptr, false);
        std::vector<std::string> texts;
        collectTexts(tree.contains("root") ? tree["root"] : tree, texts);
        return texts;
    }
    static void collectTexts(const nlohmann::json& view, std::vector<std::string>& texts) {
        if (!view.is_object()) return;
        for (const char* member : {"text", "title"}) {
            const auto found = view.find(member);
            if (found != view.end() && found->is_string()) texts.push_back(*found);
        }
        if (const auto subviews = view.find("subviews"); subviews != view.end())
            for (const auto& subview : *subviews) collectTexts(subview, texts);
    }
    static bool shows(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // The lines of the sketch as the server keeps them, asked as ann.
    nlohmann::ordered_json linesOnServer(std::int64_t sketch) const {
        SharingClient client(std::make_shared<AccountManager>(server_->baseAddress()), "ann", password("ann"));
        const auto answer = client.ask("/data/get_lines", {{"sketch_id", std::to_string(sketch)}});
        EXPECT_TRUE(answer.done());
        return answer.reply["lines"];
    }

    test::ScratchDirectory scratch_;
    fs::path database_ = scratch_.path() / "sketches.db";
    fs::path out_ = scratch_.path() / "out";
    std::unique_ptr<test::SketchServerProcess> server_;
};

TEST_F(SharedModeEndToEnd, TwoPeopleTakeTurnsOnOneSketchThroughTheServer) {
    // Ann: "Harbour", public, for bob; three lines kept and a fourth taken back.
    auto run = runAs("ann", "1-ann.script", true);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(shows(textsOf("shared-05-finished"), "All 3 lines sent."));
    const auto first = linesOnServer(1);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0]["color"], "rgba(0, 0, 0, 1)");
    EXPECT_EQ(first[0]["width"], 3.0);
    EXPECT_EQ(first[1]["width"], 9.0);
    EXPECT_NE(first[1]["color"], first[0]["color"]);
    EXPECT_NE(first[2]["color"], first[1]["color"]);
    // The lines as drawn, in the canvas's space (under the 44-point
    // navigation bar): the first begins where the first drag began (40, 160
    // on the screen); the line taken back (from 50, 250) never reached the
    // server.
    EXPECT_EQ(first[0]["points"][0], nlohmann::json::parse("[40.0, 116.0]"));
    for (const auto& line : first) EXPECT_NE(line["points"][0], nlohmann::json::parse("[50.0, 206.0]"));

    // Bob: the sketch in his feed and his invitations; a turn of two lines,
    // an upvote and a comment.
    run = runAs("bob", "2-bob.script", true);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto feed = textsOf("shared-07-feed");
    EXPECT_TRUE(shows(feed, "Harbour"));
    EXPECT_TRUE(shows(feed, "1 artists, 3 lines"));
    EXPECT_TRUE(shows(textsOf("shared-08-invites"), "ann invited you!"));
    EXPECT_TRUE(shows(textsOf("shared-09-public-invites"), "Created by ann"));
    const auto both = linesOnServer(1);
    ASSERT_EQ(both.size(), 5u);
    EXPECT_EQ(both[3]["author_id"], 2);
    EXPECT_EQ(both[4]["author_id"], 2);

    // Ann again, in a new run: both turns, bob's upvote and his comment.
    run = runAs("ann", "3-ann.script", true);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto after = textsOf("shared-16-feed");
    EXPECT_TRUE(shows(after, "Harbour"));
    EXPECT_TRUE(shows(after, "2 artists, 5 lines"));
    const auto detail = textsOf("shared-17-detail");
    EXPECT_TRUE(shows(detail, "bob"));
    EXPECT_TRUE(shows(detail, "Lovely boats!"));
    EXPECT_TRUE(shows(detail, "Take a turn"));
    const auto counts = std::find(detail.begin(), detail.end(), "2 artists, 5 lines");
    ASSERT_NE(counts, detail.end());
    // The upvote and comment buttons follow the statistics line.
    const std::vector<std::string> buttons(counts + 1, detail.end());
    EXPECT_GE(std::count(buttons.begin(), buttons.end(), "1"), 2);
}

TEST_F(SharedModeEndToEnd, WithSharedModeOffTheSameServerShowsTheSampleFeedAndGetsOnlyTheLogin) {
    test::ToolkitEnvironment::setUp();
    const auto samples = readSampleData<Sketch>("feed");
    ASSERT_FALSE(samples.empty());
    const auto run = runAs("ann", "", false, "settle\ntap-text Begin\nsettle\ndump feed\n");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto feed = textsOf("feed");
    EXPECT_TRUE(shows(feed, samples.front()->title));
    EXPECT_FALSE(shows(feed, "Take a turn"));
    // The server's request log: the login and nothing else.
    const std::string log = server_->err();
    EXPECT_NE(log.find("POST /login/login 200"), std::string::npos) << log;
    EXPECT_EQ(log.find("/data/"), std::string::npos) << log;
}

}  // namespace
