// The rules of older games for a record: which types, abilities and base stats a
// Pokémon had in the games of a generation, from the past entries its answer gave
// (past_generations.h), and which games have abilities at all.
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

// Generation I had one special stat, "special", where later games have two.
inline constexpr int LAST_SINGLE_SPECIAL_GENERATION = 1;

// Games apart from the main series, with a Pokédex and rules of their own: no
// abilities, and only the evolutions their own data gives (Let's Go, Leyendas: Arceus).
// `version_group` is a version group's identifier.
bool is_game_apart(std::string_view version_group);

// Whether the game `version_group` (empty: the default game) of `generation` has
// abilities: from generation III on, except in the games apart.
bool game_has_abilities(int generation, std::string_view version_group);

// The types of `record` in the games of `generation`: those of the entry with the
// lowest generation not before it, else today's.
std::vector<std::string> types_in_generation(const PokemonInfo& record, int generation);

// The abilities of `record` in the games of `generation`: none before generation III;
// else today's, with each slot that an entry not before `generation` names as the
// lowest such entry has it (replaced, left out when it did not exist, or added), in
// the order of the slots.
std::vector<AbilityInfo> abilities_in_generation(const PokemonInfo& record, int generation);

// The base stats of `record` in the games of `generation`: each of today's stats, in
// today's order, with the value of the entry of `past_stats` with the lowest generation
// not before `generation` that names it, else today's. In generation I (and before)
// the special attack and special defense make one stat, "special", in the place of the
// first of them, whose value is the entry rule's for "special". The service lists it for
// every Pokémon of generation I (all 31 of the sample have it); an answer that names none
// gives the special attack's value then, the stat that most often kept the old Special in
// generation II (21 of those 31; the special defense 19), else the special defense's, and
// a record with neither has no special stat.
StatMap stats_in_generation(const PokemonInfo& record, int generation);

// `record` with its types, abilities and base stats as in the games of `generation`.
PokemonInfo record_in_generation(const PokemonInfo& record, int generation);

// `record` as in the game `version_group` of `generation` (empty: the default game):
// as in that generation, and without abilities in a game that has none.
PokemonInfo record_in_game(const PokemonInfo& record, int generation,
                           std::string_view version_group);

}  // namespace velmoria
