#include "evolution.h"

#include "flavor_text.h"
#include "lookup.h"
#include "settings.h"
#include "text_rules.h"

#include <algorithm>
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

// The Pokémon names of the species' varieties, in the answer's order. The forms are an
// extra: a missing `varieties`, or one of another shape anywhere, gives none and never
// fails the entry text or the chain address.
std::vector<std::string> shape_varieties(JsonValue answer) {
    try {
        const std::optional<JsonValue> varieties = find_member(answer, "varieties");
        if (!varieties) {
            return {};
        }
        std::vector<std::string> names;
        for (const JsonValue variety : as_array(*varieties)) {
            names.emplace_back(as_text(member(member(variety, "pokemon"), "name")));
        }
        return names;
    } catch (const JsonShapeError&) {
        return {};
    }
}

// How a stage is reached, from the first entry of its `evolution_details`: the first
// rule that matches wins, so a level beats an item, and a trigger (always present in
// the service's answers) beats a minimum happiness.
std::string evolution_condition(JsonValue evolution_details) {
    const JsonArray all = as_array(evolution_details);
    if (all.begin() == all.end()) {
        return {};
    }
    const JsonValue first = *all.begin();
    const auto given = [first](std::string_view key) -> std::optional<JsonValue> {
        const std::optional<JsonValue> value = find_member(first, key);
        return value && !is_falsy(*value) ? value : std::nullopt;
    };
    if (const auto level = given("min_level")) {
        return "Lvl " + std::to_string(as_int(*level));
    }
    if (const auto item = given("item")) {
        return "Obj: " + std::string(as_text(member(*item, "name")));
    }
    if (const auto trigger = given("trigger")) {
        return std::string(as_text(member(*trigger, "name")));
    }
    if (given("min_happiness")) {
        return "Felicidad";
    }
    return {};
}

EvolutionStage shape_stage(JsonValue node) {
    const JsonValue species = member(node, "species");
    EvolutionStage stage;
    stage.id = last_path_segment(as_text(member(species, "url")));
    stage.details = evolution_condition(member(node, "evolution_details"));
    stage.name = capitalised(as_text(member(species, "name")));
    stage.sprite_url =
        SPRITE_BASE_URL + "PokeAPI/sprites/master/sprites/pokemon/" + stage.id + ".png";
    return stage;
}

}  // namespace

SpeciesInfo shape_species(JsonValue answer) {
    std::string entry_text =
        get_flavor_text_entry(find_member(answer, "flavor_text_entries"), "es");
    const JsonValue chain = member(answer, "evolution_chain");
    if (chain.is_null()) {
        throw JsonShapeError("evolution_chain is null");
    }
    const JsonValue chain_url = member(chain, "url");
    SpeciesInfo info;
    info.entry_text = std::move(entry_text);
    if (!chain_url.is_null()) {
        info.chain_url = as_text(chain_url);
    }
    info.varieties = shape_varieties(answer);
    return info;
}

std::vector<EvolutionStage> shape_evolution_chain(JsonValue answer) {
    // Depth-first pre-order with an explicit stack, so that no answer, however deeply
    // nested, can make this walk exhaust the call stack.
    struct Pending {
        JsonValue node;
        int depth;
        int parent;
    };
    std::vector<Pending> pending{{member(answer, "chain"), 1, -1}};
    std::vector<EvolutionStage> stages;
    while (!pending.empty()) {
        const auto [node, depth, parent] = pending.back();
        pending.pop_back();
        if (depth > MAX_EVOLUTION_DEPTH) {
            throw JsonShapeError("evolution chain nested deeper than " +
                                 std::to_string(MAX_EVOLUTION_DEPTH) + " stages");
        }
        stages.push_back(shape_stage(node));
        stages.back().parent = parent;
        const int index = static_cast<int>(stages.size()) - 1;
        // Pushed in reverse, so that the first child is walked next.
        const std::size_t first_child = pending.size();
        for (const JsonValue child : as_array(member(node, "evolves_to"))) {
            pending.push_back({child, depth + 1, index});
        }
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first_child), pending.end());
    }
    return stages;
}

SpeciesInfo fetch_species_info(const std::string& url) {
    return fetch_shaped<SpeciesInfo>(url, SPECIES_TIMEOUT_SECONDS, StatusRule::below_400,
                                     shape_species)
        .value_or(SpeciesInfo{});
}

std::vector<EvolutionStage> fetch_evolution_chain(const std::string& url) {
    // Any answer whose body is a usable chain counts, whatever its status.
    return fetch_shaped<std::vector<EvolutionStage>>(url, CHAIN_TIMEOUT_SECONDS,
                                                     StatusRule::any_status, shape_evolution_chain)
        .value_or(std::vector<EvolutionStage>{});
}

}  // namespace velmoria
