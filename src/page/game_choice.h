// The games a Pokémon's page can be shown for, as the "Juego:" box lists them: the
// version groups in which it learns moves or can be caught, newest first, each named
// by its versions' Spanish names ("Escarlata / Púrpura"); and which of them the page
// shows, from the player's stored choice. Built without widgets.
#pragma once

#include "page/record_page.h"
#include "service/records.h"
#include "service/version_groups.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace velmoria {

// One game of the box: a version group's identifier and its label.
struct GameOption {
    std::string version_group;
    QString label;

    friend bool operator==(const GameOption&, const GameOption&) = default;
};

// What the box shows for a page: its games, the one shown (empty when none is known:
// the page then shows the default game) and the note under a stored choice that the
// Pokémon is not in, empty otherwise.
struct GameChoice {
    std::vector<GameOption> games;
    std::string shown;
    QString note;

    friend bool operator==(const GameChoice&, const GameChoice&) = default;
};

// The identifiers of the groups among `groups` in which `learnset` learns a move or
// `places` have a version, by the groups' `order`, newest first (of two with the same
// order, the one listed first). A group that `groups` does not know is left out.
std::vector<std::string> games_of(const Learnset& learnset,
                                  const std::optional<EncounterMap>& places,
                                  const std::vector<VersionGroup>& groups);

// `group`'s versions' names in `variant`, joined with " / "; a version without a name
// in `names` (by its address) as the capture places write it; a group without versions
// by its identifier, written the same way.
QString game_label(const VersionGroup& group, const NameBook& names, SpanishVariant variant);

// The box for a record with `learnset` and `places`. The game shown: `stored` when the
// record is in it; for a stored game it is not in, the newest of its games older than
// `stored`, else its oldest, with the note "No aparece en X; se muestra Y"; with
// nothing stored, or a game `groups` does not know, the newest game in which it learns
// moves by level (else its newest), without a note.
GameChoice game_choice(const Learnset& learnset, const std::optional<EncounterMap>& places,
                       const std::vector<VersionGroup>& groups, const std::string& stored,
                       const NameBook& names, SpanishVariant variant);

// The addresses of the versions of `games` (identifiers among `groups`), each once, in
// order: where the labels' names are.
std::vector<std::string> game_version_urls(const std::vector<std::string>& games,
                                           const std::vector<VersionGroup>& groups);

// The counter types of `record` as shown in `game`: its types and abilities then (none
// in a game without abilities), under that generation's chart and ability effects.
// Their members are what the counters section of that page needs.
std::vector<std::string> game_counter_types(const PokemonInfo& record, const ShownGame& game);

}  // namespace velmoria
