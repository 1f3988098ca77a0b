// What the answers keep for a page shown as in one game: each stage's evolution
// conditions by version group, and the species' Spanish entries by version. (A move's
// older values are read with its other details: side_lookups_test.cpp.)
#include "service/evolution.h"

#include "record_printers.h"
#include "sample_answers.h"
#include "service_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

// A namespace of its own: the program is compiled in batches of test files.
namespace velmoria::game_answers_cases {
namespace {

using testing::ServiceTest;
using Conditions = std::vector<EvolutionCondition>;
using ByGame = std::vector<std::pair<std::string, Conditions>>;
using ByVersion = std::vector<std::pair<std::string, SpanishText>>;

class GameAnswersTest : public ServiceTest {};

TEST_F(GameAnswersTest, ConditionsOfEveryGameAreKeptByGroup) {
    // Entries without a game are in none; one of another base form is left out.
    const json details = json::parse(R"([
        {"min_level": 20, "version_group": {"name": "red-blue"}},
        {"item": {"name": "ice-stone"}, "version_group": {"name": "sword-shield"}},
        {"min_level": 30, "version_group": {"name": "x-y"}},
        {"min_level": 40, "version_group": {"name": "sword-shield"}},
        {"min_level": 50},
        {"min_level": 60, "version_group": {"name": "x-y"},
         "base_form": {"name": "base-alola", "url": "http://x.test/pokemon/10109/"}}])");
    const auto node = [](const std::string& name, int id, json evolution_details, json evolves_to) {
        return json{{"species",
                     {{"name", name},
                      {"url", "http://x.test/api/v2/pokemon-species/" + std::to_string(id) + "/"}}},
                    {"evolution_details", std::move(evolution_details)},
                    {"evolves_to", std::move(evolves_to)}};
    };
    serve_json(
        "evolution-chain/1/",
        {{"id", 1},
         {"chain", node("base", 1, json::array(), {node("evolved", 2, details, json::array())})}});
    const auto stages = fetch_evolution_chain(api_url("evolution-chain/1/"));
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_TRUE(stages[0].game_conditions.empty());
    EXPECT_EQ(stages[1].game_conditions,
              (ByGame{{"red-blue", {{.min_level = 20}}},
                      {"sword-shield", {{.item = ServiceRef{"ice-stone", ""}}, {.min_level = 40}}},
                      {"x-y", {{.min_level = 30}}}}));
    // The newest game's, as before.
    EXPECT_EQ(stages[1].conditions, stages[1].game_conditions[1].second);
}

TEST_F(GameAnswersTest, SpeciesKeepsItsSpanishEntriesByVersion) {
    json answer = {{"evolution_chain", {{"url", "http://x.test/api/v2/evolution-chain/67/"}}},
                   {"flavor_text_entries", json::array()}};
    for (const auto& [text, language, version] :
         {std::tuple{"Texto\nde X.", "es", "x"}, std::tuple{"Texto latino de X.", "es-419", "x"},
          std::tuple{"Texto de Y.", "es-419", "y"}, std::tuple{"Otro de X.", "es", "x"},
          std::tuple{"Red's text.", "en", "red"}}) {
        answer["flavor_text_entries"].push_back({{"flavor_text", text},
                                                 {"language", {{"name", language}}},
                                                 {"version", {{"name", version}}}});
    }
    // An entry of another shape is none.
    answer["flavor_text_entries"].push_back(
        {{"flavor_text", 5}, {"language", {{"name", "es"}}}, {"version", {{"name", "z"}}}});
    serve_json("pokemon-species/133/", answer);
    // Per version, each variant's first text in its own Spanish, else in the other.
    EXPECT_EQ(fetch_species_info(api_url("pokemon-species/133/")).version_entries,
              (ByVersion{{"x", {"Texto de X.", "Texto latino de X."}}, {"y", "Texto de Y."}}));
}

TEST_F(GameAnswersTest, SpeciesEntriesByVersionAreTheSamplesSpanishOnes) {
    VELMORIA_NEEDS_SAMPLE();
    const json answer = testing::sample_answer("pokemon-species/25");
    serve_json("pokemon-species/25/", answer);
    const SpeciesInfo info = fetch_species_info(api_url("pokemon-species/25/"));
    std::size_t spanish_versions = 0;
    for (const json& entry : answer["flavor_text_entries"]) {
        if (entry["language"]["name"] != "es") {
            continue;
        }
        ++spanish_versions;
        const std::string version = entry["version"]["name"];
        const auto kept = std::find_if(info.version_entries.begin(), info.version_entries.end(),
                                       [&version](const auto& e) { return e.first == version; });
        ASSERT_NE(kept, info.version_entries.end()) << version;
        std::string text = entry["flavor_text"];
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '\n' || c == '\f'; }, ' ');
        EXPECT_EQ(kept->second.spain, text) << version;
    }
    EXPECT_GT(spanish_versions, 0u);
    EXPECT_EQ(info.version_entries.size(), spanish_versions);
}

}  // namespace
}  // namespace velmoria::game_answers_cases
