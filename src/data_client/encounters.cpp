#include "encounters.h"
namespace velmoria {
std::optional<EncounterMap> fetch_pokemon_location_data(int) { return std::nullopt; }
EncounterMap shape_encounters(const json&) { return {}; }
}  // namespace velmoria
