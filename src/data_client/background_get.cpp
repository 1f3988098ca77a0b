#include "background_get.h"

#include <algorithm>
#include <utility>

namespace velmoria {
namespace {

// How often the watch looks at the request: often enough for an end to show at once.
constexpr std::chrono::milliseconds WATCH_INTERVAL{25};

// Whether the engine holds this request alone: outside a search nothing else is
// started ahead.
bool only_this_request(const BackgroundGet::Busy& busy) {
    return !busy() && started_http_requests() == 1;
}

}  // namespace

BackgroundGet::BackgroundGet(std::string url, int timeout_seconds, Answered answered, Failed failed,
                             Busy busy)
    : url_(std::move(url)),
      timeout_seconds_(std::max(timeout_seconds, 1)),
      answered_(std::move(answered)),
      failed_(std::move(failed)),
      busy_(std::move(busy)) {
    watch_timer_.setInterval(WATCH_INTERVAL);
    QObject::connect(&watch_timer_, &QTimer::timeout, [this] { watch(); });
    start();
}

BackgroundGet::~BackgroundGet() {
    // Nothing of this request stays behind in the engine.
    if (only_this_request(busy_)) {
        abandon_http_requests();
    }
}

void BackgroundGet::start() {
    answer_ = std::make_shared<std::optional<HttpResponse>>();
    ended_before_ = http_counters().requests;
    recount_ = false;
    // The engine ends every request within its total bound; a second more for the watch.
    deadline_ = std::chrono::steady_clock::now() +
                std::chrono::seconds(timeout_seconds_ * TOTAL_TIME_FACTOR + 1);
    start_http_get(url_, timeout_seconds_,
                   [answer = std::weak_ptr(answer_)](const HttpResponse& response) {
                       if (const auto kept = answer.lock()) {
                           *kept = response;
                       }
                   });
    // The engine takes no request when libcurl could not be set up.
    unstarted_ = !answer_->has_value() && started_http_requests() == 0;
    watch_timer_.start();
}

void BackgroundGet::watch() {
    if (busy_()) {
        recount_ = true;
        return;
    }
    if (answer_->has_value()) {
        finish_answered();
        const HttpResponse answer = std::move(**answer_);
        const Answered answered = answered_;
        answered(answer);
        return;
    }
    if (unstarted_) {
        watch_timer_.stop();
        finished_ = true;
        const Failed failed = failed_;
        failed("the request could not be started");
        return;
    }
    if (started_http_requests() == 0) {
        // Dropped with the requests of a search that ended meanwhile.
        start();
        return;
    }
    const long ended = http_counters().requests;
    if (recount_) {
        ended_before_ = ended;
        recount_ = false;
        return;
    }
    if (ended == ended_before_ && std::chrono::steady_clock::now() < deadline_) {
        return;
    }
    // It ended without an answer: taking it gives its failure, without a wait, and
    // leaves nothing of it in the engine.
    watch_timer_.stop();
    finished_ = true;
    try {
        const HttpResponse answer = http_get(url_, timeout_seconds_);
        const Answered answered = answered_;
        answered(answer);
    } catch (const std::exception& failure) {
        const Failed failed = failed_;
        failed(failure.what());
    }
}

void BackgroundGet::finish_answered() {
    watch_timer_.stop();
    finished_ = true;
    // The answered request waits in the engine for a call that takes it: none will.
    if (only_this_request(busy_)) {
        abandon_http_requests();
    }
}

}  // namespace velmoria
