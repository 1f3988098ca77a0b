// The records that the data client shapes from the service's answers and that the
// window only shows. Field names and order are the program's vocabulary; texts are
// UTF-8, and identifiers are the service's lower-case words joined by "-".
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmoria {

// One move learned by level; `url` is the move resource's absolute address.
struct LevelUpMove {
    std::string name;
    int level = 0;
    std::string url;

    friend bool operator==(const LevelUpMove&, const LevelUpMove&) = default;
};

// One ability; `description` is never empty (it falls back to a fixed text).
struct AbilityInfo {
    std::string name;
    bool is_hidden = false;
    std::string description;

    friend bool operator==(const AbilityInfo&, const AbilityInfo&) = default;
};

// Stat identifier -> base value, in the order of the service's answer.
using StatMap = std::vector<std::pair<std::string, int>>;

// A Pokémon as the result page shows it. `name` is already capitalised; `moves` are
// sorted by level (stable); `sprite_url` is absent when the service has no picture.
struct PokemonInfo {
    std::string name;
    int id = 0;
    std::vector<std::string> types;
    std::optional<std::string> sprite_url;
    StatMap stats;
    std::vector<LevelUpMove> moves;
    std::vector<AbilityInfo> abilities_full;
    std::string species_url;

    friend bool operator==(const PokemonInfo&, const PokemonInfo&) = default;
};

// One stage of a flattened evolution chain (depth-first pre-order). `id` is the last
// segment of the species address, kept as text; `details` tells how this stage is
// reached and may be empty. `parent` is the index of the stage this one evolves from
// (always an earlier one), -1 for the root: what drawing the chain as a tree needs.
struct EvolutionStage {
    std::string name;
    std::string id;
    std::string details;
    std::string sprite_url;
    int parent = -1;

    friend bool operator==(const EvolutionStage&, const EvolutionStage&) = default;
};

// A move's details. A member missing from the answer takes its default ("???",
// "normal"); one present as null stays null (absent) here.
struct MoveDetails {
    std::optional<std::string> name;
    std::optional<int> accuracy;
    std::optional<int> power;
    std::optional<int> pp;
    std::string type;
    std::string damage_class;
    std::string description;

    friend bool operator==(const MoveDetails&, const MoveDetails&) = default;
};

// Place label -> distinct version labels sorted by code point; places stand in the
// order in which they first occur in the answer.
using EncounterMap = std::vector<std::pair<std::string, std::vector<std::string>>>;

// An attacking type and its damage multiplier against some defending types.
struct TypeMultiplier {
    std::string type;
    double multiplier = 1.0;

    friend bool operator==(const TypeMultiplier&, const TypeMultiplier&) = default;
};

}  // namespace velmoria
