#include "platform/net/HttpClient.h"

#include <memory>
#include <mutex>

#include <curl/curl.h>

#include "platform/net/SessionCookies.h"
#include "platform/net/initialiseCurlOnce.h"

namespace ui {

namespace {

std::mutex& limitsMutex() {
    static std::mutex* const mutex = new std::mutex;
    return *mutex;
}

HttpClient::Limits& currentLimits() {
    static HttpClient::Limits* const limits = new HttpClient::Limits;
    return *limits;
}

struct ReplyBuffer {
    std::string body;
    std::size_t cap = 0;
};

// Appends a piece of the reply; returning less than offered aborts the
// transfer, which is how the cap is enforced for replies of unknown length.
std::size_t appendReply(char* data, std::size_t size, std::size_t count, void* context) {
    auto* reply = static_cast<ReplyBuffer*>(context);
    const std::size_t length = size * count;
    if (length > reply->cap - reply->body.size()) return 0;
    reply->body.append(data, length);
    return length;
}

struct EasyHandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// What one kind of transfer may do.
struct TransferRules {
    const char* protocols;
    // Where a redirect may lead; none means redirects are not followed.
    const char* redirectProtocols;
    // Which of the limits bounds the whole transfer.
    long HttpClient::Limits::*deadlineSeconds;
    std::size_t cap;
};

// A POST body; absent for a GET. The cookie share, when given, is the
// curl share handle of the SessionCookies the transfer keeps its cookies in.
std::optional<HttpClient::Reply> transfer(const std::string& url, const std::string* postBody, const TransferRules& rules,
                                    CURLSH* cookieShare) {
    initialiseCurlOnce();
    std::unique_ptr<CURL, EasyHandleDeleter> handle(curl_easy_init());
    if (!handle) return std::nullopt;
    CURL* curl = handle.get();
    const HttpClient::Limits limits = HttpClient::limits();
    ReplyBuffer reply;
    reply.cap = rules.cap;

    bool configured =
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        // Refusing a protocol must not be skipped silently.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, rules.protocols) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.*rules.deadlineSeconds) == CURLE_OK &&
        // Rejects a declared length over the cap before any of it is read.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(rules.cap)) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendReply) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply) == CURLE_OK;
    if (configured && rules.redirectProtocols) {
        // curl hands appendReply only the final reply's body; a redirect's
        // declared length still meets the MAXFILESIZE check above.
        configured = curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
                     curl_easy_setopt(curl, CURLOPT_MAXREDIRS, HttpClient::kMaxRedirects) == CURLE_OK &&
                     curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, rules.redirectProtocols) == CURLE_OK;
    } else if (configured) {
        configured = curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
    }
    if (configured && cookieShare) {
        // The cookie engine, started from no file (""): with no cookie jar
        // set, curl writes none either. What it learns stays in the share.
        configured = curl_easy_setopt(curl, CURLOPT_SHARE, cookieShare) == CURLE_OK &&
                     curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "") == CURLE_OK;
    }
    if (configured && postBody) {
        configured =
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(postBody->size())) == CURLE_OK &&
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->data()) == CURLE_OK;
    }
    if (!configured) return std::nullopt;
    if (curl_easy_perform(curl) != CURLE_OK) return std::nullopt;
    long status = 0;
    if (curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) return std::nullopt;
    return HttpClient::Reply{status, std::move(reply.body)};
}

}  // namespace

std::optional<std::string> HttpClient::post(const std::string& url, const std::string& body,
                                            SessionCookies& cookies) {
    auto reply = postForReply(url, body, cookies);
    if (!reply) return std::nullopt;
    return std::move(reply->body);
}

std::optional<HttpClient::Reply> HttpClient::postForReply(const std::string& url, const std::string& body,
                                                          SessionCookies& cookies) {
    const TransferRules rules{.protocols = "http,https",
                              .redirectProtocols = nullptr,
                              .deadlineSeconds = &Limits::postDeadlineSeconds,
                              .cap = kReplyCap};
    auto* cookieShare = static_cast<CURLSH*>(cookies.shareHandle());
    if (!cookieShare) return std::nullopt;
    return transfer(url, &body, rules, cookieShare);
}

std::optional<std::string> HttpClient::get(const std::string& url, std::size_t cap) {
    // A redirect never reaches a local file: only the address the caller gave may be one.
    const TransferRules rules{.protocols = "http,https,file",
                              .redirectProtocols = "http,https",
                              .deadlineSeconds = &Limits::getDeadlineSeconds,
                              .cap = cap};
    auto reply = transfer(url, nullptr, rules, nullptr);
    if (!reply) return std::nullopt;
    return std::move(reply->body);
}

void HttpClient::setLimits(Limits limits) {
    std::lock_guard lock(limitsMutex());
    currentLimits() = limits;
}

HttpClient::Limits HttpClient::limits() {
    std::lock_guard lock(limitsMutex());
    return currentLimits();
}

}  // namespace ui
