#include "service/flavor_text.h"

#include <algorithm>
#include <exception>
#include <vector>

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

// The `name` of `entry`'s member `key`; empty when it has none of that shape. The text
// is chosen already: its source never fails it.
std::string game_of(JsonValue entry, std::string_view key) {
    try {
        const std::optional<JsonValue> game = find_member(entry, key);
        const std::optional<JsonValue> name =
            game && game->is_object() ? find_member(*game, "name") : std::nullopt;
        return name && name->is_string() ? std::string(as_text(*name)) : std::string();
    } catch (const JsonShapeError&) {
        return {};
    }
}

// The first non-empty name in `language`, or nothing. Entries of another shape are
// passed over.
std::optional<std::string_view> name_in(JsonValue names, std::string_view language) {
    if (!names.is_array()) {
        return std::nullopt;
    }
    for (const JsonValue entry : as_array(names)) {
        try {
            const std::optional<JsonValue> code =
                entry.is_object() ? find_member(entry, "language") : std::nullopt;
            if (!code || !code->is_object()) {
                continue;
            }
            const std::optional<JsonValue> code_name = find_member(*code, "name");
            const std::optional<JsonValue> name = find_member(entry, "name");
            if (code_name && code_name->is_string() && as_text(*code_name) == language && name &&
                name->is_string() && !as_text(*name).empty()) {
                return as_text(*name);
            }
        } catch (const JsonShapeError&) {
            // A repeated member: this entry says nothing trustworthy.
        }
    }
    return std::nullopt;
}

std::string name_for(JsonValue names, SpanishVariant variant, bool english = true) {
    for (const std::string_view language : languages_for(variant)) {
        if (!english && language == "en") {
            break;
        }
        if (const std::optional<std::string_view> name = name_in(names, language)) {
            return std::string(*name);
        }
    }
    return {};
}

}  // namespace

ChosenText choose_entry_text(std::optional<JsonValue> entries,
                             std::initializer_list<std::string_view> languages,
                             std::string_view game_key) {
    if (!entries || is_falsy(*entries)) {
        return {std::string(NO_DESCRIPTION), {}};
    }
    // One walk serves every language: it stops at the first entry in the first
    // language, and remembers the first entry met in each of the others, used only
    // when no entry is in an earlier one. It reads the entries that separate walks
    // would read.
    std::vector<std::optional<JsonValue>> first_in(languages.size());
    for (const JsonValue entry : as_array(*entries)) {
        std::size_t i = 0;
        for (const std::string_view language : languages) {
            if (!first_in[i] && is_in_language(entry, language)) {
                first_in[i] = entry;
            }
            ++i;
        }
        if (first_in.front()) {
            break;
        }
    }
    const auto found =
        std::find_if(first_in.begin(), first_in.end(),
                     [](const std::optional<JsonValue>& e) { return e.has_value(); });
    const std::optional<JsonValue> text =
        found != first_in.end() ? text_member(**found) : std::nullopt;
    if (!text || is_falsy(*text)) {
        return {std::string(DESCRIPTION_UNAVAILABLE), {}};
    }
    ChosenText result{std::string(as_text(*text)), {}};
    std::replace_if(
        result.text.begin(), result.text.end(), [](char c) { return c == '\n' || c == '\f'; }, ' ');
    result.source.english = is_in_language(**found, "en");
    if (!game_key.empty()) {
        result.source.game = game_of(**found, game_key);
    }
    return result;
}

std::string select_entry_text(std::optional<JsonValue> entries,
                              std::initializer_list<std::string_view> languages) {
    return choose_entry_text(entries, languages).text;
}

std::string get_flavor_text_entry(std::optional<JsonValue> entries, std::string_view lang) {
    return select_entry_text(entries, {lang, "en"});
}

SpanishText get_flavor_texts(std::optional<JsonValue> entries) {
    return sourced_flavor_texts(entries, {}).text;
}

SourcedText sourced_flavor_texts(std::optional<JsonValue> entries, std::string_view game_key) {
    const auto in = [&entries, game_key](SpanishVariant variant) {
        const auto languages = languages_for(variant);
        return choose_entry_text(entries, {languages[0], languages[1], languages[2]}, game_key);
    };
    ChosenText spain = in(SpanishVariant::spain);
    ChosenText latin_america = in(SpanishVariant::latin_america);
    return {{std::move(spain.text), std::move(latin_america.text)},
            {std::move(spain.source), std::move(latin_america.source)}};
}

std::vector<std::pair<std::string, SpanishText>> spanish_texts_by(std::optional<JsonValue> entries,
                                                                  std::string_view key) {
    std::vector<std::pair<std::string, SpanishText>> result;
    if (!entries || !entries->is_array()) {
        return result;
    }
    // Per name, the first text in Spain's Spanish and the first in Latin America's.
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> by_name;
    for (const JsonValue entry : as_array(*entries)) {
        try {
            const std::string_view language = as_text(member(member(entry, "language"), "name"));
            if (language != "es" && language != "es-419") {
                continue;
            }
            const std::string name(as_text(member(member(entry, key), "name")));
            std::string text(as_text(member(entry, "flavor_text")));
            std::replace_if(
                text.begin(), text.end(), [](char c) { return c == '\n' || c == '\f'; }, ' ');
            auto found = std::find_if(by_name.begin(), by_name.end(),
                                      [&name](const auto& known) { return known.first == name; });
            if (found == by_name.end()) {
                by_name.push_back({name, {}});
                found = by_name.end() - 1;
            }
            std::string& slot = language == "es" ? found->second.first : found->second.second;
            if (slot.empty()) {
                slot = text;
            }
        } catch (const std::exception&) {
            // An entry of another shape gives no text.
        }
    }
    for (auto& [name, texts] : by_name) {
        auto& [spain, latin_america] = texts;
        result.emplace_back(name, SpanishText(spain.empty() ? latin_america : spain,
                                              latin_america.empty() ? spain : latin_america));
    }
    return result;
}

SpanishText shape_names(std::optional<JsonValue> names) {
    if (!names) {
        return {};
    }
    return {name_for(*names, SpanishVariant::spain),
            name_for(*names, SpanishVariant::latin_america)};
}

SpanishText spanish_names_of(JsonValue answer) {
    try {
        const std::optional<JsonValue> names =
            answer.is_object() ? find_member(answer, "names") : std::nullopt;
        if (!names) {
            return {};
        }
        return {name_for(*names, SpanishVariant::spain, false),
                name_for(*names, SpanishVariant::latin_america, false)};
    } catch (const JsonShapeError&) {
        return {};
    }
}

SpanishText names_of(JsonValue answer) {
    try {
        return answer.is_object() ? shape_names(find_member(answer, "names")) : SpanishText{};
    } catch (const JsonShapeError&) {
        return {};
    }
}

}  // namespace velmoria
