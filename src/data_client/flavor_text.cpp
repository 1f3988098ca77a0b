#include "flavor_text.h"

#include <algorithm>

namespace velmoria {
namespace {

// Whether `entry`'s language code is `lang`. An entry without `language`, or whose
// `language` has no `name` or a name that is not text, is in no language; an entry that
// is not an object, or whose `language` is present but not an object, is malformed.
bool is_in_language(JsonValue entry, std::string_view lang) {
    const std::optional<JsonValue> language = find_member(entry, "language");
    if (!language) {
        return false;
    }
    const std::optional<JsonValue> name = find_member(*language, "name");
    return name && name->is_string() && as_text(*name) == lang;
}

// The member that holds an entry's text: `flavor_text` when present (whatever its
// value), else `effect`, else none.
std::optional<JsonValue> text_member(JsonValue entry) {
    if (const std::optional<JsonValue> flavor = find_member(entry, "flavor_text")) {
        return flavor;
    }
    return find_member(entry, "effect");
}

}  // namespace

std::string get_flavor_text_entry(std::optional<JsonValue> entries, std::string_view lang) {
    if (!entries || is_falsy(*entries)) {
        return std::string(NO_DESCRIPTION);
    }
    // One walk serves both steps: it stops at the first entry in `lang` and remembers
    // the first English one met on the way, which is used only when no entry is in
    // `lang`. The entries it reads are exactly those the two separate walks would read.
    std::optional<JsonValue> chosen;
    std::optional<JsonValue> english;
    for (const JsonValue entry : as_array(*entries)) {
        if (is_in_language(entry, lang)) {
            chosen = entry;
            break;
        }
        if (!english && is_in_language(entry, "en")) {
            english = entry;
        }
    }
    if (!chosen) {
        chosen = english;
    }
    const std::optional<JsonValue> text = chosen ? text_member(*chosen) : std::nullopt;
    if (!text || is_falsy(*text)) {
        return std::string(DESCRIPTION_UNAVAILABLE);
    }
    std::string result(as_text(*text));
    std::replace_if(
        result.begin(), result.end(), [](char c) { return c == '\n' || c == '\f'; }, ' ');
    return result;
}

}  // namespace velmoria
