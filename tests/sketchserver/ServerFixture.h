#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "sketchserver/FormClient.h"
#include "support/ScratchDirectory.h"
#include "support/SketchServerProcess.h"

namespace test {

// A server on a fresh database with one account, "ada", logged in.
class ServerFixture : public ::testing::Test {
protected:
    static constexpr const char* kName = "ada";
    static constexpr const char* kPassword = "correct horse battery staple 8271";

    void SetUp() override;

    ScratchDirectory scratch;
    std::filesystem::path database = scratch.path() / "x.db";
    std::optional<SketchServerProcess> server;
    std::optional<FormClient> client;
    std::int64_t userId = 0;
};

}  // namespace test
