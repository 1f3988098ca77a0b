// The requests of one search start as soon as their addresses are known, not when the
// search flow reaches the call that needs them: with the Pokémon answer every ability,
// the head picture, the species and the encounters; with the species answer the chain;
// with the chain answer every stage picture and the names of the items, locations and
// moves its conditions show; with the encounters the names of their versions; and,
// with the record, what the search names as following from it alone (RecordFollowUps). A record
// from CACHE starts the species, the encounters, the head picture and those at once. The flow still
// makes the same calls in the same order, and each takes its answer from the request under way
// (http_client.h); nothing starts that the flow would not ask for. Outside a search nothing starts
// ahead.
#pragma once

#include "net/request_timeouts.h"
#include "service/records.h"

#include <functional>
#include <string>
#include <vector>

namespace velmoria {

// What else a search will ask for knowing the record alone, started with the requests
// that follow from the record (after its picture, before its encounters).
using RecordFollowUps = std::function<void(const PokemonInfo& record)>;

// One search, from its first request to its end. While it lives, the look-ups start
// requests ahead; when it ends, every request of its that no call took is abandoned,
// so nothing outlives the search. One search at a time. The pictures started ahead are
// each one's first source (picture_addresses.h), in shiny colours with `shiny`.
class SearchRequests {
public:
    explicit SearchRequests(RecordFollowUps follow_ups = {}, bool shiny = false);
    ~SearchRequests();
    SearchRequests(const SearchRequests&) = delete;
    SearchRequests& operator=(const SearchRequests&) = delete;
};

// The running search was replaced: its requests not yet taken are abandoned at once,
// nothing more starts ahead, and a record look-up under way gives up at its next
// event pump. Does nothing outside a search.
void abandon_search();
bool search_abandoned();

// For the record look-up, once the Pokémon answer (or a record from CACHE) is in hand:
// the ability requests at `ability_urls`, and, when the whole record could be read
// from it, the requests that follow from `record`.
void start_record_requests(const std::vector<std::string>& ability_urls, const PokemonInfo* record);

}  // namespace velmoria
