// The abilities beside the type chart: every entry of the table against one attacking
// type, one two-type defender per kind of effect, and what an ability outside the
// table (or no ability) leaves as the chart has it.
#include "rules/ability_effects.h"
#include "rules/type_chart.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace velmoria {

void PrintTo(const AbilityChange& change, std::ostream* out) {
    *out << "(" << change.type << ", " << change.without << " -> " << change.with << ")";
}

namespace {

using Types = std::vector<std::string>;

struct EffectCase {
    std::string name;
    std::string ability;
    std::string attack_type;
    Types defend_types;
    double chart;  // without the ability
    double expected;
};

void PrintTo(const EffectCase& c, std::ostream* out) {
    *out << c.ability << " against " << c.attack_type;
}

class AbilityEffectTest : public ::testing::TestWithParam<EffectCase> {};

TEST_P(AbilityEffectTest, ChangesTheChartsMultiplier) {
    const EffectCase& c = GetParam();
    ASSERT_NE(ability_effect(c.ability), nullptr) << c.ability;
    EXPECT_EQ(calculate_damage_multiplier(c.attack_type, c.defend_types), c.chart);
    EXPECT_EQ(calculate_damage_multiplier(c.attack_type, c.defend_types, c.ability), c.expected);
}

// Each entry of the table once, on a defender that the attacking type hits neutrally
// (or, for the abilities about super-effective hits, twice as hard).
const std::vector<EffectCase> TABLE_CASES = {
    {"Levitate", "levitate", "ground", {"normal"}, 1.0, 0.0},
    {"VoltAbsorb", "volt-absorb", "electric", {"normal"}, 1.0, 0.0},
    {"LightningRod", "lightning-rod", "electric", {"normal"}, 1.0, 0.0},
    {"MotorDrive", "motor-drive", "electric", {"normal"}, 1.0, 0.0},
    {"WaterAbsorb", "water-absorb", "water", {"normal"}, 1.0, 0.0},
    {"StormDrain", "storm-drain", "water", {"normal"}, 1.0, 0.0},
    {"DrySkinWater", "dry-skin", "water", {"normal"}, 1.0, 0.0},
    {"DrySkinFire", "dry-skin", "fire", {"normal"}, 1.0, 1.25},
    {"FlashFire", "flash-fire", "fire", {"normal"}, 1.0, 0.0},
    {"WellBakedBody", "well-baked-body", "fire", {"normal"}, 1.0, 0.0},
    {"SapSipper", "sap-sipper", "grass", {"normal"}, 1.0, 0.0},
    {"EarthEater", "earth-eater", "ground", {"normal"}, 1.0, 0.0},
    {"ThickFatFire", "thick-fat", "fire", {"normal"}, 1.0, 0.5},
    {"ThickFatIce", "thick-fat", "ice", {"normal"}, 1.0, 0.5},
    {"Heatproof", "heatproof", "fire", {"normal"}, 1.0, 0.5},
    {"WaterBubble", "water-bubble", "fire", {"normal"}, 1.0, 0.5},
    {"PurifyingSalt", "purifying-salt", "ghost", {"fire"}, 1.0, 0.5},
    {"Fluffy", "fluffy", "fire", {"normal"}, 1.0, 2.0},
    {"Filter", "filter", "fighting", {"normal"}, 2.0, 1.5},
    {"SolidRock", "solid-rock", "fighting", {"normal"}, 2.0, 1.5},
    {"PrismArmor", "prism-armor", "fighting", {"normal"}, 2.0, 1.5},
    {"WonderGuardSuperEffective", "wonder-guard", "fighting", {"normal"}, 2.0, 2.0},
    {"WonderGuardNeutral", "wonder-guard", "water", {"normal"}, 1.0, 0.0},
};

INSTANTIATE_TEST_SUITE_P(Table, AbilityEffectTest, ::testing::ValuesIn(TABLE_CASES),
                         [](const auto& test_case) { return test_case.param.name; });

// One defender of two types for each kind of effect.
INSTANTIATE_TEST_SUITE_P(
    TwoTypes, AbilityEffectTest,
    ::testing::Values(
        EffectCase{
            "ImmunityToADoubleWeakness", "levitate", "ground", {"ghost", "poison"}, 2.0, 0.0},
        EffectCase{"HalvedQuadrupleWeakness", "thick-fat", "ice", {"grass", "flying"}, 4.0, 2.0},
        EffectCase{"RaisedQuadrupleWeakness", "dry-skin", "fire", {"grass", "bug"}, 4.0, 5.0},
        EffectCase{"QuadrupleWeaknessFiltered", "filter", "ground", {"rock", "fire"}, 4.0, 3.0},
        EffectCase{"ResistedHitNotFiltered", "solid-rock", "fire", {"water", "rock"}, 0.25, 0.25},
        EffectCase{
            "WonderGuardStopsAResistedHit", "wonder-guard", "grass", {"bug", "ghost"}, 0.5, 0.0},
        EffectCase{
            "WonderGuardLetsAWeaknessThrough", "wonder-guard", "fire", {"bug", "ghost"}, 2.0, 2.0}),
    [](const auto& test_case) { return test_case.param.name; });

TEST(AbilityEffectTableTest, HoldsExactlyTheTestedAbilitiesOnceEach) {
    std::set<std::string> tested;
    for (const EffectCase& c : TABLE_CASES) {
        tested.insert(c.ability);
    }
    std::set<std::string> held;
    for (const AbilityEffect& effect : ABILITY_EFFECTS) {
        EXPECT_TRUE(held.insert(std::string(effect.ability)).second) << effect.ability;
    }
    EXPECT_EQ(held, tested);
    EXPECT_EQ(held.size(), 20u);
}

TEST(AbilityEffectTableTest, EachEntryChangesOnlyItsOwnTypes) {
    // A defender that every type hits neutrally but Fighting (x2) and Ghost (x0).
    const Types normal = {"normal"};
    const std::vector<std::pair<std::string, std::vector<AbilityChange>>> expected = {
        {"lightning-rod", {{"electric", 1.0, 0.0}}},
        {"dry-skin", {{"fire", 1.0, 1.25}, {"water", 1.0, 0.0}}},
        {"thick-fat", {{"fire", 1.0, 0.5}, {"ice", 1.0, 0.5}}},
        {"filter", {{"fighting", 2.0, 1.5}}},
    };
    for (const auto& [ability, changes] : expected) {
        EXPECT_EQ(ability_changes(normal, ability), changes) << ability;
    }
    // Only Fighting still hits; Ghost did nothing anyway.
    const std::vector<AbilityChange> wonder_guard = ability_changes(normal, "wonder-guard");
    EXPECT_EQ(wonder_guard.size(), ALL_TYPES.size() - 2);
    for (const AbilityChange& change : wonder_guard) {
        EXPECT_EQ(change.with, 0.0) << change.type;
        EXPECT_NE(change.type, "fighting");
    }
}

TEST(AbilityEffectTableTest, AbilitiesOutsideTheTableChangeNothing) {
    // Effects that are not about the attacking type stay out, and so do unknown names.
    for (const std::string ability :
         {"wind-rider", "soundproof", "bulletproof", "overcoat", "static", "", "LEVITATE"}) {
        EXPECT_EQ(ability_effect(ability), nullptr) << ability;
        EXPECT_TRUE(ability_changes({"grass", "flying"}, ability).empty()) << ability;
        for (const std::string_view attack : ALL_TYPES) {
            EXPECT_EQ(calculate_damage_multiplier(attack, {"grass", "flying"}, ability),
                      calculate_damage_multiplier(attack, {"grass", "flying"}))
                << ability << " " << attack;
        }
    }
}

}  // namespace
}  // namespace velmoria
