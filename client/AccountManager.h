#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/net/SessionCookies.h"

class Line;
class Sketch;

// The client of the sketch server. Requests run on the serial worker (see
// runInBackground), one at a time, in the order they were made. Objects must
// be owned by a std::shared_ptr: a queued request keeps its manager alive.
// Each manager keeps the cookies its server sets (the session a login
// opens) in memory for as long as it lives, and every later request of it
// sends them back.
class AccountManager : public std::enable_shared_from_this<AccountManager> {
public:
    explicit AccountManager(std::string serverBaseAddress);

    // The process-wide manager, made on first call from the address given to
    // setServerBaseAddress beforehand (empty if none). Never destroyed.
    static std::shared_ptr<AccountManager> sharedInstance();
    // Only affects a sharedInstance() not yet made.
    static void setServerBaseAddress(std::string serverBaseAddress);

    // The address the URLs below start with.
    const std::string serverBaseAddress;
    const std::string loginUrl;
    const std::string addSketchUrl;
    const std::string addLineUrl;
    const std::string syncLinesUrl;

    // The signed-in user, as the server last reported it. Written by the
    // worker; locked so others may read it once the worker is idle.
    std::optional<std::int64_t> userId() const;
    void setUserId(std::optional<std::int64_t> userId);

    // Queues a login. On the worker: POSTs the form-encoded credentials to
    // loginUrl, prints the reply (or "Failed to login."), and on a reply
    // whose "result" is "Success" stores its "user_id" (absent included).
    void login(const std::string& username, const std::string& password);
    // Worker only. What a queued login does, at once; answers whether it
    // stored a user id.
    bool loginNow(const std::string& username, const std::string& password);
    // Worker only. The cookies of this manager's session, for other clients
    // of the same server that act as the same user.
    ui::SessionCookies& sessionCookies() { return cookies_; }

    // The sketch requests. Each is queued like a login and, on the worker,
    // POSTs its form body, prints the reply (or "Failed to create new
    // sketch.") and reads its "result" without acting on it. They need the
    // user id a login stored, and addLine and syncLines need the sketch's
    // id: without one the request is not sent and one line says why.

    // Announces a sketch with this title (user_id, title). Returns at once a
    // new, empty Sketch, never filled in from the reply.
    std::shared_ptr<Sketch> addSketch(const std::string& title);
    // Sends one finished line of the sketch (user_id, sketch_id, color,
    // width, points). Points that cannot be written as JSON are sent empty,
    // after "Failed to serialize line points.".
    void addLine(std::shared_ptr<const Line> line, std::shared_ptr<const Sketch> sketch);
    // Asks for the lines of the sketch (user_id, sketch_id).
    void syncLines(std::shared_ptr<const Sketch> sketch);

    // Form encoding of UTF-8 bytes: A-Z a-z 0-9 - . _ ~ stay, every other
    // byte becomes %XX with upper-case hex digits.
    static std::string percentEncode(std::string_view bytes);

    // The texts of a line's fields as addLine sends them, before encoding.
    // A width always has a fractional digit: 3 is "3.0", 2.5 is "2.5".
    static std::string widthText(double width);
    // The points as compact JSON of [x, y] pairs narrowed to 32-bit floats;
    // absent when a coordinate is not finite as a float (JSON has no form for
    // it) or the writer fails.
    static std::optional<std::string> pointsText(const Line& line);

    // What a request prints when its reply is missing or cannot be read.
    struct ReplyMessages {
        // The request could not be sent or its reply not received.
        std::string_view failed;
        // The reply is JSON but an object in it has a key more than once.
        std::string_view keyRepeated;
    };
    static constexpr ReplyMessages kLoginMessages{
        "Failed to login.", "Login reply is not valid JSON: a key is repeated."};
    static constexpr ReplyMessages kSketchMessages{
        "Failed to create new sketch.", "Sketch reply is not valid JSON: a key is repeated."};

    // What every request does with a reply body that arrived: prints it in
    // full as one line (invalid UTF-8 repaired, control characters shown),
    // parses it into `reply` and answers whether its "result" member is the
    // string "Success". A reply with a repeated key (at any depth) is not
    // taken for JSON: `reply` is null, the answer false, and
    // messages.keyRepeated is printed after the reply.
    static bool readReply(std::string_view body, const ReplyMessages& messages, nlohmann::ordered_json& reply);
    // The user id a successful login stores: the reply's "user_id" as an
    // integer; absent when it has none or it is not a number in range.
    static std::optional<std::int64_t> loginUserId(const nlohmann::ordered_json& reply);

private:
    using ReplyHandler = std::function<void(const nlohmann::ordered_json& reply, bool success)>;

    // Worker only. POSTs the body to url. A failed transfer prints
    // messages.failed and stops. Otherwise reads the reply (readReply) and
    // calls handleReply with the parsed reply and whether it succeeded.
    void sendRequest(const std::string& url, const std::string& body, const ReplyMessages& messages,
                     const ReplyHandler& handleReply);

    // Worker only. The stored user id; when no login has stored one, absent
    // after printing that the request is not sent.
    std::optional<std::int64_t> loggedInUser() const;
    // Worker only. Sends a sketch request: `fields` follow "user_id=USER" in
    // the body.
    void sendSketchRequest(const std::string& url, std::int64_t user, const std::string& fields);

    mutable std::mutex userIdMutex_;
    std::optional<std::int64_t> userId_;
    // Written and read by the requests on the worker.
    ui::SessionCookies cookies_;
};
