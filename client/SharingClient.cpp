/*
 * Sends sharing requests to the sketch server, sorts each reply into done, refused or unavailable,
 * and reads a sketch's lines from paged replies. linesOf calls ask for each page; ask obtains a
 * user id, calls askOnce, and repeats it after a new login when the session was rejected. The user
 * id and cookies live in the shared AccountManager, so a login made through either class serves
 * both.
 */
#include "client/SharingClient.h"

#include <cmath>
#include <iostream>

#include "client/AccountManager.h"
#include "model/Line.h"
#include "platform/core/Json.h"
#include "platform/core/Utf8.h"
#include "platform/net/HttpClient.h"

namespace {

// The statuses a later try may get past: the server busy or throttling,
// or a fault of its own or of its database.
bool isPassing(long status) { return status == 429 || status >= 500; }

constexpr long kUnauthorized = 401;

}  // namespace

SharingClient::SharingClient(std::shared_ptr<AccountManager> account, std::string username, std::string password)
    : account_(std::move(account)), username_(std::move(username)), password_(std::move(password)) {}

std::optional<std::int64_t> SharingClient::user() {
    if (auto user = account_->userId()) return user;
    // The result is not needed here: the id is read again below and is still absent if the login
    // failed.
    account_->loginNow(username_, password_);
    return account_->userId();
}

SharingClient::Answer SharingClient::ask(std::string_view path,
                                         const std::vector<std::pair<std::string, std::string>>& fields) {
    const auto asker = user();
    // A default Answer is Unavailable with status 0, so a failed login counts as worth trying
    // again.
    if (!asker) return {};
    Answer answer = askOnce(*asker, path, fields);
    if (answer.status != kUnauthorized) return answer;
    // The session is gone (the server restarted, or it ended): once more
    // with a new one.
    account_->setUserId(std::nullopt);
    // With the stored id cleared, user() has to log in again instead of returning the old id.
    const auto again = user();
    if (!again) return {};
    // Returned whatever it says, even a second 401, so one call repeats its request at most once.
    return askOnce(*again, path, fields);
}

SharingClient::Answer SharingClient::askOnce(std::int64_t user, std::string_view path,
                                             const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body = "user_id=" + std::to_string(user);
    for (const auto& [name, value] : fields)
        body += "&" + AccountManager::percentEncode(name) + "=" + AccountManager::percentEncode(value);
    const auto reply =
        ui::HttpClient::postForReply(account_->serverBaseAddress + std::string(path), body, account_->sessionCookies());
    Answer answer;
    if (!reply) return answer;
    answer.status = reply->status;
    // The outcome stays Unavailable but the status is kept, so a 503 can be told from no reply at
    // all.
    if (isPassing(reply->status)) return answer;
    ui::JsonText text = ui::parseJsonText(reply->body);
    // A reply that is not one JSON object of the server's, or one with a key
    // twice (which of them counts is not for the client to guess), comes
    // from something else on the way: try again later.
    if (text.keyRepeated || !text.value.is_object()) return answer;
    answer.reply = std::move(text.value);
    const auto result = answer.reply.find("result");
    // Both signs are required: "Success" under a status other than 200 still counts as refused.
    const bool success = reply->status == 200 && result != answer.reply.end() && *result == "Success";
    answer.outcome = success ? Answer::Outcome::Done : Answer::Outcome::Refused;
    // A 401 is not reported, since ask may yet recover from it with a new login.
    if (!success && reply->status != kUnauthorized) {
        const auto error = answer.reply.find("error");
        const auto reason = error == answer.reply.end() ? std::nullopt : ui::jsonOptionalString(*error);
        std::cerr << "tenlines: the sketch server refused " << path << " ("
                  << ui::escapedForTerminal(reason.value_or("no reason given")) << ")\n";
    }
    return answer;
}

std::shared_ptr<const Line> SharingClient::lineFromJson(const nlohmann::ordered_json& entry) {
    if (!entry.is_object()) return nullptr;
    const auto color = entry.find("color");
    const auto width = entry.find("width");
    const auto points = entry.find("points");
    // These type checks must precede the get and get_ref calls below, which throw on a mismatched
    // type.
    if (color == entry.end() || !color->is_string() || width == entry.end() || !width->is_number() ||
        points == entry.end() || !points->is_array())
        return nullptr;
    auto line = std::make_shared<Line>();
    const auto parsed = ui::Color::fromString(color->get_ref<const std::string&>());
    line->width = width->get<double>();
    if (!parsed || !std::isfinite(line->width) || line->width <= 0) return nullptr;
    line->color = *parsed;
    for (const auto& point : *points) {
        // One malformed point rejects the whole line, so no line is returned with a gap in it.
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number()) return nullptr;
        line->points.push_back({point[0].get<double>(), point[1].get<double>()});
    }
    return line;
}

std::optional<std::vector<std::shared_ptr<const Line>>> SharingClient::linesOf(std::int64_t sketch) {
    std::vector<std::shared_ptr<const Line>> lines;
    // The paging position: if a page ends with the entry whose id is 9, the next request carries
    // after_id=9.
    std::string after = "0";
    for (;;) {
        const Answer page = ask("/data/get_lines", {{"sketch_id", std::to_string(sketch)}, {"after_id", after}});
        // Lines from earlier pages are discarded too, so a caller never takes part of a sketch for
        // the whole.
        if (!page.done()) return std::nullopt;
        const auto entries = page.reply.find("lines");
        if (entries == page.reply.end() || !entries->is_array()) return std::nullopt;
        for (const auto& entry : *entries) {
            if (auto line = lineFromJson(entry)) {
                lines.push_back(std::move(line));
            } else {
                std::cerr << "tenlines: a line of sketch " << sketch << " does not read; left out\n";
            }
            // The position advances past entries left out above as well; otherwise an unreadable
            // one at the end of a page would be requested again.
            if (const auto id = entry.find("id"); id != entry.end() && id->is_number_integer())
                after = std::to_string(id->get<std::int64_t>());
        }
        const auto more = page.reply.find("more");
        // An empty page ends the loop even when "more" is true, because the position has not moved
        // and the same request would repeat.
        if (more == page.reply.end() || *more != true || entries->empty()) return lines;
    }
}
