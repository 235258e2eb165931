#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace sketchserver {

// The command line of tenlines-server.
struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 3000;
    // Empty: the default place (DatabaseFile::defaultPath).
    std::filesystem::path database;
    bool allowRemote = false;
    // The deadline for each of a request's header, its body and its reply.
    int requestTimeoutSeconds = 10;
    std::size_t connectionsPerAddress = 256;
    // "on": writes that come together share a transaction and its sync to
    // disk; "off": each write alone. Unset: the store's own default
    // (sharesCommits).
    std::optional<std::string> groupCommit;
    // Set: add this account instead of serving.
    std::optional<std::string> addUser;

    // Reads the command line into `options`. Answers -1 when the program
    // goes on, else its exit status: 0 after --help, 2 after a bad option
    // (one line and the usage on standard error).
    static int parse(int argc, char** argv, ServerOptions& options);

    // As --group-commit says, else on for a SQLite file and off for
    // PostgreSQL, which already shares one flush among the commits that wait
    // together.
    bool sharesCommits() const;
};

}  // namespace sketchserver
