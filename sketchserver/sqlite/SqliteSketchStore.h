#pragma once

#include <filesystem>
#include <mutex>

#include "sketchserver/sqlite/SqliteConnectionPool.h"
#include "sketchserver/store/GroupCommit.h"
#include "sketchserver/store/SketchStore.h"

namespace sketchserver {

// The store in one SQLite database file (WAL mode). Writes run one at a time
// in this process; with `sharesCommits`, those that come together share a
// transaction and its sync (GroupCommit), else each has its own. Readers
// never wait for them. Only one process may serve from a file.
class SqliteSketchStore : public SketchStore {
public:
    // Opens the database in `file` (which must exist; see DatabaseFile) and
    // sets up its tables when they are not there yet, or brings those of an
    // earlier version up to date.
    explicit SqliteSketchStore(const std::filesystem::path& file, bool sharesCommits = false);

    std::optional<std::int64_t> addUser(const std::string& name, const std::string& passwordHash) override;
    std::optional<Account> findUser(const std::string& name) override;
    bool hasUser(std::int64_t id) override;
    void addSession(const std::string& tokenHash, std::int64_t user, std::int64_t expiresAt, std::int64_t now,
                    std::int64_t maxSessions) override;
    std::optional<std::int64_t> sessionUser(const std::string& tokenHash, std::int64_t now) override;
    std::int64_t addSketch(std::int64_t owner, const std::string& title, bool isPublic) override;
    std::variant<std::int64_t, SketchFull> addLine(std::int64_t sketch, std::int64_t author,
                                                   std::optional<std::int64_t> turn, const Line& line,
                                                   std::int64_t maxLines, std::int64_t maxPoints) override;
    std::optional<bool> maySee(std::int64_t sketch, std::optional<std::int64_t> user) override;
    std::optional<std::int64_t> ownerOf(std::int64_t sketch) override;
    Page<SketchSummary> visibleSketches(std::int64_t user, std::int64_t beforeActivity, std::int64_t limit,
                                        bool drawnByUser) override;
    SketchSummary summary(std::int64_t sketch, std::int64_t user) override;
    std::int64_t startTurn(std::int64_t sketch, std::int64_t author) override;
    bool isTurnOf(std::int64_t turn, std::int64_t sketch, std::int64_t author) override;
    std::vector<Comment> comments(std::int64_t sketch) override;
    std::optional<std::int64_t> addComment(std::int64_t sketch, std::int64_t author, const std::string& text,
                                           std::int64_t maxComments) override;
    std::int64_t upvote(std::int64_t sketch, std::int64_t user) override;
    Page<User> otherUsers(std::int64_t user, std::int64_t afterId, std::int64_t limit) override;
    void invite(std::int64_t sketch, std::int64_t from, std::int64_t to) override;
    std::vector<Invitation> invitations(std::int64_t user, std::int64_t limit) override;
    Page<StoredLine> lines(std::int64_t sketch, std::int64_t afterId, std::int64_t limit,
                           std::size_t pageBytes) override;

private:
    void setUp();
    bool exists(const char* sql, std::int64_t id);

    SqliteConnectionPool pool_;
    std::mutex writeMutex_;
    // Every write's, under writeMutex_: one connection keeps its page cache
    // and its statements, where a connection from the pool would find its
    // cache stale after another's write and prepare its statements anew.
    SqliteConnection writer_;
    GroupCommit<SqliteConnection> commit_;
};

}  // namespace sketchserver
