#include "rules/generation_rules.h"

#include <algorithm>
#include <map>
#include <utility>

namespace velmoria {

bool is_game_apart(std::string_view version_group) {
    return version_group == "lets-go-pikachu-lets-go-eevee" || version_group == "legends-arceus";
}

std::vector<std::string> types_in_generation(const PokemonInfo& record, int generation) {
    const PastTypes* then = nullptr;
    for (const PastTypes& past : record.past_types) {
        if (past.generation >= generation && !past.types.empty() &&
            (then == nullptr || past.generation < then->generation)) {
            then = &past;
        }
    }
    return then != nullptr ? then->types : record.types;
}

std::vector<AbilityInfo> abilities_in_generation(const PokemonInfo& record, int generation) {
    if (generation < FIRST_ABILITY_GENERATION) {
        return {};
    }
    // Slot number -> the slot as the lowest entry not before `generation` has it.
    std::map<int, std::pair<int, const PastAbilitySlot*>> then;
    for (const PastAbilities& past : record.past_abilities) {
        if (past.generation < generation) {
            continue;
        }
        for (const PastAbilitySlot& slot : past.abilities) {
            const auto [at, added] = then.try_emplace(slot.slot, past.generation, &slot);
            if (!added && past.generation < at->second.first) {
                at->second = {past.generation, &slot};
            }
        }
    }
    std::vector<AbilityInfo> result = record.abilities_full;
    for (const auto& [number, chosen] : then) {
        const std::optional<AbilityInfo>& ability = chosen.second->ability;
        const auto same_slot =
            std::find_if(result.begin(), result.end(),
                         [number](const AbilityInfo& a) { return a.slot == number; });
        if (same_slot != result.end() && ability) {
            *same_slot = *ability;
        } else if (same_slot != result.end()) {
            result.erase(same_slot);
        } else if (ability) {
            // Among the numbered ones, in the order of the slots.
            const auto later = std::find_if(
                result.begin(), result.end(),
                [number](const AbilityInfo& a) { return a.slot > number || a.slot == 0; });
            result.insert(later, *ability);
        }
    }
    return result;
}

PokemonInfo record_in_generation(const PokemonInfo& record, int generation) {
    PokemonInfo result = record;
    result.types = types_in_generation(record, generation);
    result.abilities_full = abilities_in_generation(record, generation);
    return result;
}

}  // namespace velmoria
