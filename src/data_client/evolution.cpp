#include "evolution.h"
namespace velmoria {
SpeciesInfo fetch_species_info(const std::string&) { return {}; }
std::vector<EvolutionStage> fetch_evolution_chain(const std::string&) { return {}; }
SpeciesInfo shape_species(const json&) { return {}; }
std::vector<EvolutionStage> shape_evolution_chain(const json&) { return {}; }
}  // namespace velmoria
