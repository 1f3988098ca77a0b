/*
 * Sets a whole team against each type of a chart, once as defenders and once as attackers. Both
 * functions walk the chart's types in order and the members within each, so rows follow the chart
 * and positions follow the team. Defence counts each member's ability, while coverage uses the
 * bare chart against a single type.
 */
#include "rules/team_match_ups.h"

#include "rules/ability_effects.h"

#include <algorithm>

namespace velmoria {

std::vector<DefenceRow> team_defence(const std::vector<TeamMemberTypes>& members,
                                     const TypeChart& chart, int generation) {
    std::vector<DefenceRow> rows;
    rows.reserve(chart.types.size());
    for (const std::string_view attacking : chart.types) {
        DefenceRow row;
        row.attacking_type = std::string(attacking);
        row.multipliers.reserve(members.size());
        for (const TeamMemberTypes& member : members) {
            // The empty value keeps the later members in their own columns, and the member adds to
            // neither count.
            if (!member.counted) {
                row.multipliers.emplace_back();
                continue;
            }
            const double multiplier = calculate_damage_multiplier(
                attacking, member.types, member.ability, chart, generation);
            row.multipliers.emplace_back(multiplier);
            // A multiplier above 0.5 and up to 1 falls in neither count.
            if (multiplier > 1.0) {
                ++row.weak;
            } else if (multiplier <= 0.5) {
                ++row.resisting;
            }
        }
        // Three weak members and one resisting make no weak spot; three weak and the rest neutral
        // do.
        row.weak_spot = row.weak >= WEAK_SPOT_MEMBERS && row.resisting == 0;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<CoverageEntry> team_coverage(const std::vector<TeamMemberTypes>& members,
                                         const TypeChart& chart) {
    std::vector<CoverageEntry> entries;
    entries.reserve(chart.types.size());
    for (const std::string_view defending : chart.types) {
        CoverageEntry entry;
        entry.defending_type = std::string(defending);
        const std::vector<std::string> defender{entry.defending_type};
        for (std::size_t index = 0; index < members.size(); ++index) {
            const TeamMemberTypes& member = members[index];
            const bool hits =
                member.counted &&
                std::any_of(member.attack_types.begin(), member.attack_types.end(),
                            [&](const std::string& type) {
                                // An attacking type the chart doesn't know gives 1.0 and so covers
                                // nothing.
                                return calculate_damage_multiplier(type, defender, chart) >= 2.0;
                            });
            if (hits) {
                // Added once per member, however many of its attack types hit.
                entry.members.push_back(index);
            }
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace velmoria
