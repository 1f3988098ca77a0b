// The built-in type chart: the table's shape and counts, single multipliers, and the
// weaknesses and resistances of type combinations with their two sort orders.
#include "rules/type_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace velmoria {

// Holds the chart against literal expectations at three levels: the table itself, the product that
// calculate_damage_multiplier forms from it, and the sorted lists that get_weaknesses and
// get_resistances_and_immunities return for a combination. The table tests walk TYPE_EFFECTIVENESS
// row by row. The other two levels are parameterised suites, in which a case struct carries the
// input and the expected result and reaches the test body through GetParam. GoogleTest finds the
// PrintTo overloads through the namespace of the printed type and uses them to describe values and
// cases in its output.
void PrintTo(const TypeMultiplier& pair, std::ostream* out) {
    *out << "(" << pair.type << ", " << pair.multiplier << ")";
}

namespace {

using Types = std::vector<std::string>;
using Multipliers = std::vector<TypeMultiplier>;

TEST(TypeChartTest, RowsFollowTheOrderOfAllTypes) {
    const std::array<std::string_view, 18> expected = {
        "normal", "fire",    "water", "electric", "grass", "ice",    "fighting", "poison", "ground",
        "flying", "psychic", "bug",   "rock",     "ghost", "dragon", "dark",     "steel",  "fairy"};
    EXPECT_EQ(ALL_TYPES, expected);
    // Stops the test on a mismatch, because the loop indexes TYPE_EFFECTIVENESS up to the size of
    // ALL_TYPES and would read past the end of a shorter table.
    ASSERT_EQ(TYPE_EFFECTIVENESS.size(), ALL_TYPES.size());
    for (std::size_t i = 0; i < ALL_TYPES.size(); ++i) {
        EXPECT_EQ(TYPE_EFFECTIVENESS[i].attacking_type, ALL_TYPES[i]);
    }
}

TEST(TypeChartTest, ListsOnlyKnownDefendingTypesOnceEach) {
    const std::set<std::string_view> known(ALL_TYPES.begin(), ALL_TYPES.end());
    for (const TypeChartRow& row : TYPE_EFFECTIVENESS) {
        std::set<std::string_view> seen;
        for (const auto& [defending_type, factor] : row.factors) {
            EXPECT_TRUE(known.contains(defending_type))
                << row.attacking_type << " " << defending_type;
            // insert reports false when the name is already in the set, so a type listed twice in
            // one row fails. The set is made anew for each row, since the same defending type may
            // well appear in several rows.
            EXPECT_TRUE(seen.insert(defending_type).second)
                << row.attacking_type << " " << defending_type;
        }
    }
}

// How many defending types each row lists with the factors 2, 0.5 and 0.
struct RowCounts {
    int double_damage;
    int half_damage;
    int no_damage;
    bool operator==(const RowCounts&) const = default;
};

TEST(TypeChartTest, EachRowListsItsCountOfFactors) {
    // Keyed by attacking type, so this check does not depend on the order of the rows. A row with
    // a name missing here makes at() throw, which fails the test.
    const std::map<std::string_view, RowCounts> expected = {
        {"normal", {0, 2, 1}},   {"fire", {4, 4, 0}},    {"water", {3, 3, 0}},
        {"electric", {2, 3, 1}}, {"grass", {3, 7, 0}},   {"ice", {4, 4, 0}},
        {"fighting", {5, 5, 1}}, {"poison", {2, 4, 1}},  {"ground", {5, 2, 1}},
        {"flying", {3, 3, 0}},   {"psychic", {2, 2, 1}}, {"bug", {3, 7, 0}},
        {"rock", {4, 3, 0}},     {"ghost", {2, 1, 1}},   {"dragon", {1, 1, 1}},
        {"dark", {2, 3, 0}},     {"steel", {3, 4, 0}},   {"fairy", {3, 3, 0}}};
    RowCounts total{0, 0, 0};
    for (const TypeChartRow& row : TYPE_EFFECTIVENESS) {
        RowCounts counts{0, 0, 0};
        for (const auto& [defending_type, factor] : row.factors) {
            // Comparing doubles with == is exact here, because 2, 0.5 and 0 all have exact binary
            // forms.
            if (factor == 2.0) {
                ++counts.double_damage;
            } else if (factor == 0.5) {
                ++counts.half_damage;
            } else if (factor == 0.0) {
                ++counts.no_damage;
            } else {
                // A neutral factor of 1 also ends up here: the table lists just the pairs that
                // differ from it. The failure is not fatal, so the remaining rows are still
                // counted.
                ADD_FAILURE() << row.attacking_type << " lists the factor " << factor;
            }
        }
        EXPECT_EQ(counts, expected.at(row.attacking_type)) << row.attacking_type;
        total.double_damage += counts.double_damage;
        total.half_damage += counts.half_damage;
        total.no_damage += counts.no_damage;
    }
    // The listed pairs come to 51 + 61 + 8 = 120 of the 18 × 18 = 324 possible ones, which leaves
    // 204 neutral. The parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(total, (RowCounts{51, 61, 8}));
}

struct MultiplierCase {
    std::string attack_type;
    Types defend_types;
    double expected;
};

void PrintTo(const MultiplierCase& c, std::ostream* out) {
    *out << c.attack_type << " against";
    for (const auto& type : c.defend_types) {
        *out << " " << type;
    }
}

class MultiplierTest : public ::testing::TestWithParam<MultiplierCase> {};

TEST_P(MultiplierTest, IsTheProductOfTheListedFactors) {
    const double multiplier =
        calculate_damage_multiplier(GetParam().attack_type, GetParam().defend_types);
    // No tolerance is needed, since products of 2, 0.5, 0 and 1 such as 0.5 × 0.5 = 0.25 are
    // exact.
    EXPECT_EQ(multiplier, GetParam().expected);
}

// Ground against fire and rock gives 2 × 2 = 4, while electric against water and ground gives 2 ×
// 0 = 0. An empty list of defending types gives 1, and a name the chart does not know counts as 1
// on either side. Names are matched by case, so "Fire" is such an unknown name.
INSTANTIATE_TEST_SUITE_P(
    Pairs, MultiplierTest,
    ::testing::Values(
        MultiplierCase{"fire", {"grass"}, 2.0}, MultiplierCase{"fire", {"fire"}, 0.5},
        MultiplierCase{"fire", {"normal"}, 1.0}, MultiplierCase{"normal", {"ghost"}, 0.0},
        MultiplierCase{"electric", {"ground"}, 0.0}, MultiplierCase{"ghost", {"normal"}, 0.0},
        MultiplierCase{"dragon", {"fairy"}, 0.0}, MultiplierCase{"poison", {"steel"}, 0.0},
        MultiplierCase{"psychic", {"dark"}, 0.0}, MultiplierCase{"ground", {"flying"}, 0.0},
        MultiplierCase{"fighting", {"ghost"}, 0.0}, MultiplierCase{"ground", {"fire", "rock"}, 4.0},
        MultiplierCase{"grass", {"grass", "poison"}, 0.25},
        MultiplierCase{"electric", {"water", "ground"}, 0.0},
        MultiplierCase{"ice", {"dragon", "flying"}, 4.0},
        MultiplierCase{"water", {"fire", "fire", "fire"}, 8.0}, MultiplierCase{"fire", {}, 1.0},
        MultiplierCase{"fire", {"shadow"}, 1.0}, MultiplierCase{"Fire", {"grass"}, 1.0},
        MultiplierCase{"shadow", {"ghost", "normal"}, 1.0}, MultiplierCase{"", {"grass"}, 1.0}));

struct CombinationCase {
    Types defend_types;
    Multipliers weaknesses;
    Multipliers resistances_and_immunities;
};

void PrintTo(const CombinationCase& c, std::ostream* out) {
    *out << "[";
    for (const auto& type : c.defend_types) {
        *out << " " << type;
    }
    *out << " ]";
}

class CombinationTest : public ::testing::TestWithParam<CombinationCase> {};

TEST_P(CombinationTest, HasItsWeaknessesStrongestFirst) {
    // Comparing vectors also fixes the order of ties: equal multipliers run backwards through the
    // alphabet, as in psychic, ice, flying, fire.
    EXPECT_EQ(get_weaknesses(GetParam().defend_types), GetParam().weaknesses);
}

TEST_P(CombinationTest, HasItsResistancesAndImmunitiesWeakestFirst) {
    // Here ties run forwards through the alphabet, and immunities come first because 0 is the
    // smallest multiplier.
    EXPECT_EQ(get_resistances_and_immunities(GetParam().defend_types),
              GetParam().resistances_and_immunities);
}

// Attacking types whose product is 1 appear in neither list. That is why no types at all, or one
// unknown type, gives two empty lists.
INSTANTIATE_TEST_SUITE_P(
    Examples, CombinationTest,
    ::testing::Values(
        CombinationCase{{"grass", "poison"},
                        {{"psychic", 2.0}, {"ice", 2.0}, {"flying", 2.0}, {"fire", 2.0}},
                        {{"grass", 0.25},
                         {"electric", 0.5},
                         {"fairy", 0.5},
                         {"fighting", 0.5},
                         {"water", 0.5}}},
        CombinationCase{{"rock", "ground"},
                        {{"water", 4.0},
                         {"grass", 4.0},
                         {"steel", 2.0},
                         {"ice", 2.0},
                         {"ground", 2.0},
                         {"fighting", 2.0}},
                        {{"electric", 0.0},
                         {"poison", 0.25},
                         {"fire", 0.5},
                         {"flying", 0.5},
                         {"normal", 0.5},
                         {"rock", 0.5}}},
        // An immunity cancels a weakness.
        CombinationCase{
            {"water", "ground"},
            {{"grass", 4.0}},
            {{"electric", 0.0}, {"fire", 0.5}, {"poison", 0.5}, {"rock", 0.5}, {"steel", 0.5}}},
        CombinationCase{
            {"normal", "ghost"},
            {{"dark", 2.0}},
            {{"fighting", 0.0}, {"ghost", 0.0}, {"normal", 0.0}, {"bug", 0.5}, {"poison", 0.5}}},
        CombinationCase{{"normal"}, {{"fighting", 2.0}}, {{"ghost", 0.0}}},
        CombinationCase{{}, {}, {}}, CombinationCase{{"shadow"}, {}, {}},
        // A repeated type counts twice.
        CombinationCase{{"fire", "fire"},
                        {{"water", 4.0}, {"rock", 4.0}, {"ground", 4.0}},
                        {{"bug", 0.25},
                         {"fairy", 0.25},
                         {"fire", 0.25},
                         {"grass", 0.25},
                         {"ice", 0.25},
                         {"steel", 0.25}}}));

}  // namespace
}  // namespace velmoria
