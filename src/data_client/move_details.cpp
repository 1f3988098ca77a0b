#include "move_details.h"

#include "flavor_text.h"
#include "http_client.h"

namespace velmoria {
namespace {

constexpr int MOVE_TIMEOUT_SECONDS = 4;

// A member whose absence gives null, like its presence as null.
std::optional<int> optional_number(const json& answer, std::string_view key) {
    const json* value = find_member(answer, key);
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    return as_int(*value);
}

// The `name` of the object `key`, or `fallback` when the object or its name is
// missing. The object present as null is a malformed answer.
std::string identifier_of(const json& answer, std::string_view key, std::string_view fallback) {
    const json* named = find_member(answer, key);
    if (named == nullptr) {
        return std::string(fallback);
    }
    const json* name = find_member(*named, "name");
    return name != nullptr ? as_text(*name) : std::string(fallback);
}

}  // namespace

MoveDetails shape_move_details(const json& answer) {
    MoveDetails details;
    details.description =
        get_flavor_text_entry(member_or_null(answer, "flavor_text_entries"), "es");
    if (const json* name = find_member(answer, "name")) {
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
    try {
        const HttpResponse response = http_get(url, MOVE_TIMEOUT_SECONDS);
        ensure_success(response, url);
        return shape_move_details(parse_json(response.body));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace velmoria
