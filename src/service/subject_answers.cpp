/*
 * Reads the answer about a move, an ability or a type in layers: an `_answer_in` function hands
 * the request's answer to read_answer together with a shaping function, which fills one record
 * from the JSON. What the record can't do without is read outside any try, so a bad shape there
 * leaves the shaping function as an exception. The lists go through helpers that catch
 * JsonShapeError themselves, per entry and again per list. An empty list and an absent one
 * therefore mean different things: the first was read, the second could not be.
 */
#include "service/subject_answers.h"

#include "service/flavor_text.h"
#include "service/lookup.h"
#include "service/move_details.h"
#include "service/text_rules.h"

#include <charconv>

namespace velmoria {
namespace {

// A number written whole and positive, as a resource's address ends: "25".
std::optional<int> listed_number(std::string_view text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The end check refuses a number with something after it: "25" gives 25, but "25a" stops at
    // the "a". Empty or overflowing text sets `error`, and "0" or "-3" parses but is not positive.
    if (error != std::errc() || end != text.data() + text.size() || number <= 0) {
        return std::nullopt;
    }
    return number;
}

// One entry of a list of Pokémon, or nothing when it is broken.
std::optional<ListedPokemon> listed_pokemon(JsonValue entry, std::string_view key) {
    try {
        const JsonValue named = key.empty() ? entry : member(entry, key);
        ListedPokemon pokemon;
        pokemon.identifier = as_text(member(named, "name"));
        // An address ending in "/25/" gives the segment "25" and so the number 25.
        const std::optional<int> number =
            listed_number(last_path_segment(as_text(member(named, "url"))));
        if (pokemon.identifier.empty() || !number) {
            return std::nullopt;
        }
        pokemon.number = *number;
        // The flag is looked up in the entry itself, beside the object under `key`, not inside it;
        // without one, `is_hidden` stays false.
        if (const std::optional<JsonValue> hidden = find_member(entry, "is_hidden")) {
            pokemon.is_hidden = as_flag(*hidden);
        }
        return pokemon;
    } catch (const JsonShapeError&) {
        // A bad shape costs this entry alone: shape_listed_pokemon goes on with the next.
        return std::nullopt;
    }
}

// The list of Pokémon in `answer`'s member `list`; absent when it is missing or no array.
std::optional<std::vector<ListedPokemon>> pokemon_list_of(JsonValue answer, std::string_view list,
                                                          std::string_view key) {
    try {
        // Broken entries are already dealt with inside listed_pokemon, so what is caught here
        // concerns the list as a whole.
        return shape_listed_pokemon(member(answer, list), key);
    } catch (const JsonShapeError&) {
        return std::nullopt;
    }
}

// A type's `moves`, each a move's identifier and address; a broken entry left out.
std::optional<std::vector<ServiceRef>> type_moves_of(JsonValue answer) {
    try {
        std::vector<ServiceRef> moves;
        for (const JsonValue entry : as_array(member(answer, "moves"))) {
            // The inner try keeps a broken entry from reaching the outer catch, which would
            // discard the moves gathered so far.
            try {
                ServiceRef move{std::string(as_text(member(entry, "name"))),
                                std::string(as_text(member(entry, "url")))};
                if (!move.name.empty()) {
                    moves.push_back(std::move(move));
                }
            } catch (const JsonShapeError&) {
                // A broken entry names no move.
            }
        }
        return moves;
    } catch (const JsonShapeError&) {
        return std::nullopt;
    }
}

}  // namespace

std::vector<ListedPokemon> shape_listed_pokemon(JsonValue list, std::string_view key) {
    std::vector<ListedPokemon> listed;
    for (const JsonValue entry : as_array(list)) {
        if (std::optional<ListedPokemon> pokemon = listed_pokemon(entry, key)) {
            listed.push_back(std::move(*pokemon));
        }
    }
    return listed;
}

MoveAnswer shape_move_answer(JsonValue answer) {
    MoveAnswer move;
    move.details = shape_move_details(answer);
    // The empty key says that these entries hold `name` and `url` themselves.
    move.learners = pokemon_list_of(answer, "learned_by_pokemon", {});
    return move;
}

AbilityAnswer shape_ability_answer(JsonValue answer) {
    AbilityAnswer ability;
    ability.identifier = as_text(member(answer, "name"));
    ability.text = select_ability_text(answer);
    // The first "pokemon" is the list's member in the answer, the second the object inside each
    // entry that holds `name` and `url`.
    ability.holders = pokemon_list_of(answer, "pokemon", "pokemon");
    return ability;
}

TypeAnswer shape_type_answer(JsonValue answer) {
    TypeAnswer type;
    type.identifier = as_text(member(answer, "name"));
    type.local_name = names_of(answer);
    type.members = pokemon_list_of(answer, "pokemon", "pokemon");
    type.moves = type_moves_of(answer);
    return type;
}

std::optional<MoveAnswer> move_answer_in(const std::optional<HttpResponse>& answer) {
    return read_answer<MoveAnswer>(answer, StatusRule::below_400, shape_move_answer);
}

std::optional<AbilityAnswer> ability_answer_in(const std::optional<HttpResponse>& answer) {
    return read_answer<AbilityAnswer>(answer, StatusRule::below_400, shape_ability_answer);
}

std::optional<TypeAnswer> type_answer_in(const std::optional<HttpResponse>& answer) {
    return read_answer<TypeAnswer>(answer, StatusRule::below_400, shape_type_answer);
}

}  // namespace velmoria
