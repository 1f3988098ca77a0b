// The one rule by which every descriptive text (species entries, ability and move
// descriptions) is taken from the service's multilingual entry lists: the first entry
// in the preferred language, else the first in the next language tried (in the end
// English), else one of two fixed texts; a chosen text may keep where it was taken from.
#pragma once

#include "service/json_reading.h"
#include "service/spanish_text.h"

#include <initializer_list>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmoria {

// Callers compare results with these two texts, character for character.
inline constexpr std::string_view NO_DESCRIPTION = "Sin descripción.";
inline constexpr std::string_view DESCRIPTION_UNAVAILABLE = "Descripción no disponible.";

// `entries` is the value of a `flavor_text_entries` or `effect_entries` member, nothing
// for a missing list. Never returns an empty text. Throws JsonShapeError when an entry
// it looks at has an unexpected shape.
std::string get_flavor_text_entry(std::optional<JsonValue> entries, std::string_view lang = "es");

// The same rule over `languages` tried in order: the first entry in the first language
// that has one decides, even when its text is empty.
std::string select_entry_text(std::optional<JsonValue> entries,
                              std::initializer_list<std::string_view> languages);

// The text select_entry_text chooses, with its source: the `name` of the chosen entry's
// member `game_key` ("version", "version_group"; none when `game_key` is empty or the
// entry names no game) and whether the entry is in English. A fixed text has none.
ChosenText choose_entry_text(std::optional<JsonValue> entries,
                             std::initializer_list<std::string_view> languages,
                             std::string_view game_key = {});

// The text for each Spanish variant, trying its languages (languages_for).
SpanishText get_flavor_texts(std::optional<JsonValue> entries);

// The same texts, with where each variant's was taken from (choose_entry_text).
SourcedText sourced_flavor_texts(std::optional<JsonValue> entries, std::string_view game_key);

// The Spanish texts of `entries` (a `flavor_text_entries` list) by the `name` of each
// entry's member `key` ("version", "version_group"), in the order each first occurs:
// per name, each variant's own language first, then the other one. Entries in other
// languages or of another shape are skipped; never throws.
std::vector<std::pair<std::string, SpanishText>> spanish_texts_by(std::optional<JsonValue> entries,
                                                                  std::string_view key);

// The names of a `names` list (entries {"language": {"name": code}, "name": text}) in
// each variant: the first non-empty name in the variant's languages, empty when the
// list has none. Never throws: a missing list, or an entry of another shape, gives no
// name and fails nothing.
SpanishText shape_names(std::optional<JsonValue> names);

// The `names` member of `answer`, as above; empty names when `answer` is no object.
SpanishText names_of(JsonValue answer);
// The same without English: empty in both when the answer has no Spanish name.
SpanishText spanish_names_of(JsonValue answer);

}  // namespace velmoria
