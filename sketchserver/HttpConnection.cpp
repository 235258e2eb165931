#include "sketchserver/HttpConnection.h"

#include <cstdio>

#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include "sketchserver/Limits.h"
#include "sketchserver/RequestFraming.h"
#include "sketchserver/SessionToken.h"

namespace sketchserver {

namespace beast = boost::beast;
namespace http = beast::http;

namespace {

// The read buffer: a header must fit, with room to spare for what follows it.
constexpr std::size_t kBufferBytes = 64 * 1024;
// What one read asks for while a header comes.
constexpr std::size_t kReadBytes = 4096;
// After a reply that ends the connection, what the client still sends is
// read and dropped for this long (or until it closes), so that closing with
// unread bytes does not reset the connection before the reply arrives.
constexpr std::chrono::seconds kLingering{2};

// Text as it can go into a log line: printable ASCII, bounded.
std::string printable(std::string_view text) {
    std::string shown(text.substr(0, 200));
    for (char& c : shown)
        if (c < 0x20 || c > 0x7E) c = '?';
    return shown.empty() ? "-" : shown;
}

std::vector<std::string_view> valuesOf(const http::fields& fields, http::field name) {
    std::vector<std::string_view> values;
    for (auto [field, end] = fields.equal_range(name); field != end; ++field)
        values.emplace_back(field->value().data(), field->value().size());
    return values;
}

// The answer to a request its parser refused, or nothing when the
// connection just ended or stalled.
std::optional<ServiceReply> replyToParseError(beast::error_code error) {
    if (error == http::error::body_limit) return ServiceReply::failure(413, "request body over 1 MiB");
    if (error == http::error::header_limit || error == http::error::buffer_overflow)
        return ServiceReply::failure(431, "request header over 16 KiB");
    const bool malformed = error.category() == beast::error_code(http::error::bad_method).category() &&
                           error != http::error::end_of_stream && error != http::error::partial_message;
    if (malformed) return ServiceReply::failure(400, "malformed request");
    return std::nullopt;
}

// Where a request's header ends in `read`, looking from `from` on: after its
// blank line, or after the first LF without a CR before it, which the parser
// then refuses, so that such a client is answered at once rather than at
// its deadline.
std::optional<std::size_t> headerEnd(std::string_view read, std::size_t from) {
    for (std::size_t at = read.find('\n', from); at != std::string_view::npos; at = read.find('\n', at + 1)) {
        if (at == 0 || read[at - 1] != '\r') return at + 1;
        if (at >= 3 && read.compare(at - 3, 3, "\r\n\r") == 0) return at + 1;
    }
    return std::nullopt;
}

// Whether a header continues a field on a line of its own (obs-fold): a
// proxy in front may read such a field otherwise than the parser does.
bool hasFoldedLine(std::string_view header) {
    for (std::size_t at = header.find("\r\n"); at != std::string_view::npos; at = header.find("\r\n", at + 2))
        if (at + 2 < header.size() && (header[at + 2] == ' ' || header[at + 2] == '\t')) return true;
    return false;
}

}  // namespace

HttpConnection::HttpConnection(boost::asio::ip::tcp::socket socket, std::string clientAddress, RequestHandler& handler,
                               std::chrono::seconds timeout, std::function<void()> whenGone)
    : stream_(std::move(socket)),
      clientAddress_(std::move(clientAddress)),
      handler_(handler),
      timeout_(timeout),
      whenGone_(std::move(whenGone)),
      buffer_(kBufferBytes) {}

HttpConnection::~HttpConnection() {
    giveBodyRoom();
    whenGone_();
}

void HttpConnection::giveBodyRoom() {
    if (bodyRoom_ > 0) handler_.giveBodyRoom(clientAddress_, bodyRoom_);
    bodyRoom_ = 0;
}

void HttpConnection::start() { readHeader(); }

void HttpConnection::stop() {
    boost::asio::post(stream_.get_executor(), [self = shared_from_this()] { self->stopOnItsStrand(); });
}

void HttpConnection::stopOnItsStrand() {
    stopping_ = true;
    // A reply under way is written first, and onAnswered then closes; a
    // connection waiting for a request is closed once its read is called
    // off; one that lingers goes on to its end.
    if (phase_ == Phase::Reading) stream_.cancel();
}

void HttpConnection::readHeader() {
    phase_ = Phase::Reading;
    method_.clear();
    path_.clear();
    parser_.emplace();
    parser_->header_limit(limits::kHeaderBytes);
    parser_->body_limit(limits::kBodyBytes);
    stream_.expires_after(timeout_);
    scanned_ = 0;
    findHeaderEnd();
}

void HttpConnection::findHeaderEnd() {
    const std::string_view read(static_cast<const char*>(buffer_.data().data()), buffer_.size());
    // A CRLF that ends a line just before what came last is looked at again.
    if (const auto end = headerEnd(read, scanned_ > 3 ? scanned_ - 3 : 0)) return onHeaderRead(read.substr(0, *end));
    if (read.size() > limits::kHeaderBytes)
        return answer(ServiceReply::failure(431, "request header over 16 KiB"), true);
    scanned_ = read.size();
    stream_.async_read_some(buffer_.prepare(kReadBytes),
                            [self = shared_from_this()](beast::error_code error, std::size_t bytes) {
                                if (error) return self->close();
                                self->buffer_.commit(bytes);
                                self->findHeaderEnd();
                            });
}

void HttpConnection::onHeaderRead(std::string_view header) {
    if (hasFoldedLine(header))
        return answer(ServiceReply::failure(400, "a header field may not go on over a second line"), true);
    beast::error_code parsed;
    buffer_.consume(parser_->put(boost::asio::buffer(header.data(), header.size()), parsed));
    if (!parsed && !parser_->is_header_done()) parsed = http::error::partial_message;
    onHeader(parsed);
}

void HttpConnection::onHeader(beast::error_code error) {
    const auto& request = parser_->get();
    method_ = std::string(request.method_string());
    // Only a path names an endpoint; any other form of target (an absolute
    // address, which may hold a user name and password) names none, and is
    // not logged.
    const std::string_view target(request.target().data(), request.target().size());
    path_ = target.rfind('/', 0) == 0 ? std::string(target.substr(0, target.find('?'))) : std::string();
    if (error) {
        if (const auto reply = replyToParseError(error)) return answer(*reply, true);
        return close();
    }
    const FramingFields framing{request.version(), valuesOf(request, http::field::content_length),
                                valuesOf(request, http::field::transfer_encoding),
                                valuesOf(request, http::field::content_type)};
    // The cookie is read now: trailers that may follow a chunked body are
    // no part of the header.
    sessionToken_.reset();
    for (const auto cookie : valuesOf(request, http::field::cookie)) {
        sessionToken_ = SessionToken::fromCookieHeader(cookie);
        if (sessionToken_) break;
    }
    const bool bodyLeft = !parser_->is_done();
    if (const auto refusal = framingRefusal(framing))
        return answer(ServiceReply::failure(refusal->status, refusal->error), true);
    if (auto refusal = handler_.routeRefusal(method_, path_)) return answer(std::move(*refusal), bodyLeft);
    if (const auto refusal = mediaTypeRefusal(framing))
        return answer(ServiceReply::failure(refusal->status, refusal->error), bodyLeft);

    if (bodyLeft) {
        // A chunked body may grow to the bound.
        const auto length = parser_->content_length();
        const std::size_t room = length ? static_cast<std::size_t>(*length) : limits::kBodyBytes;
        if (!handler_.takeBodyRoom(clientAddress_, room)) {
            auto busy = ServiceReply::failure(503, "too many request bodies at once; try again");
            busy.headers.emplace_back("Retry-After", "1");
            return answer(std::move(busy), true);
        }
        bodyRoom_ = room;
    }

    const auto expect = request[http::field::expect];
    if (!expect.empty()) {
        if (!beast::iequals(expect, "100-continue"))
            return answer(ServiceReply::failure(417, "the only Expect taken is 100-continue"), bodyLeft);
        if (bodyLeft && request.version() >= 11) {
            // The client waits for this before it sends the body.
            continue_ = {http::status::continue_, request.version()};
            stream_.expires_after(timeout_);
            return http::async_write(stream_, continue_,
                                     [self = shared_from_this()](beast::error_code written, std::size_t) {
                                         if (written) return self->close();
                                         self->readBody();
                                     });
        }
    }
    readBody();
}

void HttpConnection::readBody() {
    stream_.expires_after(timeout_);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) { self->onBody(error); });
}

void HttpConnection::onBody(beast::error_code error) {
    if (error) {
        if (const auto reply = replyToParseError(error)) return answer(*reply, true);
        return close();
    }
    IncomingRequest incoming{path_, std::move(parser_->get().body()), sessionToken_, clientAddress_,
                             stream_.get_executor()};
    phase_ = Phase::Answering;
    // The handler may take its time (a login waits for a hash): no deadline
    // runs meanwhile.
    stream_.expires_never();
    handler_.handle(std::move(incoming),
                    [self = shared_from_this()](ServiceReply reply) { self->answer(std::move(reply), false); });
}

void HttpConnection::answer(ServiceReply reply, bool closeAfter) {
    phase_ = Phase::Answering;
    giveBodyRoom();
    const unsigned version = parser_->get().version() == 10 ? 10 : 11;
    response_ = {static_cast<http::status>(reply.status), version};
    response_.set(http::field::content_type, "application/json");
    for (const auto& [name, value] : reply.headers) response_.set(name, value);
    response_.body() = std::move(reply.body);
    response_.keep_alive(!closeAfter && !stopping_ && parser_->get().keep_alive());
    response_.prepare_payload();
    // A reply to HEAD tells the length of its body but carries none.
    if (parser_->get().method() == http::verb::head) response_.body().clear();
    std::fprintf(stderr, "%s %s %d\n", printable(method_).c_str(), printable(path_).c_str(), reply.status);
    stream_.expires_after(timeout_);
    http::async_write(stream_, response_,
                      [self = shared_from_this()](beast::error_code error, std::size_t) { self->onAnswered(error); });
}

void HttpConnection::onAnswered(beast::error_code error) {
    // Stopping, a connection reads no further request, even one already sent.
    if (error || !response_.keep_alive() || stopping_) return close();
    // What was sent is not kept for the life of the connection.
    response_ = {};
    readHeader();
}

void HttpConnection::close() {
    beast::error_code ignored;
    if (phase_ == Phase::Lingering || !stream_.socket().is_open()) {
        stream_.socket().close(ignored);
        return;
    }
    phase_ = Phase::Lingering;
    stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kLingering);
    linger();
}

void HttpConnection::linger() {
    stream_.async_read_some(boost::asio::buffer(drain_),
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                                if (error) return self->close();
                                self->linger();
                            });
}

}  // namespace sketchserver
