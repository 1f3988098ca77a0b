// The sample's answers shaped as the program shapes them: a Pokémon's record, a move's
// details, a species, its capture places and its chain, every version group and the
// versions' names, for page-model tests that compare with the service's own values.
// Callers check VELMORIA_NEEDS_SAMPLE() first.
#pragma once

#include "sample_answers.h"
#include "service/encounters.h"
#include "service/evolution.h"
#include "service/flavor_text.h"
#include "service/json_reading.h"
#include "service/move_details.h"
#include "service/pokemon_record.h"
#include "service/version_groups.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velmoria::testing {

// The text of the answer at a service path such as "pokemon/25".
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

inline EncounterMap sample_places(int id) {
    return shape_encounters(
        JsonDocument(sample_text("pokemon/" + std::to_string(id) + "/encounters")).root());
}

// The service path of one of its addresses: ".../api/v2/version/1/" -> "version/1".
inline std::string sample_path(const std::string& url) {
    const std::string after = url.substr(url.find("/api/v2/") + 8);
    return after.substr(0, after.find_last_not_of('/') + 1);
}

// Every version group, in the listing's order.
inline std::vector<VersionGroup> sample_groups() {
    std::vector<VersionGroup> groups;
    const nlohmann::json listing = sample_answer("version-group");
    for (const nlohmann::json& listed : listing["results"]) {
        groups.push_back(
            shape_version_group(JsonDocument(sample_text(sample_path(listed["url"]))).root()));
    }
    return groups;
}

// The names of every version of `groups`, by address, as the window keeps them.
inline NameBook sample_version_names(const std::vector<VersionGroup>& groups) {
    NameBook names;
    for (const VersionGroup& group : groups) {
        for (const ServiceRef& version : group.versions) {
            names.emplace(version.url,
                          names_of(JsonDocument(sample_text(sample_path(version.url))).root()));
        }
    }
    return names;
}

inline MoveDetails sample_move(int id) {
    return shape_move_details(JsonDocument(sample_text("move/" + std::to_string(id))).root());
}

inline SpeciesInfo sample_species(int id) {
    return shape_species(JsonDocument(sample_text("pokemon-species/" + std::to_string(id))).root());
}

inline std::vector<EvolutionStage> sample_chain(int id) {
    return shape_evolution_chain(
        JsonDocument(sample_text("evolution-chain/" + std::to_string(id))).root());
}

}  // namespace velmoria::testing
