#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

class AccountManager;
class Line;

// The sketch server's sharing requests, made as the user the app's account
// manager logged in: with its session cookie and user id. Every call blocks
// and belongs on the serial worker (runInBackground), where the manager's
// own requests run, so a request queued after the start-up login sees that
// login's outcome. When no login has stored a user id, or the server answers
// that the session is not known (it restarted, or the session ended), the
// client logs in again with the account it was given, once per request.
class SharingClient {
public:
    // `username` and `password`: the account `account` logs in with.
    SharingClient(std::shared_ptr<AccountManager> account, std::string username, std::string password);

    // What became of one request.
    struct Answer {
        enum class Outcome {
            // "result" is "Success".
            Done,
            // The server answered and refused: the request as it stands will
            // never succeed (a bad field, no right to the sketch).
            Refused,
            // No answer, or one that says to come back later (busy, a
            // database fault, a throttled login): worth sending again.
            Unavailable,
        };
        Outcome outcome = Outcome::Unavailable;
        // The reply's HTTP status; 0 when none arrived.
        long status = 0;
        // The reply's JSON object; null when none arrived.
        nlohmann::ordered_json reply;

        bool done() const { return outcome == Outcome::Done; }
    };

    // The signed-in user's id, logging in first when none is stored.
    std::optional<std::int64_t> user();

    // POSTs `fields` (name and value, encoded here) to `path` ("/data/..."),
    // user_id first.
    Answer ask(std::string_view path, const std::vector<std::pair<std::string, std::string>>& fields);

    // Every line of the sketch, oldest first, read page by page; absent when
    // a page could not be read. A line whose colour, width or points do not
    // read is left out with a message on standard error.
    std::optional<std::vector<std::shared_ptr<const Line>>> linesOf(std::int64_t sketch);

    // The line of one get_lines entry; null when a member is missing or does
    // not read.
    static std::shared_ptr<const Line> lineFromJson(const nlohmann::ordered_json& entry);

private:
    Answer askOnce(std::int64_t user, std::string_view path,
                   const std::vector<std::pair<std::string, std::string>>& fields);

    std::shared_ptr<AccountManager> account_;
    const std::string username_;
    const std::string password_;
};
