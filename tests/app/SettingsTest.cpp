/*
 * Checks how loadSettings turns a config file and environment variables into settings, errors and
 * warnings. Most tests write a file into a scratch directory, hand over a plain map as the
 * environment through lookupIn, and compare what comes back, so the variables of the real process
 * play no part. A problem does not stop the load: it comes back as a message beside whatever could
 * still be read, which is why many tests check both the messages and canLogin. Tests with many
 * inputs walk a table of cases under a SCOPED_TRACE, which tells which case failed.
 */
#include "app/Settings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "support/ScratchDirectory.h"

namespace {

namespace fs = std::filesystem;

// Has a # inside, which must not start a comment, and a middle part that some tests search for by
// itself, so that a message showing just a piece of the password is caught too.
const std::string kPassword = "Zq7!unique-secret#9";

using Environment = std::map<std::string, std::string>;

// The lookup holds a copy of the map, so it may be built from a temporary. A variable set to an
// empty string comes back as an empty string, not as nothing, which lets the tests tell set but
// empty from unset.
EnvironmentLookup lookupIn(const Environment& environment) {
    return [environment](const std::string& name) -> std::optional<std::string> {
        const auto found = environment.find(name);
        if (found == environment.end()) return std::nullopt;
        return found->second;
    };
}

// Errors first, then warnings, for checks that must hold for both kinds of message.
std::vector<std::string> allMessages(const SettingsLoad& load) {
    std::vector<std::string> messages = load.errors;
    messages.insert(messages.end(), load.warnings.begin(), load.warnings.end());
    return messages;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

const Environment kNoEnvironment;

TEST(Settings, ReadsKeyValueLinesIgnoringCommentsBlanksAndSpace) {
    test::ScratchDirectory dir;
    const auto path = dir.write("config",
                                "# server settings\n"
                                "\n"
                                "   server   =   https://sketch.example:3000  \r\n"
                                "\t# indented comment\n"
                                "username=ann\n"
                                "password = " + kPassword + " = with equals\n");
    const auto load = loadSettings(path, lookupIn(kNoEnvironment));
    // The spaces around the value and the carriage return before the line's end are trimmed, so a
    // file with Windows line ends gives the same address.
    EXPECT_EQ(load.settings.server, std::optional<std::string>("https://sketch.example:3000"));
    EXPECT_EQ(load.settings.username, std::optional<std::string>("ann"));
    // The first = alone splits the line: what follows it is the value, a later = and the spaces
    // around that included.
    EXPECT_EQ(load.settings.password, std::optional<std::string>(kPassword + " = with equals"));
    // The streamed front() runs only when the check fails, that is when there is an error to show;
    // on an empty vector it would be undefined behaviour.
    EXPECT_TRUE(load.errors.empty()) << load.errors.front();
    EXPECT_TRUE(load.warnings.empty());
    EXPECT_TRUE(load.settings.canLogin());
}

TEST(Settings, LaterLineWinsAndEmptyValueLeavesKeyUnset) {
    test::ScratchDirectory dir;
    const auto path = dir.write("config", "username = first\nusername = second\npassword =\nserver = http://h\n");
    const auto load = loadSettings(path, lookupIn(kNoEnvironment));
    EXPECT_EQ(load.settings.username, std::optional<std::string>("second"));
    EXPECT_EQ(load.settings.password, std::nullopt);
    // Server and username are set, so the empty password is what bars the login.
    EXPECT_FALSE(load.settings.canLogin());
}

TEST(Settings, BadLinesAreReportedWithFileAndLineAndSkipped) {
    test::ScratchDirectory dir;
    const auto path = dir.write("config",
                                "server = http://h\n"
                                "colour = blue\n"
                                "just some words\n"
                                "username = ann\n"
                                "password = pw\n");
    const auto load = loadSettings(path, lookupIn(kNoEnvironment));
    ASSERT_EQ(load.errors.size(), 2u);
    EXPECT_TRUE(contains(load.errors[0], path.string() + ":2:")) << load.errors[0];
    EXPECT_TRUE(contains(load.errors[0], "colour")) << load.errors[0];
    EXPECT_TRUE(contains(load.errors[1], path.string() + ":3:")) << load.errors[1];
    // The good lines before and after the bad ones still count.
    EXPECT_TRUE(load.settings.canLogin());
    // A message stays on one line, so it must not carry along the line break of the line it
    // quotes.
    for (const auto& message : load.errors) EXPECT_EQ(message.find('\n'), std::string::npos);
}

// A Unix socket bound at `path`, removed with its folder.
class BoundSocket {
public:
    explicit BoundSocket(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // string::copy writes no terminator: the zeroed address and the byte held back by - 1
        // supply it.
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        // Binding is what creates the socket's file. Nothing listens on it, since the tests need
        // just a file of that type. The descriptor is checked first because socket() gives -1 on
        // failure.
        bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~BoundSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    // A constructor cannot return a failure, so the test asks here and stops before it relies on
    // the file.
    bool bound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};

// The same line names the file and what is wrong, whether the file was given
// or is the default one; a named pipe is tested through the program, where a
// wait for a writer cannot hang the test.
TEST(Settings, ConfigThatCannotBeReadIsAnErrorNamingWhy) {
    test::ScratchDirectory dir;
    // Declared after the directory, so the socket is closed before its folder goes.
    const BoundSocket socket(dir.path() / "socket");
    ASSERT_TRUE(socket.bound());
    // A directory stands where the default config file is looked for: the default path then exists
    // but cannot be read, unlike a default file that is merely missing, which is no error.
    fs::create_directories(dir.path() / "xdg" / "tenlines" / "config");
    struct Case {
        std::optional<std::string> path;
        std::string shownPath;
        std::string why;
    };
    const std::string defaultPath = (dir.path() / "xdg" / "tenlines" / "config").string();
    const Case cases[] = {
        {(dir.path() / "missing").string(), (dir.path() / "missing").string(), "No such file or directory"},
        {dir.path().string(), dir.path().string(), "it is a directory, not a regular file"},
        {"/dev/null", "/dev/null", "it is a character device, not a regular file"},
        {(dir.path() / "socket").string(), (dir.path() / "socket").string(), "it is a socket, not a regular file"},
        {std::nullopt, defaultPath, "it is a directory, not a regular file"},
    };
    // The account is complete in the environment, so the unreadable file is the one thing left to
    // complain about. XDG_CONFIG_HOME is set in the cases with a given path too: were the default
    // consulted there, its error would name another path.
    const Environment full = {{"XDG_CONFIG_HOME", (dir.path() / "xdg").string()},
                              {"TENLINES_SERVER", "http://h"},
                              {"TENLINES_USERNAME", "ann"},
                              {"TENLINES_PASSWORD", "pw"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownPath);
        const auto load = loadSettings(c.path, lookupIn(full));
        // Comparing the whole list also shows that nothing else is reported, neither a missing
        // setting nor a second try at another file.
        EXPECT_EQ(load.errors, std::vector<std::string>{"cannot read config file " + c.shownPath + ": " + c.why});
        // A file that cannot be read does not keep the environment's settings from being used.
        EXPECT_TRUE(load.settings.canLogin());
    }
}

TEST(Settings, DefaultPathPrefersXdgConfigHomeThenHome) {
    test::ScratchDirectory dir;
    // The two files differ in their username, so the name that comes back tells which of them was
    // read.
    dir.write("xdg/tenlines/config", "username = from-xdg\n");
    dir.write("home/.config/tenlines/config", "username = from-home\n");
    const std::string xdg = (dir.path() / "xdg").string();
    const std::string home = (dir.path() / "home").string();
    struct Case {
        const char* name;
        Environment environment;
        std::optional<std::string> username;
    };
    // An XDG_CONFIG_HOME that is empty or relative is passed over in favour of HOME, as if it were
    // unset. With neither variable there is no default path, and so no username.
    const Case cases[] = {
        {"both", {{"XDG_CONFIG_HOME", xdg}, {"HOME", home}}, "from-xdg"},
        {"home only", {{"HOME", home}}, "from-home"},
        {"empty xdg", {{"XDG_CONFIG_HOME", ""}, {"HOME", home}}, "from-home"},
        {"relative xdg", {{"XDG_CONFIG_HOME", "relative/dir"}, {"HOME", home}}, "from-home"},
        {"neither", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto load = loadSettings(std::nullopt, lookupIn(c.environment));
        EXPECT_EQ(load.settings.username, c.username);
        // Errors are not compared here: these files set just a username, so the load has missing
        // settings to report.
        EXPECT_TRUE(load.warnings.empty());
    }
}

TEST(Settings, MissingDefaultFileIsSilent) {
    test::ScratchDirectory dir;
    // HOME is an empty folder, so there is no .config/tenlines/config below it. A missing file is
    // reported when its path was given, but not when it is the default one.
    const Environment environment = {{"HOME", dir.path().string()},
                                     {"TENLINES_SERVER", "http://h"},
                                     {"TENLINES_USERNAME", "ann"},
                                     {"TENLINES_PASSWORD", kPassword}};
    const auto load = loadSettings(std::nullopt, lookupIn(environment));
    EXPECT_TRUE(load.errors.empty()) << load.errors.front();
    EXPECT_TRUE(load.warnings.empty());
    EXPECT_TRUE(load.settings.canLogin());
}

TEST(Settings, EnvironmentOverridesTheFileAndEmptyVariablesCountAsUnset) {
    test::ScratchDirectory dir;
    const auto path = dir.write("config", "server = http://file-host\nusername = file-user\npassword = file-pass\n");
    // The username is set but empty, so the file's value must stay; the other two must replace the
    // file's.
    const Environment environment = {{"TENLINES_SERVER", "https://env-host"},
                                     {"TENLINES_USERNAME", ""},
                                     {"TENLINES_PASSWORD", "env-pass"}};
    const auto load = loadSettings(path, lookupIn(environment));
    EXPECT_EQ(load.settings.server, std::optional<std::string>("https://env-host"));
    EXPECT_EQ(load.settings.username, std::optional<std::string>("file-user"));
    EXPECT_EQ(load.settings.password, std::optional<std::string>("env-pass"));
    EXPECT_TRUE(load.errors.empty());
}

TEST(Settings, ServerAddressIsValidated) {
    struct Case {
        std::string server;
        bool valid;
    };
    const Case cases[] = {
        {"http://host:3000", true},
        {"https://h", true},
        {"http://127.0.0.1:8080", true},
        {"http://[::1]:3000", true},
        {"https://host/base/path", true},
        {"ftp://x", false},
        {"http://", false},
        {"https://", false},
        {"http://host/", false},
        {"http://host/base/", false},
        {"localhost:3000", false},
        {"HTTP//host", false},
        {"http://:3000", false},
        {"http://host:", false},
        {"http://host:port", false},
        {"http://host?x=1", false},
        {"http://host#top", false},
        {"http://ho st", false},
        {"http://host\t", false},
        {"http://host\nnext", false},
        {"http:///path", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        const Environment environment = {
            {"TENLINES_SERVER", c.server}, {"TENLINES_USERNAME", "ann"}, {"TENLINES_PASSWORD", kPassword}};
        // The environment has neither XDG_CONFIG_HOME nor HOME and no path is given, so no config
        // file can add to the result.
        const auto load = loadSettings(std::nullopt, lookupIn(environment));
        EXPECT_EQ(load.settings.canLogin(), c.valid);
        if (c.valid) {
            EXPECT_EQ(load.settings.server, std::optional<std::string>(c.server));
            EXPECT_TRUE(load.errors.empty());
        } else {
            // A refused address is dropped rather than kept, which is why canLogin is false for
            // it.
            EXPECT_EQ(load.settings.server, std::nullopt);
            ASSERT_EQ(load.errors.size(), 1u);
            std::string shown = c.server;
            std::replace_if(shown.begin(), shown.end(), [](char ch) { return ch == '\t' || ch == '\n'; }, '?');
            EXPECT_TRUE(contains(load.errors[0], "\"" + shown + "\"")) << load.errors[0];
            EXPECT_EQ(load.errors[0].find_first_of("\t\n"), std::string::npos);
            // The address was given, though badly, so it must not be reported as missing as well.
            EXPECT_FALSE(contains(load.errors[0], "missing")) << load.errors[0];
        }
    }
}

TEST(Settings, MalformedServerAddressIsShownWithoutUserInfo) {
    struct Case {
        std::string server;
        std::string shown;
    };
    const Case cases[] = {
        {"http://ann:" + kPassword + "@host/", "http://***@host/"},
        {"https://ann@host:3000/base/", "https://***@host:3000/base/"},
        {"http://ann:pw@" + kPassword + "@host/", "http://***@host/"},
        {"http://ann:" + kPassword + "/x@host/", "http://***@host/"},
        {"ann:" + kPassword + "@host:3000", "***@host:3000"},
        {"ann:" + kPassword + "://x@host", "***@host"},
        {"ftp://ann:" + kPassword + "@host", "ftp://***@host"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Username and password are present, so the single error expected below is the one about
        // the address.
        const Environment environment = {
            {"TENLINES_SERVER", c.server}, {"TENLINES_USERNAME", "ann"}, {"TENLINES_PASSWORD", "other"}};
        const auto load = loadSettings(std::nullopt, lookupIn(environment));
        EXPECT_EQ(load.settings.server, std::nullopt);
        ASSERT_EQ(load.errors.size(), 1u);
        EXPECT_TRUE(contains(load.errors[0], "invalid server address \"" + c.shown + "\"")) << load.errors[0];
        EXPECT_FALSE(contains(load.errors[0], "unique-secret")) << load.errors[0];
        // This looks for the three letters anywhere in the message, so rewording it with a word
        // such as "cannot" would fail here without the name being shown.
        EXPECT_FALSE(contains(load.errors[0], "ann")) << load.errors[0];
    }
}

TEST(Settings, MissingSettingsAreNamedWithHowToSetThem) {
    test::ScratchDirectory dir;
    const auto path = dir.write("config", "username = ann\n");
    const auto load = loadSettings(path, lookupIn(kNoEnvironment));
    EXPECT_FALSE(load.settings.canLogin());
    // The two missing settings share one message instead of having one each.
    ASSERT_EQ(load.errors.size(), 1u);
    const std::string& message = load.errors[0];
    EXPECT_TRUE(contains(message, "server")) << message;
    EXPECT_TRUE(contains(message, "password")) << message;
    EXPECT_TRUE(contains(message, "TENLINES_SERVER")) << message;
    EXPECT_TRUE(contains(message, "TENLINES_PASSWORD")) << message;
    EXPECT_TRUE(contains(message, path)) << message;
    // The username is set, so neither its key nor its variable may turn up, not even in the advice
    // on how to set the others.
    EXPECT_FALSE(contains(message, "username")) << message;
    EXPECT_FALSE(contains(message, "TENLINES_USERNAME")) << message;
}

TEST(Settings, SharedModeIsOffByDefault) {
    test::ScratchDirectory dir;
    const auto path = dir.write("config", "server = http://h\nusername = ann\npassword = pw\n");
    // The file above lies directly in this folder and not under .config/tenlines, so the second
    // load finds no default file and shows the mode with nothing configured.
    const Environment noFile = {{"HOME", dir.path().string()}};
    for (const auto& load :
         {loadSettings(path, lookupIn(kNoEnvironment)), loadSettings(std::nullopt, lookupIn(noFile))}) {
        EXPECT_FALSE(load.settings.shared);
        EXPECT_FALSE(Settings::sharedModeOn(load.settings, ui::ApplicationOptions{}));
    }
    EXPECT_FALSE(ui::ApplicationOptions{}.shared);
}

TEST(Settings, SharedKeyTakesTrueOrFalseAndAnythingElseIsAnErrorThatLeavesItOff) {
    struct Case {
        std::string lines;
        bool shared;
        std::string error;  // empty: none; else the message after "FILE:LINE: "
    };
    const std::string expected = "shared must be true or false (or yes, no, 1, 0)";
    // An empty value counts as no line at all: "shared = true" followed by "shared =" stays true.
    // A wrong value does count, as false: "shared = true" followed by "shared = ture" ends up off.
    // The match is exact, so "True" is refused. A value with spaces inside, "t r u e", is refused
    // without being quoted in the message.
    const Case cases[] = {
        {"shared = true\n", true, ""},
        {"shared=yes\n", true, ""},
        {"shared = 1\n", true, ""},
        {"shared = false\n", false, ""},
        {"shared = no\n", false, ""},
        {"shared = 0\n", false, ""},
        {"shared =\n", false, ""},
        {"shared = true\nshared =\n", true, ""},
        {"shared = true\nshared = false\n", false, ""},
        {"shared = True\n", false, expected + ", not \"True\"; taken as false"},
        {"shared = on\n", false, expected + ", not \"on\"; taken as false"},
        {"shared = 2\n", false, expected + ", not \"2\"; taken as false"},
        {"shared = true\nshared = ture\n", false, expected + ", not \"ture\"; taken as false"},
        {"shared = t r u e\n", false, expected + "; taken as false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        test::ScratchDirectory dir;
        const auto path = dir.write("config", "server = http://h\nusername = ann\npassword = pw\n" + c.lines);
        const auto load = loadSettings(path, lookupIn(kNoEnvironment));
        EXPECT_EQ(load.settings.shared, c.shared);
        // A wrong shared value is an error, yet it does not bar the login.
        EXPECT_TRUE(load.settings.canLogin());
        if (c.error.empty()) {
            EXPECT_TRUE(load.errors.empty()) << load.errors.front();
        } else {
            const auto lastLine = std::count(c.lines.begin(), c.lines.end(), '\n') + 3;
            EXPECT_EQ(load.errors, std::vector<std::string>{path.string() + ":" + std::to_string(lastLine) + ": " +
                                                            c.error});
        }
    }
}

TEST(Settings, UnknownKeyMessageListsSharedAmongTheKeys) {
    test::ScratchDirectory dir;
    const auto path = dir.write("config", "server = http://h\nusername = ann\npassword = pw\nshare = true\n");
    const auto load = loadSettings(path, lookupIn(kNoEnvironment));
    EXPECT_FALSE(load.settings.shared);
    // The full text is compared, so a new key in the settings means a change to the list here as
    // well.
    EXPECT_EQ(load.errors, std::vector<std::string>{path.string() + ":4: unknown key \"share\" (expected server, "
                                                    "username, password or shared); line skipped"});
}

TEST(Settings, TenlinesSharedOverridesTheFileAndOtherValuesAreIgnoredWithAnError) {
    struct Case {
        std::optional<std::string> fileValue;  // the file's shared line, if any
        std::optional<std::string> variable;   // TENLINES_SHARED, if set
        bool shared;
        std::string error;
    };
    // The variable takes just 1 or 0, not the words the file accepts. A wrong one is ignored and
    // the file's value stands, so "true" in the file with "no" in the variable stays on, whereas a
    // wrong value in the file turns the mode off. The variable is not trimmed: " 0" is refused,
    // and its message leaves the value out.
    const Case cases[] = {
        {std::nullopt, "1", true, ""},
        {"false", "1", true, ""},
        {"true", "0", false, ""},
        {"yes", "0", false, ""},
        {"true", "", true, ""},
        {std::nullopt, "", false, ""},
        {"true", std::nullopt, true, ""},
        {std::nullopt, "true", false, "TENLINES_SHARED must be 1 or 0, not \"true\"; ignored"},
        {"true", "no", true, "TENLINES_SHARED must be 1 or 0, not \"no\"; ignored"},
        {"false", "01", false, "TENLINES_SHARED must be 1 or 0, not \"01\"; ignored"},
        {"true", " 0", true, "TENLINES_SHARED must be 1 or 0; ignored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileValue.value_or("(no line)") + " / " + c.variable.value_or("(unset)"));
        test::ScratchDirectory dir;
        const auto path = dir.write("config", "server = http://h\nusername = ann\npassword = pw\n" +
                                                  (c.fileValue ? "shared = " + *c.fileValue + "\n" : ""));
        Environment environment;
        // An unset variable and one set to an empty string are separate cases, though both leave
        // the decision to the file.
        if (c.variable) environment["TENLINES_SHARED"] = *c.variable;
        const auto load = loadSettings(path, lookupIn(environment));
        EXPECT_EQ(load.settings.shared, c.shared);
        EXPECT_EQ(load.errors, c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    }
}

// Shared mode does not make up for missing account settings: the usual line
// names what is missing.
TEST(Settings, SharedModeWithoutTheAccountNamesTheMissingSettings) {
    test::ScratchDirectory dir;
    const auto path = dir.write("config", "username = ann\nshared = true\n");
    struct Case {
        const char* name;
        std::optional<std::string> path;
        Environment environment;
        std::string missing;
    };
    // The second case's HOME names a folder that was not created, so no file is read and shared
    // mode comes from the variable alone.
    const Case cases[] = {
        {"from the file", path.string(), {}, "server, password"},
        {"from the environment", std::nullopt, {{"HOME", (dir.path() / "empty").string()}, {"TENLINES_SHARED", "1"}},
         "server, username, password"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto load = loadSettings(c.path, lookupIn(c.environment));
        EXPECT_TRUE(load.settings.shared);
        EXPECT_FALSE(load.settings.canLogin());
        ASSERT_EQ(load.errors.size(), 1u);
        // The semicolon closes the list, so the check also fails if a further setting is named.
        // The order is fixed: server, username, password.
        EXPECT_TRUE(load.errors[0].starts_with("missing settings: " + c.missing + ";")) << load.errors[0];
    }
}

TEST(Settings, SharedModeIsOnWhenTheSettingsOrTheOptionSaySo) {
    struct Case {
        bool setting, option, on;
    };
    // Either one is enough to turn the mode on, and neither can turn it off when the other asks
    // for it.
    const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << ", option " << c.option);
        Settings settings;
        settings.shared = c.setting;
        ui::ApplicationOptions options;
        options.shared = c.option;
        EXPECT_EQ(Settings::sharedModeOn(settings, options), c.on);
    }
}

TEST(Settings, SharedValueThatIsNoWordIsNotShown) {
    test::ScratchDirectory dir;
    const auto path =
        dir.write("config", "shared = " + kPassword + "\nserver = http://h\nusername = a\npassword = b\n");
    // The password stands in the place of the shared value twice, in the file and in the variable,
    // so two errors are due, one for each.
    const auto load = loadSettings(path, lookupIn({{"TENLINES_SHARED", kPassword}}));
    ASSERT_EQ(load.errors.size(), 2u);
    for (const auto& message : load.errors) {
        // Searching for a part of it also catches a message that quotes a shortened value.
        EXPECT_FALSE(contains(message, "unique-secret")) << message;
        EXPECT_TRUE(contains(message, "shared") || contains(message, "TENLINES_SHARED")) << message;
    }
    EXPECT_FALSE(load.settings.shared);
}

TEST(Settings, ConfigOpenToOthersGivesAChmodWarning) {
    struct Case {
        mode_t mode;
        bool warned;
    };
    // One permission bit for the group or for others is enough for a warning, be it read (0640,
    // 0604) or write (0620). The owner's own bits do not matter, so 0400 is as quiet as 0600.
    const Case cases[] = {{0600, false}, {0400, false}, {0644, true}, {0640, true}, {0604, true}, {0620, true}};
    for (const auto& c : cases) {
        // The trace prints the mode in decimal: 0644 shows as 420.
        SCOPED_TRACE(c.mode);
        test::ScratchDirectory dir;
        const auto path = dir.write("config", "server = http://h\nusername = ann\npassword = pw\n", static_cast<fs::perms>(c.mode));
        const auto load = loadSettings(path, lookupIn(kNoEnvironment));
        // Open permissions are a warning and not an error: the file is still read.
        EXPECT_TRUE(load.errors.empty());
        if (c.warned) {
            ASSERT_EQ(load.warnings.size(), 1u);
            EXPECT_TRUE(contains(load.warnings[0], "chmod 600")) << load.warnings[0];
            EXPECT_TRUE(contains(load.warnings[0], path)) << load.warnings[0];
        } else {
            EXPECT_TRUE(load.warnings.empty());
        }
    }
}

TEST(Settings, PasswordIsNeverInAnyMessage) {
    test::ScratchDirectory dir;
    // Puts the password where a message might quote it: on a line without =, as the value of a key
    // that is not known, as a key itself, and after a key with a space in it. The first line is
    // the valid one. The mode 0644 adds the permission warning to the messages searched.
    const auto path = dir.write("config",
                                "password = " + kPassword + "\n" +
                                kPassword + "\n" +
                                "passwd = " + kPassword + "\n" +
                                kPassword + " = x\n" +
                                "pass word = " + kPassword + "\n" +
                                "server = ftp://bad\n",
                                static_cast<fs::perms>(0644));
    // This password contains the file's one, so the searches below would find either of them in a
    // message.
    const Environment environment = {{"TENLINES_PASSWORD", kPassword + "-env"}};
    const auto load = loadSettings(path, lookupIn(environment));
    const auto messages = allMessages(load);
    // Four bad lines, the bad server, the missing username and the permission warning.
    EXPECT_EQ(messages.size(), 7u);
    for (const auto& message : messages) {
        EXPECT_FALSE(contains(message, kPassword)) << message;
        // Catches a message that holds just a part of the password, for instance one cut off at
        // its #.
        EXPECT_FALSE(contains(message, "unique-secret")) << message;
    }
}

}  // namespace
