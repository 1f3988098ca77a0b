#include "evolution.h"

#include "flavor_text.h"
#include "http_client.h"
#include "settings.h"
#include "text_rules.h"

#include <utility>

namespace velmoria {
namespace {

// The last "/"-separated segment of `url` once every trailing "/" is removed.
std::string last_path_segment(std::string_view url) {
    while (url.ends_with('/')) {
        url.remove_suffix(1);
    }
    const auto slash = url.rfind('/');
    return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

// How a stage is reached, from the first entry of its `evolution_details`: the first
// rule that matches wins, so a level beats an item, and a trigger (always present in
// the service's answers) beats a minimum happiness.
std::string evolution_condition(const json& evolution_details) {
    const json& all = as_array(evolution_details);
    if (all.empty()) {
        return {};
    }
    const json& first = all.front();
    const auto given = [&first](std::string_view key) -> const json* {
        const json* value = find_member(first, key);
        return value != nullptr && !is_falsy(*value) ? value : nullptr;
    };
    if (const json* level = given("min_level")) {
        return "Lvl " + std::to_string(as_int(*level));
    }
    if (const json* item = given("item")) {
        return "Obj: " + as_text(member(*item, "name"));
    }
    if (const json* trigger = given("trigger")) {
        return as_text(member(*trigger, "name"));
    }
    if (given("min_happiness") != nullptr) {
        return "Felicidad";
    }
    return {};
}

EvolutionStage shape_stage(const json& node) {
    const json& species = member(node, "species");
    EvolutionStage stage;
    stage.id = last_path_segment(as_text(member(species, "url")));
    stage.details = evolution_condition(member(node, "evolution_details"));
    stage.name = capitalised(as_text(member(species, "name")));
    stage.sprite_url =
        SPRITE_BASE_URL + "PokeAPI/sprites/master/sprites/pokemon/" + stage.id + ".png";
    return stage;
}

}  // namespace

SpeciesInfo shape_species(const json& answer) {
    std::string entry_text =
        get_flavor_text_entry(member_or_null(answer, "flavor_text_entries"), "es");
    const json& chain = member(answer, "evolution_chain");
    if (chain.is_null()) {
        throw JsonShapeError("evolution_chain is null");
    }
    const json& chain_url = member(chain, "url");
    SpeciesInfo info;
    info.entry_text = std::move(entry_text);
    if (!chain_url.is_null()) {
        info.chain_url = as_text(chain_url);
    }
    return info;
}

std::vector<EvolutionStage> shape_evolution_chain(const json& answer) {
    // Depth-first pre-order with an explicit stack, so that no answer, however deeply
    // nested, can make this walk exhaust the call stack.
    struct Pending {
        const json* node;
        int depth;
        int parent;
    };
    std::vector<Pending> pending{{&member(answer, "chain"), 1, -1}};
    std::vector<EvolutionStage> stages;
    while (!pending.empty()) {
        const auto [node, depth, parent] = pending.back();
        pending.pop_back();
        if (depth > MAX_EVOLUTION_DEPTH) {
            throw JsonShapeError("evolution chain nested deeper than " +
                                 std::to_string(MAX_EVOLUTION_DEPTH) + " stages");
        }
        stages.push_back(shape_stage(*node));
        stages.back().parent = parent;
        const int index = static_cast<int>(stages.size()) - 1;
        const json& children = as_array(member(*node, "evolves_to"));
        // Pushed last to first, so that the first child is walked next.
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            pending.push_back({&*child, depth + 1, index});
        }
    }
    return stages;
}

SpeciesInfo fetch_species_info(const std::string& url) {
    try {
        const HttpResponse response = http_get(url, SPECIES_TIMEOUT_SECONDS);
        ensure_success(response, url);
        return shape_species(parse_json(response.body));
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<EvolutionStage> fetch_evolution_chain(const std::string& url) {
    try {
        // The status is not examined: any answer whose body is a usable chain counts.
        const HttpResponse response = http_get(url, CHAIN_TIMEOUT_SECONDS);
        return shape_evolution_chain(parse_json(response.body));
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace velmoria
