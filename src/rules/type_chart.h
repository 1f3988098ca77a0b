// The built-in type effectiveness charts: how hard each attacking type hits each
// defending type, in each era of the games (generation I, II to V, VI on), and the
// weaknesses and resistances of a list of defending types under one of them.
// Constant tables and pure functions; weaknesses never come from the service.
#pragma once

#include "service/records.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmoria {

// One row of the chart: the factors (2, 0.5 or 0) that an attacking type lists, in
// the row's order. Every defending type a row does not list has the factor 1.
struct TypeChartRow {
    std::string_view attacking_type;
    std::vector<std::pair<std::string_view, double>> factors;
};

// The chart of one era: the types that existed then, in the order of ALL_TYPES, and one
// row per type, in that order. The rows name no other type.
struct TypeChart {
    std::vector<std::string_view> types;
    std::vector<TypeChartRow> rows;
};

// The 18 attacking types of today, in table order.
extern const std::array<std::string_view, 18> ALL_TYPES;
// Today's rows: one per type of ALL_TYPES, in that order.
extern const std::vector<TypeChartRow> TYPE_EFFECTIVENESS;
// Today's chart, from generation VI on: ALL_TYPES and their rows.
extern const TypeChart NEWEST_TYPE_CHART;
// Generations II to V: no Fairy, and Steel resisted Ghost and Dark.
extern const TypeChart GENERATIONS_II_TO_V_TYPE_CHART;
// Generation I: neither Dark nor Steel either; Bug and Poison hit each other hard,
// Ghost did nothing to Psychic and Fire did not resist Ice.
extern const TypeChart GENERATION_I_TYPE_CHART;

// The chart of the games of `generation` (1 is generation I). Any number has one: a
// generation before I takes generation I's, one after the newest today's.
const TypeChart& type_chart_of_generation(int generation);

// The product of the factors of `attack_type` against every element of
// `defend_types` (repeats count) in `chart`; 1.0 for an attacking type the chart
// doesn't know, and a factor 1 against a defending type it doesn't know.
double calculate_damage_multiplier(std::string_view attack_type,
                                   const std::vector<std::string>& defend_types,
                                   const TypeChart& chart = NEWEST_TYPE_CHART);

// Attacking types of `chart` with a multiplier of 2 or more, by multiplier then type
// identifier, both descending.
std::vector<TypeMultiplier> get_weaknesses(const std::vector<std::string>& defend_types,
                                           const TypeChart& chart = NEWEST_TYPE_CHART);

// Attacking types of `chart` with a multiplier below 1 (immunities included), by
// multiplier then type identifier, both ascending.
std::vector<TypeMultiplier> get_resistances_and_immunities(
    const std::vector<std::string>& defend_types, const TypeChart& chart = NEWEST_TYPE_CHART);

}  // namespace velmoria
