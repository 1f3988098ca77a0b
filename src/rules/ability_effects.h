// The abilities that change what a hit of a given type does to their holder, beside the
// type chart: a closed table keyed by the ability's identifier, and the multiplier of
// an attacking type against defending types with one of them. Other abilities change
// nothing here.
#pragma once

#include "rules/type_chart.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmoria {

// What one ability does to the hits its holder takes. A factor of 0 is an immunity.
struct AbilityEffect {
    std::string_view ability;
    // Factors on hits of one attacking type, applied after the chart's.
    std::vector<std::pair<std::string_view, double>> type_factors;
    // The factor on hits that the chart makes super effective (above 1).
    double super_effective_factor = 1.0;
    // Only hits that the chart makes super effective land; the others do nothing.
    bool only_super_effective = false;
};

// The table, one entry per ability identifier.
extern const std::vector<AbilityEffect> ABILITY_EFFECTS;

// The entry of `ability` (an identifier), or null when the ability changes no type
// match-up.
const AbilityEffect* ability_effect(std::string_view ability);

// calculate_damage_multiplier for a holder of `ability`; the chart's multiplier when
// the ability is not in the table.
double calculate_damage_multiplier(std::string_view attack_type,
                                   const std::vector<std::string>& defend_types,
                                   std::string_view ability,
                                   const TypeChart& chart = NEWEST_TYPE_CHART);

// An attacking type whose multiplier an ability changes: the chart's and the new one.
struct AbilityChange {
    std::string type;
    double without = 1.0;
    double with = 1.0;

    friend bool operator==(const AbilityChange&, const AbilityChange&) = default;
};

// Every attacking type of `chart` whose multiplier against `defend_types` `ability`
// changes, in the chart's order; none for an ability outside the table.
std::vector<AbilityChange> ability_changes(const std::vector<std::string>& defend_types,
                                           std::string_view ability,
                                           const TypeChart& chart = NEWEST_TYPE_CHART);

}  // namespace velmoria
