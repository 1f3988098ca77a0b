// What a Pokémon was in older games. The service's `past_types`, `past_abilities` and
// `past_stats` are read into the record leniently (an entry that can't be read is left
// out, and the record never fails for one); rules/generation_rules.h gives from them its
// types, abilities and base stats as of a generation. Each entry's generation is the last one in
// which what it holds was so: mr-mime's entry "generation-v" with Psychic alone means Psychic up to
// V, Psychic and Fairy from VI.
#pragma once

#include "service/json_reading.h"
#include "service/pokemon_record.h"
#include "service/records.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmoria {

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

// The Pokémon answer's `past_stats`, in its order, the same way: an entry without a
// known generation or without stats, or with a stat of another shape (no name, a value
// that is no whole number), is left out whole; a stat named twice in an entry keeps its
// first place and its last value, as today's stats do. Never throws.
std::vector<PastStats> shape_past_stats(JsonValue answer);

// The Pokémon answer's `past_abilities`, in its order, the same way; within an entry a
// slot that can't be read, or that repeats an earlier one, is left out, and an entry
// left with no slot is too. `describe` is called once per ability kept (a null one is
// a slot that did not exist), in the answer's order. Throws only what `describe` throws.
std::vector<PastAbilities> shape_past_abilities(JsonValue answer, const AbilityDescriber& describe);

// Every ability of `record` that shaping described, in the order it did: today's, then
// those of `past_abilities`. For putting in their descriptions when they come.
std::vector<AbilityInfo*> described_abilities(PokemonInfo& record);

}  // namespace velmoria
