// The HTTP client's calls and requests: each takes its transfer from the engine
// (http_engine.h), which turns the transfer's end into its answer or failure
// (transfer_answer.h).
#include "net/http_client.h"

#include "net/http_engine.h"
#include "net/request.h"
#include "net/transfer_answer.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <string>
#include <utility>

namespace velmoria {
namespace {

HttpCounters counters;

// Zero and negative values become 1 second; 20 stays 20.
int bounded_timeout(int timeout_seconds) {
    return std::max(timeout_seconds, 1);
}

}  // namespace

HttpCounters& running_counters() {
    return counters;
}

HttpResponse http_get(const std::string& url, int timeout_seconds, DiskCache disk_cache) {
    Engine& requests = engine();
    if (!requests.ready()) {
        throw HttpError("libcurl could not be initialised");
    }
    // Also counts the time spent making the transfer. wait_for() has a timer of its own, but only
    // the outermost one adds to the total.
    const TimeInRequests timing;
    const std::unique_ptr<Transfer> transfer =
        requests.make(url, bounded_timeout(timeout_seconds), disk_cache);
    requests.wait_for(*transfer);
    return result_of(*transfer);
}

// The engine keeps only weak references to the asker, so this object alone decides how long it
// lives.
Request::Request(const std::string& url, int timeout_seconds, RequestRank rank, Done done,
                 DiskCache disk_cache)
    : url_(url), asker_(std::make_shared<Asker>(Asker{std::move(done), false})) {
    Engine& requests = engine();
    std::string failure = "libcurl could not be initialised";
    if (requests.ready()) {
        try {
            requests.ask(url, bounded_timeout(timeout_seconds), disk_cache, rank, asker_);
            return;
        } catch (const std::exception& error) {
            failure = error.what();  // no transfer could be made for it
        }
    }
    // Reported as any other end: from the event loop when there is one.
    const auto report = [asker = std::weak_ptr<Asker>(asker_), failure] {
        if (const std::shared_ptr<Asker> alive = asker.lock(); alive && !alive->reported) {
            // Set before the call, so finished() is already true inside `done`.
            alive->reported = true;
            alive->done({std::nullopt, failure, false});
        }
    };
    if (QCoreApplication::instance() != nullptr) {
        QTimer::singleShot(0, QCoreApplication::instance(), report);
    } else {
        // Without an application object, `done` runs before the constructor returns.
        report();
    }
}

Request::~Request() {
    const bool reported = asker_->reported;
    // Let go before release(), which drops a transfer only when its askers have expired; still
    // held, this one would keep it running. `reported` is read first because the asker is gone
    // afterwards.
    asker_.reset();
    if (!reported) {
        engine().release(url_);
    }
}

bool Request::finished() const {
    return asker_->reported;
}

std::size_t pending_requests() {
    return engine().pending_count();
}

void ensure_success(const HttpResponse& response, const std::string& url) {
    // Redirect statuses pass: 304 returns normally, 404 throws "HTTP status 404 for url: " and the
    // address, with the kind `refused`.
    if (response.status >= 400) {
        throw HttpError("HTTP status " + std::to_string(response.status) + " for url: " + url);
    }
}

const HttpCounters& http_counters() {
    return counters;
}

}  // namespace velmoria
