/*
 * Rolls a record of today back to an older game by way of its past entries, where an entry of
 * generation N counts for the games up to and including N. For types, abilities and stats alike,
 * the entry with the lowest generation not before the one asked for wins, and today's value stands
 * in when there is none. record_in_generation joins the three results in a copy, and
 * record_in_game then empties the abilities for the games that have none. The input record is
 * never changed.
 */
#include "rules/generation_rules.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace velmoria {

// An exact match on whole identifiers; the empty default game is not one of them and so keeps its
// abilities.
bool is_game_apart(std::string_view version_group) {
    return version_group == "lets-go-pikachu-lets-go-eevee" || version_group == "legends-arceus";
}

bool game_has_abilities(int generation, std::string_view version_group) {
    return generation >= FIRST_ABILITY_GENERATION && !is_game_apart(version_group);
}

namespace {

// The value of the stat `name` in `generation` by the entries of `past_stats`, else
// today's; absent when neither names it.
std::optional<int> stat_in_generation(const PokemonInfo& record, std::string_view name,
                                      int generation) {
    // With entries of generations 5 and 1 that both name the stat, generation 3 skips the 1 and
    // takes the 5, generation 1 takes the 1, and generation 6 skips both and falls through to
    // today's value.
    std::optional<std::pair<int, int>> then;  // (entry's generation, value)
    for (const PastStats& past : record.past_stats) {
        // The entries may come in any order. `then` is set only by an entry that names the stat,
        // so a nearer entry silent about it doesn't hide a later one that has it; of two with the
        // same generation, the first in the list stays.
        if (past.generation < generation || (then && past.generation >= then->first)) {
            continue;
        }
        const auto stat = std::find_if(past.stats.begin(), past.stats.end(),
                                       [name](const auto& s) { return s.first == name; });
        if (stat != past.stats.end()) {
            then = {past.generation, stat->second};
        }
    }
    if (then) {
        return then->second;
    }
    const auto today = std::find_if(record.stats.begin(), record.stats.end(),
                                    [name](const auto& s) { return s.first == name; });
    return today != record.stats.end() ? std::optional<int>(today->second) : std::nullopt;
}

constexpr std::string_view SPECIAL = "special";

bool is_special(std::string_view name) {
    return name == SPECIAL || name == "special-attack" || name == "special-defense";
}

// Generation I's special stat: the entries' (or today's) "special", else the special
// attack's value then, else the special defense's.
std::optional<int> single_special(const PokemonInfo& record, int generation) {
    // The order of the names is the order of preference, and each is looked up in the past entries
    // and in today's stats before the next is tried.
    for (const std::string_view name :
         {SPECIAL, std::string_view("special-attack"), std::string_view("special-defense")}) {
        if (const std::optional<int> value = stat_in_generation(record, name, generation)) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace

StatMap stats_in_generation(const PokemonInfo& record, int generation) {
    const bool single = generation <= LAST_SINGLE_SPECIAL_GENERATION;
    StatMap result;
    bool special_placed = false;
    for (const auto& [name, value] : record.stats) {
        // Up to three names collapse into one here: the first met places "special" and the others
        // are dropped. Today's hp, attack, defense, special-attack, special-defense, speed become
        // five stats, with "special" between defense and speed.
        if (single && is_special(name)) {
            if (!special_placed) {
                special_placed = true;
                if (const std::optional<int> special = single_special(record, generation)) {
                    result.emplace_back(SPECIAL, *special);
                }
            }
            continue;
        }
        // The name comes from today's stats, so the lookup finds at least today's value.
        result.emplace_back(name, stat_in_generation(record, name, generation).value_or(value));
    }
    if (single && !special_placed) {
        // Today's stats name no special one, but an entry may.
        if (const std::optional<int> special = stat_in_generation(record, SPECIAL, generation)) {
            result.emplace_back(SPECIAL, *special);
        }
    }
    return result;
}

std::vector<std::string> types_in_generation(const PokemonInfo& record, int generation) {
    const PastTypes* then = nullptr;
    for (const PastTypes& past : record.past_types) {
        // An entry with an empty type list is passed over, so it can't leave the Pokémon without
        // types; the next nearest entry or today's types are used.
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
    // Slots are settled one by one, not entry by entry: for generation 4, an entry of generation 5
    // naming slot 3 and one of generation 7 naming slot 1 both apply. The map keeps pointers into
    // `record`, which outlives it.
    for (const PastAbilities& past : record.past_abilities) {
        if (past.generation < generation) {
            continue;
        }
        for (const PastAbilitySlot& slot : past.abilities) {
            // try_emplace leaves a slot already there untouched, so the generations must be
            // compared next; on a tie the first one met stays.
            const auto [at, added] = then.try_emplace(slot.slot, past.generation, &slot);
            if (!added && past.generation < at->second.first) {
                at->second = {past.generation, &slot};
            }
        }
    }
    std::vector<AbilityInfo> result = record.abilities_full;
    // A chosen slot without an ability means that the slot was empty then: today's ability there
    // is erased, and if today has none either, nothing happens.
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
            // With slots 1 and 3 present, slot 2 goes in before the 3; abilities with slot 0 stay
            // behind the numbered ones. Inserting may move the elements, which is why the
            // positions are searched afresh for each slot.
            result.insert(later, *ability);
        }
    }
    return result;
}

PokemonInfo record_in_generation(const PokemonInfo& record, int generation) {
    PokemonInfo result = record;
    // The three parts are read from `record`, not from the half-changed `result`, so their order
    // doesn't matter.
    result.types = types_in_generation(record, generation);
    result.abilities_full = abilities_in_generation(record, generation);
    result.stats = stats_in_generation(record, generation);
    return result;
}

PokemonInfo record_in_game(const PokemonInfo& record, int generation,
                           std::string_view version_group) {
    PokemonInfo result = record_in_generation(record, generation);
    // Before generation III the list is already empty; this matters for a later game apart, such
    // as "legends-arceus".
    if (!game_has_abilities(generation, version_group)) {
        result.abilities_full.clear();
    }
    return result;
}

}  // namespace velmoria
