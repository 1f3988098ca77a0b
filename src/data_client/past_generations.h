// What a Pokémon was in older games. The service's `past_types` and `past_abilities`
// are read into the record leniently (an entry that can't be read is left out, and the
// record never fails for one), and give its types and abilities as of a generation.
// Each entry's generation is the last one in which what it holds was so: mr-mime's
// entry "generation-v" with Psychic alone means Psychic up to V, Psychic and Fairy from VI.
#pragma once

#include "json_reading.h"
#include "pokemon_record.h"
#include "records.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmoria {

// Later than any generation an answer names: the newest games, where a Pokémon is as
// it is today.
inline constexpr int NEWEST_GENERATION = std::numeric_limits<int>::max();

// Abilities came with generation III: before it no Pokémon had any.
inline constexpr int FIRST_ABILITY_GENERATION = 3;

// The number of the generation that the service names `name` ("generation-v" is 5,
// "generation-ix" 9); nothing for any other text.
std::optional<int> generation_number(std::string_view name);

// The `slot` of an entry of an answer's `abilities`; 0 when it has none that is a
// whole number above 0.
int ability_slot(JsonValue entry);

// The Pokémon answer's `past_types`, in its order. An entry without a known
// generation or without types, or with a part of another shape, is left out; so is the
// whole member when it is missing or not a list. Never throws.
std::vector<PastTypes> shape_past_types(JsonValue answer);

// The Pokémon answer's `past_abilities`, in its order, the same way; within an entry a
// slot that can't be read, or that repeats an earlier one, is left out, and an entry
// left with no slot is too. `describe` is called once per ability kept (a null one is
// a slot that did not exist), in the answer's order. Throws only what `describe` throws.
std::vector<PastAbilities> shape_past_abilities(JsonValue answer, const AbilityDescriber& describe);

// Every ability of `record` that shaping described, in the order it did: today's, then
// those of `past_abilities`. For putting in their descriptions when they come.
std::vector<AbilityInfo*> described_abilities(PokemonInfo& record);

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
