// The engine that runs every request: one libcurl multi handle for the process, the
// requests asked for without waiting and the askers each one is reported to, the
// hold-back that keeps a host to its share of connections and its requests in rank
// order, and the timer and socket watch that move transfers on while an event loop runs.
#pragma once

#include "net/http_transfer.h"
#include "net/request.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velmoria {

// Counts the time from its making to its end into seconds_in_requests, unless an
// outer one already counts it: the time in libcurl and waiting for answers.
class TimeInRequests {
public:
    TimeInRequests() : outermost_(!counting_), started_(Clock::now()) { counting_ = true; }
    ~TimeInRequests();
    TimeInRequests(const TimeInRequests&) = delete;
    TimeInRequests& operator=(const TimeInRequests&) = delete;

private:
    static inline bool counting_ = false;
    bool outermost_;
    Clock::time_point started_;
};

// One asker's part of a request: what to run on its end, while its handle lives.
struct Request::Asker {
    Done done;
    bool reported = false;
};

// The multi handle and every request asked for without waiting. Transfers move on only
// when the handle is driven: by a call waiting for its answer and, while the thread
// runs an event loop instead, by the sockets its transfers wait on and a timer, so that
// a request neither stalls nor runs out of time while nobody waits, and the next one
// goes out as soon as a connection is free.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    bool ready() const { return ready_; }

    // A request for a call that waits for it (wait_for()).
    std::unique_ptr<Transfer> make(const std::string& url, int timeout_seconds,
                                   DiskCache disk_cache);
    void wait_for(Transfer& transfer);

    // `asker` asks for `url`: it joins the request for it when there is one, else a
    // new one starts.
    void ask(const std::string& url, int timeout_seconds, DiskCache disk_cache, RequestRank rank,
             const std::shared_ptr<Request::Asker>& asker);
    // The askers of `url` that are gone leave; a request left with none is abandoned.
    void release(const std::string& url);
    std::size_t pending_count() const { return requests_.size(); }

private:
    // One address asked for, and who asked.
    struct Shared {
        std::unique_ptr<Transfer> transfer;
        DiskCache disk_cache = DiskCache::use;
        RequestRank rank = RequestRank::background;
        std::vector<std::weak_ptr<Request::Asker>> askers;
    };

    bool held_back(const Transfer& transfer, RequestRank rank) const;
    bool page_loading() const;
    void hand_over(Transfer& transfer);
    bool hand_over_free();
    void leave_host(const std::string& host);
    void end(Transfer& transfer, CURLcode code);
    void drive();
    void keep_moving();
    void watch_sockets();
    // Reports, from the event loop, the requests that have ended.
    void report_later();
    void report();
    void drop(Transfer& transfer);

    bool ready_ = false;
    CURLM* multi_ = nullptr;
    CURLSH* share_ = nullptr;
    std::list<Shared> requests_;  // in the order they were first asked for
    bool report_due_ = false;
    std::map<std::string, int> under_way_;  // per host: handed over, not ended
    std::set<std::string> multiplexing_hosts_;
    Transfer* waited_ = nullptr;  // the one a call waits for, when there is one
    bool driving_ = false;
    bool drive_again_ = false;
    QPointer<QTimer> timer_;
    // What libcurl waits for on each socket of a transfer under way.
    std::map<std::pair<int, QSocketNotifier::Type>, QPointer<QSocketNotifier>> watched_;
};

// The one engine of the process, made at first use.
Engine& engine();

}  // namespace velmoria
