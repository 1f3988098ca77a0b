// The records that the data client shapes from the service's answers and that the
// window only shows. Field names and order are the program's vocabulary; texts are
// UTF-8, and identifiers are the service's lower-case words joined by "-".
#pragma once

#include "service/spanish_text.h"

#include <cstdint>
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

// One way a move is learned: in which version group, by which method, at which level
// (0 for methods without one); the group and the method as positions in the
// Learnset's lists, so that a large learnset stays small in memory.
struct MoveLearning {
    std::uint16_t version_group = 0;
    std::uint8_t method = 0;
    std::uint8_t level = 0;

    friend bool operator==(const MoveLearning&, const MoveLearning&) = default;
};

// One move of a learnset, with every way it is learned, in the answer's order.
struct LearnedMove {
    std::string name;
    std::string url;
    std::vector<MoveLearning> ways;

    friend bool operator==(const LearnedMove&, const LearnedMove&) = default;
};

// Every move a Pokémon learns, in any game and by any method: the version groups and
// methods named (identifiers, in the order they first occur), and the moves.
struct Learnset {
    std::vector<std::string> version_groups;
    std::vector<std::string> methods;
    std::vector<LearnedMove> moves;

    friend bool operator==(const Learnset&, const Learnset&) = default;
};

// One ability; `description` is never empty (it falls back to a fixed text), and
// `description_sources` say where it was taken from (the version group of a flavour
// text, English); `local_name` is the service's name for it, empty when it has none.
// `slot` is the service's number for its place (3 for the hidden one), 0 when the answer
// gives none.
struct AbilityInfo {
    std::string name;
    bool is_hidden = false;
    SpanishText description;
    SpanishText local_name;
    int slot = 0;
    TextSources description_sources;

    friend bool operator==(const AbilityInfo&, const AbilityInfo&) = default;
};

// Types a Pokémon had in older games: `types` in every generation up to and including
// `generation` (1 is generation I) and after any earlier entry's.
struct PastTypes {
    int generation = 0;
    std::vector<std::string> types;

    friend bool operator==(const PastTypes&, const PastTypes&) = default;
};

// One ability slot as it was in older games; without an ability, the slot did not exist.
struct PastAbilitySlot {
    int slot = 0;
    std::optional<AbilityInfo> ability;

    friend bool operator==(const PastAbilitySlot&, const PastAbilitySlot&) = default;
};

// The ability slots that were otherwise in every generation up to and including
// `generation`, and after any earlier entry's that names them; the slots it does not
// name were as in the next entry, or as today.
struct PastAbilities {
    int generation = 0;
    std::vector<PastAbilitySlot> abilities;

    friend bool operator==(const PastAbilities&, const PastAbilities&) = default;
};

// Stat identifier -> base value, in the order of the service's answer.
using StatMap = std::vector<std::pair<std::string, int>>;

// Base stats a Pokémon had in older games: each value of `stats` in every generation up
// to and including `generation` and after any earlier entry's that names its stat; only
// the stats that changed are named ("special" is generation I's one special stat).
struct PastStats {
    int generation = 0;
    StatMap stats;

    friend bool operator==(const PastStats&, const PastStats&) = default;
};

// A Pokémon as the result page shows it. `name` is already capitalised; `moves` are
// sorted by level (stable); `sprite_url` is absent when the service has no picture.
// `artwork_urls` are the better pictures tried before it (the official artwork, the
// HOME render), `shiny_picture_urls` the three in shiny colours (picture_addresses.h);
// `cry_url` is the cry's address, absent when it has none (cry_sound.h).
// `types`, `abilities_full` and `stats` are today's; `past_types`, `past_abilities` and
// `past_stats` say how they were in older games (past_generations.h), in the answer's
// order.
// `learnset` holds every move by every method and game; `moves` only those learned by
// level, each at the level of its first level-up detail in the answer.
struct PokemonInfo {
    std::string name;
    int id = 0;
    std::vector<std::string> types;
    std::optional<std::string> sprite_url;
    std::vector<std::string> artwork_urls;
    std::vector<std::string> shiny_picture_urls;
    std::optional<std::string> cry_url;
    StatMap stats;
    std::vector<LevelUpMove> moves;
    std::vector<AbilityInfo> abilities_full;
    std::string species_url;
    std::vector<PastTypes> past_types;
    std::vector<PastAbilities> past_abilities;
    std::vector<PastStats> past_stats;
    Learnset learnset;

    friend bool operator==(const PokemonInfo&, const PokemonInfo&) = default;
};

// A resource that an answer names: its identifier and its address (empty when the
// answer gives none), where its names in other languages are found.
struct ServiceRef {
    std::string name;
    std::string url;

    friend bool operator==(const ServiceRef&, const ServiceRef&) = default;
};

// Names of resources by their address: items, locations, moves, versions.
using NameBook = std::map<std::string, SpanishText>;

// One way of reaching an evolution stage: the fields the service filled in one entry
// of `evolution_details`, each absent (or empty, or false) when it did not. Numbers
// are as the service gives them: `gender` 1 female, 2 male; `relative_physical_stats`
// 1 when Attack must be higher than Defense, -1 lower, 0 equal.
struct EvolutionCondition {
    std::string trigger;
    std::optional<int> min_level;
    std::optional<int> min_happiness;
    std::optional<int> min_affection;
    std::optional<int> min_beauty;
    std::optional<int> min_damage_taken;
    std::optional<int> min_move_count;
    std::optional<int> min_steps;
    std::optional<int> gender;
    std::optional<int> relative_physical_stats;
    std::optional<ServiceRef> item;
    std::optional<ServiceRef> held_item;
    std::optional<ServiceRef> known_move;
    std::optional<ServiceRef> used_move;
    std::optional<ServiceRef> location;
    std::string known_move_type;
    std::string party_type;
    std::string party_species;
    std::string trade_species;
    std::string region;
    std::string time_of_day;
    bool near_special_rock = false;
    bool needs_overworld_rain = false;
    bool turn_upside_down = false;
    bool needs_multiplayer = false;

    friend bool operator==(const EvolutionCondition&, const EvolutionCondition&) = default;
};

// One stage of a flattened evolution chain (depth-first pre-order). `id` is the last
// segment of the species address, kept as text; `conditions` are the ways this stage
// is reached in the newest game that lists any (none for the root), and
// `game_conditions` those of every game that lists any, by version group identifier, in
// the order each group first occurs (entries that name no group are in none). `parent` is
// the index of the stage this one evolves from (always an earlier one), -1 for the root:
// what drawing the chain as a tree needs.
struct EvolutionStage {
    std::string name;
    std::string id;
    std::vector<EvolutionCondition> conditions;
    std::string sprite_url;
    int parent = -1;
    std::vector<std::pair<std::string, std::vector<EvolutionCondition>>> game_conditions;
    // The version group of `conditions` when a page shows them for a game in which they
    // may not hold, for want of that game's own (rules/game_values.h): the page names
    // it after them. Empty when they hold in the game shown, and in the chain as read.
    std::string conditions_game;

    friend bool operator==(const EvolutionStage&, const EvolutionStage&) = default;
};

// A move's values before the version group `version_group`, the first game with the
// next values: each absent (or empty) when it did not change there.
struct PastMoveValues {
    std::string version_group;
    std::optional<int> accuracy;
    std::optional<int> power;
    std::optional<int> pp;
    std::string type;

    friend bool operator==(const PastMoveValues&, const PastMoveValues&) = default;
};

// A move's details. A member missing from the answer takes its default ("???",
// "normal"); one present as null stays null (absent) here. `local_name` is the
// service's name for the move, empty when it has none.
struct MoveDetails {
    std::optional<std::string> name;
    std::optional<int> accuracy;
    std::optional<int> power;
    std::optional<int> pp;
    std::string type;
    std::string damage_class;
    SpanishText description;
    SpanishText local_name;
    int priority = 0;
    // The Spanish descriptions by version group identifier, in the answer's order.
    std::vector<std::pair<std::string, SpanishText>> game_descriptions;
    // Its values in older games, in the answer's order.
    std::vector<PastMoveValues> past_values;
    // Where `description` was taken from: its entry's version group, and whether it is
    // English.
    TextSources description_sources;

    friend bool operator==(const MoveDetails&, const MoveDetails&) = default;
};

// Place label -> the distinct versions (by identifier) in which it is found, in the
// order in which they first occur; places stand in the order in which they first occur
// in the answer.
using EncounterMap = std::vector<std::pair<std::string, std::vector<ServiceRef>>>;

// An attacking type and its damage multiplier against some defending types.
struct TypeMultiplier {
    std::string type;
    double multiplier = 1.0;

    friend bool operator==(const TypeMultiplier&, const TypeMultiplier&) = default;
};

}  // namespace velmoria
