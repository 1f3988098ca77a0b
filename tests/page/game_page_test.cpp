// The page of a record in a chosen game, from the sample's answers: only the capture
// places of that game's versions, that game's entry text, its evolution conditions and
// its moves' values; by default the answers as they are today. An entry text or evolution
// conditions of another game name that game.
#include "page/evolution_phrases.h"
#include "page/game_choice.h"
#include "page/qt_text.h"
#include "page/record_page.h"
#include "rules/game_values.h"
#include "sample_records.h"
#include "service/evolution_conditions.h"
#include "service/text_rules.h"

#include <gtest/gtest.h>

// A namespace of its own: the program is compiled in batches of test files.
namespace velmoria::game_page_cases {
namespace {

using testing::sample_answer;
using testing::sample_name;

constexpr SpanishVariant SPAIN = SpanishVariant::spain;

// The sample's Spanish entry text of `species` for `version`, as the page shows it.
std::string sample_entry(int species, const std::string& version,
                         const std::string& language = "es") {
    const nlohmann::json answer = sample_answer("pokemon-species/" + std::to_string(species));
    for (const nlohmann::json& entry : answer["flavor_text_entries"]) {
        if (entry["language"]["name"] == language && entry["version"]["name"] == version) {
            std::string text = entry["flavor_text"];
            std::replace_if(
                text.begin(), text.end(), [](char c) { return c == '\n' || c == '\f'; }, ' ');
            return text;
        }
    }
    return {};
}

// The Spanish name in the sample of the version `version` of `groups`.
std::string sample_version_name(const std::vector<VersionGroup>& groups, const std::string& version,
                                const std::string& language = "es") {
    for (const VersionGroup& group : groups) {
        for (const ServiceRef& ref : group.versions) {
            if (ref.name == version) {
                return sample_name(sample_answer(testing::sample_path(ref.url)), language);
            }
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
    sources.names = testing::sample_version_names(*sources.version_groups);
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
    EXPECT_EQ(page.capture, capture_model(expected_places, sources.names, SPAIN));
    // Red and Blue have no Spanish entry: the newest one, of Shield, which it names.
    EXPECT_EQ(page.entry, QStringLiteral("\"%1\" (Escudo)").arg(qs(sample_entry(25, "shield"))));
    EXPECT_EQ(sample_version_name(*sources.version_groups, "shield"), "Escudo");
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
    // (each with the version it comes from).
    SpeciesInfo species;
    species.entry_text = SpanishText("Texto de hoy.");
    species.entry_sources = {{.game = "x"}, {.game = "x"}};
    species.version_entries = {{"x", {"Texto de X.", "Texto de X latino."}},
                               {"sun", "Texto de Sol."}};
    const TextSources from_x = {{.game = "x"}, {.game = "x"}};
    const TextSources from_sun = {{.game = "sun"}, {.game = "sun"}};
    EXPECT_EQ(entry_in_game(species, {"y", "x"}, groups),
              (SourcedText{{"Texto de X.", "Texto de X latino."}, from_x}));
    EXPECT_EQ(entry_in_game(species, {"red", "blue"}, groups),
              (SourcedText{"Texto de Sol.", from_sun}));
    species.version_entries.clear();
    EXPECT_EQ(entry_in_game(species, {"red", "blue"}, groups),
              (SourcedText{*species.entry_text, from_x}));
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

// The sample's label of the group `name`: its versions' names in `language`, joined.
std::string sample_game_label(const std::vector<VersionGroup>& groups, const std::string& name,
                              const std::string& language = "es") {
    std::string label;
    for (const VersionGroup& group : groups) {
        for (const ServiceRef& version :
             group.name == name ? group.versions : std::vector<ServiceRef>{}) {
            label += (label.empty() ? "" : " / ") +
                     sample_name(sample_answer(testing::sample_path(version.url)), language);
        }
    }
    return label;
}

// Eevee's page with the names of every version and of what the conditions of every game
// name, as a load that asked for them has them.
PageSources eevee_sources() {
    PageSources sources = sample_sources(133, 133, 67);
    sources.names = testing::sample_version_names(*sources.version_groups);
    std::vector<EvolutionStage> every_game = sources.stages;
    for (EvolutionStage& stage : every_game) {
        for (const auto& [group, conditions] : stage.game_conditions) {
            stage.conditions.insert(stage.conditions.end(), conditions.begin(), conditions.end());
        }
    }
    for (const std::string& url : condition_name_urls(every_game)) {
        sources.names.emplace(
            url, names_of(JsonDocument(testing::sample_text(testing::sample_path(url))).root()));
    }
    return sources;
}

// Eevee's chain as each game shows it: a stage takes its game's conditions, else the
// nearest older game's, which hold there too; a stage older than all its entries takes
// the newest game's and names it. Let's Go, a game apart with a Pokédex of its own, has
// entries for none of them: each names the newest game it has.
TEST(GamePageTest, StagesWithoutConditionsThatHoldInTheGameNameTheNewestGame) {
    VELMORIA_NEEDS_SAMPLE();
    const PageSources sources = eevee_sources();
    const std::vector<VersionGroup>& groups = *sources.version_groups;
    struct Case {
        std::string game;
        std::string stage;
        std::string conditions_of;  // the group whose conditions the stage shows
        bool named;
    };
    for (const Case& c : std::vector<Case>{
             {"lets-go-pikachu-lets-go-eevee", "Vaporeon", "red-blue", true},
             {"lets-go-pikachu-lets-go-eevee", "Jolteon", "red-blue", true},
             {"lets-go-pikachu-lets-go-eevee", "Flareon", "red-blue", true},
             {"lets-go-pikachu-lets-go-eevee", "Espeon", "gold-silver", true},
             {"lets-go-pikachu-lets-go-eevee", "Umbreon", "gold-silver", true},
             {"lets-go-pikachu-lets-go-eevee", "Leafeon", "sword-shield", true},
             {"lets-go-pikachu-lets-go-eevee", "Glaceon", "sword-shield", true},
             {"lets-go-pikachu-lets-go-eevee", "Sylveon", "sword-shield", true},
             {"sword-shield", "Vaporeon", "red-blue", false},
             {"sword-shield", "Espeon", "gold-silver", false},
             {"sword-shield", "Leafeon", "sword-shield", false},
             {"sword-shield", "Sylveon", "sword-shield", false},
             {"red-blue", "Vaporeon", "red-blue", false},
             {"red-blue", "Flareon", "red-blue", false},
             {"red-blue", "Espeon", "gold-silver", true},
             {"red-blue", "Umbreon", "gold-silver", true},
             {"red-blue", "Leafeon", "sword-shield", true},
             {"red-blue", "Sylveon", "sword-shield", true},
             {"gold-silver", "Vaporeon", "red-blue", false},
             {"gold-silver", "Espeon", "gold-silver", false},
             {"gold-silver", "Leafeon", "sword-shield", true},
             {"gold-silver", "Glaceon", "sword-shield", true},
             {"scarlet-violet", "Leafeon", "sword-shield", false},
             {"scarlet-violet", "Sylveon", "sword-shield", false},
         }) {
        SCOPED_TRACE(c.game + " " + c.stage);
        const auto stage =
            std::find_if(sources.stages.begin(), sources.stages.end(),
                         [&c](const EvolutionStage& s) { return s.name == c.stage; });
        ASSERT_NE(stage, sources.stages.end());
        const auto entry =
            std::find_if(stage->game_conditions.begin(), stage->game_conditions.end(),
                         [&c](const auto& e) { return e.first == c.conditions_of; });
        ASSERT_NE(entry, stage->game_conditions.end());
        QString expected = conditions_phrase(entry->second, sources.names, SPAIN);
        if (c.named) {
            expected += QStringLiteral(" (%1)").arg(qs(sample_game_label(groups, c.conditions_of)));
        }
        const Page page = record_page(sources, SPAIN, shown_game(c.game, groups));
        const auto at = static_cast<std::size_t>(stage - sources.stages.begin());
        EXPECT_EQ(page.evolution.conditions.at(at), expected);
    }
}

// The same in the words a player reads, in both variants, and on the default page.
TEST(GamePageTest, NamedGamesReadAsTheBoxNamesThem) {
    VELMORIA_NEEDS_SAMPLE();
    const PageSources sources = eevee_sources();
    const std::vector<VersionGroup>& groups = *sources.version_groups;
    const auto conditions_of = [&](const std::string& stage, const std::string& game,
                                   SpanishVariant variant) {
        const auto at = std::find_if(sources.stages.begin(), sources.stages.end(),
                                     [&](const EvolutionStage& s) { return s.name == stage; });
        return record_page(sources, variant, shown_game(game, groups))
            .evolution.conditions.at(static_cast<std::size_t>(at - sources.stages.begin()));
    };
    for (const SpanishVariant variant : {SPAIN, SpanishVariant::latin_america}) {
        EXPECT_EQ(conditions_of("Vaporeon", "lets-go-pikachu-lets-go-eevee", variant),
                  "Piedra Agua (Rojo / Azul)");
        EXPECT_EQ(conditions_of("Leafeon", "gold-silver", variant),
                  "Piedra Hoja (Espada / Escudo)");
    }
    // Eevee's own default game, Scarlet / Violet, and the default page name nothing.
    const GameChoice choice =
        game_choice(sources.record->learnset, sources.places, groups, "", sources.names, SPAIN);
    EXPECT_EQ(choice.shown, "scarlet-violet");
    EXPECT_EQ(conditions_of("Leafeon", choice.shown, SPAIN), "Piedra Hoja");
    EXPECT_EQ(conditions_of("Leafeon", "", SPAIN), "Piedra Hoja");
}

// The entry text names the version it was taken from when that is not of the game shown:
// Pikachu's default game, Scarlet / Violet, has no Spanish entry of its own.
TEST(GamePageTest, EntryTextOfAnotherGameNamesItsVersion) {
    VELMORIA_NEEDS_SAMPLE();
    PageSources sources = sample_sources(25, 25, 10);
    const std::vector<VersionGroup>& groups = *sources.version_groups;
    sources.names = testing::sample_version_names(groups);
    const std::string shown =
        game_choice(sources.record->learnset, sources.places, groups, "", sources.names, SPAIN)
            .shown;
    EXPECT_EQ(shown, "scarlet-violet");
    for (const auto& [variant, language] :
         {std::pair{SPAIN, "es"}, std::pair{SpanishVariant::latin_america, "es-419"}}) {
        EXPECT_EQ(record_page(sources, variant, shown_game(shown, groups)).entry,
                  QStringLiteral("\"%1\" (%2)")
                      .arg(qs(sample_entry(25, "shield", language)),
                           qs(sample_version_name(groups, "shield", language))));
    }
    // A game with an entry of its own names none.
    EXPECT_EQ(record_page(sources, SPAIN, shown_game("sun-moon", groups)).entry,
              entry_model(SpanishText(sample_entry(25, "sun")), SPAIN));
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
