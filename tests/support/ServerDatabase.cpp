#include "support/ServerDatabase.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"

namespace test {

namespace {

constexpr const char* kVariable = "TENLINES_TEST_POSTGRES";

const char* maintenanceUri() {
    const char* uri = std::getenv(kVariable);
    return uri && *uri ? uri : nullptr;
}

// "t_" and the 64-bit FNV-1a hash of the path in hex: scratch folders have
// random names, so two paths of one run share no database.
std::string databaseNameOf(const std::filesystem::path& path) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : path.string()) hash = (hash ^ byte) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof name, "t_%016llx", static_cast<unsigned long long>(hash));
    return name;
}

std::string percentEncoded(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string encoded;
    for (const unsigned char c : text) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}

void ignoreNotice(void*, const char*) {}

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

Connection maintenanceConnection() {
    Connection connection(PQconnectdb(maintenanceUri()), &PQfinish);
    if (PQstatus(connection.get()) != CONNECTION_OK)
        throw std::runtime_error(std::string(kVariable) + ": cannot connect: " + PQerrorMessage(connection.get()));
    // Its notices (a database to drop that is not there) are no test's output.
    PQsetNoticeProcessor(connection.get(), ignoreNotice, nullptr);
    return connection;
}

// Runs one statement that answers nothing; the error, empty when none.
std::string run(PGconn* connection, const std::string& sql) {
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql.c_str()), &PQclear);
    if (PQresultStatus(result.get()) == PGRES_COMMAND_OK) return "";
    return sql + ": " + PQerrorMessage(connection);
}

// The databases made during the test under way, dropped when it ends (its
// servers are stopped by then; FORCE ends any connection still open).
class TestDatabases : public ::testing::EmptyTestEventListener {
public:
    static TestDatabases& instance() {
        // gtest owns a listener once it is appended, and deletes it at exit.
        static TestDatabases* databases = [] {
            auto* listener = new TestDatabases;
            ::testing::UnitTest::GetInstance()->listeners().Append(listener);
            return listener;
        }();
        return *databases;
    }

    // Creates `name` empty, unless it was already made in this test.
    void make(const std::string& name) {
        std::lock_guard lock(mutex_);
        if (names_.count(name)) return;
        const auto connection = maintenanceConnection();
        // One left by an earlier run on the same cluster is not this test's.
        for (const std::string& sql : {"DROP DATABASE IF EXISTS " + name + " WITH (FORCE)",
                                       "CREATE DATABASE " + name + " TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C'"}) {
            const std::string error = run(connection.get(), sql);
            if (!error.empty()) throw std::runtime_error(error);
        }
        names_.insert(name);
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        std::lock_guard lock(mutex_);
        if (names_.empty()) return;
        try {
            const auto connection = maintenanceConnection();
            for (const auto& name : names_) {
                const std::string error = run(connection.get(), "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
                if (!error.empty()) std::cerr << "warning: " << error;
            }
        } catch (const std::exception& error) {
            std::cerr << "warning: the test's databases stay: " << error.what() << "\n";
        }
        names_.clear();
    }

private:
    std::mutex mutex_;
    std::set<std::string> names_;
};

}  // namespace

bool testingPostgres() { return maintenanceUri() != nullptr; }

std::string serverDatabase(const std::filesystem::path& path) {
    if (!testingPostgres()) return path.string();
    const std::string name = databaseNameOf(path);
    TestDatabases::instance().make(name);
    return postgresUriFor(maintenanceUri(), name);
}

std::string postgresUriFor(const std::string& uri, const std::string& name) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(uri.c_str(), &error);
    if (!options) {
        const std::string message = error ? error : "out of memory";
        PQfreemem(error);
        throw std::runtime_error(std::string(kVariable) + " is no connection URI: " + message);
    }
    std::string result = "postgresql:///" + percentEncoded(name);
    char separator = '?';
    for (const PQconninfoOption* option = options; option->keyword; ++option) {
        if (!option->val || std::string(option->keyword) == "dbname") continue;
        result += separator + std::string(option->keyword) + "=" + percentEncoded(option->val);
        separator = '&';
    }
    PQconninfoFree(options);
    return result;
}

void restartPostgres() {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(maintenanceUri(), &error);
    if (!options) {
        PQfreemem(error);
        throw std::runtime_error(std::string(kVariable) + " is no connection URI");
    }
    std::string folder;
    for (const PQconninfoOption* option = options; option->keyword; ++option)
        if (option->val && std::string(option->keyword) == "host") folder = option->val;
    PQconninfoFree(options);
    if (folder.empty() || folder.front() != '/')
        throw std::runtime_error(std::string(kVariable) + " names no cluster folder (a host that is a socket folder)");
    ChildProcess restart(std::string(TENLINES_SCRIPTS) + "/postgres-cluster", {"restart", folder});
    if (restart.wait(std::chrono::seconds(90)) != 0)
        throw std::runtime_error("the cluster did not restart: " + restart.err());
}

}  // namespace test
