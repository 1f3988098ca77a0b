// The lists of the subject pages: the Pokémon that learn a move, have an ability or are
// of a type, and the moves of a type, each row named from the names table.
#include "page/qt_text.h"
#include "page/subject_page_detail.h"
#include "service/picture_addresses.h"
#include "service/text_rules.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace velmoria::subject_detail {
namespace {

// Above it the service numbers a Pokémon's other forms, not a species.
constexpr int LAST_SPECIES_NUMBER = 10000;

// A listed Pokémon's name: its species' from the table (by identifier, else by number,
// for a Pokémon whose identifier is not its species' own: "deoxys-normal" is Deoxys,
// number 386), else its identifier capitalised, as the evolution stages write one.
QString listed_pokemon_name(const ListedPokemon& pokemon, const NamesTable& names,
                            SpanishVariant variant) {
    std::optional<SpanishText> name = names.names_in(NameKind::species, pokemon.identifier);
    if (!name && pokemon.number <= LAST_SPECIES_NUMBER) {
        if (const TableName* species = names.find_number(NameKind::species, pokemon.number)) {
            name = names.names_in(NameKind::species, species->identifier);
        }
    }
    return name ? qs(name->in(variant)) : qs(capitalised(pokemon.identifier));
}

// By number, then by name as Spanish sorts them.
void sort_rows(std::vector<ListRowModel>& rows) {
    QCollator collator{QLocale(QLocale::Spanish)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(rows.begin(), rows.end(),
                     [&collator](const ListRowModel& a, const ListRowModel& b) {
                         if (a.number != b.number) {
                             return a.number < b.number;
                         }
                         return collator.compare(a.name, b.name) < 0;
                     });
}

ListModel unavailable_list(const QString& title, const QString& object_name, bool pictures) {
    ListModel list;
    list.title = title;
    list.object_name = object_name;
    list.pictures = pictures;
    list.failure = QString::fromUtf8(SUBJECT_UNAVAILABLE);
    return list;
}

}  // namespace

ListModel pokemon_list(const QString& title, const QString& count_note, const QString& object_name,
                       const std::optional<std::vector<ListedPokemon>>& listed, bool hidden_notes,
                       const SubjectContext& context) {
    if (!listed) {
        return unavailable_list(title, object_name, true);
    }
    ListModel list;
    list.title = QStringLiteral("%1 (%2%3)").arg(title).arg(listed->size()).arg(count_note);
    list.object_name = object_name;
    list.pictures = true;
    for (const ListedPokemon& pokemon : *listed) {
        ListRowModel row;
        row.query = pokemon.identifier;
        row.number = pokemon.number;
        row.name = listed_pokemon_name(pokemon, context.names, context.variant);
        row.picture_url = list_picture_url(pokemon.number);
        row.accessible_name = QStringLiteral("%1, número %2").arg(row.name).arg(pokemon.number);
        if (hidden_notes && pokemon.is_hidden) {
            row.note = QStringLiteral("(Oculta)");
            row.accessible_name += QStringLiteral(", habilidad oculta");
        }
        list.rows.push_back(std::move(row));
    }
    sort_rows(list.rows);
    return list;
}

ListModel move_list(const QString& title, const QString& object_name,
                    const std::optional<std::vector<ServiceRef>>& moves,
                    const SubjectContext& context) {
    if (!moves) {
        return unavailable_list(title, object_name, false);
    }
    ListModel list;
    list.title = QStringLiteral("%1 (%2)").arg(title).arg(moves->size());
    list.object_name = object_name;
    for (const ServiceRef& move : *moves) {
        ListRowModel row;
        const PageTarget target{PageKind::move, move.name};
        row.query = page_address(target);
        row.name = subject_name(target, context.names, context.variant);
        row.accessible_name = row.name;
        list.rows.push_back(std::move(row));
    }
    sort_rows(list.rows);
    return list;
}

}  // namespace velmoria::subject_detail
