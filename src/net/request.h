// A GET made while the event loop runs, for whoever needs an answer without waiting for
// it: a page's load, the requests made at start. Its end is reported once, from the
// event loop. Askers of the same address share one request: whoever asks for an address
// already asked joins that request and hears its end too. Dropping the Request handle
// is the asker's cancellation: its report never comes, and a request no asker is left
// for is abandoned (its transfer closed).
#pragma once

#include "net/http_client.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velmoria {

// Who goes first when requests wait for a connection to a host that does not
// multiplex (at most MAX_HOST_CONNECTIONS at once). Ranks go in this order, each in
// the order its requests were asked for.
enum class RequestRank {
    // A page's request whose answer leads to further requests of the page (the
    // Pokémon, its species, its chain): the page's critical path.
    leading,
    // A page's other requests (abilities, pictures, capture places, names).
    page,
    // What belongs to no page (the names list, the version file, the games list).
    background,
    // What follows from a page shown (the move table's moves): after every other, and
    // while any request of rank leading or page is unfinished it also leaves that page
    // one connection per host free, plus one for each leading request under way.
    follow_up,
};

// How a request ended: its answer (any status), or, when there was none, the failure's
// description. `stale` when a stored answer stood in for a network failure.
struct RequestResult {
    std::optional<HttpResponse> answer;
    std::string failure;
    bool stale = false;
    // Why there is no answer, when there is none.
    FailureKind failure_kind = FailureKind::refused;
};

class Request {
public:
    using Done = std::function<void(const RequestResult& result)>;

    // Asks for `url` now, as http_get(url, timeout_seconds, disk_cache) would, or joins
    // the request for it (with the same use of the disk cache) that is under way or
    // waiting; joining with a higher rank raises the request's. `done` runs once, later,
    // from the event loop and never inside another call, unless this handle is gone by
    // then; it may drop this handle and ask for more. A fresh stored answer makes no
    // transfer and is reported the same way. Without libcurl the failure is reported.
    Request(const std::string& url, int timeout_seconds, RequestRank rank, Done done,
            DiskCache disk_cache = DiskCache::use);
    ~Request();
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    const std::string& url() const { return url_; }
    // Whether its end has been reported.
    bool finished() const;

    // The report as the engine keeps it; shared with the engine, which outlives no
    // handle's interest in it.
    struct Asker;

private:
    std::string url_;
    std::shared_ptr<Asker> asker_;
};

// Requests asked for and not yet reported to anyone (under way, waiting for a
// connection, or ended and about to be reported).
std::size_t pending_requests();

}  // namespace velmoria
