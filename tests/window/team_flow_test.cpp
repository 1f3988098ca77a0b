// "Mi equipo" from the rest of the window: the page's "Añadir al equipo" (and why it
// says no), the team kept over a restart and a damaged remembered team, and opening the
// team page and leaving it, also before the rest of the start has made it.
#include "team_fixture.h"
#include "window/team_settings.h"

#include <QApplication>
#include <QPushButton>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <functional>

namespace velmoria {
namespace {

using testing::member_ids;
using testing::team_of;

class TeamFlowTest : public testing::TeamTest {};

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

class TeamAddButtonTest : public TeamFlowTest, public ::testing::WithParamInterface<AddCase> {};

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

TEST_F(TeamFlowTest, AddingTheShownPokemonSavesItAndTurnsTheButtonOff) {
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

class TeamDamagedTest : public TeamFlowTest, public ::testing::WithParamInterface<DamagedCase> {};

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

TEST_F(TeamFlowTest, ButtonOrCtrlEOpenTheTeamAndEscVolverOrASearchLeaveIt) {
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

// The team page is made at its first need: "Mi equipo" before the rest of the start
// shows the remembered team as it would later.
TEST_F(TeamFlowTest, TheTeamOpenedBeforeTheRestOfTheStartShowsTheRememberedTeam) {
    remember(stored_team(team_of({"pikachu", "magnemite"})));
    const std::vector<std::pair<const char*, std::function<void(VelmoraApp&)>>> ways_in = {
        {"button", [](VelmoraApp& w) { w.findChild<QPushButton*>("TeamButton")->click(); }},
        // The shortcut needs the window active: shown, its rest of the start may come
        // first, and the team page must show the same either way.
        {"Ctrl+E",
         [](VelmoraApp& w) {
             w.show();
             w.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
             QTest::keyClick(parts(w).search_input, Qt::Key_E, Qt::ControlModifier);
         }},
    };
    for (const auto& [name, go_in] : ways_in) {
        SCOPED_TRACE(name);
        window_ = std::make_unique<VelmoraApp>();
        VelmoraApp& w = *window_;
        EXPECT_EQ(team_view(w), nullptr);
        go_in(w);
        ASSERT_TRUE(w.team_view_shown());
        settle_team(w);
        EXPECT_EQ(member_ids(team_view(w)->team()),
                  (std::vector<std::string>{"pikachu", "magnemite"}));
        EXPECT_EQ(card_names(w), (QStringList{"Pikachu", "Magnemite"}));
        EXPECT_FALSE(w.findChild<QWidget*>("GameBox")->isVisibleTo(&w));
        EXPECT_TRUE(w.findChild<QWidget*>("TeamGameBox")->isVisibleTo(&w));
        ASSERT_TRUE(testing::settle(w));
    }
}

}  // namespace
}  // namespace velmoria
