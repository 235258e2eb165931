#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

// Client threads adding lines to one sketch with one session cookie, as fast
// as they can, until the server stops answering: each thread ends at its
// first failed request (or when this goes). The lines acknowledged (a line_id came back) are kept with their colours, each
// of which names its thread and its place.
class LineWriters {
public:
    LineWriters(const std::string& baseAddress, const std::string& cookie, std::int64_t user, std::int64_t sketch,
                int threads);
    ~LineWriters();
    LineWriters(const LineWriters&) = delete;
    LineWriters& operator=(const LineWriters&) = delete;

    // Waits up to 60 s for `count` acknowledgements in all; false when they
    // did not come (the writers all failed first, or were too slow).
    bool waitForAcknowledged(std::size_t count);
    // Waits for the threads to end, then answers every acknowledged line:
    // line_id -> colour.
    std::map<std::int64_t, std::string> finish();

private:
    void write(const std::string& baseAddress, const std::string& cookie, std::int64_t user, std::int64_t sketch,
               int thread);

    std::mutex mutex_;
    std::condition_variable acknowledged_;
    std::map<std::int64_t, std::string> lines_;
    int running_ = 0;
    std::atomic<bool> leaving_{false};
    std::vector<std::thread> threads_;
};

}  // namespace test
