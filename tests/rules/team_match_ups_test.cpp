// A team's match-ups against the service's own type answers in the sample: every cell of
// the defence grid is what the attacking type's damage relations of that generation give
// against the member's types, changed only by Levitate and Wonder Guard; the counts, the
// weak spots and the coverage follow from those cells.
#include "rules/team_match_ups.h"

#include "sample_answers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// A namespace of its own: the program is compiled in batches of test files.
namespace velmoria::team_match_up_cases {
namespace {

using nlohmann::json;
using Types = std::vector<std::string>;

// The sample's eighteen type answers (type/1 to type/18) and what they say a type did to
// another in the games of a generation.
class SampleRelations {
public:
    SampleRelations() {
        for (int id = 1; id <= 18; ++id) {
            json answer = testing::sample_answer("type/" + std::to_string(id));
            answers_.emplace(answer["name"].get<std::string>(), std::move(answer));
        }
    }

    static int generation_number(const json& resource) {
        static const std::map<std::string, int> numbers = {
            {"generation-i", 1},   {"generation-ii", 2},   {"generation-iii", 3},
            {"generation-iv", 4},  {"generation-v", 5},    {"generation-vi", 6},
            {"generation-vii", 7}, {"generation-viii", 8}, {"generation-ix", 9}};
        return numbers.at(resource["name"].get<std::string>());
    }

    // The types that existed in the games of `generation`.
    std::set<std::string> types_in(int generation) const {
        std::set<std::string> types;
        for (const auto& [name, answer] : answers_) {
            if (generation_number(answer["generation"]) <= generation) {
                types.insert(name);
            }
        }
        return types;
    }

    // The factor of `attacking` against `defending` alone: a past entry holds for the games
    // up to and including its generation (the earliest such entry wins), today's
    // relations after every entry; a type that did not exist yet changes nothing.
    double factor(const std::string& attacking, const std::string& defending,
                  int generation) const {
        const std::set<std::string> existing = types_in(generation);
        if (!existing.contains(attacking) || !existing.contains(defending)) {
            return 1.0;
        }
        const json& answer = answers_.at(attacking);
        const json* relations = &answer["damage_relations"];
        int nearest = 100;
        for (const json& past : answer["past_damage_relations"]) {
            const int last = generation_number(past["generation"]);
            if (last >= generation && last < nearest) {
                nearest = last;
                relations = &past["damage_relations"];
            }
        }
        for (const auto& [key, value] :
             {std::pair{"double_damage_to", 2.0}, std::pair{"half_damage_to", 0.5},
              std::pair{"no_damage_to", 0.0}}) {
            for (const json& type : (*relations)[key]) {
                if (type["name"] == defending) {
                    return value;
                }
            }
        }
        return 1.0;
    }

    double multiplier(const std::string& attacking, const Types& defending, int generation) const {
        double product = 1.0;
        for (const std::string& type : defending) {
            product *= factor(attacking, type, generation);
        }
        return product;
    }

private:
    std::map<std::string, json> answers_;
};

// What the two abilities of the team do to a hit: Levitate lifts Ground, and behind
// Wonder Guard only super-effective hits land.
double with_ability(double multiplier, const std::string& attacking, const std::string& ability) {
    if (ability == "levitate" && attacking == "ground") {
        return 0.0;
    }
    if (ability == "wonder-guard" && multiplier <= 1.0) {
        return 0.0;
    }
    return multiplier;
}

struct SampleMember {
    std::string name;
    Types types;
    std::string ability;
    Types attack_types;
    int first_generation = 1;
};

// Pikachu, Geodude, Gengar (with Levitate, its ability in generations III to VI, in every
// generation with abilities here), Charizard, Shedinja (from generation III) and Mew; no move
// chosen, so each attacks with its own types, Charizard's and Mew's listed twice as moves of one
// type would be.
const std::vector<SampleMember> TEAM = {
    {"pikachu", {"electric"}, "static", {"electric"}},
    {"geodude", {"rock", "ground"}, "sturdy", {"rock", "ground"}},
    {"gengar", {"ghost", "poison"}, "levitate", {"ghost", "poison"}},
    {"charizard", {"fire", "flying"}, "blaze", {"fire", "flying", "fire"}},
    {"shedinja", {"bug", "ghost"}, "wonder-guard", {"bug", "ghost"}, 3},
    {"mew", {"psychic"}, "synchronize", {"psychic", "psychic"}},
};

// The team as the games of `generation` have it: no abilities before generation III, and
// a member not in those games not counted.
std::vector<TeamMemberTypes> team_in(int generation) {
    std::vector<TeamMemberTypes> members;
    for (const SampleMember& member : TEAM) {
        members.push_back({member.types,
                           generation >= FIRST_ABILITY_GENERATION ? member.ability : "",
                           member.attack_types, generation >= member.first_generation});
    }
    return members;
}

struct GenerationCase {
    int generation;
    std::size_t types;
};

void PrintTo(const GenerationCase& c, std::ostream* out) {
    *out << "generation " << c.generation;
}

class TeamMatchUpsInGeneration : public ::testing::TestWithParam<GenerationCase> {
protected:
    void SetUp() override {
        VELMORIA_NEEDS_SAMPLE();
        sample_.emplace();
    }

    std::optional<SampleRelations> sample_;
};

TEST_P(TeamMatchUpsInGeneration, DefenceCellsAreTheSamplesMultipliersWithTheAbilities) {
    const int generation = GetParam().generation;
    const TypeChart& chart = type_chart_of_generation(generation);
    const std::vector<TeamMemberTypes> members = team_in(generation);
    const std::vector<DefenceRow> rows = team_defence(members, chart, generation);

    ASSERT_EQ(rows.size(), GetParam().types);
    std::set<std::string> row_types;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const DefenceRow& row = rows[r];
        EXPECT_EQ(row.attacking_type, chart.types[r]);
        row_types.insert(row.attacking_type);
        ASSERT_EQ(row.multipliers.size(), TEAM.size());
        int weak = 0;
        int resisting = 0;
        for (std::size_t m = 0; m < TEAM.size(); ++m) {
            if (!members[m].counted) {
                EXPECT_FALSE(row.multipliers[m].has_value()) << row.attacking_type;
                continue;
            }
            const double expected =
                with_ability(sample_->multiplier(row.attacking_type, TEAM[m].types, generation),
                             row.attacking_type, members[m].ability);
            EXPECT_EQ(row.multipliers[m], std::optional<double>(expected))
                << row.attacking_type << " against " << TEAM[m].name;
            weak += expected > 1.0 ? 1 : 0;
            resisting += expected <= 0.5 ? 1 : 0;
        }
        EXPECT_EQ(row.weak, weak) << row.attacking_type;
        EXPECT_EQ(row.resisting, resisting) << row.attacking_type;
        EXPECT_EQ(row.weak_spot, weak >= 3 && resisting == 0) << row.attacking_type;
    }
    EXPECT_EQ(row_types, sample_->types_in(generation));
}

TEST_P(TeamMatchUpsInGeneration, CoverageIsWhoHitsEachTypeSuperEffectively) {
    const int generation = GetParam().generation;
    const TypeChart& chart = type_chart_of_generation(generation);
    const std::vector<TeamMemberTypes> members = team_in(generation);
    const std::vector<CoverageEntry> entries = team_coverage(members, chart);

    ASSERT_EQ(entries.size(), GetParam().types);
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const CoverageEntry& entry = entries[e];
        EXPECT_EQ(entry.defending_type, chart.types[e]);
        std::vector<std::size_t> hitters;
        for (std::size_t m = 0; m < TEAM.size(); ++m) {
            const bool hits =
                members[m].counted &&
                std::any_of(TEAM[m].attack_types.begin(), TEAM[m].attack_types.end(),
                            [&](const std::string& type) {
                                return sample_->factor(type, entry.defending_type, generation) >= 2;
                            });
            if (hits) {
                hitters.push_back(m);
            }
        }
        EXPECT_EQ(entry.members, hitters) << entry.defending_type;
        EXPECT_EQ(entry.covered(), !hitters.empty()) << entry.defending_type;
    }
    // Only Fighting hits Normal hard, and no member attacks with it.
    const auto normal = std::find_if(entries.begin(), entries.end(), [](const CoverageEntry& e) {
        return e.defending_type == "normal";
    });
    ASSERT_NE(normal, entries.end());
    EXPECT_FALSE(normal->covered());
}

// 15 types in generation I, Dark and Steel from II, Fairy from VI.
INSTANTIATE_TEST_SUITE_P(Generations, TeamMatchUpsInGeneration,
                         ::testing::Values(GenerationCase{1, 15}, GenerationCase{2, 17},
                                           GenerationCase{3, 17}, GenerationCase{5, 17},
                                           GenerationCase{6, 18}, GenerationCase{9, 18}));

// Ruby and Sapphire: what the players know of this team there.
TEST(TeamMatchUps, GenerationIIIGengarFloatsAndShedinjaFearsOnlyItsWeaknesses) {
    const TypeChart& chart = type_chart_of_generation(3);
    const std::vector<DefenceRow> rows = team_defence(team_in(3), chart, 3);
    ASSERT_EQ(rows.size(), 17u);
    std::set<std::string> hurting_shedinja;
    for (const DefenceRow& row : rows) {
        if (row.attacking_type == "ground") {
            EXPECT_EQ(row.multipliers[2], 0.0);
        }
        if (row.attacking_type == "water") {
            EXPECT_EQ(row.multipliers[1], 4.0);
        }
        if (row.multipliers[4] != 0.0) {
            hurting_shedinja.insert(row.attacking_type);
        }
    }
    EXPECT_EQ(hurting_shedinja, (std::set<std::string>{"fire", "flying", "rock", "ghost", "dark"}));
}

// A weak spot: at least three members weak, none resisting (an immunity resists); a
// member not counted neither weakens nor covers it.
struct WeakSpotCase {
    std::string label;
    std::vector<TeamMemberTypes> members;
    int weak;
    int resisting;
    bool weak_spot;
};

void PrintTo(const WeakSpotCase& c, std::ostream* out) {
    *out << c.label;
}

class TeamWeakSpot : public ::testing::TestWithParam<WeakSpotCase> {};

TEST_P(TeamWeakSpot, NeedsThreeWeakAndNoneResisting) {
    const std::vector<DefenceRow> rows = team_defence(GetParam().members, NEWEST_TYPE_CHART);
    const auto electric = std::find_if(rows.begin(), rows.end(), [](const DefenceRow& row) {
        return row.attacking_type == "electric";
    });
    ASSERT_NE(electric, rows.end());
    EXPECT_EQ(electric->weak, GetParam().weak);
    EXPECT_EQ(electric->resisting, GetParam().resisting);
    EXPECT_EQ(electric->weak_spot, GetParam().weak_spot);
}

const TeamMemberTypes FLYING{{"flying"}, "", {"flying"}, true};
const TeamMemberTypes WATER_FLYING{{"water", "flying"}, "", {"water"}, true};
const TeamMemberTypes GROUND{{"ground"}, "", {"ground"}, true};
const TeamMemberTypes NORMAL{{"normal"}, "", {"normal"}, true};
const TeamMemberTypes WATER_VOLT_ABSORB{{"water"}, "volt-absorb", {"water"}, true};
const TeamMemberTypes GROUND_NOT_COUNTED{{"ground"}, "", {"ground"}, false};

INSTANTIATE_TEST_SUITE_P(
    Teams, TeamWeakSpot,
    ::testing::Values(
        WeakSpotCase{"ThreeWeak", {FLYING, WATER_FLYING, FLYING, NORMAL}, 3, 0, true},
        WeakSpotCase{"TwoWeak", {FLYING, WATER_FLYING, NORMAL}, 2, 0, false},
        WeakSpotCase{"OneImmune", {FLYING, WATER_FLYING, FLYING, GROUND}, 3, 1, false},
        WeakSpotCase{
            "ImmuneByAbility", {FLYING, WATER_FLYING, FLYING, WATER_VOLT_ABSORB}, 3, 1, false},
        WeakSpotCase{
            "ImmuneNotCounted", {FLYING, WATER_FLYING, FLYING, GROUND_NOT_COUNTED}, 3, 0, true},
        WeakSpotCase{"NoMembers", {}, 0, 0, false}),
    [](const auto& test_case) { return test_case.param.label; });

}  // namespace
}  // namespace velmoria::team_match_up_cases
