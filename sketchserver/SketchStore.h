#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "sketchserver/ConnectionPool.h"

namespace sketchserver {

// The accounts, their sessions, sketches and lines, in one SQLite database
// (WAL mode). Thread-safe: each call borrows a connection of its own. Writes
// run one at a time in this process, each in its own transaction; readers
// never wait for them. Sketches and lines are never deleted, so an id once
// seen stays valid. Database errors throw std::runtime_error.
class SketchStore {
public:
    struct Account {
        std::int64_t id = 0;
        std::string passwordHash;
    };
    struct Line {
        std::string color;
        double width = 0;
        std::string points;  // JSON text, as given to addLine
        std::int64_t pointCount = 0;
    };
    struct StoredLine {
        std::int64_t id = 0;
        std::string color;
        double width = 0;
        std::string points;
    };
    struct LinesPage {
        std::vector<StoredLine> lines;
        bool more = false;  // lines after the page's last
    };
    // Why addLine refused a line: the sketch would hold more lines, or more
    // points, than it may.
    enum class SketchFull { Lines, Points };

    // Opens the database in `file` (which must exist; see DatabaseFile) and
    // sets up its tables when they are not there yet, or brings those of an
    // earlier version up to date.
    explicit SketchStore(const std::filesystem::path& file);

    // The new account's id; nothing when the name is taken already.
    std::optional<std::int64_t> addUser(const std::string& name, const std::string& passwordHash);
    std::optional<Account> findUser(const std::string& name);
    bool hasUser(std::int64_t id);
    bool hasSketch(std::int64_t id);

    // Keeps a session for `user` until `expiresAt` (seconds since the epoch),
    // and forgets the sessions that have ended by `now`.
    void addSession(const std::string& tokenHash, std::int64_t user, std::int64_t expiresAt, std::int64_t now);
    // The user of a session that has not ended by `now`.
    std::optional<std::int64_t> sessionUser(const std::string& tokenHash, std::int64_t now);

    // The owner and the author must exist.
    std::int64_t addSketch(std::int64_t owner, const std::string& title);
    // The new line's id, unless the sketch would then hold more than
    // `maxLines` lines or `maxPoints` points.
    std::variant<std::int64_t, SketchFull> addLine(std::int64_t sketch, std::int64_t author, const Line& line,
                                                   std::int64_t maxLines, std::int64_t maxPoints);
    // The sketch's lines after the line `afterId` (0: from the first), in the
    // order they were added: at most `limit`, and no more once their points
    // would pass `pageBytes` (but at least one).
    LinesPage lines(std::int64_t sketch, std::int64_t afterId, std::int64_t limit, std::size_t pageBytes);

private:
    void setUp();
    bool exists(const char* sql, std::int64_t id);

    ConnectionPool pool_;
    std::mutex writeMutex_;
};

}  // namespace sketchserver
