#pragma once

#include <signal.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TenlinesProcess.h"

namespace test {

// The built tenlines-server, run by a test on a free loopback port.
//
//   SketchServerProcess::addUser(db, "ada", "secret");
//   SketchServerProcess server(db);
//   httplib::Client client(server.baseAddress());
//
// It is stopped with SIGTERM (then SIGKILL) when this goes, if still running.
// `db` is a file path; with TENLINES_TEST_POSTGRES set, a PostgreSQL database
// stands for it (support/ServerDatabase.h).
class SketchServerProcess {
public:
    // Starts it with `--port PORT --db serverDatabase(database)` and
    // `arguments` after them (port 0: a free one), and waits (up to 30 s)
    // for its "listening on" line. Throws std::runtime_error, with what it
    // wrote on standard error, when it ends or stays silent instead.
    explicit SketchServerProcess(const std::filesystem::path& database, const std::vector<std::string>& arguments = {},
                                 int port = 0);

    // As announced, such as "http://127.0.0.1:40123"; httplib::Client takes it.
    const std::string& baseAddress() const { return baseAddress_; }

    // SIGTERM (or `signal`), then waits up to 30 s: the exit status, absent
    // when it did not exit by itself in time.
    std::optional<int> stop(int signal = SIGTERM);
    // SIGKILL, then waits for it to end.
    void kill();

    int pid() const { return process_.pid(); }
    // The port it listens on.
    int port() const;

    // What it wrote so far: the "listening on" line; the request log.
    std::string out() const { return process_.out(); }
    std::string err() const { return process_.err(); }

    // Runs `tenlines-server --db serverDatabase(database) --add-user name`
    // with the password and a newline on standard input, and waits for it.
    static ProcessResult addUser(const std::filesystem::path& database, const std::string& name,
                                 const std::string& password);

private:
    ChildProcess process_;
    std::string baseAddress_;
};

}  // namespace test
