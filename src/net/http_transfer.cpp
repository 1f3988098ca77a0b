// The easy handle of one request: its options, its body and stall callbacks, and the
// readings taken from it once it ends.
#include "net/http_transfer.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace velmoria {
namespace {

std::size_t on_body_data(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string& body = transfer->response.body;
    const std::size_t bytes = size * count;
    if (body.size() + bytes > MAX_BODY_BYTES) {
        transfer->over_cap = true;
        return 0;  // any other count than `bytes` makes libcurl abort the transfer
    }
    try {
        body.append(data, bytes);
    } catch (...) {
        return 0;
    }
    return bytes;
}

// Aborts the transfer once no byte has come in for the time-out, counted from the
// moment the request went out. libcurl calls this at least once a second while the
// transfer is driven.
//
// libcurl's own low-speed limit (CURLOPT_LOW_SPEED_LIMIT of 1 byte a second over
// CURLOPT_LOW_SPEED_TIME) does not give this bound: it compares the average speed of
// the last five seconds or so, so bytes that came before a stall hide the stall that
// long. With it, a body that stalls after its first bytes failed after 9 s on a
// time-out of 3 s, after 15 s on one of 8 s, and only at the total bound on one of
// 2 s; the HTTP client's stall tests fail with it.
int on_progress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    const auto now = Clock::now();
    if (!transfer->sent) {
        curl_off_t sent_after_us = 0;
        curl_easy_getinfo(transfer->handle.get(), CURLINFO_PRETRANSFER_TIME_T, &sent_after_us);
        if (sent_after_us == 0) {
            return 0;  // still connecting: the connect time-out applies
        }
        transfer->sent = true;
        transfer->last_data = now;
        transfer->received = received;
        return 0;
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

// Status lines start each answer, and each answer after a redirect. libcurl's own
// readings give only the last status, not those of the hops on the way.
std::size_t on_header_line(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    const std::string_view line(data, bytes);
    const std::size_t space = line.find(' ');
    long status = 0;
    if (line.starts_with("HTTP/") && space != std::string_view::npos) {
        std::from_chars(line.data() + space + 1, line.data() + line.size(), status);
    }
    if (status >= 200) {  // not an interim 1xx answer
        if (transfer->hop_status != 0 && transfer->hop_status != 301 &&
            transfer->hop_status != 308) {
            transfer->temporary_redirect = true;
        }
        transfer->hop_status = status;
    }
    return bytes;
}

struct UrlDeleter {
    void operator()(CURLU* parts) const { curl_url_cleanup(parts); }
};
using CurlUrl = std::unique_ptr<CURLU, UrlDeleter>;

// One part of an address read by libcurl; empty when there is none.
std::string url_part(const CurlUrl& parts, CURLUPart which, unsigned flags = 0) {
    char* text = nullptr;
    std::string result;
    if (curl_url_get(parts.get(), which, &text, flags) == CURLUE_OK && text != nullptr) {
        result = text;
    }
    curl_free(text);
    return result;
}

// The address as libcurl reads it; null for one it can't read.
CurlUrl parsed(const std::string& url) {
    CurlUrl parts(curl_url());
    if (parts && curl_url_set(parts.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        parts.reset();
    }
    return parts;
}

// "scheme://name:port" of an address libcurl read.
std::string host_of(const CurlUrl& parts) {
    return url_part(parts, CURLUPART_SCHEME) + "://" + url_part(parts, CURLUPART_HOST) + ":" +
           url_part(parts, CURLUPART_PORT, CURLU_DEFAULT_PORT);
}

// The authorities to trust, where the conventional variables name others than the
// system's (a test authority, an inspecting proxy's): OpenSSL's own programs read them,
// Debian's libcurl does not. Read once; empty when unset.
struct TrustedAuthorities {
    std::string file;
    std::string folder;
};

const TrustedAuthorities& trusted_authorities() {
    static const TrustedAuthorities named = [] {
        const auto variable = [](const char* name) {
            const char* value = std::getenv(name);
            return value == nullptr ? std::string() : std::string(value);
        };
        return TrustedAuthorities{variable("SSL_CERT_FILE"), variable("SSL_CERT_DIR")};
    }();
    return named;
}

}  // namespace

bool is_network_failure(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return true;
        default:
            return false;
    }
}

bool is_certificate_failure(CURLcode code) {
    switch (code) {
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        // No authority could be read to check it with (none installed, or a wrong
        // SSL_CERT_FILE): the certificate can't be trusted either.
        case CURLE_SSL_CACERT_BADFILE:
            return true;
        default:
            return false;
    }
}

HeaderList answer_headers(CURL* curl) {
    HeaderList headers;
    curl_header* previous = nullptr;
    while ((previous = curl_easy_nextheader(curl, CURLH_HEADER, -1, previous)) != nullptr) {
        headers.emplace_back(previous->name, previous->value);
    }
    return headers;
}

std::string temporary_target(const Transfer& transfer) {
    char* effective = nullptr;
    if (!transfer.temporary_redirect ||
        curl_easy_getinfo(transfer.handle.get(), CURLINFO_EFFECTIVE_URL, &effective) != CURLE_OK ||
        effective == nullptr) {
        return {};
    }
    return effective;
}

std::unique_ptr<Transfer> make_transfer(CURLSH* share, const std::string& url, int timeout_seconds,
                                        DiskCache disk_cache) {
    auto transfer = std::make_unique<Transfer>();
    transfer->url = url;
    transfer->timeout_seconds = timeout_seconds;
    transfer->cached.emplace(disk_cache == DiskCache::bypass ? nullptr : shared_answer_cache(),
                             url);
    if (disk_cache == DiskCache::use && transfer->cached->fresh()) {
        transfer->handed_over = true;
        transfer->ended = true;
        transfer->fresh_from_store = true;
        transfer->response = HttpResponse{200, transfer->cached->take_stored_body()};
        return transfer;
    }
    transfer->handle.reset(curl_easy_init());
    if (!transfer->handle) {
        throw HttpError("libcurl could not be initialised");
    }
    const CurlUrl parts = parsed(url);
    // An address libcurl can't read is left for it to refuse with its own message.
    const bool https = parts && curl_strequal(url_part(parts, CURLUPART_SCHEME).c_str(), "https");
    if (parts) {
        transfer->host = host_of(parts);
    }
    transfer->stall_limit = std::chrono::seconds(timeout_seconds);
    CURL* curl = transfer->handle.get();
    curl_easy_setopt(curl, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(curl, CURLOPT_SHARE, share);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, transfer->error_text);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &on_body_data);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &on_header_line);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, transfer.get());
    // A proxy's answer to CONNECT is not one of the hops.
    curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    // An https request never falls back to plain http through a redirect.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    // Over TLS a request waits for the host's first connection to tell whether it
    // multiplexes (HTTP/2) rather than opening one of its own. Plain http is always
    // HTTP/1.1 here, so there is nothing to wait for.
    curl_easy_setopt(curl, CURLOPT_PIPEWAIT, https ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const TrustedAuthorities& authorities = trusted_authorities();
    if (!authorities.file.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, authorities.file.c_str());
    }
    if (!authorities.folder.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAPATH, authorities.folder.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // every encoding libcurl decodes
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MAX_BODY_BYTES));
    // The time-out bounds the connection and each wait for data (no byte for that
    // long); the total bound stops a server that trickles bytes for ever.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeout_seconds));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &on_progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, transfer.get());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeout_seconds) * TOTAL_TIME_FACTOR);
    for (const auto& [name, value] : transfer->cached->request_headers()) {
        curl_slist* longer =
            curl_slist_append(transfer->request_fields.get(), (name + ": " + value).c_str());
        if (longer == nullptr) {
            throw HttpError("out of memory building the request: " + url);
        }
        // The list's head, new for the first line: the list now belongs to it.
        static_cast<void>(transfer->request_fields.release());
        transfer->request_fields.reset(longer);
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, transfer->request_fields.get());
    return transfer;
}

void count_body_bytes(CURL* curl) {
    curl_off_t body_bytes = 0;
    if (curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &body_bytes) == CURLE_OK) {
        running_counters().body_bytes_received += body_bytes;
    }
}

}  // namespace velmoria
