// The one way the program talks to the network: a synchronous HTTP GET over libcurl.
// One libcurl handle lives for the whole process, so consecutive requests to a host
// reuse one connection and one TLS session. Every request has a time-out that bounds
// the connection and each wait for data, plus an overall bound of four times it.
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
    using std::runtime_error::runtime_error;
};

// GETs `url`, following up to MAX_REDIRECTS redirects (http and https only; from an
// https address only to https), with TLS verification on and compressed answers
// accepted. Returns the final answer's status and body, whatever the status. Throws
// HttpError when there is no answer: connection or TLS failure, time-out, stalled or
// oversized body, bad address.
HttpResponse http_get(const std::string& url, int timeout_seconds);

// Throws HttpError unless `response` has a status below 400.
void ensure_success(const HttpResponse& response, const std::string& url);

// Running totals over the life of the process, for measuring.
struct HttpCounters {
    long requests = 0;
    long new_connections = 0;
    double seconds_in_requests = 0.0;
    // Body bytes as they came over the connection: still compressed when the server
    // compressed them, and only as far as the transfer got when it was cut.
    long long body_bytes_received = 0;
};
const HttpCounters& http_counters();

}  // namespace velmoria
