#include "flavor_text.h"

#include <algorithm>

namespace velmoria {
namespace {

// The language code of `entry`, or null when it has none. An entry that is not an
// object, or whose `language` is present but not an object, is malformed.
const json* language_name(const json& entry) {
    const json* language = find_member(entry, "language");
    if (language == nullptr) {
        return nullptr;
    }
    return find_member(as_object(*language), "name");
}

bool is_in_language(const json& entry, std::string_view lang) {
    const json* name = language_name(entry);
    return name != nullptr && name->is_string() && name->get_ref<const std::string&>() == lang;
}

// The member that holds an entry's text: `flavor_text` when present (whatever its
// value), else `effect`, else none.
const json* text_member(const json& entry) {
    if (const json* flavor = find_member(entry, "flavor_text")) {
        return flavor;
    }
    return find_member(entry, "effect");
}

}  // namespace

std::string get_flavor_text_entry(const json& entries, std::string_view lang) {
    if (is_falsy(entries)) {
        return std::string(NO_DESCRIPTION);
    }
    // One walk serves both steps: it stops at the first entry in `lang` and remembers
    // the first English one met on the way, which is used only when no entry is in
    // `lang`. The entries it reads are exactly those the two separate walks would read.
    const json* chosen = nullptr;
    const json* english = nullptr;
    for (const json& entry : as_array(entries)) {
        if (is_in_language(entry, lang)) {
            chosen = &entry;
            break;
        }
        if (english == nullptr && is_in_language(entry, "en")) {
            english = &entry;
        }
    }
    if (chosen == nullptr) {
        chosen = english;
    }
    const json* text = chosen != nullptr ? text_member(*chosen) : nullptr;
    if (text == nullptr || is_falsy(*text)) {
        return std::string(DESCRIPTION_UNAVAILABLE);
    }
    std::string result = as_text(*text);
    std::replace_if(
        result.begin(), result.end(), [](char c) { return c == '\n' || c == '\f'; }, ' ');
    return result;
}

}  // namespace velmoria
