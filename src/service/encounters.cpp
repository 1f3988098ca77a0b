#include "service/encounters.h"

#include "service/lookup.h"
#include "service/text_rules.h"
#include "settings.h"

#include <algorithm>

namespace velmoria {
namespace {

// `object`'s member `key` as a named resource: its identifier, or `fallback` when the
// member or its name is missing, and its address (empty when missing or not text). A
// member or name present as null is a malformed answer.
ServiceRef ref_of(JsonValue object, std::string_view key, std::string_view fallback) {
    const std::optional<JsonValue> named = find_member(object, key);
    if (!named) {
        return {std::string(fallback), {}};
    }
    const std::optional<JsonValue> name = find_member(*named, "name");
    const std::optional<JsonValue> url = find_member(*named, "url");
    return {name ? std::string(as_text(*name)) : std::string(fallback),
            url && url->is_string() ? std::string(as_text(*url)) : std::string()};
}

}  // namespace

EncounterMap shape_encounters(JsonValue answer) {
    EncounterMap places;
    for (const JsonValue encounter : as_array(answer)) {
        const std::string area = ref_of(encounter, "location_area", "unknown").name;
        const std::string place = capitalised(dehyphenated(area));
        std::vector<ServiceRef> versions;
        if (const std::optional<JsonValue> details = find_member(encounter, "version_details")) {
            for (const JsonValue detail : as_array(*details)) {
                versions.push_back(ref_of(detail, "version", ""));
            }
        }
        auto known = std::find_if(places.begin(), places.end(),
                                  [&place](const auto& entry) { return entry.first == place; });
        if (known == places.end()) {
            known = places.emplace(places.end(), place, std::vector<ServiceRef>{});
        }
        // Each version once (by identifier), where it first occurs.
        for (ServiceRef& version : versions) {
            std::vector<ServiceRef>& listed = known->second;
            if (std::none_of(listed.begin(), listed.end(),
                             [&version](const ServiceRef& v) { return v.name == version.name; })) {
                listed.push_back(std::move(version));
            }
        }
    }
    return places;
}

std::vector<std::string> version_urls(const EncounterMap& places) {
    std::vector<std::string> urls;
    for (const auto& [place, versions] : places) {
        for (const ServiceRef& version : versions) {
            if (!version.url.empty() &&
                std::find(urls.begin(), urls.end(), version.url) == urls.end()) {
                urls.push_back(version.url);
            }
        }
    }
    return urls;
}

std::string encounters_url(int pid) {
    return POKEAPI_BASE_URL + "pokemon/" + std::to_string(pid) + "/encounters";
}

std::optional<EncounterMap> places_in(const std::optional<HttpResponse>& answer) {
    // A 404 is a Pokémon caught nowhere; a JSON array in any other answer is used.
    return read_answer<EncounterMap>(answer, StatusRule::not_found_is_empty, shape_encounters);
}

std::optional<EncounterMap> fetch_pokemon_location_data(int pid) {
    return places_in(answer_or_none(encounters_url(pid), ENCOUNTERS_TIMEOUT_SECONDS));
}

}  // namespace velmoria
