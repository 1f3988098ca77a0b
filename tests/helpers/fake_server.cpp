#include "fake_server.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace velmoria::testing {

FakeServer::FakeServer(bool keep_alive) : server_(std::make_unique<httplib::Server>()) {
    start(keep_alive);
}

FakeServer::FakeServer(const TlsFiles& tls, bool keep_alive)
    : server_(
          std::make_unique<httplib::SSLServer>(tls.certificate.c_str(), tls.private_key.c_str())),
      tls_(true) {
    start(keep_alive);
}

void FakeServer::start(bool keep_alive) {
    if (!server_->is_valid()) {
        throw std::runtime_error("fake server could not be set up");
    }
    // The server waits this long for each request of a connection, the first one too.
    // Idle keep-alive connections hold the server's shutdown until they time out, so
    // they get a short wait. A server that answers one request a connection waits long:
    // a client may connect and send its request only a while later (a loaded machine,
    // or a thread busy with a large answer), and a server that gave up on it would
    // close the connection with no reply, failing a healthy request.
    server_->set_keep_alive_timeout(keep_alive ? 1 : 30);
    server_->set_keep_alive_max_count(keep_alive ? 100000 : 1);
    // Headers and body leave in separate writes; without this each small answer waits
    // for a delayed acknowledgement.
    server_->set_tcp_nodelay(true);
    // Enough workers for tests that keep several hanging requests open.
    server_->new_task_queue = [] { return new httplib::ThreadPool(32); };
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        dispatch(request, response);
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("fake server could not bind a port");
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() does nothing until the accept loop runs, so don't hand out the server
    // (whose destructor stops it) before then. The limit only turns a server that
    // never starts into a clear failure; a loaded machine starts one in far less.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!server_->is_running()) {
        if (std::chrono::steady_clock::now() > give_up) {
            throw std::runtime_error("fake server did not start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

FakeServer::~FakeServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_signal_.notify_all();
    server_->stop();
    thread_.join();
}

std::string FakeServer::url(std::string_view path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/" +
           std::string(path);
}

void FakeServer::answer(const std::string& path, Reply reply) {
    handle(path, reply_handler(*this, std::move(reply)));
}

void FakeServer::handle(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[path] = std::move(handler);
}

void FakeServer::send_caching_headers(std::string cache_control) {
    std::lock_guard lock(mutex_);
    cache_control_ = std::move(cache_control);
}

std::string FakeServer::etag_of(std::string_view body) {
    char digits[32];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits),
                                            std::hash<std::string_view>{}(body), 16);
    return "W/\"" + std::string(digits, error == std::errc() ? end : digits) + "\"";
}

void FakeServer::answer_when(const std::string& path, std::function<bool()> ready) {
    std::lock_guard lock(mutex_);
    Handler answer = handlers_[path];
    handlers_[path] = [this, ready, answer](const httplib::Request& request,
                                            httplib::Response& response) {
        for (int waited = 0; !ready() && waited < 4000 && !stopping(); ++waited) {
            wait(std::chrono::milliseconds(5));
        }
        if (answer) {
            answer(request, response);
        } else {
            response.status = 404;
            response.set_content("Not Found", "text/plain");
        }
    };
}

void FakeServer::hold(const std::vector<std::string>& paths, const AnswerGate& gate) {
    for (const std::string& path : paths) {
        answer_when(path, [gate] { return gate.released(); });
    }
}

bool FakeServer::has_answered(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return std::any_of(requests_.begin(), requests_.end(), [&path](const auto& request) {
        return request.path == path && request.answered >= 0;
    });
}

void FakeServer::reset() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
    requests_.clear();
    cache_control_.clear();
}

void FakeServer::reset_requests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

void FakeServer::keep_idle_connections(std::chrono::seconds limit) {
    server_->set_keep_alive_timeout(limit.count());
}

std::vector<ReceivedRequest> FakeServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> FakeServer::request_targets() const {
    std::vector<std::string> targets;
    for (const auto& request : requests()) {
        targets.push_back(request.target);
    }
    return targets;
}

void FakeServer::wait(std::chrono::milliseconds duration) const {
    std::unique_lock lock(mutex_);
    stop_signal_.wait_for(lock, duration, [this] { return stopping_; });
}

bool FakeServer::stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

void FakeServer::dispatch(const httplib::Request& request, httplib::Response& response) {
    ReceivedRequest received;
    received.method = request.method;
    received.target = request.target;
    received.path = request.target.substr(0, request.target.find('?'));
    received.remote_port = request.remote_port;
    received.headers = request.headers;
    Handler handler;
    std::string cache_control;
    std::size_t index = 0;
    {
        std::lock_guard lock(mutex_);
        received.arrived = events_++;
        index = requests_.size();
        requests_.push_back(received);
        auto it = handlers_.find(received.path);
        if (it != handlers_.end()) {
            handler = it->second;
        }
        cache_control = cache_control_;
    }
    if (!handler) {
        response.status = 404;
        response.set_content("Not Found", "text/plain");
    } else {
        handler(request, response);
        if (!cache_control.empty() && response.status == 200) {
            const std::string etag = etag_of(response.body);
            response.set_header("Cache-Control", cache_control);
            response.set_header("ETag", etag);
            if (request.get_header_value("If-None-Match") == etag) {
                response.status = 304;
                response.body.clear();
            }
        }
    }
    std::lock_guard lock(mutex_);
    // Unless the record was emptied meanwhile.
    if (index < requests_.size() && requests_[index].arrived == received.arrived) {
        requests_[index].answered = events_++;
    }
}

Handler reply_handler(const FakeServer& server, Reply reply) {
    return [&server, reply](const httplib::Request&, httplib::Response& response) {
        if (reply.delay.count() > 0) {
            server.wait(reply.delay);
        }
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) {
            response.set_header(name.c_str(), value.c_str());
        }
        response.set_content(reply.body, reply.content_type.c_str());
    };
}

}  // namespace velmoria::testing
