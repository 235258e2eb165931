/*
 * Gives each test its own sketch server process and blocking helpers for asking it things. SetUp
 * adds the users, starts the server on that database and then builds the clients, which need its
 * address. The helpers run a request on the worker and drain the run loop until the answer is
 * there.
 */
#include "shared/SharedServerFixture.h"

#include <gtest/gtest.h>

#include "platform/runtime/runInBackground.h"
#include "screens/SocialSource.h"
#include "support/TestRunLoop.h"

namespace test {

void SharedServerFixture::SetUp() {
    ToolkitTest::SetUp();
    // The order decides the ids: ann is added first and gets 1, bob gets 2, as kAnn and kBob say.
    for (const char* name : {"ann", "bob"})
        ASSERT_EQ(SketchServerProcess::addUser(database, name, std::string(name) + " pw").exitStatus, 0);
    server = std::make_unique<SketchServerProcess>(database);
    ann = clientFor("ann");
    bob = clientFor("bob");
}

void SharedServerFixture::TearDown() {
    // Pending work finishes while the server and the current source still exist.
    EXPECT_TRUE(TestRunLoop::runUntilIdle());
    SocialSource::setCurrent(nullptr);
    ToolkitTest::TearDown();
}

std::shared_ptr<SharingClient> SharedServerFixture::clientFor(const std::string& name) const {
    return std::make_shared<SharingClient>(std::make_shared<AccountManager>(server->baseAddress()), name, name + " pw");
}

SharingClient::Answer SharedServerFixture::askOnWorker(const std::shared_ptr<SharingClient>& client,
                                                       const std::string& path,
                                                       const std::vector<std::pair<std::string, std::string>>& fields) {
    // Held by a shared pointer that the worker's lambda copies, so the result has somewhere to go
    // even if the wait ends early.
    auto answer = std::make_shared<SharingClient::Answer>();
    ui::runInBackground([client, path, fields, answer] { *answer = client->ask(path, fields); }, {});
    EXPECT_TRUE(TestRunLoop::runUntilIdle());
    return *answer;
}

std::vector<std::shared_ptr<const Line>> SharedServerFixture::linesOnServer(
    const std::shared_ptr<SharingClient>& client, std::int64_t sketch) {
    auto lines = std::make_shared<std::optional<std::vector<std::shared_ptr<const Line>>>>();
    ui::runInBackground([client, sketch, lines] { *lines = client->linesOf(sketch); }, {});
    EXPECT_TRUE(TestRunLoop::runUntilIdle());
    // No value fails the test here, but an empty list is still returned so that the caller can go
    // on.
    EXPECT_TRUE(lines->has_value());
    return lines->value_or(std::vector<std::shared_ptr<const Line>>{});
}

}  // namespace test
