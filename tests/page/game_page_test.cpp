// The page of a record in a chosen game, from the sample's answers: only the capture
// places of that game's versions, that game's entry text, its evolution conditions and
// its moves' values; by default the answers as they are today.
#include "page/record_page.h"
#include "rules/game_values.h"
#include "sample_records.h"
#include "service/text_rules.h"

#include <gtest/gtest.h>

// A namespace of its own: the program is compiled in batches of test files.
namespace velmoria::game_page_cases {
namespace {

using testing::sample_answer;

constexpr SpanishVariant SPAIN = SpanishVariant::spain;

// The sample's Spanish entry text of `species` for `version`, as the page shows it.
std::string sample_entry(int species, const std::string& version) {
    const nlohmann::json answer = sample_answer("pokemon-species/" + std::to_string(species));
    for (const nlohmann::json& entry : answer["flavor_text_entries"]) {
        if (entry["language"]["name"] == "es" && entry["version"]["name"] == version) {
            std::string text = entry["flavor_text"];
            std::replace_if(
                text.begin(), text.end(), [](char c) { return c == '\n' || c == '\f'; }, ' ');
            return text;
        }
    }
    return {};
}

// Everything a search of `pokemon` gathers, with the sample's version groups.
PageSources sample_sources(int pokemon, int species, int chain) {
    PageSources sources;
    sources.record = std::make_shared<const PokemonInfo>(testing::sample_pokemon(pokemon));
    sources.species = testing::sample_species(species);
    sources.places = testing::sample_places(pokemon);
    sources.stages = testing::sample_chain(chain);
    sources.version_groups =
        std::make_shared<const std::vector<VersionGroup>>(testing::sample_groups());
    return sources;
}

TEST(GamePageTest, PikachuInRedBlueShowsThatGamesPlacesEntryAndMoveValues) {
    VELMORIA_NEEDS_SAMPLE();
    PageSources sources = sample_sources(25, 25, 10);
    const std::string thunderbolt = "/api/v2/move/85/";
    sources.move_details = {{thunderbolt, testing::sample_move(85)}};
    const Page page = record_page(sources, SPAIN, shown_game("red-blue", *sources.version_groups));
    // The places where Red or Blue finds it, with only those two versions.
    EncounterMap expected_places;
    for (const nlohmann::json& encounter : sample_answer("pokemon/25/encounters")) {
        std::vector<ServiceRef> versions;
        for (const nlohmann::json& detail : encounter["version_details"]) {
            const std::string version = detail["version"]["name"];
            if (version == "red" || version == "blue") {
                versions.push_back({version, detail["version"]["url"]});
            }
        }
        if (!versions.empty()) {
            const std::string area = encounter["location_area"]["name"];
            expected_places.emplace_back(capitalised(dehyphenated(area)), versions);
        }
    }
    ASSERT_FALSE(expected_places.empty());
    EXPECT_EQ(page.capture, capture_model(expected_places, {}, SPAIN));
    // Red and Blue have no Spanish entry: the newest one, of Sword / Shield.
    EXPECT_EQ(page.entry, entry_model(SpanishText(sample_entry(25, "shield")), SPAIN));
    // Thunderbolt, a machine there, had power 95.
    const std::vector<MoveRowModel>& machines = page.moves.tabs.at(1).rows;
    const auto rayo = std::find_if(machines.begin(), machines.end(),
                                   [&](const MoveRowModel& row) { return row.url == thunderbolt; });
    ASSERT_NE(rayo, machines.end());
    EXPECT_EQ(rayo->power, "95");
}

TEST(GamePageTest, EntryTextIsTheGamesOwnInTheChosenSpanish) {
    VELMORIA_NEEDS_SAMPLE();
    const PageSources sources = sample_sources(25, 25, 10);
    const std::vector<VersionGroup>& groups = *sources.version_groups;
    EXPECT_EQ(record_page(sources, SPAIN, shown_game("x-y", groups)).entry,
              entry_model(SpanishText(sample_entry(25, "x")), SPAIN));
    EXPECT_EQ(record_page(sources, SPAIN, shown_game("sun-moon", groups)).entry,
              entry_model(SpanishText(sample_entry(25, "sun")), SPAIN));
    // The default game: the entry text as today, and every place.
    const Page today = record_page(sources, SPAIN);
    EXPECT_EQ(today.entry, entry_model(sources.species->entry_text, SPAIN));
    EXPECT_EQ(today.capture, capture_model(sources.places, {}, SPAIN));
    // Each variant's own entry for the game; without any Spanish one, today's text.
    SpeciesInfo species;
    species.entry_text = SpanishText("Texto de hoy.");
    species.version_entries = {{"x", {"Texto de X.", "Texto de X latino."}},
                               {"sun", "Texto de Sol."}};
    EXPECT_EQ(entry_in_game(species, {"y", "x"}, groups),
              SpanishText("Texto de X.", "Texto de X latino."));
    EXPECT_EQ(entry_in_game(species, {"red", "blue"}, groups), SpanishText("Texto de Sol."));
    species.version_entries.clear();
    EXPECT_EQ(entry_in_game(species, {"red", "blue"}, groups), species.entry_text);
}

// Leafeon came by the Moss Rock of each game, by a Leaf Stone from Sword / Shield on.
TEST(GamePageTest, EvolutionConditionsAreThoseOfTheGameElseTheNearestOlderElseTheNewest) {
    VELMORIA_NEEDS_SAMPLE();
    const PageSources sources = sample_sources(133, 133, 67);
    const std::vector<VersionGroup>& groups = *sources.version_groups;
    const auto leafeon = std::find_if(sources.stages.begin(), sources.stages.end(),
                                      [](const EvolutionStage& s) { return s.name == "Leafeon"; });
    ASSERT_NE(leafeon, sources.stages.end());
    const auto at = static_cast<std::size_t>(leafeon - sources.stages.begin());
    struct Case {
        std::string game;
        std::string location;  // empty: by the Leaf Stone
    };
    for (const Case& c : std::vector<Case>{
             {"diamond-pearl", "eterna-forest"},
             {"platinum", "eterna-forest"},  // none of its own: Diamond / Pearl's
             {"black-2-white-2", "pinwheel-forest"},
             {"sun-moon", "lush-jungle"},
             {"ultra-sun-ultra-moon", "lush-jungle"},
             {"sword-shield", ""},
             {"scarlet-violet", ""},  // none of its own: the newest
             {"red-blue", ""},        // older than every entry: the newest
             {"a-game-to-come", ""},
             {"", ""},
         }) {
        SCOPED_TRACE(c.game);
        const Page page = record_page(sources, SPAIN, shown_game(c.game, groups));
        const std::vector<EvolutionCondition> shown =
            stages_in_game(sources.stages, c.game, groups).at(at).conditions;
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].location ? shown[0].location->name : "", c.location);
        EXPECT_EQ(shown[0].item ? shown[0].item->name : "", c.location.empty() ? "leaf-stone" : "");
        EXPECT_EQ(page.evolution.stages.at(at).conditions, shown);
    }
}

TEST(GamePageTest, PlacesKeepOnlyTheGamesVersions) {
    const EncounterMap places = {{"Bosque", {{"red", "u/red"}, {"x", "u/x"}}},
                                 {"Cueva", {{"x", "u/x"}}},
                                 {"Mar", {{"blue", "u/blue"}, {"red", "u/red"}}}};
    EXPECT_EQ(places_in_game(places, {"red", "blue"}),
              (EncounterMap{{"Bosque", {{"red", "u/red"}}},
                            {"Mar", {{"blue", "u/blue"}, {"red", "u/red"}}}}));
    // A game where it is found nowhere: no place, not today's.
    EXPECT_EQ(places_in_game(places, {"gold"}), EncounterMap{});
    EXPECT_EQ(places_in_game(places, {}), places);
    EXPECT_EQ(places_in_game(std::nullopt, {"red"}), std::nullopt);
}

}  // namespace
}  // namespace velmoria::game_page_cases
