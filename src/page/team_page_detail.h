// What the team page's parts (team_page.cpp, team_page_match_ups.cpp) share.
#pragma once

#include "page/team_page.h"
#include "rules/team_match_ups.h"

#include <vector>

namespace velmoria::team_parts {

// The defence grid, its weak spots, the coverage chips and the types left uncovered, for
// the members of `page` (named as its columns name them) with `match_ups` in the game it
// shows; nothing when no member is counted.
void add_match_ups(TeamPageModel& page, const std::vector<TeamMemberTypes>& match_ups,
                   SpanishVariant variant);

}  // namespace velmoria::team_parts
