// The one way the program talks to the network: HTTP GET over libcurl, on the
// window's thread. One libcurl multi handle lives for the whole process: it keeps the
// connections (HTTP/2 requests to one host share one, over HTTP/1.1 at most four are
// kept per host) and runs every transfer. The window's code asks without waiting
// (request.h), and its requests move on while the thread runs its event loop; the
// call below waits for its answer, for callers without a window (tools, tests). There
// is no second thread. Every request has a time-out that bounds the connection and
// each wait for data, plus an overall bound of four times it; they run from the moment
// it gets a connection, never while it waits for one. Answers go through the disk cache
// (answer_cache.h) unless the caller bypasses it.
#pragma once

#include <cstddef>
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

// Why a request produced no answer.
enum class FailureKind {
    refused,      // an answer we refuse (too large, a bad address, a status with no body)
    network,      // the server could not be reached or stopped answering (no connection,
                  // refused, time-out, connection dropped)
    certificate,  // the server's certificate could not be trusted (another authority,
                  // another host's name, expired): nothing was asked of it
};

// A request that produced no answer: its what() is a short readable description.
class HttpError : public std::runtime_error {
public:
    explicit HttpError(const std::string& what, bool network_failure = false)
        : HttpError(what, network_failure ? FailureKind::network : FailureKind::refused) {}
    HttpError(const std::string& what, FailureKind kind) : std::runtime_error(what), kind_(kind) {}

    FailureKind kind() const { return kind_; }
    bool network_failure() const { return kind_ == FailureKind::network; }

private:
    FailureKind kind_;
};

enum class DiskCache {
    use,     // the answer may come from the disk cache, and a 200 is kept there
    bypass,  // always asks the server; nothing is kept
};

// GETs `url`, following up to MAX_REDIRECTS redirects (http and https only; from an
// https address only to https), with TLS verification on and compressed answers
// accepted, and waits for it. Returns the final answer's status and body, whatever the
// status. Throws HttpError when there is no answer: connection or TLS failure,
// time-out, stalled or oversized body, bad address. While it waits, the requests made
// without waiting move on too, and its own goes before any of them.
// With the disk cache in use (shared_answer_cache()), a fresh stored answer returns at
// once without a request; a stale one is asked about with its validators, and a 304
// returns it with status 200; when the request fails for a network reason, a stored
// answer of any age is returned with status 200 instead of the failure, unless it was
// stored with "must-revalidate" or "no-cache". An answer reached through a redirect
// that is only for now (302, 303, 307) is kept under the address that gave it, not
// the one asked. A 304 that confirms no stored answer throws HttpError.
HttpResponse http_get(const std::string& url, int timeout_seconds,
                      DiskCache disk_cache = DiskCache::use);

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
