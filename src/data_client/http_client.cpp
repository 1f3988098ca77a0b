#include "http_client.h"

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <string_view>

namespace velmoria {
namespace {

struct CurlHandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlHandleDeleter>;

// The process-wide handle: its connection cache and TLS session cache are what let
// a search reuse one connection per host.
CURL* shared_handle() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    static CurlHandle handle{initialised ? curl_easy_init() : nullptr};
    return handle.get();
}

HttpCounters counters;

struct Transfer {
    std::string body;
    bool over_cap = false;

    // Stall watch: the moment the request went out (or the last byte came in).
    std::chrono::steady_clock::time_point started;
    std::chrono::seconds stall_limit{0};
    std::chrono::steady_clock::time_point last_data;
    curl_off_t received = -1;
    bool stalled = false;
    CURL* handle = nullptr;
};

std::size_t on_body_data(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer->body.size() + bytes > MAX_BODY_BYTES) {
        transfer->over_cap = true;
        return 0;  // any other count than `bytes` makes libcurl abort the transfer
    }
    try {
        transfer->body.append(data, bytes);
    } catch (...) {
        return 0;
    }
    return bytes;
}

// Aborts the transfer once no byte has come in for the time-out, counted from the
// moment the request went out. libcurl calls this at least once a second.
//
// libcurl's own low-speed limit (CURLOPT_LOW_SPEED_LIMIT of 1 byte a second over
// CURLOPT_LOW_SPEED_TIME) does not give this bound: it compares the average speed of
// the last five seconds or so, so bytes that came before a stall hide the stall that
// long. With it, a body that stalls after its first bytes failed after 9 s on a
// time-out of 3 s, after 15 s on one of 8 s, and only at the total bound on one of
// 2 s; the HTTP client's stall tests fail with it.
int on_progress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    const auto now = std::chrono::steady_clock::now();
    if (transfer->received < 0) {
        curl_off_t sent_after_us = 0;
        curl_easy_getinfo(transfer->handle, CURLINFO_PRETRANSFER_TIME_T, &sent_after_us);
        if (sent_after_us == 0) {
            return 0;  // still connecting: the connect time-out applies
        }
        transfer->last_data = transfer->started + std::chrono::microseconds(sent_after_us);
        transfer->received = received;
    }
    if (received != transfer->received) {
        transfer->received = received;
        transfer->last_data = now;
    } else if (now - transfer->last_data > transfer->stall_limit) {
        transfer->stalled = true;
        return 1;
    }
    return 0;
}

bool starts_with_https(std::string_view url) {
    constexpr std::string_view prefix = "https://";
    if (url.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

HttpResponse http_get(const std::string& url, int timeout_seconds) {
    CURL* curl = shared_handle();
    if (curl == nullptr) {
        throw HttpError("libcurl could not be initialised");
    }
    if (timeout_seconds < 1) {
        timeout_seconds = 1;
    }
    // Reset keeps live connections and the TLS session cache; only options go.
    curl_easy_reset(curl);

    Transfer transfer;
    transfer.handle = curl;
    transfer.stall_limit = std::chrono::seconds(timeout_seconds);
    char error_text[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &on_body_data);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    // An https request never falls back to plain http through a redirect.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR,
                     starts_with_https(url) ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // every encoding libcurl decodes
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MAX_BODY_BYTES));
    // The time-out bounds the connection and each wait for data (no byte for that
    // long); the total bound stops a server that trickles bytes for ever.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeout_seconds));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &on_progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeout_seconds) * TOTAL_TIME_FACTOR);

    const auto started = std::chrono::steady_clock::now();
    transfer.started = started;
    const CURLcode code = curl_easy_perform(curl);
    ++counters.requests;
    counters.seconds_in_requests +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    long connects = 0;
    if (curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &connects) == CURLE_OK) {
        counters.new_connections += connects;
    }
    curl_off_t body_bytes = 0;
    if (curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &body_bytes) == CURLE_OK) {
        counters.body_bytes_received += body_bytes;
    }

    if (transfer.over_cap || code == CURLE_FILESIZE_EXCEEDED) {
        throw HttpError("response body larger than " + std::to_string(MAX_BODY_BYTES) +
                        " bytes: " + url);
    }
    if (transfer.stalled) {
        throw HttpError("no data received for " + std::to_string(timeout_seconds) + " s: " + url);
    }
    if (code != CURLE_OK) {
        std::string description = error_text[0] != '\0' ? error_text : curl_easy_strerror(code);
        throw HttpError(description);
    }
    HttpResponse response;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(transfer.body);
    return response;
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
