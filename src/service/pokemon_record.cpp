/*
 * Builds a Pokémon record from the service's JSON and keeps it in CACHE. fetch_pokemon_data
 * normalises the query, looks in CACHE, asks for the Pokémon (or, after a 404, its species'
 * default variety) and then takes three steps: draft_record reads the answer and collects the
 * ability addresses, fetch_ability_text asks for each, and finished_record puts the texts in.
 * Texts and abilities are matched by position alone, so shaping must call the describer in the
 * order that described_abilities returns. Shaping throws on a broken answer; draft_record holds
 * that failure until finished_record rethrows it.
 */
#include "service/pokemon_record.h"

#include "net/http_client.h"
#include "net/request_timeouts.h"
#include "service/cry_sound.h"
#include "service/flavor_text.h"
#include "service/lookup.h"
#include "service/past_generations.h"
#include "service/picture_addresses.h"
#include "service/text_rules.h"
#include "settings.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <limits>
#include <string_view>
#include <vector>

namespace velmoria {
namespace {

// A stat that occurs twice keeps the position of its first occurrence and the value
// of its last.
StatMap shape_stats(JsonValue stats) {
    // Held as a vector of pairs and searched one by one, since a sorted map would lose the
    // answer's order.
    StatMap result;
    for (const JsonValue entry : as_array(stats)) {
        const std::string_view key = as_text(member(member(entry, "stat"), "name"));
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
std::vector<LevelUpMove> shape_level_up_moves(JsonValue moves) {
    std::vector<LevelUpMove> result;
    for (const JsonValue entry : as_array(moves)) {
        for (const JsonValue detail : as_array(member(entry, "version_group_details"))) {
            if (as_text(member(member(detail, "move_learn_method"), "name")) != "level-up") {
                continue;
            }
            const JsonValue move = member(entry, "move");
            result.push_back(LevelUpMove{.name = std::string(as_text(member(move, "name"))),
                                         .level = as_int(member(detail, "level_learned_at")),
                                         .url = std::string(as_text(member(move, "url")))});
            // Ends at the first level-up detail: with the details machine 0, level-up 7, level-up
            // 1, the move is kept once, at level 7. Without this it would be listed once for each
            // level-up detail.
            break;
        }
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const LevelUpMove& a, const LevelUpMove& b) { return a.level < b.level; });
    return result;
}

// The position of `name` in `names`, added at the end when new.
template <typename Index>
Index position_of(std::vector<std::string>& names, std::string_view name) {
    const auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) {
        return static_cast<Index>(found - names.begin());
    }
    // The new name's position is the current size, so that size must fit Index: with std::uint8_t,
    // 255 names still allow position 255, while 256 names throw. Without the check the cast would
    // wrap to 0 and point at another name.
    if (names.size() > std::numeric_limits<Index>::max()) {
        throw JsonShapeError("too many version groups or learn methods");
    }
    names.emplace_back(name);
    return static_cast<Index>(names.size() - 1);
}

// Each way stores positions in two name lists that all the moves share and that grow as new names
// occur. Groups met as "red-blue", "yellow", "red-blue" give a list of two names and the positions
// 0, 1, 0. Reordering or trimming a list afterwards would make the stored positions point at the
// wrong names.
Learnset shape_learnset(JsonValue moves) {
    Learnset result;
    for (const JsonValue entry : as_array(moves)) {
        const JsonValue move = member(entry, "move");
        LearnedMove learned{.name = std::string(as_text(member(move, "name"))),
                            .url = std::string(as_text(member(move, "url"))),
                            .ways = {}};
        for (const JsonValue detail : as_array(member(entry, "version_group_details"))) {
            // A way in no game belongs to none shown.
            if (!find_member(detail, "version_group")) {
                continue;
            }
            // Read as an int and clamped before it is narrowed: 300 becomes 255, where a bare cast
            // would give 44, and -1 becomes 0.
            const int level = as_int(member(detail, "level_learned_at"));
            learned.ways.push_back(MoveLearning{
                .version_group = position_of<std::uint16_t>(
                    result.version_groups,
                    as_text(member(member(detail, "version_group"), "name"))),
                .method = position_of<std::uint8_t>(
                    result.methods, as_text(member(member(detail, "move_learn_method"), "name"))),
                .level = static_cast<std::uint8_t>(std::clamp(level, 0, 255))});
        }
        // A move whose details were all skipped is still added, with no ways.
        result.moves.push_back(std::move(learned));
    }
    return result;
}

// The name, the hidden flag and the address are read before `describe` runs, so an ability broken
// in one of them fails before its text is asked for. An exception from `describe` is not caught
// here and ends the whole list.
std::vector<AbilityInfo> shape_abilities(JsonValue abilities, const AbilityDescriber& describe) {
    std::vector<AbilityInfo> result;
    for (const JsonValue entry : as_array(abilities)) {
        const JsonValue ability = member(entry, "ability");
        std::string name(as_text(member(ability, "name")));
        const bool is_hidden = as_flag(member(entry, "is_hidden"));
        AbilityText text = describe(std::string(as_text(member(ability, "url"))));
        result.push_back(AbilityInfo{.name = std::move(name),
                                     .is_hidden = is_hidden,
                                     .description = std::move(text.description),
                                     .local_name = std::move(text.local_name),
                                     .slot = ability_slot(entry),
                                     .description_sources = std::move(text.description_sources)});
    }
    return result;
}

std::vector<std::string> shape_types(JsonValue types) {
    std::vector<std::string> result;
    for (const JsonValue entry : as_array(types)) {
        result.emplace_back(as_text(member(member(entry, "type"), "name")));
    }
    return result;
}

// A null picture is a normal answer and means there is none; a missing `front_default` throws
// instead and fails the record.
std::optional<std::string> shape_sprite_url(JsonValue sprites) {
    const JsonValue front = member(sprites, "front_default");
    if (front.is_null()) {
        return std::nullopt;
    }
    return std::string(as_text(front));
}

// These two texts stand for "nothing found"; comparing with them is how ability_description knows
// to go on to its next try.
bool is_fixed_text(const std::string& text) {
    return text == NO_DESCRIPTION || text == DESCRIPTION_UNAVAILABLE;
}

// Makes up to four tries and returns the first real text. With only an English effect and a
// Spanish flavour text, the loop passes over the effects and returns the flavour text, so the
// English effect is not reached.
ChosenText ability_description(JsonValue answer, SpanishVariant variant) {
    const std::optional<JsonValue> effects = find_member(answer, "effect_entries");
    const std::optional<JsonValue> flavours = find_member(answer, "flavor_text_entries");
    const auto languages = languages_for(variant);
    // A Spanish text from either list before an English one: the effects are written
    // in few languages, the flavour texts in Spanish too.
    for (const std::optional<JsonValue>& entries : {effects, flavours}) {
        ChosenText chosen =
            choose_entry_text(entries, {languages[0], languages[1]}, "version_group");
        if (!is_fixed_text(chosen.text)) {
            return chosen;
        }
    }
    ChosenText chosen = choose_entry_text(effects, {"en"}, "version_group");
    if (!is_fixed_text(chosen.text)) {
        return chosen;
    }
    // The last try is returned unchecked, so a fixed text from it becomes the description.
    return choose_entry_text(flavours, {"en"}, "version_group");
}

// The Pokémon name of the species' default variety (the one with `is_default`).
std::string shape_default_variety(JsonValue species) {
    // The first variety flagged as default wins. Its name goes through normalised_query, as the
    // typed query did, so that fetch_pokemon_data can compare the two.
    for (const JsonValue variety : as_array(member(species, "varieties"))) {
        if (as_flag(member(variety, "is_default"))) {
            return normalised_query(as_text(member(member(variety, "pokemon"), "name")));
        }
    }
    throw JsonShapeError("no default variety");
}

void report_failure(std::string_view message) {
    std::cout << "Error data: " << message << std::endl;
}

}  // namespace

PokemonInfo shape_pokemon(JsonValue answer, const AbilityDescriber& describe) {
    // The members are read in this order on purpose: a broken `stats` or `moves`
    // fails before any ability request, a broken `species` only after all of them.
    StatMap stats = shape_stats(member(answer, "stats"));
    std::vector<LevelUpMove> moves = shape_level_up_moves(member(answer, "moves"));
    // The same `moves` are walked a second time because the level-up list drops the other methods
    // and keeps only one level for each move.
    Learnset learnset = shape_learnset(member(answer, "moves"));
    std::vector<AbilityInfo> abilities = shape_abilities(member(answer, "abilities"), describe);
    // Comes after today's abilities, so the describer gets their addresses first; finished_record
    // relies on that order.
    std::vector<PastAbilities> past_abilities = shape_past_abilities(answer, describe);

    PokemonInfo record;
    record.name = capitalised(as_text(member(answer, "name")));
    record.id = as_int(member(answer, "id"));
    record.types = shape_types(member(answer, "types"));
    record.sprite_url = shape_sprite_url(member(answer, "sprites"));
    record.artwork_urls = shape_picture_urls(member(answer, "sprites"), false);
    record.shiny_picture_urls = shape_picture_urls(member(answer, "sprites"), true);
    record.cry_url = shape_cry_url(answer);
    record.stats = std::move(stats);
    record.moves = std::move(moves);
    record.abilities_full = std::move(abilities);
    record.species_url = as_text(member(member(answer, "species"), "url"));
    record.past_types = shape_past_types(answer);
    record.past_abilities = std::move(past_abilities);
    record.past_stats = shape_past_stats(answer);
    record.learnset = std::move(learnset);
    return record;
}

// The document is a named local so that it outlives the shaping that reads from its root.
PokemonInfo shape_pokemon_answer(std::string_view text, const AbilityDescriber& describe) {
    const JsonDocument answer(text);
    return shape_pokemon(answer.root(), describe);
}

// The description is chosen once for each variant because their languages differ, so the two may
// come from different entries and each carries its own source. The braces follow the field order
// of AbilityText, with Spain first in both pairs.
AbilityText select_ability_text(JsonValue answer) {
    ChosenText spain = ability_description(answer, SpanishVariant::spain);
    ChosenText latin_america = ability_description(answer, SpanishVariant::latin_america);
    return {names_of(answer),
            {std::move(spain.text), std::move(latin_america.text)},
            {std::move(spain.source), std::move(latin_america.source)}};
}

// An empty result from read_answer, whatever its cause, becomes the fixed text, so one unreadable
// ability does not cost the whole record.
AbilityText ability_text_in(const std::optional<HttpResponse>& answer) {
    return read_answer<AbilityText>(answer, StatusRule::below_400, select_ability_text)
        .value_or(AbilityText{{}, std::string(ABILITY_INFO_UNAVAILABLE), {}});
}

AbilityText fetch_ability_text(const std::string& url) {
    return ability_text_in(answer_or_none(url, ABILITY_TIMEOUT_SECONDS));
}

// The query can be typed text, so it is encoded before it joins the path.
std::string pokemon_url(const std::string& query) {
    return POKEAPI_BASE_URL + "pokemon/" + encode_path_segment(query) + "/";
}

std::string species_query_url(const std::string& query) {
    return POKEAPI_BASE_URL + "pokemon-species/" + encode_path_segment(query) + "/";
}

std::optional<std::string> default_variety_in(const std::optional<HttpResponse>& answer) {
    return read_answer<std::string>(answer, StatusRule::below_400, shape_default_variety);
}

RecordDraft draft_record(const HttpResponse& answer, const std::string& url) {
    RecordDraft draft;
    try {
        ensure_success(answer, url);
        // The answer is read whole before any ability is described; the abilities are
        // then described in answer order as if while reading, so that a fault found
        // later in the answer fails the record only after the abilities before it.
        draft.record = shape_pokemon_answer(answer.body, [&draft](const std::string& at) {
            // Only notes the address and returns a blank text, so shaping reaches the end without
            // a request. An address used by two abilities is noted twice, which keeps one entry
            // for each ability.
            draft.ability_urls.push_back(at);
            return AbilityText{};
        });
    } catch (const std::exception&) {
        // The assignment to `draft.record` did not take place, so the record stays blank, while
        // addresses noted before the throw remain. For a status such as 500, ensure_success throws
        // first and there are no addresses.
        draft.failure = std::current_exception();
    }
    return draft;
}

PokemonInfo finished_record(RecordDraft draft, std::vector<AbilityText> texts) {
    // Comes before the record is touched: after a failure it is blank and has no abilities to take
    // the texts.
    if (draft.failure) {
        std::rethrow_exception(draft.failure);
    }
    // One for each address, in the same order, as the whole record was read.
    const std::vector<AbilityInfo*> described = described_abilities(draft.record);
    // Both lengths bound the loop: with 3 abilities and 2 texts the third ability keeps its blank
    // text, and surplus texts are dropped.
    for (std::size_t i = 0; i < described.size() && i < texts.size(); ++i) {
        described[i]->description = std::move(texts[i].description);
        described[i]->local_name = std::move(texts[i].local_name);
        described[i]->description_sources = std::move(texts[i].description_sources);
    }
    // The pointers in `described` lead into `draft.record`, so the record may be moved only after
    // the loop. A member is not moved implicitly on return; without std::move it would be copied.
    return std::move(draft.record);
}

// One try block covers the whole look-up, so a throw from http_get or finished_record ends as a
// printed message and null. An empty query or an unknown name returns null without a message.
std::shared_ptr<const PokemonInfo> fetch_pokemon_data(std::string_view name_or_id) {
    try {
        const std::string query = normalised_query(name_or_id);
        if (query.empty()) {
            return nullptr;
        }
        if (const auto cached = CACHE.find(query); cached != CACHE.end()) {
            return cached->second;
        }
        std::string url = pokemon_url(query);
        HttpResponse response = http_get(url, POKEMON_TIMEOUT_SECONDS);
        if (response.status == 404) {
            // Perhaps a species name: its default variety is the Pokémon meant.
            const std::optional<std::string> variety = default_variety_in(
                answer_or_none(species_query_url(query), POKEMON_TIMEOUT_SECONDS));
            // Asking for the same name again would only repeat the request that gave the 404.
            if (!variety || *variety == query) {
                return nullptr;
            }
            // The address is replaced along with the response, so that a failure in draft_record
            // names the one really asked.
            url = pokemon_url(*variety);
            response = http_get(url, POKEMON_TIMEOUT_SECONDS);
            if (response.status == 404) {
                return nullptr;
            }
        }
        RecordDraft draft = draft_record(response, url);
        std::vector<AbilityText> texts;
        // Runs even when the draft holds a failure, which finished_record rethrows only after
        // these requests. They go one at a time, each waiting for its answer.
        for (const std::string& ability : draft.ability_urls) {
            texts.push_back(fetch_ability_text(ability));
        }
        auto stored = std::make_shared<const PokemonInfo>(
            finished_record(std::move(draft), std::move(texts)));
        // Stored under the query, not the variety: "deoxys" resolved to "deoxys-normal" fills only
        // the key "deoxys". This line is reached only when nothing threw, so a failure leaves
        // CACHE as it was.
        CACHE.insert_or_assign(query, stored);
        return stored;
    } catch (const std::exception& failure) {
        report_failure(failure.what());
    } catch (...) {
        report_failure("unknown failure");
    }
    return nullptr;
}

}  // namespace velmoria
