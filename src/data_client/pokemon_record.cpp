#include "pokemon_record.h"
namespace velmoria {
std::shared_ptr<const PokemonInfo> fetch_pokemon_data(std::string_view) { return nullptr; }
std::string fetch_ability_desc(const std::string&) { return std::string(ABILITY_INFO_UNAVAILABLE); }
PokemonInfo shape_pokemon(const json&, const AbilityDescriber&) { return {}; }
std::string select_ability_desc(const json&) { return {}; }
}  // namespace velmoria
