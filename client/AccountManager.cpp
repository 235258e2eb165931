/*
 * Builds form-encoded POST bodies for the sketch server, sends them from the background worker and
 * turns the JSON replies into a success flag and a stored user id. The queuing calls only capture
 * their arguments and a shared_ptr to the manager; the work happens when the worker runs the
 * lambda. Requests meet in sendRequest, which posts with the shared cookies, has readReply parse
 * the body and passes the result to a callback. The login callback writes the user id that sketch
 * requests read first, so a login has to run before them.
 */
#include "client/AccountManager.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "model/Line.h"
#include "model/Sketch.h"
#include "platform/core/Console.h"
#include "platform/core/Json.h"
#include "platform/core/Utf8.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/runInBackground.h"

namespace {

// Allocated once and never freed, so the mutex stays usable even by code that runs during static
// destruction.
std::mutex& baseAddressMutex() {
    static std::mutex* const mutex = new std::mutex;
    return *mutex;
}

// Callers hold baseAddressMutex() for as long as they use the returned reference, which carries no
// locking of its own.
std::string& configuredBaseAddress() {
    static std::string* const address = new std::string;
    return *address;
}

// Explicit ASCII ranges keep the answer independent of the locale, and an unsigned argument puts
// UTF-8 bytes from 0x80 up outside all of them.
bool isUnreserved(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
           byte == '~';
}

}  // namespace

// The paths are appended as they stand, so a base address ending in a slash would give URLs with a
// double slash.
AccountManager::AccountManager(std::string serverBaseAddress)
    : serverBaseAddress(serverBaseAddress),
      loginUrl(serverBaseAddress + "/login/login"),
      addSketchUrl(serverBaseAddress + "/data/add_sketch"),
      addLineUrl(serverBaseAddress + "/data/add_line"),
      syncLinesUrl(serverBaseAddress + "/data/get_lines") {}

std::shared_ptr<AccountManager> AccountManager::sharedInstance() {
    // Held by a leaked pointer so it outlives queued requests at exit.
    static const auto* const instance = new std::shared_ptr<AccountManager>([] {
        // The static's one-time initialisation does not cover the address string, so this lock is
        // what keeps out a concurrent setServerBaseAddress.
        std::lock_guard lock(baseAddressMutex());
        return std::make_shared<AccountManager>(configuredBaseAddress());
    }());
    return *instance;
}

void AccountManager::setServerBaseAddress(std::string serverBaseAddress) {
    std::lock_guard lock(baseAddressMutex());
    configuredBaseAddress() = std::move(serverBaseAddress);
}

std::optional<std::int64_t> AccountManager::userId() const {
    std::lock_guard lock(userIdMutex_);
    return userId_;
}

void AccountManager::setUserId(std::optional<std::int64_t> userId) {
    std::lock_guard lock(userIdMutex_);
    userId_ = userId;
}

std::string AccountManager::percentEncode(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    // The worst case is three characters for each byte, so the loop never has to reallocate.
    encoded.reserve(bytes.size() * 3);
    for (char c : bytes) {
        // Plain char may be signed: without the cast a byte such as 0xC3 could be negative, and
        // the shift below would index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            // High half first: 0xC3 becomes "%C3" and a space (0x20) becomes "%20".
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 0x0F]);
        }
    }
    return encoded;
}

void AccountManager::login(const std::string& username, const std::string& password) {
    ui::runInBackground([self = shared_from_this(), username, password] { self->loginNow(username, password); }, {});
}

bool AccountManager::loginNow(const std::string& username, const std::string& password) {
    const std::string body = "username=" + percentEncode(username) + "&password=" + percentEncode(password);
    bool stored = false;
    // Capturing `stored` by reference works because the callback runs before sendRequest returns,
    // or not at all after a failed transfer, which leaves it false.
    sendRequest(loginUrl, body, kLoginMessages, [&](const nlohmann::ordered_json& reply, bool success) {
        if (!success) return;
        // A successful reply without a usable id clears an earlier one; an unsuccessful reply
        // leaves it in place.
        setUserId(loginUserId(reply));
        stored = userId().has_value();
    });
    return stored;
}

std::string AccountManager::widthText(double width) {
    // Shortest fixed notation needs fewer than 330 characters even for the tiniest doubles, so the
    // conversion cannot run out of room.
    char text[512];
    const auto written = std::to_chars(text, text + sizeof text, width, std::chars_format::fixed);
    std::string result(text, written.ptr);
    // Infinity and NaN come out as words, so they get no suffix.
    if (std::isfinite(width) && result.find('.') == std::string::npos) result += ".0";
    return result;
}

std::optional<std::string> AccountManager::pointsText(const Line& line) {
    // The check runs on the converted array, not on line.points, so a coordinate too large for the
    // narrower type is caught as well.
    const nlohmann::ordered_json points = Line::pointsToArray(line.points);
    // The writer would silently turn an infinite or NaN coordinate into null.
    for (const auto& point : points) {
        for (const auto& coordinate : point) {
            if (!std::isfinite(coordinate.get<double>())) return std::nullopt;
        }
    }
    try {
        return points.dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::shared_ptr<Sketch> AccountManager::addSketch(const std::string& title) {
    ui::runInBackground(
        [self = shared_from_this(), title] {
            // Checked on the worker rather than at the call, so a sketch queued right after
            // login() sees that login's result.
            const auto user = self->loggedInUser();
            if (!user) return;
            self->sendSketchRequest(self->addSketchUrl, *user, "&title=" + percentEncode(title));
        },
        {});
    return std::make_shared<Sketch>();
}

void AccountManager::addLine(std::shared_ptr<const Line> line, std::shared_ptr<const Sketch> sketch) {
    // The line is read when the worker gets to it, not when addLine is called, so it must not be
    // changed after being handed over.
    ui::runInBackground(
        [self = shared_from_this(), line = std::move(line), sketch = std::move(sketch)] {
            const auto user = self->loggedInUser();
            if (!user) return;
            if (!sketch->id) {
                ui::Console::printLine("The sketch has no id: line not sent.");
                return;
            }
            std::optional<std::string> points = pointsText(*line);
            if (!points) {
                ui::Console::printLine("Failed to serialize line points.");
                // Leaves an empty string, so the dereference below is valid and the request still
                // goes out.
                points.emplace();
            }
            // For user 7, sketch 12 and width 2.5 the body starts "user_id=7&sketch_id=12&color="
            // and later has "&width=2.5"; the brackets and commas of the points are sent as %5B,
            // %5D and %2C.
            self->sendSketchRequest(self->addLineUrl, *user,
                                    "&sketch_id=" + std::to_string(*sketch->id) +
                                        "&color=" + percentEncode(line->color.toString()) +
                                        "&width=" + percentEncode(widthText(line->width)) +
                                        "&points=" + percentEncode(*points));
        },
        {});
}

void AccountManager::syncLines(std::shared_ptr<const Sketch> sketch) {
    ui::runInBackground(
        [self = shared_from_this(), sketch = std::move(sketch)] {
            const auto user = self->loggedInUser();
            if (!user) return;
            if (!sketch->id) {
                ui::Console::printLine("The sketch has no id: lines request not sent.");
                return;
            }
            self->sendSketchRequest(self->syncLinesUrl, *user, "&sketch_id=" + std::to_string(*sketch->id));
        },
        {});
}

std::optional<std::int64_t> AccountManager::loggedInUser() const {
    // One locked copy serves both the test and the return value, so the two cannot disagree.
    const std::optional<std::int64_t> user = userId();
    if (!user) ui::Console::printLine("Not logged in: sketch request not sent.");
    return user;
}

// `fields` is appended directly after the id, so it must begin with "&" and its values must
// already be encoded.
void AccountManager::sendSketchRequest(const std::string& url, std::int64_t user,
                                       const std::string& fields) {
    // The outcome is printed and otherwise not used.
    sendRequest(url, "user_id=" + std::to_string(user) + fields, kSketchMessages,
                [](const nlohmann::ordered_json&, bool) {});
}

void AccountManager::sendRequest(const std::string& url, const std::string& body, const ReplyMessages& messages,
                                 const ReplyHandler& handleReply) {
    const std::optional<std::string> replyBody = ui::HttpClient::post(url, body, cookies_);
    if (!replyBody) {
        ui::Console::printLine(messages.failed);
        return;
    }
    nlohmann::ordered_json reply;
    const bool success = readReply(*replyBody, messages, reply);
    // Runs for refused and unreadable replies too, so a handler must check `success` before
    // relying on the members of `reply`.
    handleReply(reply, success);
}

bool AccountManager::readReply(std::string_view body, const ReplyMessages& messages, nlohmann::ordered_json& reply) {
    // In full, but no control sequence of the server's reaches the terminal.
    ui::Console::printLine(ui::escapedForTerminal(body));
    ui::JsonText text = ui::parseJsonText(body);
    // Which of the repeated members counts is not for the client to guess:
    // one reader could take the first, another the last.
    if (text.keyRepeated) {
        ui::Console::printLine(messages.keyRepeated);
        reply = nullptr;
        return false;
    }
    reply = std::move(text.value);
    if (!reply.is_object()) return false;
    const auto result = reply.find("result");
    // The type test comes before get_ref, which throws when the value is not a string.
    return result != reply.end() && result->is_string() && result->get_ref<const std::string&>() == "Success";
}

std::optional<std::int64_t> AccountManager::loginUserId(const nlohmann::ordered_json& reply) {
    // On a value that is not an object, find gives end(), so the result is absent rather than an
    // exception.
    const auto found = reply.find("user_id");
    return found == reply.end() ? std::nullopt : ui::jsonOptionalInteger(*found);
}
