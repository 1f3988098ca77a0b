/*
 * Builds the capture section from a Pokémon's places and the game shown. game_capture_model first
 * narrows the places to the game's versions; if some remain, places_by_location can rename and
 * merge them before they become lines, otherwise a note and links to other games take their place.
 * place_location_urls finds locations the same way as the renaming does, so the addresses it lists
 * are the keys later looked up in `place_names`. Everything works on the arguments alone.
 */
#include "page/capture_places.h"

#include "page/evolution_phrases.h"
#include "page/game_choice.h"
#include "page/qt_text.h"
#include "rules/game_values.h"
#include "service/place_names.h"
#include "service/text_rules.h"

#include <algorithm>

namespace velmoria {
namespace {

const VersionGroup* group_of(const std::vector<VersionGroup>& groups, const std::string& name) {
    const auto found =
        std::find_if(groups.begin(), groups.end(),
                     [&name](const VersionGroup& group) { return group.name == name; });
    // The pointer leads into the caller's vector, so it holds only while `groups` is alive and
    // unchanged.
    return found != groups.end() ? &*found : nullptr;
}

}  // namespace

EncounterMap places_by_location(const EncounterMap& places,
                                const std::vector<ServiceRef>& locations,
                                const NameBook& place_names, SpanishVariant variant) {
    EncounterMap named;
    for (const auto& [place, versions] : places) {
        // The place's own label is the default, and stays unless both a location and a non-empty
        // Spanish name are found.
        std::string label = place;
        if (const std::optional<AreaLocation> at =
                location_of_area(area_of_place(place), locations)) {
            const auto name = place_names.find(at->location.url);
            const QString spanish =
                name != place_names.end() ? qs(name->second.in(variant)) : QString();
            if (!spanish.isEmpty()) {
                label = spanish.toStdString();
                // The floor is added only to a Spanish name. It also keeps floors apart: "Cueva
                // Granito (1F)" and "Cueva Granito (B1F)" are different labels and do not merge.
                if (!at->floor.empty()) {
                    label += " (" + at->floor + ")";
                }
            }
        }
        // Searched by final label, so two areas of one location without floors meet here. The
        // linear search leaves `named` in the order in which labels first appeared.
        auto known = std::find_if(named.begin(), named.end(),
                                  [&label](const auto& entry) { return entry.first == label; });
        if (known == named.end()) {
            named.emplace_back(label, versions);
            continue;
        }
        for (const ServiceRef& version : versions) {
            // Versions are compared by name, so one found in both merged places is listed once:
            // red and blue joined by blue and yellow give red, blue, yellow.
            if (std::none_of(known->second.begin(), known->second.end(),
                             [&version](const ServiceRef& v) { return v.name == version.name; })) {
                known->second.push_back(version);
            }
        }
    }
    return named;
}

std::vector<std::string> place_location_urls(const EncounterMap& places,
                                             const std::vector<ServiceRef>& locations) {
    std::vector<std::string> urls;
    for (const auto& [place, versions] : places) {
        const std::optional<AreaLocation> at = location_of_area(area_of_place(place), locations);
        // Several areas can share a location, so an address already listed is skipped, as is an
        // empty one, which could not be asked for.
        if (at && !at->location.url.empty() &&
            std::find(urls.begin(), urls.end(), at->location.url) == urls.end()) {
            urls.push_back(at->location.url);
        }
    }
    return urls;
}

std::vector<std::string> capture_games(const std::optional<EncounterMap>& places,
                                       const std::vector<VersionGroup>& groups) {
    // The empty Learnset leaves the places as the only source of games, so a game where the
    // Pokémon merely learns moves is not counted.
    return places ? games_of(Learnset{}, places, groups) : std::vector<std::string>{};
}

CaptureModel game_capture_model(const std::optional<EncounterMap>& places, const ShownGame& game,
                                const std::vector<VersionGroup>& groups,
                                const std::vector<ServiceRef>* locations,
                                const NameBook& place_names, const NameBook& names,
                                SpanishVariant variant, bool games_named) {
    // Absent and empty differ: absent places give an empty model, while an empty map is a real
    // answer and gets the note that no game has the Pokémon.
    if (!places) {
        return {};
    }
    if (places->empty()) {
        return {.note = QStringLiteral("No se captura en ningún juego."), .lines = {}, .games = {}};
    }
    std::optional<EncounterMap> shown = places_in_game(places, game.versions);
    if (shown && !shown->empty()) {
        // Without the locations the places keep their own labels, and the section can still be
        // shown.
        if (locations != nullptr) {
            shown = places_by_location(*shown, *locations, place_names, variant);
        }
        return capture_model(shown, names, variant);
    }
    CaptureModel model;
    const VersionGroup* group = group_of(groups, game.version_group);
    // A version group not found in `groups` is named from its identifier, with hyphens removed and
    // capitalised, so the note always names a game.
    model.note = QStringLiteral("No se captura en %1.")
                     .arg(group != nullptr ? game_label(*group, names, variant)
                                           : qs(capitalised(dehyphenated(game.version_group))));
    // The note is already set, so it shows even while the links wait for their names.
    if (!games_named) {
        return model;
    }
    // The games come from all of `places`, not from `shown`, which has nothing for this game.
    for (const std::string& name : capture_games(places, groups)) {
        // capture_games gives only identifiers found among `groups`, and the same `groups` is
        // searched here; the dereference of group_of depends on that.
        const QString label = game_label(*group_of(groups, name), names, variant);
        model.games.push_back({.link = {.text = label,
                                        .current = false,
                                        .query = qs(name),
                                        .action = QStringLiteral("Ver la página en %1").arg(label)},
                               .version_group = name});
    }
    return model;
}

}  // namespace velmoria
