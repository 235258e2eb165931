/*
 * Keeps users, sketches and lines in SQLite and sets up the tables on construction. Each write
 * takes writeMutex_, borrows a connection, opens a transaction, runs its INSERT and commits;
 * leaving before commit, by return or exception, means the write was not committed. Reads borrow a
 * connection and take no mutex. Values reach the SQL through bound parameters only.
 */
#include "sketchserver/SketchStore.h"

#include <stdexcept>

#include "sketchserver/SqliteTransaction.h"

namespace sketchserver {

namespace {

// The version kSchema sets last.
constexpr std::int64_t kSchemaVersion = 1;

// Runs at every start, so each CREATE has to tolerate what is already there; a changed column
// would not reach an existing table this way. The user_version at the end must match
// kSchemaVersion. The index holds a sketch's lines in id order, which serves the query in lines()
// without a sort.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS users (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS sketches (
    id INTEGER PRIMARY KEY,
    owner_id INTEGER NOT NULL REFERENCES users(id),
    title TEXT NOT NULL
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
PRAGMA user_version = 1;
)";

}  // namespace

SketchStore::SketchStore(const std::filesystem::path& file) : pool_(file) { setUp(); }

void SketchStore::setUp() {
    auto connection = pool_.acquire();
    // WAL is a property of the file: set once, every later connection uses it.
    connection->execute("PRAGMA journal_mode = WAL");
    // The transaction begins only after the journal mode is set, because SQLite cannot switch to
    // WAL inside one.
    std::lock_guard lock(writeMutex_);
    SqliteTransaction transaction(*connection);
    // A new file reads 0 and one set up earlier reads 1, and both pass. A 2 throws before kSchema
    // could set the version back to 1.
    if (connection->prepare("PRAGMA user_version").singleInteger() > kSchemaVersion)
        throw std::runtime_error("the database was made by a newer tenlines-server");
    connection->execute(kSchema);
    transaction.commit();
}

std::optional<std::int64_t> SketchStore::addUser(const std::string& name, const std::string& passwordHash) {
    // The mutex comes before the connection, so a writer waiting for its turn does not keep one
    // from the readers.
    std::lock_guard lock(writeMutex_);
    auto connection = pool_.acquire();
    SqliteTransaction transaction(*connection);
    // Looking first turns a taken name into an empty answer; the UNIQUE constraint alone would
    // surface as an exception. Names compare byte for byte, so "Ada" and "ada" are two accounts.
    if (connection->prepare("SELECT 1 FROM users WHERE name = ?1").bindText(1, name).step()) return std::nullopt;
    // SQLite picks the id, and RETURNING hands it back from the INSERT itself, with no second
    // query.
    const std::int64_t id = connection->prepare("INSERT INTO users (name, password_hash) VALUES (?1, ?2) RETURNING id")
                                .bindText(1, name)
                                .bindText(2, passwordHash)
                                .singleInteger();
    transaction.commit();
    return id;
}

std::optional<SketchStore::Account> SketchStore::findUser(const std::string& name) {
    auto connection = pool_.acquire();
    // Declared after connection and therefore destroyed before it, so the statement is gone by the
    // time the connection is given up.
    auto query = connection->prepare("SELECT id, password_hash FROM users WHERE name = ?1");
    if (!query.bindText(1, name).step()) return std::nullopt;
    // Columns count from 0, while the bound parameters count from 1.
    return Account{query.integer(0), query.text(1)};
}

bool SketchStore::hasUser(std::int64_t id) { return exists("SELECT 1 FROM users WHERE id = ?1", id); }

bool SketchStore::hasSketch(std::int64_t id) { return exists("SELECT 1 FROM sketches WHERE id = ?1", id); }

// Expects a query with the id as its one parameter ?1; whether step finds a row is the answer.
bool SketchStore::exists(const char* sql, std::int64_t id) {
    auto connection = pool_.acquire();
    return connection->prepare(sql).bindInteger(1, id).step();
}

std::int64_t SketchStore::addSketch(std::int64_t owner, const std::string& title) {
    std::lock_guard lock(writeMutex_);
    auto connection = pool_.acquire();
    SqliteTransaction transaction(*connection);
    // With foreign keys enforced, an owner that does not exist makes this INSERT throw, which is
    // why callers check the id beforehand.
    const std::int64_t id = connection->prepare("INSERT INTO sketches (owner_id, title) VALUES (?1, ?2) RETURNING id")
                                .bindInteger(1, owner)
                                .bindText(2, title)
                                .singleInteger();
    transaction.commit();
    return id;
}

std::int64_t SketchStore::addLine(std::int64_t sketch, std::int64_t author, const Line& line) {
    std::lock_guard lock(writeMutex_);
    auto connection = pool_.acquire();
    SqliteTransaction transaction(*connection);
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
    transaction.commit();
    return id;
}

std::vector<SketchStore::Line> SketchStore::lines(std::int64_t sketch) {
    auto connection = pool_.acquire();
    // Ids grow with each insert as no rows are deleted, so ordering by id gives the order of
    // adding.
    auto query = connection->prepare("SELECT color, width, points FROM lines WHERE sketch_id = ?1 ORDER BY id");
    query.bindInteger(1, sketch);
    std::vector<Line> found;
    while (query.step()) found.push_back(Line{query.text(0), query.real(1), query.text(2)});
    // Empty both for a sketch without lines and for an unknown one; hasSketch tells them apart.
    return found;
}

}  // namespace sketchserver
