/*
 * Opens the store that the database text names: PostgreSQL for a matching address, otherwise an
 * SQLite file. Failures are printed to standard error and come back as null, not as exceptions.
 * SQLite gets one try, while an unreachable PostgreSQL server is tried again until it answers or
 * `stopping` says to end.
 */
#include "sketchserver/openStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "sketchserver/postgres/PostgresSketchStore.h"
#include "sketchserver/sqlite/DatabaseFile.h"
#include "sketchserver/sqlite/SqliteSketchStore.h"

namespace sketchserver {

namespace {

std::unique_ptr<SketchStore> openSqlite(const std::string& database, bool sharesCommits) {
    // Declared outside the try so that the error message can name the file, the default path
    // included.
    std::filesystem::path file = database;
    try {
        if (file.empty()) file = DatabaseFile::defaultPath();
        DatabaseFile::prepare(file, database.empty());
        return std::make_unique<SqliteSketchStore>(file, sharesCommits);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tenlines-server: cannot open database %s: %s\n", file.c_str(), error.what());
        return nullptr;
    }
}

// The address is never printed: it may hold a password.
std::unique_ptr<SketchStore> openPostgres(const std::string& uri, bool sharesCommits,
                                          const std::function<bool()>& stopping) {
    using namespace std::chrono_literals;
    auto wait = 500ms;
    for (;;) {
        try {
            return std::make_unique<PostgresSketchStore>(uri, sharesCommits);
        } catch (const StoreUnavailable& away) {
            std::fprintf(stderr,
                         "tenlines-server: the PostgreSQL database does not answer (%s); trying again in %.1f s\n",
                         away.what(), std::chrono::duration<double>(wait).count());
        } catch (const std::exception& error) {
            // Waiting is only for StoreUnavailable; other errors end the attempts here.
            std::fprintf(stderr, "tenlines-server: cannot open the PostgreSQL database: %s\n", error.what());
            return nullptr;
        }
        // In short steps, so a stop is heard at once.
        const auto until = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < until) {
            // Returns null without a message; main asks the signals whether it was a stop or a
            // failure.
            if (stopping()) return nullptr;
            std::this_thread::sleep_for(50ms);
        }
        // The waits run 0.5, 1, 2, 4 and 8 s, then stay at 8. The cast gives std::min two
        // arguments of one type.
        wait = std::min(wait * 2, std::chrono::duration_cast<std::chrono::milliseconds>(8s));
    }
}

}  // namespace

// The match is case-sensitive, and an empty text counts as SQLite, where it selects the default
// path.
bool isPostgresAddress(const std::string& database) {
    return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

std::unique_ptr<SketchStore> openStore(const std::string& database, bool sharesCommits,
                                       const std::function<bool()>& stopping) {
    return isPostgresAddress(database) ? openPostgres(database, sharesCommits, stopping)
                                       : openSqlite(database, sharesCommits);
}

}  // namespace sketchserver
