#include "rules/game_values.h"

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
    return found == groups.end() ? std::nullopt : std::optional<int>(found->order);
}

std::optional<int> version_group_generation(const std::string& name,
                                            const std::vector<VersionGroup>& groups) {
    const auto found = std::find_if(groups.begin(), groups.end(),
                                    [&name](const VersionGroup& g) { return g.name == name; });
    return found == groups.end() ? std::nullopt : generation_number(found->generation);
}

std::string damage_class_in_generation(const std::string& damage_class, const std::string& type,
                                       int generation) {
    static constexpr std::array<std::string_view, 9> PHYSICAL_TYPES = {
        "normal", "fighting", "flying", "poison", "ground", "rock", "bug", "ghost", "steel"};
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
    if (!shown) {
        return details;
    }
    std::vector<std::pair<int, const PastMoveValues*>> later;
    for (const PastMoveValues& past : details.past_values) {
        const std::optional<int> order = version_group_order(past.version_group, groups);
        if (order && *order > *shown) {
            later.emplace_back(*order, &past);
        }
    }
    // Newest first, so that the oldest change of each value is the one left.
    std::stable_sort(later.begin(), later.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    MoveDetails result = details;
    for (const auto& [order, past] : later) {
        result.accuracy = past->accuracy ? past->accuracy : result.accuracy;
        result.power = past->power ? past->power : result.power;
        result.pp = past->pp ? past->pp : result.pp;
        result.type = past->type.empty() ? result.type : past->type;
    }
    if (const std::optional<int> generation = version_group_generation(game, groups)) {
        result.damage_class =
            damage_class_in_generation(result.damage_class, result.type, *generation);
    }
    return result;
}

std::optional<SpanishText> entry_in_game(const SpeciesInfo& species,
                                         const std::vector<std::string>& versions,
                                         const std::vector<VersionGroup>& groups) {
    if (versions.empty() || species.version_entries.empty()) {
        return species.entry_text;
    }
    for (const std::string& version : versions) {
        for (const auto& [name, text] : species.version_entries) {
            if (name == version) {
                return text;
            }
        }
    }
    const std::pair<std::string, SpanishText>* newest = nullptr;
    int newest_order = 0;
    for (const auto& entry : species.version_entries) {
        const int order = version_order(entry.first, groups).value_or(-1);
        if (newest == nullptr || order >= newest_order) {
            newest = &entry;
            newest_order = order;
        }
    }
    return newest->second;
}

std::optional<EncounterMap> places_in_game(const std::optional<EncounterMap>& places,
                                           const std::vector<std::string>& versions) {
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
    std::vector<EvolutionStage> result = stages;
    for (EvolutionStage& stage : result) {
        const std::vector<EvolutionCondition>* chosen = nullptr;
        std::optional<int> chosen_order;
        for (const auto& [group, conditions] : stage.game_conditions) {
            if (group == game) {
                chosen = &conditions;
                break;
            }
            const std::optional<int> order = version_group_order(group, groups);
            if (shown && order && *order < *shown && (!chosen_order || *order > *chosen_order)) {
                chosen = &conditions;
                chosen_order = order;
            }
        }
        if (chosen != nullptr) {
            stage.conditions = *chosen;
        }
    }
    return result;
}

}  // namespace velmoria
