/*
 * Keeps accounts, sessions, sketches and what users add to them as SQLite rows. The constructor
 * first brings the tables to the current version; after that a call takes one of two paths. A read
 * borrows a pooled connection, steps a query and copies the columns out before the connection goes
 * back. A write hands a body to commit_, which runs it on writer_ in a transaction under
 * writeMutex_; a result is left in a local that the method then returns. Bounds and duplicates are
 * thus checked in the same transaction as the insert they guard.
 */
#include "sketchserver/sqlite/SqliteSketchStore.h"

#include <stdexcept>

#include "sketchserver/sqlite/SqliteTransaction.h"

namespace sketchserver {

namespace {

// The writes one transaction holds at most.
constexpr std::size_t kMaxBatchWrites = 64;

// The version kSchema sets last.
constexpr std::int64_t kSchemaVersion = 3;

// Runs at every start, so each statement has to cope with tables that already exist. IF NOT EXISTS
// leaves such a table as it is: a column added here reaches an older file only through an ALTER
// TABLE in an upgrade step. The user_version at the end has to equal kSchemaVersion; were it 4
// while the constant stayed 3, the next start would throw in setUp.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS users (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS sketches (
    id INTEGER PRIMARY KEY,
    owner_id INTEGER NOT NULL REFERENCES users(id),
    title TEXT NOT NULL,
    line_count INTEGER NOT NULL DEFAULT 0,
    point_count INTEGER NOT NULL DEFAULT 0,
    public INTEGER NOT NULL DEFAULT 1,
    activity INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS sketches_by_activity ON sketches(activity);
CREATE TABLE IF NOT EXISTS turns (
    id INTEGER PRIMARY KEY,
    sketch_id INTEGER NOT NULL REFERENCES sketches(id),
    author_id INTEGER NOT NULL REFERENCES users(id)
);
CREATE TABLE IF NOT EXISTS lines (
    id INTEGER PRIMARY KEY,
    sketch_id INTEGER NOT NULL REFERENCES sketches(id),
    author_id INTEGER NOT NULL REFERENCES users(id),
    color TEXT NOT NULL,
    width REAL NOT NULL,
    points TEXT NOT NULL,
    turn_id INTEGER REFERENCES turns(id)
);
CREATE INDEX IF NOT EXISTS lines_by_sketch ON lines(sketch_id, id);
CREATE TABLE IF NOT EXISTS artists (
    sketch_id INTEGER NOT NULL REFERENCES sketches(id),
    user_id INTEGER NOT NULL REFERENCES users(id),
    PRIMARY KEY (sketch_id, user_id)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS comments (
    id INTEGER PRIMARY KEY,
    sketch_id INTEGER NOT NULL REFERENCES sketches(id),
    author_id INTEGER NOT NULL REFERENCES users(id),
    text TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS comments_by_sketch ON comments(sketch_id, id);
CREATE TABLE IF NOT EXISTS upvotes (
    sketch_id INTEGER NOT NULL REFERENCES sketches(id),
    user_id INTEGER NOT NULL REFERENCES users(id),
    PRIMARY KEY (sketch_id, user_id)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS invites (
    id INTEGER PRIMARY KEY,
    sketch_id INTEGER NOT NULL REFERENCES sketches(id),
    from_id INTEGER NOT NULL REFERENCES users(id),
    to_id INTEGER NOT NULL REFERENCES users(id),
    UNIQUE (to_id, sketch_id)
);
CREATE TABLE IF NOT EXISTS sessions (
    token_hash TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id),
    expires_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_by_user ON sessions(user_id);
CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions(expires_at);
PRAGMA user_version = 3;
)";

// Version 1 kept no counts on a sketch; they are counted from its lines.
constexpr const char* kFromVersion1 = R"(
ALTER TABLE sketches ADD COLUMN line_count INTEGER NOT NULL DEFAULT 0;
ALTER TABLE sketches ADD COLUMN point_count INTEGER NOT NULL DEFAULT 0;
UPDATE sketches SET
    line_count = (SELECT COUNT(*) FROM lines WHERE sketch_id = sketches.id),
    point_count = (SELECT COALESCE(SUM(json_array_length(points)), 0) FROM lines WHERE sketch_id = sketches.id);
)";

// Version 2 had no turns, no sharing rules and no social records: every
// sketch was public, its activity is its age, and its artists are counted
// from its lines. The new tables come with kSchema.
constexpr const char* kFromVersion2 = R"(
ALTER TABLE sketches ADD COLUMN public INTEGER NOT NULL DEFAULT 1;
ALTER TABLE sketches ADD COLUMN activity INTEGER NOT NULL DEFAULT 0;
UPDATE sketches SET activity = id;
ALTER TABLE lines ADD COLUMN turn_id INTEGER REFERENCES turns(id);
)";
// And once kSchema has made the artists' table.
constexpr const char* kArtistsFromVersion2 = R"(
INSERT INTO artists (sketch_id, user_id) SELECT DISTINCT sketch_id, author_id FROM lines;
)";

// The next value of the activity order: a sketch made or a turn begun
// comes first in the feed.
constexpr const char* kNextActivity = "(SELECT COALESCE(MAX(activity), 0) + 1 FROM sketches)";

}  // namespace

// The callback given to commit_ uses writeMutex_ and writer_, which the class declares before
// commit_ so that they are built first and destroyed last. setUp runs at the end, before a caller
// can reach the tables.
SqliteSketchStore::SqliteSketchStore(const std::filesystem::path& file, bool sharesCommits)
    : pool_(file),
      writer_(file),
      commit_(
          {.shared = sharesCommits, .maxWrites = kMaxBatchWrites, .maxRunning = 1},
          [this](const std::function<void(SqliteConnection&)>& body) {
              // writer_ can hold one transaction at a time. The lock is declared first and so
              // released last, after the transaction object is gone.
              std::lock_guard lock(writeMutex_);
              SqliteTransaction transaction(writer_);
              body(writer_);
              // Reached only when the body returns; an exception from it skips the commit.
              transaction.commit();
          },
          // An error that ended the transaction itself (a full disk, an
          // I/O error) ends the batch there: its ROLLBACK TO fails.
          [](const std::exception_ptr&) { return false; }) {
    setUp();
}

// A version 1 file runs through kFromVersion1, kFromVersion2, kSchema and kArtistsFromVersion2, a
// version 2 file through the same without the first, and a new file (user_version 0) or a current
// one through kSchema alone. The steps and the new version number share one transaction, so an
// interrupted upgrade leaves the old version in place and the next start begins again from there.
void SqliteSketchStore::setUp() {
    auto connection = pool_.acquire();
    // WAL is a property of the file: set once, every later connection uses it.
    connection->execute("PRAGMA journal_mode = WAL");
    std::lock_guard lock(writeMutex_);
    // Begun after the journal mode is set, because SQLite cannot switch to WAL inside a
    // transaction.
    SqliteTransaction transaction(*connection);
    const std::int64_t version = connection->prepare("PRAGMA user_version").singleInteger();
    // Thrown before any table is touched, and out of the constructor, so no store exists on tables
    // of an unknown shape.
    if (version > kSchemaVersion) throw std::runtime_error("the database was made by a newer tenlines-server");
    // The counts must be right from here on: addLine only adds to them and does not recount the
    // lines.
    if (version == 1) connection->execute(kFromVersion1);
    // A version 1 file has just reached the shape of version 2, so it needs the next step as well.
    const bool fromVersion2 = version == 1 || version == 2;
    if (fromVersion2) connection->execute(kFromVersion2);
    // Follows the ALTERs because its index on sketches(activity) needs the column that
    // kFromVersion2 adds.
    connection->execute(kSchema);
    // Done once per file: addLine keeps the table current afterwards, and repeating this plain
    // INSERT would violate the primary key.
    if (fromVersion2) connection->execute(kArtistsFromVersion2);
    transaction.commit();
}

// Answers nothing when the name is taken. Lookup and insert share a write transaction, so no other
// write can claim the name in between; without the lookup, the UNIQUE on name would turn a
// duplicate into an exception.
std::optional<std::int64_t> SqliteSketchStore::addUser(const std::string& name, const std::string& passwordHash) {
    std::optional<std::int64_t> id;
    commit_.run([&](SqliteConnection& connection) {
        // Reset inside the body, so that if it runs more than once, an id from an earlier run
        // cannot pass for this one's result.
        id = std::nullopt;
        if (connection.prepare("SELECT 1 FROM users WHERE name = ?1").bindText(1, name).step()) return;
        id = connection.prepare("INSERT INTO users (name, password_hash) VALUES (?1, ?2) RETURNING id")
                 .bindText(1, name)
                 .bindText(2, passwordHash)
                 .singleInteger();
    });
    return id;
}

std::optional<SketchStore::Account> SqliteSketchStore::findUser(const std::string& name) {
    // The order of declaration matters in the reads: query is destroyed before connection, so its
    // statement is reset and back in the cache before the connection can be lent to another
    // thread.
    auto connection = pool_.acquire();
    auto query = connection->prepare("SELECT id, password_hash FROM users WHERE name = ?1");
    if (!query.bindText(1, name).step()) return std::nullopt;
    return Account{query.integer(0), query.text(1)};
}

bool SqliteSketchStore::hasUser(std::int64_t id) { return exists("SELECT 1 FROM users WHERE id = ?1", id); }

// `sql` must take the id as its one parameter, ?1. Only whether a row comes counts, not what is in
// it.
bool SqliteSketchStore::exists(const char* sql, std::int64_t id) {
    auto connection = pool_.acquire();
    return connection->prepare(sql).bindInteger(1, id).step();
}

// Bounds a user's sessions by dropping the oldest. With maxSessions 3 and sessions A, B and C
// already there, adding D keeps D and the latest two others, C and B, and deletes A. maxSessions
// must be at least 1: 0 would give LIMIT -1, which SQLite reads as no limit.
void SqliteSketchStore::addSession(const std::string& tokenHash, std::int64_t user, std::int64_t expiresAt,
                                   std::int64_t now, std::int64_t maxSessions) {
    commit_.run([&](SqliteConnection& connection) {
        // Clears the expired sessions of all users, not just this one, and does so before the
        // bound is applied, so that they take no place in it.
        connection.prepare("DELETE FROM sessions WHERE expires_at <= ?1").bindInteger(1, now).step();
        connection.prepare("INSERT INTO sessions (token_hash, user_id, expires_at) VALUES (?1, ?2, ?3)")
            .bindText(1, tokenHash)
            .bindInteger(2, user)
            .bindInteger(3, expiresAt)
            .step();
        // The new one and the latest others, up to the bound.
        connection
            .prepare(
                "DELETE FROM sessions WHERE user_id = ?1 AND token_hash <> ?2 AND token_hash NOT IN "
                "(SELECT token_hash FROM sessions WHERE user_id = ?1 AND token_hash <> ?2 "
                "ORDER BY rowid DESC LIMIT ?3)")
            .bindInteger(1, user)
            .bindText(2, tokenHash)
            .bindInteger(3, maxSessions - 1)
            .step();
    });
}

std::optional<std::int64_t> SqliteSketchStore::sessionUser(const std::string& tokenHash, std::int64_t now) {
    auto connection = pool_.acquire();
    // The expiry moment itself no longer counts: a session with expires_at 100 is found at 99 but
    // not at 100, which matches the `<=` of the delete in addSession.
    auto query = connection->prepare("SELECT user_id FROM sessions WHERE token_hash = ?1 AND expires_at > ?2");
    if (!query.bindText(1, tokenHash).bindInteger(2, now).step()) return std::nullopt;
    return query.integer(0);
}

// The new sketch takes the highest activity plus one: 1 in an empty table, 8 when the highest is
// 7. Writes run one at a time, so two sketches cannot be given the same value.
std::int64_t SqliteSketchStore::addSketch(std::int64_t owner, const std::string& title, bool isPublic) {
    std::int64_t id = 0;
    commit_.run([&](SqliteConnection& connection) {
        // The joined text is the same at each call, so the statement cache, which goes by text,
        // can find it again.
        const std::string insert =
            std::string("INSERT INTO sketches (owner_id, title, public, activity) VALUES (?1, ?2, ?3, ") +
            kNextActivity + ") RETURNING id";
        id = connection.prepare(insert.c_str())
                 .bindInteger(1, owner)
                 .bindText(2, title)
                 .bindInteger(3, isPublic ? 1 : 0)
                 .singleInteger();
    });
    return id;
}

// Stores a line and updates the sketch's counts and artists in the same transaction, so they stay
// in step with the lines. A full sketch is an ordinary answer and leaves everything unchanged; a
// missing sketch throws.
std::variant<std::int64_t, SketchStore::SketchFull> SqliteSketchStore::addLine(std::int64_t sketch, std::int64_t author,
                                                                               std::optional<std::int64_t> turn,
                                                                               const Line& line, std::int64_t maxLines,
                                                                               std::int64_t maxPoints) {
    std::variant<std::int64_t, SketchFull> added;
    commit_.run([&](SqliteConnection& connection) {
        auto counts = connection.prepare("SELECT line_count, point_count FROM sketches WHERE id = ?1");
        if (!counts.bindInteger(1, sketch).step()) throw std::runtime_error("no such sketch");
        // The bound is inclusive: with maxLines 100, a sketch of 99 lines takes one more and a
        // sketch of 100 answers Lines. This is tested first, so a sketch at both bounds reports
        // Lines.
        if (counts.integer(0) + 1 > maxLines) {
            added = SketchFull::Lines;
            return;
        }
        // Counts the new line's points before they are stored: with 4990 held and a maximum of
        // 5000, a line of 10 fits and one of 11 is refused. pointCount is taken from the caller
        // and not compared with the points text.
        if (counts.integer(1) + line.pointCount > maxPoints) {
            added = SketchFull::Points;
            return;
        }
        auto insert = connection.prepare(
            "INSERT INTO lines (sketch_id, author_id, color, width, points, turn_id) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6) RETURNING id");
        insert.bindInteger(1, sketch)
            .bindInteger(2, author)
            .bindText(3, line.color)
            .bindReal(4, line.width)
            .bindText(5, line.points);
        // Left unbound, the parameter is NULL, since a reused statement comes from the cache with
        // its bindings cleared. The line then belongs to no turn.
        if (turn) insert.bindInteger(6, *turn);
        added = insert.singleInteger();
        connection
            .prepare("UPDATE sketches SET line_count = line_count + 1, point_count = point_count + ?2 WHERE id = ?1")
            .bindInteger(1, sketch)
            .bindInteger(2, line.pointCount)
            .step();
        // An author's second line on a sketch meets the primary key and is ignored, so each artist
        // is counted once.
        connection.prepare("INSERT OR IGNORE INTO artists (sketch_id, user_id) VALUES (?1, ?2)")
            .bindInteger(1, sketch)
            .bindInteger(2, author)
            .step();
    });
    return added;
}

// Three answers: nothing when the sketch does not exist, otherwise whether the user may see it,
// being public, their own or one they are invited to.
std::optional<bool> SqliteSketchStore::maySee(std::int64_t sketch, std::optional<std::int64_t> user) {
    auto connection = pool_.acquire();
    auto query = connection->prepare(
        "SELECT public = 1 OR owner_id = ?2 OR EXISTS (SELECT 1 FROM invites WHERE to_id = ?2 AND sketch_id = ?1) "
        "FROM sketches WHERE id = ?1");
    // No user: an id no account has.
    if (!query.bindInteger(1, sketch).bindInteger(2, user.value_or(0)).step()) return std::nullopt;
    return query.integer(0) != 0;
}

std::optional<std::int64_t> SqliteSketchStore::ownerOf(std::int64_t sketch) {
    auto connection = pool_.acquire();
    auto query = connection->prepare("SELECT owner_id FROM sketches WHERE id = ?1");
    if (!query.bindInteger(1, sketch).step()) return std::nullopt;
    return query.integer(0);
}

namespace {

// The columns of a SketchSummary, for the user ?1, from sketches s joined
// with their owners u.
constexpr const char* kSummaryColumns =
    "s.id, s.title, u.name, s.public, "
    "(SELECT COUNT(*) FROM artists WHERE sketch_id = s.id), s.line_count, "
    "(SELECT COUNT(*) FROM upvotes WHERE sketch_id = s.id), "
    "(SELECT COUNT(*) FROM comments WHERE sketch_id = s.id), "
    "EXISTS (SELECT 1 FROM upvotes WHERE sketch_id = s.id AND user_id = ?1), s.activity "
    "FROM sketches s JOIN users u ON u.id = s.owner_id ";

// Reads by position, so the numbers must follow the order of kSummaryColumns; a column put in the
// middle there shifts all those after it here.
SketchStore::SketchSummary summaryOf(const SqliteStatement& row) {
    SketchStore::SketchSummary sketch;
    sketch.id = row.integer(0);
    sketch.title = row.text(1);
    sketch.owner = row.text(2);
    sketch.isPublic = row.integer(3) != 0;
    sketch.artists = row.integer(4);
    sketch.lines = row.integer(5);
    sketch.upvotes = row.integer(6);
    sketch.comments = row.integer(7);
    sketch.upvotedByUser = row.integer(8) != 0;
    sketch.activity = row.integer(9);
    return sketch;
}

// The rows of a query that was asked for one row past `limit`, each read
// into a record: that last row only tells that more follow.
template <typename Record, typename Read>
SketchStore::Page<Record> pageOf(SqliteStatement& query, std::int64_t limit, Read read) {
    SketchStore::Page<Record> page;
    while (query.step()) {
        // Tested before the row is read. With limit 2 and three rows, the first two become records
        // and the third only sets `more`; with exactly two rows the loop ends by itself and `more`
        // is not set.
        if (static_cast<std::int64_t>(page.records.size()) == limit) {
            page.more = true;
            break;
        }
        page.records.push_back(read(query));
    }
    return page;
}

}  // namespace

// Latest activity first. For the next page the caller passes the activity of the last sketch it
// received as beforeActivity; 0 starts at the top, which works because activities are given out
// from 1. As they are distinct, the strict `<` skips no sketch that shares a value with the last
// one.
SketchStore::Page<SketchStore::SketchSummary> SqliteSketchStore::visibleSketches(std::int64_t user,
                                                                                 std::int64_t beforeActivity,
                                                                                 std::int64_t limit, bool drawnByUser) {
    auto connection = pool_.acquire();
    const std::string sql = std::string("SELECT ") + kSummaryColumns +
                            "WHERE (s.public = 1 OR s.owner_id = ?1 OR "
                            "EXISTS (SELECT 1 FROM invites WHERE to_id = ?1 AND sketch_id = s.id)) "
                            "AND (?2 = 0 OR s.activity < ?2) "
                            "AND (?4 = 0 OR EXISTS (SELECT 1 FROM artists WHERE sketch_id = s.id AND user_id = ?1)) "
                            "ORDER BY s.activity DESC LIMIT ?3";
    auto query = connection->prepare(sql.c_str());
    // One row more than the page holds, as pageOf expects: a limit of 20 asks for 21. drawnByUser
    // is bound as 0 or 1, and 0 switches its condition off.
    query.bindInteger(1, user).bindInteger(2, beforeActivity).bindInteger(3, limit + 1).bindInteger(4, drawnByUser);
    return pageOf<SketchSummary>(query, limit, summaryOf);
}

// Does not test whether the user may see the sketch, unlike visibleSketches; `user` only decides
// upvotedByUser. A caller that needs the test has maySee.
SketchStore::SketchSummary SqliteSketchStore::summary(std::int64_t sketch, std::int64_t user) {
    auto connection = pool_.acquire();
    const std::string sql = std::string("SELECT ") + kSummaryColumns + "WHERE s.id = ?2";
    auto query = connection->prepare(sql.c_str());
    if (!query.bindInteger(1, user).bindInteger(2, sketch).step()) throw std::runtime_error("no such sketch");
    return summaryOf(query);
}

// Records the turn and moves the sketch to the top of the feed in one transaction. The activity
// rises even if the sketch is already first, say from 7 to 8.
std::int64_t SqliteSketchStore::startTurn(std::int64_t sketch, std::int64_t author) {
    std::int64_t id = 0;
    commit_.run([&](SqliteConnection& connection) {
        id = connection.prepare("INSERT INTO turns (sketch_id, author_id) VALUES (?1, ?2) RETURNING id")
                 .bindInteger(1, sketch)
                 .bindInteger(2, author)
                 .singleInteger();
        const std::string update = std::string("UPDATE sketches SET activity = ") + kNextActivity + " WHERE id = ?1";
        connection.prepare(update.c_str()).bindInteger(1, sketch).step();
    });
    return id;
}

// All three must match, so a turn of another author or on another sketch is answered with false,
// just like an unknown id.
bool SqliteSketchStore::isTurnOf(std::int64_t turn, std::int64_t sketch, std::int64_t author) {
    auto connection = pool_.acquire();
    return connection->prepare("SELECT 1 FROM turns WHERE id = ?1 AND sketch_id = ?2 AND author_id = ?3")
        .bindInteger(1, turn)
        .bindInteger(2, sketch)
        .bindInteger(3, author)
        .step();
}

std::vector<SketchStore::Comment> SqliteSketchStore::comments(std::int64_t sketch) {
    auto connection = pool_.acquire();
    auto query = connection->prepare(
        "SELECT c.id, u.name, c.text FROM comments c JOIN users u ON u.id = c.author_id "
        "WHERE c.sketch_id = ?1 ORDER BY c.id");
    // Ids grow with each insert, so ordering by id gives the oldest comment first.
    query.bindInteger(1, sketch);
    std::vector<Comment> found;
    while (query.step()) found.push_back(Comment{query.integer(0), query.text(1), query.text(2)});
    return found;
}

std::optional<std::int64_t> SqliteSketchStore::addComment(std::int64_t sketch, std::int64_t author,
                                                          const std::string& text, std::int64_t maxComments) {
    std::optional<std::int64_t> id;
    commit_.run([&](SqliteConnection& connection) {
        id = std::nullopt;
        // Counted in the insert's own transaction, so two comments arriving together cannot both
        // take the last place. With maxComments 500, a sketch holding 499 accepts one and a sketch
        // holding 500 answers nothing.
        const std::int64_t held = connection.prepare("SELECT COUNT(*) FROM comments WHERE sketch_id = ?1")
                                      .bindInteger(1, sketch)
                                      .singleInteger();
        if (held >= maxComments) return;
        id = connection.prepare("INSERT INTO comments (sketch_id, author_id, text) VALUES (?1, ?2, ?3) RETURNING id")
                 .bindInteger(1, sketch)
                 .bindInteger(2, author)
                 .bindText(3, text)
                 .singleInteger();
    });
    return id;
}

// Repeating an upvote changes nothing: the primary key makes the second insert a no-op and the
// same count comes back. The count is read after the insert, so it includes this user's vote.
std::int64_t SqliteSketchStore::upvote(std::int64_t sketch, std::int64_t user) {
    std::int64_t count = 0;
    commit_.run([&](SqliteConnection& connection) {
        connection.prepare("INSERT OR IGNORE INTO upvotes (sketch_id, user_id) VALUES (?1, ?2)")
            .bindInteger(1, sketch)
            .bindInteger(2, user)
            .step();
        count = connection.prepare("SELECT COUNT(*) FROM upvotes WHERE sketch_id = ?1")
                    .bindInteger(1, sketch)
                    .singleInteger();
    });
    return count;
}

// Pages by id rather than by offset, so users added between two calls do not shift the pages. With
// users 1 to 4, user 2, afterId 1 and limit 1, the query yields 3 and 4; the page holds 3 and
// `more` is set.
SketchStore::Page<SketchStore::User> SqliteSketchStore::otherUsers(std::int64_t user, std::int64_t afterId,
                                                                   std::int64_t limit) {
    auto connection = pool_.acquire();
    auto query = connection->prepare("SELECT id, name FROM users WHERE id <> ?1 AND id > ?2 ORDER BY id LIMIT ?3");
    query.bindInteger(1, user).bindInteger(2, afterId).bindInteger(3, limit + 1);
    return pageOf<User>(query, limit, [](const SqliteStatement& row) { return User{row.integer(0), row.text(1)}; });
}

void SqliteSketchStore::invite(std::int64_t sketch, std::int64_t from, std::int64_t to) {
    commit_.run([&](SqliteConnection& connection) {
        // A user has at most one invitation to a sketch. A second one, even from someone else, is
        // ignored, and the first sender stays on record.
        connection.prepare("INSERT OR IGNORE INTO invites (sketch_id, from_id, to_id) VALUES (?1, ?2, ?3)")
            .bindInteger(1, sketch)
            .bindInteger(2, from)
            .bindInteger(3, to)
            .step();
    });
}

// Newest first, and cut off at the limit without telling whether more exist, unlike the calls that
// answer a Page.
std::vector<SketchStore::Invitation> SqliteSketchStore::invitations(std::int64_t user, std::int64_t limit) {
    auto connection = pool_.acquire();
    auto query = connection->prepare(
        "SELECT i.sketch_id, s.title, u.name FROM invites i JOIN sketches s ON s.id = i.sketch_id "
        "JOIN users u ON u.id = i.from_id WHERE i.to_id = ?1 ORDER BY i.id DESC LIMIT ?2");
    query.bindInteger(1, user).bindInteger(2, limit);
    std::vector<Invitation> found;
    while (query.step()) found.push_back(Invitation{query.integer(0), query.text(1), query.text(2)});
    return found;
}

// Bounds a page by rows and also by the bytes of its points text, so it has its own loop instead
// of pageOf. The caller continues with the id of the last line as afterId.
SketchStore::Page<SketchStore::StoredLine> SqliteSketchStore::lines(std::int64_t sketch, std::int64_t afterId,
                                                                    std::int64_t limit, std::size_t pageBytes) {
    auto connection = pool_.acquire();
    // One row past the limit tells whether more follow.
    auto query = connection->prepare(
        "SELECT id, author_id, turn_id, color, width, points FROM lines WHERE sketch_id = ?1 AND id > ?2 "
        "ORDER BY id LIMIT ?3");
    query.bindInteger(1, sketch).bindInteger(2, afterId).bindInteger(3, limit + 1);
    Page<StoredLine> page;
    std::size_t bytes = 0;
    while (query.step()) {
        // Measured before the points are copied, so a row that does not fit costs no copy.
        const std::size_t size = query.textSize(5);
        // The first line is taken whatever its size; otherwise one larger than pageBytes would
        // give an empty page with `more` set, and the caller could not advance. With pageBytes
        // 1000 and lines of 600, 300 and 200 bytes, the first two make 900 and the third, at 1100,
        // is left for the next page.
        if (static_cast<std::int64_t>(page.records.size()) == limit ||
            (!page.records.empty() && bytes + size > pageBytes)) {
            page.more = true;
            break;
        }
        bytes += size;
        page.records.push_back(StoredLine{query.integer(0), query.integer(1), query.optionalInteger(2), query.text(3),
                                          query.real(4), query.text(5)});
    }
    return page;
}

}  // namespace sketchserver
