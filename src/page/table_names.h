// The names table (service/names_table.h) where the page names what a service address
// points at: the versions of the games and capture places, the items, places and moves
// of evolution conditions, the capture places' locations. A name the table has needs no
// request; the page asks the service only for what it lacks (something newer than it).
#pragma once

#include "page/page_model.h"
#include "service/names_table.h"
#include "service/records.h"

#include <optional>
#include <string_view>
#include <vector>

namespace velmoria {

// The names of what `url` (".../version/5/", ".../item/poke-ball/") points at, absent
// when the table lacks it or the address names no kind of the table. A location's are
// its Spanish names alone, empty when it has none (its place keeps its own label).
std::optional<SpanishText> table_name_at(const NamesTable& table, std::string_view url);

// The service's locations as the table has them, each with its address under the
// service's base address, by number; empty for an empty table.
std::vector<ServiceRef> table_locations(const NamesTable& table);

// The Pokémon that `page` names by identifier (the chain's stages, the counters) named
// by their species' names in `variant` where the table has them ("Mr. Mime", "Código
// Cero"); each link still opens its Pokémon.
void name_pokemon_from_table(Page& page, const NamesTable& table, SpanishVariant variant);

}  // namespace velmoria
