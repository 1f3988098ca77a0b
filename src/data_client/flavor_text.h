// The one rule by which every descriptive text (species entries, ability and move
// descriptions) is taken from the service's multilingual entry lists: the first entry
// in the preferred language, else the first English one, else one of two fixed texts.
#pragma once

#include "json_reading.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmoria {

// Callers compare results with these two texts, character for character.
inline constexpr std::string_view NO_DESCRIPTION = "Sin descripción.";
inline constexpr std::string_view DESCRIPTION_UNAVAILABLE = "Descripción no disponible.";

// `entries` is the value of a `flavor_text_entries` or `effect_entries` member, nothing
// for a missing list. Never returns an empty text. Throws JsonShapeError when an entry
// it looks at has an unexpected shape.
std::string get_flavor_text_entry(std::optional<JsonValue> entries, std::string_view lang = "es");

}  // namespace velmoria
