// What of a record's answers holds in one game: a move's values (power, accuracy, PP,
// type, category), the species' entry text, the capture places and the evolution conditions. A
// game is a version group identifier (with its versions' identifiers); the empty one is
// the default game, which shows the answers as they are today. The groups' `order`
// places the games; a game or an entry whose group is unknown takes the nearest known
// rule, and nothing here fails.
#pragma once

#include "service/evolution.h"
#include "service/records.h"
#include "service/version_groups.h"

#include <optional>
#include <string>
#include <vector>

namespace velmoria {

// The `order` of the version group `name` among `groups`; absent when unknown.
std::optional<int> version_group_order(const std::string& name,
                                       const std::vector<VersionGroup>& groups);

// The generation of the version group `name` among `groups` (its `generation` read by
// generation_number); absent when the group is unknown or its generation can't be read.
std::optional<int> version_group_generation(const std::string& name,
                                            const std::vector<VersionGroup>& groups);

// Before generation IV a damaging move's category came from its type, not the move.
inline constexpr int FIRST_MOVE_CATEGORY_GENERATION = 4;

// The category (damage class identifier) of a move of `damage_class` and `type` in the
// games of `generation`: before generation IV, a "physical" or "special" move is
// physical when `type` is normal, fighting, flying, poison, ground, rock, bug, ghost or
// steel, special otherwise; anything else ("status", "???") stays as it is, and so does
// every category from generation IV on.
std::string damage_class_in_generation(const std::string& damage_class, const std::string& type,
                                       int generation);

// `details` with the values of `game`. An entry of `past_values` holds the values that
// applied before its group: `game` takes, value by value, the first change among the
// entries of groups newer than it, oldest first; a value no such entry changes is
// today's. Entries of unknown groups are passed over; an unknown game is today's. The
// category is then that of the game's generation for the type the move has in it
// (damage_class_in_generation); a game whose generation can't be read keeps today's.
MoveDetails move_in_game(const MoveDetails& details, const std::string& game,
                         const std::vector<VersionGroup>& groups);

// The entry text for the game of `versions`, with the version it was taken from: the
// Spanish entry of the first of them that has one, else the Spanish entry of the newest
// version (by its group's order; a version of no known group counts as the oldest, and
// of two such the later in the answer as the newer), else the species' own entry text
// with its sources. No versions: the latter.
std::optional<SourcedText> entry_in_game(const SpeciesInfo& species,
                                         const std::vector<std::string>& versions,
                                         const std::vector<VersionGroup>& groups);

// The places where one of `versions` is found, each with only those versions; places
// left with none are dropped. No versions: `places` as they are.
std::optional<EncounterMap> places_in_game(const std::optional<EncounterMap>& places,
                                           const std::vector<std::string>& versions);

// `stages` with each stage's conditions of `game`. An entry holds from its game on: a
// stage takes its own game's entries, else those of the nearest older game that has
// any; in a game apart (is_game_apart), with a Pokédex of its own, only its own. Else (a
// game older than all of them, or a game apart without entries) the stage takes the
// newest game's entries and names that game in `conditions_game`. An unknown game takes
// its own entries, else the stage as it is; so does a stage whose entries name no known
// game. The empty game: `stages` as they are. The names these conditions show are those
// of condition_name_urls of the result.
std::vector<EvolutionStage> stages_in_game(const std::vector<EvolutionStage>& stages,
                                           const std::string& game,
                                           const std::vector<VersionGroup>& groups);

}  // namespace velmoria
