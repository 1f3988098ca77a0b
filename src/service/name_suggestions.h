// "Did you mean": the names of the names list that are close to a query that found
// nothing. Computed locally from the list the search field completes from; no request.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmoria {

// Most suggestions offered after a failed search.
inline constexpr std::size_t MAX_NAME_SUGGESTIONS = 5;

// Edit distance between two texts, counted in code points: insertions, deletions,
// substitutions, and transpositions of two neighbours, each one step (the optimal
// string alignment distance).
std::size_t edit_distance(std::u32string_view a, std::u32string_view b);

// Up to `limit` names close to `query`, closest first, equally close ones by code
// point. The query is compared as a search normalises it (lower case, trimmed).
// A name is close when it contains the query, or when it is within a few typing
// mistakes of it (one for queries up to four characters, two up to eight, three for
// longer ones). The query itself, when it is in the list, is not offered.
std::vector<std::string> get_name_suggestions(std::string_view query,
                                              const std::vector<std::string>& names,
                                              std::size_t limit = MAX_NAME_SUGGESTIONS);

}  // namespace velmoria
