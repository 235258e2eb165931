/*
 * Turns the command line into a ServerOptions, and later says whether writes share commits. Before
 * the parser runs, each option is tied to a field of the caller's object, or to a local for the
 * database, so a field whose option is not given keeps its default. A value that fails its check
 * becomes a message and an exit status, not an exception for the caller. sharesCommits belongs
 * after a parse that went well, since it rests on both --group-commit and --db.
 */
#include "sketchserver/ServerOptions.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "sketchserver/Limits.h"
#include "sketchserver/TextChecks.h"
#include "sketchserver/openStore.h"

namespace sketchserver {

namespace {

// Printed under the message of a bad option; --help prints the text CLI11 builds instead. An
// option added to parse must be added here by hand.
constexpr const char* kUsage =
    "usage: tenlines-server [--host H] [--port P] [--db FILE|URI] [--allow-remote] [--request-timeout S]\n"
    "                       [--connections-per-address N] [--group-commit on|off]\n"
    "       tenlines-server [--db FILE|URI] --add-user NAME < password";

}  // namespace

int ServerOptions::parse(int argc, char** argv, ServerOptions& options) {
    CLI::App cli("tenlines-server: the sketch server of Tenlines. Serves accounts, sketches and their lines over "
                 "HTTP (form POSTs, JSON replies) from an SQLite database file or a PostgreSQL database.",
                 "tenlines-server");
    std::string database;
    auto* host = cli.add_option("--host", options.host, "Address to listen on (default: 127.0.0.1)")->option_text("H");
    // 65535 is taken and 65536 is turned down here, before anything tries to bind.
    auto* port = cli.add_option("--port", options.port, "Port to listen on, 0 for any free one (default: 3000)")
                     ->option_text("P")
                     ->check(CLI::Range(0, 65535));
    cli.add_option("--db", database,
                   "SQLite database file (default: $XDG_DATA_HOME/tenlines/sketches.db, else "
                   "~/.local/share/tenlines/sketches.db), or a PostgreSQL database as a libpq URI "
                   "(postgresql://USER@HOST:PORT/NAME, or postgres://...), which several servers may share")
        ->option_text("FILE|URI");
    // Only recorded here: parse answers -1 for a remote --host without this flag too, so the
    // refusal the footer speaks of is not made in this function.
    auto* remote = cli.add_flag("--allow-remote", options.allowRemote,
                                "Listen on an address other machines can reach (see below)");
    auto* timeout = cli.add_option("--request-timeout", options.requestTimeoutSeconds,
                                   "Seconds a client has for each of a request's header (an idle connection "
                                   "included), its body and reading the reply, before it is closed (default: 10)")
                        ->option_text("S")
                        ->check(CLI::Range(1, 3600));
    auto* perAddress = cli.add_option("--connections-per-address", options.connectionsPerAddress,
                                      "Connections open at once from one client address; more are closed at once "
                                      "(default: 256)")
                           ->option_text("N")
                           ->check(CLI::Range(1, 1000000));
    // Stays unset when the option is absent, which sharesCommits tells apart from "off". The names
    // are matched exactly, so "ON" is a bad option.
    auto* groupCommit =
        cli.add_option("--group-commit", options.groupCommit,
                       "on: writes share transactions and their syncs to disk; a write that finds none under way "
                       "begins at once, and those that come while one runs share the next (up to 64), which "
                       "begins as soon as it ends; each is answered once its commit is on disk. off: every write "
                       "in a transaction of its own (default: on for a SQLite file, off for PostgreSQL, whose "
                       "commits already share their flush)")
            ->option_text("on|off")
            ->check(CLI::IsMember({"on", "off"}));
    // --db is not among the exclusions below, because it says which database gets the account. The
    // excluded options only matter to a server that listens: `--add-user ann --port 80` is an
    // error and ends with 2.
    cli.add_option("--add-user", options.addUser,
                   "Add an account and exit; its password is read as one line from standard input")
        ->option_text("NAME")
        ->check([](const std::string& name) {
            // CLI11 takes an empty string as valid and any other text as the error message.
            return isValidUserName(name) ? std::string()
                                         : "NAME must be 1 to " + std::to_string(limits::kUserNameBytes) +
                                               " bytes of UTF-8 without control characters";
        })
        ->excludes(host)
        ->excludes(port)
        ->excludes(remote)
        ->excludes(timeout)
        ->excludes(perAddress)
        ->excludes(groupCommit);
    cli.footer(
        "Once it listens it prints \"listening on http://HOST:PORT\". SIGTERM or SIGINT stops it.\n"
        "Each request is logged on standard error as its method, path and status, never its body.\n"
        "\n"
        "A login sets a session cookie, and every write must carry the session of the user its\n"
        "user_id names. But the server speaks plain HTTP: passwords and session cookies cross the\n"
        "network as they are. So it listens on this machine only (127.0.0.0/8, ::1, localhost) and\n"
        "refuses any other --host unless --allow-remote is given. Give that only behind a proxy that\n"
        "adds TLS, or on a network you trust.\n"
        "\n"
        "Passwords are stored as argon2id hashes only. Example:\n"
        "  printf '%s\\n' \"$PASSWORD\" | tenlines-server --add-user NAME\n"
        "\n"
        "A PostgreSQL database that does not answer at start is tried again, the wait doubling up to\n"
        "8 s, each wait said on standard error; one that goes away while serving gets 503 answers\n"
        "until it is back.\n"
        "\n"
        "Exit status: 0 when stopped by a signal or an account was added; 1 when the database cannot be\n"
        "opened, the address cannot be had, or the account cannot be added; 2 for a bad option or a\n"
        "refused --host.");
    // CallForHelp derives from ParseError, so it must be caught first; the other way round, --help
    // would be printed as an error and end with 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& error) {
        std::cerr << "tenlines-server: " << error.what() << '\n' << kUsage << '\n';
        return 2;
    }
    options.database = database;
    return -1;
}

bool ServerOptions::sharesCommits() const {
    if (groupCommit) return *groupCommit == "on";
    return !isPostgresAddress(database.string());
}

}  // namespace sketchserver
