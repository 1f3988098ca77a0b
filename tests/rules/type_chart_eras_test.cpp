// The type charts of the three eras: which generation takes which, every cell against
// the service's own type answers in the sample (each type's relations as they were in
// that generation), and the match-ups that changed.
#include "rules/ability_effects.h"
#include "rules/type_chart.h"

#include "sample_answers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace velmoria {
void PrintTo(const TypeMultiplier& pair, std::ostream* out);
}  // namespace velmoria

// A namespace of its own: the program is compiled in batches of test files.
namespace velmoria::type_chart_era_cases {
namespace {

using nlohmann::json;
using Types = std::vector<std::string>;
using Multipliers = std::vector<TypeMultiplier>;

struct EraCase {
    int generation;
    const TypeChart* chart;
};

void PrintTo(const EraCase& c, std::ostream* out) {
    *out << "generation " << c.generation;
}

class ChartOfGenerationTest : public ::testing::TestWithParam<EraCase> {};

TEST_P(ChartOfGenerationTest, IsThatOfItsEraOrOfTheNearestOne) {
    EXPECT_EQ(&type_chart_of_generation(GetParam().generation), GetParam().chart);
}

INSTANTIATE_TEST_SUITE_P(
    Generations, ChartOfGenerationTest,
    ::testing::Values(EraCase{1, &GENERATION_I_TYPE_CHART},
                      EraCase{2, &GENERATIONS_II_TO_V_TYPE_CHART},
                      EraCase{5, &GENERATIONS_II_TO_V_TYPE_CHART}, EraCase{6, &NEWEST_TYPE_CHART},
                      EraCase{9, &NEWEST_TYPE_CHART},
                      // No chart covers these: the nearest era's rule.
                      EraCase{0, &GENERATION_I_TYPE_CHART}, EraCase{-7, &GENERATION_I_TYPE_CHART},
                      EraCase{INT_MIN, &GENERATION_I_TYPE_CHART}, EraCase{10, &NEWEST_TYPE_CHART},
                      EraCase{INT_MAX, &NEWEST_TYPE_CHART}));

TEST(TypeChartErasTest, TodaysChartIsTheTableOfAllTypes) {
    EXPECT_TRUE(std::equal(NEWEST_TYPE_CHART.types.begin(), NEWEST_TYPE_CHART.types.end(),
                           ALL_TYPES.begin(), ALL_TYPES.end()));
    ASSERT_EQ(NEWEST_TYPE_CHART.rows.size(), TYPE_EFFECTIVENESS.size());
    for (std::size_t i = 0; i < TYPE_EFFECTIVENESS.size(); ++i) {
        EXPECT_EQ(NEWEST_TYPE_CHART.rows[i].attacking_type, TYPE_EFFECTIVENESS[i].attacking_type);
        EXPECT_EQ(NEWEST_TYPE_CHART.rows[i].factors, TYPE_EFFECTIVENESS[i].factors);
    }
}

// Each chart: one row per type in order, naming only its own types, each once.
TEST(TypeChartErasTest, EachChartHasARowPerTypeNamingOnlyItsTypes) {
    for (const TypeChart* chart :
         {&GENERATION_I_TYPE_CHART, &GENERATIONS_II_TO_V_TYPE_CHART, &NEWEST_TYPE_CHART}) {
        ASSERT_EQ(chart->rows.size(), chart->types.size());
        const std::set<std::string_view> known(chart->types.begin(), chart->types.end());
        for (std::size_t i = 0; i < chart->types.size(); ++i) {
            const TypeChartRow& row = chart->rows[i];
            EXPECT_EQ(row.attacking_type, chart->types[i]);
            std::set<std::string_view> seen;
            for (const auto& [defending_type, factor] : row.factors) {
                EXPECT_TRUE(known.contains(defending_type))
                    << row.attacking_type << " " << defending_type;
                EXPECT_TRUE(seen.insert(defending_type).second) << defending_type;
                EXPECT_TRUE(factor == 2.0 || factor == 0.5 || factor == 0.0) << factor;
            }
        }
    }
}

// --- Against the sample --------------------------------------------------------------

int generation_of(const json& resource) {
    static const std::map<std::string, int> numbers = {
        {"generation-i", 1},   {"generation-ii", 2},   {"generation-iii", 3},
        {"generation-iv", 4},  {"generation-v", 5},    {"generation-vi", 6},
        {"generation-vii", 7}, {"generation-viii", 8}, {"generation-ix", 9}};
    return numbers.at(resource["name"].get<std::string>());
}

// The type answers of the sample, by type.
class SampleTypes {
public:
    SampleTypes() {
        for (const auto& folder :
             std::filesystem::directory_iterator(testing::sample_dir() / "api/v2/type")) {
            std::ifstream file(folder.path() / "index.json");
            if (file) {
                json answer = json::parse(file);
                answers_.emplace(answer["name"], std::move(answer));
            }
        }
    }

    // Whether the type existed in the games of `generation`.
    bool existed(std::string_view type, int generation) const {
        return generation_of(answers_.at(std::string(type))["generation"]) <= generation;
    }

    // The type's damage relations in `generation`: an entry of `past_damage_relations`
    // holds up to and including its generation, the lowest such entry wins, and after
    // every entry the type's own relations hold.
    const json& relations(std::string_view type, int generation) const {
        const json& answer = answers_.at(std::string(type));
        const json* then = &answer["damage_relations"];
        int then_generation = INT_MAX;
        for (const json& past : answer["past_damage_relations"]) {
            const int last = generation_of(past["generation"]);
            if (last >= generation && last < then_generation) {
                then = &past["damage_relations"];
                then_generation = last;
            }
        }
        return *then;
    }

private:
    std::map<std::string, json> answers_;
};

// The factor that `relations` give against `other` in `direction` ("to" or "from").
double factor_in(const json& relations, const std::string& direction, std::string_view other) {
    for (const auto& [kind, factor] :
         {std::pair{"double_damage_", 2.0}, std::pair{"half_damage_", 0.5},
          std::pair{"no_damage_", 0.0}}) {
        for (const json& type : relations[kind + direction]) {
            if (type["name"] == other) {
                return factor;
            }
        }
    }
    return 1.0;
}

class SampleChartTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { VELMORIA_NEEDS_SAMPLE(); }
};

TEST_P(SampleChartTest, EveryCellIsWhatBothTypesSaidInThatGeneration) {
    const int generation = GetParam();
    const SampleTypes sample;
    const TypeChart& chart = type_chart_of_generation(generation);
    std::vector<std::string_view> existing;
    for (const std::string_view type : ALL_TYPES) {
        if (sample.existed(type, generation)) {
            existing.push_back(type);
        }
    }
    EXPECT_EQ(chart.types, existing);
    for (const std::string_view attacking : existing) {
        const json& hits = sample.relations(attacking, generation);
        for (const std::string_view defending : existing) {
            const double factor =
                calculate_damage_multiplier(attacking, {std::string(defending)}, chart);
            EXPECT_EQ(factor, factor_in(hits, "to", defending)) << attacking << " -> " << defending;
            EXPECT_EQ(factor, factor_in(sample.relations(defending, generation), "from", attacking))
                << attacking << " -> " << defending;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Generations, SampleChartTest, ::testing::Range(1, 10));

// --- The match-ups that changed ------------------------------------------------------

struct EraMatchUpCase {
    std::string label;
    int generation;
    Types defend_types;
    Multipliers weaknesses;
    Multipliers resistances_and_immunities;
};

void PrintTo(const EraMatchUpCase& c, std::ostream* out) {
    *out << c.label;
}

class EraMatchUpTest : public ::testing::TestWithParam<EraMatchUpCase> {};

TEST_P(EraMatchUpTest, FollowsTheChartOfTheGeneration) {
    const TypeChart& chart = type_chart_of_generation(GetParam().generation);
    EXPECT_EQ(get_weaknesses(GetParam().defend_types, chart), GetParam().weaknesses);
    EXPECT_EQ(get_resistances_and_immunities(GetParam().defend_types, chart),
              GetParam().resistances_and_immunities);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EraMatchUpTest,
    ::testing::Values(
        // Mew in the first games: Ghost did nothing to it, and Dark did not exist.
        EraMatchUpCase{"PsychicInGenerationI",
                       1,
                       {"psychic"},
                       {{"bug", 2.0}},
                       {{"ghost", 0.0}, {"fighting", 0.5}, {"psychic", 0.5}}},
        EraMatchUpCase{"PsychicInGenerationV",
                       5,
                       {"psychic"},
                       {{"ghost", 2.0}, {"dark", 2.0}, {"bug", 2.0}},
                       {{"fighting", 0.5}, {"psychic", 0.5}}},
        // Mr. Mime from generation VI, when it became a Fairy too.
        EraMatchUpCase{"PsychicFairyToday",
                       6,
                       {"psychic", "fairy"},
                       {{"steel", 2.0}, {"poison", 2.0}, {"ghost", 2.0}},
                       {{"dragon", 0.0}, {"fighting", 0.25}, {"psychic", 0.5}}},
        // Bug and Poison hit each other hard; Fire did not resist Ice.
        EraMatchUpCase{
            "BugPoisonInGenerationI",
            1,
            {"bug", "poison"},
            {{"rock", 2.0}, {"psychic", 2.0}, {"flying", 2.0}, {"fire", 2.0}, {"bug", 2.0}},
            {{"fighting", 0.25}, {"grass", 0.25}}},
        EraMatchUpCase{"FireInGenerationI",
                       1,
                       {"fire"},
                       {{"water", 2.0}, {"rock", 2.0}, {"ground", 2.0}},
                       {{"bug", 0.5}, {"fire", 0.5}, {"grass", 0.5}}},
        // Steel resisted Ghost and Dark until generation VI.
        EraMatchUpCase{"SteelInGenerationIV",
                       4,
                       {"steel"},
                       {{"ground", 2.0}, {"fire", 2.0}, {"fighting", 2.0}},
                       {{"poison", 0.0},
                        {"bug", 0.5},
                        {"dark", 0.5},
                        {"dragon", 0.5},
                        {"flying", 0.5},
                        {"ghost", 0.5},
                        {"grass", 0.5},
                        {"ice", 0.5},
                        {"normal", 0.5},
                        {"psychic", 0.5},
                        {"rock", 0.5},
                        {"steel", 0.5}}},
        // A type the era did not know yet changes nothing.
        EraMatchUpCase{"FairyBeforeItsTime", 5, {"fairy"}, {}, {}}),
    [](const auto& test_case) { return test_case.param.label; });

TEST(TypeChartErasTest, AbilitiesChangeTheMatchUpsOfTheirEra) {
    // Levitate in generation IV lifts Gengar's weakness to Ground as today; Filter
    // softens the hits of the era's weaknesses.
    const TypeChart& gen4 = type_chart_of_generation(4);
    EXPECT_EQ(ability_changes({"ghost", "poison"}, "levitate", gen4),
              (std::vector<AbilityChange>{{"ground", 2.0, 0.0}}));
    EXPECT_EQ(
        ability_changes({"psychic"}, "filter", gen4),
        (std::vector<AbilityChange>{{"bug", 2.0, 1.5}, {"ghost", 2.0, 1.5}, {"dark", 2.0, 1.5}}));
    EXPECT_EQ(calculate_damage_multiplier("steel", {"psychic", "fairy"}, "filter"), 1.5);
    // Wonder Guard lets Ghost hit Psychic today, but not when Ghost did nothing to it.
    EXPECT_EQ(calculate_damage_multiplier("ghost", {"psychic"}, "wonder-guard"), 2.0);
    EXPECT_EQ(calculate_damage_multiplier("ghost", {"psychic"}, "wonder-guard",
                                          type_chart_of_generation(1)),
              0.0);
}

}  // namespace
}  // namespace velmoria::type_chart_era_cases
