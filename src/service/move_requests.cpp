/*
 * Starts one background request per new address and passes each outcome to the callback given at
 * construction. On the way, details_of turns a missing answer, an error status or an exception
 * into no details.
 */
#include "service/move_requests.h"

#include "net/http_client.h"
#include "net/request_timeouts.h"
#include "service/json_reading.h"
#include "service/move_details.h"

#include <utility>

namespace velmoria {
namespace {

std::optional<MoveDetails> details_of(const BackgroundResult& result) {
    if (!result.answer || result.answer->status >= 400) {
        return std::nullopt;
    }
    try {
        const JsonDocument answer(result.answer->body);
        return shape_move_details(answer.root());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

MoveRequests::MoveRequests(Arrived arrived) : arrived_(std::move(arrived)) {}

MoveRequests::~MoveRequests() {
    *alive_ = false;
    if (pending_ > 0) {
        abandon_follow_up_requests();
    }
}

void MoveRequests::ask(const std::vector<std::string>& urls) {
    for (const std::string& url : urls) {
        // An address stays in the set after a failure, so it isn't requested again; asking for
        // "a", "" and "a" starts one request.
        if (url.empty() || !asked_.insert(url).second) {
            continue;
        }
        ++pending_;
        start_follow_up_http_get(url, MOVE_TIMEOUT_SECONDS,
                                 [this, alive = alive_, url](const BackgroundResult& result) {
                                     // Must come before any member is touched: once the destructor
                                     // has cleared the flag, `this` is dangling.
                                     if (!*alive) {
                                         return;
                                     }
                                     // Lowered before the callback, so pending() is already 0
                                     // inside the last report.
                                     --pending_;
                                     arrived_(url, details_of(result));
                                 });
    }
}

}  // namespace velmoria
