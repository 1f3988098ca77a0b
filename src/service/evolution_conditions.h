// How an evolution stage is reached: the entries of a chain node's `evolution_details`
// read into EvolutionCondition records. Only the entries of the stage's own form count
// (`base_form` and `evolved_form` are filters), and of those only the newest game's.
// Reading never fails the chain: a field of another shape is left out, and a list of
// another shape gives no condition.
#pragma once

#include "service/json_reading.h"
#include "service/records.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmoria {

// The conditions of the stage whose species number is `stage_id`, reached from the
// stage whose species number is `parent_id`. An entry whose `evolved_form` is another
// form than the stage's default one belongs to that form and is left out; so is one
// whose `base_form` is another form of the parent, unless only such entries remain
// (Sirfetch'd comes from Galarian Farfetch'd alone). Of the entries left, those of the
// newest version group among them, in the answer's order.
std::vector<EvolutionCondition> shape_conditions(JsonValue evolution_details,
                                                 std::string_view stage_id,
                                                 std::string_view parent_id);

// The conditions of every game that lists any, by version group identifier, in the order
// each group first occurs; entries that name no group are in none.
using GameConditions = std::vector<std::pair<std::string, std::vector<EvolutionCondition>>>;

// The same entries as shape_conditions keeps, of every game.
GameConditions shape_game_conditions(JsonValue evolution_details, std::string_view stage_id,
                                     std::string_view parent_id);

// The addresses whose names the conditions of `stages` show: items, locations, moves.
std::vector<std::string> condition_name_urls(const std::vector<EvolutionStage>& stages);

}  // namespace velmoria
