#include "pokemon_record.h"

#include "flavor_text.h"
#include "http_client.h"
#include "search_requests.h"
#include "settings.h"
#include "text_rules.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <exception>
#include <iostream>
#include <string_view>

namespace velmoria {
namespace {

constexpr int POKEMON_TIMEOUT_SECONDS = 8;

// Members of a Pokémon answer that are left out while it is parsed (their text is still
// checked): the bulk of a large answer is version groups and sprite sets nobody reads. A
// name may be listed only if shape_pokemon reads no member of that name anywhere in the
// answer, whatever its parent.
constexpr std::array<std::string_view, 25> UNREAD_POKEMON_MEMBERS = {
    // Top-level members (an order is also in every version-group detail).
    "base_experience", "cries", "forms", "game_indices", "height", "held_items", "is_default",
    "location_area_encounters", "order", "past_abilities", "past_stats", "past_types", "weight",
    // Inside stats, abilities, types and moves.
    "effort", "slot", "version_group",
    // Inside sprites, beside front_default.
    "back_default", "back_female", "back_shiny", "back_shiny_female", "front_female", "front_shiny",
    "front_shiny_female", "other", "versions"};

// A stat that occurs twice keeps the position of its first occurrence and the value
// of its last.
StatMap shape_stats(const json& stats) {
    StatMap result;
    for (const json& entry : as_array(stats)) {
        const std::string& key = as_text(member(member(entry, "stat"), "name"));
        const int value = as_int(member(entry, "base_stat"));
        const auto same_key = [&key](const auto& stat) { return stat.first == key; };
        if (const auto it = std::find_if(result.begin(), result.end(), same_key);
            it != result.end()) {
            it->second = value;
        } else {
            result.emplace_back(key, value);
        }
    }
    return result;
}

// Each move once, with the level of its first level-up detail in the answer's order
// (whatever version group that detail belongs to); moves never learned by level-up
// are left out. Sorted by level, equal levels in the answer's order.
std::vector<LevelUpMove> shape_level_up_moves(const json& moves) {
    std::vector<LevelUpMove> result;
    for (const json& entry : as_array(moves)) {
        for (const json& detail : as_array(member(entry, "version_group_details"))) {
            if (as_text(member(member(detail, "move_learn_method"), "name")) != "level-up") {
                continue;
            }
            const json& move = member(entry, "move");
            result.push_back(LevelUpMove{.name = as_text(member(move, "name")),
                                         .level = as_int(member(detail, "level_learned_at")),
                                         .url = as_text(member(move, "url"))});
            break;
        }
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const LevelUpMove& a, const LevelUpMove& b) { return a.level < b.level; });
    return result;
}

std::vector<AbilityInfo> shape_abilities(const json& abilities, const AbilityDescriber& describe) {
    std::vector<AbilityInfo> result;
    for (const json& entry : as_array(abilities)) {
        const json& ability = member(entry, "ability");
        std::string name = as_text(member(ability, "name"));
        const bool is_hidden = as_flag(member(entry, "is_hidden"));
        std::string description = describe(as_text(member(ability, "url")));
        result.push_back(AbilityInfo{.name = std::move(name),
                                     .is_hidden = is_hidden,
                                     .description = std::move(description)});
    }
    return result;
}

std::vector<std::string> shape_types(const json& types) {
    std::vector<std::string> result;
    for (const json& entry : as_array(types)) {
        result.push_back(as_text(member(member(entry, "type"), "name")));
    }
    return result;
}

std::optional<std::string> shape_sprite_url(const json& sprites) {
    const json& front = member(sprites, "front_default");
    if (front.is_null()) {
        return std::nullopt;
    }
    return as_text(front);
}

bool is_fixed_text(const std::string& text) {
    return text == NO_DESCRIPTION || text == DESCRIPTION_UNAVAILABLE;
}

void report_failure(std::string_view message) {
    std::cout << "Error data: " << message << std::endl;
}

}  // namespace

PokemonInfo shape_pokemon(const json& answer, const AbilityDescriber& describe) {
    // The members are read in this order on purpose: a broken `stats` or `moves`
    // fails before any ability request, a broken `species` only after all of them.
    StatMap stats = shape_stats(member(answer, "stats"));
    std::vector<LevelUpMove> moves = shape_level_up_moves(member(answer, "moves"));
    std::vector<AbilityInfo> abilities = shape_abilities(member(answer, "abilities"), describe);

    PokemonInfo record;
    record.name = capitalised(as_text(member(answer, "name")));
    record.id = as_int(member(answer, "id"));
    record.types = shape_types(member(answer, "types"));
    record.sprite_url = shape_sprite_url(member(answer, "sprites"));
    record.stats = std::move(stats);
    record.moves = std::move(moves);
    record.abilities_full = std::move(abilities);
    record.species_url = as_text(member(member(answer, "species"), "url"));
    return record;
}

PokemonInfo shape_pokemon_answer(std::string_view text, const AbilityDescriber& describe) {
    json answer = parse_json(text, UNREAD_POKEMON_MEMBERS);
    PokemonInfo record = shape_pokemon(answer, describe);
    // The largest answer there is: its tree is freed the faster way.
    release_json(answer);
    return record;
}

std::string select_ability_desc(const json& answer) {
    std::string text = get_flavor_text_entry(member_or_null(answer, "effect_entries"), "es");
    if (is_fixed_text(text)) {
        // Neither a Spanish nor an English effect: the flavour texts are the fallback.
        text = get_flavor_text_entry(member_or_null(answer, "flavor_text_entries"), "es");
    }
    return text;
}

std::string fetch_ability_desc(const std::string& url) {
    try {
        const HttpResponse response = http_get(url, ABILITY_TIMEOUT_SECONDS);
        ensure_success(response, url);
        return select_ability_desc(parse_json(response.body));
    } catch (const std::exception&) {
        return std::string(ABILITY_INFO_UNAVAILABLE);
    }
}

std::shared_ptr<const PokemonInfo> fetch_pokemon_data(std::string_view name_or_id) {
    try {
        const std::string query = normalised_query(name_or_id);
        if (query.empty()) {
            return nullptr;
        }
        if (const auto cached = CACHE.find(query); cached != CACHE.end()) {
            start_record_requests({}, cached->second.get());
            return cached->second;
        }
        const std::string url = POKEAPI_BASE_URL + "pokemon/" + encode_path_segment(query) + "/";
        const HttpResponse response = http_get(url, POKEMON_TIMEOUT_SECONDS);
        if (response.status == 404) {
            return nullptr;
        }
        ensure_success(response, url);
        // The answer is read whole before the first ability request, so that the
        // requests the search makes next can start now. The abilities are then
        // described in answer order as if while reading: a fault found later in the
        // answer still fails the record only after the abilities before it.
        std::vector<std::string> ability_urls;
        PokemonInfo record;
        std::exception_ptr shape_failure;
        try {
            record = shape_pokemon_answer(response.body, [&ability_urls](const std::string& at) {
                ability_urls.push_back(at);
                return std::string();
            });
        } catch (const std::exception&) {
            shape_failure = std::current_exception();
        }
        start_record_requests(ability_urls, shape_failure ? nullptr : &record);
        for (std::size_t i = 0; i < ability_urls.size(); ++i) {
            // Keeps the window painted during the look-ups; input dispatched here may
            // replace this search, which then stops here.
            QCoreApplication::processEvents();
            if (search_abandoned()) {
                return nullptr;
            }
            std::string description = fetch_ability_desc(ability_urls[i]);
            if (!shape_failure) {
                record.abilities_full[i].description = std::move(description);
            }
        }
        if (shape_failure) {
            std::rethrow_exception(shape_failure);
        }
        auto stored = std::make_shared<const PokemonInfo>(std::move(record));
        CACHE.insert_or_assign(query, stored);
        return stored;
    } catch (const std::exception& failure) {
        report_failure(failure.what());
    } catch (...) {
        // Only an event handler run at a pump could throw something else.
        report_failure("unknown failure");
    }
    return nullptr;
}

}  // namespace velmoria
