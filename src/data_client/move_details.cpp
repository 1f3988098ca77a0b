#include "move_details.h"

#include "flavor_text.h"
#include "lookup.h"
#include "request_timeouts.h"

namespace velmoria {
namespace {

// A member whose absence gives null, like its presence as null.
std::optional<int> optional_number(JsonValue answer, std::string_view key) {
    const std::optional<JsonValue> value = find_member(answer, key);
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    return as_int(*value);
}

// The `name` of the object `key`, or `fallback` when the object or its name is
// missing. The object present as null is a malformed answer.
std::string identifier_of(JsonValue answer, std::string_view key, std::string_view fallback) {
    const std::optional<JsonValue> named = find_member(answer, key);
    if (!named) {
        return std::string(fallback);
    }
    const std::optional<JsonValue> name = find_member(*named, "name");
    return std::string(name ? as_text(*name) : fallback);
}

}  // namespace

MoveDetails shape_move_details(JsonValue answer) {
    MoveDetails details;
    details.description = get_flavor_texts(find_member(answer, "flavor_text_entries"));
    details.local_name = names_of(answer);
    if (const std::optional<JsonValue> name = find_member(answer, "name")) {
        if (!name->is_null()) {
            details.name = as_text(*name);
        }
    } else {
        details.name = "???";
    }
    details.accuracy = optional_number(answer, "accuracy");
    details.power = optional_number(answer, "power");
    details.pp = optional_number(answer, "pp");
    details.type = identifier_of(answer, "type", "normal");
    details.damage_class = identifier_of(answer, "damage_class", "???");
    return details;
}

std::optional<MoveDetails> fetch_move_details_data(const std::string& url) {
    return fetch_shaped<MoveDetails>(url, MOVE_TIMEOUT_SECONDS, StatusRule::below_400,
                                     shape_move_details);
}

}  // namespace velmoria
