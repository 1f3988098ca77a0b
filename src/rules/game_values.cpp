/*
 * Works out what held in one chosen game from data that describes a move, species or chain across
 * games. Games are compared by the order number of their version group, never by name or position
 * in a list, so the results depend on `groups` being loaded. The functions leave their arguments
 * untouched and return copies. move_in_game undoes later changes and then derives the damage
 * class; the others select among entries kept per version or per group, and entry_in_game and
 * stages_in_game also record which game a substitute came from.
 */
#include "rules/game_values.h"

#include "rules/generation_rules.h"
#include "service/past_generations.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace velmoria {
namespace {

// The order of the group that holds `version`; absent when none does.
std::optional<int> version_order(const std::string& version,
                                 const std::vector<VersionGroup>& groups) {
    for (const VersionGroup& group : groups) {
        if (std::any_of(group.versions.begin(), group.versions.end(),
                        [&version](const ServiceRef& v) { return v.name == version; })) {
            return group.order;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> version_group_order(const std::string& name,
                                       const std::vector<VersionGroup>& groups) {
    const auto found = std::find_if(groups.begin(), groups.end(),
                                    [&name](const VersionGroup& g) { return g.name == name; });
    // The explicit optional gives both branches one type; a bare int beside std::nullopt would not
    // compile.
    return found == groups.end() ? std::nullopt : std::optional<int>(found->order);
}

std::optional<int> version_group_generation(const std::string& name,
                                            const std::vector<VersionGroup>& groups) {
    const auto found = std::find_if(groups.begin(), groups.end(),
                                    [&name](const VersionGroup& g) { return g.name == name; });
    // Absent for an unknown group, and also when generation_number finds no number in a known one.
    return found == groups.end() ? std::nullopt : generation_number(found->generation);
}

// Before moves had a category of their own, the type decided it: a "special" ghost move becomes
// "physical", a "physical" fire move becomes "special". A type outside the list counts as special.
std::string damage_class_in_generation(const std::string& damage_class, const std::string& type,
                                       int generation) {
    static constexpr std::array<std::string_view, 9> PHYSICAL_TYPES = {
        "normal", "fighting", "flying", "poison", "ground", "rock", "bug", "ghost", "steel"};
    // A class other than these two, such as "status", does not depend on the type and passes
    // through in any generation.
    if (generation >= FIRST_MOVE_CATEGORY_GENERATION ||
        (damage_class != "physical" && damage_class != "special")) {
        return damage_class;
    }
    return std::find(PHYSICAL_TYPES.begin(), PHYSICAL_TYPES.end(), type) != PHYSICAL_TYPES.end()
               ? "physical"
               : "special";
}

MoveDetails move_in_game(const MoveDetails& details, const std::string& game,
                         const std::vector<VersionGroup>& groups) {
    const std::optional<int> shown = version_group_order(game, groups);
    // Without an order no change can be placed before or after the game, so the values stay as
    // given, damage class included.
    if (!shown) {
        return details;
    }
    std::vector<std::pair<int, const PastMoveValues*>> later;
    for (const PastMoveValues& past : details.past_values) {
        const std::optional<int> order = version_group_order(past.version_group, groups);
        // Past values held until the group they name, so they apply to games strictly before it;
        // in that group itself the new values already hold. The pointers stay valid because
        // `details` outlives the list.
        if (order && *order > *shown) {
            later.emplace_back(*order, &past);
        }
    }
    // Newest first, so that the oldest change of each value is the one left.
    std::stable_sort(later.begin(), later.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    MoveDetails result = details;
    // With the game at order 5 and changes at 3, 8 and 12, the one at 3 is ignored, 12 is applied
    // and 8 then overwrites it. A value missing from a change keeps what the later ones left.
    for (const auto& [order, past] : later) {
        result.accuracy = past->accuracy ? past->accuracy : result.accuracy;
        result.power = past->power ? past->power : result.power;
        result.pp = past->pp ? past->pp : result.pp;
        result.type = past->type.empty() ? result.type : past->type;
    }
    // Must follow the loop, since the type may just have been restored: a move that is "dark" now
    // and was "normal" then comes out "physical", where "dark" would give "special".
    if (const std::optional<int> generation = version_group_generation(game, groups)) {
        result.damage_class =
            damage_class_in_generation(result.damage_class, result.type, *generation);
    }
    return result;
}

std::optional<SourcedText> entry_in_game(const SpeciesInfo& species,
                                         const std::vector<std::string>& versions,
                                         const std::vector<VersionGroup>& groups) {
    // A version's entry has one origin, so both variants get the same source.
    const auto from = [](const std::pair<std::string, SpanishText>& entry) {
        const TextSource source{.game = entry.first, .english = false};
        return SourcedText{entry.second, {source, source}};
    };
    // With no version to look for, or no entries by version, the species' general text is used
    // with its own sources.
    if (versions.empty() || species.version_entries.empty()) {
        if (!species.entry_text) {
            return std::nullopt;
        }
        return SourcedText{*species.entry_text, species.entry_sources};
    }
    // The outer loop runs over `versions`, so their order decides which entry is preferred, not
    // the order of the entries.
    for (const std::string& version : versions) {
        for (const auto& entry : species.version_entries) {
            if (entry.first == version) {
                return from(entry);
            }
        }
    }
    const std::pair<std::string, SpanishText>* newest = nullptr;
    int newest_order = 0;
    for (const auto& entry : species.version_entries) {
        // A version in no group gets -1 and loses to one whose order is zero or more.
        const int order = version_order(entry.first, groups).value_or(-1);
        // Equal orders let the later entry win: with orders 3, 7, 7 and -1 the second 7 is taken.
        if (newest == nullptr || order >= newest_order) {
            newest = &entry;
            newest_order = order;
        }
    }
    // Never null here, as an empty list of entries has already returned above.
    return from(*newest);
}

std::optional<EncounterMap> places_in_game(const std::optional<EncounterMap>& places,
                                           const std::vector<std::string>& versions) {
    // Absent places stay absent, which differs from the empty map returned when places are known
    // but none belongs to these versions.
    if (!places || versions.empty()) {
        return places;
    }
    EncounterMap kept;
    for (const auto& [place, found_in] : *places) {
        std::vector<ServiceRef> shown;
        std::copy_if(found_in.begin(), found_in.end(), std::back_inserter(shown),
                     [&versions](const ServiceRef& version) {
                         return std::find(versions.begin(), versions.end(), version.name) !=
                                versions.end();
                     });
        // A place left without versions is dropped; the others keep their order and list just the
        // versions asked for.
        if (!shown.empty()) {
            kept.emplace_back(place, std::move(shown));
        }
    }
    return kept;
}

std::vector<EvolutionStage> stages_in_game(const std::vector<EvolutionStage>& stages,
                                           const std::string& game,
                                           const std::vector<VersionGroup>& groups) {
    if (game.empty()) {
        return stages;
    }
    const std::optional<int> shown = version_group_order(game, groups);
    const bool apart = is_game_apart(game);
    std::vector<EvolutionStage> result = stages;
    for (EvolutionStage& stage : result) {
        using Entry = std::pair<std::string, std::vector<EvolutionCondition>>;
        const Entry* own = nullptr;
        const Entry* older = nullptr;
        const Entry* newest = nullptr;
        int older_order = 0;
        int newest_order = 0;
        for (const Entry& entry : stage.game_conditions) {
            // Matched by name before any order is needed, so a game's own entry is found even when
            // `groups` does not list the game.
            if (entry.first == game) {
                own = &entry;
                break;
            }
            const std::optional<int> order = version_group_order(entry.first, groups);
            if (!order) {
                continue;
            }
            // Keeps the nearest earlier entry: for a game at order 10 and entries at 4, 8 and 15
            // it is the one at 8.
            if (shown && *order < *shown && (older == nullptr || *order > older_order)) {
                older = &entry;
                older_order = *order;
            }
            // Counts entries on both sides of the game, so that a game apart, which skips the
            // older entry, still finds one.
            if (newest == nullptr || *order > newest_order) {
                newest = &entry;
                newest_order = *order;
            }
        }
        // In a game not known nothing says which entries hold: the stage stays as it is.
        if (own != nullptr) {
            stage.conditions = own->second;
        } else if (shown && older != nullptr && !apart) {
            // Earlier conditions are taken to hold on, so conditions_game is not set and no other
            // game gets named.
            stage.conditions = older->second;
        } else if (shown && newest != nullptr) {
            // Reached when all the usable entries are later, or the game is apart: at order 3 with
            // entries at 4, 8 and 15, the one at 15 is used and its game recorded for the note.
            stage.conditions = newest->second;
            stage.conditions_game = newest->first;
        }
    }
    return result;
}

}  // namespace velmoria
