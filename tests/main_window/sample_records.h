// The sample's answers shaped as the program shapes them: a Pokémon's record, a move's
// details, the version groups, a species, its capture places and its chain. Only for
// tests that first check that the sample is at hand (VELMORIA_NEEDS_SAMPLE).
#pragma once

#include "encounters.h"
#include "evolution.h"
#include "move_details.h"
#include "pokemon_record.h"
#include "sample_answers.h"
#include "version_groups.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velmoria::testing {

// The answer's text at a service path such as "move/85".
inline std::string sample_text(const std::string& path) {
    std::ifstream file(sample_dir() / "api/v2" / path / "index.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline PokemonInfo sample_pokemon(int id) {
    return shape_pokemon_answer(sample_text("pokemon/" + std::to_string(id)),
                                [](const std::string&) { return AbilityText{}; });
}

inline std::vector<VersionGroup> sample_groups() {
    std::vector<VersionGroup> groups;
    const nlohmann::json listing = sample_answer("version-group");
    for (const nlohmann::json& listed : listing["results"]) {
        const std::string url = listed["url"];
        // "/api/v2/version-group/25/" -> "version-group/25"
        const std::string path = url.substr(8, url.size() - 9);
        groups.push_back(shape_version_group(JsonDocument(sample_text(path)).root()));
    }
    return groups;
}

inline MoveDetails sample_move(int id) {
    return shape_move_details(JsonDocument(sample_text("move/" + std::to_string(id))).root());
}

inline SpeciesInfo sample_species(int id) {
    return shape_species(JsonDocument(sample_text("pokemon-species/" + std::to_string(id))).root());
}

inline EncounterMap sample_places(int pokemon) {
    return shape_encounters(
        JsonDocument(sample_text("pokemon/" + std::to_string(pokemon) + "/encounters")).root());
}

inline std::vector<EvolutionStage> sample_chain(int id) {
    return shape_evolution_chain(
        JsonDocument(sample_text("evolution-chain/" + std::to_string(id))).root());
}

}  // namespace velmoria::testing
