#pragma once

#include <chrono>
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
    // How long the first of several writes waits for others to share its
    // transaction and its sync to disk; 0: each write alone. Unset: the
    // store's own default (commitWindow).
    std::optional<int> commitWindowMicroseconds;
    // Set: add this account instead of serving.
    std::optional<std::string> addUser;

    // Reads the command line into `options`. Answers -1 when the program
    // goes on, else its exit status: 0 after --help, 2 after a bad option
    // (one line and the usage on standard error).
    static int parse(int argc, char** argv, ServerOptions& options);

    // The window given, else 300 µs for a SQLite file and 0 for PostgreSQL,
    // which already shares one flush among the commits that wait together.
    std::chrono::microseconds commitWindow() const;
};

}  // namespace sketchserver
