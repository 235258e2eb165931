/*
 * Adds the account before the server opens the database, then logs in, which needs both, for
 * userId.
 */
#include "sketchserver/ServerFixture.h"

namespace test {

void ServerFixture::SetUp() {
    const auto added = SketchServerProcess::addUser(database, kName, kPassword);
    ASSERT_EQ(added.exitStatus, 0) << added.err;
    server.emplace(database);
    client.emplace(server->baseAddress());
    userId = client->login(kName, kPassword);
}

}  // namespace test
