// The move table's model without widgets: the game shown, the tabs and their rows for
// real learnsets of the sample, each row's cells from its move's answer, and the
// description chosen for the game.
#include "page/moves_model.h"
#include "rules/game_values.h"
#include "sample_records.h"

#include <gtest/gtest.h>

#include <map>

namespace velmoria {
namespace {

using testing::sample_answer;
using testing::sample_groups;
using testing::sample_move;
using testing::sample_pokemon;

// The sample's moves of `pokemon` in `game` by `method`, as (identifier, level), in the
// answer's order.
std::vector<std::pair<std::string, int>> sample_moves(int pokemon, const std::string& game,
                                                      const std::string& method) {
    std::vector<std::pair<std::string, int>> moves;
    const nlohmann::json answer = sample_answer("pokemon/" + std::to_string(pokemon));
    for (const nlohmann::json& move : answer["moves"]) {
        bool listed = false;
        for (const nlohmann::json& way : move["version_group_details"]) {
            if (way["version_group"]["name"] == game &&
                way["move_learn_method"]["name"] == method && (method == "level-up" || !listed)) {
                moves.emplace_back(move["move"]["name"], way["level_learned_at"]);
                listed = true;
            }
        }
    }
    return moves;
}

TEST(MovesModelTest, GameShownIsTheNewestByOrderThatTeachesByLevel) {
    VELMORIA_NEEDS_SAMPLE();
    const std::vector<VersionGroup> groups = sample_groups();
    // Pikachu's newest group, "champions", teaches only by training.
    EXPECT_EQ(shown_version_group(sample_pokemon(25).learnset, groups), "scarlet-violet");
    EXPECT_EQ(shown_version_group(sample_pokemon(133).learnset, groups), "scarlet-violet");
    // By order, not by id: blue-japan (id 29) is older than yellow (id 2).
    EXPECT_EQ(newest_version_group({"blue-japan", "yellow", "red-blue"}, groups), "yellow");
    // Groups that are not known count as older, the later of them newer.
    EXPECT_EQ(newest_version_group({"future-a", "future-b"}, groups), "future-b");
    EXPECT_EQ(newest_version_group({"future-a", "red-blue"}, groups), "red-blue");
    EXPECT_EQ(newest_version_group({}, groups), "");
}

TEST(MovesModelTest, EachTabHoldsTheMovesOfItsMethodInTheGameShown) {
    VELMORIA_NEEDS_SAMPLE();
    struct Case {
        int pokemon;
        MoveTab tab;
        std::string method;
    };
    for (const Case& c :
         {Case{25, MoveTab::level, "level-up"}, Case{25, MoveTab::machine, "machine"},
          Case{133, MoveTab::egg, "egg"}, Case{133, MoveTab::level, "level-up"}}) {
        SCOPED_TRACE(std::to_string(c.pokemon) + " " + c.method);
        const PokemonInfo record = sample_pokemon(c.pokemon);
        const MovesModel model =
            moves_model(record.learnset, "scarlet-violet", {}, {}, SpanishVariant::spain);
        auto expected = sample_moves(c.pokemon, "scarlet-violet", c.method);
        if (c.tab == MoveTab::level) {
            std::stable_sort(expected.begin(), expected.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        }
        const MoveTabModel& tab = model.tabs.at(static_cast<std::size_t>(c.tab));
        std::vector<std::pair<std::string, int>> shown;
        for (const MoveRowModel& row : tab.rows) {
            shown.emplace_back(row.identifier, row.level.value_or(0));
            EXPECT_EQ(row.power, "…");
        }
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(tab.title, QStringLiteral("%1 (%2)").arg(tab.name).arg(expected.size()));
        // What a load asks for, from the learnset alone: the rows' addresses in order.
        EXPECT_EQ(move_urls(record.learnset, "scarlet-violet", c.tab), move_urls(model, c.tab));
    }
    // "Otros" in Yellow, and a game the learnset does not name.
    const Learnset& learnset = sample_pokemon(25).learnset;
    EXPECT_EQ(
        move_urls(learnset, "yellow", MoveTab::other),
        move_urls(moves_model(learnset, "yellow", {}, {}, SpanishVariant::spain), MoveTab::other));
    EXPECT_TRUE(move_urls(learnset, "a-game-to-come", MoveTab::level).empty());
    // Neither has moves by another method there: no "Otros" tab; Pikachu has no egg move.
    const MovesModel pikachu =
        moves_model(sample_pokemon(25).learnset, "scarlet-violet", {}, {}, SpanishVariant::spain);
    ASSERT_EQ(pikachu.tabs.size(), 4u);
    EXPECT_EQ(pikachu.tabs[2].title, "Huevo (0)");
    EXPECT_EQ(pikachu.tabs[0].rows.size(), 20u);
    // In Yellow it has its surfing move, under "Otros".
    const MovesModel yellow =
        moves_model(sample_pokemon(25).learnset, "yellow", {}, {}, SpanishVariant::spain);
    ASSERT_EQ(yellow.tabs.size(), 5u);
    EXPECT_EQ(yellow.tabs[4].title, "Otros (1)");
}

TEST(MovesModelTest, RowsFillFromTheirAnswersWithDashesWhereNoneIs) {
    VELMORIA_NEEDS_SAMPLE();
    const PokemonInfo pikachu = sample_pokemon(25);
    const std::string thunderbolt = "/api/v2/move/85/";
    const std::string growl = "/api/v2/move/45/";
    const std::string failed = "/api/v2/move/98/";  // quick attack
    const MoveDetailsBook details = {
        {thunderbolt, sample_move(85)}, {growl, sample_move(45)}, {failed, std::nullopt}};
    std::array<bool, MOVE_TAB_COUNT> asked{};
    asked[0] = true;
    asked[1] = true;
    const MovesModel model =
        moves_model(pikachu.learnset, "scarlet-violet", details, asked, SpanishVariant::spain);
    const auto row_of = [](const MoveTabModel& tab, const std::string& url) {
        return *std::find_if(tab.rows.begin(), tab.rows.end(),
                             [&url](const MoveRowModel& row) { return row.url == url; });
    };
    const MoveRowModel rayo = row_of(model.tabs[1], thunderbolt);
    const nlohmann::json answer = sample_answer("move/85");
    EXPECT_EQ(rayo.name, QString::fromStdString(testing::sample_name(answer, "es")));
    EXPECT_EQ(rayo.type.text, "Eléctrico");
    EXPECT_EQ(rayo.category, "Especial");
    EXPECT_EQ(rayo.power, QString::number(answer["power"].get<int>()));
    EXPECT_EQ(rayo.accuracy, QString::number(answer["accuracy"].get<int>()));
    EXPECT_EQ(rayo.pp, QString::number(answer["pp"].get<int>()));
    EXPECT_EQ(rayo.accessible_text, "Rayo, Eléctrico, Especial, potencia 90, precisión 100, PP 15");
    // A status move has no power: "—", which sorts as no number.
    const MoveRowModel growl_row = row_of(model.tabs[0], growl);
    EXPECT_EQ(growl_row.power, "—");
    EXPECT_FALSE(growl_row.power_value);
    EXPECT_EQ(growl_row.category, "Estado");
    // A move whose answer failed keeps its identifier's name.
    const MoveRowModel quick = row_of(model.tabs[0], failed);
    EXPECT_EQ(quick.name, "Quick attack");
    EXPECT_EQ((QStringList{quick.category, quick.power, quick.accuracy, quick.pp}),
              (QStringList{"—", "—", "—", "—"}));
    // Tabs asked for count what came; one not asked for only its size.
    // Thunderbolt is learned by level too.
    EXPECT_EQ(model.tabs[0].title, "Nivel (3/20)");
    EXPECT_EQ(model.tabs[1].title, QStringLiteral("MT (1/%1)").arg(model.tabs[1].rows.size()));
    EXPECT_EQ(model.tabs[3].title, QStringLiteral("Tutor (%1)").arg(model.tabs[3].rows.size()));
}

TEST(MovesModelTest, DescriptionIsTheGamesElseTheNewestSpanishOne) {
    VELMORIA_NEEDS_SAMPLE();
    const std::vector<VersionGroup> groups = sample_groups();
    const MoveDetails thunderbolt = sample_move(85);
    const auto spanish_for = [](const nlohmann::json& answer, const std::string& game) {
        for (const nlohmann::json& entry : answer["flavor_text_entries"]) {
            if (entry["language"]["name"] == "es" && entry["version_group"]["name"] == game) {
                std::string text = entry["flavor_text"];
                std::replace(text.begin(), text.end(), '\n', ' ');
                return text;
            }
        }
        return std::string();
    };
    const nlohmann::json answer = sample_answer("move/85");
    // Thunderbolt has none for Scarlet and Violet: the newest, Sword and Shield's, which
    // says so.
    EXPECT_EQ(move_description(thunderbolt, "scarlet-violet", groups, SpanishVariant::spain),
              (ChosenText{spanish_for(answer, "sword-shield"), {.game = "sword-shield"}}));
    EXPECT_EQ(move_description(thunderbolt, "x-y", groups, SpanishVariant::spain),
              (ChosenText{spanish_for(answer, "x-y"), {.game = "x-y"}}));
    // Without any Spanish one, the description chosen as before, with its source.
    MoveDetails english_only = thunderbolt;
    english_only.game_descriptions.clear();
    english_only.description = SpanishText("An English text.");
    english_only.description_sources.spain = {.game = "x-y", .english = true};
    EXPECT_EQ(move_description(english_only, "x-y", groups, SpanishVariant::spain),
              (ChosenText{"An English text.", {.game = "x-y", .english = true}}));
    EXPECT_EQ(sample_move(98).priority, sample_answer("move/98")["priority"].get<int>());
}

// An entry of `past_values` holds the values before its group: the game takes the
// oldest change after it, value by value, and today's values where none is.
TEST(MovesModelTest, MoveValuesAreThoseOfTheGameShown) {
    VELMORIA_NEEDS_SAMPLE();
    const std::vector<VersionGroup> groups = sample_groups();
    struct Case {
        int move;
        std::string game;
        std::optional<int> power;  // absent: today's, as the sample answers
        std::optional<int> accuracy;
        std::optional<int> pp;
        std::string type;
    };
    const std::vector<Case> cases = {
        // Thunderbolt: 95 up to Black 2 / White 2, 90 from X / Y.
        {85, "red-blue", 95, {}, {}, ""},
        {85, "black-2-white-2", 95, {}, {}, ""},
        {85, "x-y", {}, {}, {}, ""},
        {85, "scarlet-violet", {}, {}, {}, ""},
        // Dig: 100 in generation I, 60 in II and III, 80 since.
        {91, "red-blue", 100, {}, {}, ""},
        {91, "crystal", 60, {}, {}, ""},
        {91, "emerald", 60, {}, {}, ""},
        {91, "diamond-pearl", {}, {}, {}, ""},
        // Tackle: 35 at 95% before Black / White, 50 up to Sun / Moon, then 40.
        {33, "red-blue", 35, 95, {}, ""},
        {33, "black-white", 50, {}, {}, ""},
        {33, "sun-moon", {}, {}, {}, ""},
        // Covet: power 40 before Black / White; its PP, unchanged there, 40 before X / Y.
        {343, "ruby-sapphire", 40, {}, 40, ""},
        {343, "black-white", {}, {}, 40, ""},
        // Fairy moves were Normal before X / Y; Curse had the type "???".
        {204, "gold-silver", {}, {}, {}, "normal"},
        {204, "x-y", {}, {}, {}, ""},
        {174, "heartgold-soulsilver", {}, {}, {}, "unknown"},
        // The default game, or one the groups don't know: today's.
        {85, "", {}, {}, {}, ""},
        {85, "a-game-to-come", {}, {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.move) + " in " + c.game);
        const MoveDetails today = sample_move(c.move);
        const MoveDetails shown = move_in_game(today, c.game, groups);
        EXPECT_EQ(shown.power, c.power ? c.power : today.power);
        EXPECT_EQ(shown.accuracy, c.accuracy ? c.accuracy : today.accuracy);
        EXPECT_EQ(shown.pp, c.pp ? c.pp : today.pp);
        EXPECT_EQ(shown.type, c.type.empty() ? today.type : c.type);
        EXPECT_EQ(shown.description, today.description);
    }
}

TEST(MovesModelTest, MoveValuesTakeTheNearestKnownRule) {
    VELMORIA_NEEDS_SAMPLE();
    const std::vector<VersionGroup> groups = sample_groups();
    MoveDetails move = sample_move(85);
    const MoveDetails today = move;
    // An entry of a group no answer names is passed over; the known one still holds.
    move.past_values.insert(move.past_values.begin(), {"a-game-to-come", 1, 2, 3, "fire"});
    EXPECT_EQ(move_in_game(move, "red-blue", groups).power, 95);
    EXPECT_EQ(move_in_game(move, "red-blue", groups).type, "electric");
    // Before the groups are known, and without older values: today's.
    EXPECT_EQ(move_in_game(move, "red-blue", {}), move);
    move.past_values.clear();
    EXPECT_EQ(move_in_game(move, "red-blue", groups).power, today.power);
}

// The table's rows and type chips show the game's values.
TEST(MovesModelTest, RowsShowTheValuesOfTheGameShown) {
    VELMORIA_NEEDS_SAMPLE();
    const std::vector<VersionGroup> groups = sample_groups();
    const std::string thunderbolt = "/api/v2/move/85/";
    const std::string charm = "/api/v2/move/204/";
    const MoveDetailsBook details = {{thunderbolt, sample_move(85)}, {charm, sample_move(204)}};
    const auto row_in = [&](int pokemon, const std::string& game, MoveTab tab,
                            const std::string& url) {
        const MovesModel model = moves_model(sample_pokemon(pokemon).learnset, game, details, {},
                                             SpanishVariant::spain, groups);
        const std::vector<MoveRowModel>& rows = model.tabs.at(static_cast<std::size_t>(tab)).rows;
        const auto found = std::find_if(rows.begin(), rows.end(),
                                        [&url](const MoveRowModel& row) { return row.url == url; });
        EXPECT_NE(found, rows.end()) << game;
        return found == rows.end() ? MoveRowModel{} : *found;
    };
    const MoveRowModel red = row_in(25, "red-blue", MoveTab::machine, thunderbolt);
    EXPECT_EQ(red.power, "95");
    EXPECT_EQ(red.accessible_text, "Rayo, Eléctrico, Especial, potencia 95, precisión 100, PP 15");
    EXPECT_EQ(row_in(25, "scarlet-violet", MoveTab::machine, thunderbolt).power, "90");
    // Pichu's Charm: Normal in Gold / Silver, Fairy in Scarlet / Violet.
    EXPECT_EQ(row_in(172, "gold-silver", MoveTab::level, charm).type.text, "Normal");
    EXPECT_EQ(row_in(172, "scarlet-violet", MoveTab::level, charm).type.text, "Hada");
}

}  // namespace
}  // namespace velmoria
