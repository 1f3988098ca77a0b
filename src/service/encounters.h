// Where a Pokémon can be caught: "pokemon/{pid}/encounters" grouped by formatted
// place label, each with its distinct game versions in the answer's order.
#pragma once

#include "net/http_client.h"
#include "net/request_timeouts.h"
#include "service/json_reading.h"
#include "service/records.h"

#include <optional>
#include <string>
#include <vector>

namespace velmoria {

// The address of Pokémon `pid`'s capture places.
std::string encounters_url(int pid);

// The places for Pokémon `pid`: a map (possibly empty) on success and on a 404,
// absent on any other failure. Never throws.
std::optional<EncounterMap> fetch_pokemon_location_data(int pid);

// The addresses of the versions in `places`, each once, in order: where their names are.
std::vector<std::string> version_urls(const EncounterMap& places);

// The places in a request's answer, as fetch_pokemon_location_data reads them.
std::optional<EncounterMap> places_in(const std::optional<HttpResponse>& answer);

// Shaping without the network; throws on a bad shape.
EncounterMap shape_encounters(JsonValue answer);

}  // namespace velmoria
