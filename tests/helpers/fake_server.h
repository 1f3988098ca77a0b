// A local HTTP(S) server for tests, on 127.0.0.1 with a free port: it answers chosen
// bodies, statuses and delays per path (or runs a custom handler) and records every
// request it receives, so tests drive the real libcurl path end to end.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velmoria::testing {

struct Reply {
    int status = 200;
    std::string body;
    std::string content_type = "application/json";
    std::chrono::milliseconds delay{0};  // waited before answering
    std::vector<std::pair<std::string, std::string>> headers;
};

struct ReceivedRequest {
    std::string method;
    std::string target;    // as sent: path and query, still percent-encoded
    std::string path;      // the target without its query
    int remote_port = -1;  // one value per connection
    httplib::Headers headers;
    // When it came in and when its answer was ready to leave, on one clock of the
    // server's events; answered is -1 while (or if never) answered.
    long arrived = -1;
    long answered = -1;
};

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

// The answers a FakeServer holds back (hold()) until release(); shared with the server's
// handlers, which may still look at it after the test.
class AnswerGate {
public:
    AnswerGate() : released_(std::make_shared<std::atomic<bool>>(false)) {}
    void release() const { *released_ = true; }
    bool released() const { return released_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> released_;
};

// Certificate and key files for an HTTPS server.
struct TlsFiles {
    std::string certificate;
    std::string private_key;
};

class FakeServer {
public:
    // `keep_alive` false closes every connection after its answer: the server then
    // stops at once, where idle kept-alive connections would hold it for a second.
    explicit FakeServer(bool keep_alive = true);
    explicit FakeServer(const TlsFiles& tls, bool keep_alive = true);
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT/" followed by `path` (https for a TLS server).
    std::string url(std::string_view path = "") const;

    // Answers requests whose path (without query, still encoded) is `path`, e.g.
    // "/api/v2/pokemon/pikachu/". Unknown paths get 404 "Not Found".
    void answer(const std::string& path, Reply reply);
    void handle(const std::string& path, Handler handler);
    // Answers as the real hosts do for caching: every 200 carries the field
    // "Cache-Control: {cache_control}" and an ETag made from its body, and a request
    // whose If-None-Match names the current ETag gets 304 Not Modified, without a body.
    // Empty (as after reset()) sends no caching fields.
    void send_caching_headers(std::string cache_control);
    // The ETag that send_caching_headers gives `body`.
    static std::string etag_of(std::string_view body);

    // From now on answers requests to `path` (as its handler says) only once `ready()`
    // holds, looking every few milliseconds; after 20 s it answers anyway, so that a
    // test gone wrong fails instead of hanging. For answers in a chosen order.
    void answer_when(const std::string& path, std::function<bool()> ready);
    // Holds the answers to each of `paths` (as answer_when does) until `gate` is released.
    void hold(const std::vector<std::string>& paths, const AnswerGate& gate);
    // Whether a request to `path` has been answered.
    bool has_answered(const std::string& path) const;
    // Forgets every answer and every recorded request, and sends no caching fields.
    void reset();
    // Forgets the recorded requests only.
    void reset_requests();
    // How long a kept-alive connection may stay idle before the server closes it (one
    // second unless set). The server waits that long for such a connection when it stops.
    void keep_idle_connections(std::chrono::seconds limit);

    std::vector<ReceivedRequest> requests() const;
    std::vector<std::string> request_targets() const;

    // Sleeps for `duration`, or less when the server is stopping; for handlers that
    // stall or hang.
    void wait(std::chrono::milliseconds duration) const;
    bool stopping() const;

private:
    void start(bool keep_alive);
    void dispatch(const httplib::Request& request, httplib::Response& response);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool tls_ = false;

    mutable std::mutex mutex_;
    mutable std::condition_variable stop_signal_;
    bool stopping_ = false;
    std::map<std::string, Handler> handlers_;
    std::string cache_control_;
    std::vector<ReceivedRequest> requests_;
    long events_ = 0;
};

// Replies as a handler, after its delay.
Handler reply_handler(const FakeServer& server, Reply reply);

}  // namespace velmoria::testing
