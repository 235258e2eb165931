#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sketchserver/ConnectionPool.h"

namespace sketchserver {

// The accounts, sketches and lines, in one SQLite database (WAL mode).
// Thread-safe: each call borrows a connection of its own. Writes run one at a
// time in this process, each in its own transaction; readers never wait for
// them. Nothing is ever deleted, so an id once seen stays valid. Database
// errors throw std::runtime_error.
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
    };

    // Opens the database in `file` (which must exist; see DatabaseFile) and
    // sets up its tables when they are not there yet.
    explicit SketchStore(const std::filesystem::path& file);

    // The new account's id; nothing when the name is taken already.
    std::optional<std::int64_t> addUser(const std::string& name, const std::string& passwordHash);
    std::optional<Account> findUser(const std::string& name);
    bool hasUser(std::int64_t id);
    bool hasSketch(std::int64_t id);

    // The owner and the author must exist.
    std::int64_t addSketch(std::int64_t owner, const std::string& title);
    std::int64_t addLine(std::int64_t sketch, std::int64_t author, const Line& line);
    // In the order they were added.
    std::vector<Line> lines(std::int64_t sketch);

private:
    void setUp();
    bool exists(const char* sql, std::int64_t id);

    ConnectionPool pool_;
    std::mutex writeMutex_;
};

}  // namespace sketchserver
