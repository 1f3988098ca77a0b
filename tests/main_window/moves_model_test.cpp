// The move table's model without widgets: the game shown, the tabs and their rows for
// real learnsets of the sample, each row's cells from its move's answer, and the
// description chosen for the game.
#include "moves_model.h"
#include "move_details.h"
#include "pokemon_record.h"
#include "sample_answers.h"
#include "sample_records.h"
#include "version_groups.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace velmoria {
namespace {

using testing::sample_answer;
using testing::sample_groups;
using testing::sample_pokemon;
using testing::sample_text;

MoveDetails sample_move(int id) {
    return shape_move_details(JsonDocument(sample_text("move/" + std::to_string(id))).root());
}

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
    }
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
    // Thunderbolt has none for Scarlet and Violet: the newest, Sword and Shield's.
    EXPECT_EQ(move_description(thunderbolt, "scarlet-violet", groups, SpanishVariant::spain),
              spanish_for(answer, "sword-shield"));
    EXPECT_EQ(move_description(thunderbolt, "x-y", groups, SpanishVariant::spain),
              spanish_for(answer, "x-y"));
    // Without any Spanish one, the description chosen as before.
    MoveDetails english_only = thunderbolt;
    english_only.game_descriptions.clear();
    english_only.description = SpanishText("An English text.");
    EXPECT_EQ(move_description(english_only, "x-y", groups, SpanishVariant::spain),
              "An English text.");
    EXPECT_EQ(sample_move(98).priority, sample_answer("move/98")["priority"].get<int>());
}

}  // namespace
}  // namespace velmoria
