// The abilities beside the type chart: every entry of the table against one attacking
// type, one two-type defender per kind of effect, what an ability outside the table (or
// no ability) leaves as the chart has it, and from which generation each entry's effect
// holds, checked against the sample's ability answers.
#include "rules/ability_effects.h"
#include "rules/type_chart.h"
#include "sample_answers.h"
#include "service/past_generations.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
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

// --- By generation ----------------------------------------------------------------------

struct GenerationCase {
    std::string label;
    std::string ability;
    int generation;
    bool holds;
};

void PrintTo(const GenerationCase& c, std::ostream* out) {
    *out << c.label;
}

class AbilityGenerationTest : public ::testing::TestWithParam<GenerationCase> {};

// Before its generation an entry changes nothing: the chart's multiplier stands.
TEST_P(AbilityGenerationTest, AnEffectHoldsFromItsGenerationOn) {
    const GenerationCase& c = GetParam();
    const AbilityEffect* effect = ability_effect(c.ability);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(ability_effect(c.ability, c.generation), c.holds ? effect : nullptr);
    // Fire: every entry's effect changes some type's hit on it.
    const Types fire = {"fire"};
    const TypeChart& chart = type_chart_of_generation(c.generation);
    EXPECT_EQ(ability_changes(fire, c.ability, chart, c.generation).empty(), !c.holds);
    for (const std::string_view attack : chart.types) {
        const double without = calculate_damage_multiplier(attack, fire, chart);
        const double with =
            calculate_damage_multiplier(attack, fire, c.ability, chart, c.generation);
        if (!c.holds) {
            EXPECT_EQ(with, without) << attack;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, AbilityGenerationTest,
    ::testing::Values(GenerationCase{"LightningRodInIV", "lightning-rod", 4, false},
                      GenerationCase{"LightningRodInV", "lightning-rod", 5, true},
                      GenerationCase{"StormDrainInIV", "storm-drain", 4, false},
                      GenerationCase{"StormDrainInV", "storm-drain", 5, true},
                      GenerationCase{"LevitateInIII", "levitate", 3, true},
                      GenerationCase{"LevitateInII", "levitate", 2, false},
                      GenerationCase{"FilterInIII", "filter", 3, false},
                      GenerationCase{"FilterInIV", "filter", 4, true},
                      GenerationCase{"WonderGuardInIII", "wonder-guard", 3, true},
                      GenerationCase{"PurifyingSaltInVIII", "purifying-salt", 8, false},
                      GenerationCase{"PurifyingSaltNewest", "purifying-salt", NEWEST_GENERATION,
                                     true}),
    [](const auto& test_case) { return test_case.param.label; });

// The sample's answer at one of its addresses ("/api/v2/ability/31/").
nlohmann::json answer_at(const std::string& url) {
    const std::string after = url.substr(url.find("/api/v2/") + 8);
    return testing::sample_answer(after.substr(0, after.find_last_not_of('/') + 1));
}

int generation_of(const nlohmann::json& named) {
    return generation_number(named["name"].get<std::string>()).value();
}

std::string lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Whether an English text of `effect_changes` describes the old battle effect of what
// the entry encodes: it speaks of the moves of one of the entry's attacking types
// ("Electric moves"), or of super-effective hits for an entry about them, and not only
// of non-damaging ones (Thunder Wave), which change no match-up.
bool about_the_entry(const AbilityEffect& effect, const std::string& text) {
    const std::string said = lower(text);
    if (said.find("non-damaging") != std::string::npos) {
        return false;
    }
    for (const auto& [type, factor] : effect.type_factors) {
        if (said.find(std::string(type) + " moves") != std::string::npos) {
            return true;
        }
    }
    const bool about_super_effective =
        effect.super_effective_factor != 1.0 || effect.only_super_effective;
    return about_super_effective && (said.find("super effective") != std::string::npos ||
                                     said.find("super-effective") != std::string::npos);
}

// Each entry's generation as the sample has it: an entry of `effect_changes` names the
// first game of the new effect and describes the old one, so the newest such entry about
// what the table encodes gives the generation from which it holds; without one, the
// ability's own generation (abilities began in generation III). A generation written
// wrong by hand, later or earlier, fails.
TEST(AbilityEffectTableTest, EachGenerationIsTheSamplesFirstGameOfTheEffect) {
    VELMORIA_NEEDS_SAMPLE();
    std::map<std::string, std::string> urls;
    const nlohmann::json listing = testing::sample_answer("ability");
    for (const nlohmann::json& listed : listing["results"]) {
        urls[listed["name"]] = listed["url"];
    }
    std::set<std::string> changed;  // "ability in version group" of the entries about them
    for (const AbilityEffect& effect : ABILITY_EFFECTS) {
        const std::string name(effect.ability);
        SCOPED_TRACE(name);
        ASSERT_TRUE(urls.contains(name));
        const nlohmann::json answer = answer_at(urls[name]);
        const int introduced = generation_of(answer["generation"]);
        EXPECT_GE(effect.since_generation, introduced);
        EXPECT_GE(effect.since_generation, FIRST_ABILITY_GENERATION);
        int expected = std::max(introduced, FIRST_ABILITY_GENERATION);
        for (const nlohmann::json& change : answer["effect_changes"]) {
            for (const nlohmann::json& text : change["effect_entries"]) {
                if (text["language"]["name"] != "en" || !about_the_entry(effect, text["effect"])) {
                    continue;
                }
                const nlohmann::json group = answer_at(change["version_group"]["url"]);
                expected = std::max(expected, generation_of(group["generation"]));
                changed.insert(name + " in " + group["name"].get<std::string>());
            }
        }
        EXPECT_EQ(effect.since_generation, expected);
    }
    // The entries that the rule above finds: what lightning-rod and storm-drain did
    // before Black / White (redirect without negating), and not Volt Absorb's or
    // Lightning Rod's non-damaging moves in Diamond / Pearl.
    EXPECT_EQ(changed, (std::set<std::string>{"lightning-rod in black-white",
                                              "storm-drain in black-white"}));
}

}  // namespace
}  // namespace velmoria
