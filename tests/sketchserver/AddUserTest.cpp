// tenlines-server --add-user: accounts, passwords and the database file.
#include <sys/stat.h>

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "sketchserver/FormClient.h"
#include "sketchserver/TestDatabase.h"
#include "support/ChildProcess.h"
#include "support/ScratchDirectory.h"
#include "support/ServerDatabase.h"
#include "support/SketchServerProcess.h"

namespace test {
namespace {

// Counts newlines, not pieces of text: an expected count of 1 also demands that the message ends
// its line, since "error" without a newline counts as 0.
std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Starts the server program directly, so that a test decides the exact bytes of standard input and
// the environment. If wait gives no status, exitStatus becomes -1, which matches none of the
// statuses expected here.
ProcessResult run(const std::vector<std::string>& arguments, const std::string& input,
                  const std::map<std::string, std::string>& environment = {}) {
    ChildProcess child(TENLINES_SERVER_BINARY, arguments, input, environment);
    ProcessResult result;
    result.exitStatus = child.wait().value_or(-1);
    result.out = child.out();
    result.err = child.err();
    return result;
}

// Keeps only the nine permission bits. A file that cannot be examined gives 0, which fails a
// comparison with 0600 or 0700.
unsigned modeOf(const std::filesystem::path& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
}

TEST(AddUser, TakesThePasswordsFirstLineWithoutItsNewline) {
    ScratchDirectory scratch;
    const auto database = scratch.path() / "x.db";
    const auto added = run({"--db", serverDatabase(database), "--add-user", "ada"}, "first line pw\nsecond line\n");
    ASSERT_EQ(added.exitStatus, 0) << added.err;
    EXPECT_EQ(added.out, "added user ada with user_id 1\n");
    EXPECT_EQ(added.err, "");
    // The end of the input ends the password just as a newline does.
    ASSERT_EQ(run({"--db", serverDatabase(database), "--add-user", "bob"}, "no newline at all").exitStatus, 0);

    SketchServerProcess server(database);
    FormClient client(server.baseAddress());
    EXPECT_EQ(client.login("ada", "first line pw"), 1);
    EXPECT_EQ(client.login("bob", "no newline at all"), 2);
    // Each wrong password is the right one plus more of what was piped in. One of them would log
    // in if the newline or the following lines had been stored too.
    for (const char* wrong : {"first line pw\n", "first line pw\nsecond line", "first line pw\nsecond line\n"})
        EXPECT_TRUE(client.post("/login/login", {{"username", "ada"}, {"password", wrong}}).failedWith(401));
}

TEST(AddUser, AnExistingNameExits1WithOneLine) {
    ScratchDirectory scratch;
    const auto database = scratch.path() / "x.db";
    ASSERT_EQ(SketchServerProcess::addUser(database, "ada", "the first password").exitStatus, 0);
    const auto again = SketchServerProcess::addUser(database, "ada", "the second password");
    EXPECT_EQ(again.exitStatus, 1);
    EXPECT_EQ(lineCount(again.err), 1u) << again.err;
    EXPECT_NE(again.err.find("ada"), std::string::npos);
    // Both passwords contain the word "password", so this one search would notice either of them
    // being echoed.
    for (const auto& output : {again.out, again.err}) EXPECT_EQ(output.find("password"), std::string::npos);
    EXPECT_EQ(TestDatabase(database).count("users"), 1);

    // The row count alone would not show an overwritten password; logging in with the first one
    // proves that the refused attempt changed nothing.
    SketchServerProcess server(database);
    EXPECT_EQ(FormClient(server.baseAddress()).login("ada", "the first password"), 1);
}

TEST(AddUser, RefusesAnEmptyLongOrNonUtf8Password) {
    // The first three have an empty first line, and the third shows that a later line is not used
    // instead. The fourth is 1025 bytes long, and the byte 0xFF in the last occurs nowhere in
    // valid UTF-8.
    const std::string inputs[] = {"", "\n", "\nsecond line\n", std::string(1025, 'p') + "\n", "pass\xFFword\n"};
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.substr(0, 20));
        ScratchDirectory scratch;
        const auto database = scratch.path() / "x.db";
        const auto result = run({"--db", serverDatabase(database), "--add-user", "ada"}, input);
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(lineCount(result.err), 1u) << result.err;
        EXPECT_EQ(result.out, "");
        // Cuts out the first line as the program does: "pass\xFFword\n" gives the eight letters
        // with the odd byte between them. Without a newline, find returns npos and substr takes
        // the whole input.
        const std::string password = input.substr(0, input.find('\n'));
        // Searching for an empty string succeeds at position 0 of any text, so the leak check
        // would fail for the empty passwords.
        if (!password.empty()) {
            EXPECT_EQ(result.err.find(password), std::string::npos);
        }
        EXPECT_EQ(TestDatabase(database).count("users"), 0);
    }
}

TEST(AddUser, RefusesABadNameAsABadOption) {
    // An empty name, one of 65 bytes where 64 is the bound, a byte that UTF-8 never uses, a
    // two-byte sequence cut off after its first byte, and three names with control characters:
    // newline, tab and DEL.
    const std::string names[] = {"", std::string(65, 'a'), "\xFF", "caf\xC3", "a\nb", "tab\there", "del\x7F"};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        ScratchDirectory scratch;
        const auto database = scratch.path() / "x.db";
        const auto result = run({"--db", serverDatabase(database), "--add-user", name}, "a password\n");
        // A bad name counts as a command line error, hence 2 and the usage text, whereas a refused
        // password or a taken name exits with 1.
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_NE(result.err.find("usage: tenlines-server"), std::string::npos) << result.err;
        EXPECT_TRUE(storedNothing(database));
    }
    // At the bound, and beyond ASCII, a name is fine.
    for (const std::string& name : {std::string(64, 'a'), std::string("Zo\xC3\xAB \xE2\x9C\x8F")}) {
        ScratchDirectory scratch;
        EXPECT_EQ(SketchServerProcess::addUser(scratch.path() / "x.db", name, "pw").exitStatus, 0) << name;
    }
}

// Sets the umask of this process, and so of the programs it starts, while it
// lives.
class Umask {
public:
    // umask sets the new mask and returns the old one in the same call, which is how the value to
    // restore is obtained.
    explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
    ~Umask() { ::umask(previous_); }

private:
    mode_t previous_;
};

TEST(AddUser, TheDefaultDatabaseIsPrivateInTheUsersDataFolder) {
    if (testingPostgres()) GTEST_SKIP() << "the default database is an SQLite file";
    struct Case {
        std::string xdgDataHome;  // relative to the scratch folder; empty: unset
        std::string expected;     // relative to the scratch folder
        mode_t umask;
    };
    // A file created with the usual 0666 would end up as 0644 under umask 022 and as 0666 under 0.
    // Expecting 0600 in all cases shows that the program sets the mode itself and does not lean on
    // the umask.
    const Case cases[] = {
        {"xdg", "xdg/tenlines/sketches.db", 022},
        {"", "home/.local/share/tenlines/sketches.db", 022},
        {"xdg", "xdg/tenlines/sketches.db", 0},
        {"xdg", "xdg/tenlines/sketches.db", 077},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected + " under umask " + std::to_string(c.umask));
        ScratchDirectory scratch;
        // HOME also points into the scratch folder, so the default database never lands in the
        // data folder of whoever runs the tests.
        const std::map<std::string, std::string> environment{
            {"HOME", (scratch.path() / "home").string()},
            {"XDG_DATA_HOME", c.xdgDataHome.empty() ? "" : (scratch.path() / c.xdgDataHome).string()}};
        // The lambda limits the changed umask to the one run: the child inherits it at its start,
        // and the old mask is back before the checks below.
        const auto result = [&] {
            Umask mask(c.umask);
            return run({"--add-user", "ada"}, "pw\n", environment);
        }();
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        const auto file = scratch.path() / c.expected;
        EXPECT_EQ(modeOf(file), 0600u);
        // Every folder it made is its owner's alone, whatever the umask.
        for (auto folder = file.parent_path(); folder != scratch.path(); folder = folder.parent_path())
            EXPECT_EQ(modeOf(folder), 0700u) << folder;
        EXPECT_EQ(TestDatabase(file).count("users"), 1);
    }
    // A relative XDG_DATA_HOME is not a data folder.
    ScratchDirectory scratch;
    // The relative value is passed over and the path under HOME is used, as if the variable were
    // not set.
    ASSERT_EQ(run({"--add-user", "ada"}, "pw\n", {{"HOME", scratch.path().string()}, {"XDG_DATA_HOME", "relative"}})
                  .exitStatus,
              0);
    EXPECT_TRUE(std::filesystem::exists(scratch.path() / ".local/share/tenlines/sketches.db"));
}

TEST(AddUser, AnExistingFileKeepsItsModeAndWarnsWhenOthersCanRead) {
    if (testingPostgres()) GTEST_SKIP() << "about the SQLite file's permissions";
    struct Case {
        std::filesystem::perms mode;
        bool warns;
    };
    using std::filesystem::perms;
    // The modes are 0600, 0640 and 0604: reading by the group alone or by others alone is enough
    // for a warning.
    const Case cases[] = {
        {perms::owner_read | perms::owner_write, false},
        {perms::owner_read | perms::owner_write | perms::group_read, true},
        {perms::owner_read | perms::owner_write | perms::others_read, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.mode));
        ScratchDirectory scratch;
        const auto database = scratch.path() / "x.db";
        // The first user creates the file, so that its mode can be changed and the second run
        // meets an existing database.
        ASSERT_EQ(SketchServerProcess::addUser(database, "ada", "pw").exitStatus, 0);
        std::filesystem::permissions(database, c.mode);
        const auto result = SketchServerProcess::addUser(database, "bob", "pw");
        // The warning does not stop the work: bob is added and the status is still 0.
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(lineCount(result.err), c.warns ? 1u : 0u) << result.err;
        if (c.warns) {
            EXPECT_NE(result.err.find(database.string()), std::string::npos) << result.err;
        }
        // The program warns about a readable file but leaves the mode as the owner set it.
        EXPECT_EQ(modeOf(database), static_cast<unsigned>(c.mode));
    }
}

}  // namespace
}  // namespace test
