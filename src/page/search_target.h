// What a typed search opens. The field takes a Pokémon's name, identifier or number, a
// page address ("move/thunderbolt"), or any name of the names table in either Spanish,
// in English or by identifier, ignoring case, accents and the kind of apostrophe; a
// completion's text ("Rayo — movimiento") names its kind. Names collide: the chosen
// variant's names win, then the other variant's, then English and identifiers, and
// between kinds a Pokémon comes first, then a type, a move, an ability; the page then
// offers the other kinds the text names ("¿Buscabas el movimiento Psíquico?").
#pragma once

#include "page/page_model.h"
#include "page/subject_model.h"
#include "service/names_table.h"

#include <string_view>
#include <vector>

namespace velmoria {

struct SearchTarget {
    // What opens. A Pokémon's identifier is the plain search of old (the service decides)
    // when the table does not name it; empty when the text can name nothing (an address
    // of an unknown kind, say).
    PageTarget target;
    // The pages of the other kinds the text names, in the kinds' order.
    std::vector<PageTarget> others;
};

SearchTarget resolve_search(std::string_view typed, const NamesTable& table,
                            SpanishVariant variant);

// Names close to a query that found nothing ("¿Quisiste decir…?"): among the Pokémon of
// `pokemon` (identifiers) and the table's names in `variant`, compared as a search compares
// them; each as it is written.
std::vector<std::string> close_names(std::string_view query,
                                     const std::vector<std::string>& pokemon,
                                     const NamesTable& table, SpanishVariant variant);

// The row under the head that offers the others: "¿Buscabas el movimiento Psíquico?".
NameRowModel alternatives_model(const std::vector<PageTarget>& others, const NamesTable& table,
                                SpanishVariant variant);

}  // namespace velmoria
