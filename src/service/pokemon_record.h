// The Pokémon record: a typed query becomes a PokemonInfo through "pokemon/{name}/"
// and one request per ability for its description. Every record built is kept in
// CACHE under its normalised query for the life of the process; failures and unknown
// names are not remembered. The steps are here for a load that asks without waiting
// (RecordDraft and the readers below); fetch_pokemon_data takes them waiting.
#pragma once

#include "net/http_client.h"
#include "net/request_timeouts.h"
#include "service/json_reading.h"
#include "service/records.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmoria {

// Normalised query -> record. Records are never changed once stored; callers share
// them read-only. A name and a number of the same Pokémon are two keys.
using RecordCache = std::map<std::string, std::shared_ptr<const PokemonInfo>>;
inline RecordCache CACHE;

// What an ability answer gives the page: the ability's name and its description, with
// where the description was taken from.
struct AbilityText {
    SpanishText local_name;
    SpanishText description;
    TextSources description_sources;

    friend bool operator==(const AbilityText&, const AbilityText&) = default;
};

// The description of an ability whose look-up failed.
inline constexpr std::string_view ABILITY_INFO_UNAVAILABLE = "Info no disponible.";

// The record for `name_or_id`, or null for an empty query, an unknown Pokémon (404)
// and every failure (which also writes "Error data: {message}" to standard output).
// A name that the service knows only as a species ("pokemon/{name}/" answers 404, but
// "pokemon-species/{name}/" answers) gives the record of the species' default variety,
// cached under the query; any failure of the species look-up counts as unknown.
// Waits for each answer: for callers without a window. Never throws.
std::shared_ptr<const PokemonInfo> fetch_pokemon_data(std::string_view name_or_id);

// The name and description of the ability at `url`. For each variant the description
// is the first Spanish text of the effects, else of the flavour texts, else the English
// effect, else the English flavour text; its source is the flavour text's version group
// (the effects name none) and whether it is English. On any failure: no name, and the
// description ABILITY_INFO_UNAVAILABLE. The description is never empty; never throws.
AbilityText fetch_ability_text(const std::string& url);

// --- The steps, for asking without waiting ------------------------------------------

// Where the Pokémon `query` (normalised) is asked for, and where its species is, for a
// name the service knows only as a species.
std::string pokemon_url(const std::string& query);
std::string species_query_url(const std::string& query);

// The Pokémon name of the species' default variety in a species answer (status below
// 400); nothing when the answer is absent or has none.
std::optional<std::string> default_variety_in(const std::optional<HttpResponse>& answer);

// A Pokémon answer read, before its abilities are described: the record, the addresses
// of its abilities in the order they are described, and the failure that reading met,
// if any. A failure in a member read after the abilities (`species`, say) still names
// every ability before it, as a record look-up describes them before failing.
struct RecordDraft {
    PokemonInfo record;
    std::vector<std::string> ability_urls;
    std::exception_ptr failure;
};

// The draft of a Pokémon answer of status 200 to 399; one of another status is a
// failure ("HTTP status N for url: ..."). Never throws.
RecordDraft draft_record(const HttpResponse& answer, const std::string& url);

// What an ability's answer gives, as fetch_ability_text reads it.
AbilityText ability_text_in(const std::optional<HttpResponse>& answer);

// The record of `draft` with `texts` (one per ability address, in order) put in; throws
// the draft's failure.
PokemonInfo finished_record(RecordDraft draft, std::vector<AbilityText> texts);

// Shaping without the network, shared with fuzzing and benchmarks.
// `describe` is called once per ability, in answer order, with the ability's address:
// those of `abilities`, then those of `past_abilities` (past_generations.h).
using AbilityDescriber = std::function<AbilityText(const std::string& url)>;
// Builds the record from a parsed Pokémon answer; throws on a missing member or one
// of the wrong kind, but never for `past_types`, `past_abilities` and `past_stats`,
// which are read leniently. `stats` and `moves` are read before any ability is described,
// `name`, `id`, `types`, `sprites`, `cries` and `species` only after every one of them.
PokemonInfo shape_pokemon(JsonValue answer, const AbilityDescriber& describe);
// The same from the answer's text; also throws on text that is not JSON.
PokemonInfo shape_pokemon_answer(std::string_view text, const AbilityDescriber& describe);
// The name and description chosen from a parsed ability answer; throws on a bad shape.
AbilityText select_ability_text(JsonValue answer);

}  // namespace velmoria
