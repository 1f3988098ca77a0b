// The details of the moves a page lists, asked for in the background once the page
// shows them: each a follow-up request (http_client.h), so that none goes before a
// request of the page's own or holds the page back, and each through the disk cache.
// Each move's end is reported from the event loop: its details, or nothing when they
// could not be had (no answer, a status of 400 or above, a malformed answer).
#pragma once

#include "service/records.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velmoria {

// The moves of one page. Destroying it abandons every request not yet reported: one
// page's moves at a time.
class MoveRequests {
public:
    using Arrived =
        std::function<void(const std::string& url, const std::optional<MoveDetails>& details)>;

    // `arrived` may not destroy this object.
    explicit MoveRequests(Arrived arrived);
    ~MoveRequests();
    MoveRequests(const MoveRequests&) = delete;
    MoveRequests& operator=(const MoveRequests&) = delete;

    // Starts the requests for the addresses not asked for yet, in the given order.
    void ask(const std::vector<std::string>& urls);
    // Asked for and not yet reported.
    std::size_t pending() const { return pending_; }

private:
    Arrived arrived_;
    std::set<std::string> asked_;
    std::size_t pending_ = 0;
    // Shared with the reports, which may come after this object is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace velmoria
