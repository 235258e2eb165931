#include "sketchserver/LineWriters.h"

#include <chrono>

#include "sketchserver/FormClient.h"

namespace test {

LineWriters::LineWriters(const std::string& baseAddress, const std::string& cookie, std::int64_t user,
                         std::int64_t sketch, int threads)
    : running_(threads) {
    for (int thread = 0; thread < threads; ++thread)
        threads_.emplace_back([=, this] { write(baseAddress, cookie, user, sketch, thread); });
}

LineWriters::~LineWriters() {
    // The flag is read between requests, so one under way is still completed.
    leaving_ = true;
    finish();
}

void LineWriters::write(const std::string& baseAddress, const std::string& cookie, std::int64_t user,
                        std::int64_t sketch, int thread) {
    FormClient client(baseAddress);
    client.setCookie(cookie);
    for (int line = 0; !leaving_; ++line) {
        const std::string color = "writer " + std::to_string(thread) + " line " + std::to_string(line);
        const ServerReply reply = client.post("/data/add_line", {{"user_id", std::to_string(user)},
                                                                 {"sketch_id", std::to_string(sketch)},
                                                                 {"color", color},
                                                                 {"width", "2.5"},
                                                                 {"points", "[[1,2],[3,4],[5,6]]"}});
        if (!reply.succeeded()) break;
        {
            std::lock_guard lock(mutex_);
            lines_[reply.json["line_id"].get<std::int64_t>()] = color;
        }
        acknowledged_.notify_all();
    }
    {
        std::lock_guard lock(mutex_);
        --running_;
    }
    acknowledged_.notify_all();
}

bool LineWriters::waitForAcknowledged(std::size_t count) {
    std::unique_lock lock(mutex_);
    return acknowledged_.wait_for(lock, std::chrono::seconds(60), [&] {
        // The wait also ends when no writer is left, hence the second look at the size below.
        return lines_.size() >= count || running_ == 0;
    }) && lines_.size() >= count;
}

std::map<std::int64_t, std::string> LineWriters::finish() {
    for (auto& thread : threads_)
        if (thread.joinable()) thread.join();
    std::lock_guard lock(mutex_);
    return lines_;
}

}  // namespace test
