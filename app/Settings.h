#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the program needs to reach the sketch server.
struct Settings {
    std::optional<std::string> server;  // base address, e.g. "https://host:3000"
    std::optional<std::string> username;
    std::optional<std::string> password;

    // All three are present (an invalid server address was already dropped).
    bool canLogin() const;
};

// The outcome of loadSettings: the settings and one line per problem. Errors
// are things that were ignored or are missing; warnings do not lose anything.
// No line ever contains the password.
struct SettingsLoad {
    Settings settings;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// Looks up an environment variable; absent when unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process environment, for loadSettings.
std::optional<std::string> processEnvironment(const std::string& name);

// Reads the config file, then lets TENLINES_SERVER, TENLINES_USERNAME and
// TENLINES_PASSWORD override it (an empty variable counts as unset).
//
// The file is configPath if given (an unreadable one is an error), else
// $XDG_CONFIG_HOME/tenlines/config, else $HOME/.config/tenlines/config (a
// missing default file is not a problem, an unreadable one is an error).
// Only a regular file is read: a directory, named pipe, device or socket is
// refused at once, without waiting for a pipe's writer. It holds
// "key = value" lines with keys server, username and password; blank lines
// and lines starting with # are ignored, space around key and value is
// dropped, the value is otherwise taken literally, and an empty value leaves
// the key unset.
SettingsLoad loadSettings(std::optional<std::string> configPath, const EnvironmentLookup& environment);
