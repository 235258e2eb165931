#include "sketchserver/FormClient.h"

#include <stdexcept>

#include "client/AccountManager.h"

namespace test {

namespace {

ServerReply replyOf(const httplib::Result& result) {
    ServerReply reply;
    if (!result) return reply;
    reply.status = result->status;
    reply.body = result->body;
    reply.json = nlohmann::json::parse(result->body, nullptr, false);
    if (reply.json.is_discarded()) reply.json = nullptr;
    reply.allow = result->get_header_value("Allow");
    reply.setCookie = result->get_header_value("Set-Cookie");
    reply.retryAfter = result->get_header_value("Retry-After");
    return reply;
}

}  // namespace

bool ServerReply::succeeded() const {
    // is_object() has to come first, because value() throws on JSON that is not an object.
    return status == 200 && json.is_object() && json.value("result", "") == "Success";
}

bool ServerReply::failedWith(int expectedStatus) const {
    return status == expectedStatus && json.is_object() && json.value("result", "") == "Failure" &&
           json.contains("error") && json["error"].is_string() && !json["error"].get<std::string>().empty();
}

FormClient::FormClient(const std::string& baseAddress) : http_(baseAddress) {
    // Logins are slow on purpose, and many may queue for the hashing slots.
    http_.set_read_timeout(std::chrono::seconds(60));
}

FormClient::FormClient(const std::string& baseAddress, const std::string& name, const std::string& password)
    : FormClient(baseAddress) {
    login(name, password);
}

void FormClient::setCookie(const std::string& cookie) {
    cookie_ = cookie;
    http_.set_default_headers(cookie.empty() ? httplib::Headers{} : httplib::Headers{{"Cookie", cookie}});
}

std::string FormClient::encode(const FormFieldList& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // Each pair adds at least its "=", so the body is empty only before the first pair. {{"a",
        // "1"}, {"b", "x y"}} gives "a=1&b=x%20y".
        if (!body.empty()) body += '&';
        body += AccountManager::percentEncode(name) + "=" + AccountManager::percentEncode(value);
    }
    return body;
}

ServerReply FormClient::post(const std::string& path, const FormFieldList& fields) {
    return postBody(path, encode(fields));
}

ServerReply FormClient::postBody(const std::string& path, const std::string& body, const std::string& contentType) {
    return replyOf(http_.Post(path.c_str(), body, contentType.c_str()));
}

ServerReply FormClient::postChunked(const std::string& path, const std::string& body) {
    // httplib calls the provider until done(), with the count of bytes already sent as offset. A
    // body of 150,000 bytes goes out as 65,536, 65,536 and 18,928. The provider holds body by
    // reference, which works because Post returns only after the transfer.
    return replyOf(http_.Post(
        path.c_str(),
        [&body](std::size_t offset, httplib::DataSink& sink) {
            constexpr std::size_t kChunk = 64 * 1024;
            if (offset >= body.size()) {
                sink.done();
                return true;
            }
            return sink.write(body.data() + offset, std::min(kChunk, body.size() - offset));
        },
        "application/x-www-form-urlencoded"));
}

ServerReply FormClient::send(const std::string& method, const std::string& path) {
    httplib::Request request;
    request.method = method;
    request.path = path;
    return replyOf(http_.send(request));
}

nlohmann::json FormClient::successful(const std::string& path, const FormFieldList& fields, const char* member) {
    const ServerReply reply = post(path, fields);
    // The member is looked for before it is read, since operator[] on a const object must not be
    // given a missing key.
    if (!reply.succeeded() || !reply.json.contains(member))
        throw std::runtime_error(path + " answered " + std::to_string(reply.status) + " " + reply.body);
    return reply.json[member];
}

std::int64_t FormClient::login(const std::string& name, const std::string& password) {
    const ServerReply reply = post("/login/login", {{"username", name}, {"password", password}});
    if (!reply.succeeded() || !reply.json.contains("user_id"))
        throw std::runtime_error("/login/login answered " + std::to_string(reply.status) + " " + reply.body);
    setCookie(reply.setCookie.substr(0, reply.setCookie.find(';')));
    return reply.json["user_id"].get<std::int64_t>();
}

std::int64_t FormClient::addSketch(std::int64_t user, const std::string& title) {
    return successful("/data/add_sketch", {{"user_id", std::to_string(user)}, {"title", title}}, "sketch_id")
        .get<std::int64_t>();
}

std::int64_t FormClient::addLine(std::int64_t user, std::int64_t sketch, const std::string& color,
                                 const std::string& width, const std::string& points) {
    return successful("/data/add_line",
                      {{"user_id", std::to_string(user)},
                       {"sketch_id", std::to_string(sketch)},
                       {"color", color},
                       {"width", width},
                       {"points", points}},
                      "line_id")
        .get<std::int64_t>();
}

nlohmann::json FormClient::lines(std::int64_t user, std::int64_t sketch) {
    auto lines = nlohmann::json::array();
    std::int64_t after = 0;
    while (true) {
        const FormFieldList fields{{"user_id", std::to_string(user)},
                                   {"sketch_id", std::to_string(sketch)},
                                   {"after_id", std::to_string(after)}};
        const ServerReply reply = post("/data/get_lines", fields);
        if (!reply.succeeded() || !reply.json["lines"].is_array() || !reply.json["more"].is_boolean())
            throw std::runtime_error("/data/get_lines answered " + std::to_string(reply.status) + " " + reply.body);
        for (const auto& line : reply.json["lines"]) lines.push_back(line);
        if (!reply.json["more"].get<bool>()) return lines;
        if (lines.empty()) throw std::runtime_error("/data/get_lines answered more with an empty page");
        after = lines.back()["id"].get<std::int64_t>();
    }
}

}  // namespace test
