/*
 * Reads the past types, stats and abilities of an answer into plain records, skipping what does
 * not have the expected shape. The three shaping functions go the same way: lenient_list() finds
 * the list, entry_generation() dates each entry, and a JsonShapeError thrown inside an entry is
 * caught there, so the other entries are still read. Types and stats drop an entry whole for one
 * bad part, while abilities drop only the bad slot. described_abilities() later walks the finished
 * record in the order in which the abilities were described.
 */
#include "service/past_generations.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <utility>

namespace velmoria {
namespace {

// Generation numbers as the service writes them, up to 39: enough for any that comes.
std::string roman_numeral(int number) {
    // Tens and ones are looked up apart and joined: 24 gives "xx" and "iv", so "xxiv". at() throws
    // for 40 and above, so LAST_NAMED_GENERATION may not grow without more entries in TENS.
    static constexpr std::array<std::string_view, 4> TENS = {"", "x", "xx", "xxx"};
    static constexpr std::array<std::string_view, 10> ONES = {"",  "i",  "ii",  "iii",  "iv",
                                                              "v", "vi", "vii", "viii", "ix"};
    return std::string(TENS.at(number / 10)) + std::string(ONES.at(number % 10));
}

constexpr int LAST_NAMED_GENERATION = 39;

// The entry's generation; throws JsonShapeError when it has none that is known.
int entry_generation(JsonValue entry) {
    const std::optional<int> number =
        generation_number(as_text(member(member(entry, "generation"), "name")));
    // The callers catch this and leave the entry out, since its contents mean nothing without the
    // generation they held for.
    if (!number) {
        throw JsonShapeError("unknown generation");
    }
    return *number;
}

// The list `key` of the answer, or nothing when it is missing, repeated or no list.
std::optional<JsonArray> lenient_list(JsonValue answer, std::string_view key) {
    try {
        const std::optional<JsonValue> list = find_member(answer, key);
        if (list && list->is_array()) {
            return as_array(*list);
        }
    } catch (const JsonShapeError&) {
        // A repeated member says nothing that could be trusted.
    }
    return std::nullopt;
}

// One slot of a `past_abilities` entry, still without its description, and the address
// that describes its ability (empty for none); throws JsonShapeError when it can't be
// read whole.
std::pair<PastAbilitySlot, std::string> read_slot(JsonValue item) {
    PastAbilitySlot slot{ability_slot(item), std::nullopt};
    // ability_slot() turns a missing or odd slot into 0. Without a number the slot could not be
    // told from others, and two such slots would pass for repeats of each other.
    if (slot.slot == 0) {
        throw JsonShapeError("ability slot without a number");
    }
    const JsonValue ability = member(item, "ability");
    // A null ability is a valid answer: the slot is kept with its number and no ability, and the
    // empty address is never passed to `describe`.
    if (ability.is_null()) {
        return {std::move(slot), {}};
    }
    slot.ability = AbilityInfo{.name = std::string(as_text(member(ability, "name"))),
                               .is_hidden = as_flag(member(item, "is_hidden")),
                               .description = {},
                               .local_name = {},
                               .slot = slot.slot,
                               .description_sources = {}};
    return {std::move(slot), std::string(as_text(member(ability, "url")))};
}

}  // namespace

std::optional<int> generation_number(std::string_view name) {
    constexpr std::string_view PREFIX = "generation-";
    if (!name.starts_with(PREFIX)) {
        return std::nullopt;
    }
    // Only the one usual spelling of each number: "iiii" or "vx" name no generation.
    const std::string_view numeral = name.substr(PREFIX.size());
    // Each number's numeral is compared with the text, so no numeral is ever parsed:
    // "generation-ix" matches at 9. Starting at 1 matters, as 0 would give an empty numeral and
    // make a bare "generation-" a match.
    for (int number = 1; number <= LAST_NAMED_GENERATION; ++number) {
        if (roman_numeral(number) == numeral) {
            return number;
        }
    }
    return std::nullopt;
}

int ability_slot(JsonValue entry) {
    try {
        const std::optional<JsonValue> slot = find_member(entry, "slot");
        if (slot) {
            // A negative slot becomes 0 and so counts as none.
            return std::max(as_int(*slot), 0);
        }
    } catch (const JsonShapeError&) {
        // A slot of another shape is as good as none.
    }
    return 0;
}

std::vector<PastTypes> shape_past_types(JsonValue answer) {
    std::vector<PastTypes> result;
    const std::optional<JsonArray> entries = lenient_list(answer, "past_types");
    if (!entries) {
        return result;
    }
    for (const JsonValue entry : *entries) {
        try {
            // Built aside and added only once every type has been read. A throw halfway, say at
            // the second of two types, discards the first with it, so a half-read entry never
            // passes for a Pokémon of one type.
            PastTypes past{entry_generation(entry), {}};
            for (const JsonValue type : as_array(member(entry, "types"))) {
                past.types.emplace_back(as_text(member(member(type, "type"), "name")));
                if (past.types.back().empty()) {
                    throw JsonShapeError("type without a name");
                }
            }
            if (!past.types.empty()) {
                result.push_back(std::move(past));
            }
        } catch (const JsonShapeError&) {
            // Left out: the next entry, or today's types, hold instead.
        }
    }
    return result;
}

std::vector<PastStats> shape_past_stats(JsonValue answer) {
    std::vector<PastStats> result;
    const std::optional<JsonArray> entries = lenient_list(answer, "past_stats");
    if (!entries) {
        return result;
    }
    for (const JsonValue entry : *entries) {
        try {
            PastStats past{entry_generation(entry), {}};
            for (const JsonValue stat : as_array(member(entry, "stats"))) {
                const std::string_view name = as_text(member(member(stat, "stat"), "name"));
                const int value = as_int(member(stat, "base_stat"));
                if (name.empty()) {
                    throw JsonShapeError("stat without a name");
                }
                // A linear search keeps the order of the answer, which a map would not. Read in
                // turn, hp 50, attack 60 and hp 70 end as hp 70, attack 60.
                const auto same = std::find_if(past.stats.begin(), past.stats.end(),
                                               [name](const auto& s) { return s.first == name; });
                if (same != past.stats.end()) {
                    same->second = value;
                } else {
                    past.stats.emplace_back(name, value);
                }
            }
            if (!past.stats.empty()) {
                result.push_back(std::move(past));
            }
        } catch (const JsonShapeError&) {
            // Left out: the next entry, or today's stats, hold instead.
        }
    }
    return result;
}

// Two separate try blocks set what is lost: a fault in the generation or the list drops the entry,
// a fault in one item only that slot. `describe` is called outside both, so whatever it throws
// reaches the caller.
std::vector<PastAbilities> shape_past_abilities(JsonValue answer,
                                                const AbilityDescriber& describe) {
    std::vector<PastAbilities> result;
    const std::optional<JsonArray> entries = lenient_list(answer, "past_abilities");
    if (!entries) {
        return result;
    }
    for (const JsonValue entry : *entries) {
        PastAbilities past;
        std::optional<JsonArray> items;
        try {
            past.generation = entry_generation(entry);
            items = as_array(member(entry, "abilities"));
        } catch (const JsonShapeError&) {
            continue;
        }
        for (const JsonValue item : *items) {
            PastAbilitySlot slot;
            std::string url;
            try {
                std::tie(slot, url) = read_slot(item);
            } catch (const JsonShapeError&) {
                continue;
            }
            // Checked before `describe` is called, so a repeated slot costs no description. The
            // first one holds even when its ability is null: a later ability with the same slot
            // number is then left out.
            const bool repeated =
                std::any_of(past.abilities.begin(), past.abilities.end(),
                            [&slot](const PastAbilitySlot& s) { return s.slot == slot.slot; });
            if (repeated) {
                continue;
            }
            if (slot.ability) {
                // The address lives only in this loop and is not stored in the record, so the
                // description has to be asked for here.
                AbilityText text = describe(url);
                slot.ability->description = std::move(text.description);
                slot.ability->local_name = std::move(text.local_name);
                slot.ability->description_sources = std::move(text.description_sources);
            }
            past.abilities.push_back(std::move(slot));
        }
        if (!past.abilities.empty()) {
            result.push_back(std::move(past));
        }
    }
    return result;
}

// The pointers lead into `record` itself and stop being valid once its ability lists grow or
// shrink or the record is gone. Null past abilities are passed over, as they were never described,
// which keeps this order in step with the calls of `describe`.
std::vector<AbilityInfo*> described_abilities(PokemonInfo& record) {
    std::vector<AbilityInfo*> result;
    for (AbilityInfo& ability : record.abilities_full) {
        result.push_back(&ability);
    }
    for (PastAbilities& past : record.past_abilities) {
        for (PastAbilitySlot& slot : past.abilities) {
            if (slot.ability) {
                result.push_back(&*slot.ability);
            }
        }
    }
    return result;
}

}  // namespace velmoria
