#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/AccountManager.h"
#include "client/SharingClient.h"
#include "model/Line.h"
#include "support/ScratchDirectory.h"
#include "support/SketchServerProcess.h"
#include "support/TestLines.h"
#include "support/ToolkitEnvironment.h"

namespace test {

// A real sketch server with the users ann (1) and bob (2), and a sharing
// client signed in as each, on the toolkit the app sets up.
class SharedServerFixture : public ToolkitTest {
protected:
    static constexpr std::int64_t kAnn = 1;
    static constexpr std::int64_t kBob = 2;

    void SetUp() override;
    void TearDown() override;

    // The sharing client of `name`, whose password is "NAME pw".
    std::shared_ptr<SharingClient> clientFor(const std::string& name) const;
    // Asks on the worker, as the app does, and waits for the answer.
    static SharingClient::Answer askOnWorker(const std::shared_ptr<SharingClient>& client, const std::string& path,
                                             const std::vector<std::pair<std::string, std::string>>& fields);
    static std::vector<std::shared_ptr<const Line>> linesOnServer(const std::shared_ptr<SharingClient>& client,
                                                                  std::int64_t sketch);

    ScratchDirectory scratch;
    std::filesystem::path database = scratch.path() / "sketches.db";
    std::unique_ptr<SketchServerProcess> server;
    std::shared_ptr<SharingClient> ann, bob;
};

}  // namespace test
