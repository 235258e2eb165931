/*
 * Runs the server program as a child process and learns its address by polling the text it has
 * written so far. The constructor returns only once that address is known, and port() and
 * baseAddress() rely on this. stop() and kill() send a signal and then wait, with the same limit
 * as the start. addUser() needs no running server object: it runs a child of its own and collects
 * its output.
 */
#include "support/SketchServerProcess.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "support/ServerDatabase.h"

namespace test {

namespace {

constexpr auto kPatience = std::chrono::seconds(30);

std::vector<std::string> serverArguments(const std::filesystem::path& database, const std::vector<std::string>& more,
                                         int port) {
    std::vector<std::string> arguments{"--port", std::to_string(port), "--db", serverDatabase(database)};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

}  // namespace

SketchServerProcess::SketchServerProcess(const std::filesystem::path& database,
                                         const std::vector<std::string>& arguments, int port)
    : process_(TENLINES_SERVER_BINARY, serverArguments(database, arguments, port)) {
    static const std::string kAnnouncement = "listening on ";
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (true) {
        const std::string out = process_.out();
        const auto start = out.find(kAnnouncement);
        const auto end = out.find('\n', start);
        if (start != std::string::npos && end != std::string::npos) {
            baseAddress_ = out.substr(start + kAnnouncement.size(), end - start - kAnnouncement.size());
            return;
        }
        process_.wait(std::chrono::milliseconds(0));
        if (!process_.started() || process_.ended() || std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("tenlines-server did not start listening: " + process_.err());
        // Its standard output is a file: there is nothing to block on.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::optional<int> SketchServerProcess::stop(int signal) {
    process_.signal(signal);
    return process_.wait(kPatience);
}

int SketchServerProcess::port() const { return std::stoi(baseAddress_.substr(baseAddress_.rfind(':') + 1)); }

void SketchServerProcess::kill() {
    process_.signal(SIGKILL);
    process_.wait(kPatience);
}

ProcessResult SketchServerProcess::addUser(const std::filesystem::path& database, const std::string& name,
                                           const std::string& password) {
    ChildProcess child(TENLINES_SERVER_BINARY, {"--db", serverDatabase(database), "--add-user", name}, password + "\n");
    ProcessResult result;
    // A child that yields no exit status in time is reported as -1.
    result.exitStatus = child.wait(kPatience).value_or(-1);
    result.out = child.out();
    result.err = child.err();
    return result;
}

}  // namespace test
