// The built-in type effectiveness chart: how hard each attacking type hits each
// defending type, and the weaknesses and resistances of a list of defending types.
// A constant table and pure functions; weaknesses never come from the service.
#pragma once

#include "records.h"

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

// The 18 attacking types, in table order.
extern const std::array<std::string_view, 18> ALL_TYPES;
// The chart: one row per type of ALL_TYPES, in that order.
extern const std::vector<TypeChartRow> TYPE_EFFECTIVENESS;

// The product of the factors of `attack_type` against every element of
// `defend_types` (repeats count); 1.0 for an attacking type the chart doesn't know.
double calculate_damage_multiplier(std::string_view attack_type,
                                   const std::vector<std::string>& defend_types);

// Attacking types with a multiplier of 2 or more, by multiplier then type identifier,
// both descending.
std::vector<TypeMultiplier> get_weaknesses(const std::vector<std::string>& defend_types);

// Attacking types with a multiplier below 1 (immunities included), by multiplier then
// type identifier, both ascending.
std::vector<TypeMultiplier> get_resistances_and_immunities(
    const std::vector<std::string>& defend_types);

}  // namespace velmoria
