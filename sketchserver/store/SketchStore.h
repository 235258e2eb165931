#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace sketchserver {

// The database cannot be reached now (it is down, restarting, or the
// connection to it broke): the request may succeed later.
class StoreUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The accounts, their sessions, sketches with their turns, lines, comments,
// upvotes and invitations, in one database: SQLite (SqliteSketchStore) or
// PostgreSQL (PostgresSketchStore), each with the SQL of its own. Thread-safe:
// each call borrows a connection of its own and each write is one
// transaction. Sketches and lines are never deleted, so an id once seen
// stays valid. A database that cannot be reached throws StoreUnavailable;
// other database errors throw std::runtime_error.
class SketchStore {
public:
    virtual ~SketchStore() = default;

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
        std::int64_t author = 0;
        std::optional<std::int64_t> turn;
        std::string color;
        double width = 0;
        std::string points;
    };
    // A sketch as a feed row shows it, for one user.
    struct SketchSummary {
        std::int64_t id = 0;
        std::string title;
        std::string owner;
        bool isPublic = true;
        std::int64_t artists = 0;
        std::int64_t lines = 0;
        std::int64_t upvotes = 0;
        std::int64_t comments = 0;
        bool upvotedByUser = false;
        std::int64_t activity = 0;  // larger: a more recent turn
    };
    struct Comment {
        std::int64_t id = 0;
        std::string author;
        std::string text;
    };
    struct User {
        std::int64_t id = 0;
        std::string name;
    };
    struct Invitation {
        std::int64_t sketch = 0;
        std::string title;
        std::string from;
    };
    // Records in their order, and whether more follow the last of them.
    template <typename Record>
    struct Page {
        std::vector<Record> records;
        bool more = false;
    };
    // Why addLine refused a line: the sketch would hold more lines, or more
    // points, than it may.
    enum class SketchFull { Lines, Points };

    // The new account's id; nothing when the name is taken already.
    virtual std::optional<std::int64_t> addUser(const std::string& name, const std::string& passwordHash) = 0;
    virtual std::optional<Account> findUser(const std::string& name) = 0;
    virtual bool hasUser(std::int64_t id) = 0;

    // Keeps a session for `user` until `expiresAt` (seconds since the epoch),
    // and forgets the sessions that have ended by `now`, and the user's
    // oldest past `maxSessions`.
    virtual void addSession(const std::string& tokenHash, std::int64_t user, std::int64_t expiresAt, std::int64_t now,
                            std::int64_t maxSessions) = 0;
    // The user of a session that has not ended by `now`.
    virtual std::optional<std::int64_t> sessionUser(const std::string& tokenHash, std::int64_t now) = 0;

    // The owner and the author must exist.
    virtual std::int64_t addSketch(std::int64_t owner, const std::string& title, bool isPublic) = 0;
    // The new line's id, unless the sketch would then hold more than
    // `maxLines` lines or `maxPoints` points. A turn, when given, must be the
    // author's on this sketch (isTurnOf).
    virtual std::variant<std::int64_t, SketchFull> addLine(std::int64_t sketch, std::int64_t author,
                                                           std::optional<std::int64_t> turn, const Line& line,
                                                           std::int64_t maxLines, std::int64_t maxPoints) = 0;

    // Whether the user (nobody: a reader without a session) may see the
    // sketch, and so draw, comment and upvote on it: it is public, theirs,
    // or they are invited to it. Nothing when there is no such sketch.
    virtual std::optional<bool> maySee(std::int64_t sketch, std::optional<std::int64_t> user) = 0;
    virtual std::optional<std::int64_t> ownerOf(std::int64_t sketch) = 0;
    // The sketches the user may see, most recent activity first, those with
    // activity below `beforeActivity` (0: from the most recent); with
    // `drawnByUser`, only those the user drew a line in.
    virtual Page<SketchSummary> visibleSketches(std::int64_t user, std::int64_t beforeActivity, std::int64_t limit,
                                                bool drawnByUser) = 0;
    virtual SketchSummary summary(std::int64_t sketch, std::int64_t user) = 0;

    // A turn begun by the author on the sketch: its id; the sketch comes
    // first in the feed.
    virtual std::int64_t startTurn(std::int64_t sketch, std::int64_t author) = 0;
    virtual bool isTurnOf(std::int64_t turn, std::int64_t sketch, std::int64_t author) = 0;

    // In the order written.
    virtual std::vector<Comment> comments(std::int64_t sketch) = 0;
    // The new comment's id, unless the sketch holds `maxComments` already.
    virtual std::optional<std::int64_t> addComment(std::int64_t sketch, std::int64_t author, const std::string& text,
                                                   std::int64_t maxComments) = 0;
    // Counts the user's upvote once, however often given: the upvotes then.
    virtual std::int64_t upvote(std::int64_t sketch, std::int64_t user) = 0;

    // Every user but `user`, by id, after `afterId`.
    virtual Page<User> otherUsers(std::int64_t user, std::int64_t afterId, std::int64_t limit) = 0;
    // Invites `to` to the sketch; once, however often asked.
    virtual void invite(std::int64_t sketch, std::int64_t from, std::int64_t to) = 0;
    // The invitations to the user, the latest first.
    virtual std::vector<Invitation> invitations(std::int64_t user, std::int64_t limit) = 0;
    // The sketch's lines after the line `afterId` (0: from the first), in the
    // order they were added: at most `limit`, and no more once their points
    // would pass `pageBytes` (but at least one).
    virtual Page<StoredLine> lines(std::int64_t sketch, std::int64_t afterId, std::int64_t limit,
                                   std::size_t pageBytes) = 0;
};

}  // namespace sketchserver
