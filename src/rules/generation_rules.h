// The rules of older games for a record: which types and abilities a Pokémon had in
// the games of a generation, from the past entries its answer gave (past_generations.h).
#pragma once

#include "service/records.h"

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace velmoria {

// Later than any generation an answer names: the newest games, where a Pokémon is as
// it is today.
inline constexpr int NEWEST_GENERATION = std::numeric_limits<int>::max();

// Abilities came with generation III: before it no Pokémon had any.
inline constexpr int FIRST_ABILITY_GENERATION = 3;

// Games apart from the main series, with a Pokédex and rules of their own: no
// abilities, and only the evolutions their own data gives (Let's Go, Leyendas: Arceus).
// `version_group` is a version group's identifier.
bool is_game_apart(std::string_view version_group);

// The types of `record` in the games of `generation`: those of the entry with the
// lowest generation not before it, else today's.
std::vector<std::string> types_in_generation(const PokemonInfo& record, int generation);

// The abilities of `record` in the games of `generation`: none before generation III;
// else today's, with each slot that an entry not before `generation` names as the
// lowest such entry has it (replaced, left out when it did not exist, or added), in
// the order of the slots.
std::vector<AbilityInfo> abilities_in_generation(const PokemonInfo& record, int generation);

// `record` with its types and abilities as in the games of `generation`.
PokemonInfo record_in_generation(const PokemonInfo& record, int generation);

}  // namespace velmoria
