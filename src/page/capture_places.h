// The capture section of a page shown for one game: that game's places, named by their
// locations' Spanish names where the service has them; and, when the game has none, a
// line that says so and the games where the Pokémon is caught, as links. Built without
// widgets.
#pragma once

#include "page/page_model.h"
#include "page/record_page.h"
#include "service/records.h"
#include "service/version_groups.h"

#include <optional>
#include <string>
#include <vector>

namespace velmoria {

// `places` with each place named by its location's Spanish name in `variant` (from
// `place_names`, by the location's address), keeping a floor the area names ("Cueva Granito (1F)");
// places that come to the same name are one, with the versions of all of them, where
// the first stood. A place whose location is unknown, or has no Spanish name, keeps its
// own label.
EncounterMap places_by_location(const EncounterMap& places,
                                const std::vector<ServiceRef>& locations,
                                const NameBook& place_names, SpanishVariant variant);

// The addresses of the locations of `places`, each once, in order: where their names are.
std::vector<std::string> place_location_urls(const EncounterMap& places,
                                             const std::vector<ServiceRef>& locations);

// The games (identifiers among `groups`) whose versions `places` name, newest first.
std::vector<std::string> capture_games(const std::optional<EncounterMap>& places,
                                       const std::vector<VersionGroup>& groups);

// What a page shown in `game` says of where its Pokémon is caught, from all its `places`
// (absent: not had, and the section hides). The games' links show only when
// `games_named` (their labels' names are in, or could not be had), so that they never
// change from identifiers to names; the line saying the game has no places shows
// before them. `locations` (null: not had) and their `place_names` name the places,
// `names` the versions.
CaptureModel game_capture_model(const std::optional<EncounterMap>& places, const ShownGame& game,
                                const std::vector<VersionGroup>& groups,
                                const std::vector<ServiceRef>* locations,
                                const NameBook& place_names, const NameBook& names,
                                SpanishVariant variant, bool games_named);

}  // namespace velmoria
