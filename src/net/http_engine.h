// The engine that runs every request: one libcurl multi handle for the process, the
// requests started ahead and not yet taken, the hold-back that keeps a host to its
// share of connections, and the timer and socket watch that move transfers on while an
// event loop runs.
#pragma once

#include "net/http_transfer.h"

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

// The multi handle and every request started ahead. Transfers move on only when the
// handle is driven: by a call waiting for its answer, and, while the thread runs an
// event loop instead (an event pump, a modal box opened at one), by the sockets its
// transfers wait on and a timer, so that a request started ahead neither stalls nor
// runs out of time while nobody waits, and the next one goes out as soon as a
// connection is free.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    bool ready() const { return ready_; }

    // The oldest request started ahead for this address and time-out, else a new one
    // that wait_for() hands to libcurl.
    std::unique_ptr<Transfer> take(const std::string& url, int timeout_seconds,
                                   DiskCache disk_cache);
    void start(const std::string& url, int timeout_seconds, AnswerContinuation continuation);
    // A follow-up (`follow_up`) goes after every other request and is dropped by
    // abandon_follow_ups().
    void start_background(const std::string& url, int timeout_seconds, DiskCache disk_cache,
                          BackgroundDone done, bool follow_up = false);
    void abandon_follow_ups();
    std::size_t follow_up_count() const;
    void set_search_running(bool running);
    void wait_for(Transfer& transfer);
    // Drops the requests started ahead; those made in the background go on.
    void abandon_all();
    std::size_t started_count() const { return started_.size(); }

private:
    bool held_back(const Transfer& transfer, bool follow_up = false) const;
    void hand_over(Transfer& transfer);
    bool hand_over_free();
    void leave_host(const std::string& host);
    void end(Transfer& transfer, CURLcode code);
    void drive();
    void keep_moving();
    void watch_sockets();
    // Reports, from the event loop, the background requests that have ended.
    void report_background_later();
    void report_background();
    void drop(Transfer& transfer);

    bool ready_ = false;
    CURLM* multi_ = nullptr;
    CURLSH* share_ = nullptr;
    std::list<std::unique_ptr<Transfer>> started_;  // started ahead, in start order
    struct Background {
        std::unique_ptr<Transfer> transfer;
        BackgroundDone done;
        bool follow_up = false;
    };
    std::list<Background> background_;  // belonging to no search, in start order
    bool background_report_due_ = false;
    bool search_running_ = false;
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
