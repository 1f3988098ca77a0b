// A record's page from what its search took: the answers kept as they came (the record,
// the counters' types, the species, the chain, the capture places and the names asked
// for them), and the Page built from them in either variant of Spanish. Kept whole, so
// that switching the variant shows the same page in the other one without a request.
#pragma once

#include "page/moves_model.h"
#include "page/page_model.h"
#include "rules/generation_rules.h"
#include "service/past_generations.h"

#include <QPixmap>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmoria {

// What a record's page is built from, as far as its load got: each part absent (or
// empty) until its answer is taken, or when it could not be had.
struct PageSources {
    std::shared_ptr<const PokemonInfo> record;
    // The record's abilities have their names and descriptions (a record read before its
    // abilities' answers came has neither): with them come the abilities and match-ups.
    bool abilities_described = true;
    // The Pokémon of each counter type whose answer came.
    std::map<std::string, std::vector<std::string>> counter_members;
    std::optional<SpeciesInfo> species;
    std::vector<EvolutionStage> stages;
    std::optional<EncounterMap> places;
    // The chain and the capture places show once the names they show have come (or
    // could not be had), so that they never change from identifiers to names; so does
    // the entry text, whose note may name another game's version.
    bool stages_named = true;
    bool places_named = true;
    bool entry_named = true;
    // The names of the items, locations and moves of the conditions and of the versions.
    NameBook names;
    // The service's locations (null until had) and the Spanish names of those of the
    // capture places, by address; the games' links of a game without places show once
    // their names are in.
    std::shared_ptr<const std::vector<ServiceRef>> locations;
    NameBook place_names;
    bool capture_games_named = true;
    // The version groups known (none while they are asked for), the moves' details
    // taken so far, and which move tabs have had their moves asked for.
    std::shared_ptr<const std::vector<VersionGroup>> version_groups;
    MoveDetailsBook move_details;
    std::array<bool, MOVE_TAB_COUNT> asked_move_tabs{};
};

// The game a page is shown for: a version group's identifier, its generation and the
// identifiers of its versions. The default (no group) is the newest game in which the
// record learns moves by level, with its types, abilities, base stats and type chart of
// today.
struct ShownGame {
    std::string version_group;
    int generation = NEWEST_GENERATION;
    std::vector<std::string> versions;

    friend bool operator==(const ShownGame&, const ShownGame&) = default;
};

// The game that the version group `name` is among `groups`; the default game for an
// empty or unknown name, or one whose generation can't be read.
ShownGame shown_game(const std::string& name, const std::vector<VersionGroup>& groups);

// The move table of `sources`' record (an empty one without a record) in `game`; by
// default in the newest game in which it learns moves by level.
MovesModel record_moves(const PageSources& sources, SpanishVariant variant,
                        const ShownGame& game = {});

// One picture of the page: had, loading, or not to be had (then the placeholder shows).
struct PagePicture {
    std::optional<QPixmap> picture;
    bool loading = false;
};

// The pictures of a page: the head's and one per evolution stage, in the chain's order;
// `shiny` when they are in shiny colours (the head's in plain ones when it has none in
// shiny).
struct PagePictures {
    PagePicture head;
    std::vector<PagePicture> stages;
    bool shiny = false;
};

// The page of `sources` in `variant`: the empty page without a record, and a section
// only for what its answers hold (the abilities and match-ups once the abilities are
// described, each counter type's row once its Pokémon came). The record is shown as in `game`: its
// types, abilities and base stats in its generation (generation I's one special stat as one
// "Especial" bar), no abilities section in a game without abilities (before generation III, and
// the games apart: game_has_abilities), the match-ups under that generation's type chart with the
// ability effects that hold then, its moves with their values and categories then, its entry
// text, capture places and evolution conditions in that game (game_values.h). An
// entry text, evolution condition or ability description taken from another game, or in English,
// names it (text_sources.h).
Page record_page(const PageSources& sources, SpanishVariant variant, const ShownGame& game = {});

}  // namespace velmoria
