// The service's version groups (the games whose learnsets and descriptions go
// together: "scarlet-violet", "red-blue"): each one's name, its place in the order of
// the games, its generation and its versions. Asked once, in the background: the
// listing, then every group's answer at once, each through the disk cache.
#pragma once

#include "net/request.h"
#include "service/json_reading.h"
#include "service/records.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmoria {

// One version group. `order` places it among the others: a higher one is a newer game
// (the group's id does not: "blue-japan" has a high id and order 2).
struct VersionGroup {
    std::string name;
    std::string url;
    int order = 0;
    std::string generation;
    std::vector<ServiceRef> versions;

    friend bool operator==(const VersionGroup&, const VersionGroup&) = default;
};

// The group called `name` among `groups`, or null.
const VersionGroup* find_version_group(const std::vector<VersionGroup>& groups,
                                       std::string_view name);

// The listing's address, asking for every group on one page.
std::string version_group_listing_url();

// Shaping without the network; both throw on a bad shape.
std::vector<ServiceRef> shape_version_group_listing(JsonValue answer);
VersionGroup shape_version_group(JsonValue answer);

// The newest of the groups named `names` (identifiers) by the groups' `order`; a name
// not among `groups` counts as older than all of them, and of two such the later in
// `names` is the newer. Empty for no names.
std::string newest_version_group(const std::vector<std::string>& names,
                                 const std::vector<VersionGroup>& groups);

// Asks for the listing and then, all at once, for every group it names; reports once,
// from the event loop, every group that could be had, in the listing's order (none when
// the listing failed), and whether that is all of them. Destroying it first drops the
// report and abandons its requests.
class VersionGroupsFetch {
public:
    using Done = std::function<void(std::vector<VersionGroup> groups, bool complete)>;

    // `done` may not destroy this object. Its requests go after a page's own and before
    // what follows from a page (the moves, which wait for the games anyway).
    explicit VersionGroupsFetch(Done done);
    ~VersionGroupsFetch();
    VersionGroupsFetch(const VersionGroupsFetch&) = delete;
    VersionGroupsFetch& operator=(const VersionGroupsFetch&) = delete;

    bool finished() const { return finished_; }

private:
    void ask_listing();
    void ask_group(std::size_t at);
    void take_listing(const std::vector<ServiceRef>& listed);
    void take_group(std::size_t at, std::optional<VersionGroup> group);

    Done done_;
    bool finished_ = false;
    std::unique_ptr<Request> listing_;
    std::vector<std::unique_ptr<Request>> requests_;
    std::vector<ServiceRef> listed_;
    std::vector<std::optional<VersionGroup>> groups_;
    std::size_t answered_ = 0;
};

}  // namespace velmoria
