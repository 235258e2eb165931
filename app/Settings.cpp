#include "app/Settings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kWhitespace = " \t\r\n\f\v";

// Returns a view into the given text, so it is valid only as long as that text; input of nothing
// but whitespace gives an empty view.
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kWhitespace);
    return text.substr(first, last - first + 1);
}

// The one place where empty comes to mean absent, for file values, environment variables and base
// directories alike.
std::optional<std::string> nonEmpty(std::optional<std::string> value) {
    if (value && value->empty()) return std::nullopt;
    return value;
}

// Keys are echoed in messages only when they look like a word, so that a
// mistyped line never puts a secret into the output.
bool isPlainWord(std::string_view text) {
    if (text.empty() || text.size() > 32) return false;
    for (char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// The text with control characters shown as '?', so a message stays one line.
std::string printable(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could compare as negative
        // and UTF-8 letters would turn into '?'.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = '?';
    }
    return shown;
}

// The address with any user name and password replaced by "***", for
// messages. Everything between the scheme and the last '@' is taken for them:
// in a malformed address that may also hide part of the path, but it never
// shows a password.
std::string withoutUserInfo(std::string_view address) {
    const auto at = address.rfind('@');
    if (at == std::string_view::npos) return std::string(address);
    // A scheme holds no ':', so the first one is where it ends, if it has one.
    const auto schemeEnd = address.find("://");
    const bool hasScheme = schemeEnd != std::string_view::npos && schemeEnd == address.find(':') && schemeEnd < at;
    const std::size_t userInfo = hasScheme ? schemeEnd + 3 : 0;
    return std::string(address.substr(0, userInfo)) + "***" + std::string(address.substr(at));
}

std::string modeText(mode_t mode) {
    const unsigned bits = static_cast<unsigned>(mode) & 0777u;
    std::string text;
    // Emits one octal digit for each of owner, group and others: 0644 gives 6, 4 and 4, hence
    // "644".
    for (int shift = 6; shift >= 0; shift -= 3) text.push_back(static_cast<char>('0' + ((bits >> shift) & 7u)));
    return text;
}

struct ConfigFile {
    std::string contents;
    mode_t mode = 0;
};

// What a file that is not a regular one is, for a message.
std::string_view fileKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "of an unknown kind";
}

std::string notRegular(mode_t mode) { return "it is " + std::string(fileKind(mode)) + ", not a regular file"; }

// The outcome of readConfigFile: the file, or why it could not be read.
struct ConfigRead {
    std::optional<ConfigFile> file;
    // Nothing has that name.
    bool missing = false;
    std::string problem;
};

// Reads the file. Only a regular file is read: it is opened without waiting
// (a named pipe would otherwise block until a writer came) and without
// becoming the controlling terminal, and checked before the first read.
ConfigRead readConfigFile(const std::string& path) {
    ConfigRead read;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        read.missing = error == ENOENT;
        // A socket cannot be opened at all (ENXIO); say what it is instead.
        struct stat status {};
        read.problem = error == ENXIO && ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)
                           ? notRegular(status.st_mode)
                           : std::strerror(error);
        return read;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        read.problem = std::strerror(errno);
        ::close(fd);
        return read;
    }
    if (!S_ISREG(status.st_mode)) {
        read.problem = notRegular(status.st_mode);
        ::close(fd);
        return read;
    }
    ConfigFile file;
    file.mode = status.st_mode;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            read.problem = std::strerror(errno);
            ::close(fd);
            return read;
        }
        if (count == 0) break;
        file.contents.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    read.file = std::move(file);
    return read;
}

// The file's words for on and off.
std::optional<bool> parseSwitch(std::string_view value) {
    if (value == "true" || value == "yes" || value == "1") return true;
    if (value == "false" || value == "no" || value == "0") return false;
    return std::nullopt;
}

// `, not "VALUE"` when the value looks like a word, for a message; anything
// else might be a secret typed on the wrong line.
std::string shownValue(std::string_view value) {
    return isPlainWord(value) ? ", not \"" + std::string(value) + "\"" : "";
}

void parseConfig(const std::string& path, std::string_view contents, Settings& settings,
                 std::vector<std::string>& errors) {
    if (contents.starts_with("\xEF\xBB\xBF")) contents.remove_prefix(3);
    int lineNumber = 0;
    while (!contents.empty()) {
        ++lineNumber;
        const auto end = contents.find('\n');
        const std::string_view line = trim(contents.substr(0, end));
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;

        const std::string where = path + ":" + std::to_string(lineNumber) + ": ";
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            errors.push_back(where + "expected \"key = value\"; line skipped");
            continue;
        }
        const std::string_view key = trim(line.substr(0, equals));
        std::optional<std::string> value = nonEmpty(std::string(trim(line.substr(equals + 1))));
        if (key == "server") {
            if (value) settings.server = std::move(value);
        } else if (key == "username") {
            if (value) settings.username = std::move(value);
        } else if (key == "password") {
            if (value) settings.password = std::move(value);
        } else if (key == "shared") {
            if (!value) continue;
            const std::optional<bool> on = parseSwitch(*value);
            if (!on) {
                errors.push_back(where + "shared must be true or false (or yes, no, 1, 0)" + shownValue(*value) +
                                 "; taken as false");
            }
            settings.shared = on.value_or(false);
        } else {
            const std::string named = isPlainWord(key) ? " \"" + std::string(key) + "\"" : "";
            errors.push_back(where + "unknown key" + named +
                             " (expected server, username, password or shared); line skipped");
        }
    }
}

// http:// or https://, a non-empty host, an optional numeric port and an
// optional path; no whitespace, query, fragment or trailing slash.
bool isValidServerAddress(std::string_view address) {
    std::string_view rest;
    if (address.starts_with("http://")) {
        rest = address.substr(7);
    } else if (address.starts_with("https://")) {
        rest = address.substr(8);
    } else {
        return false;
    }
    for (char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F || c == '?' || c == '#') return false;
    }
    if (address.ends_with('/')) return false;
    std::string_view authority = rest.substr(0, rest.find('/'));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    // A bracketed IPv6 host contains colons itself, so the port is looked for only after the ']':
    // "[::1]:3000" splits into "[::1]" and ":3000".
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(0, close + 1);
        port = authority.substr(close + 1);
        if (!port.empty() && !port.starts_with(':')) return false;
    } else if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon);
    }
    if (host.empty() || host == "[]") return false;
    // The port still carries its colon here, which tells "host" (no port, accepted) from "host:"
    // (empty port, refused).
    if (!port.empty()) {
        port.remove_prefix(1);
        if (port.empty() || port.size() > 5) return false;
        for (char c : port) {
            if (c < '0' || c > '9') return false;
        }
    }
    return true;
}

std::optional<std::string> defaultConfigPath(const EnvironmentLookup& environment) {
    // Relative values are ignored, as the base directory convention asks.
    if (auto configHome = nonEmpty(environment("XDG_CONFIG_HOME")); configHome && configHome->front() == '/') {
        return *configHome + "/tenlines/config";
    }
    if (auto home = nonEmpty(environment("HOME"))) return *home + "/.config/tenlines/config";
    return std::nullopt;
}

}  // namespace

bool Settings::canLogin() const {
    return server && username && password;
}

bool Settings::sharedModeOn(const Settings& settings, const ui::ApplicationOptions& options) {
    return settings.shared || options.shared;
}

std::optional<std::string> processEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

SettingsLoad loadSettings(std::optional<std::string> configPath, const EnvironmentLookup& environment) {
    SettingsLoad load;
    Settings& settings = load.settings;

    const bool explicitPath = configPath.has_value();
    const std::optional<std::string> path = explicitPath ? configPath : defaultConfigPath(environment);
    if (path) {
        const ConfigRead read = readConfigFile(*path);
        if (const auto& file = read.file) {
            parseConfig(*path, file->contents, settings, load.errors);
            if ((file->mode & 077) != 0) {
                load.warnings.push_back("config file " + *path + " is accessible by group or others (mode " +
                                        modeText(file->mode) + "); it may hold the password: run chmod 600 " +
                                        *path);
            }
        } else if (explicitPath || !read.missing) {
            load.errors.push_back("cannot read config file " + *path + ": " + read.problem);
        }
    }

    if (auto value = nonEmpty(environment("TENLINES_SERVER"))) settings.server = std::move(value);
    if (auto value = nonEmpty(environment("TENLINES_USERNAME"))) settings.username = std::move(value);
    if (auto value = nonEmpty(environment("TENLINES_PASSWORD"))) settings.password = std::move(value);
    if (auto value = nonEmpty(environment("TENLINES_SHARED"))) {
        if (*value == "1" || *value == "0") {
            settings.shared = *value == "1";
        } else {
            load.errors.push_back("TENLINES_SHARED must be 1 or 0" + shownValue(*value) + "; ignored");
        }
    }

    // A bad address gets its own line and is not reported as missing too.
    bool serverInvalid = false;
    if (settings.server && !isValidServerAddress(*settings.server)) {
        serverInvalid = true;
        load.errors.push_back("invalid server address \"" + printable(withoutUserInfo(*settings.server)) +
                              "\": expected http:// or https:// and a host, optionally :port and a path, "
                              "with no trailing slash, query or fragment (e.g. https://example.org:3000)");
        settings.server.reset();
    }

    struct Required {
        const char* key;
        const char* variable;
        bool present;
    };
    const Required required[] = {
        {"server", "TENLINES_SERVER", settings.server.has_value() || serverInvalid},
        {"username", "TENLINES_USERNAME", settings.username.has_value()},
        {"password", "TENLINES_PASSWORD", settings.password.has_value()},
    };
    std::string keys;
    std::string variables;
    for (const Required& setting : required) {
        if (setting.present) continue;
        keys += (keys.empty() ? "" : ", ") + std::string(setting.key);
        variables += (variables.empty() ? "" : ", ") + std::string(setting.variable);
    }
    if (!keys.empty()) {
        const std::string where = path ? *path : std::string("the config file");
        load.errors.push_back("missing settings: " + keys + "; set them as \"key = value\" lines in " + where +
                              " or with the environment variables " + variables);
    }
    return load;
}
