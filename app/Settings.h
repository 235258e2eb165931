#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/hosts/Application.h"

// What the program needs to reach the sketch server, and whether it works
// with it (shared mode) or with the shipped sample data.
struct Settings {
    std::optional<std::string> server;  // base address, e.g. "https://host:3000"
    std::optional<std::string> username;
    std::optional<std::string> password;
    bool shared = false;  // the settings turn shared mode on

    // All three are present (an invalid server address was already dropped).
    bool canLogin() const;

    // Shared mode is on when the settings or the --shared option turn it on.
    static bool sharedModeOn(const Settings& settings, const ui::ApplicationOptions& options);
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

// Reads the config file, then lets TENLINES_SERVER, TENLINES_USERNAME,
// TENLINES_PASSWORD and TENLINES_SHARED override it (an empty variable counts
// as unset).
//
// The file is configPath if given (an unreadable one is an error), else
// $XDG_CONFIG_HOME/tenlines/config, else $HOME/.config/tenlines/config (a
// missing default file is not a problem, an unreadable one is an error).
// Only a regular file is read: a directory, named pipe, device or socket is
// refused at once, without waiting for a pipe's writer. It holds
// "key = value" lines with keys server, username, password and shared; blank
// lines and lines starting with # are ignored, space around key and value is
// dropped, the value is otherwise taken literally, and an empty value leaves
// the key unset.
//
// shared takes true, yes or 1 for on and false, no or 0 for off; another
// value is an error and turns it off. TENLINES_SHARED takes 1 or 0; another
// value is an error and is ignored. Shared mode needs the server settings
// too: when they are incomplete the usual "missing settings" error says so.
SettingsLoad loadSettings(std::optional<std::string> configPath, const EnvironmentLookup& environment);
