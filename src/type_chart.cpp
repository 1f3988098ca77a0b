/*
 * Computes damage multipliers from a constant table. The weakness and resistance lists both run
 * the attacking types of ALL_TYPES through calculate_damage_multiplier, then filter and sort the
 * results. A multiplier is the product of one factor per defending type, looked up in the
 * attacker's row. TYPE_EFFECTIVENESS is built at program start, so initialisers of globals in
 * other source files must not rely on it.
 */
#include "type_chart.h"

#include <algorithm>
#include <initializer_list>
#include <tuple>

namespace velmoria {
namespace {

// Builds one row from its three cells, each in the row's order.
TypeChartRow row(std::string_view attacking_type,
                 std::initializer_list<std::string_view> double_damage,
                 std::initializer_list<std::string_view> half_damage,
                 std::initializer_list<std::string_view> no_damage) {
    TypeChartRow result{attacking_type, {}};
    // The cells go in as 2, then 0.5, then 0. The stored string views stay valid because the table
    // passes string literals.
    for (const auto& [defending_types, factor] :
         {std::pair{double_damage, 2.0}, std::pair{half_damage, 0.5}, std::pair{no_damage, 0.0}}) {
        for (const std::string_view defending_type : defending_types) {
            result.factors.emplace_back(defending_type, factor);
        }
    }
    return result;
}

const TypeChartRow* row_of(std::string_view attack_type) {
    const auto found = std::find_if(
        TYPE_EFFECTIVENESS.begin(), TYPE_EFFECTIVENESS.end(),
        [attack_type](const TypeChartRow& r) { return r.attacking_type == attack_type; });
    return found != TYPE_EFFECTIVENESS.end() ? &*found : nullptr;
}

double factor_against(const TypeChartRow& attacking, std::string_view defend_type) {
    for (const auto& [defending_type, factor] : attacking.factors) {
        if (defending_type == defend_type) {
            return factor;
        }
    }
    // The table holds only the exceptions, so an unlisted pair is neutral. A misspelt or
    // capitalised name ends here too, as the match is exact.
    return 1.0;
}

std::vector<TypeMultiplier> all_multipliers(const std::vector<std::string>& defend_types) {
    std::vector<TypeMultiplier> result;
    for (const std::string_view attack_type : ALL_TYPES) {
        result.push_back(
            {std::string(attack_type), calculate_damage_multiplier(attack_type, defend_types)});
    }
    return result;
}

}  // namespace

// A further type needs the array size raised here and in the header, and a row in
// TYPE_EFFECTIVENESS; without the row it would count as 1.0 against everything.
const std::array<std::string_view, 18> ALL_TYPES = {
    "normal", "fire",    "water", "electric", "grass", "ice",    "fighting", "poison", "ground",
    "flying", "psychic", "bug",   "rock",     "ghost", "dragon", "dark",     "steel",  "fairy"};

// The cells name the defending types hit for 2, for 0.5 and for 0. Keep a type in one cell of a
// row: factor_against returns the first match, so a repeat in a later cell has no effect.
const std::vector<TypeChartRow> TYPE_EFFECTIVENESS = {
    row("normal", {}, {"rock", "steel"}, {"ghost"}),
    row("fire", {"grass", "ice", "bug", "steel"}, {"fire", "water", "rock", "dragon"}, {}),
    row("water", {"fire", "ground", "rock"}, {"water", "grass", "dragon"}, {}),
    row("electric", {"water", "flying"}, {"electric", "grass", "dragon"}, {"ground"}),
    row("grass", {"water", "ground", "rock"},
        {"fire", "grass", "poison", "flying", "bug", "dragon", "steel"}, {}),
    row("ice", {"grass", "ground", "flying", "dragon"}, {"fire", "water", "ice", "steel"}, {}),
    row("fighting", {"normal", "ice", "rock", "dark", "steel"},
        {"poison", "flying", "psychic", "bug", "fairy"}, {"ghost"}),
    row("poison", {"grass", "fairy"}, {"poison", "ground", "rock", "ghost"}, {"steel"}),
    row("ground", {"fire", "electric", "poison", "rock", "steel"}, {"grass", "bug"}, {"flying"}),
    row("flying", {"grass", "fighting", "bug"}, {"electric", "rock", "steel"}, {}),
    row("psychic", {"fighting", "poison"}, {"psychic", "steel"}, {"dark"}),
    row("bug", {"grass", "psychic", "dark"},
        {"fire", "fighting", "poison", "flying", "ghost", "steel", "fairy"}, {}),
    row("rock", {"fire", "ice", "flying", "bug"}, {"fighting", "ground", "steel"}, {}),
    row("ghost", {"psychic", "ghost"}, {"dark"}, {"normal"}),
    row("dragon", {"dragon"}, {"steel"}, {"fairy"}),
    row("dark", {"psychic", "ghost"}, {"fighting", "dark", "fairy"}, {}),
    row("steel", {"ice", "rock", "fairy"}, {"fire", "water", "electric", "steel"}, {}),
    row("fairy", {"fighting", "dragon", "dark"}, {"fire", "poison", "steel"}, {}),
};

double calculate_damage_multiplier(std::string_view attack_type,
                                   const std::vector<std::string>& defend_types) {
    double multiplier = 1.0;
    const TypeChartRow* attacking = row_of(attack_type);
    if (attacking == nullptr) {
        return multiplier;
    }
    for (const std::string& defend_type : defend_types) {
        // Ice against dragon and flying gives 2 * 2 = 4. Ground against fire and flying gives 2 *
        // 0 = 0: one immunity cancels the rest.
        multiplier *= factor_against(*attacking, defend_type);
    }
    return multiplier;
}

std::vector<TypeMultiplier> get_weaknesses(const std::vector<std::string>& defend_types) {
    std::vector<TypeMultiplier> kept = all_multipliers(defend_types);
    // The factors are powers of two or 0, so the products are exact and need no tolerance. For
    // fire and flying this keeps rock (4), water and electric (2 each), which the sort puts in
    // that order.
    std::erase_if(kept, [](const TypeMultiplier& pair) { return pair.multiplier < 2.0; });
    std::sort(kept.begin(), kept.end(), [](const TypeMultiplier& a, const TypeMultiplier& b) {
        return std::tie(a.multiplier, a.type) > std::tie(b.multiplier, b.type);
    });
    return kept;
}

std::vector<TypeMultiplier> get_resistances_and_immunities(
    const std::vector<std::string>& defend_types) {
    std::vector<TypeMultiplier> kept = all_multipliers(defend_types);
    // Neutral types, at exactly 1, appear in neither list. For fire and flying this keeps ground
    // (0), bug and grass (0.25), then fairy, fighting, fire and steel (0.5), in that order once
    // sorted.
    std::erase_if(kept, [](const TypeMultiplier& pair) { return pair.multiplier >= 1.0; });
    std::sort(kept.begin(), kept.end(), [](const TypeMultiplier& a, const TypeMultiplier& b) {
        return std::tie(a.multiplier, a.type) < std::tie(b.multiplier, b.type);
    });
    return kept;
}

}  // namespace velmoria
