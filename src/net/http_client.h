// The one way the program talks to the network: HTTP GET over libcurl, on the
// window's thread. One libcurl multi handle lives for the whole process: it keeps the
// connections (HTTP/2 requests to one host share one, over HTTP/1.1 at most four are
// kept per host) and runs every transfer. A request can be started ahead of the call
// that needs it; http_get then takes its answer instead of asking again. Transfers
// move on whenever a call waits, and while the thread runs an event loop; there is
// no second thread. Every request has a time-out that bounds the connection and each
// wait for data, plus an overall bound of four times it; they run from the moment it
// gets a connection, never while it waits for one. Answers go through the disk cache
// (answer_cache.h) unless the caller bypasses it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace velmoria {

// Largest body accepted, counted after decompression; a bigger one is a failure.
inline constexpr std::size_t MAX_BODY_BYTES = 32u * 1024u * 1024u;
// Redirects followed before the request fails.
inline constexpr long MAX_REDIRECTS = 10;
// A request never takes longer than this many times its time-out in total.
inline constexpr int TOTAL_TIME_FACTOR = 4;
// Connections kept to one host that does not multiplex (HTTP/1.1).
inline constexpr long MAX_HOST_CONNECTIONS = 4;

struct HttpResponse {
    long status = 0;
    std::string body;
};

// A request that produced no answer: its what() is a short readable description.
class HttpError : public std::runtime_error {
public:
    explicit HttpError(const std::string& what, bool network_failure = false)
        : std::runtime_error(what), network_failure_(network_failure) {}

    // The server could not be reached or stopped answering (no connection, refused,
    // time-out, connection dropped), as opposed to an answer we refuse.
    bool network_failure() const { return network_failure_; }

private:
    bool network_failure_;
};

enum class DiskCache {
    use,     // the answer may come from the disk cache, and a 200 is kept there
    bypass,  // always asks the server; nothing is kept
};

// GETs `url`, following up to MAX_REDIRECTS redirects (http and https only; from an
// https address only to https), with TLS verification on and compressed answers
// accepted. Returns the final answer's status and body, whatever the status. Throws
// HttpError when there is no answer: connection or TLS failure, time-out, stalled or
// oversized body, bad address. When a request for the same address and time-out was
// started ahead and not yet taken, its answer (or failure) is the result: the oldest
// such request, so two calls for one address take two requests.
// With the disk cache in use (shared_answer_cache()), a fresh stored answer returns at
// once without a request; a stale one is asked about with its validators, and a 304
// returns it with status 200; when the request fails for a network reason, a stored
// answer of any age is returned with status 200 instead of the failure, unless it was
// stored with "must-revalidate" or "no-cache". An answer reached through a redirect
// that is only for now (302, 303, 307) is kept under the address that gave it, not
// the one asked. A 304 that confirms no stored answer throws HttpError.
HttpResponse http_get(const std::string& url, int timeout_seconds,
                      DiskCache disk_cache = DiskCache::use);

// Runs once a request started ahead has its whole answer (any status), before a call
// takes it: the way an answer that names further addresses starts their requests. It
// runs while some call waits or an event loop runs; it must not wait itself, and a
// failure inside it is ignored. It does not run for a request that failed (unless a
// stored answer stands in) or was abandoned.
using AnswerContinuation = std::function<void(const HttpResponse& answer)>;

// Starts a GET for `url` now, exactly as http_get(url, timeout_seconds) would make it.
// A fresh stored answer starts no transfer: its continuation runs at once. While four
// transfers to a host that does not multiplex are under way, a request to it waits
// until one of them ends; as connections free up, a request some call waits for goes
// first, then those with a continuation, then the rest, each in start order.
void start_http_get(const std::string& url, int timeout_seconds,
                    AnswerContinuation continuation = {});

// How a request made in the background ended: its answer (any status), or, when there
// was none, the failure's description.
struct BackgroundResult {
    std::optional<HttpResponse> answer;
    std::string failure;
};
using BackgroundDone = std::function<void(const BackgroundResult& result)>;

// Starts a GET that belongs to no search (the names list, the version file at start):
// made as http_get(url, timeout_seconds, disk_cache) would make it and held back like
// any other while its host is busy, but never taken by a call nor dropped by
// abandon_http_requests(). `done` runs once when it has ended, from the event loop and
// never inside another call, so it may make requests of its own; a caller that may be
// gone by then guards itself. Without libcurl, `done` gets the failure at once.
void start_background_http_get(const std::string& url, int timeout_seconds, DiskCache disk_cache,
                               BackgroundDone done);

// Starts a GET that follows from the page shown (a move's details): made and reported
// as start_background_http_get makes and reports its requests, through the disk cache,
// but never ahead of any other request: while some other request waits for a
// connection it waits too, and while a search runs it leaves one of a host's
// connections free for the search's requests still to come. Dropped, unreported, by
// abandon_follow_up_requests().
void start_follow_up_http_get(const std::string& url, int timeout_seconds, BackgroundDone done);
void abandon_follow_up_requests();
// Follow-up requests neither ended nor abandoned.
std::size_t follow_up_http_requests();

// Whether a search is running and may still ask for more: while it is, follow-up
// requests keep one connection per host free (see start_follow_up_http_get).
void set_search_running(bool running);

// Drops every request started ahead and not yet taken: transfers under way are closed,
// and no answer of theirs is delivered or continued.
void abandon_http_requests();

// Requests started ahead and neither taken nor abandoned (under way, held back or
// answered).
std::size_t started_http_requests();

// Throws HttpError unless `response` has a status below 400.
void ensure_success(const HttpResponse& response, const std::string& url);

// Running totals over the life of the process, for measuring.
struct HttpCounters {
    long requests = 0;   // transfers that ended, with an answer or a failure
    long abandoned = 0;  // transfers dropped before they ended
    long new_connections = 0;
    double seconds_in_requests = 0.0;  // in libcurl and waiting for answers
    // Body bytes as they came over the connection: still compressed when the server
    // compressed them, and only as far as the transfer got when it was cut.
    long long body_bytes_received = 0;
    // Answers from the disk cache: fresh ones (no request), stale ones confirmed by a
    // 304, and stale ones used because the network failed.
    long fresh_from_disk = 0;
    long revalidated_on_disk = 0;
    long stale_while_offline = 0;
};
const HttpCounters& http_counters();

}  // namespace velmoria
