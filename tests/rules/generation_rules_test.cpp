// The rules of older games on small records: the names of generations, and a
// Pokémon's types and abilities as of a generation, each entry holding up to and
// including its own generation.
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

}  // namespace
}  // namespace velmoria::generation_rules_cases
