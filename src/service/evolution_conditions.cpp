#include "service/evolution_conditions.h"

#include "service/text_rules.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace velmoria {
namespace {

// The version groups in the order the games came out (the service's `order`), so that
// the two Japanese-only groups, numbered last, count as the oldest. A group missing here
// is newer than all of them, and one with no group at all older.
constexpr std::array<std::string_view, 32> VERSION_GROUPS = {
    "red-green-japan",
    "blue-japan",
    "red-blue",
    "yellow",
    "gold-silver",
    "crystal",
    "ruby-sapphire",
    "emerald",
    "colosseum",
    "xd",
    "firered-leafgreen",
    "diamond-pearl",
    "platinum",
    "heartgold-soulsilver",
    "black-white",
    "black-2-white-2",
    "x-y",
    "omega-ruby-alpha-sapphire",
    "sun-moon",
    "ultra-sun-ultra-moon",
    "lets-go-pikachu-lets-go-eevee",
    "sword-shield",
    "the-isle-of-armor",
    "the-crown-tundra",
    "brilliant-diamond-shining-pearl",
    "legends-arceus",
    "scarlet-violet",
    "the-teal-mask",
    "the-indigo-disk",
    "legends-za",
    "mega-dimension",
    "champions",
};

// The member `key` of `entry` when it is present with a value that is not null, false,
// zero or empty; nothing otherwise, also when `entry` holds it twice.
std::optional<JsonValue> given(JsonValue entry, std::string_view key) {
    try {
        const std::optional<JsonValue> value = find_member(entry, key);
        return value && !is_falsy(*value) ? value : std::nullopt;
    } catch (const JsonShapeError&) {
        return std::nullopt;
    }
}

std::optional<int> number(JsonValue entry, std::string_view key) {
    try {
        const std::optional<JsonValue> value = given(entry, key);
        return value ? std::optional<int>(as_int(*value)) : std::nullopt;
    } catch (const JsonShapeError&) {
        return std::nullopt;
    }
}

std::string text(JsonValue entry, std::string_view key) {
    const std::optional<JsonValue> value = given(entry, key);
    return value && value->is_string() ? std::string(as_text(*value)) : std::string();
}

bool flag(JsonValue entry, std::string_view key) {
    const std::optional<JsonValue> value = given(entry, key);
    return value && value->is_bool() && as_flag(*value);
}

// A named resource: its `name` (required) and `url` (optional).
std::optional<ServiceRef> reference(JsonValue entry, std::string_view key) {
    const std::optional<JsonValue> value = given(entry, key);
    if (!value || !value->is_object()) {
        return std::nullopt;
    }
    const std::string name = text(*value, "name");
    if (name.empty()) {
        return std::nullopt;
    }
    return ServiceRef{name, text(*value, "url")};
}

std::string reference_name(JsonValue entry, std::string_view key) {
    const std::optional<ServiceRef> ref = reference(entry, key);
    return ref ? ref->name : std::string();
}

// Whether the form named by `key` is another than the species `species_id`'s default
// one: a default form has the species' number, another form a number of its own.
bool other_form(JsonValue entry, std::string_view key, std::string_view species_id) {
    const std::optional<ServiceRef> form = reference(entry, key);
    return form && !form->url.empty() && last_path_segment(form->url) != species_id;
}

int version_group_rank(JsonValue entry) {
    const std::string group = reference_name(entry, "version_group");
    if (group.empty()) {
        return -1;
    }
    const auto* found = std::find(VERSION_GROUPS.begin(), VERSION_GROUPS.end(), group);
    return static_cast<int>(found - VERSION_GROUPS.begin());
}

// Relative stats are meaningful at zero, so they are read whenever present.
std::optional<int> relative_stats(JsonValue entry) {
    try {
        const std::optional<JsonValue> value = find_member(entry, "relative_physical_stats");
        return value && !value->is_null() ? std::optional<int>(as_int(*value)) : std::nullopt;
    } catch (const JsonShapeError&) {
        return std::nullopt;
    }
}

EvolutionCondition read_condition(JsonValue entry) {
    EvolutionCondition condition;
    condition.trigger = reference_name(entry, "trigger");
    condition.min_level = number(entry, "min_level");
    condition.min_happiness = number(entry, "min_happiness");
    condition.min_affection = number(entry, "min_affection");
    condition.min_beauty = number(entry, "min_beauty");
    condition.min_damage_taken = number(entry, "min_damage_taken");
    condition.min_move_count = number(entry, "min_move_count");
    condition.min_steps = number(entry, "min_steps");
    condition.gender = number(entry, "gender");
    condition.relative_physical_stats = relative_stats(entry);
    condition.item = reference(entry, "item");
    condition.held_item = reference(entry, "held_item");
    condition.known_move = reference(entry, "known_move");
    condition.used_move = reference(entry, "used_move");
    condition.location = reference(entry, "location");
    condition.known_move_type = reference_name(entry, "known_move_type");
    condition.party_type = reference_name(entry, "party_type");
    condition.party_species = reference_name(entry, "party_species");
    condition.trade_species = reference_name(entry, "trade_species");
    condition.region = reference_name(entry, "region");
    condition.time_of_day = text(entry, "time_of_day");
    condition.near_special_rock = flag(entry, "near_special_rock");
    condition.needs_overworld_rain = flag(entry, "needs_overworld_rain");
    condition.turn_upside_down = flag(entry, "turn_upside_down");
    condition.needs_multiplayer = flag(entry, "needs_multiplayer");
    return condition;
}

// The entries of the stage's own form: one whose `evolved_form` is another form is left
// out, and so is one whose `base_form` is another form of the parent, unless only such
// entries remain.
std::vector<JsonValue> own_entries(JsonValue evolution_details, std::string_view stage_id,
                                   std::string_view parent_id) {
    if (!evolution_details.is_array()) {
        return {};
    }
    std::vector<JsonValue> own;
    std::vector<JsonValue> from_other_base;
    for (const JsonValue entry : as_array(evolution_details)) {
        if (!entry.is_object() || other_form(entry, "evolved_form", stage_id)) {
            continue;
        }
        (other_form(entry, "base_form", parent_id) ? from_other_base : own).push_back(entry);
    }
    return own.empty() ? from_other_base : own;
}

}  // namespace

std::vector<EvolutionCondition> shape_conditions(JsonValue evolution_details,
                                                 std::string_view stage_id,
                                                 std::string_view parent_id) {
    const std::vector<JsonValue> entries = own_entries(evolution_details, stage_id, parent_id);
    int newest = -2;
    for (const JsonValue entry : entries) {
        newest = std::max(newest, version_group_rank(entry));
    }
    std::vector<EvolutionCondition> conditions;
    for (const JsonValue entry : entries) {
        if (version_group_rank(entry) == newest) {
            conditions.push_back(read_condition(entry));
        }
    }
    return conditions;
}

GameConditions shape_game_conditions(JsonValue evolution_details, std::string_view stage_id,
                                     std::string_view parent_id) {
    GameConditions by_game;
    for (const JsonValue entry : own_entries(evolution_details, stage_id, parent_id)) {
        const std::string group = reference_name(entry, "version_group");
        if (group.empty()) {
            continue;
        }
        auto found = std::find_if(by_game.begin(), by_game.end(),
                                  [&group](const auto& known) { return known.first == group; });
        if (found == by_game.end()) {
            found = by_game.emplace(by_game.end(), group, std::vector<EvolutionCondition>{});
        }
        found->second.push_back(read_condition(entry));
    }
    return by_game;
}

std::vector<std::string> condition_name_urls(const std::vector<EvolutionStage>& stages) {
    std::vector<std::string> urls;
    const auto add = [&urls](const std::optional<ServiceRef>& ref) {
        if (ref && !ref->url.empty() &&
            std::find(urls.begin(), urls.end(), ref->url) == urls.end()) {
            urls.push_back(ref->url);
        }
    };
    for (const EvolutionStage& stage : stages) {
        for (const EvolutionCondition& condition : stage.conditions) {
            add(condition.item);
            add(condition.held_item);
            add(condition.location);
            add(condition.known_move);
            add(condition.used_move);
        }
    }
    return urls;
}

}  // namespace velmoria
