// The multi handle's loop: handing transfers to libcurl (or holding them back), driving
// them, ending them and reporting them to their askers. What drives them while an event
// loop runs is in http_engine_event_loop.cpp.
#include "net/http_engine.h"

#include "net/transfer_answer.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>
#include <vector>

namespace velmoria {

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
    for (Shared& request : requests_) {
        drop(*request.transfer);
    }
    requests_.clear();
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

std::unique_ptr<Transfer> Engine::make(const std::string& url, int timeout_seconds,
                                       DiskCache disk_cache) {
    return make_transfer(share_, url, timeout_seconds, disk_cache);
}

void Engine::ask(const std::string& url, int timeout_seconds, DiskCache disk_cache,
                 RequestRank rank, const std::shared_ptr<Request::Asker>& asker) {
    const auto same = std::find_if(requests_.begin(), requests_.end(), [&](const Shared& request) {
        return request.transfer->url == url && request.disk_cache == disk_cache;
    });
    if (same != requests_.end()) {
        same->askers.push_back(asker);
        if (same->transfer->ended) {
            report_later();  // ended, and about to be reported: to this asker too
        } else if (rank < same->rank) {
            same->rank = rank;
            drive();  // it may go ahead of others now
        }
        return;
    }
    requests_.push_back(
        {make_transfer(share_, url, timeout_seconds, disk_cache), disk_cache, rank, {asker}});
    Transfer& started = *requests_.back().transfer;
    if (started.ended) {
        report_later();  // a fresh stored answer
    } else if (!held_back(started, rank)) {
        hand_over(started);
        drive();  // sends it now, or starts its connection
    }
}

void Engine::release(const std::string& url) {
    bool dropped = false;
    for (auto request = requests_.begin(); request != requests_.end();) {
        if (request->transfer->url != url) {
            ++request;
            continue;
        }
        std::erase_if(request->askers, [](const auto& asker) { return asker.expired(); });
        if (request->askers.empty()) {
            drop(*request->transfer);
            request = requests_.erase(request);
            dropped = true;
        } else {
            ++request;
        }
    }
    if (dropped && ready_) {
        drive();  // the connections freed go to the requests that wait
    }
}

void Engine::report_later() {
    if (report_due_) {
        return;
    }
    report_due_ = true;
    if (QCoreApplication::instance() == nullptr) {
        // No event loop to report from: once the engine's loop is left.
        if (!driving_) {
            report();
        }
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [this] { report(); });
}

void Engine::report() {
    report_due_ = false;
    std::vector<Shared> ended;
    for (auto request = requests_.begin(); request != requests_.end();) {
        if (request->transfer->ended) {
            ended.push_back(std::move(*request));
            request = requests_.erase(request);
        } else {
            ++request;
        }
    }
    for (Shared& request : ended) {
        RequestResult result;
        result.stale = request.transfer->offline_from_store;
        try {
            result.answer = result_of(*request.transfer);
        } catch (const HttpError& failure) {
            result.failure = failure.what();
            result.failure_kind = failure.kind();
        } catch (const std::exception& failure) {
            result.failure = failure.what();
        }
        for (const std::weak_ptr<Request::Asker>& waiting : request.askers) {
            // An asker dropped by an earlier report of this turn hears nothing.
            const std::shared_ptr<Request::Asker> asker = waiting.lock();
            if (!asker || asker->reported) {
                continue;
            }
            asker->reported = true;
            try {
                asker->done(result);
            } catch (...) {
                // A report that fails changes nothing for the other askers.
            }
        }
    }
    // A request held back for a leading one just reported may go now; nothing else
    // would move it on when no transfer is under way.
    if (ready_ && std::any_of(requests_.begin(), requests_.end(), [](const Shared& request) {
            return !request.transfer->handed_over && !request.transfer->ended;
        })) {
        drive();
    }
}

void Engine::wait_for(Transfer& transfer) {
    const TimeInRequests timing;
    // Reports run from the event loop, never inside this wait; nothing below throws.
    Transfer* const outer = std::exchange(waited_, &transfer);
    if (!transfer.handed_over && !transfer.ended && !held_back(transfer, RequestRank::leading)) {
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

// Over HTTP/2, follow-ups wait while the page's critical path is under way on their
// host; nothing else waits. Otherwise every request waits while its host has its full
// share of transfers. Handed to libcurl, it would wait in libcurl's own queue with its
// time-outs already running, and could fail on a good network only for having waited.
// A follow-up also waits while any request of another rank waits for its host, and
// while a page loads it leaves one connection free for that page's next request, and
// one more for each of the page's requests under way whose answer leads to further
// requests (until that answer has been reported and its requests asked for).
bool Engine::held_back(const Transfer& transfer, RequestRank rank) const {
    if (transfer.host.empty()) {
        return false;
    }
    if (multiplexing_hosts_.contains(transfer.host)) {
        // One connection carries them all at once; only follow-ups wait, while a request
        // of the page's critical path for that host is unreported, so that the page's
        // answers do not share the connection's bandwidth with them.
        return rank == RequestRank::follow_up &&
               std::any_of(requests_.begin(), requests_.end(), [&transfer](const Shared& other) {
                   return other.rank == RequestRank::leading &&
                          other.transfer->host == transfer.host;
               });
    }
    const auto under_way = under_way_.find(transfer.host);
    const int busy = under_way == under_way_.end() ? 0 : under_way->second;
    if (rank != RequestRank::follow_up) {
        return busy >= MAX_HOST_CONNECTIONS;
    }
    const auto waiting = [&transfer](const Transfer& other) {
        return !other.handed_over && !other.ended && other.host == transfer.host;
    };
    if ((waited_ != nullptr && waiting(*waited_)) ||
        std::any_of(requests_.begin(), requests_.end(), [&](const Shared& other) {
            return other.rank != RequestRank::follow_up && waiting(*other.transfer);
        })) {
        return true;
    }
    if (!page_loading()) {
        return busy >= MAX_HOST_CONNECTIONS;
    }
    const long leading_under_way =
        std::count_if(requests_.begin(), requests_.end(), [&transfer](const Shared& other) {
            return other.rank == RequestRank::leading && other.transfer->handed_over &&
                   other.transfer->host == transfer.host;
        });
    return busy >= MAX_HOST_CONNECTIONS - 1 - leading_under_way;
}

// A page loads while one of its requests is unreported.
bool Engine::page_loading() const {
    return std::any_of(requests_.begin(), requests_.end(), [](const Shared& request) {
        return request.rank == RequestRank::leading || request.rank == RequestRank::page;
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

// As connections free up, the transfer a call waits for goes first, then the others
// by rank, each rank in the order its requests were asked for.
bool Engine::hand_over_free() {
    bool handed = false;
    if (waited_ != nullptr && !waited_->handed_over && !held_back(*waited_, RequestRank::leading)) {
        hand_over(*waited_);
        handed = true;
    }
    for (const RequestRank rank : {RequestRank::leading, RequestRank::page, RequestRank::background,
                                   RequestRank::follow_up}) {
        for (const Shared& request : requests_) {
            Transfer& transfer = *request.transfer;
            if (request.rank == rank && !transfer.handed_over && !transfer.ended &&
                !held_back(transfer, rank)) {
                hand_over(transfer);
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

// Moves every transfer on as far as it goes without waiting; ends the finished ones,
// has them reported and hands over those no longer held back.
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
        int queued = 0;
        bool ended = false;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            // The message is gone once its handle leaves the multi handle.
            CURL* curl = message->easy_handle;
            const CURLcode code = message->data.result;
            char* owner = nullptr;
            curl_easy_getinfo(curl, CURLINFO_PRIVATE, &owner);
            end(*reinterpret_cast<Transfer*>(owner), code);
            ended = true;
        }
        if (ended) {
            report_later();
        }
        if (hand_over_free()) {
            drive_again_ = true;  // sends them now, or starts their connections
        }
    } while (drive_again_);
    driving_ = false;
    keep_moving();
    if (report_due_ && QCoreApplication::instance() == nullptr) {
        report();
    }
}

Engine& engine() {
    static Engine instance;
    return instance;
}

}  // namespace velmoria
