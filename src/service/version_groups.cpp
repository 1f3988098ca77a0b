/*
 * Collects the version groups in two stages and searches them. A VersionGroupsFetch asks for the
 * listing on construction; take_listing then sends one request per listed group, and take_group
 * files each answer in the slot of its listing position and counts it. The last answer to arrive
 * triggers the report.
 */
#include "service/version_groups.h"

#include "net/request_timeouts.h"
#include "service/lookup.h"
#include "settings.h"

#include <algorithm>
#include <utility>

namespace velmoria {
std::string version_group_listing_url() {
    return POKEAPI_BASE_URL + "version-group/?limit=1000";
}

std::vector<ServiceRef> shape_version_group_listing(JsonValue answer) {
    return shape_listing(answer);
}

// Leaves `url` empty, as it is not read from the answer; take_group fills it in from the listing.
VersionGroup shape_version_group(JsonValue answer) {
    VersionGroup group;
    group.name = as_text(member(answer, "name"));
    group.order = as_int(member(answer, "order"));
    group.generation = as_text(member(member(answer, "generation"), "name"));
    for (const JsonValue version : as_array(member(answer, "versions"))) {
        group.versions.push_back({std::string(as_text(member(version, "name"))),
                                  std::string(as_text(member(version, "url")))});
    }
    return group;
}

std::string newest_version_group(const std::vector<std::string>& names,
                                 const std::vector<VersionGroup>& groups) {
    std::string newest;
    // (known, order, position in `names`): the largest wins.
    std::tuple<bool, int, std::size_t> best{false, 0, 0};
    for (std::size_t at = 0; at < names.size(); ++at) {
        const auto group = std::find_if(groups.begin(), groups.end(),
                                        [&](const VersionGroup& g) { return g.name == names[at]; });
        // With names {"x", "red-blue"} and only red-blue known, of order 1, the ranks are (false,
        // 0, 0) and (true, 1, 1), so red-blue wins. The position decides only between equal
        // orders.
        const std::tuple<bool, int, std::size_t> rank{group != groups.end(),
                                                      group != groups.end() ? group->order : 0, at};
        // The first name is taken whatever its rank: an unknown one at position 0 ranks equal to
        // the starting `best`, not above it.
        if (newest.empty() || rank > best) {
            best = rank;
            newest = names[at];
        }
    }
    return newest;
}

VersionGroupsFetch::VersionGroupsFetch(Done done) : done_(std::move(done)) {
    ask_listing();
}

VersionGroupsFetch::~VersionGroupsFetch() = default;

void VersionGroupsFetch::ask_listing() {
    listing_ = std::make_unique<Request>(
        version_group_listing_url(), VERSION_GROUP_TIMEOUT_SECONDS, RequestRank::background,
        [this](const RequestResult& result) {
            take_listing(read_answer<std::vector<ServiceRef>>(result.answer, StatusRule::below_400,
                                                              shape_version_group_listing)
                             .value_or(std::vector<ServiceRef>{}));
        });
}

void VersionGroupsFetch::ask_group(std::size_t at) {
    requests_[at] = std::make_unique<Request>(
        listed_[at].url, VERSION_GROUP_TIMEOUT_SECONDS, RequestRank::background,
        [this, at](const RequestResult& result) {
            take_group(at, read_answer<VersionGroup>(result.answer, StatusRule::below_400,
                                                     shape_version_group));
        });
}

void VersionGroupsFetch::take_listing(const std::vector<ServiceRef>& listed) {
    listed_ = listed;
    groups_.resize(listed.size());
    // A failed listing arrives here as an empty one. No take_group call would follow to report it,
    // so the report is made now.
    if (listed.empty()) {
        finished_ = true;
        done_({}, false);
        return;
    }
    requests_.resize(listed.size());
    for (std::size_t at = 0; at < listed.size(); ++at) {
        ask_group(at);
    }
}

void VersionGroupsFetch::take_group(std::size_t at, std::optional<VersionGroup> group) {
    if (group) {
        group->url = listed_[at].url;
    }
    groups_[at] = std::move(group);
    // Failed groups count too; otherwise one failure would hold the report back for good.
    if (++answered_ < groups_.size()) {
        return;
    }
    std::vector<VersionGroup> groups;
    // Walks the slots, not the order of arrival: answers coming in as 2, 0, 1 are still reported
    // as 0, 1, 2.
    for (std::optional<VersionGroup>& one : groups_) {
        if (one) {
            groups.push_back(std::move(*one));
        }
    }
    finished_ = true;
    // Worked out before the move below empties `groups`. With 30 groups listed and 29 obtained it
    // is false.
    const bool complete = groups.size() == groups_.size();
    done_(std::move(groups), complete);
}

const VersionGroup* find_version_group(const std::vector<VersionGroup>& groups,
                                       std::string_view name) {
    const auto found =
        std::find_if(groups.begin(), groups.end(),
                     [name](const VersionGroup& group) { return group.name == name; });
    return found == groups.end() ? nullptr : &*found;
}

}  // namespace velmoria
