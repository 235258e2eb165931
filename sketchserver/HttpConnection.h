#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include "sketchserver/RequestHandler.h"

namespace sketchserver {

// One client's connection: reads its requests one after another (so
// pipelined ones are answered in order), each within its deadlines, checks
// how each is framed before reading its body, has the handler answer it and
// writes the reply. Lives while it has something to do; every call and
// callback runs on the connection's strand (its socket's executor), so
// nothing here is locked.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    // `timeout` bounds, each on its own, the wait for a request's header
    // (an idle connection included), the reading of its body, and the
    // writing of its reply; a connection that passes one is closed.
    // `whenGone` runs when the connection is closed and done.
    HttpConnection(boost::asio::ip::tcp::socket socket, std::string clientAddress, RequestHandler& handler,
                   std::chrono::seconds timeout, std::function<void()> whenGone);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    void start();
    // From any thread: closes the connection at once if it waits for a
    // request, else once the reply to the one under way is written.
    void stop();

private:
    void stopOnItsStrand();
    // The header is read up to its blank line and checked as bytes before
    // the parser reads it: the parser would quietly unfold a field that goes
    // on over a second line.
    void readHeader();
    void findHeaderEnd();
    void onHeaderRead(std::string_view header);
    void onHeader(boost::beast::error_code error);
    void readBody();
    void onBody(boost::beast::error_code error);
    // Writes the reply; the connection closes after it when `closeAfter`
    // (the request's body was left unread, or it could not be read), when
    // the request asked to, or when stopping.
    void answer(ServiceReply reply, bool closeAfter);
    void onAnswered(boost::beast::error_code error);
    // Ends the connection by lingering first (see linger), unless it has
    // failed or lingers already.
    void close();
    void giveBodyRoom();
    // Reads and drops what the client still sends, until it closes or a
    // short deadline passes, so that closing with bytes unread does not
    // reset the connection before the client has read the last reply.
    void linger();

    enum class Phase { Reading, Answering, Lingering };

    boost::beast::tcp_stream stream_;
    const std::string clientAddress_;
    RequestHandler& handler_;
    const std::chrono::seconds timeout_;
    std::function<void()> whenGone_;

    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    boost::beast::http::response<boost::beast::http::empty_body> continue_;
    boost::beast::http::response<boost::beast::http::string_body> response_;
    // The request line of the request under way, for the log.
    std::string method_;
    std::string path_;
    std::optional<std::string> sessionToken_;
    // The room the body of the request under way holds (RequestHandler).
    std::size_t bodyRoom_ = 0;
    // How much of the read buffer has been looked through for a header's end.
    std::size_t scanned_ = 0;
    std::array<char, 4096> drain_{};
    Phase phase_ = Phase::Reading;
    bool stopping_ = false;
};

}  // namespace sketchserver
