// A move's, an ability's and a type's page built from its one answer (subject_answers.h)
// in the game shown and the chosen Spanish, without widgets and without a request: what
// the answer lists is named from the names table. A move's values and description, an
// ability's match-ups and a type's chart are those of the game shown (game_values.h,
// ability_effects.h, type_chart.h); the lists are of every game ("en algún juego").
#pragma once

#include "page/record_page.h"
#include "page/subject_model.h"
#include "service/names_table.h"
#include "service/subject_answers.h"
#include "service/version_groups.h"

#include <optional>
#include <string>
#include <vector>

namespace velmoria {

// What an answer's failure shows in its place, and in a list's that could not be read.
inline constexpr const char* SUBJECT_UNAVAILABLE = "Info no disponible.";

// What a page is shown with besides its answer: the names table, the games known, the
// versions' names by address (version_names_of), the game shown (shown_game; the default
// game shows today's values) and the variant.
struct SubjectContext {
    const NamesTable& names;
    const std::vector<VersionGroup>& groups;
    const NameBook& version_names;
    ShownGame game;
    SpanishVariant variant = SpanishVariant::spain;
};

// The names of the versions of `groups` by address: those of `known` (taken from the
// service's answers), else the table's.
NameBook version_names_of(const std::vector<VersionGroup>& groups, const NamesTable& names,
                          const NameBook& known);

// The name that heads the page of `target` before (or without) its answer: the table's,
// else its identifier de-hyphenated and capitalised (a type's as its chip names it).
QString subject_name(const PageTarget& target, const NamesTable& names, SpanishVariant variant);

// A move's page: its type in the game shown as its chip; the facts "Categoría",
// "Potencia", "Precisión", "PP" and "Prioridad" as the move table shows them there ("—"
// where there is none); its description there, with the game it was taken from when
// another (as the move box); how its values changed, one line per value an entry of
// `past_values` changed ("Potencia 95 hasta Negro 2 / Blanco 2": held up to the game just
// before the entry's); and "Lo aprenden", every Pokémon that learns it, by number.
// Without an answer: its name and "Info no disponible.".
SubjectModel move_page(const std::string& identifier, const std::optional<MoveAnswer>& answer,
                       const SubjectContext& context);

// An ability's page: its description (with the game it was taken from when another), what
// it changes in match-ups in the game shown ("Inmune a Tierra"; in a game without
// abilities nothing, and the note says so), and "La tienen", every Pokémon that has it,
// "(Oculta)" where it is the hidden one. Without an answer: its name, its match-ups and
// "Info no disponible.".
SubjectModel ability_page(const std::string& identifier, const std::optional<AbilityAnswer>& answer,
                          const SubjectContext& context);

// A type's page: the type as its chip; what it does to the others and what they do to it
// under the chart of the game shown (types that chart lacks left out; a type it lacks
// itself has no rows, and the note says so); "Pokémon de tipo X" and "Movimientos".
// Without an answer: its name, its rows and "Info no disponible.".
SubjectModel type_page(const std::string& identifier, const std::optional<TypeAnswer>& answer,
                       const SubjectContext& context);

}  // namespace velmoria
