#include "service/evolution.h"

#include "service/evolution_conditions.h"
#include "service/flavor_text.h"
#include "service/lookup.h"
#include "service/text_rules.h"
#include "settings.h"

#include <algorithm>
#include <utility>

namespace velmoria {
namespace {

// The Pokémon names of the species' varieties, in the answer's order, into `info`
// with the default one. The forms are an extra: a missing `varieties`, or one of
// another shape anywhere, gives none and never fails the entry text or the chain
// address.
void shape_varieties(JsonValue answer, SpeciesInfo& info) {
    try {
        const std::optional<JsonValue> varieties = find_member(answer, "varieties");
        if (!varieties) {
            return;
        }
        std::vector<std::string> names;
        std::string default_variety;
        for (const JsonValue variety : as_array(*varieties)) {
            names.emplace_back(as_text(member(member(variety, "pokemon"), "name")));
            const std::optional<JsonValue> is_default = find_member(variety, "is_default");
            if (default_variety.empty() && is_default && is_default->is_bool() &&
                as_flag(*is_default)) {
                default_variety = names.back();
            }
        }
        info.varieties = std::move(names);
        info.default_variety = std::move(default_variety);
    } catch (const JsonShapeError&) {
        return;
    }
}

// A stage reached from the stage numbered `parent_id` (empty for the root). Its
// conditions never fail the chain; a missing `evolution_details` gives none.
EvolutionStage shape_stage(JsonValue node, std::string_view parent_id) {
    const JsonValue species = member(node, "species");
    EvolutionStage stage;
    stage.id = last_path_segment(as_text(member(species, "url")));
    try {
        if (const std::optional<JsonValue> details = find_member(node, "evolution_details")) {
            stage.conditions = shape_conditions(*details, stage.id, parent_id);
            stage.game_conditions = shape_game_conditions(*details, stage.id, parent_id);
        }
    } catch (const JsonShapeError&) {
        // Held twice: neither list can be trusted, and the stage is reached somehow.
    }
    stage.name = capitalised(as_text(member(species, "name")));
    stage.sprite_url =
        SPRITE_BASE_URL + "PokeAPI/sprites/master/sprites/pokemon/" + stage.id + ".png";
    return stage;
}

}  // namespace

SpeciesInfo shape_species(JsonValue answer) {
    SourcedText entry_text =
        sourced_flavor_texts(find_member(answer, "flavor_text_entries"), "version");
    const JsonValue chain = member(answer, "evolution_chain");
    if (chain.is_null()) {
        throw JsonShapeError("evolution_chain is null");
    }
    const JsonValue chain_url = member(chain, "url");
    SpeciesInfo info;
    info.entry_text = std::move(entry_text.text);
    info.entry_sources = std::move(entry_text.sources);
    info.version_entries = spanish_texts_by(find_member(answer, "flavor_text_entries"), "version");
    if (!chain_url.is_null()) {
        info.chain_url = as_text(chain_url);
    }
    shape_varieties(answer, info);
    info.local_name = names_of(answer);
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
        stages.push_back(shape_stage(
            node, parent >= 0 ? std::string_view(stages[static_cast<std::size_t>(parent)].id)
                              : std::string_view()));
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

SpeciesInfo species_in(const std::optional<HttpResponse>& answer) {
    return read_answer<SpeciesInfo>(answer, StatusRule::below_400, shape_species)
        .value_or(SpeciesInfo{});
}

std::vector<EvolutionStage> chain_in(const std::optional<HttpResponse>& answer) {
    // Any answer whose body is a usable chain counts, whatever its status.
    return read_answer<std::vector<EvolutionStage>>(answer, StatusRule::any_status,
                                                    shape_evolution_chain)
        .value_or(std::vector<EvolutionStage>{});
}

SpeciesInfo fetch_species_info(const std::string& url) {
    return species_in(answer_or_none(url, SPECIES_TIMEOUT_SECONDS));
}

std::vector<EvolutionStage> fetch_evolution_chain(const std::string& url) {
    return chain_in(answer_or_none(url, CHAIN_TIMEOUT_SECONDS));
}

}  // namespace velmoria
