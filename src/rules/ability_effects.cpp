#include "rules/ability_effects.h"

#include "rules/type_chart.h"

#include <algorithm>
#include <utility>

namespace velmoria {
namespace {

using TypeFactors = std::vector<std::pair<std::string_view, double>>;

AbilityEffect on_types(std::string_view ability, int since, TypeFactors factors) {
    return {ability, std::move(factors), 1.0, false, since};
}

AbilityEffect immune_to(std::string_view ability, int since, std::string_view type) {
    return on_types(ability, since, {{type, 0.0}});
}

AbilityEffect on_super_effective(std::string_view ability, int since, double factor) {
    return {ability, {}, factor, false, since};
}

}  // namespace

// Each effect as the English `effect_entries` of the service's ability answers state
// it, kept to what the attacking type decides: absorbing or redirecting a type's moves
// (whatever it heals or raises) is an immunity here. What depends on something else
// (wind or sound moves, contact, balls and bombs, weather, the holder's own moves) is
// left out, whole abilities and parts of these alike. The number after each identifier
// is the generation from which its effect holds: the ability's own generation, unless
// the answer's `effect_changes` name a later first game of the effect (each of their
// entries describes the effect before its game); the tests check it against the sample.
const std::vector<AbilityEffect> ABILITY_EFFECTS = {
    // Evades Ground moves.
    immune_to("levitate", 3, "ground"),
    // Absorbs Electric moves, healing for 1/4 max HP.
    immune_to("volt-absorb", 3, "electric"),
    // Redirects Electric moves to the holder and absorbs them, raising Special Attack;
    // before generation V it redirected them without negating them.
    immune_to("lightning-rod", 5, "electric"),
    // Absorbs Electric moves, raising Speed.
    immune_to("motor-drive", 4, "electric"),
    // Absorbs Water moves, healing for 1/4 max HP.
    immune_to("water-absorb", 3, "water"),
    // Redirects Water moves to the holder and absorbs them, raising Special Attack;
    // in generation IV it redirected them without negating them.
    immune_to("storm-drain", 5, "water"),
    // Absorbs Water moves, healing; Fire moves do 1.25× damage (sun and rain left out).
    on_types("dry-skin", 4, {{"water", 0.0}, {"fire", 1.25}}),
    // Protects against Fire moves (and then powers up the holder's own).
    immune_to("flash-fire", 3, "fire"),
    // Immune to Fire moves, Defense sharply raised when hit by one.
    immune_to("well-baked-body", 9, "fire"),
    // Absorbs Grass moves, raising Attack.
    immune_to("sap-sipper", 5, "grass"),
    // Heals when hit by a Ground move instead of taking damage.
    immune_to("earth-eater", 9, "ground"),
    // Halves damage from Fire and Ice moves.
    on_types("thick-fat", 3, {{"fire", 0.5}, {"ice", 0.5}}),
    // Halves damage from Fire moves (and from burns).
    on_types("heatproof", 4, {{"fire", 0.5}}),
    // Halves damage from Fire moves (its own Water moves and burns left out).
    on_types("water-bubble", 7, {{"fire", 0.5}}),
    // Halves damage from Ghost moves (status ailments left out).
    on_types("purifying-salt", 9, {{"ghost", 0.5}}),
    // Doubles damage from Fire moves (halving contact moves left out).
    on_types("fluffy", 7, {{"fire", 2.0}}),
    // Decreases damage taken from super-effective moves by 1/4.
    on_super_effective("filter", 4, 0.75),
    on_super_effective("solid-rock", 4, 0.75),
    on_super_effective("prism-armor", 7, 0.75),
    // Protects against damaging moves that are not super effective.
    {"wonder-guard", {}, 1.0, true, 3},
};

const AbilityEffect* ability_effect(std::string_view ability) {
    const auto found =
        std::find_if(ABILITY_EFFECTS.begin(), ABILITY_EFFECTS.end(),
                     [ability](const AbilityEffect& effect) { return effect.ability == ability; });
    return found != ABILITY_EFFECTS.end() ? &*found : nullptr;
}

const AbilityEffect* ability_effect(std::string_view ability, int generation) {
    const AbilityEffect* effect = ability_effect(ability);
    return effect != nullptr && generation >= effect->since_generation ? effect : nullptr;
}

double calculate_damage_multiplier(std::string_view attack_type,
                                   const std::vector<std::string>& defend_types,
                                   std::string_view ability, const TypeChart& chart,
                                   int generation) {
    const double by_types = calculate_damage_multiplier(attack_type, defend_types, chart);
    const AbilityEffect* effect = ability_effect(ability, generation);
    if (effect == nullptr) {
        return by_types;
    }
    const bool super_effective = by_types > 1.0;
    if (effect->only_super_effective && !super_effective) {
        return 0.0;
    }
    double multiplier = super_effective ? by_types * effect->super_effective_factor : by_types;
    for (const auto& [type, factor] : effect->type_factors) {
        if (type == attack_type) {
            multiplier *= factor;
        }
    }
    return multiplier;
}

std::vector<AbilityChange> ability_changes(const std::vector<std::string>& defend_types,
                                           std::string_view ability, const TypeChart& chart,
                                           int generation) {
    std::vector<AbilityChange> changes;
    if (ability_effect(ability, generation) == nullptr) {
        return changes;
    }
    for (const std::string_view attack_type : chart.types) {
        const double without = calculate_damage_multiplier(attack_type, defend_types, chart);
        const double with =
            calculate_damage_multiplier(attack_type, defend_types, ability, chart, generation);
        if (with != without) {
            changes.push_back({std::string(attack_type), without, with});
        }
    }
    return changes;
}

}  // namespace velmoria
