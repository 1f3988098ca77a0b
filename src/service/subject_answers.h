// The answers of a move's, an ability's and a type's pages read into plain records: the
// move's details and the Pokémon that learn it, the ability's name, description and the
// Pokémon that have it, the type's Pokémon and moves. Each list is read leniently: a
// broken entry is left out and the rest kept; a list that can't be read at all is absent
// (the page then says so in its place), which fails nothing else.
#pragma once

#include "net/http_client.h"
#include "service/json_reading.h"
#include "service/pokemon_record.h"
#include "service/records.h"

#include <optional>
#include <string>
#include <vector>

namespace velmoria {

// A Pokémon an answer lists: its identifier, its number (the last segment of its
// address) and, in an ability's list, whether the ability is its hidden one.
struct ListedPokemon {
    std::string identifier;
    int number = 0;
    bool is_hidden = false;

    friend bool operator==(const ListedPokemon&, const ListedPokemon&) = default;
};

// A move's answer: its details (shape_move_details) and `learned_by_pokemon`.
struct MoveAnswer {
    MoveDetails details;
    std::optional<std::vector<ListedPokemon>> learners;

    friend bool operator==(const MoveAnswer&, const MoveAnswer&) = default;
};

// An ability's answer: its identifier, its name and description (as a Pokémon page's
// ability tool tips choose them: select_ability_text) and its `pokemon`.
struct AbilityAnswer {
    std::string identifier;
    AbilityText text;
    std::optional<std::vector<ListedPokemon>> holders;

    friend bool operator==(const AbilityAnswer&, const AbilityAnswer&) = default;
};

// A type's answer: its identifier, its `names`, its `pokemon` and its `moves` (each
// move's identifier and address).
struct TypeAnswer {
    std::string identifier;
    SpanishText local_name;
    std::optional<std::vector<ListedPokemon>> members;
    std::optional<std::vector<ServiceRef>> moves;

    friend bool operator==(const TypeAnswer&, const TypeAnswer&) = default;
};

// The entries of a list of Pokémon: each entry's object `key` ("pokemon"), or the entry
// itself when `key` is empty, names a Pokémon by `name` and `url`; an entry's
// `is_hidden` marks a hidden ability. An entry without a plain name or a number in its
// address is left out. Throws JsonShapeError when `list` is no array.
std::vector<ListedPokemon> shape_listed_pokemon(JsonValue list, std::string_view key);

// Shaping without the network; each throws on a bad shape of what the page can't do
// without (the move's details, the ability's or the type's name), never for a list.
MoveAnswer shape_move_answer(JsonValue answer);
AbilityAnswer shape_ability_answer(JsonValue answer);
TypeAnswer shape_type_answer(JsonValue answer);

// A request's answer read: absent when there was none, its status is 400 or above, or
// its body has a bad shape. Never throw.
std::optional<MoveAnswer> move_answer_in(const std::optional<HttpResponse>& answer);
std::optional<AbilityAnswer> ability_answer_in(const std::optional<HttpResponse>& answer);
std::optional<TypeAnswer> type_answer_in(const std::optional<HttpResponse>& answer);

}  // namespace velmoria
