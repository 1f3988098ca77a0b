/*
 * Turns the service's answer about a move into a MoveDetails. fetch_move_details_data passes
 * shape_move_details to fetch_shaped, and the shaping reads one member after another from the same
 * answer. Missing and null are kept apart where it matters: numbers treat both alike, while type
 * and damage class have a fallback for absence only. Faulty entries are skipped one by one in the
 * game descriptions, whereas a bad number or identifier fails the whole shaping.
 */
#include "move_details.h"

#include "flavor_text.h"
#include "lookup.h"
#include "request_timeouts.h"

#include <algorithm>

namespace velmoria {
namespace {

// A member whose absence gives null, like its presence as null.
std::optional<int> optional_number(JsonValue answer, std::string_view key) {
    const std::optional<JsonValue> value = find_member(answer, key);
    // Null has to be caught before as_int, which accepts only whole numbers.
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
    // Only a missing name takes the fallback; a name present as null goes to as_text and is
    // refused there.
    const std::optional<JsonValue> name = find_member(*named, "name");
    return std::string(name ? as_text(*name) : fallback);
}

// The Spanish flavour texts by version group: per group, each variant's own language
// first, then the other one. Entries of another shape are skipped.
std::vector<std::pair<std::string, SpanishText>> game_descriptions(JsonValue answer) {
    std::vector<std::pair<std::string, SpanishText>> result;
    const std::optional<JsonValue> entries = find_member(answer, "flavor_text_entries");
    if (!entries || !entries->is_array()) {
        return result;
    }
    // A vector rather than a map, so that groups keep the order in which they first occur. Each
    // inner pair holds the "es" text first and the "es-419" text second.
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> by_group;
    for (const JsonValue entry : as_array(*entries)) {
        // Caught per entry, so one bad entry doesn't cost the others. Group and text are both read
        // before by_group is touched, so a bad entry leaves no empty group behind.
        try {
            const std::string_view language = as_text(member(member(entry, "language"), "name"));
            if (language != "es" && language != "es-419") {
                continue;
            }
            const std::string group(as_text(member(member(entry, "version_group"), "name")));
            std::string text(as_text(member(entry, "flavor_text")));
            std::replace_if(
                text.begin(), text.end(), [](char c) { return c == '\n' || c == '\f'; }, ' ');
            auto found = std::find_if(by_group.begin(), by_group.end(),
                                      [&group](const auto& known) { return known.first == group; });
            if (found == by_group.end()) {
                by_group.push_back({group, {}});
                // push_back may move the elements and invalidate `found`, so it is taken anew.
                found = by_group.end() - 1;
            }
            std::string& slot = language == "es" ? found->second.first : found->second.second;
            // The first non-empty text of a language wins; an empty one leaves the slot open for a
            // later entry of the same group.
            if (slot.empty()) {
                slot = text;
            }
        } catch (const std::exception&) {
            // An entry of another shape gives no description.
        }
    }
    for (auto& [group, texts] : by_group) {
        auto& [spain, latin_america] = texts;
        // A group with only an "es-419" text gives that text for both variants. If both are empty,
        // the group stays with empty texts.
        result.emplace_back(group, SpanishText(spain.empty() ? latin_america : spain,
                                               latin_america.empty() ? spain : latin_america));
    }
    return result;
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
    // Missing and null both become 0 here; a negative priority passes through unchanged.
    details.priority = optional_number(answer, "priority").value_or(0);
    details.game_descriptions = game_descriptions(answer);
    return details;
}

std::optional<MoveDetails> fetch_move_details_data(const std::string& url) {
    return fetch_shaped<MoveDetails>(url, MOVE_TIMEOUT_SECONDS, StatusRule::below_400,
                                     shape_move_details);
}

}  // namespace velmoria
