#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace test {

using FormFieldList = std::vector<std::pair<std::string, std::string>>;

// A sketch server's reply: status 0 when none came; `json` is null when the
// body is not JSON.
struct ServerReply {
    int status = 0;
    std::string body;
    nlohmann::json json;
    std::string allow;       // the Allow header
    std::string setCookie;   // the Set-Cookie header
    std::string retryAfter;  // the Retry-After header

    bool succeeded() const;
    bool failedWith(int expectedStatus) const;  // that status, a Failure and an error text
};

// Talks to a sketch server as the app does: form bodies with every byte but
// the unreserved ones percent-encoded (AccountManager::percentEncode), and
// the session cookie of its last successful login sent with every request
// after it. One client per thread.
class FormClient {
public:
    explicit FormClient(const std::string& baseAddress);
    // Logged in as `name` at once, or throws as login does.
    FormClient(const std::string& baseAddress, const std::string& name, const std::string& password);

    static std::string encode(const FormFieldList& fields);

    ServerReply post(const std::string& path, const FormFieldList& fields);
    ServerReply postBody(const std::string& path, const std::string& body,
                         const std::string& contentType = "application/x-www-form-urlencoded");
    // The body sent in chunks, without a length.
    ServerReply postChunked(const std::string& path, const std::string& body);
    // A request without a body.
    ServerReply send(const std::string& method, const std::string& path);

    // These answer the new id (or the lines) of a Success, and throw
    // std::runtime_error with the reply otherwise.
    std::int64_t login(const std::string& name, const std::string& password);
    std::int64_t addSketch(std::int64_t user, const std::string& title);
    std::int64_t addLine(std::int64_t user, std::int64_t sketch, const std::string& color,
                         const std::string& width = "3.0", const std::string& points = "[[1.5,2],[3,4]]");
    // Every line, page after page, each with its "id".
    nlohmann::json lines(std::int64_t user, std::int64_t sketch);

    // The session cookie sent with each request ("name=token"), empty when
    // none; another client's may be taken over.
    const std::string& cookie() const { return cookie_; }
    void setCookie(const std::string& cookie);

private:
    nlohmann::json successful(const std::string& path, const FormFieldList& fields, const char* member);

    httplib::Client http_;
    std::string cookie_;
};

}  // namespace test
