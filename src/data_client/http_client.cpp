#include "http_client.h"

#include "answer_cache.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace velmoria {
namespace {

using Clock = std::chrono::steady_clock;

struct CurlHandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlHandleDeleter>;

struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

HttpCounters counters;

// One request, from its start to the call that takes its answer. One answered by a
// fresh stored answer has no handle and is ended from the start.
struct Transfer {
    CurlHandle handle;
    CurlList request_fields;  // the validators of a stored answer, when there is one
    std::optional<CachedRequest> cached;
    std::string url;
    int timeout_seconds = 0;
    std::string host;  // scheme, name and port: the unit of the connection limit
    AnswerContinuation continuation;
    bool handed_over = false;  // given to libcurl, else held back
    bool ended = false;
    CURLcode code = CURLE_OK;
    char error_text[CURL_ERROR_SIZE] = {};
    HttpResponse response;
    bool over_cap = false;
    // Where a stored answer stood in: fresh (no request), or the request failed for a
    // network reason.
    bool fresh_from_store = false;
    bool offline_from_store = false;

    // Stall watch: the moment the request went out, then the last byte that came in.
    std::chrono::seconds stall_limit{0};
    bool sent = false;
    Clock::time_point last_data;
    curl_off_t received = 0;
    bool stalled = false;

    bool answered() const {
        return ended && (offline_from_store || (code == CURLE_OK && !over_cap && !stalled));
    }
};

std::size_t on_body_data(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string& body = transfer->response.body;
    const std::size_t bytes = size * count;
    if (body.size() + bytes > MAX_BODY_BYTES) {
        transfer->over_cap = true;
        return 0;  // any other count than `bytes` makes libcurl abort the transfer
    }
    try {
        body.append(data, bytes);
    } catch (...) {
        return 0;
    }
    return bytes;
}

// Aborts the transfer once no byte has come in for the time-out, counted from the
// moment the request went out. libcurl calls this at least once a second while the
// transfer is driven.
//
// libcurl's own low-speed limit (CURLOPT_LOW_SPEED_LIMIT of 1 byte a second over
// CURLOPT_LOW_SPEED_TIME) does not give this bound: it compares the average speed of
// the last five seconds or so, so bytes that came before a stall hide the stall that
// long. With it, a body that stalls after its first bytes failed after 9 s on a
// time-out of 3 s, after 15 s on one of 8 s, and only at the total bound on one of
// 2 s; the HTTP client's stall tests fail with it.
int on_progress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    const auto now = Clock::now();
    if (!transfer->sent) {
        curl_off_t sent_after_us = 0;
        curl_easy_getinfo(transfer->handle.get(), CURLINFO_PRETRANSFER_TIME_T, &sent_after_us);
        if (sent_after_us == 0) {
            return 0;  // still connecting: the connect time-out applies
        }
        transfer->sent = true;
        transfer->last_data = now;
        transfer->received = received;
        return 0;
    }
    if (received != transfer->received) {
        transfer->received = received;
        transfer->last_data = now;
    } else if (now - transfer->last_data > transfer->stall_limit) {
        transfer->stalled = true;
        return 1;
    }
    return 0;
}

bool starts_with_https(std::string_view url) {
    constexpr std::string_view prefix = "https://";
    if (url.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

// "scheme://name:port" of `url`, or empty text for an address libcurl can't read.
std::string host_of(const std::string& url) {
    struct UrlDeleter {
        void operator()(CURLU* parts) const { curl_url_cleanup(parts); }
    };
    const std::unique_ptr<CURLU, UrlDeleter> parts(curl_url());
    if (!parts || curl_url_set(parts.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return {};
    }
    const auto part = [&parts](CURLUPart which, unsigned flags) {
        char* text = nullptr;
        std::string result;
        if (curl_url_get(parts.get(), which, &text, flags) == CURLUE_OK && text != nullptr) {
            result = text;
        }
        curl_free(text);
        return result;
    };
    return part(CURLUPART_SCHEME, 0) + "://" + part(CURLUPART_HOST, 0) + ":" +
           part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
}

// Failures in reaching the server or in hearing its answer through, after which a
// stored answer may stand in; every other failure is an answer we refuse.
bool is_network_failure(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return true;
        default:
            return false;
    }
}

// The header fields of the last answer received (after redirects), in order.
HeaderList answer_headers(CURL* curl) {
    HeaderList headers;
    curl_header* previous = nullptr;
    while ((previous = curl_easy_nextheader(curl, CURLH_HEADER, -1, previous)) != nullptr) {
        headers.emplace_back(previous->name, previous->value);
    }
    return headers;
}

// The request as every call makes it: the options are the same whether it is taken
// at once or started ahead.
std::unique_ptr<Transfer> make_transfer(CURLSH* share, const std::string& url, int timeout_seconds,
                                        DiskCache disk_cache) {
    auto transfer = std::make_unique<Transfer>();
    transfer->url = url;
    transfer->timeout_seconds = timeout_seconds;
    transfer->cached.emplace(disk_cache == DiskCache::use ? shared_answer_cache() : nullptr, url);
    if (transfer->cached->fresh()) {
        transfer->handed_over = true;
        transfer->ended = true;
        transfer->fresh_from_store = true;
        transfer->response = HttpResponse{200, transfer->cached->take_stored_body()};
        return transfer;
    }
    transfer->handle.reset(curl_easy_init());
    if (!transfer->handle) {
        throw HttpError("libcurl could not be initialised");
    }
    transfer->host = host_of(url);
    transfer->stall_limit = std::chrono::seconds(timeout_seconds);
    CURL* curl = transfer->handle.get();
    curl_easy_setopt(curl, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(curl, CURLOPT_SHARE, share);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, transfer->error_text);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &on_body_data);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    const bool https = starts_with_https(url);
    // An https request never falls back to plain http through a redirect.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    // Over TLS a request waits for the host's first connection to tell whether it
    // multiplexes (HTTP/2) rather than opening one of its own. Plain http is always
    // HTTP/1.1 here, so there is nothing to wait for.
    curl_easy_setopt(curl, CURLOPT_PIPEWAIT, https ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // every encoding libcurl decodes
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MAX_BODY_BYTES));
    // The time-out bounds the connection and each wait for data (no byte for that
    // long); the total bound stops a server that trickles bytes for ever.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeout_seconds));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &on_progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, transfer.get());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeout_seconds) * TOTAL_TIME_FACTOR);
    for (const auto& [name, value] : transfer->cached->request_headers()) {
        curl_slist* longer =
            curl_slist_append(transfer->request_fields.get(), (name + ": " + value).c_str());
        if (longer == nullptr) {
            throw HttpError("out of memory building the request: " + url);
        }
        // The list's head, new for the first line: the list now belongs to it.
        static_cast<void>(transfer->request_fields.release());
        transfer->request_fields.reset(longer);
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, transfer->request_fields.get());
    return transfer;
}

void count_body_bytes(CURL* curl) {
    curl_off_t body_bytes = 0;
    if (curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &body_bytes) == CURLE_OK) {
        counters.body_bytes_received += body_bytes;
    }
}

// Counts the time from its making to its end into seconds_in_requests, unless an
// outer one already counts it: the time in libcurl and waiting for answers.
class TimeInRequests {
public:
    TimeInRequests() : outermost_(!counting_), started_(Clock::now()) { counting_ = true; }
    ~TimeInRequests() {
        if (outermost_) {
            counting_ = false;
            counters.seconds_in_requests +=
                std::chrono::duration<double>(Clock::now() - started_).count();
        }
    }
    TimeInRequests(const TimeInRequests&) = delete;
    TimeInRequests& operator=(const TimeInRequests&) = delete;

private:
    static inline bool counting_ = false;
    bool outermost_;
    Clock::time_point started_;
};

// The multi handle and every request started ahead. Transfers move on only when the
// handle is driven: by a call waiting for its answer, and, while the thread runs an
// event loop instead (an event pump, a modal box opened at one), by a timer, so that a
// request started ahead neither stalls nor runs out of time while nobody waits.
class Engine {
public:
    Engine() {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            return;
        }
        multi_ = curl_multi_init();
        share_ = curl_share_init();
        if (multi_ == nullptr || share_ == nullptr) {
            return;
        }
        curl_multi_setopt(multi_, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
        curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, MAX_HOST_CONNECTIONS);
        // Idle connections kept between requests and searches: the service, the
        // picture host and the maker's server, each with its full share.
        curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, 3 * MAX_HOST_CONNECTIONS);
        // New connections to a host resume its TLS session.
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        ready_ = true;
    }
    ~Engine() {
        abandon_all();
        delete timer_.data();
        if (multi_ != nullptr) {
            curl_multi_cleanup(multi_);
        }
        if (share_ != nullptr) {
            curl_share_cleanup(share_);
        }
    }

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    bool ready() const { return ready_; }

    // The oldest request started ahead for this address and time-out, else a new one,
    // handed to libcurl.
    std::unique_ptr<Transfer> take(const std::string& url, int timeout_seconds,
                                   DiskCache disk_cache) {
        // Only requests through the disk cache are started ahead.
        const auto started = std::find_if(started_.begin(), started_.end(), [&](const auto& t) {
            return disk_cache == DiskCache::use && t->url == url &&
                   t->timeout_seconds == timeout_seconds;
        });
        if (started != started_.end()) {
            std::unique_ptr<Transfer> transfer = std::move(*started);
            started_.erase(started);
            return transfer;
        }
        std::unique_ptr<Transfer> transfer =
            make_transfer(share_, url, timeout_seconds, disk_cache);
        if (!transfer->handed_over) {
            hand_over(*transfer);
        }
        return transfer;
    }

    void start(const std::string& url, int timeout_seconds, AnswerContinuation continuation) {
        std::unique_ptr<Transfer> transfer =
            make_transfer(share_, url, timeout_seconds, DiskCache::use);
        transfer->continuation = std::move(continuation);
        Transfer& started = *transfer;
        started_.push_back(std::move(transfer));
        if (started.ended) {
            // A fresh stored answer: what it names starts at once.
            continue_with(started);
        } else if (!held_back(started)) {
            hand_over(started);
        }
    }

    void wait_for(Transfer& transfer) {
        const TimeInRequests timing;
        if (!transfer.handed_over) {
            hand_over(transfer);  // needed now: no longer held back
        }
        drive();
        while (!transfer.ended) {
            // Wakes for socket activity and libcurl's own timers, and at least once a
            // second for the stall watch.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
            drive();
        }
    }

    void abandon_all() {
        for (const auto& transfer : started_) {
            if (transfer->handed_over && !transfer->ended) {
                count_body_bytes(transfer->handle.get());
                curl_multi_remove_handle(multi_, transfer->handle.get());
                leave_host(transfer->host);
                ++counters.abandoned;
            }
        }
        started_.clear();
        keep_moving();
    }

    std::size_t started_count() const { return started_.size(); }

private:
    // A request nobody waits for yet, whose answer names nothing further, waits while
    // its host (not known to multiplex) has its full share of transfers: that way a
    // request that leads to others gets the next free connection first.
    bool held_back(const Transfer& transfer) const {
        if (transfer.continuation || transfer.host.empty() ||
            multiplexing_hosts_.contains(transfer.host)) {
            return false;
        }
        const auto under_way = under_way_.find(transfer.host);
        return under_way != under_way_.end() && under_way->second >= MAX_HOST_CONNECTIONS;
    }

    void hand_over(Transfer& transfer) {
        transfer.handed_over = true;
        if (curl_multi_add_handle(multi_, transfer.handle.get()) != CURLM_OK) {
            transfer.ended = true;
            transfer.code = CURLE_OUT_OF_MEMORY;
            return;
        }
        ++under_way_[transfer.host];
        keep_moving();
        drive();  // sends it now, or starts its connection
    }

    void leave_host(const std::string& host) {
        const auto under_way = under_way_.find(host);
        if (under_way != under_way_.end() && --under_way->second <= 0) {
            under_way_.erase(under_way);
        }
    }

    // The disk cache's part once the server has spoken: a 200 is kept, a 304 to our
    // question gives the stored answer; when the server could not be heard at all, a
    // stored answer of any age stands in. It runs inside drive(), which must not be
    // left by an exception: should the cache fail (out of memory), the server's answer
    // or failure passes unchanged.
    static void keep_or_stand_in(Transfer& transfer, CURL* curl) noexcept {
        if (!transfer.cached) {
            return;
        }
        try {
            if (transfer.answered()) {
                if (transfer.cached->take_answer(transfer.response.status, transfer.response.body,
                                                 answer_headers(curl))) {
                    ++counters.revalidated_on_disk;
                }
            } else if ((transfer.stalled || is_network_failure(transfer.code)) &&
                       transfer.cached->has_stored()) {
                transfer.response = HttpResponse{200, transfer.cached->take_stored_body()};
                transfer.offline_from_store = true;
            }
        } catch (...) {
            transfer.cached.reset();
        }
    }

    void end(Transfer& transfer, CURLcode code) {
        transfer.ended = true;
        transfer.code = code;
        CURL* curl = transfer.handle.get();
        ++counters.requests;
        long connects = 0;
        if (curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &connects) == CURLE_OK) {
            counters.new_connections += connects;
        }
        count_body_bytes(curl);
        long version = 0;
        long redirects = 0;
        curl_easy_getinfo(curl, CURLINFO_HTTP_VERSION, &version);
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_COUNT, &redirects);
        if (code == CURLE_OK && redirects == 0 && version >= CURL_HTTP_VERSION_2_0) {
            multiplexing_hosts_.insert(transfer.host);
        }
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &transfer.response.status);
        keep_or_stand_in(transfer, curl);
        curl_multi_remove_handle(multi_, curl);
        leave_host(transfer.host);
    }

    static void continue_with(const Transfer& transfer) {
        if (!transfer.continuation) {
            return;
        }
        try {
            transfer.continuation(transfer.response);
        } catch (...) {
            // Nothing more starts ahead; the calls make their own requests.
        }
    }

    // Moves every transfer on as far as it goes without waiting; ends the finished
    // ones, runs the continuations of those answered and hands over those no longer
    // held back. A continuation that starts a request makes it go round once more.
    void drive() {
        if (driving_) {
            drive_again_ = true;
            return;
        }
        const TimeInRequests timing;
        driving_ = true;
        do {
            drive_again_ = false;
            int running = 0;
            curl_multi_perform(multi_, &running);
            std::vector<Transfer*> answered;
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
                if (message->msg != CURLMSG_DONE) {
                    continue;
                }
                // The message is gone once its handle leaves the multi handle.
                CURL* curl = message->easy_handle;
                const CURLcode code = message->data.result;
                char* owner = nullptr;
                curl_easy_getinfo(curl, CURLINFO_PRIVATE, &owner);
                auto* transfer = reinterpret_cast<Transfer*>(owner);
                end(*transfer, code);
                if (transfer->continuation && transfer->answered()) {
                    answered.push_back(transfer);
                }
            }
            for (Transfer* transfer : answered) {
                continue_with(*transfer);
            }
            for (const auto& transfer : started_) {
                if (!transfer->handed_over && !held_back(*transfer)) {
                    hand_over(*transfer);
                }
            }
        } while (drive_again_);
        driving_ = false;
        keep_moving();
    }

    // The timer runs exactly while some transfer is under way, and only in a program
    // with an event loop.
    void keep_moving() {
        if (under_way_.empty()) {
            if (timer_) {
                timer_->stop();
            }
            return;
        }
        if (!timer_) {
            if (QCoreApplication::instance() == nullptr) {
                return;
            }
            timer_ = new QTimer(QCoreApplication::instance());
            timer_->setInterval(std::chrono::milliseconds(10));
            QObject::connect(timer_.data(), &QTimer::timeout, [this] { drive(); });
        }
        if (!timer_->isActive()) {
            timer_->start();
        }
    }

    bool ready_ = false;
    CURLM* multi_ = nullptr;
    CURLSH* share_ = nullptr;
    std::list<std::unique_ptr<Transfer>> started_;  // started ahead, in start order
    std::map<std::string, int> under_way_;          // per host: handed over, not ended
    std::set<std::string> multiplexing_hosts_;
    bool driving_ = false;
    bool drive_again_ = false;
    QPointer<QTimer> timer_;
};

Engine& engine() {
    static Engine instance;
    return instance;
}

HttpResponse result_of(Transfer& transfer) {
    if (transfer.fresh_from_store) {
        ++counters.fresh_from_disk;
        return std::move(transfer.response);
    }
    if (transfer.offline_from_store) {
        ++counters.stale_while_offline;
        return std::move(transfer.response);
    }
    if (transfer.over_cap || transfer.code == CURLE_FILESIZE_EXCEEDED) {
        throw HttpError("response body larger than " + std::to_string(MAX_BODY_BYTES) +
                        " bytes: " + transfer.url);
    }
    if (transfer.stalled) {
        throw HttpError("no data received for " + std::to_string(transfer.timeout_seconds) +
                            " s: " + transfer.url,
                        true);
    }
    if (transfer.code != CURLE_OK) {
        throw HttpError(transfer.error_text[0] != '\0' ? transfer.error_text
                                                       : curl_easy_strerror(transfer.code),
                        is_network_failure(transfer.code));
    }
    return std::move(transfer.response);
}

int bounded_timeout(int timeout_seconds) {
    return std::max(timeout_seconds, 1);
}

}  // namespace

HttpResponse http_get(const std::string& url, int timeout_seconds, DiskCache disk_cache) {
    Engine& requests = engine();
    if (!requests.ready()) {
        throw HttpError("libcurl could not be initialised");
    }
    const TimeInRequests timing;
    const std::unique_ptr<Transfer> transfer =
        requests.take(url, bounded_timeout(timeout_seconds), disk_cache);
    requests.wait_for(*transfer);
    return result_of(*transfer);
}

void start_http_get(const std::string& url, int timeout_seconds, AnswerContinuation continuation) {
    Engine& requests = engine();
    if (!requests.ready()) {
        return;  // the call that needs it will report the failure
    }
    try {
        requests.start(url, bounded_timeout(timeout_seconds), std::move(continuation));
    } catch (const std::exception&) {
        // Not started: the call that needs it makes the request itself.
    }
}

void abandon_http_requests() {
    engine().abandon_all();
}

std::size_t started_http_requests() {
    return engine().started_count();
}

void ensure_success(const HttpResponse& response, const std::string& url) {
    if (response.status >= 400) {
        throw HttpError("HTTP status " + std::to_string(response.status) + " for url: " + url);
    }
}

const HttpCounters& http_counters() {
    return counters;
}

}  // namespace velmoria
