/*
 * Keeps accounts, sessions, sketches and lines in SQLite, with the constructor bringing the tables
 * up to date before other calls can come. A write takes writeMutex_, borrows a connection, opens a
 * transaction and lasts only once commit() is reached. Reads borrow a connection and skip the
 * mutex. The counts on a sketch's row must match its lines; addLine changes both in one
 * transaction, so it can test the limits without counting rows.
 */
#include "sketchserver/SketchStore.h"

#include <stdexcept>

#include "sketchserver/SqliteTransaction.h"

namespace sketchserver {

namespace {

// The version kSchema sets last.
constexpr std::int64_t kSchemaVersion = 2;

// Runs at each start, and IF NOT EXISTS leaves existing tables as they are. A column added here
// therefore needs an upgrade step too, and user_version must match kSchemaVersion. The index
// lines_by_sketch lets a page start right after a given id and read on in order, without a sort.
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
    point_count INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS lines (
    id INTEGER PRIMARY KEY,
    sketch_id INTEGER NOT NULL REFERENCES sketches(id),
    author_id INTEGER NOT NULL REFERENCES users(id),
    color TEXT NOT NULL,
    width REAL NOT NULL,
    points TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS lines_by_sketch ON lines(sketch_id, id);
CREATE TABLE IF NOT EXISTS sessions (
    token_hash TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id),
    expires_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions(expires_at);
PRAGMA user_version = 2;
)";

// Version 1 kept no counts on a sketch; they are counted from its lines.
constexpr const char* kFromVersion1 = R"(
ALTER TABLE sketches ADD COLUMN line_count INTEGER NOT NULL DEFAULT 0;
ALTER TABLE sketches ADD COLUMN point_count INTEGER NOT NULL DEFAULT 0;
UPDATE sketches SET
    line_count = (SELECT COUNT(*) FROM lines WHERE sketch_id = sketches.id),
    point_count = (SELECT COALESCE(SUM(json_array_length(points)), 0) FROM lines WHERE sketch_id = sketches.id);
)";

}  // namespace

SketchStore::SketchStore(const std::filesystem::path& file) : pool_(file) { setUp(); }

void SketchStore::setUp() {
    // Borrowed before the transaction opens, because SQLite cannot switch to WAL inside one.
    auto connection = pool_.acquire();
    // WAL is a property of the file: set once, every later connection uses it.
    connection->execute("PRAGMA journal_mode = WAL");
    std::lock_guard lock(writeMutex_);
    SqliteTransaction transaction(*connection);
    // A new file reads 0, so it skips the upgrade and gets its tables from kSchema.
    const std::int64_t version = connection->prepare("PRAGMA user_version").singleInteger();
    if (version > kSchemaVersion) throw std::runtime_error("the database was made by a newer tenlines-server");
    // Must precede kSchema, which marks the file as version 2 without adding columns to an
    // existing table. Both share the transaction, so a failure leaves version 1 in place for the
    // next start to retry. A sketch with lines of 3 and 4 points gets line_count 2 and point_count
    // 7.
    if (version == 1) connection->execute(kFromVersion1);
    connection->execute(kSchema);
    transaction.commit();
}

std::optional<std::int64_t> SketchStore::addUser(const std::string& name, const std::string& passwordHash) {
    std::lock_guard lock(writeMutex_);
    auto connection = pool_.acquire();
    SqliteTransaction transaction(*connection);
    // The mutex is held from this look-up to the commit, so no other addUser call here can take
    // the name in between. The early return has written nothing.
    if (connection->prepare("SELECT 1 FROM users WHERE name = ?1").bindText(1, name).step()) return std::nullopt;
    const std::int64_t id = connection->prepare("INSERT INTO users (name, password_hash) VALUES (?1, ?2) RETURNING id")
                                .bindText(1, name)
                                .bindText(2, passwordHash)
                                .singleInteger();
    transaction.commit();
    return id;
}

std::optional<SketchStore::Account> SketchStore::findUser(const std::string& name) {
    auto connection = pool_.acquire();
    auto query = connection->prepare("SELECT id, password_hash FROM users WHERE name = ?1");
    if (!query.bindText(1, name).step()) return std::nullopt;
    return Account{query.integer(0), query.text(1)};
}

bool SketchStore::hasUser(std::int64_t id) { return exists("SELECT 1 FROM users WHERE id = ?1", id); }

bool SketchStore::hasSketch(std::int64_t id) { return exists("SELECT 1 FROM sketches WHERE id = ?1", id); }

// `sql` must have the id as its only parameter, ?1; a row coming back means yes.
bool SketchStore::exists(const char* sql, std::int64_t id) {
    auto connection = pool_.acquire();
    return connection->prepare(sql).bindInteger(1, id).step();
}

void SketchStore::addSession(const std::string& tokenHash, std::int64_t user, std::int64_t expiresAt,
                             std::int64_t now) {
    std::lock_guard lock(writeMutex_);
    auto connection = pool_.acquire();
    SqliteTransaction transaction(*connection);
    // Uses <= where sessionUser asks for >, so a session ending at 1000 is valid at 999, and at
    // 1000 is both refused and due for removal.
    connection->prepare("DELETE FROM sessions WHERE expires_at <= ?1").bindInteger(1, now).step();
    connection->prepare("INSERT INTO sessions (token_hash, user_id, expires_at) VALUES (?1, ?2, ?3)")
        .bindText(1, tokenHash)
        .bindInteger(2, user)
        .bindInteger(3, expiresAt)
        .step();
    transaction.commit();
}

std::optional<std::int64_t> SketchStore::sessionUser(const std::string& tokenHash, std::int64_t now) {
    auto connection = pool_.acquire();
    // Tests the expiry itself, because ended sessions stay in the table until the next addSession.
    auto query = connection->prepare("SELECT user_id FROM sessions WHERE token_hash = ?1 AND expires_at > ?2");
    if (!query.bindText(1, tokenHash).bindInteger(2, now).step()) return std::nullopt;
    return query.integer(0);
}

std::int64_t SketchStore::addSketch(std::int64_t owner, const std::string& title) {
    std::lock_guard lock(writeMutex_);
    auto connection = pool_.acquire();
    SqliteTransaction transaction(*connection);
    const std::int64_t id = connection->prepare("INSERT INTO sketches (owner_id, title) VALUES (?1, ?2) RETURNING id")
                                .bindInteger(1, owner)
                                .bindText(2, title)
                                .singleInteger();
    transaction.commit();
    return id;
}

std::variant<std::int64_t, SketchStore::SketchFull> SketchStore::addLine(std::int64_t sketch, std::int64_t author,
                                                                         const Line& line, std::int64_t maxLines,
                                                                         std::int64_t maxPoints) {
    std::lock_guard lock(writeMutex_);
    auto connection = pool_.acquire();
    SqliteTransaction transaction(*connection);
    auto counts = connection->prepare("SELECT line_count, point_count FROM sketches WHERE id = ?1");
    // An unknown sketch is an error of the caller, not a refusal, so it throws instead of
    // returning SketchFull.
    if (!counts.bindInteger(1, sketch).step()) throw std::runtime_error("no such sketch");
    // Counts the new line in, so a sketch may reach the limit exactly: with maxLines 3, a sketch
    // of 2 takes one more and a sketch of 3 refuses. If both limits would be passed, Lines is the
    // answer.
    if (counts.integer(0) + 1 > maxLines) return SketchFull::Lines;
    if (counts.integer(1) + line.pointCount > maxPoints) return SketchFull::Points;
    const std::int64_t id =
        connection
            ->prepare("INSERT INTO lines (sketch_id, author_id, color, width, points) "
                      "VALUES (?1, ?2, ?3, ?4, ?5) RETURNING id")
            .bindInteger(1, sketch)
            .bindInteger(2, author)
            .bindText(3, line.color)
            .bindReal(4, line.width)
            .bindText(5, line.points)
            .singleInteger();
    // Without this update in the same transaction, later calls would test their limits against
    // stale counts.
    connection->prepare("UPDATE sketches SET line_count = line_count + 1, point_count = point_count + ?2 WHERE id = ?1")
        .bindInteger(1, sketch)
        .bindInteger(2, line.pointCount)
        .step();
    transaction.commit();
    return id;
}

// Paging by id misses nothing: lines are not deleted and writes take turns, so a line added later
// has a higher id than those a reader has already seen.
SketchStore::LinesPage SketchStore::lines(std::int64_t sketch, std::int64_t afterId, std::int64_t limit,
                                          std::size_t pageBytes) {
    auto connection = pool_.acquire();
    // One row past the limit tells whether more follow.
    auto query = connection->prepare(
        "SELECT id, color, width, points FROM lines WHERE sketch_id = ?1 AND id > ?2 ORDER BY id LIMIT ?3");
    query.bindInteger(1, sketch).bindInteger(2, afterId).bindInteger(3, limit + 1);
    LinesPage page;
    std::size_t bytes = 0;
    while (query.step()) {
        const std::size_t size = query.textSize(3);
        // With limit 2 and three rows, the third sets `more` and is not returned. With pageBytes
        // 100, rows of 60 and 50 bytes give a page of one, since 110 is too many. An empty page
        // takes its first row whatever the size, or a reader could never get past a large line.
        if (static_cast<std::int64_t>(page.lines.size()) == limit ||
            (!page.lines.empty() && bytes + size > pageBytes)) {
            page.more = true;
            break;
        }
        bytes += size;
        page.lines.push_back(StoredLine{query.integer(0), query.text(1), query.real(2), query.text(3)});
    }
    return page;
}

}  // namespace sketchserver
