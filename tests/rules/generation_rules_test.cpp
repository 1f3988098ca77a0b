// The rules of older games on small records: the names of generations, a Pokémon's
// types, abilities and base stats as of a generation, each entry holding up to and
// including its own generation, and the games that have abilities.
#include "rules/generation_rules.h"
#include "service/past_generations.h"

#include <gtest/gtest.h>

#include <climits>

// A namespace of its own: the program is compiled in batches of test files.
namespace velmoria::generation_rules_cases {
namespace {

TEST(GenerationNumberTest, ReadsTheServicesNamesOnly) {
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"generation-i", 1},    {"generation-iv", 4},
        {"generation-v", 5},    {"generation-ix", 9},
        {"generation-x", 10},   {"generation-xiv", 14},
        {"generation-", {}},    {"generation-iiii", {}},
        {"generation-vx", {}},  {"generation-IV", {}},
        {"generation-4", {}},   {"gen-iv", {}},
        {"generation-iv ", {}}, {"", {}}};
    for (const auto& [name, number] : cases) {
        EXPECT_EQ(generation_number(name), number) << name;
    }
}

// --- As of a generation -------------------------------------------------------------

AbilityInfo ability(const std::string& name, int slot, bool hidden = false) {
    return {name, hidden, "Descripción.", {}, slot};
}

std::vector<std::string> names_of(const std::vector<AbilityInfo>& abilities) {
    std::vector<std::string> names;
    for (const AbilityInfo& a : abilities) {
        names.push_back(a.name + (a.is_hidden ? " (hidden)" : ""));
    }
    return names;
}

// Entries out of the generations' order, as an answer might list them.
PokemonInfo changing_pokemon() {
    PokemonInfo record;
    record.types = {"psychic", "fairy"};
    record.past_types = {{5, {"psychic", "normal"}}, {1, {"psychic"}}, {3, {}}};
    record.abilities_full = {ability("soundproof", 1), ability("filter", 2),
                             ability("technician", 3, true), ability("unnumbered", 0)};
    record.past_abilities = {{6, {{1, ability("levitate", 1)}}},
                             {3, {{2, std::nullopt}}},
                             {4, {{3, std::nullopt}, {4, ability("old-fourth", 4)}}}};
    return record;
}

struct AsOfCase {
    int generation;
    std::vector<std::string> types;
    std::vector<std::string> abilities;
};

void PrintTo(const AsOfCase& c, std::ostream* out) {
    *out << "generation " << c.generation;
}

class AsOfGenerationTest : public ::testing::TestWithParam<AsOfCase> {};

TEST_P(AsOfGenerationTest, EachEntryHoldsUpToItsGenerationAndTodaysAfterTheLast) {
    const PokemonInfo record = changing_pokemon();
    EXPECT_EQ(types_in_generation(record, GetParam().generation), GetParam().types);
    EXPECT_EQ(names_of(abilities_in_generation(record, GetParam().generation)),
              GetParam().abilities);
    const PokemonInfo then = record_in_generation(record, GetParam().generation);
    EXPECT_EQ(then.types, GetParam().types);
    EXPECT_EQ(names_of(then.abilities_full), GetParam().abilities);
}

const std::vector<std::string> TODAYS_ABILITIES = {"soundproof", "filter", "technician (hidden)",
                                                   "unnumbered"};

INSTANTIATE_TEST_SUITE_P(
    Generations, AsOfGenerationTest,
    ::testing::Values(
        // No generation before I: its rule.
        AsOfCase{INT_MIN, {"psychic"}, {}}, AsOfCase{0, {"psychic"}, {}},
        AsOfCase{1, {"psychic"}, {}},
        // The entry of generation III has no types: the next one holds.
        AsOfCase{2, {"psychic", "normal"}, {}},
        AsOfCase{3, {"psychic", "normal"}, {"levitate", "old-fourth", "unnumbered"}},
        AsOfCase{4, {"psychic", "normal"}, {"levitate", "filter", "old-fourth", "unnumbered"}},
        AsOfCase{
            5, {"psychic", "normal"}, {"levitate", "filter", "technician (hidden)", "unnumbered"}},
        AsOfCase{
            6, {"psychic", "fairy"}, {"levitate", "filter", "technician (hidden)", "unnumbered"}},
        AsOfCase{7, {"psychic", "fairy"}, TODAYS_ABILITIES},
        AsOfCase{40, {"psychic", "fairy"}, TODAYS_ABILITIES},
        AsOfCase{NEWEST_GENERATION, {"psychic", "fairy"}, TODAYS_ABILITIES}));

// --- Base stats -----------------------------------------------------------------------

// Today's six stats; entries out of the generations' order, generation I's special in
// one of them, a stat no today's one is (left out), and an entry naming a stat twice as
// an answer might (shaping keeps its last value; here the first entry found holds).
PokemonInfo stats_pokemon() {
    PokemonInfo record;
    record.stats = {{"hp", 35},
                    {"attack", 55},
                    {"defense", 40},
                    {"special-attack", 50},
                    {"special-defense", 50},
                    {"speed", 90}};
    record.past_stats = {{5, {{"defense", 30}, {"special-defense", 40}}},
                         {1, {{"special", 45}, {"speed", 80}}},
                         {3, {{"defense", 35}, {"luck", 7}}}};
    return record;
}

struct StatsCase {
    std::string label;
    PokemonInfo record;
    int generation;
    StatMap stats;
};

void PrintTo(const StatsCase& c, std::ostream* out) {
    *out << c.label;
}

class StatsInGenerationTest : public ::testing::TestWithParam<StatsCase> {};

TEST_P(StatsInGenerationTest, EachStatTakesTheLowestEntryNotBeforeTheGeneration) {
    const StatsCase& c = GetParam();
    EXPECT_EQ(stats_in_generation(c.record, c.generation), c.stats);
    EXPECT_EQ(record_in_generation(c.record, c.generation).stats, c.stats);
}

PokemonInfo without_past_special() {
    PokemonInfo record = stats_pokemon();
    record.past_stats.erase(record.past_stats.begin() + 1);
    return record;
}

PokemonInfo without_special_attack() {
    PokemonInfo record = without_past_special();
    record.stats.erase(record.stats.begin() + 3);
    return record;
}

PokemonInfo without_special_stats() {
    PokemonInfo record = without_special_attack();
    record.stats.erase(record.stats.begin() + 3);
    return record;
}

// Today's stats name no special one, an entry does: it comes last.
PokemonInfo special_only_in_the_past() {
    PokemonInfo record;
    record.stats = {{"hp", 10}, {"speed", 20}};
    record.past_stats = {{1, {{"special", 30}}}};
    return record;
}

// The specials stand apart, the first of them first.
PokemonInfo specials_apart() {
    PokemonInfo record;
    record.stats = {{"special-defense", 60}, {"hp", 10}, {"special-attack", 70}};
    record.past_stats = {{1, {{"special", 65}}}};
    return record;
}

INSTANTIATE_TEST_SUITE_P(
    Generations, StatsInGenerationTest,
    ::testing::Values(
        // Generation I: one special stat where the first of the two stands.
        StatsCase{"GenerationI",
                  stats_pokemon(),
                  1,
                  {{"hp", 35}, {"attack", 55}, {"defense", 35}, {"special", 45}, {"speed", 80}}},
        StatsCase{"BeforeAnyGeneration",
                  stats_pokemon(),
                  INT_MIN,
                  {{"hp", 35}, {"attack", 55}, {"defense", 35}, {"special", 45}, {"speed", 80}}},
        StatsCase{"GenerationII",
                  stats_pokemon(),
                  2,
                  {{"hp", 35},
                   {"attack", 55},
                   {"defense", 35},
                   {"special-attack", 50},
                   {"special-defense", 40},
                   {"speed", 90}}},
        StatsCase{"GenerationIV",
                  stats_pokemon(),
                  4,
                  {{"hp", 35},
                   {"attack", 55},
                   {"defense", 30},
                   {"special-attack", 50},
                   {"special-defense", 40},
                   {"speed", 90}}},
        StatsCase{"GenerationV",
                  stats_pokemon(),
                  5,
                  {{"hp", 35},
                   {"attack", 55},
                   {"defense", 30},
                   {"special-attack", 50},
                   {"special-defense", 40},
                   {"speed", 90}}},
        StatsCase{"GenerationVI", stats_pokemon(), 6, stats_pokemon().stats},
        StatsCase{"Newest", stats_pokemon(), NEWEST_GENERATION, stats_pokemon().stats},
        // No "special" in the answer: the special attack's value then, else the special
        // defense's, else no special stat.
        StatsCase{"GenerationIWithoutPastSpecial",
                  without_past_special(),
                  1,
                  {{"hp", 35}, {"attack", 55}, {"defense", 35}, {"special", 50}, {"speed", 90}}},
        StatsCase{"GenerationIWithoutSpecialAttack",
                  without_special_attack(),
                  1,
                  {{"hp", 35}, {"attack", 55}, {"defense", 35}, {"special", 40}, {"speed", 90}}},
        StatsCase{"GenerationIWithoutSpecialStats",
                  without_special_stats(),
                  1,
                  {{"hp", 35}, {"attack", 55}, {"defense", 35}, {"speed", 90}}},
        StatsCase{"GenerationISpecialOnlyInThePast",
                  special_only_in_the_past(),
                  1,
                  {{"hp", 10}, {"speed", 20}, {"special", 30}}},
        StatsCase{"GenerationISpecialsApart", specials_apart(), 1, {{"special", 65}, {"hp", 10}}},
        StatsCase{"GenerationIISpecialsApart", specials_apart(), 2, specials_apart().stats},
        StatsCase{"NoStats", PokemonInfo{}, 1, {}}),
    [](const auto& test_case) { return test_case.param.label; });

// --- Games with abilities ---------------------------------------------------------------

TEST(GameHasAbilitiesTest, FromGenerationIIIExceptTheGamesApart) {
    struct Case {
        int generation;
        std::string group;
        bool abilities;
    };
    for (const Case& c : std::vector<Case>{{1, "red-blue", false},
                                           {2, "crystal", false},
                                           {3, "emerald", true},
                                           {7, "sun-moon", true},
                                           {7, "lets-go-pikachu-lets-go-eevee", false},
                                           {8, "legends-arceus", false},
                                           {8, "sword-shield", true},
                                           {NEWEST_GENERATION, "", true},
                                           {2, "", false}}) {
        SCOPED_TRACE(c.group + " " + std::to_string(c.generation));
        EXPECT_EQ(game_has_abilities(c.generation, c.group), c.abilities);
        PokemonInfo record = changing_pokemon();
        const PokemonInfo then = record_in_game(record, c.generation, c.group);
        EXPECT_EQ(then.abilities_full.empty(), !c.abilities);
        // Only the abilities differ from the record in that generation.
        PokemonInfo same = record_in_generation(record, c.generation);
        same.abilities_full = then.abilities_full;
        EXPECT_EQ(then, same);
    }
}

}  // namespace
}  // namespace velmoria::generation_rules_cases
