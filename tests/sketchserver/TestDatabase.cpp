/*
 * Reads and changes a server's stored data from the test process, over SQLite or PostgreSQL. The
 * constructor opens one backend, and from then on a non-null postgres_ sends each call to libpq,
 * while a null one sends it to sqlite_. Queries pass through column(), which reduces a result to
 * the text of its first column; count(), tables() and the free functions build on that. Failures
 * to open or to run SQL are thrown as std::runtime_error carrying the library's message.
 */
#include "sketchserver/TestDatabase.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "support/ServerDatabase.h"

namespace test {

namespace {

using PostgresResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

// `sql` run on `connection`, which succeeded with one of `expected`.
PostgresResult postgresRun(PGconn* connection, const std::string& sql, ExecStatusType expected,
                           ExecStatusType orExpected) {
    // Owned from the start, so the result is cleared on the throw below too. A null result reads
    // as PGRES_FATAL_ERROR and so throws as well.
    PostgresResult result(PQexec(connection, sql.c_str()), &PQclear);
    const auto status = PQresultStatus(result.get());
    if (status != expected && status != orExpected) throw std::runtime_error(sql + ": " + PQerrorMessage(connection));
    return result;
}

void ignoreNotice(void*, const char*) {}

std::string quotedName(const std::string& name) {
    // Doubles each inner quote: a"b becomes "a""b". Quoting also keeps PostgreSQL from folding the
    // name to lower case.
    std::string quoted = "\"";
    for (const char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

TestDatabase::TestDatabase(const std::filesystem::path& file) {
    if (testingPostgres()) {
        postgres_ = PQconnectdb(serverDatabase(file).c_str());
        if (PQstatus(postgres_) != CONNECTION_OK) {
            // Copied before PQfinish frees the connection that holds the text. The destructor does
            // not run when a constructor throws, so the connection must be closed here.
            const std::string message = PQerrorMessage(postgres_);
            PQfinish(postgres_);
            throw std::runtime_error("cannot open the database of " + file.string() + ": " + message);
        }
        // Notices (such as of a table made already) are no test's output.
        PQsetNoticeProcessor(postgres_, ignoreNotice, nullptr);
        return;
    }
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database. A failed
    // open may still leave a handle, which has to be closed.
    if (sqlite3_open_v2(file.c_str(), &sqlite_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(sqlite_);
        sqlite3_close(sqlite_);
        throw std::runtime_error("cannot open " + file.string() + ": " + message);
    }
    // Waits up to 10 seconds for a lock the server holds, where SQLite would otherwise report busy
    // at once.
    sqlite3_busy_timeout(sqlite_, 10000);
}

TestDatabase::~TestDatabase() {
    if (postgres_) PQfinish(postgres_);
    // Closing a null handle does nothing, so this needs no check under PostgreSQL.
    sqlite3_close(sqlite_);
}

std::vector<std::string> TestDatabase::column(const std::string& sql) {
    std::vector<std::string> values;
    if (postgres_) {
        const auto result = postgresRun(postgres_, sql, PGRES_TUPLES_OK, PGRES_TUPLES_OK);
        for (int row = 0; row < PQntuples(result.get()); ++row)
            values.emplace_back(PQgetisnull(result.get(), row, 0) ? "" : PQgetvalue(result.get(), row, 0));
        return values;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(sqlite_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sql + ": " + sqlite3_errmsg(sqlite_));
    int code = SQLITE_ROW;
    // The column's text lasts only until the next step, so each value is copied. The loop ends on
    // SQLITE_DONE or on an error; the code tells them apart once the statement is finalized, which
    // must happen before a throw.
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement, 0);
        values.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) throw std::runtime_error(sql + ": " + sqlite3_errmsg(sqlite_));
    return values;
}

void TestDatabase::execute(const std::string& sql) {
    if (postgres_) {
        // Several statements in one string run as one transaction.
        postgresRun(postgres_, sql, PGRES_COMMAND_OK, PGRES_TUPLES_OK);
        return;
    }
    char* error = nullptr;
    // Stops at the first statement that fails; outside an explicit transaction, those before it
    // stay in effect.
    if (sqlite3_exec(sqlite_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(sql + ": " + message);
    }
}

std::int64_t TestDatabase::count(const std::string& table) {
    return std::stoll(column("SELECT count(*) FROM " + table).at(0));
}

std::vector<std::string> TestDatabase::tables() {
    if (postgres_)
        return column(
            "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
            "AND table_type = 'BASE TABLE' ORDER BY table_name");
    return column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
}

std::string databaseBytes(const std::filesystem::path& file) {
    std::string bytes;
    if (testingPostgres()) {
        TestDatabase database(file);
        for (const auto& table : database.tables()) {
            // The cast turns a whole row into one text value, as column() returns only the first
            // column.
            for (const auto& row : database.column("SELECT t::text FROM " + quotedName(table) + " AS t"))
                bytes += row + "\n";
        }
        return bytes;
    }
    // Committed rows may still be in the log alone, so both files are read. One that does not
    // exist adds nothing.
    for (const auto& path : {file, std::filesystem::path(file.string() + "-wal")}) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream contents;
        contents << in.rdbuf();
        bytes += contents.str();
    }
    return bytes;
}

bool storedNothing(const std::filesystem::path& file) {
    if (testingPostgres()) return TestDatabase(file).tables().empty();
    return !std::filesystem::exists(file);
}

std::map<std::int64_t, std::string> storedLines(const std::filesystem::path& database) {
    TestDatabase stored(database);
    const auto ids = stored.column("SELECT id FROM lines ORDER BY id");
    const auto colors = stored.column("SELECT color FROM lines ORDER BY id");
    std::map<std::int64_t, std::string> lines;
    // Both queries order by id, so equal positions belong to one line; the shorter list bounds the
    // loop if a line is added between them.
    for (std::size_t i = 0; i < ids.size() && i < colors.size(); ++i) lines[std::stoll(ids[i])] = colors[i];
    return lines;
}

void expectAllStored(const std::map<std::int64_t, std::string>& acknowledged,
                     const std::map<std::int64_t, std::string>& stored) {
    for (const auto& [id, color] : acknowledged) {
        const auto found = stored.find(id);
        // ASSERT_NE returns from this function, so a missing line ends the check before `found` is
        // dereferenced; a wrong colour lets it go on. Stored lines that were not acknowledged are
        // ignored.
        ASSERT_NE(found, stored.end()) << "line " << id << " was acknowledged but is not stored";
        EXPECT_EQ(found->second, color);
    }
}

}  // namespace test
