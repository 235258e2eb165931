#pragma once

#include <functional>
#include <string>

#include "sketchserver/postgres/PgConnectionPool.h"
#include "sketchserver/store/GroupCommit.h"
#include "sketchserver/store/SketchStore.h"

namespace sketchserver {

// The store in a PostgreSQL database, which several server processes may
// share: every rule that must hold across them (a name once, an upvote once
// per user, a sketch's bounds, a user's sessions) is a constraint or a row
// lock in the database, never a process's memory. Each write is one
// transaction at READ COMMITTED: those that check a bound before they write
// first lock the row that bound belongs to (the sketch for its lines and
// comments, the user for their sessions), so two servers writing at once
// take turns there and nowhere else; the rest are single statements whose
// conflicts the constraints settle (ON CONFLICT DO NOTHING). With
// `sharesCommits`, writes that come together share a transaction, each under
// a savepoint (GroupCommit), else each has its own. Reads are
// single statements and see what was committed when they began.
class PostgresSketchStore : public SketchStore {
public:
    // Connects to `uri` and sets up the schema (or brings it up to date)
    // under an advisory lock, so servers starting together do it once.
    // Throws StoreUnavailable when the database does not answer.
    explicit PostgresSketchStore(std::string uri, bool sharesCommits = false);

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
    // Runs `work` on a lent connection; with `transaction`, between BEGIN and
    // COMMIT, run again when the database asks (a deadlock) and once more on
    // a fresh connection when a pooled one turned out to be closed before
    // anything was sent on it.
    template <typename Work>
    auto run(bool transaction, Work work) -> decltype(work(std::declval<PgConnection&>()));

    // Runs `work` as one write of a batch (GroupCommit): its result once the
    // batch is committed.
    template <typename Work>
    auto write(Work work) -> decltype(work(std::declval<PgConnection&>()));

    void setUp();

    PgConnectionPool pool_;
    GroupCommit<PgConnection> commit_;
};

}  // namespace sketchserver
