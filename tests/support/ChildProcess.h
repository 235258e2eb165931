#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/ScratchDirectory.h"

namespace test {

// A program started by a test, with its standard output and error going to
// files of its own. It is killed, if still running, when this goes.
class ChildProcess {
public:
    // Starts `program` (a path, or a name looked up on PATH) with
    // `arguments`, `input` on its standard input, and this process's
    // environment changed by `environment` (an empty value removes a variable).
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& input = "",
                 const std::map<std::string, std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    int pid() const { return pid_; }
    // The exit status once it ended within `timeout`; absent while it runs
    // (or when it ended by a signal).
    std::optional<int> wait(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    void signal(int number);
    // Whether wait() has seen it end (by exiting or by a signal).
    bool ended() const { return ended_; }

    std::string out() const;
    std::string err() const;

    // The full path of `name` on PATH, if it is there and executable.
    static std::optional<std::filesystem::path> find(const std::string& name);

private:
    ScratchDirectory folder_;
    int pid_ = -1;
    // The child's process descriptor, which wait() polls.
    int pidfd_ = -1;
    bool ended_ = false;
    std::optional<int> status_;
};

}  // namespace test
