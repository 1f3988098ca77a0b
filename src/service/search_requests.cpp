#include "service/search_requests.h"

#include "net/http_client.h"
#include "service/encounters.h"
#include "service/evolution.h"
#include "service/evolution_conditions.h"
#include "service/json_reading.h"
#include "service/picture_addresses.h"
#include "service/pokemon_record.h"
#include "service/service_names.h"

#include <utility>

namespace velmoria {
namespace {

enum class SearchState { none, running, abandoned };

SearchState state = SearchState::none;
RecordFollowUps record_follow_ups;
bool shiny_pictures = false;

bool starting_ahead() {
    return state == SearchState::running;
}

// The flow draws the strip, one picture per stage, from any chain answer that reads as
// a chain, whatever its status, with the names its conditions show. Each stage's first
// source starts here; the next one only when that fails.
void start_chain_follow_ups(const HttpResponse& chain_answer) {
    if (!starting_ahead()) {
        return;
    }
    const JsonDocument chain(chain_answer.body);
    const std::vector<EvolutionStage> stages = shape_evolution_chain(chain.root());
    start_name_requests(condition_name_urls(stages));
    for (const EvolutionStage& stage : stages) {
        start_http_get(stage_picture_urls(stage, shiny_pictures).front(), PICTURE_TIMEOUT_SECONDS);
    }
}

// The flow names the versions of the capture places of any answer that reads as places
// (a 404 has none).
void start_version_names(const HttpResponse& encounters_answer) {
    if (!starting_ahead() || encounters_answer.status == 404) {
        return;
    }
    start_name_requests(
        version_urls(shape_encounters(JsonDocument(encounters_answer.body).root())));
}

// The flow asks for the chain only when the species answer succeeded and names one.
void start_chain(const HttpResponse& species_answer) {
    if (!starting_ahead() || species_answer.status >= 400) {
        return;
    }
    const SpeciesInfo species = shape_species(JsonDocument(species_answer.body).root());
    if (species.chain_url) {
        start_http_get(*species.chain_url, CHAIN_TIMEOUT_SECONDS, &start_chain_follow_ups);
    }
}

}  // namespace

SearchRequests::SearchRequests(RecordFollowUps follow_ups, bool shiny) {
    state = SearchState::running;
    record_follow_ups = std::move(follow_ups);
    shiny_pictures = shiny;
    set_search_running(true);
}

SearchRequests::~SearchRequests() {
    abandon_http_requests();
    state = SearchState::none;
    record_follow_ups = nullptr;
    set_search_running(false);
}

void abandon_search() {
    if (state == SearchState::running) {
        state = SearchState::abandoned;
        abandon_http_requests();
    }
}

bool search_abandoned() {
    return state == SearchState::abandoned;
}

void start_record_requests(const std::vector<std::string>& ability_urls,
                           const PokemonInfo* record) {
    if (!starting_ahead()) {
        return;
    }
    // The species first: it leads to two more round trips, so it takes the connection
    // already open, and nothing waits in front of it.
    if (record != nullptr) {
        start_http_get(record->species_url, SPECIES_TIMEOUT_SECONDS, &start_chain);
    }
    for (const std::string& url : ability_urls) {
        start_http_get(url, ABILITY_TIMEOUT_SECONDS);
    }
    if (record != nullptr) {
        if (const std::vector<std::string> pictures = head_picture_urls(*record, shiny_pictures);
            !pictures.empty()) {
            start_http_get(pictures.front(), PICTURE_TIMEOUT_SECONDS);
        }
        if (record_follow_ups) {
            record_follow_ups(*record);
        }
        // Nothing waits for the capture places before the end of the search.
        start_http_get(encounters_url(record->id), ENCOUNTERS_TIMEOUT_SECONDS,
                       &start_version_names);
    }
}

}  // namespace velmoria
