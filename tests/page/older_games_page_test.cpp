// The page as each game showed it: the base stats of its generation (one "Especial" bar
// in generation I), the move categories before generation IV in the move table and its
// box, a move learned on evolving, the ability effects that held in its generation, and
// no abilities in the games apart from the main series. Real data from the sample's
// answers.
#include "page/game_choice.h"
#include "page/move_box_model.h"
#include "page/record_page.h"
#include "rules/game_values.h"
#include "sample_records.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

// A namespace of its own: the program is compiled in batches of test files.
namespace velmoria::older_games_cases {
namespace {

using testing::sample_answer;

constexpr SpanishVariant SPAIN = SpanishVariant::spain;

// The record of `pokemon` with every version group and the details of `moves`.
PageSources sample_sources(int pokemon, const std::vector<int>& moves = {}) {
    PageSources sources;
    sources.record = std::make_shared<const PokemonInfo>(testing::sample_pokemon(pokemon));
    sources.version_groups =
        std::make_shared<const std::vector<VersionGroup>>(testing::sample_groups());
    for (const int move : moves) {
        sources.move_details.emplace("/api/v2/move/" + std::to_string(move) + "/",
                                     testing::sample_move(move));
    }
    return sources;
}

Page page_in(const PageSources& sources, const std::string& game) {
    return record_page(sources, SPAIN, shown_game(game, *sources.version_groups));
}

// --- Base stats -------------------------------------------------------------------------

// A bar and where the sample's answer holds its value: the entry of `past_stats` of
// generation `entry`, or today's `stats` when that is empty.
struct Bar {
    QString label;
    std::string stat;
    std::string entry;
};

int sample_stat(const nlohmann::json& answer, const Bar& bar) {
    if (bar.entry.empty()) {
        for (const nlohmann::json& stat : answer["stats"]) {
            if (stat["stat"]["name"] == bar.stat) {
                return stat["base_stat"];
            }
        }
    }
    for (const nlohmann::json& entry : answer["past_stats"]) {
        if (entry["generation"]["name"] != bar.entry) {
            continue;
        }
        for (const nlohmann::json& stat : entry["stats"]) {
            if (stat["stat"]["name"] == bar.stat) {
                return stat["base_stat"];
            }
        }
    }
    ADD_FAILURE() << "the sample has no " << bar.stat << " in '" << bar.entry << "'";
    return -1;
}

struct StatsCase {
    std::string label;
    int pokemon;
    std::string game;
    std::vector<Bar> bars;
};

void PrintTo(const StatsCase& c, std::ostream* out) {
    *out << c.label;
}

class GameStatsTest : public ::testing::TestWithParam<StatsCase> {};

TEST_P(GameStatsTest, BarsShowTheStatsOfTheGamesGeneration) {
    VELMORIA_NEEDS_SAMPLE();
    const StatsCase& c = GetParam();
    const nlohmann::json answer = sample_answer("pokemon/" + std::to_string(c.pokemon));
    const Page page = page_in(sample_sources(c.pokemon), c.game);
    EXPECT_TRUE(page.stats.visible);
    ASSERT_EQ(page.stats.rows.size(), c.bars.size());
    for (std::size_t at = 0; at < c.bars.size(); ++at) {
        const Bar& bar = c.bars[at];
        const StatRowModel& row = page.stats.rows[at];
        SCOPED_TRACE(bar.label.toStdString());
        const int value = sample_stat(answer, bar);
        EXPECT_EQ(row.label, bar.label);
        EXPECT_EQ(row.bar_value, value);
        EXPECT_EQ(row.value_text, QString::number(value));
        // Read as the other rows are: "Especial: 50".
        EXPECT_EQ(row.accessible_name, QStringLiteral("%1: %2").arg(bar.label).arg(value));
        EXPECT_NE(row.colour, "#888");
    }
}

// Pikachu's answer: `generation-i` lists only its special (50), `generation-v` its
// defense (30) and special defense (40); today they are 40 and 50.
const std::vector<Bar> PIKACHU_TODAY = {{"PS", "hp", ""},
                                        {"Ataque", "attack", ""},
                                        {"Defensa", "defense", ""},
                                        {"Atq. Esp", "special-attack", ""},
                                        {"Def. Esp", "special-defense", ""},
                                        {"Vel", "speed", ""}};

INSTANTIATE_TEST_SUITE_P(
    Sample, GameStatsTest,
    ::testing::Values(
        // Generation I: one special bar where the special attack's stands.
        StatsCase{"PikachuInRedBlue",
                  25,
                  "red-blue",
                  {{"PS", "hp", ""},
                   {"Ataque", "attack", ""},
                   {"Defensa", "defense", "generation-v"},
                   {"Especial", "special", "generation-i"},
                   {"Vel", "speed", ""}}},
        StatsCase{"PikachuInGoldSilver",
                  25,
                  "gold-silver",
                  {{"PS", "hp", ""},
                   {"Ataque", "attack", ""},
                   {"Defensa", "defense", "generation-v"},
                   {"Atq. Esp", "special-attack", ""},
                   {"Def. Esp", "special-defense", "generation-v"},
                   {"Vel", "speed", ""}}},
        StatsCase{"PikachuInBlackWhite",
                  25,
                  "black-white",
                  {{"PS", "hp", ""},
                   {"Ataque", "attack", ""},
                   {"Defensa", "defense", "generation-v"},
                   {"Atq. Esp", "special-attack", ""},
                   {"Def. Esp", "special-defense", "generation-v"},
                   {"Vel", "speed", ""}}},
        StatsCase{"PikachuInXY", 25, "x-y", PIKACHU_TODAY},
        StatsCase{"PikachuByDefault", 25, "", PIKACHU_TODAY},
        // Raichu was slower up to generation V; Bulbasaur's special was its special attack.
        StatsCase{"RaichuInBlackWhite",
                  26,
                  "black-white",
                  {{"PS", "hp", ""},
                   {"Ataque", "attack", ""},
                   {"Defensa", "defense", ""},
                   {"Atq. Esp", "special-attack", ""},
                   {"Def. Esp", "special-defense", ""},
                   {"Vel", "speed", "generation-v"}}},
        StatsCase{"BulbasaurInYellow",
                  1,
                  "yellow",
                  {{"PS", "hp", ""},
                   {"Ataque", "attack", ""},
                   {"Defensa", "defense", ""},
                   {"Especial", "special", "generation-i"},
                   {"Vel", "speed", ""}}}),
    [](const auto& test_case) { return test_case.param.label; });

// Every Pokémon of generation I in the sample has a special of its own in its answer;
// the special attack stands in only for an answer without one (generation_rules.h).
TEST(GameStatsTest, EveryGenerationIPokemonOfTheSampleHasItsSpecial) {
    VELMORIA_NEEDS_SAMPLE();
    int counted = 0;
    std::ifstream file(testing::sample_dir() / "names.json");
    const nlohmann::json names = nlohmann::json::parse(file);
    for (const auto& item : names.items()) {
        const int id = std::stoi(item.value().get<std::string>());
        if (id > 151) {
            continue;
        }
        ++counted;
        const PokemonInfo record = testing::sample_pokemon(id);
        const bool listed = std::any_of(
            record.past_stats.begin(), record.past_stats.end(), [](const PastStats& past) {
                return past.generation == 1 &&
                       std::any_of(past.stats.begin(), past.stats.end(),
                                   [](const auto& stat) { return stat.first == "special"; });
            });
        EXPECT_TRUE(listed) << id;
    }
    EXPECT_GT(counted, 0);
}

// --- Move categories --------------------------------------------------------------------

struct CategoryCase {
    std::string game;
    int move;
    QString category;
};

void PrintTo(const CategoryCase& c, std::ostream* out) {
    *out << "move " << c.move << " in " << c.game;
}

class GameCategoryTest : public ::testing::TestWithParam<CategoryCase> {};

// The row, what a screen reader reads of it, and the box of Bulbasaur's level moves.
TEST_P(GameCategoryTest, RowAndBoxShowTheCategoryOfTheGamesGeneration) {
    VELMORIA_NEEDS_SAMPLE();
    const CategoryCase& c = GetParam();
    const PageSources sources = sample_sources(1, {22, 33, 45});
    const Page page = page_in(sources, c.game);
    const std::string url = "/api/v2/move/" + std::to_string(c.move) + "/";
    const std::vector<MoveRowModel>& rows = page.moves.tabs.at(0).rows;
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&url](const MoveRowModel& r) { return r.url == url; });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(row->category, c.category);
    EXPECT_TRUE(row->accessible_text.contains(", " + c.category + ", "))
        << row->accessible_text.toStdString();
    const MoveBoxModel box = move_box_model(*row, sources.move_details.at(url), page.moves.game,
                                            *sources.version_groups, {}, SPAIN);
    EXPECT_TRUE(box.text.contains("<b>Categoría:</b> " + c.category + "<br>"))
        << box.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Bulbasaur, GameCategoryTest,
    ::testing::Values(
        // Vine Whip is a Grass move, physical today: special before generation IV.
        CategoryCase{"red-blue", 22, "Especial"}, CategoryCase{"emerald", 22, "Especial"},
        CategoryCase{"diamond-pearl", 22, "Físico"}, CategoryCase{"", 22, "Físico"},
        // Tackle, Normal, stays physical; Growl a status move.
        CategoryCase{"red-blue", 33, "Físico"}, CategoryCase{"red-blue", 45, "Estado"},
        CategoryCase{"", 45, "Estado"}));

// Bite was Normal in generation I and Dark from generation II: physical, then special
// up to generation III, then physical again; Gust, Flying, physical before IV.
TEST(GameCategoryTest, TheTypeOfTheGameDecidesWithThePastValues) {
    VELMORIA_NEEDS_SAMPLE();
    const std::vector<VersionGroup> groups = testing::sample_groups();
    struct Case {
        int move;
        std::string game;
        std::string damage_class;
    };
    for (const Case& c : std::vector<Case>{{44, "red-blue", "physical"},
                                           {44, "gold-silver", "special"},
                                           {44, "emerald", "special"},
                                           {44, "diamond-pearl", "physical"},
                                           {16, "red-blue", "physical"},
                                           {16, "crystal", "physical"},
                                           {16, "x-y", "special"},
                                           {174, "gold-silver", "status"}}) {
        SCOPED_TRACE(std::to_string(c.move) + " in " + c.game);
        const MoveDetails today = testing::sample_move(c.move);
        EXPECT_EQ(move_in_game(today, c.game, groups).damage_class, c.damage_class);
    }
    // Today's, as the answer has it.
    EXPECT_EQ(testing::sample_move(44).damage_class,
              sample_answer("move/44")["damage_class"]["name"]);
}

// --- A move learned on evolving ----------------------------------------------------------

TEST(EvolutionMoveTest, LevelZeroReadsEvoAndComesBeforeLevelOne) {
    VELMORIA_NEEDS_SAMPLE();
    // Venusaur learns Petal Blizzard on evolving in Scarlet / Violet, its newest game.
    const PageSources sources = sample_sources(3, {572});
    const Page page = record_page(sources, SPAIN);
    ASSERT_EQ(page.moves.game, "scarlet-violet");
    std::vector<std::string> on_evolving;
    const nlohmann::json answer = sample_answer("pokemon/3");
    for (const nlohmann::json& move : answer["moves"]) {
        for (const nlohmann::json& way : move["version_group_details"]) {
            if (way["version_group"]["name"] == "scarlet-violet" &&
                way["move_learn_method"]["name"] == "level-up" && way["level_learned_at"] == 0) {
                on_evolving.push_back(move["move"]["url"]);
            }
        }
    }
    ASSERT_EQ(on_evolving, std::vector<std::string>{"/api/v2/move/572/"});
    const std::vector<MoveRowModel>& rows = page.moves.tabs.at(0).rows;
    ASSERT_GT(rows.size(), 1u);
    EXPECT_EQ(rows[0].url, on_evolving[0]);
    EXPECT_EQ(rows[0].level, EVOLUTION_LEVEL);
    EXPECT_EQ(level_cell(*rows[0].level), "Evo.");
    const nlohmann::json blizzard = sample_answer("move/572");
    EXPECT_EQ(rows[0].accessible_text,
              QStringLiteral("%1, Planta, Físico, potencia %2, precisión %3, PP %4, al evolucionar")
                  .arg(QString::fromStdString(testing::sample_name(blizzard, "es")))
                  .arg(blizzard["power"].get<int>())
                  .arg(blizzard["accuracy"].get<int>())
                  .arg(blizzard["pp"].get<int>()));
    EXPECT_EQ(rows[1].level, 1);
    EXPECT_TRUE(rows[1].accessible_text.endsWith(", nivel 1"));
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                               [](const auto& a, const auto& b) { return a.level < b.level; }));
    // What a load asks for first.
    EXPECT_EQ(move_urls(sources.record->learnset, "scarlet-violet", MoveTab::level).front(),
              on_evolving[0]);
    EXPECT_EQ(level_cell(16), "16");
    EXPECT_EQ(spoken_level(16), "nivel 16");
}

// --- Ability effects by generation -------------------------------------------------------

AbilityInfo ability(const std::string& name, const std::string& local_name, int slot,
                    bool hidden = false) {
    return {name, hidden, "Descripción.", local_name, slot};
}

PokemonInfo record_of(const std::string& name, std::vector<std::string> types,
                      std::vector<AbilityInfo> abilities) {
    PokemonInfo record;
    record.name = name;
    record.types = std::move(types);
    record.abilities_full = std::move(abilities);
    return record;
}

// Pikachu as today: Static, and Lightning Rod as its hidden ability.
PokemonInfo pikachu_like() {
    return record_of(
        "Pikachu", {"electric"},
        {ability("static", "Elec. Estática", 1), ability("lightning-rod", "Pararrayos", 3, true)});
}

// A Water Pokémon whose one ability is Lightning Rod: Electric is no counter once it
// grants the immunity.
PokemonInfo water_with_lightning_rod() {
    return record_of("Aguarayo", {"water"}, {ability("lightning-rod", "Pararrayos", 1)});
}

// A Grass Pokémon with Storm Drain.
PokemonInfo grass_with_storm_drain() {
    return record_of("Hojadren", {"grass"}, {ability("storm-drain", "Colector", 1)});
}

struct MatchUpCase {
    std::string label;
    PokemonInfo record;
    ShownGame game;
    QStringList weakness_notes;
    QStringList resistance_notes;
    std::vector<std::string> counters;  // game_counter_types, and the counter rows' types
};

void PrintTo(const MatchUpCase& c, std::ostream* out) {
    *out << c.label;
}

class AbilityGenerationPageTest : public ::testing::TestWithParam<MatchUpCase> {};

TEST_P(AbilityGenerationPageTest, OnlyEffectsThatHoldInTheGameChangeTheMatchUps) {
    const MatchUpCase& c = GetParam();
    PageSources sources;
    sources.record = std::make_shared<const PokemonInfo>(c.record);
    sources.counter_members = {{"electric", {"pikachu"}}, {"grass", {"oddish"}},
                               {"ground", {"diglett"}},   {"fire", {"vulpix"}},
                               {"ice", {"jynx"}},         {"poison", {"ekans"}},
                               {"flying", {"pidgey"}},    {"bug", {"caterpie"}}};
    const Page page = record_page(sources, SPAIN, c.game);
    EXPECT_EQ(QStringList(page.weaknesses.notes.begin(), page.weaknesses.notes.end()),
              c.weakness_notes);
    EXPECT_EQ(QStringList(page.resistances.notes.begin(), page.resistances.notes.end()),
              c.resistance_notes);
    EXPECT_EQ(game_counter_types(c.record, c.game), c.counters);
    std::vector<std::string> rows;
    for (const CounterRowModel& row : page.counters.rows) {
        rows.push_back(row.type.type.toStdString());
    }
    EXPECT_EQ(rows, c.counters);
}

INSTANTIATE_TEST_SUITE_P(
    Records, AbilityGenerationPageTest,
    ::testing::Values(
        // Before generation V Lightning Rod only redirected Electric moves.
        MatchUpCase{"PikachuLikeInGenerationIV",
                    pikachu_like(),
                    ShownGame{.version_group = "diamond-pearl", .generation = 4, .versions = {}},
                    {},
                    {},
                    {"ground"}},
        MatchUpCase{"PikachuLikeInGenerationV",
                    pikachu_like(),
                    ShownGame{.version_group = "black-white", .generation = 5, .versions = {}},
                    {},
                    {"Con Pararrayos (Oculta): inmune a Eléctrico"},
                    {"ground"}},
        MatchUpCase{"PikachuLikeToday",
                    pikachu_like(),
                    ShownGame{},
                    {},
                    {"Con Pararrayos (Oculta): inmune a Eléctrico"},
                    {"ground"}},
        MatchUpCase{"WaterWithLightningRodInGenerationIV",
                    water_with_lightning_rod(),
                    ShownGame{.version_group = "platinum", .generation = 4, .versions = {}},
                    {},
                    {},
                    {"grass", "electric"}},
        MatchUpCase{"WaterWithLightningRodInGenerationV",
                    water_with_lightning_rod(),
                    ShownGame{.version_group = "black-white", .generation = 5, .versions = {}},
                    {"Con Pararrayos: inmune a Eléctrico"},
                    {},
                    {"grass"}},
        MatchUpCase{"GrassWithStormDrainInGenerationIV",
                    grass_with_storm_drain(),
                    ShownGame{.version_group = "diamond-pearl", .generation = 4, .versions = {}},
                    {},
                    {},
                    {"poison", "ice"}},
        MatchUpCase{"GrassWithStormDrainInGenerationV",
                    grass_with_storm_drain(),
                    ShownGame{.version_group = "black-white", .generation = 5, .versions = {}},
                    {},
                    {"Con Colector: inmune a Agua"},
                    {"poison", "ice"}},
        // The games apart have no abilities: none changes the match-ups there.
        MatchUpCase{
            "WaterWithLightningRodInLetsGo",
            water_with_lightning_rod(),
            ShownGame{
                .version_group = "lets-go-pikachu-lets-go-eevee", .generation = 7, .versions = {}},
            {},
            {},
            {"grass", "electric"}},
        MatchUpCase{"WaterWithLightningRodInSunMoon",
                    water_with_lightning_rod(),
                    ShownGame{.version_group = "sun-moon", .generation = 7, .versions = {}},
                    {"Con Pararrayos: inmune a Eléctrico"},
                    {},
                    {"grass"}},
        MatchUpCase{"PikachuLikeInLegendsArceus",
                    pikachu_like(),
                    ShownGame{.version_group = "legends-arceus", .generation = 8, .versions = {}},
                    {},
                    {},
                    {"ground"}}),
    [](const auto& test_case) { return test_case.param.label; });

// --- Games without abilities -------------------------------------------------------------

struct AbilitiesShownCase {
    std::string game;
    bool shown;
};

void PrintTo(const AbilitiesShownCase& c, std::ostream* out) {
    *out << c.game;
}

class GameAbilitiesTest : public ::testing::TestWithParam<AbilitiesShownCase> {};

// Pikachu of the sample, with Lightning Rod as its hidden ability from generation V on.
TEST_P(GameAbilitiesTest, TheGamesApartAndThoseBeforeGenerationIIIShowNone) {
    VELMORIA_NEEDS_SAMPLE();
    const AbilitiesShownCase& c = GetParam();
    const PageSources sources = sample_sources(25);
    const ShownGame game = shown_game(c.game, *sources.version_groups);
    ASSERT_EQ(game.version_group, c.game);
    const Page page = record_page(sources, SPAIN, game);
    EXPECT_EQ(page.abilities.visible, c.shown);
    EXPECT_EQ(page.abilities.chips.empty(), !c.shown);
    // Without abilities, Lightning Rod makes it immune to nothing.
    EXPECT_EQ(page.resistances.notes.empty(), !c.shown || game.generation < 5);
    EXPECT_FALSE(page.resistances.rows.empty());
    EXPECT_TRUE(page.stats.visible);
}

INSTANTIATE_TEST_SUITE_P(
    Sample, GameAbilitiesTest,
    ::testing::Values(AbilitiesShownCase{"lets-go-pikachu-lets-go-eevee", false},
                      AbilitiesShownCase{"legends-arceus", false},
                      AbilitiesShownCase{"sun-moon", true},
                      AbilitiesShownCase{"sword-shield", true}, AbilitiesShownCase{"emerald", true},
                      AbilitiesShownCase{"crystal", false}, AbilitiesShownCase{"red-blue", false}));

}  // namespace
}  // namespace velmoria::older_games_cases
