// A team's match-ups in one game, as the team page shows them: how hard each attacking
// type of the game's chart hits each member (its ability counted), how many members each
// type hits hard and how many resist it, the weak spots, and which defending types the
// members hit super-effectively. Pure functions over plain records.
#pragma once

#include "rules/generation_rules.h"
#include "rules/type_chart.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace velmoria {

// A type is a weak spot of the team when this many members are weak to it, none resisting.
inline constexpr int WEAK_SPOT_MEMBERS = 3;

// What the match-ups need of one member, as in the game shown.
struct TeamMemberTypes {
    // Its types in the game.
    std::vector<std::string> types;
    // Its ability's identifier in the game; empty for none (a game without abilities).
    std::string ability;
    // The types it attacks with: its chosen damaging moves' types in the game, else (no
    // move chosen) its own types. Repeats are allowed.
    std::vector<std::string> attack_types;
    // Left out of the counts and the coverage: absent from the game, or its answer failed.
    bool counted = true;

    friend bool operator==(const TeamMemberTypes&, const TeamMemberTypes&) = default;
};

// One attacking type against the team.
struct DefenceRow {
    std::string attacking_type;
    // One per member, in the team's order; absent for a member not counted.
    std::vector<std::optional<double>> multipliers;
    // Members that take more than ×1 from it, and members that take ×0.5 or less (immune
    // included).
    int weak = 0;
    int resisting = 0;
    // At least WEAK_SPOT_MEMBERS weak and none resisting.
    bool weak_spot = false;

    friend bool operator==(const DefenceRow&, const DefenceRow&) = default;
};

// One row per attacking type of `chart`, in the chart's order, for `members` in the
// games of `generation` (the chart's multipliers, then each member's ability effect of
// that generation, ability_effects.h).
std::vector<DefenceRow> team_defence(const std::vector<TeamMemberTypes>& members,
                                     const TypeChart& chart, int generation = NEWEST_GENERATION);

// One defending type of the chart and the members (indices, in the team's order) whose
// attack types hit it super-effectively (a factor of 2 or more against that type alone).
struct CoverageEntry {
    std::string defending_type;
    std::vector<std::size_t> members;

    bool covered() const { return !members.empty(); }
    friend bool operator==(const CoverageEntry&, const CoverageEntry&) = default;
};

// One entry per type of `chart`, in the chart's order; members not counted hit nothing.
std::vector<CoverageEntry> team_coverage(const std::vector<TeamMemberTypes>& members,
                                         const TypeChart& chart);

}  // namespace velmoria
