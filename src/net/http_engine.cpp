// The multi handle's loop: handing transfers to libcurl (or holding them back), driving
// them and ending them. What drives them while an event loop runs is in
// http_engine_event_loop.cpp.
#include "net/http_engine.h"

#include "net/transfer_answer.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>
#include <vector>

namespace velmoria {
namespace {

void continue_with(const Transfer& transfer) {
    if (!transfer.continuation) {
        return;
    }
    try {
        transfer.continuation(transfer.response);
    } catch (...) {
        // Nothing more starts ahead; the calls make their own requests.
    }
}

}  // namespace

TimeInRequests::~TimeInRequests() {
    if (outermost_) {
        counting_ = false;
        running_counters().seconds_in_requests +=
            std::chrono::duration<double>(Clock::now() - started_).count();
    }
}

Engine::Engine() {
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

Engine::~Engine() {
    abandon_all();
    for (Background& request : background_) {
        drop(*request.transfer);
    }
    background_.clear();
    delete timer_.data();
    for (const auto& [socket, notifier] : watched_) {
        delete notifier.data();
    }
    if (multi_ != nullptr) {
        curl_multi_cleanup(multi_);
    }
    if (share_ != nullptr) {
        curl_share_cleanup(share_);
    }
}

std::unique_ptr<Transfer> Engine::take(const std::string& url, int timeout_seconds,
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
    return make_transfer(share_, url, timeout_seconds, disk_cache);
}

void Engine::start(const std::string& url, int timeout_seconds, AnswerContinuation continuation) {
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
        drive();  // sends it now, or starts its connection
    }
}

void Engine::start_background(const std::string& url, int timeout_seconds, DiskCache disk_cache,
                              BackgroundDone done, bool follow_up) {
    background_.push_back(
        {make_transfer(share_, url, timeout_seconds, disk_cache), std::move(done), follow_up});
    Transfer& started = *background_.back().transfer;
    if (started.ended) {
        report_background_later();  // a fresh stored answer
    } else if (!held_back(started, follow_up)) {
        hand_over(started);
        drive();
    }
}

void Engine::abandon_follow_ups() {
    for (auto request = background_.begin(); request != background_.end();) {
        if (request->follow_up) {
            drop(*request->transfer);
            request = background_.erase(request);
        } else {
            ++request;
        }
    }
    keep_moving();
}

std::size_t Engine::follow_up_count() const {
    return static_cast<std::size_t>(
        std::count_if(background_.begin(), background_.end(),
                      [](const Background& request) { return request.follow_up; }));
}

void Engine::set_search_running(bool running) {
    search_running_ = running;
    if (!running && ready_) {
        drive();  // the connection kept free goes to the follow-ups
    }
}

void Engine::report_background_later() {
    if (background_report_due_) {
        return;
    }
    background_report_due_ = true;
    if (QCoreApplication::instance() == nullptr) {
        // No event loop to report from: once the engine's loop is left.
        if (!driving_) {
            report_background();
        }
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [this] { report_background(); });
}

void Engine::report_background() {
    background_report_due_ = false;
    std::vector<Background> ended;
    for (auto request = background_.begin(); request != background_.end();) {
        if (request->transfer->ended) {
            ended.push_back(std::move(*request));
            request = background_.erase(request);
        } else {
            ++request;
        }
    }
    for (Background& request : ended) {
        BackgroundResult result;
        try {
            result.answer = result_of(*request.transfer);
        } catch (const std::exception& failure) {
            result.failure = failure.what();
        }
        try {
            request.done(result);
        } catch (...) {
            // A report that fails changes nothing for the other requests.
        }
    }
}

void Engine::wait_for(Transfer& transfer) {
    const TimeInRequests timing;
    // Continuations never wait, so no call waits inside another; nothing below throws.
    Transfer* const outer = std::exchange(waited_, &transfer);
    if (!transfer.handed_over && !held_back(transfer)) {
        hand_over(transfer);
    }
    drive();
    while (!transfer.ended) {
        // Wakes for socket activity and libcurl's own timers, and at least once a
        // second for the stall watch. Held back, the transfer gets the first connection
        // that the transfers under way free.
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        drive();
    }
    waited_ = outer;
    watch_sockets();  // for the event loop, which may run next
}

void Engine::drop(Transfer& transfer) {
    if (transfer.handed_over && !transfer.ended) {
        count_body_bytes(transfer.handle.get());
        curl_multi_remove_handle(multi_, transfer.handle.get());
        leave_host(transfer.host);
        ++running_counters().abandoned;
    }
}

void Engine::abandon_all() {
    for (const auto& transfer : started_) {
        drop(*transfer);
    }
    started_.clear();
    keep_moving();
}

// Every request waits while its host (not known to multiplex) has its full share of
// transfers. Handed to libcurl, it would wait in libcurl's own queue with its time-outs
// already running, and could fail on a good network only for having waited.
// A follow-up also waits while any other request to its host waits, and while a search
// runs it leaves one connection free for that search's next request, and one more for
// each of the search's requests under way whose answer leads to further requests.
bool Engine::held_back(const Transfer& transfer, bool follow_up) const {
    if (transfer.host.empty() || multiplexing_hosts_.contains(transfer.host)) {
        return false;
    }
    const auto under_way = under_way_.find(transfer.host);
    const int busy = under_way == under_way_.end() ? 0 : under_way->second;
    if (!follow_up) {
        return busy >= MAX_HOST_CONNECTIONS;
    }
    const auto waiting = [&transfer](const Transfer& other) {
        return !other.handed_over && !other.ended && other.host == transfer.host;
    };
    // The search's requests under way whose answers lead to more (the species to the
    // chain, the chain to the stage pictures): each keeps a connection free for those.
    const auto leading = [&transfer](const Transfer& other) {
        return other.continuation && other.handed_over && !other.ended &&
               other.host == transfer.host;
    };
    const long leading_under_way =
        (waited_ != nullptr && leading(*waited_) ? 1 : 0) +
        std::count_if(started_.begin(), started_.end(),
                      [&](const auto& other) { return leading(*other); });
    const long limit =
        search_running_ ? MAX_HOST_CONNECTIONS - 1 - leading_under_way : MAX_HOST_CONNECTIONS;
    return busy >= limit || (waited_ != nullptr && waiting(*waited_)) ||
           std::any_of(started_.begin(), started_.end(),
                       [&](const auto& other) { return waiting(*other); }) ||
           std::any_of(background_.begin(), background_.end(), [&](const Background& other) {
               return !other.follow_up && waiting(*other.transfer);
           });
}

void Engine::hand_over(Transfer& transfer) {
    transfer.handed_over = true;
    if (curl_multi_add_handle(multi_, transfer.handle.get()) != CURLM_OK) {
        transfer.ended = true;
        transfer.code = CURLE_OUT_OF_MEMORY;
        return;
    }
    ++under_way_[transfer.host];
    keep_moving();
}

// As connections free up, the transfer a call waits for goes first, then those whose
// answers lead to further requests, then the rest, each group in start order.
bool Engine::hand_over_free() {
    bool handed = false;
    const auto offer = [this, &handed](Transfer& transfer) {
        if (!transfer.handed_over && !held_back(transfer)) {
            hand_over(transfer);
            handed = true;
        }
    };
    if (waited_ != nullptr) {
        offer(*waited_);
    }
    for (const bool leading : {true, false}) {
        for (const auto& transfer : started_) {
            if (static_cast<bool>(transfer->continuation) == leading) {
                offer(*transfer);
            }
        }
    }
    for (const bool follow_up : {false, true}) {
        for (const Background& request : background_) {
            if (request.follow_up == follow_up && !request.transfer->handed_over &&
                !held_back(*request.transfer, follow_up)) {
                hand_over(*request.transfer);
                handed = true;
            }
        }
    }
    return handed;
}

void Engine::leave_host(const std::string& host) {
    const auto under_way = under_way_.find(host);
    if (under_way != under_way_.end() && --under_way->second <= 0) {
        under_way_.erase(under_way);
    }
}

void Engine::end(Transfer& transfer, CURLcode code) {
    transfer.ended = true;
    transfer.code = code;
    CURL* curl = transfer.handle.get();
    ++running_counters().requests;
    long connects = 0;
    if (curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &connects) == CURLE_OK) {
        running_counters().new_connections += connects;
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

// Moves every transfer on as far as it goes without waiting; ends the finished
// ones, runs the continuations of those answered and hands over those no longer
// held back. A continuation that starts a request makes it go round once more.
void Engine::drive() {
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
            if (transfer->continuation && transfer->has_answer()) {
                answered.push_back(transfer);
            }
        }
        for (Transfer* transfer : answered) {
            continue_with(*transfer);
        }
        if (std::any_of(background_.begin(), background_.end(),
                        [](const Background& request) { return request.transfer->ended; })) {
            report_background_later();
        }
        if (hand_over_free()) {
            drive_again_ = true;  // sends them now, or starts their connections
        }
    } while (drive_again_);
    driving_ = false;
    keep_moving();
    if (background_report_due_ && QCoreApplication::instance() == nullptr) {
        report_background();
    }
}

Engine& engine() {
    static Engine instance;
    return instance;
}

}  // namespace velmoria
