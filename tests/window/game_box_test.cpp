// The "Juego:" box in the window: the first start's game, a change that shows the page
// again asking only what the new game needs, the choice kept over a restart (and a
// damaged stored one), a stored game the Pokémon is not in, the type chart of an old
// game, and version-group and version answers that fail.
#include "page/answer_store.h"
#include "page_contents.h"
#include "service_fixture.h"
#include "window/game_selector.h"
#include "window/recent_pokemon.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QComboBox>
#include <QProgressBar>
#include <QSettings>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace velmoria {
namespace {

using testing::answer_json;
using testing::Reply;

// A learned move: its id, identifier, Spanish name, level and game.
struct Learned {
    int id;
    std::string identifier;
    std::string spanish;
    int level;
    std::string game;
};

class GameBoxTest : public testing::WindowTest {
protected:
    // Three games of three generations, each version with its Spanish name. Red and Blue
    // have numbers that the names table does not know (as a game newer than the table
    // would): their names are asked for; the others' come from the table.
    void serve_games() {
        json listing = json::array();
        for (const auto& [id, name, order, generation, versions] :
             {std::tuple{1, "red-blue", 3, "generation-i",
                         std::vector<std::pair<int, std::string>>{{901, "Rojo"}, {902, "Azul"}}},
              std::tuple{15, "x-y", 17, "generation-vi",
                         std::vector<std::pair<int, std::string>>{{23, "X"}, {24, "Y"}}},
              std::tuple{
                  25, "scarlet-violet", 27, "generation-ix",
                  std::vector<std::pair<int, std::string>>{{40, "Escarlata"}, {41, "Púrpura"}}}}) {
            const std::string path = "api/v2/version-group/" + std::to_string(id) + "/";
            listing.push_back({{"name", name}, {"url", server().url(path)}});
            json version_list = json::array();
            for (const auto& [version_id, spanish] : versions) {
                const std::string version_path =
                    "api/v2/version/" + std::to_string(version_id) + "/";
                version_list.push_back({{"name", "v" + std::to_string(version_id)},
                                        {"url", server().url(version_path)}});
                answer_json(server(), "/" + version_path,
                            {{"names",
                              json::array({{{"name", spanish}, {"language", {{"name", "es"}}}}})}});
            }
            answer_json(server(), "/" + path,
                        {{"name", name},
                         {"order", order},
                         {"generation", {{"name", generation}}},
                         {"versions", version_list}});
        }
        answer_json(server(), "/api/v2/version-group/", {{"results", listing}});
    }

    // A Pokémon of `types` learning `moves`, with one ability, each move served; the
    // members of `changes` replace those of its answer.
    void serve_pokemon(const std::string& name, int id, const std::vector<std::string>& types,
                       const std::vector<Learned>& moves, const json& changes = json::object()) {
        testing::serve_plain_pokemon(server(), name, id, types, id);
        json answer = testing::plain_pokemon_answer(
            server(), name, id, types, "api/v2/pokemon-species/" + std::to_string(id) + "/");
        answer["abilities"] = json::array(
            {{{"ability", {{"name", "intimidate"}, {"url", server().url("api/v2/ability/22/")}}},
              {"is_hidden", false}}});
        // One entry a move, with a way for each of its games, as the service has it.
        std::map<int, std::size_t> entries;
        for (const Learned& move : moves) {
            const std::string path = "api/v2/move/" + std::to_string(move.id) + "/";
            const json way = {{"level_learned_at", move.level},
                              {"move_learn_method", {{"name", "level-up"}}},
                              {"version_group", {{"name", move.game}}}};
            if (const auto entry = entries.find(move.id); entry != entries.end()) {
                answer["moves"][entry->second]["version_group_details"].push_back(way);
                continue;
            }
            entries.emplace(move.id, answer["moves"].size());
            answer["moves"].push_back(
                {{"move", {{"name", move.identifier}, {"url", server().url(path)}}},
                 {"version_group_details", json::array({way})}});
            answer_json(
                server(), "/" + path,
                {{"name", move.identifier},
                 {"names", json::array({{{"name", move.spanish}, {"language", {{"name", "es"}}}}})},
                 {"power", 40},
                 {"accuracy", 100},
                 {"pp", 20},
                 {"type", {{"name", "normal"}}},
                 {"damage_class", {{"name", "physical"}}}});
        }
        answer.update(changes);
        answer_json(server(), "/api/v2/pokemon/" + name + "/", answer);
        answer_json(
            server(), "/api/v2/ability/22/",
            {{"names", json::array({{{"name", "Intimidación"}, {"language", {{"name", "es"}}}}})}});
    }

    // Ekans: in Rojo / Azul and in Escarlata / Púrpura.
    void serve_ekans() {
        serve_pokemon("ekans", 23, {"poison"},
                      {{35, "wrap", "Constricción", 1, "red-blue"},
                       {51, "acid", "Ácido", 20, "red-blue"},
                       {35, "wrap", "Constricción", 1, "scarlet-violet"},
                       {40, "poison-sting", "Picotazo Veneno", 1, "scarlet-violet"}});
    }

    // Mew, Psychic: in Rojo / Azul and in Escarlata / Púrpura, with other moves in each.
    void serve_mew(const json& changes = json::object()) {
        serve_pokemon("mew", 151, {"psychic"},
                      {{1, "pound", "Destructor", 1, "red-blue"},
                       {5, "mega-punch", "Megapuño", 10, "red-blue"},
                       {1, "pound", "Destructor", 1, "scarlet-violet"},
                       {94, "psychic", "Psíquico", 20, "scarlet-violet"}},
                      changes);
        testing::answer_type(server(), "ghost", {"gastly"});
        testing::answer_type(server(), "dark", {"umbreon"});
        testing::answer_type(server(), "bug", {"caterpie"});
    }

    static QComboBox* box(VelmoraApp& w) {
        return w.findChild<QComboBox*>(QStringLiteral("GameBox"));
    }
    static QLabel* note(VelmoraApp& w) {
        return w.findChild<QLabel*>(QStringLiteral("GameNoteLabel"));
    }

    static QStringList items(VelmoraApp& w) {
        QStringList texts;
        for (int i = 0; i < box(w)->count(); ++i) {
            texts << box(w)->itemText(i);
        }
        return texts;
    }

    static QStringList level_moves(const VelmoraApp& w) {
        QStringList names;
        for (const MoveRowModel& row : w.page().moves.tabs.at(0).rows) {
            names << row.name;
        }
        return names;
    }

    // The types of the weaknesses, in alphabetical order.
    static QStringList weaknesses(const VelmoraApp& w) {
        QStringList types;
        for (const MultiplierRowModel& row : w.page().weaknesses.rows) {
            types << row.type.type;
        }
        types.sort();
        return types;
    }

    // Searches `query` and waits for every answer the page and the box asked for.
    static void search(VelmoraApp& w, const QString& query) {
        testing::parts(w).search_input->setText(query);
        w.search_pokemon();
        settle_game(w);
    }

    // The player opens the box's list: the names that label every game in it are asked
    // for then, and it closes once they came.
    void look_at_box(VelmoraApp& w) {
        box(w)->showPopup();
        settle_game(w);
        box(w)->hidePopup();
    }

    static void settle_game(VelmoraApp& w) {
        EXPECT_TRUE(QTest::qWaitFor([&w] { return w.load_finished(); }, 120'000));
    }

    static void store_game(const QVariant& value) {
        QSettings(SETTINGS_OWNER, SETTINGS_OWNER).setValue("game/version-group", value);
    }
};

TEST_F(GameBoxTest, FirstStartShowsTheNewestGameTeachingByLevelInABoxTabReaches) {
    serve_games();
    serve_ekans();
    VelmoraApp& w = make_window();
    ASSERT_NE(box(w), nullptr);
    EXPECT_FALSE(box(w)->isEnabled());
    search(w, QStringLiteral("ekans"));

    // The game shown has its name; the others have theirs once the player looks.
    EXPECT_EQ(items(w), (QStringList{"Escarlata / Púrpura", "V901 / V902"}));
    EXPECT_EQ(box(w)->currentText(), "Escarlata / Púrpura");
    server().reset_requests();
    look_at_box(w);
    EXPECT_EQ(items(w), (QStringList{"Escarlata / Púrpura", "Rojo / Azul"}));
    EXPECT_EQ(server().request_targets().size(), 2U);
    EXPECT_TRUE(box(w)->isEnabled());
    EXPECT_TRUE(note(w)->isHidden());
    EXPECT_EQ(w.shown_game().version_group, "scarlet-violet");
    EXPECT_EQ(level_moves(w), (QStringList{"Constricción", "Picotazo Veneno"}));
    EXPECT_EQ(box(w)->accessibleName(), "Juego");
    const auto* label = w.findChild<QLabel*>(QStringLiteral("GameLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(), box(w));
    // Tab goes from the search button, past "Mi equipo", to the box.
    const auto next_stop = [&w](QWidget* from) {
        QWidget* next = from->nextInFocusChain();
        while ((next->focusPolicy() & Qt::TabFocus) == 0 || !next->isVisibleTo(&w)) {
            next = next->nextInFocusChain();
        }
        return next;
    };
    QWidget* team_button = next_stop(testing::parts(w).search_button);
    EXPECT_EQ(team_button->objectName(), "TeamButton");
    EXPECT_EQ(next_stop(team_button), box(w));
}

TEST_F(GameBoxTest, ChangingTheGameShowsThePageAgainAskingOnlyWhatItLacks) {
    serve_games();
    serve_mew();
    VelmoraApp& w = make_window();
    search(w, QStringLiteral("mew"));
    ASSERT_EQ(w.page().abilities.chips.size(), 1U);
    EXPECT_EQ(level_moves(w), (QStringList{"Destructor", "Psíquico"}));
    EXPECT_EQ(weaknesses(w), (QStringList{"bug", "dark", "ghost"}));
    server().reset_requests();

    box(w)->setFocus();
    QTest::keyClick(box(w), Qt::Key_End);
    settle_game(w);

    EXPECT_EQ(box(w)->currentText(), "Rojo / Azul");
    EXPECT_EQ(w.shown_game().version_group, "red-blue");
    EXPECT_EQ(level_moves(w), (QStringList{"Destructor", "Megapuño"}));
    // Generation I: no abilities; Ghost did nothing to Psychic and there was no Dark,
    // so Bug is the one counter, and its Pokémon are asked for.
    EXPECT_TRUE(w.page().abilities.chips.empty());
    EXPECT_TRUE(testing::parts(w).abilities.section->isHidden());
    EXPECT_EQ(weaknesses(w), QStringList{"bug"});
    ASSERT_EQ(w.page().counters.rows.size(), 1U);
    EXPECT_EQ(w.page().counters.rows[0].names.at(0).text, "Caterpie");
    // The move and the type that the game adds, and the names that label it; nothing
    // the page had at hand.
    std::set<std::string> asked;
    for (const testing::ReceivedRequest& request : server().requests()) {
        asked.insert(request.path);
    }
    EXPECT_EQ(asked, (std::set<std::string>{"/api/v2/move/5/", "/api/v2/type/bug/",
                                            "/api/v2/version/901/", "/api/v2/version/902/"}));

    // Back to the newest game: everything is at hand.
    server().reset_requests();
    QTest::keyClick(box(w), Qt::Key_Home);
    settle_game(w);
    EXPECT_EQ(w.shown_game().version_group, "scarlet-violet");
    EXPECT_EQ(w.page().abilities.chips.size(), 1U);
    EXPECT_EQ(level_moves(w), (QStringList{"Destructor", "Psíquico"}));
    EXPECT_TRUE(server().requests().empty());
}

// The stats section of Rojo / Azul: five bars, generation I's special one where the two
// of later games stand; back in the newest game, six again.
TEST_F(GameBoxTest, GenerationIShowsOneSpecialBar) {
    serve_games();
    const auto stat = [](const std::string& name, int value) {
        return json{{"base_stat", value}, {"effort", 0}, {"stat", {{"name", name}}}};
    };
    serve_mew({{"stats", json::array({stat("hp", 100), stat("attack", 100), stat("defense", 100),
                                      stat("special-attack", 100), stat("special-defense", 100),
                                      stat("speed", 100)})},
               {"past_stats", json::array({{{"generation", {{"name", "generation-i"}}},
                                            {"stats", json::array({stat("special", 90)})}},
                                           {{"generation", {{"name", "generation-v"}}},
                                            {"stats", json::array({stat("defense", 95)})}}})}});
    VelmoraApp& w = make_window();
    search(w, QStringLiteral("mew"));
    const auto bars = [&w] {
        QStringList shown;
        for (QWidget* row : shown_widgets(testing::parts(w).stats.body)) {
            const auto* bar = row->findChild<QProgressBar*>();
            shown << row->findChild<QLabel*>()->text() + " " + QString::number(bar->value()) + " " +
                         bar->text() + " / " + bar->accessibleName();
        }
        return shown;
    };
    EXPECT_EQ(bars(),
              (QStringList{"PS 100 100 / PS: 100", "Ataque 100 100 / Ataque: 100",
                           "Defensa 100 100 / Defensa: 100", "Atq. Esp 100 100 / Atq. Esp: 100",
                           "Def. Esp 100 100 / Def. Esp: 100", "Vel 100 100 / Vel: 100"}));

    box(w)->setFocus();
    QTest::keyClick(box(w), Qt::Key_End);
    settle_game(w);
    ASSERT_EQ(w.shown_game().version_group, "red-blue");
    EXPECT_EQ(bars(), (QStringList{"PS 100 100 / PS: 100", "Ataque 100 100 / Ataque: 100",
                                   "Defensa 95 95 / Defensa: 95", "Especial 90 90 / Especial: 90",
                                   "Vel 100 100 / Vel: 100"}));

    QTest::keyClick(box(w), Qt::Key_Home);
    settle_game(w);
    EXPECT_EQ(bars().size(), 6);
    EXPECT_EQ(bars().at(3), "Atq. Esp 100 100 / Atq. Esp: 100");
}

TEST_F(GameBoxTest, TheChoiceSurvivesSearchesAndARestart) {
    serve_games();
    serve_ekans();
    serve_mew();
    VelmoraApp& w = make_window();
    search(w, QStringLiteral("ekans"));
    box(w)->setFocus();
    QTest::keyClick(box(w), Qt::Key_End);
    search(w, QStringLiteral("mew"));
    EXPECT_EQ(w.shown_game().version_group, "red-blue");

    window_.reset();
    VelmoraApp& again = make_window();
    search(again, QStringLiteral("mew"));
    EXPECT_EQ(box(again)->currentText(), "Rojo / Azul");
    // The chart of generation I: Ghost did nothing to Psychic, and there was no Dark.
    EXPECT_EQ(weaknesses(again), QStringList{"bug"});
}

TEST_F(GameBoxTest, AStoredGameThePokemonIsNotInShowsItsNearestWithANote) {
    serve_games();
    serve_pokemon("koraidon", 1007, {"fighting", "dragon"},
                  {{33, "tackle", "Placaje", 1, "scarlet-violet"}});
    store_game("red-blue");
    VelmoraApp& w = make_window();
    search(w, QStringLiteral("koraidon"));

    EXPECT_EQ(items(w), QStringList{"Escarlata / Púrpura"});
    EXPECT_EQ(box(w)->currentText(), "Escarlata / Púrpura");
    EXPECT_FALSE(note(w)->isHidden());
    EXPECT_EQ(note(w)->text(), "No aparece en Rojo / Azul; se muestra Escarlata / Púrpura");
    // A screen reader reads the note itself.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(note(w));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Name), note(w)->text());
    EXPECT_EQ(w.page().abilities.chips.size(), 1U);
    // The stored choice stays for the next Pokémon.
    EXPECT_EQ(load_game_choice(), "red-blue");
}

class StoredGameTest : public GameBoxTest,
                       public ::testing::WithParamInterface<std::pair<QVariant, std::string>> {};

TEST_P(StoredGameTest, OnlyAKnownGameIdentifierIsTaken) {
    serve_games();
    serve_ekans();
    store_game(GetParam().first);
    VelmoraApp& w = make_window();
    search(w, QStringLiteral("ekans"));
    EXPECT_EQ(w.shown_game().version_group, GetParam().second);
    EXPECT_TRUE(note(w)->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Values, StoredGameTest,
                         ::testing::Values(std::pair{QVariant("red-blue"), "red-blue"},
                                           std::pair{QVariant("RED-BLUE"), "scarlet-violet"},
                                           std::pair{QVariant("red-blue\nx-y"), "scarlet-violet"},
                                           std::pair{QVariant(QStringList{"red-blue"}),
                                                     "scarlet-violet"},
                                           std::pair{QVariant(7), "scarlet-violet"},
                                           std::pair{QVariant("future-game"), "scarlet-violet"}));

TEST_F(GameBoxTest, FailedVersionAnswersLeaveTheBoxWithWhatItHas) {
    serve_games();
    serve_ekans();
    // Rojo's name can't be had: its identifier stands in.
    server().answer("/api/v2/version/901/", Reply{.status = 500, .body = "{}"});
    VelmoraApp& w = make_window();
    search(w, QStringLiteral("ekans"));
    look_at_box(w);
    EXPECT_EQ(items(w), (QStringList{"Escarlata / Púrpura", "V901 / Azul"}));
    EXPECT_EQ(w.page().moves.game, "scarlet-violet");
}

TEST_F(GameBoxTest, AFailedVersionGroupAnswerNeverFailsThePage) {
    serve_games();
    serve_ekans();
    server().answer("/api/v2/version-group/", Reply{.status = 500, .body = "{}"});
    store_game("red-blue");
    VelmoraApp& w = make_window();
    search(w, QStringLiteral("ekans"));
    EXPECT_EQ(box(w)->count(), 0);
    EXPECT_FALSE(box(w)->isEnabled());
    EXPECT_EQ(w.page().abilities.chips.size(), 1U);
    EXPECT_FALSE(level_moves(w).isEmpty());
    EXPECT_EQ(testing::parts(w).status_bar->currentMessage(), "Mostrando: Ekans");
}

TEST_F(GameBoxTest, AnOlderGameShowsItsOwnEvolutionConditionsWithTheirNames) {
    serve_games();
    // A stage reached with an item in the newest game and at a place in X / Y.
    serve_pokemon(
        "eevee", 133, {"normal"},
        {{33, "tackle", "Placaje", 1, "x-y"}, {33, "tackle", "Placaje", 1, "scarlet-violet"}});
    const json details = json::array(
        {{{"trigger", {{"name", "level-up"}}},
          {"location",
           {{"name", "kalos-route-99"}, {"url", server().url("api/v2/location/9650/")}}},
          {"version_group", {{"name", "x-y"}}}},
         {{"trigger", {{"name", "use-item"}}},
          {"item", {{"name", "leaf-stone"}, {"url", server().url("api/v2/item/85/")}}},
          {"version_group", {{"name", "scarlet-violet"}}}}});
    answer_json(server(), "/api/v2/pokemon-species/133/",
                {{"flavor_text_entries", json::array({testing::entry("Texto.", "es")})},
                 {"evolution_chain", {{"url", server().url("api/v2/evolution-chain/67/")}}}});
    answer_json(
        server(), "/api/v2/evolution-chain/67/",
        {{"chain", testing::chain_node(
                       server(), "eevee", 133, json::array(),
                       json::array({testing::chain_node(server(), "leafeon", 470, details)}))}});
    // A place newer than the names table: its name is asked for (the item's is in it).
    for (const auto& [path, spanish] : {std::pair{"/api/v2/item/85/", "Piedra Hoja"},
                                        std::pair{"/api/v2/location/9650/", "Ruta 20 de Kalos"}}) {
        answer_json(
            server(), path,
            {{"names", json::array({{{"name", spanish}, {"language", {{"name", "es"}}}}})}});
    }
    VelmoraApp& w = make_window();
    search(w, QStringLiteral("eevee"));
    ASSERT_EQ(w.page().evolution.conditions.size(), 2U);
    EXPECT_TRUE(w.page().evolution.conditions[1].contains("Piedra Hoja"))
        << w.page().evolution.conditions[1].toStdString();
    look_at_box(w);
    ASSERT_EQ(items(w), (QStringList{"Escarlata / Púrpura", "X / Y"}));
    server().reset_requests();

    box(w)->setFocus();
    QTest::keyClick(box(w), Qt::Key_End);
    settle_game(w);
    EXPECT_EQ(w.shown_game().version_group, "x-y");
    EXPECT_TRUE(w.page().evolution.conditions[1].contains("Ruta 20 de Kalos"))
        << w.page().evolution.conditions[1].toStdString();
    EXPECT_EQ(server().request_targets(), std::vector<std::string>{"/api/v2/location/9650/"});
}

// What a page needs is worked out again whenever what shapes it changes, whatever is
// under way: a game chosen, or the games arriving, while the abilities are still asked
// for, has that game's level moves asked for and shown.
TEST_F(GameBoxTest, TheLevelMovesFollowAGameChosenOrTheGamesArrivingWhileThePageLoads) {
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "chosen" : "arriving");
        server().reset();
        CACHE.clear();
        serve_games();
        serve_ekans();
        const testing::AnswerGate gate;
        server().hold({"/api/v2/ability/22/"}, gate);
        if (!chosen) {
            server().hold({"/api/v2/version-group/"}, gate);
        }
        window_ = std::make_unique<VelmoraApp>();
        VelmoraApp& w = *window_;
        testing::parts(w).search_input->setText(QStringLiteral("ekans"));
        w.search_pokemon();
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return server().has_answered("/api/v2/pokemon/ekans/"); }, 60'000));
        if (chosen) {
            ASSERT_TRUE(testing::settle(w));
            w.choose_game("red-blue");
        }
        gate.release();
        settle_game(w);
        const QString game = chosen ? "red-blue" : "scarlet-violet";
        EXPECT_EQ(QString::fromStdString(w.shown_game().version_group), game);
        EXPECT_EQ(level_moves(w), chosen ? (QStringList{"Constricción", "Ácido"})
                                         : (QStringList{"Constricción", "Picotazo Veneno"}));
        EXPECT_EQ(w.page().moves.tabs.at(0).title, "Nivel (2)");
        window_.reset();
        QSettings(SETTINGS_OWNER, SETTINGS_OWNER).remove("game/version-group");
    }
}

// Games that could not be had are asked for again with the next search, after a short
// pause; meanwhile the page says whose moves it shows.
TEST_F(GameBoxTest, AFailedGamesListIsAskedAgainWithTheNextSearch) {
    serve_games();
    serve_ekans();
    server().answer("/api/v2/version-group/", Reply{.status = 500, .body = "{}"});
    const auto pause = std::exchange(GAMES_RETRY_PAUSE, std::chrono::milliseconds(0));
    VelmoraApp& w = make_window();
    search(w, QStringLiteral("ekans"));
    EXPECT_EQ(box(w)->count(), 0);
    EXPECT_FALSE(note(w)->isHidden());
    EXPECT_TRUE(note(w)->text().startsWith("Sin la lista de juegos: los movimientos son de "))
        << note(w)->text().toStdString();

    serve_games();
    search(w, QStringLiteral("ekans"));
    GAMES_RETRY_PAUSE = pause;
    EXPECT_EQ(items(w), (QStringList{"Escarlata / Púrpura", "V901 / V902"}));
    EXPECT_TRUE(note(w)->isHidden());
    EXPECT_EQ(w.shown_game().version_group, "scarlet-violet");
    EXPECT_EQ(level_moves(w), (QStringList{"Constricción", "Picotazo Veneno"}));
}

// A game without the Pokémon's places says so and links the games where it is caught,
// newest first; a link shows the page in that game, with the places under their
// locations' Spanish names, floors kept, and the box showing that game.
TEST_F(GameBoxTest, AGameWithoutPlacesLinksTheGamesWhereThePokemonIsCaught) {
    serve_games();
    serve_ekans();
    const auto encounter = [this](const std::string& area, int version) {
        const json found_in = {
            {"name", "v" + std::to_string(version)},
            {"url", server().url("api/v2/version/" + std::to_string(version) + "/")}};
        return json{{"location_area", {{"name", area}}},
                    {"version_details", json::array({json{{"version", found_in}}})}};
    };
    answer_json(
        server(), "/api/v2/pokemon/23/encounters",
        json::array({encounter("viridian-forest-area", 901), encounter("santalune-forest-area", 23),
                     encounter("glittering-cave-1f", 24), encounter("santalune-forest-east", 24)}));
    answer_json(
        server(), "/api/v2/location/",
        {{"results",
          json::array(
              {{{"name", "viridian-forest"}, {"url", server().url("api/v2/location/1/")}},
               {{"name", "santalune-forest"}, {"url", server().url("api/v2/location/2/")}},
               {{"name", "glittering-cave"}, {"url", server().url("api/v2/location/3/")}}})}});
    answer_json(
        server(), "/api/v2/location/1/",
        {{"names", json::array({{{"name", "Viridian Forest"}, {"language", {{"name", "en"}}}}})}});
    answer_json(server(), "/api/v2/location/2/",
                {{"names",
                  json::array({{{"name", "Bosque de Novarte"}, {"language", {{"name", "es"}}}}})}});
    answer_json(
        server(), "/api/v2/location/3/",
        {{"names", json::array({{{"name", "Cueva Brillante"}, {"language", {{"name", "es"}}}}})}});
    VelmoraApp& w = make_window();
    search(w, QStringLiteral("ekans"));
    EXPECT_EQ(w.shown_game().version_group, "scarlet-violet");
    EXPECT_EQ(testing::page_contents(w).capture_places,
              (QStringList{"No se captura en Escarlata / Púrpura.", "X / Y | Rojo / Azul"}));
    // No location was asked for: no place of the game shown needs a name.
    EXPECT_FALSE(server().has_answered("/api/v2/location/"));

    QPushButton* x_y = nullptr;
    for (QPushButton* link : testing::parts(w).capture.body->findChildren<QPushButton*>()) {
        if (link->text() == "X / Y") {
            x_y = link;
        }
    }
    ASSERT_NE(x_y, nullptr);
    EXPECT_EQ(x_y->toolTip(), "Ver la página en X / Y");
    x_y->click();
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.shown_game().version_group == "x-y"; }, 60'000));
    settle_game(w);
    EXPECT_EQ(box(w)->currentText(), "X / Y");
    EXPECT_EQ(testing::page_contents(w).capture_places,
              (QStringList{"<b>Bosque de Novarte</b>: X, Y", "<b>Cueva Brillante (1F)</b>: Y"}));
    // The choice is the player's: the next page is shown in X / Y too.
    EXPECT_EQ(load_game_choice(), "x-y");
    QSettings(SETTINGS_OWNER, SETTINGS_OWNER).remove("game/version-group");
}

}  // namespace
}  // namespace velmoria
