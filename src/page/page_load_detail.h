// What the parts of a page's load (page_load*.cpp) share: small readings of its state.
#pragma once

#include "service/version_groups.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace velmoria::page_load_detail {

// The games had so far, none while they are asked for.
inline const std::vector<VersionGroup>& groups_of(
    const std::shared_ptr<const std::vector<VersionGroup>>& groups) {
    static const std::vector<VersionGroup> none;
    return groups ? *groups : none;
}

// Where a picture's plain [0] or shiny [1] loads stand.
inline std::size_t shiny_index(bool shiny) {
    return shiny ? 1 : 0;
}

inline bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace velmoria::page_load_detail
