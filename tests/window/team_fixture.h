// The world of the team page's window tests: a fake service with two games and three
// small Pokémon (Pikachu; Bronzong, whose second ability is Levitate; Magnemite), the
// remembered team, and the team page's widgets found by object name.
#pragma once

#include "page/team.h"
#include "page/team_load.h"
#include "service_fixture.h"
#include "window/recent_pokemon.h"
#include "window/team_view.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>

#include <string>
#include <utility>
#include <vector>

namespace velmoria::testing {

// A move of a team fixture: its number, identifier, type and damage class.
struct TeamFixtureMove {
    int id;
    std::string identifier;
    std::string type;
    std::string damage_class;
};

// A Pokémon of a team fixture, learning its moves in both games.
struct TeamFixturePokemon {
    std::string name;
    int id;
    std::vector<std::string> types;
    std::vector<std::pair<std::string, int>> abilities;
    std::vector<TeamFixtureMove> moves;
};

inline const std::vector<TeamFixturePokemon>& team_fixture_pokemon() {
    static const std::vector<TeamFixturePokemon> pokemon = {
        {"pikachu",
         25,
         {"electric"},
         {{"static", 9}},
         {{84, "thunder-shock", "electric", "special"}}},
        {"bronzong",
         437,
         {"steel", "psychic"},
         {{"heatproof", 85}, {"levitate", 26}},
         {{93, "confusion", "psychic", "special"}}},
        {"magnemite",
         81,
         {"electric", "steel"},
         {{"magnet-pull", 42}, {"sturdy", 5}},
         {{84, "thunder-shock", "electric", "special"}}},
    };
    return pokemon;
}

// A remembered team of `members`, none with an ability or a move chosen.
inline Team team_of(const std::vector<std::string>& members) {
    Team team;
    for (const std::string& member : members) {
        add_member(team, member);
    }
    return team;
}

// The members' identifiers, in order.
inline std::vector<std::string> member_ids(const Team& team) {
    std::vector<std::string> ids;
    for (const TeamMember& member : team.members) {
        ids.push_back(member.pokemon);
    }
    return ids;
}

class TeamTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The team's records of the tests before point at their own servers.
        TEAM_RECORDS.clear();
        serve_team_game();
        for (const TeamFixturePokemon& pokemon : team_fixture_pokemon()) {
            serve_team_pokemon(pokemon);
        }
        answer_json(server(), "/api/v2/type/electric/",
                    {{"id", 13}, {"name", "electric"}, {"pokemon", json::array()}});
    }

    // Two games, Escarlata / Púrpura and X / Y, whose versions the names table names.
    void serve_team_game() {
        json listing = json::array();
        for (const auto& [id, name, order, generation, versions] :
             {std::tuple{25, "scarlet-violet", 27, "generation-ix",
                         std::pair{std::pair{40, "scarlet"}, std::pair{41, "violet"}}},
              std::tuple{15, "x-y", 17, "generation-vi",
                         std::pair{std::pair{23, "x"}, std::pair{24, "y"}}}}) {
            const std::string path = "api/v2/version-group/" + std::to_string(id) + "/";
            listing.push_back({{"name", name}, {"url", server().url(path)}});
            json version_list = json::array();
            for (const auto& [version, version_name] : {versions.first, versions.second}) {
                version_list.push_back(
                    {{"name", version_name},
                     {"url", server().url("api/v2/version/" + std::to_string(version) + "/")}});
            }
            answer_json(server(), "/" + path,
                        {{"name", name},
                         {"order", order},
                         {"generation", {{"name", generation}}},
                         {"versions", version_list}});
        }
        answer_json(server(), "/api/v2/version-group/", {{"results", listing}});
    }

    void serve_team_pokemon(const TeamFixturePokemon& pokemon) {
        const std::string species_path =
            "api/v2/pokemon-species/" + std::to_string(pokemon.id) + "/";
        testing::serve_plain_pokemon(server(), pokemon.name, pokemon.id, pokemon.types, pokemon.id);
        json answer = testing::plain_pokemon_answer(server(), pokemon.name, pokemon.id,
                                                    pokemon.types, species_path);
        for (const auto& [ability, id] : pokemon.abilities) {
            const std::string ability_path = "api/v2/ability/" + std::to_string(id) + "/";
            answer["abilities"].push_back(
                {{"ability", {{"name", ability}, {"url", server().url(ability_path)}}},
                 {"is_hidden", false}});
            answer_json(server(), "/" + ability_path, {{"name", ability}});
        }
        for (const TeamFixtureMove& move : pokemon.moves) {
            const std::string move_path = "api/v2/move/" + std::to_string(move.id) + "/";
            answer["moves"].push_back(
                {{"move", {{"name", move.identifier}, {"url", server().url(move_path)}}},
                 {"version_group_details", json::array()}});
            for (const char* game : {"scarlet-violet", "x-y"}) {
                answer["moves"].back()["version_group_details"].push_back(
                    {{"level_learned_at", 1},
                     {"move_learn_method", {{"name", "level-up"}}},
                     {"version_group", {{"name", game}}}});
            }
            answer_json(server(), "/" + move_path,
                        {{"name", move.identifier},
                         {"power", 40},
                         {"accuracy", 100},
                         {"pp", 30},
                         {"type", {{"name", move.type}}},
                         {"damage_class", {{"name", move.damage_class}}}});
        }
        answer_json(server(), "/api/v2/pokemon/" + pokemon.name + "/", answer);
    }

    static void remember(const QVariant& stored) {
        QSettings(SETTINGS_OWNER, SETTINGS_OWNER).setValue("team/members", stored);
    }

    static TeamView* team_view(VelmoraApp& w) { return w.findChild<TeamView*>("TeamView"); }
    static QPushButton* button(QWidget* in, const char* name) {
        return in->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static QTableView* grid(VelmoraApp& w) { return w.findChild<QTableView*>("DefenceGrid"); }
    static QWidget* shown_area(VelmoraApp& w) {
        return w.findChild<QStackedWidget*>("ResultStack")->currentWidget();
    }

    // A window whose remembered team has been read.
    VelmoraApp& window_with_team() {
        VelmoraApp& w = make_window();
        EXPECT_TRUE(QTest::qWaitFor([&w] { return w.names_table_ready(); }, 120'000));
        return w;
    }

    static void search(VelmoraApp& w, const QString& text) {
        parts(w).search_input->setText(text);
        w.search_pokemon();
        ASSERT_TRUE(testing::settle_page(w));
    }

    // Opens the team page and waits until its load has every answer it asked for.
    static void open_team(VelmoraApp& w) {
        w.show_team_view();
        settle_team(w);
    }

    static void settle_team(VelmoraApp& w) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitFor([&w] { return team_view(w)->load_finished(); }, 120'000));
        // The last answers are published from the event loop.
        for (int round = 0; round < 4; ++round) {
            QCoreApplication::processEvents();
        }
    }

    // The members' cards shown, in order, by the names on their links.
    static QStringList card_names(VelmoraApp& w) {
        QStringList names;
        for (QWidget* card : team_view(w)->findChildren<QWidget*>("TeamMemberCard")) {
            if (!card->isHidden()) {
                names << card->findChild<QPushButton*>("PageLink")->text();
            }
        }
        return names;
    }

    // The button of `card_name` that a screen reader calls `accessible`.
    static QPushButton* card_button(VelmoraApp& w, const QString& accessible) {
        for (QPushButton* found : team_view(w)->findChildren<QPushButton*>()) {
            if (found->accessibleName() == accessible && !found->isHidden()) {
                return found;
            }
        }
        ADD_FAILURE() << "no button " << accessible.toStdString();
        return nullptr;
    }

    // The grid's cell for `member` (a column header) against `type` (a row header).
    static QModelIndex grid_cell(VelmoraApp& w, const QString& type, const QString& member) {
        const QAbstractItemModel* model = grid(w)->model();
        int row = -1;
        int column = -1;
        for (int at = 0; at < model->rowCount(); ++at) {
            if (model->headerData(at, Qt::Vertical).toString().endsWith(type)) {
                row = at;
            }
        }
        for (int at = 0; at < model->columnCount(); ++at) {
            if (model->headerData(at, Qt::Horizontal).toString() == member) {
                column = at;
            }
        }
        return model->index(row, column);
    }

    static QStringList weak_spot_lines(VelmoraApp& w) {
        QStringList lines;
        for (QLabel* label : team_view(w)->findChildren<QLabel*>("TeamWeakSpot")) {
            if (!label->isHidden() && !label->parentWidget()->isHidden()) {
                lines << label->text();
            }
        }
        return lines;
    }

    static QString status(VelmoraApp& w) { return w.statusBar()->currentMessage(); }
};

}  // namespace velmoria::testing
