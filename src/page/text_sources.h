// The quiet notes that name where a text of the page comes from when the game shown or
// Spanish does not hold it: the game it was taken from ("(Espada)" after another
// version's entry text, "(Espada / Escudo)" after another game's evolution conditions or
// description) or "(en inglés)" when the service has no Spanish one. Also the addresses
// of the names those notes show, which a page's load asks for. Built without widgets.
#pragma once

#include "page/record_page.h"
#include "service/records.h"
#include "service/version_groups.h"

#include <QString>

#include <string>
#include <vector>

namespace velmoria {

// The note after a text taken from `source`, whose game is a version, on the page of a
// game with `versions`: "(en inglés)" for an English text; the version's name in
// `variant` (from `names` by its address among `groups`, else its identifier as the
// capture places write it) when it is not among `versions`; else none (also when
// `versions` or the source's game is empty: nothing to tell).
QString version_note(const TextSource& source, const std::vector<std::string>& versions,
                     const std::vector<VersionGroup>& groups, const NameBook& names,
                     SpanishVariant variant);

// The same for a source whose game is a version group, on the page of the group `game`:
// another group is named as the "Juego:" box names it (game_label), one that `groups`
// does not know by its identifier.
QString group_note(const TextSource& source, const std::string& game,
                   const std::vector<VersionGroup>& groups, const NameBook& names,
                   SpanishVariant variant);

// `text`, then one space and `note` when there is a note.
QString with_note(const QString& text, const QString& note);

// The note after each ability's description on the page of the group `game`.
std::vector<QString> description_notes(const std::vector<AbilityInfo>& abilities,
                                       const std::string& game,
                                       const std::vector<VersionGroup>& groups,
                                       const NameBook& names, SpanishVariant variant);

// The note after each stage's conditions (stages_in_game) on the page of the group
// `game`: the game they were taken from when it is another, whose conditions may not hold.
std::vector<QString> condition_notes(const std::vector<EvolutionStage>& stages,
                                     const std::string& game,
                                     const std::vector<VersionGroup>& groups, const NameBook& names,
                                     SpanishVariant variant);

// The addresses of the names that the notes of `sources`' page in `game` show, in either
// variant (so that switching it asks nothing), each once: of the version after the entry
// text, of the games after evolution conditions and after the abilities' descriptions.
std::vector<std::string> note_name_urls(const PageSources& sources, const ShownGame& game);

// The same for the move box: of the games after the descriptions of the moves whose
// details are at hand, in the game of the page's move table.
std::vector<std::string> move_note_urls(const PageSources& sources, const ShownGame& game);

// The addresses of every name the chain shows in `game`: the items, places and moves of
// its conditions there, and the versions of the games named after them. The chain shows
// once these are in.
std::vector<std::string> chain_name_urls(const PageSources& sources, const ShownGame& game);

// The address of the version named after the entry text in `game`, if any. The entry
// text shows once it is in.
std::vector<std::string> entry_name_urls(const PageSources& sources, const ShownGame& game);

}  // namespace velmoria
