// The one way the program talks to the network: a synchronous HTTP GET over libcurl.
// One libcurl handle lives for the whole process, so consecutive requests to a host
// reuse one connection and one TLS session. Every request has a time-out that bounds
// the connection and each wait for data, plus an overall bound of four times it.
// Answers go through the disk cache (answer_cache.h) unless the caller bypasses it.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace velmoria {

// Largest body accepted, counted after decompression; a bigger one is a failure.
inline constexpr std::size_t MAX_BODY_BYTES = 32u * 1024u * 1024u;
// Redirects followed before the request fails.
inline constexpr long MAX_REDIRECTS = 10;
// A request never takes longer than this many times its time-out in total.
inline constexpr int TOTAL_TIME_FACTOR = 4;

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
// oversized body, bad address.
// With the disk cache in use (shared_answer_cache()), a fresh stored answer returns at
// once without a request; a stale one is asked about with its validators, and a 304
// returns it with status 200; when the request fails for a network reason, a stored
// answer of any age is returned with status 200 instead of the failure.
HttpResponse http_get(const std::string& url, int timeout_seconds,
                      DiskCache disk_cache = DiskCache::use);

// Throws HttpError unless `response` has a status below 400.
void ensure_success(const HttpResponse& response, const std::string& url);

// Running totals over the life of the process, for measuring.
struct HttpCounters {
    long requests = 0;
    long new_connections = 0;
    double seconds_in_requests = 0.0;
    // Answers from the disk cache: fresh ones (no request), stale ones confirmed by a
    // 304, and stale ones used because the network failed.
    long fresh_from_disk = 0;
    long revalidated_on_disk = 0;
    long stale_while_offline = 0;
};
const HttpCounters& http_counters();

}  // namespace velmoria
