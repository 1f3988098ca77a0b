// Version numbers as the update check compares them: dotted whole numbers, so that
// 3.10 is newer than 3.3 and 3.3.0 is the same as 3.3.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmoria {

// The components of a version such as "3.10.1" (digits only, no leading or trailing
// dot), without leading zeros; nothing when `text` is not such a version.
std::optional<std::vector<std::string>> parse_version(std::string_view text);

// Negative, zero or positive as `a` is older than, the same as or newer than `b`;
// missing trailing components count as 0.
int compare_versions(const std::vector<std::string>& a, const std::vector<std::string>& b);

}  // namespace velmoria
