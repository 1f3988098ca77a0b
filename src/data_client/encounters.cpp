#include "encounters.h"

#include "lookup.h"
#include "settings.h"
#include "text_rules.h"

#include <algorithm>
#include <set>

namespace velmoria {
namespace {

std::string display_label(JsonValue name) {
    return capitalised(dehyphenated(as_text(name)));
}

// The formatted `name` of `object`'s member `key`, or `fallback` when the member or
// its name is missing. A member or name present as null is a malformed answer.
std::string label_of(JsonValue object, std::string_view key, std::string_view fallback) {
    const std::optional<JsonValue> named = find_member(object, key);
    if (!named) {
        return std::string(fallback);
    }
    const std::optional<JsonValue> name = find_member(*named, "name");
    return name ? display_label(*name) : std::string(fallback);
}

}  // namespace

EncounterMap shape_encounters(JsonValue answer) {
    EncounterMap places;
    std::vector<std::set<std::string>> versions_per_place;
    for (const JsonValue encounter : as_array(answer)) {
        const std::string place = label_of(encounter, "location_area", "Unknown");
        std::vector<std::string> versions;
        if (const std::optional<JsonValue> details = find_member(encounter, "version_details")) {
            for (const JsonValue detail : as_array(*details)) {
                versions.push_back(label_of(detail, "version", ""));
            }
        }
        const auto known = std::find_if(places.begin(), places.end(), [&place](const auto& entry) {
            return entry.first == place;
        });
        const auto index = static_cast<std::size_t>(known - places.begin());
        if (known == places.end()) {
            places.emplace_back(place, std::vector<std::string>{});
            versions_per_place.emplace_back();
        }
        versions_per_place[index].insert(versions.begin(), versions.end());
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
        // A std::set already holds its texts distinct and in code-point (byte) order.
        places[i].second.assign(versions_per_place[i].begin(), versions_per_place[i].end());
    }
    return places;
}

std::string encounters_url(int pid) {
    return POKEAPI_BASE_URL + "pokemon/" + std::to_string(pid) + "/encounters";
}

std::optional<EncounterMap> fetch_pokemon_location_data(int pid) {
    // A 404 is a Pokémon caught nowhere; a JSON array in any other answer is used.
    return fetch_shaped<EncounterMap>(encounters_url(pid), ENCOUNTERS_TIMEOUT_SECONDS,
                                      StatusRule::not_found_is_empty, shape_encounters);
}

}  // namespace velmoria
