// The HTTP client's calls: each takes its request from the engine (http_engine.h) and
// turns the transfer's end into its answer or failure (transfer_answer.h).
#include "net/http_client.h"

#include "net/http_engine.h"
#include "net/transfer_answer.h"

#include <algorithm>
#include <string>
#include <utility>

namespace velmoria {
namespace {

HttpCounters counters;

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

void start_background_http_get(const std::string& url, int timeout_seconds, DiskCache disk_cache,
                               BackgroundDone done) {
    Engine& requests = engine();
    if (!requests.ready()) {
        done({std::nullopt, "libcurl could not be initialised"});
        return;
    }
    try {
        requests.start_background(url, bounded_timeout(timeout_seconds), disk_cache,
                                  std::move(done));
    } catch (const std::exception& failure) {
        done({std::nullopt, failure.what()});
    }
}

void start_follow_up_http_get(const std::string& url, int timeout_seconds, BackgroundDone done) {
    Engine& requests = engine();
    if (!requests.ready()) {
        done({std::nullopt, "libcurl could not be initialised"});
        return;
    }
    try {
        requests.start_background(url, bounded_timeout(timeout_seconds), DiskCache::use,
                                  std::move(done), true);
    } catch (const std::exception& failure) {
        done({std::nullopt, failure.what()});
    }
}

void abandon_follow_up_requests() {
    engine().abandon_follow_ups();
}

std::size_t follow_up_http_requests() {
    return engine().follow_up_count();
}

void set_search_running(bool running) {
    engine().set_search_running(running);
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
