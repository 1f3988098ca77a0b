/*
 * Holds the type charts of three eras and multiplies their factors. Only today's chart is written
 * out in full; each older one is made from the next later one by dropping types and replacing
 * single cells. A calculation finds the attacking type's row and multiplies its factor for each
 * defending type, where a missing row or cell counts as 1. The weakness and resistance lists run
 * that calculation for every type of a chart, then filter and sort.
 */
#include "rules/type_chart.h"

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
    // The row keeps views, not copies, so the names must outlive it; the string literals passed in
    // this file last as long as the program.
    TypeChartRow result{attacking_type, {}};
    // The "normal" row, with nothing doubled, thus becomes rock 0.5, steel 0.5, ghost 0.
    for (const auto& [defending_types, factor] :
         {std::pair{double_damage, 2.0}, std::pair{half_damage, 0.5}, std::pair{no_damage, 0.0}}) {
        for (const std::string_view defending_type : defending_types) {
            result.factors.emplace_back(defending_type, factor);
        }
    }
    return result;
}

// A template so that it serves both constant charts, which are only read, and the copy that
// earlier_chart edits through the pointer. The pointer is null when there is no such row, and
// holds only while `rows` isn't resized.
template <typename Rows>
auto* row_of(Rows& rows, std::string_view attack_type) {
    const auto found = std::find_if(rows.begin(), rows.end(), [attack_type](const auto& r) {
        return r.attacking_type == attack_type;
    });
    return found != rows.end() ? &*found : nullptr;
}

// The first matching cell wins, so a row must list a defending type only once.
double factor_against(const TypeChartRow& attacking, std::string_view defend_type) {
    for (const auto& [defending_type, factor] : attacking.factors) {
        if (defending_type == defend_type) {
            return factor;
        }
    }
    return 1.0;
}

// Neutral types are included here; the callers drop what they don't want.
std::vector<TypeMultiplier> all_multipliers(const std::vector<std::string>& defend_types,
                                            const TypeChart& chart) {
    std::vector<TypeMultiplier> result;
    for (const std::string_view attack_type : chart.types) {
        result.push_back({std::string(attack_type),
                          calculate_damage_multiplier(attack_type, defend_types, chart)});
    }
    return result;
}

// One cell as it was before the era of the chart it is applied to; a factor 1 is a
// cell that the row does not list.
struct OlderCell {
    std::string_view attacking_type;
    std::string_view defending_type;
    double factor;
};

// The chart of the era before `later`: without `newer_types`, which did not exist yet,
// and with `cells` as they were then.
TypeChart earlier_chart(const TypeChart& later, std::initializer_list<std::string_view> newer_types,
                        std::initializer_list<OlderCell> cells) {
    const auto newer = [newer_types](std::string_view type) {
        return std::find(newer_types.begin(), newer_types.end(), type) != newer_types.end();
    };
    // A copy, so the later chart stays as it is.
    TypeChart chart = later;
    std::erase_if(chart.types, newer);
    std::erase_if(chart.rows, [&newer](const TypeChartRow& r) { return newer(r.attacking_type); });
    for (TypeChartRow& r : chart.rows) {
        // A dropped type has to leave the columns as well as the rows, or the remaining rows would
        // still name it.
        std::erase_if(r.factors, [&newer](const auto& cell) { return newer(cell.first); });
    }
    for (const OlderCell& cell : cells) {
        // The row is used without a null check, so a cell's attacking type must be one that the
        // older chart keeps.
        auto& factors = row_of(chart.rows, cell.attacking_type)->factors;
        // The old cell goes first, because an appended second one would be shadowed by it. Ghost
        // against psychic goes from 2 to 0 this way; ice against fire, back at 1, is erased and
        // not added again.
        std::erase_if(factors, [&cell](const auto& f) { return f.first == cell.defending_type; });
        if (cell.factor != 1.0) {
            factors.emplace_back(cell.defending_type, cell.factor);
        }
    }
    return chart;
}

}  // namespace

// This order carries over to the charts' type lists, and from there to the rows of the team's
// match-ups.
const std::array<std::string_view, 18> ALL_TYPES = {
    "normal", "fire",    "water", "electric", "grass", "ice",    "fighting", "poison", "ground",
    "flying", "psychic", "bug",   "rock",     "ghost", "dragon", "dark",     "steel",  "fairy"};

// After the attacking type come the defending types it hits for 2, for 0.5 and for 0, in that
// order. A new type needs a row here, a place in ALL_TYPES, and its name in the cells of the other
// rows.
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

// Copies the table above, so it must stay below it: constants like these are initialized from top
// to bottom within a file.
const TypeChart NEWEST_TYPE_CHART = {
    std::vector<std::string_view>(ALL_TYPES.begin(), ALL_TYPES.end()), TYPE_EFFECTIVENESS};

// Defined after the chart each one starts from, which is thus made first.
const TypeChart GENERATIONS_II_TO_V_TYPE_CHART =
    earlier_chart(NEWEST_TYPE_CHART, {"fairy"}, {{"ghost", "steel", 0.5}, {"dark", "steel", 0.5}});

// Fairy is already gone from the starting chart, and the ghost and dark cells against steel leave
// with the steel column, so only the cells that differ among the remaining types are listed.
const TypeChart GENERATION_I_TYPE_CHART =
    earlier_chart(GENERATIONS_II_TO_V_TYPE_CHART, {"dark", "steel"},
                  {{"bug", "poison", 2.0},
                   {"poison", "bug", 2.0},
                   {"ghost", "psychic", 0.0},
                   {"ice", "fire", 1.0}});

// Gives a reference to one of the three constants, with no copy made. Generation 0 takes the first
// chart, 5 the second, and NEWEST_GENERATION the last.
const TypeChart& type_chart_of_generation(int generation) {
    if (generation <= 1) {
        return GENERATION_I_TYPE_CHART;
    }
    return generation <= 5 ? GENERATIONS_II_TO_V_TYPE_CHART : NEWEST_TYPE_CHART;
}

double calculate_damage_multiplier(std::string_view attack_type,
                                   const std::vector<std::string>& defend_types,
                                   const TypeChart& chart) {
    double multiplier = 1.0;
    const TypeChartRow* attacking = row_of(chart.rows, attack_type);
    if (attacking == nullptr) {
        return multiplier;
    }
    // Rock against fire and flying gives 2 × 2 = 4; ground against the same pair gives 2 × 0 = 0,
    // since an immunity cancels whatever the other type adds. An empty list leaves 1.0.
    for (const std::string& defend_type : defend_types) {
        multiplier *= factor_against(*attacking, defend_type);
    }
    return multiplier;
}

std::vector<TypeMultiplier> get_weaknesses(const std::vector<std::string>& defend_types,
                                           const TypeChart& chart) {
    std::vector<TypeMultiplier> kept = all_multipliers(defend_types, chart);
    // The factors are 2, 1, 0.5 and 0, whose products are exact in a double, so comparing with 2.0
    // needs no tolerance.
    std::erase_if(kept, [](const TypeMultiplier& pair) { return pair.multiplier < 2.0; });
    // Against rock and ground, water and grass both reach 4 and come first, water before grass
    // because the names descend too.
    std::sort(kept.begin(), kept.end(), [](const TypeMultiplier& a, const TypeMultiplier& b) {
        return std::tie(a.multiplier, a.type) > std::tie(b.multiplier, b.type);
    });
    return kept;
}

std::vector<TypeMultiplier> get_resistances_and_immunities(
    const std::vector<std::string>& defend_types, const TypeChart& chart) {
    std::vector<TypeMultiplier> kept = all_multipliers(defend_types, chart);
    // Keeps 0, 0.25 and 0.5 but not a 2 × 0.5 that cancels out to 1.
    std::erase_if(kept, [](const TypeMultiplier& pair) { return pair.multiplier >= 1.0; });
    // Ascending order puts immunities first: against steel and flying, ground (0) comes before
    // grass (0.25).
    std::sort(kept.begin(), kept.end(), [](const TypeMultiplier& a, const TypeMultiplier& b) {
        return std::tie(a.multiplier, a.type) < std::tie(b.multiplier, b.type);
    });
    return kept;
}

}  // namespace velmoria
