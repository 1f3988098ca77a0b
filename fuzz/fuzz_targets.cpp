// libFuzzer entry points for every function that shapes the service's JSON, for the
// names cache reader and for the JSON parser. Each fuzz program links this file with
// the definition of VELMORIA_FUZZ_TARGET_NAME that picks its target; a failure is
// anything but a clean result or a std::exception, and for the parser any disagreement
// with nlohmann's parser.
#include "encounters.h"
#include "evolution.h"
#include "flavor_text.h"
#include "json_parser.h"
#include "json_reading.h"
#include "move_details.h"
#include "pokemon_list.h"
#include "pokemon_record.h"
#include "type_members.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Defined by each fuzz program (see CMakeLists.txt).
extern const char* const VELMORIA_FUZZ_TARGET_NAME;

namespace {

using namespace velmoria;

// Names left out in the second parse of each input: short ones that mutations hit often.
constexpr std::array<std::string_view, 4> SKIPPED = {"", "a", "order", "\xC3\xA9"};

// The same tree: the same kind of value at every place (unsigned, signed and floating
// numbers told apart), equal strings and numbers, floating ones equal bit for bit.
bool same_tree(const json& ours, const json& theirs) {
    if (ours.type() != theirs.type() || ours.size() != theirs.size()) {
        return false;
    }
    switch (ours.type()) {
        case json::value_t::object:
            for (auto a = ours.begin(), b = theirs.begin(); a != ours.end(); ++a, ++b) {
                if (a.key() != b.key() || !same_tree(a.value(), b.value())) {
                    return false;
                }
            }
            return true;
        case json::value_t::array:
            for (std::size_t i = 0; i < ours.size(); ++i) {
                if (!same_tree(ours[i], theirs[i])) {
                    return false;
                }
            }
            return true;
        case json::value_t::number_float:
            return std::bit_cast<std::uint64_t>(ours.get<double>()) ==
                   std::bit_cast<std::uint64_t>(theirs.get<double>());
        default:
            return ours == theirs;
    }
}

// How many arrays and objects deep `value` goes, without recursion (nlohmann's parser
// reads any depth).
int depth_of(const json& value) {
    int deepest = 0;
    std::vector<std::pair<const json*, int>> pending{{&value, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (node->is_structured()) {
            deepest = std::max(deepest, depth + 1);
            for (const json& child : *node) {
                pending.emplace_back(&child, depth + 1);
            }
        }
    }
    return deepest;
}

// `value` without the members named in SKIPPED, at any depth.
json without_skipped(const json& value) {
    if (value.is_object()) {
        json result = json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (std::find(SKIPPED.begin(), SKIPPED.end(), it.key()) == SKIPPED.end()) {
                result[it.key()] = without_skipped(it.value());
            }
        }
        return result;
    }
    if (value.is_array()) {
        json result = json::array();
        for (const json& element : value) {
            result.push_back(without_skipped(element));
        }
        return result;
    }
    return value;
}

std::optional<json> parse_ours(std::string_view text,
                               std::span<const std::string_view> skipped_keys = {}) {
    try {
        return parse_json_text(text, skipped_keys);
    } catch (const JsonSyntaxError&) {
        return std::nullopt;
    } catch (...) {
        __builtin_trap();  // a refusal must be a JsonSyntaxError
    }
}

// Our parser must accept exactly what nlohmann's accepts (except nesting deeper than
// MAX_JSON_DEPTH) and build the same value; leaving members out must change nothing else.
void compare_with_nlohmann(std::string_view text) {
    std::optional<json> theirs;
    try {
        theirs = json::parse(text.begin(), text.end(), nullptr, true, false);
    } catch (const json::exception&) {
    }
    const std::optional<json> ours = parse_ours(text);
    const std::optional<json> ours_skipping = parse_ours(text, SKIPPED);
    const bool too_deep = theirs.has_value() && depth_of(*theirs) > MAX_JSON_DEPTH;
    if (ours.has_value() != (theirs.has_value() && !too_deep) ||
        ours_skipping.has_value() != ours.has_value()) {
        __builtin_trap();
    }
    if (ours.has_value() &&
        (!same_tree(*ours, *theirs) || !same_tree(*ours_skipping, without_skipped(*theirs)))) {
        __builtin_trap();
    }
}

void shape(std::string_view text) {
    const std::string_view target = VELMORIA_FUZZ_TARGET_NAME;
    if (target == "json_parser") {
        compare_with_nlohmann(text);
        return;
    }
    if (target == "name_cache") {
        (void)parse_name_cache(text);
        return;
    }
    if (target == "name_listing") {
        (void)parse_name_listing(text);
        return;
    }
    if (target == "pokemon_record") {
        (void)shape_pokemon_answer(text, [](const std::string& url) { return url; });
        return;
    }
    const json answer = parse_json(text);
    if (target == "ability_desc") {
        (void)select_ability_desc(answer);
    } else if (target == "flavor_text") {
        (void)get_flavor_text_entry(answer);
    } else if (target == "pokemon_species") {
        (void)shape_species(answer);
    } else if (target == "evolution_chain") {
        (void)shape_evolution_chain(answer);
    } else if (target == "encounters") {
        (void)shape_encounters(answer);
    } else if (target == "move_details") {
        (void)shape_move_details(answer);
    } else if (target == "type_members") {
        (void)shape_type_members(answer);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        shape(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        // A refused answer is a correct outcome.
    }
    return 0;
}
