#include "sketchserver/SketchServer.h"

#include <cctype>
#include <cstdio>

#include "sketchserver/Limits.h"
#include "sketchserver/RequestFailure.h"

namespace sketchserver {

namespace {

constexpr const char* kJson = "application/json";

void fail(httplib::Response& response, int status, const std::string& error) {
    response.status = status;
    const nlohmann::ordered_json reply{{"result", "Failure"}, {"error", error}};
    response.set_content(reply.dump(), kJson);
}

std::string defaultError(int status) {
    switch (status) {
    case 404: return "no such endpoint";
    case 413: return "request body over 1 MiB";
    case 400: return "malformed request";
    default: return "request failed";
    }
}

// A path as it can go into a log line: printable ASCII, bounded.
std::string printable(const std::string& path) {
    std::string shown = path.substr(0, 200);
    for (char& c : shown)
        if (c < 0x20 || c > 0x7E) c = '?';
    return shown;
}

bool isForm(const httplib::Request& request) {
    std::string type = request.get_header_value("Content-Type");
    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return type.rfind("application/x-www-form-urlencoded", 0) == 0;
}

// Reads the whole body, or answers false with the status to fail with. The
// length check covers chunked bodies, which carry no Content-Length.
bool readBody(const httplib::ContentReader& reader, httplib::Response& response, std::string& body, int& status) {
    bool tooLong = false;
    const bool read = reader([&](const char* data, std::size_t length) {
        tooLong = body.size() + length > limits::kBodyBytes;
        if (!tooLong) body.append(data, length);
        return !tooLong;
    });
    if (read) return true;
    status = tooLong || response.status == 413 ? 413 : 400;
    return false;
}

}  // namespace

SketchServer::SketchServer(SketchService& service) : service_(service) {
    route("/login/login", &SketchService::login);
    route("/data/add_sketch", &SketchService::addSketch);
    route("/data/add_line", &SketchService::addLine);
    route("/data/get_lines", &SketchService::getLines);

    http_.set_payload_max_length(limits::kBodyBytes);
    // httplib's default also sets SO_REUSEPORT, which would let a second
    // server share a port in use instead of failing.
    http_.set_socket_options([this](socket_t socket) {
        const int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        socket_ = socket;
    });
    http_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (request.method == "POST" || !paths_.count(request.path)) return httplib::Server::HandlerResponse::Unhandled;
        response.set_header("Allow", "POST");
        fail(response, 405, "only POST is served here");
        return httplib::Server::HandlerResponse::Handled;
    });
    // Failures httplib answers itself (unknown path, bad request line, body
    // too long) get the same JSON form as the service's own.
    http_.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
            if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            fail(response, response.status, defaultError(response.status));
            return httplib::Server::HandlerResponse::Handled;
        }));
    http_.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        std::fprintf(stderr, "%s %s %d\n", request.method.c_str(), printable(request.path).c_str(), response.status);
    });
    // httplib makes its task queue once its accept loop has started.
    http_.new_task_queue = [this] {
        {
            std::lock_guard lock(mutex_);
            accepting_ = true;
        }
        changed_.notify_all();
        whenAccepting_();
        return new httplib::ThreadPool(CPPHTTPLIB_THREAD_POOL_COUNT);
    };
}

void SketchServer::route(const std::string& path, Endpoint endpoint) {
    paths_.insert(path);
    // A handler with a content reader: httplib then leaves the body to it
    // instead of refusing form bodies over 8 KiB.
    http_.Post(path, [this, endpoint](const httplib::Request& request, httplib::Response& response,
                                      const httplib::ContentReader& reader) {
        serve(request, response, reader, endpoint);
    });
}

void SketchServer::serve(const httplib::Request& request, httplib::Response& response,
                         const httplib::ContentReader& reader, Endpoint endpoint) {
    if (!isForm(request)) {
        // The body is left unread, so the connection cannot carry another request.
        response.set_header("Connection", "close");
        return fail(response, 415, "the body must be application/x-www-form-urlencoded");
    }
    std::string body;
    int status = 0;
    if (!readBody(reader, response, body, status)) return fail(response, status, defaultError(status));
    try {
        const FormFields form(body);
        response.set_content((service_.*endpoint)(form).dump(), kJson);
    } catch (const RequestFailure& failure) {
        fail(response, failure.status, failure.what());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tenlines-server: %s failed: %s\n", printable(request.path).c_str(), error.what());
        fail(response, 500, "internal error");
    }
}

int SketchServer::bind(const std::string& host, int port) {
    const int bound = port == 0 ? http_.bind_to_any_port(host) : http_.bind_to_port(host, port) ? port : -1;
    // httplib listens with a backlog of 5: when more clients connect at once,
    // the kernel drops some connections. Listening again raises it.
    if (bound >= 0) ::listen(socket_, SOMAXCONN);
    return bound;
}

bool SketchServer::run(const std::function<void()>& whenAccepting) {
    whenAccepting_ = whenAccepting;
    const bool ran = http_.listen_after_bind();
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
    return ran;
}

void SketchServer::stop() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return accepting_ || finished_; });
    http_.stop();
}

}  // namespace sketchserver
