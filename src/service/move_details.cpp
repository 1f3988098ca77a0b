#include "service/move_details.h"

#include "net/request_timeouts.h"
#include "service/flavor_text.h"
#include "service/lookup.h"

#include <algorithm>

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

// The number `key` of a `past_values` entry: absent when null, missing or no number.
std::optional<int> changed_number(JsonValue entry, std::string_view key) {
    try {
        return optional_number(entry, key);
    } catch (const JsonShapeError&) {
        return std::nullopt;
    }
}

// The entries of `past_values`, read leniently: an entry without a version group, or of
// another shape, is left out; a field of another shape did not change.
std::vector<PastMoveValues> past_values(JsonValue answer) {
    std::vector<PastMoveValues> result;
    try {
        const std::optional<JsonValue> entries = find_member(answer, "past_values");
        if (!entries || !entries->is_array()) {
            return result;
        }
        for (const JsonValue entry : as_array(*entries)) {
            try {
                PastMoveValues values;
                values.version_group = as_text(member(member(entry, "version_group"), "name"));
                values.accuracy = changed_number(entry, "accuracy");
                values.power = changed_number(entry, "power");
                values.pp = changed_number(entry, "pp");
                const std::optional<JsonValue> type = find_member(entry, "type");
                if (type && type->is_object()) {
                    const std::optional<JsonValue> name = find_member(*type, "name");
                    values.type = name && name->is_string() ? as_text(*name) : "";
                }
                if (!values.version_group.empty()) {
                    result.push_back(std::move(values));
                }
            } catch (const JsonShapeError&) {
                // An entry of another shape says nothing of older games.
            }
        }
    } catch (const JsonShapeError&) {
        // `past_values` held twice: no older values.
    }
    return result;
}

}  // namespace

MoveDetails shape_move_details(JsonValue answer) {
    MoveDetails details;
    SourcedText description =
        sourced_flavor_texts(find_member(answer, "flavor_text_entries"), "version_group");
    details.description = std::move(description.text);
    details.description_sources = std::move(description.sources);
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
    details.priority = optional_number(answer, "priority").value_or(0);
    details.game_descriptions =
        spanish_texts_by(find_member(answer, "flavor_text_entries"), "version_group");
    details.past_values = past_values(answer);
    return details;
}

std::optional<MoveDetails> move_details_in(const std::optional<HttpResponse>& answer) {
    return read_answer<MoveDetails>(answer, StatusRule::below_400, shape_move_details);
}

std::optional<MoveDetails> fetch_move_details_data(const std::string& url) {
    return move_details_in(answer_or_none(url, MOVE_TIMEOUT_SECONDS));
}

}  // namespace velmoria
