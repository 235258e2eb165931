/*
 * Starts a program with posix_spawn, its three standard streams tied to files in a scratch folder,
 * and follows it until it ends. Since the output goes to files and not pipes, the child cannot
 * block on a full pipe, and out() and err() can be read while it runs. wait() is where the child
 * is normally reaped; it sets ended_, after which the process id is no longer signalled.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace test {

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// Every changed name is first dropped from the inherited variables, then those with a value are
// added again. With {"A": "1", "B": ""} the child gets A=1 once and no B.
std::vector<std::string> childEnvironment(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        std::string variable(*entry);
        std::string name = variable.substr(0, variable.find('='));
        if (!changes.count(name)) variables.push_back(variable);
    }
    for (const auto& [name, value] : changes)
        if (!value.empty()) variables.push_back(name + "=" + value);
    return variables;
}

}  // namespace

std::optional<std::filesystem::path> ChildProcess::find(const std::string& name) {
    // A name with a slash is taken as a path and returned unchecked, so a wrong one shows only
    // when the spawn fails.
    if (name.find('/') != std::string::npos) return std::filesystem::path(name);
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        auto candidate = std::filesystem::path(folder) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& input, const std::map<std::string, std::string>& environment) {
    const auto executable = find(program);
    // pid_ stays -1, so started() is false and wait() answers nothing at once.
    if (!executable) return;
    const auto inPath = folder_.write("stdin", input);
    const auto outPath = folder_.path() / "stdout", errPath = folder_.path() / "stderr";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> words{executable->string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // argv and envp point into the strings of words and variables, so neither vector may change
    // between here and the spawn. Both arrays must end with a null pointer.
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    auto variables = childEnvironment(environment);
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, executable->c_str(), &files, nullptr, argv.data(), envp.data()) == 0) {
        pid_ = pid;
        // Readable once the child has ended; the child is not reaped until
        // waitpid, so the id cannot be reused before this is open.
        pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    }
    posix_spawn_file_actions_destroy(&files);
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !ended_) {
        // Asked first, so a server can clean up after itself; then made to go.
        kill(pid_, SIGTERM);
        // wait() is also empty when the child ended by a signal, as it may after SIGTERM. ended_
        // tells that from a timeout, so SIGKILL goes only to a child not yet reaped.
        if (!wait(std::chrono::seconds(5)) && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    if (pidfd_ >= 0) close(pidfd_);
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return std::nullopt;
    // A child can be reaped only once, so later calls answer from the stored result.
    if (ended_) return status_;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            ended_ = true;
            // After an end by signal status_ stays absent while ended_ is true.
            if (WIFEXITED(status)) status_ = WEXITSTATUS(status);
            return status_;
        }
        // Rounded up, so that 0.4 ms left still polls for 1 ms and does not count as a timeout.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        // Without a process descriptor (a kernel before 5.3) the state is
        // looked at every 5 ms.
        pollfd ended{pidfd_, POLLIN, 0};
        // poll ignores a negative descriptor, so without one this is just a sleep of at most 5 ms.
        // The cap of 60,000 keeps a long timeout within an int; the loop then polls again.
        poll(&ended, 1, static_cast<int>(std::min<std::int64_t>(left.count(), pidfd_ >= 0 ? 60'000 : 5)));
    }
}

void ChildProcess::signal(int number) {
    // Once reaped, the id may belong to another process, so nothing is sent.
    if (pid_ > 0 && !ended_) kill(pid_, number);
}

std::string ChildProcess::out() const { return readFile(folder_.path() / "stdout"); }
std::string ChildProcess::err() const { return readFile(folder_.path() / "stderr"); }

}  // namespace test
