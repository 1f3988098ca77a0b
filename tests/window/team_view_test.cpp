// "Mi equipo" in the window: adding the Pokémon shown from its page (and why the button
// says no), opening the team page and leaving it, the team kept over a restart (and a
// damaged remembered team), the cards that reorder, remove and choose abilities, the
// defence grid with its colours, weak spots and what a screen reader reads, the coverage
// chips, and the team copied as text, emptied and pasted back.
#include "window/team_view.h"
#include "page/team.h"
#include "page/team_load.h"
#include "service_fixture.h"
#include "window/recent_pokemon.h"
#include "window/sections/team_defence_model.h"
#include "window/team_settings.h"
#include "window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace velmoria {
namespace {

using testing::answer_json;

// A move of a team fixture: its number, identifier, type and damage class.
struct TeamFixtureMove {
    int id;
    std::string identifier;
    std::string type;
    std::string damage_class;
};

// A Pokémon of a team fixture, in Escarlata / Púrpura alone.
struct TeamFixturePokemon {
    std::string name;
    int id;
    std::vector<std::string> types;
    std::vector<std::pair<std::string, int>> abilities;
    std::vector<TeamFixtureMove> moves;
};

const std::vector<TeamFixturePokemon>& team_fixture_pokemon() {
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
Team team_of(const std::vector<std::string>& members) {
    Team team;
    for (const std::string& member : members) {
        add_member(team, member);
    }
    return team;
}

// The members' identifiers, in order.
std::vector<std::string> member_ids(const Team& team) {
    std::vector<std::string> ids;
    for (const TeamMember& member : team.members) {
        ids.push_back(member.pokemon);
    }
    return ids;
}

double relative_luminance(const QColor& colour) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(const QColor& one, const QColor& other) {
    const double lighter = std::max(relative_luminance(one), relative_luminance(other));
    const double darker = std::min(relative_luminance(one), relative_luminance(other));
    return (lighter + 0.05) / (darker + 0.05);
}

class TeamViewTest : public testing::WindowTest {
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

// --- The page's button --------------------------------------------------------------

struct AddCase {
    const char* name;
    std::vector<std::string> remembered;
    bool enabled;
    const char* tool_tip;
};
void PrintTo(const AddCase& test_case, std::ostream* out) {
    *out << test_case.name;
}

class TeamAddButtonTest : public TeamViewTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(TeamAddButtonTest, SaysWhetherTheTeamCanTakeThePokemonShown) {
    remember(stored_team(team_of(GetParam().remembered)));
    VelmoraApp& w = window_with_team();
    auto* add = w.findChild<QPushButton*>("AddToTeamButton");
    ASSERT_NE(add, nullptr);
    search(w, "pikachu");
    EXPECT_FALSE(add->isHidden());
    EXPECT_EQ(add->text(), "Añadir al equipo");
    EXPECT_EQ(add->isEnabled(), GetParam().enabled);
    EXPECT_EQ(add->toolTip(), QString::fromUtf8(GetParam().tool_tip));
}

INSTANTIATE_TEST_SUITE_P(
    Teams, TeamAddButtonTest,
    ::testing::Values(
        AddCase{"Empty", {}, true, "Añade este Pokémon a tu equipo."},
        AddCase{"HoldsIt", {"bronzong", "pikachu"}, false, "Ya está en tu equipo."},
        AddCase{"HoldsAnotherForm", {"pikachu-rock-star"}, true, "Añade este Pokémon a tu equipo."},
        AddCase{"Full",
                {"bulbasaur", "charmander", "squirtle", "eevee", "snorlax", "mew"},
                false,
                "El equipo está lleno (6)."}),
    [](const auto& test_case) { return test_case.param.name; });

TEST_F(TeamViewTest, AddingTheShownPokemonSavesItAndTurnsTheButtonOff) {
    VelmoraApp& w = window_with_team();
    auto* add = w.findChild<QPushButton*>("AddToTeamButton");
    // On a Pokémon's page, not on the start page nor on a type's page.
    EXPECT_FALSE(add->isVisibleTo(&w));
    search(w, "pikachu");
    EXPECT_TRUE(add->isVisibleTo(&w));
    search(w, "type/electric");
    EXPECT_FALSE(add->isVisibleTo(&w));
    search(w, "pikachu");
    add->click();
    EXPECT_EQ(status(w), "Pikachu añadido al equipo.");
    EXPECT_FALSE(add->isEnabled());
    EXPECT_EQ(add->toolTip(), "Ya está en tu equipo.");
    EXPECT_EQ(team_view(w)->team(), team_of({"pikachu"}));
    // Saved from the settings writer's thread.
    EXPECT_TRUE(QTest::qWaitFor([] { return load_team().team == team_of({"pikachu"}); }, 60'000));

    // After a restart the team is there, and the button still says no.
    window_.reset();
    VelmoraApp& again = window_with_team();
    EXPECT_TRUE(QTest::qWaitFor(
        [&again] { return team_view(again)->team() == team_of({"pikachu"}); }, 60'000));
    search(again, "pikachu");
    EXPECT_FALSE(again.findChild<QPushButton*>("AddToTeamButton")->isEnabled());
}

// --- The remembered team ------------------------------------------------------------

struct DamagedCase {
    const char* name;
    QVariant stored;
    std::vector<std::string> kept;
    const char* message;
};
void PrintTo(const DamagedCase& test_case, std::ostream* out) {
    *out << test_case.name;
}

class TeamDamagedTest : public TeamViewTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(TeamDamagedTest, DamagedEntriesAreDroppedAndReported) {
    remember(GetParam().stored);
    VelmoraApp& w = window_with_team();
    EXPECT_TRUE(QTest::qWaitFor([&w] { return status(w) == QString::fromUtf8(GetParam().message); },
                                60'000))
        << status(w).toStdString();
    EXPECT_EQ(member_ids(team_view(w)->team()), GetParam().kept);
    // What is left is remembered: the next start reports nothing.
    EXPECT_TRUE(QTest::qWaitFor([] { return load_team().dropped == 0; }, 60'000));
    open_team(w);
    EXPECT_EQ(shown_area(w)->objectName(), "TeamScrollArea");
}

const QVariantMap PIKACHU_ENTRY = {{"pokemon", "pikachu"}, {"ability", "static"}};

INSTANTIATE_TEST_SUITE_P(Values, TeamDamagedTest,
                         ::testing::Values(DamagedCase{"NotAList",
                                                       QVariant(QStringLiteral("garbage")),
                                                       {},
                                                       "Se descartó 1 entrada dañada del equipo."},
                                           DamagedCase{"OneBadEntry",
                                                       QVariantList{PIKACHU_ENTRY, QVariant(7)},
                                                       {"pikachu"},
                                                       "Se descartó 1 entrada dañada del equipo."},
                                           DamagedCase{
                                               "ThreeBadEntries",
                                               QVariantList{QVariantMap{{"pokemon", "Not A Name!"}},
                                                            PIKACHU_ENTRY, PIKACHU_ENTRY,
                                                            QVariant(QStringLiteral("x"))},
                                               {"pikachu"},
                                               "Se descartaron 3 entradas dañadas del equipo."}),
                         [](const auto& test_case) { return test_case.param.name; });

// --- Opening and leaving the team page ----------------------------------------------

TEST_F(TeamViewTest, ButtonOrCtrlEOpenTheTeamAndEscVolverOrASearchLeaveIt) {
    VelmoraApp& w = window_with_team();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    search(w, "pikachu");
    const QString history = w.history().current();
    auto* team_button = w.findChild<QPushButton*>("TeamButton");
    ASSERT_NE(team_button, nullptr);
    EXPECT_EQ(team_button->text(), "Mi equipo");

    const std::vector<std::pair<const char*, std::function<void()>>> ways_in = {
        {"button", [team_button] { team_button->click(); }},
        {"Ctrl+E",
         [&w] { QTest::keyClick(parts(w).search_input, Qt::Key_E, Qt::ControlModifier); }},
    };
    const std::vector<std::pair<const char*, std::function<void()>>> ways_out = {
        {"Esc", [&w] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Volver", [&w] { button(team_view(w), "TeamBackButton")->click(); }},
        {"search", [&w] { search(w, "pikachu"); }},
    };
    for (const auto& [in_name, go_in] : ways_in) {
        for (const auto& [out_name, go_out] : ways_out) {
            go_in();
            EXPECT_EQ(shown_area(w)->objectName(), "TeamScrollArea") << in_name;
            EXPECT_TRUE(team_view(w)->isVisible());
            EXPECT_TRUE(team_button->isChecked());
            // The page's own game box gives way to the team's.
            EXPECT_FALSE(w.findChild<QWidget*>("GameBox")->isVisible());
            EXPECT_TRUE(w.findChild<QWidget*>("TeamGameBox")->isVisible());
            EXPECT_TRUE(team_view(w)->isAncestorOf(QApplication::focusWidget()));
            go_out();
            EXPECT_EQ(shown_area(w)->objectName(), "ResultScrollArea") << in_name << out_name;
            EXPECT_FALSE(team_button->isChecked());
            EXPECT_TRUE(w.findChild<QWidget*>("GameBox")->isVisible());
            // The team page is no entry of the history.
            EXPECT_EQ(w.history().current(), history);
            EXPECT_FALSE(w.history().can_go_back());
        }
    }
    // An empty team says how to fill it.
    w.show_team_view();
    auto* empty = team_view(w)->findChild<QLabel*>("TeamEmptyLabel");
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(),
              "Tu equipo está vacío. Añade Pokémon con «Añadir al equipo» en su página.");
    EXPECT_FALSE(grid(w)->isVisible());
    EXPECT_FALSE(button(team_view(w), "TeamCopyButton")->isEnabled());
    EXPECT_FALSE(button(team_view(w), "TeamClearButton")->isEnabled());
    EXPECT_TRUE(button(team_view(w), "TeamPasteButton")->isEnabled());
}

// --- The grid and the coverage, from a page model made by hand -----------------------

TeamShown hand_made_team() {
    const auto member = [](const char* identifier, const char* name) {
        TeamMemberModel model;
        model.state = TeamMemberModel::State::shown;
        model.pokemon = identifier;
        model.name = QString::fromUtf8(name);
        return model;
    };
    const auto row = [](const char* type, const char* type_name, std::optional<double> pikachu,
                        std::optional<double> gengar, int weak, int resisting, bool weak_spot) {
        DefenceRowModel model{.type = type, .type_name = QString::fromUtf8(type_name)};
        for (const auto& [name, multiplier] :
             {std::pair{"Pikachu", pikachu}, std::pair{"Gengar", gengar}}) {
            model.multipliers.push_back(multiplier);
            const QString text = multiplier ? "x" + QString::number(*multiplier) : QString();
            model.cells.push_back(text);
            model.accessible_cells.push_back(
                multiplier ? QStringLiteral("%1 recibe %2 de %3").arg(name, text, type_name)
                           : QStringLiteral("%1 no cuenta en este juego").arg(name));
        }
        model.weak = weak;
        model.resisting = resisting;
        model.weak_spot = weak_spot;
        return model;
    };
    TeamShown shown;
    shown.page.members = {member("pikachu", "Pikachu"), member("gengar", "Gengar")};
    shown.page.defence = {row("ground", "Tierra", 2.0, 2.0, 2, 0, true),
                          row("normal", "Normal", 1.0, 0.0, 0, 1, false),
                          row("steel", "Acero", 0.5, std::nullopt, 0, 1, false)};
    shown.page.weak_spots = {"Punto débil: Tierra (2 débiles, ninguno resiste)."};
    shown.page.coverage = {{"water", "Agua", true, "Agua: lo cubre Pikachu"},
                           {"steel", "Acero", false, "Acero: sin cobertura"}};
    shown.page.uncovered = "Sin cobertura contra: Acero.";
    return shown;
}

TEST_F(TeamViewTest, GridReadsEachCellAndMarksWeakSpotsInBothLooks) {
    VelmoraApp& w = window_with_team();
    w.show();
    open_team(w);
    team_view(w)->show_team(hand_made_team());
    QCoreApplication::processEvents();
    QTableView* table = grid(w);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->isVisible());
    const QAbstractItemModel* model = table->model();
    ASSERT_EQ(model->rowCount(), 3);
    ASSERT_EQ(model->columnCount(), 4);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Pikachu");
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Débiles");
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), "Resisten");

    const QModelIndex ground = grid_cell(w, "Tierra", "Pikachu");
    EXPECT_EQ(ground.data().toString(), "x2");
    EXPECT_EQ(ground.data(Qt::AccessibleTextRole).toString(), "Pikachu recibe x2 de Tierra");
    EXPECT_EQ(ground.data(Qt::ToolTipRole).toString(), "Pikachu recibe x2 de Tierra");
    EXPECT_EQ(grid_cell(w, "Acero", "Gengar").data(Qt::AccessibleTextRole).toString(),
              "Gengar no cuenta en este juego");
    // The weak spot: marked in its header and its count, and said.
    EXPECT_EQ(model->headerData(0, Qt::Vertical).toString(), "⚠ Tierra");
    EXPECT_EQ(model->headerData(0, Qt::Vertical, Qt::AccessibleTextRole).toString(),
              "Tierra: punto débil");
    EXPECT_TRUE(model->headerData(0, Qt::Vertical, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(model->index(0, 2).data(Qt::AccessibleTextRole).toString(),
              "Débiles a Tierra: 2. Punto débil");
    EXPECT_EQ(model->headerData(1, Qt::Vertical).toString(), "Normal");
    EXPECT_EQ(weak_spot_lines(w), QStringList{"Punto débil: Tierra (2 débiles, ninguno resiste)."});

    // x2, x0 and x0.5 each in colours of their own; x1 in the table's; in either look.
    for (const bool dark : {false, true}) {
        if ((w.current_theme() == "dark") != dark) {
            w.toggle_theme();
        }
        const QColor twice = ground.data(Qt::BackgroundRole).value<QColor>();
        const QColor immune =
            grid_cell(w, "Normal", "Gengar").data(Qt::BackgroundRole).value<QColor>();
        const QColor half =
            grid_cell(w, "Acero", "Pikachu").data(Qt::BackgroundRole).value<QColor>();
        EXPECT_EQ(twice, hit_colours(HitStrength::twice, dark).fill);
        EXPECT_EQ(immune, hit_colours(HitStrength::immune, dark).fill);
        EXPECT_EQ(half, hit_colours(HitStrength::half, dark).fill);
        EXPECT_FALSE(grid_cell(w, "Normal", "Pikachu").data(Qt::BackgroundRole).isValid());
        // A member not counted: muted.
        EXPECT_EQ(grid_cell(w, "Acero", "Gengar").data(Qt::BackgroundRole).value<QColor>(),
                  absent_colours(dark).fill);
    }
    EXPECT_NE(hit_colours(HitStrength::twice, false).fill,
              hit_colours(HitStrength::twice, true).fill);

    // Walked with the keyboard, never edited, and as tall as its rows.
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(table->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(table->verticalScrollBar()->maximum(), 0);

    // The coverage chips, each said as the model says it, and the types left uncovered.
    QWidget* coverage = w.findChild<QWidget*>("CoverageRow");
    ASSERT_NE(coverage, nullptr);
    QStringList chips;
    for (QLabel* chip : coverage->findChildren<QLabel*>("CoverageChip")) {
        chips << chip->accessibleName() + (chip->property("covered").toBool() ? " +" : " -");
    }
    EXPECT_EQ(chips, (QStringList{"Agua: lo cubre Pikachu +", "Acero: sin cobertura -"}));
    EXPECT_EQ(coverage->findChild<QLabel*>("UncoveredLabel")->text(),
              "Sin cobertura contra: Acero.");
}

TEST(TeamGridColours, EveryStrengthReadsInBothLooksAndNoTwoLookAlike) {
    const std::vector<HitStrength> coloured = {HitStrength::immune, HitStrength::quarter,
                                               HitStrength::half, HitStrength::twice,
                                               HitStrength::four_times};
    for (const bool dark : {false, true}) {
        std::vector<QColor> fills;
        for (const HitStrength strength : coloured) {
            const CellColours colours = hit_colours(strength, dark);
            EXPECT_GE(contrast(colours.fill, colours.text), 4.5)
                << static_cast<int>(strength) << (dark ? " dark" : " light");
            fills.push_back(colours.fill);
        }
        for (const CellColours& other : {weak_spot_colours(dark), absent_colours(dark)}) {
            EXPECT_GE(contrast(other.fill, other.text), 4.5);
            fills.push_back(other.fill);
        }
        for (std::size_t one = 0; one < fills.size(); ++one) {
            for (std::size_t other = one + 1; other < fills.size(); ++other) {
                EXPECT_NE(fills[one], fills[other]);
            }
        }
        EXPECT_FALSE(hit_colours(HitStrength::neutral, dark).fill.isValid());
    }
    const std::vector<std::pair<double, HitStrength>> strengths = {
        {0.0, HitStrength::immune},  {0.25, HitStrength::quarter}, {0.5, HitStrength::half},
        {1.0, HitStrength::neutral}, {2.0, HitStrength::twice},    {4.0, HitStrength::four_times}};
    for (const auto& [multiplier, strength] : strengths) {
        EXPECT_EQ(hit_strength(multiplier), strength) << multiplier;
    }
}

// --- The team's own load: cards, abilities, weak spots -------------------------------

TEST_F(TeamViewTest, CardsReorderAndRemoveMembersAndTheGridFollows) {
    remember(stored_team(team_of({"pikachu", "bronzong", "magnemite"})));
    VelmoraApp& w = window_with_team();
    w.show();
    open_team(w);
    ASSERT_EQ(card_names(w), (QStringList{"Pikachu", "Bronzong", "Magnemite"}));
    // The cards share the window's width: the team page never scrolls sideways.
    auto* area = w.findChild<QScrollArea*>("TeamScrollArea");
    EXPECT_TRUE(
        QTest::qWaitFor([area] { return area->horizontalScrollBar()->maximum() == 0; }, 10'000))
        << area->horizontalScrollBar()->maximum();
    EXPECT_FALSE(card_button(w, "Subir a Pikachu")->isEnabled());
    EXPECT_FALSE(card_button(w, "Bajar a Magnemite")->isEnabled());

    card_button(w, "Bajar a Pikachu")->click();
    settle_team(w);
    EXPECT_EQ(card_names(w), (QStringList{"Bronzong", "Pikachu", "Magnemite"}));
    EXPECT_EQ(grid(w)->model()->headerData(0, Qt::Horizontal).toString(), "Bronzong");
    card_button(w, "Subir a Magnemite")->click();
    settle_team(w);
    EXPECT_EQ(card_names(w), (QStringList{"Bronzong", "Magnemite", "Pikachu"}));

    card_button(w, "Quitar a Pikachu")->click();
    settle_team(w);
    EXPECT_EQ(status(w), "Pikachu quitado del equipo.");
    EXPECT_EQ(card_names(w), (QStringList{"Bronzong", "Magnemite"}));
    EXPECT_EQ(grid(w)->model()->columnCount(), 4);
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            return load_team().team == team_of({"bronzong", "magnemite"});
        },
        60'000));
}

TEST_F(TeamViewTest, LevitateTakesTheGroundWeakSpotAway) {
    remember(stored_team(team_of({"pikachu", "bronzong", "magnemite"})));
    VelmoraApp& w = window_with_team();
    open_team(w);
    // Heatproof, Bronzong's first ability, does nothing against Ground: three weak, none
    // resisting.
    EXPECT_EQ(grid_cell(w, "Tierra", "Bronzong").data().toString(), "x2");
    EXPECT_EQ(grid_cell(w, "Tierra", "Pikachu").data(Qt::AccessibleTextRole).toString(),
              "Pikachu recibe x2 de Tierra");
    EXPECT_EQ(grid_cell(w, "Tierra", "Magnemite").data().toString(), "x4");
    ASSERT_EQ(weak_spot_lines(w).size(), 1);
    EXPECT_TRUE(weak_spot_lines(w)[0].contains("Tierra")) << weak_spot_lines(w)[0].toStdString();

    QComboBox* ability = nullptr;
    for (QComboBox* box : team_view(w)->findChildren<QComboBox*>("TeamAbilityBox")) {
        if (box->accessibleName() == "Habilidad de Bronzong") {
            ability = box;
        }
    }
    ASSERT_NE(ability, nullptr);
    ASSERT_EQ(ability->count(), 2);
    // The wheel scrolls the page past the box, and chooses nothing.
    QWheelEvent wheel(QPointF(5, 5), ability->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(ability, &wheel);
    EXPECT_EQ(ability->currentIndex(), 0);
    ability->setFocus();
    QTest::keyClick(ability, Qt::Key_Down);
    settle_team(w);

    EXPECT_EQ(team_view(w)->team().members[1].ability, "levitate");
    EXPECT_EQ(grid_cell(w, "Tierra", "Bronzong").data().toString(), "x0");
    EXPECT_EQ(grid_cell(w, "Tierra", "Bronzong").data(Qt::AccessibleTextRole).toString(),
              "Bronzong recibe x0 de Tierra");
    EXPECT_TRUE(weak_spot_lines(w).isEmpty());
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            return load_team().team.members.size() == 3 &&
                   load_team().team.members[1].ability == "levitate";
        },
        60'000));
}

TEST_F(TeamViewTest, TheSpanishOfTheWindowReachesTheTeam) {
    remember(stored_team(team_of({"pikachu"})));
    VelmoraApp& w = window_with_team();
    open_team(w);
    ASSERT_TRUE(grid_cell(w, "Lucha", "Pikachu").isValid());
    w.set_spanish_variant(SpanishVariant::latin_america);
    settle_team(w);
    EXPECT_TRUE(grid_cell(w, "Pelea", "Pikachu").isValid());
    EXPECT_FALSE(grid_cell(w, "Lucha", "Pikachu").isValid());
}

TEST_F(TeamViewTest, TheTeamsGameIsItsOwnAndRemembered) {
    remember(stored_team(team_of({"pikachu"})));
    VelmoraApp& w = window_with_team();
    open_team(w);
    auto* box = team_view(w)->findChild<QComboBox*>("TeamGameBox");
    ASSERT_NE(box, nullptr);
    QStringList games;
    for (int at = 0; at < box->count(); ++at) {
        games << box->itemText(at);
    }
    EXPECT_EQ(games, (QStringList{"Escarlata / Púrpura", "X / Y"}));
    EXPECT_EQ(box->currentText(), "Escarlata / Púrpura");

    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    settle_team(w);
    EXPECT_EQ(box->currentText(), "X / Y");
    EXPECT_TRUE(QTest::qWaitFor([] { return load_team_game() == "x-y"; }, 60'000));
    // The page's own game stays as it was.
    EXPECT_EQ(QSettings(SETTINGS_OWNER, SETTINGS_OWNER).value("game/version-group"), QVariant());

    window_.reset();
    VelmoraApp& again = window_with_team();
    open_team(again);
    EXPECT_EQ(team_view(again)->findChild<QComboBox*>("TeamGameBox")->currentText(), "X / Y");
}

// --- Copying, emptying and pasting ----------------------------------------------------

TEST_F(TeamViewTest, ACopiedTeamEmptiedAndPastedBackIsTheSameTeam) {
    Team team = team_of({"pikachu", "bronzong"});
    choose_ability(team, 1, "levitate");
    choose_moves(team, 0, {"thunder-shock"});
    remember(stored_team(team));
    VelmoraApp& w = window_with_team();
    open_team(w);

    button(team_view(w), "TeamCopyButton")->click();
    EXPECT_EQ(status(w), "Equipo copiado como texto.");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("Pikachu"));
    {
        testing::ModalAnswerer answerer({QMessageBox::Yes});
        button(team_view(w), "TeamClearButton")->click();
        ASSERT_EQ(answerer.boxes().size(), 1U);
        EXPECT_EQ(answerer.boxes()[0].text, "¿Vaciar el equipo?");
    }
    settle_team(w);
    EXPECT_TRUE(team_view(w)->team().members.empty());
    EXPECT_EQ(status(w), "Equipo vaciado.");
    EXPECT_TRUE(team_view(w)->findChild<QLabel*>("TeamEmptyLabel")->isVisibleTo(&w));

    {
        // An empty team is replaced without a question.
        testing::ModalAnswerer answerer;
        button(team_view(w), "TeamPasteButton")->click();
        EXPECT_TRUE(answerer.boxes().empty());
    }
    settle_team(w);
    EXPECT_EQ(team_view(w)->team(), team);
    EXPECT_EQ(status(w), "Equipo pegado.");
    EXPECT_EQ(card_names(w), (QStringList{"Pikachu", "Bronzong"}));
    {
        // Over a team, it asks; "No" keeps the team.
        QGuiApplication::clipboard()->setText("Magnemite\n");
        testing::ModalAnswerer answerer({QMessageBox::No});
        button(team_view(w), "TeamPasteButton")->click();
        ASSERT_EQ(answerer.boxes().size(), 1U);
        EXPECT_EQ(answerer.boxes()[0].text, "¿Reemplazar tu equipo por el pegado?");
    }
    EXPECT_EQ(team_view(w)->team(), team);
}

struct PasteCase {
    const char* name;
    const char* text;
    std::vector<std::string> team;
    const char* message;
};
void PrintTo(const PasteCase& test_case, std::ostream* out) {
    *out << test_case.name;
}

class TeamPasteTest : public TeamViewTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(TeamPasteTest, WhatThePastedTextLacksIsListed) {
    VelmoraApp& w = window_with_team();
    open_team(w);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(GetParam().text));
    testing::ModalAnswerer answerer;
    button(team_view(w), "TeamPasteButton")->click();
    EXPECT_EQ(status(w), QString::fromUtf8(GetParam().message));
    ASSERT_EQ(answerer.boxes().size(), 1U);
    EXPECT_EQ(answerer.boxes()[0].icon, QMessageBox::Information);
    EXPECT_EQ(answerer.boxes()[0].text_format, Qt::PlainText);
    EXPECT_EQ(member_ids(team_view(w)->team()), GetParam().team);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TeamPasteTest,
    ::testing::Values(PasteCase{"UnknownNames",
                                "Pikachu\nAbility: Inventada\n\nPikachuu\n",
                                {"pikachu"},
                                "No se reconocieron: Inventada, Pikachuu."},
                      PasteCase{
                          "MoreThanSix",
                          "Pikachu\n\nBronzong\n\nMagnemite\n\nEevee\n\nSnorlax\n\nMew\n\nDitto\n\n"
                          "Bulbasaur\n",
                          {"pikachu", "bronzong", "magnemite", "eevee", "snorlax", "mew"},
                          "Solo caben seis: se dejaron fuera 2."},
                      PasteCase{"NothingKnown",
                                "<b>Foo</b>\n",
                                {},
                                "El texto copiado no tiene ningún Pokémon reconocible."}),
    [](const auto& test_case) { return test_case.param.name; });

}  // namespace
}  // namespace velmoria
