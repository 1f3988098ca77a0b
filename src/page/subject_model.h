// The pages of a move, an ability and a type as plain data, like the Pokémon's page
// (page_model.h): every text already decided, built without widgets, shown by the
// window's subject section. Each such page has a kind and an identifier, which make its
// address ("move/psychic" is not "type/psychic"); a Pokémon's address is its plain
// identifier, as it always was.
#pragma once

#include "service/spanish_text.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmoria {

struct TypeChipModel;

enum class PageKind { pokemon, move, ability, type };

// What a page shows: its kind and the service's identifier of what it shows.
struct PageTarget {
    PageKind kind = PageKind::pokemon;
    std::string identifier;

    friend bool operator==(const PageTarget&, const PageTarget&) = default;
};

// Whether `text` is a plain identifier: lower-case letters, digits and hyphens, at most
// 60 characters, not empty.
bool plain_identifier(std::string_view text);

// "move/psychic", "ability/static", "type/steel"; a Pokémon's plain identifier.
std::string page_address(const PageTarget& target);
// The page an address names: "move/", "ability/" or "type/" and a plain identifier
// (lower-case letters, digits and hyphens, at most 60 characters); a text without a
// kind is a Pokémon's. Absent for an unknown kind or an identifier that is not plain.
std::optional<PageTarget> parse_page_address(std::string_view address);

// One row of a list: what it opens (a Pokémon's identifier, or a page address), the
// number it sorts by (a Pokémon's number; 0 for none), the name shown, a note after it
// ("(Oculta)"), the small picture's address (empty: none) and what a screen reader
// reads.
struct ListRowModel {
    std::string query;
    int number = 0;
    QString name;
    QString note;
    std::string picture_url;
    QString accessible_name;

    friend bool operator==(const ListRowModel&, const ListRowModel&) = default;
};

// A titled list ("Lo aprenden (42, en algún juego)"), sorted by number then name, that
// the player can filter by name; `failure` ("Info no disponible.") stands for the rows
// when they could not be had. `pictures`: its rows show small pictures.
struct ListModel {
    QString title;
    QString object_name;
    bool pictures = false;
    std::vector<ListRowModel> rows;
    QString failure;

    friend bool operator==(const ListModel&, const ListModel&) = default;
};

// A value of the page: "Potencia" and "90".
struct FactModel {
    QString label;
    QString value;

    friend bool operator==(const FactModel&, const FactModel&) = default;
};

// A row of a type's match-ups: "Hace x2 a" and the types, as chips that open their pages.
struct RelationRowModel {
    QString title;
    std::vector<std::string> types;

    friend bool operator==(const RelationRowModel&, const RelationRowModel&) = default;
};

// A move's, an ability's or a type's page. `name` heads it; `types` are the chips beside
// the name (a move's type, the type itself). The sections without content are hidden.
// `failure` ("Info no disponible.") when its answer could not be had; `note` says in
// which game the values are ("En Rubí / Zafiro").
struct SubjectModel {
    PageTarget target;
    QString name;
    std::vector<std::string> types;
    QString note;
    std::vector<FactModel> facts;
    QString description;
    // How a move's values changed across games ("Potencia 95 hasta Negro 2 / Blanco 2").
    std::vector<QString> changes;
    // What an ability changes in match-ups in the game shown ("Inmune a Eléctrico").
    std::vector<QString> match_ups;
    // A type's: "Hace x2 a", "Hace x0.5 a", "No afecta a"; "Recibe x2 de", "Recibe x0.5
    // de", "Inmune a"; only rows with types.
    std::vector<RelationRowModel> attacking;
    std::vector<RelationRowModel> defending;
    std::vector<ListModel> lists;
    QString failure;
    // The Spanish in which the window names the type chips (`types`, the relation rows').
    SpanishVariant variant = SpanishVariant::spain;

    friend bool operator==(const SubjectModel&, const SubjectModel&) = default;
};

}  // namespace velmoria
