#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// The client of the sketch server. Requests run on the serial worker (see
// runInBackground), one at a time, in the order they were made. Objects must
// be owned by a std::shared_ptr: a queued request keeps its manager alive.
class AccountManager : public std::enable_shared_from_this<AccountManager> {
public:
    explicit AccountManager(std::string serverBaseAddress);

    // The process-wide manager, made on first call from the address given to
    // setServerBaseAddress beforehand (empty if none). Never destroyed.
    static std::shared_ptr<AccountManager> sharedInstance();
    // Only affects a sharedInstance() not yet made.
    static void setServerBaseAddress(std::string serverBaseAddress);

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

    // Form encoding of UTF-8 bytes: A-Z a-z 0-9 - . _ ~ stay, every other
    // byte becomes %XX with upper-case hex digits.
    static std::string percentEncode(std::string_view bytes);

private:
    using ReplyHandler = std::function<void(const nlohmann::ordered_json& reply, bool success)>;

    // Worker only. POSTs the body to url. A failed transfer prints
    // failureMessage and stops. Otherwise prints the reply body as one line,
    // parses it, and calls handleReply with the parsed reply and whether its
    // "result" member is the string "Success".
    void sendRequest(const std::string& url, const std::string& body,
                     std::string_view failureMessage, const ReplyHandler& handleReply);

    mutable std::mutex userIdMutex_;
    std::optional<std::int64_t> userId_;
};
