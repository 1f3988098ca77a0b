// One request as libcurl makes it: the easy handle with every option a call sets, the
// callbacks that gather its body and watch for stalls, and what the handle tells once
// it ends. The engine (http_engine.h) runs transfers; it never sets an option itself.
#pragma once

#include "net/answer_cache.h"
#include "net/http_client.h"

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace velmoria {

using Clock = std::chrono::steady_clock;

struct CurlHandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlHandleDeleter>;

struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

// The totals that http_counters() reports, for the parts that count.
HttpCounters& running_counters();

// One request, from its start to whoever takes its answer. One answered by a
// fresh stored answer has no handle and is ended from the start.
struct Transfer {
    CurlHandle handle;
    CurlList request_fields;  // the validators of a stored answer, when there is one
    std::optional<CachedRequest> cached;
    std::string url;
    int timeout_seconds = 0;
    std::string host;          // scheme, name and port: the unit of the connection limit
    bool handed_over = false;  // given to libcurl, else held back
    bool ended = false;
    CURLcode code = CURLE_OK;
    char error_text[CURL_ERROR_SIZE] = {};
    HttpResponse response;
    bool over_cap = false;
    // Where a stored answer stood in: fresh (no request), or the request failed for a
    // network reason.
    bool fresh_from_store = false;
    bool offline_from_store = false;

    // The status of the latest answer heard, and whether a redirect on the way was only
    // for now (not 301 or 308): the answer then belongs to the address that gave it.
    long hop_status = 0;
    bool temporary_redirect = false;

    // Stall watch: the moment the request went out, then the last byte that came in.
    std::chrono::seconds stall_limit{0};
    bool sent = false;
    Clock::time_point last_data;
    curl_off_t received = 0;
    bool stalled = false;

    bool answered() const {
        return ended && (offline_from_store || (code == CURLE_OK && !over_cap && !stalled));
    }
    // Answered with something to give, once the disk cache took its part: a 304 still
    // left then confirms nothing stored, as a proxy may answer a plain GET.
    bool has_answer() const { return answered() && response.status != 304; }
};

// The request as every call makes it: the options are the same whether it is taken
// at once or started ahead. `share` holds what the handles share (TLS sessions).
std::unique_ptr<Transfer> make_transfer(CURLSH* share, const std::string& url, int timeout_seconds,
                                        DiskCache disk_cache);

// Failures in reaching the server or in hearing its answer through, after which a
// stored answer may stand in; every other failure is an answer we refuse.
bool is_network_failure(CURLcode code);

// Failures of the server's certificate: signed by an authority we don't trust, for
// another host, expired or not yet valid, revoked; or no authority to check it with.
// Never relaxed, and never a reason
// for a stored answer to stand in.
bool is_certificate_failure(CURLcode code);

// The header fields of the last answer received (after redirects), in order.
HeaderList answer_headers(CURL* curl);

// The address whose answer the transfer got when a redirect on the way was only for
// now; empty when the answer belongs to the address asked.
std::string temporary_target(const Transfer& transfer);

// Adds the body bytes the handle received so far to the counters.
void count_body_bytes(CURL* curl);

}  // namespace velmoria
