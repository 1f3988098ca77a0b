// One GET made while the event loop runs, for the requests made at start (the names
// list, the version file): it goes over the request engine (start_http_get) and its end
// is reported once, from the event loop: the answer, whatever its status, or the
// failure's text. The engine continues only answered requests and drops every request
// started ahead when a search ends, so a timer watches the rest: a request dropped that
// way is made again, and one that ended without an answer is taken (http_get then
// returns at once) for its failure.
#pragma once

#include "http_client.h"

#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velmoria {

class BackgroundGet {
public:
    using Answered = std::function<void(const HttpResponse& answer)>;
    using Failed = std::function<void(const std::string& why)>;
    // Whether other requests are under way in the engine (a search): meanwhile nothing
    // is reported or taken, since the engine's counts are not this request's alone.
    using Busy = std::function<bool()>;

    // Starts the request now. `answered` or `failed` runs once, later, from the event
    // loop; neither may destroy this object.
    BackgroundGet(std::string url, int timeout_seconds, Answered answered, Failed failed,
                  Busy busy);
    ~BackgroundGet();
    BackgroundGet(const BackgroundGet&) = delete;
    BackgroundGet& operator=(const BackgroundGet&) = delete;

    // A request was made outside a search and has ended (a move's details): its end is
    // not taken for this one's.
    void requests_made_elsewhere() { recount_ = true; }
    bool finished() const { return finished_; }

private:
    void start();
    void watch();
    void finish_answered();

    std::string url_;
    int timeout_seconds_;
    Answered answered_;
    Failed failed_;
    Busy busy_;
    // Filled by the continuation, which may outlive this object.
    std::shared_ptr<std::optional<HttpResponse>> answer_;
    QTimer watch_timer_;
    long ended_before_ = 0;
    bool recount_ = false;
    bool unstarted_ = false;
    std::chrono::steady_clock::time_point deadline_;
    bool finished_ = false;
};

}  // namespace velmoria
