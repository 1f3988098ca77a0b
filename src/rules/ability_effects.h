// The abilities that change what a hit of a given type does to their holder, beside the
// type chart: a closed table keyed by the ability's identifier, each entry with the
// generation from which its effect holds, and the multiplier of an attacking type against
// defending types with one of them in the games of a generation. Other abilities change
// nothing here, and neither does an entry before its generation.
#pragma once

#include "rules/generation_rules.h"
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
    // The first generation in whose games the effect holds as above (never before the
    // ability came, nor before generation III). Written by hand: an ability whose effect
    // changed holds it from the first game of the new effect (lightning-rod and
    // storm-drain only redirected Electric and Water moves before generation V).
    int since_generation = FIRST_ABILITY_GENERATION;
};

// The table, one entry per ability identifier.
extern const std::vector<AbilityEffect> ABILITY_EFFECTS;

// The entry of `ability` (an identifier), or null when the ability changes no type
// match-up, whatever the generation.
const AbilityEffect* ability_effect(std::string_view ability);

// The entry of `ability` when its effect holds in the games of `generation`, else null.
const AbilityEffect* ability_effect(std::string_view ability, int generation);

// calculate_damage_multiplier for a holder of `ability` in the games of `generation`;
// the chart's multiplier when the ability is not in the table or its effect does not
// hold yet.
double calculate_damage_multiplier(std::string_view attack_type,
                                   const std::vector<std::string>& defend_types,
                                   std::string_view ability,
                                   const TypeChart& chart = NEWEST_TYPE_CHART,
                                   int generation = NEWEST_GENERATION);

// An attacking type whose multiplier an ability changes: the chart's and the new one.
struct AbilityChange {
    std::string type;
    double without = 1.0;
    double with = 1.0;

    friend bool operator==(const AbilityChange&, const AbilityChange&) = default;
};

// Every attacking type of `chart` whose multiplier against `defend_types` `ability`
// changes in the games of `generation`, in the chart's order; none for an ability
// outside the table or whose effect does not hold yet.
std::vector<AbilityChange> ability_changes(const std::vector<std::string>& defend_types,
                                           std::string_view ability,
                                           const TypeChart& chart = NEWEST_TYPE_CHART,
                                           int generation = NEWEST_GENERATION);

}  // namespace velmoria
