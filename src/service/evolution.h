// The species entry (its name and entry text in Spanish, its forms and the address of
// the evolution chain) and the evolution chain, flattened depth-first into EvolutionStage records.
// Nothing is cached; a failure anywhere gives the empty result, never a partial one.
#pragma once

#include "net/http_client.h"
#include "net/request_timeouts.h"
#include "service/json_reading.h"
#include "service/records.h"

#include <optional>
#include <string>
#include <vector>

namespace velmoria {

// A chain with more stages than this along one branch (the root counting as the
// first) is treated as broken: the empty list.
inline constexpr int MAX_EVOLUTION_DEPTH = 64;

// What the species answer gives: both texts absent on any failure. The entry text,
// when present, is never empty in either variant; the chain address is absent also
// when the answer holds it as null. `varieties` are the Pokémon names of the species'
// forms in the answer's order, empty when the answer lists none or lists them in
// another shape; `default_variety` is the one marked default (empty: none).
// `local_name` is the species' name from its `names`, empty when it has none.
struct SpeciesInfo {
    std::optional<SpanishText> entry_text;
    std::optional<std::string> chain_url;
    std::vector<std::string> varieties;
    std::string default_variety;
    SpanishText local_name;
    // The Spanish entries by version identifier, in the order each version first occurs.
    std::vector<std::pair<std::string, SpanishText>> version_entries;
    // Where `entry_text` was taken from: its entry's version, and whether it is English.
    TextSources entry_sources;

    friend bool operator==(const SpeciesInfo&, const SpeciesInfo&) = default;
};

SpeciesInfo fetch_species_info(const std::string& url);

// The stages of the chain at `url` in depth-first pre-order; empty on any failure.
std::vector<EvolutionStage> fetch_evolution_chain(const std::string& url);

// A request's answer read as fetch_species_info and fetch_evolution_chain read theirs.
SpeciesInfo species_in(const std::optional<HttpResponse>& answer);
std::vector<EvolutionStage> chain_in(const std::optional<HttpResponse>& answer);

// Shaping without the network, shared with fuzzing; both throw on a bad shape.
SpeciesInfo shape_species(JsonValue answer);
std::vector<EvolutionStage> shape_evolution_chain(JsonValue answer);

}  // namespace velmoria
