// What the builders of the subject pages (subject_page.cpp, subject_match_ups.cpp,
// subject_lists.cpp) share: the page's frame, its lists, and small texts.
#pragma once

#include "page/subject_page.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace velmoria::subject_detail {

// The page of `target` before its answer is read: its name (subject_name), and the note
// of the game shown ("En Rubí / Zafiro"; none for the default game).
SubjectModel page_frame(const PageTarget& target, const SubjectContext& context);

// "En Rubí / Zafiro" for the game shown; empty for the default game and an unknown one.
QString game_note(const SubjectContext& context);
// The game `version_group` as the "Juego:" box names it; one the groups don't know by
// its identifier, as the capture places write a version without a name.
QString game_name(const std::string& version_group, const SubjectContext& context);

// "A", "A y B", "A, B y C".
QString joined_names(const QStringList& items);

// A list of Pokémon titled "{title} ({N}{count_note})" (object name `object_name`) with
// small pictures, each row named from the table, its note "(Oculta)" when `hidden_notes`
// and it is the hidden ability; by number. An absent list: titled `title` alone, with
// "Info no disponible." for its rows.
ListModel pokemon_list(const QString& title, const QString& count_note, const QString& object_name,
                       const std::optional<std::vector<ListedPokemon>>& listed, bool hidden_notes,
                       const SubjectContext& context);

// A list of moves titled "{title} ({N})", each row opening "move/{identifier}", named
// from the table, by name; an absent list as above.
ListModel move_list(const QString& title, const QString& object_name,
                    const std::optional<std::vector<ServiceRef>>& moves,
                    const SubjectContext& context);

}  // namespace velmoria::subject_detail
