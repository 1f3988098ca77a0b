// The team page itself: the defence grid with its colours, weak spots and what a screen
// reader reads, the coverage chips, the cards that reorder, remove and choose abilities,
// the team's own game, and the team copied as text, emptied and pasted back.
#include "team_fixture.h"
#include "window/sections/team_defence_model.h"
#include "window/team_settings.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace velmoria {
namespace {

using testing::member_ids;
using testing::team_of;

// Drives the team page inside a real window and reads back what its widgets show, say aloud and
// save. A typical test puts a team in the settings with remember, makes the window, opens the team
// page, acts on a widget and calls settle_team before it reads the result, because reading sooner
// could still find the old cards and grid. Saved values arrive later still, so they are polled
// with qWaitFor. One test hands the page a model built by hand instead, which makes its grid
// independent of loaded data, and the colour test needs no window at all.
class TeamViewTest : public testing::TeamTest {};

// Weighs the linear red, green and blue by how bright the eye finds them. The weights add up to 1,
// so black gives 0 and white gives 1, the range that contrast counts on.
double relative_luminance(const QColor& colour) {
    const auto channel = [](double value) {
        // Undoes the sRGB curve for one channel from 0 to 1: very dark values lie on a straight
        // line, the rest on a power curve. A channel of 0.5 becomes (0.555 / 1.055) to the power
        // 2.4, about 0.21.
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// Gives the WCAG contrast ratio, from 1 for equal colours to 21 for black on white (1.05 / 0.05).
// The order of the arguments does not matter, since the lighter one is sorted out first.
double contrast(const QColor& one, const QColor& other) {
    const double lighter = std::max(relative_luminance(one), relative_luminance(other));
    const double darker = std::min(relative_luminance(one), relative_luminance(other));
    return (lighter + 0.05) / (darker + 0.05);
}

// --- The grid and the coverage, from a page model made by hand -----------------------

TeamShown hand_made_team() {
    // Sets only the state, the identifier and the name; the other fields keep their defaults, so a
    // test that needs an ability or moves must fill them in itself.
    const auto member = [](const char* identifier, const char* name) {
        TeamMemberModel model;
        model.state = TeamMemberModel::State::shown;
        model.pokemon = identifier;
        model.name = QString::fromUtf8(name);
        return model;
    };
    // Builds one row of the grid. An empty multiplier stands for a member that does not count in
    // the game. The two counts and the weak spot flag are taken as given, not worked out from the
    // multipliers, so a changed row needs them changed by hand too.
    const auto row = [](const char* type, const char* type_name, std::optional<double> pikachu,
                        std::optional<double> gengar, int weak, int resisting, bool weak_spot) {
        DefenceRowModel model{.type = type, .type_name = QString::fromUtf8(type_name)};
        // Pikachu before Gengar, the order of the members further down: the cells have no name of
        // their own and belong to a member by position.
        for (const auto& [name, multiplier] :
             {std::pair{"Pikachu", pikachu}, std::pair{"Gengar", gengar}}) {
            model.multipliers.push_back(multiplier);
            // QString::number writes 2.0 as "2" and 0.5 as "0.5", so the cells read x2 and x0.5.
            // Without a multiplier the cell stays blank.
            const QString text = multiplier ? "x" + QString::number(*multiplier) : QString();
            model.cells.push_back(text);
            // Never blank, unlike the cell's text: a screen reader must hear why a member has no
            // number.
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
    // Between them the three rows hold each kind of cell the grid test looks at: x2, x1, x0, x0.5
    // and a member not counted. In the Normal row the x0 is the one that counts as resisting.
    shown.page.defence = {row("ground", "Tierra", 2.0, 2.0, 2, 0, true),
                          row("normal", "Normal", 1.0, 0.0, 0, 1, false),
                          row("steel", "Acero", 0.5, std::nullopt, 0, 1, false)};
    shown.page.weak_spots = {"Punto débil: Tierra (2 débiles, ninguno resiste)."};
    // One type covered and one not, so that both states of a chip are seen.
    shown.page.coverage = {{"water", "Agua", true, "Agua: lo cubre Pikachu"},
                           {"steel", "Acero", false, "Acero: sin cobertura"}};
    shown.page.uncovered = "Sin cobertura contra: Acero.";
    return shown;
}

// Shows the hand-made page in place of the loaded one and checks it role by role: text, spoken
// text, tool tip, font and background, the last of these in the light and the dark look.
TEST_F(TeamViewTest, GridReadsEachCellAndMarksWeakSpotsInBothLooks) {
    VelmoraApp& w = window_with_team();
    w.show();
    open_team(w);
    team_view(w)->show_team(hand_made_team());
    // Lets the page lay itself out, since the visibility and the scroll range checked below depend
    // on it.
    QCoreApplication::processEvents();
    QTableView* table = grid(w);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->isVisible());
    const QAbstractItemModel* model = table->model();
    ASSERT_EQ(model->rowCount(), 3);
    // Two members and the two counts, weak and resisting, which come after them. The number of
    // columns is therefore always the members plus two.
    ASSERT_EQ(model->columnCount(), 4);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Pikachu");
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Débiles");
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), "Resisten");

    // This index is read again after the theme changes in the loop below. A plain model index
    // holds only while the model keeps its rows and columns, so the theme must change the colours
    // without rebuilding the grid.
    const QModelIndex ground = grid_cell(w, "Tierra", "Pikachu");
    EXPECT_EQ(ground.data().toString(), "x2");
    EXPECT_EQ(ground.data(Qt::AccessibleTextRole).toString(), "Pikachu recibe x2 de Tierra");
    EXPECT_EQ(ground.data(Qt::ToolTipRole).toString(), "Pikachu recibe x2 de Tierra");
    EXPECT_EQ(grid_cell(w, "Acero", "Gengar").data(Qt::AccessibleTextRole).toString(),
              "Gengar no cuenta en este juego");
    // The weak spot: marked in its header and its count, and said.
    EXPECT_EQ(model->headerData(0, Qt::Vertical).toString(), "⚠ Tierra");
    // The warning sign is for the eye only; the spoken header says it in words.
    EXPECT_EQ(model->headerData(0, Qt::Vertical, Qt::AccessibleTextRole).toString(),
              "Tierra: punto débil");
    EXPECT_TRUE(model->headerData(0, Qt::Vertical, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(model->index(0, 2).data(Qt::AccessibleTextRole).toString(),
              "Débiles a Tierra: 2. Punto débil");
    // The neighbouring row carries no sign, so the mark is not simply put on every header.
    EXPECT_EQ(model->headerData(1, Qt::Vertical).toString(), "Normal");
    EXPECT_EQ(weak_spot_lines(w), QStringList{"Punto débil: Tierra (2 débiles, ninguno resiste)."});

    // x2, x0 and x0.5 each in colours of their own; x1 in the table's; in either look.
    for (const bool dark : {false, true}) {
        // Toggles only when the window is not yet in the wanted look, so the loop works whichever
        // theme the window starts in.
        if ((w.current_theme() == "dark") != dark) {
            w.toggle_theme();
        }
        // Read anew on each round, because the colour role answers for the theme of the moment.
        const QColor twice = ground.data(Qt::BackgroundRole).value<QColor>();
        const QColor immune =
            grid_cell(w, "Normal", "Gengar").data(Qt::BackgroundRole).value<QColor>();
        const QColor half =
            grid_cell(w, "Acero", "Pikachu").data(Qt::BackgroundRole).value<QColor>();
        EXPECT_EQ(twice, hit_colours(HitStrength::twice, dark).fill);
        EXPECT_EQ(immune, hit_colours(HitStrength::immune, dark).fill);
        EXPECT_EQ(half, hit_colours(HitStrength::half, dark).fill);
        // No colour at all, rather than a white or a grey one: an invalid value leaves the cell to
        // the table's own palette.
        EXPECT_FALSE(grid_cell(w, "Normal", "Pikachu").data(Qt::BackgroundRole).isValid());
        // A member not counted: muted.
        EXPECT_EQ(grid_cell(w, "Acero", "Gengar").data(Qt::BackgroundRole).value<QColor>(),
                  absent_colours(dark).fill);
    }
    // Without this the loop would also pass if both looks shared one set of colours.
    EXPECT_NE(hit_colours(HitStrength::twice, false).fill,
              hit_colours(HitStrength::twice, true).fill);

    // Walked with the keyboard, never edited, and as tall as its rows.
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(table->focusPolicy() & Qt::TabFocus);
    // A maximum of 0 means there is nothing to scroll inside the table: the page scrolls, not the
    // grid within it.
    EXPECT_EQ(table->verticalScrollBar()->maximum(), 0);

    // The coverage chips, each said as the model says it, and the types left uncovered.
    QWidget* coverage = w.findChild<QWidget*>("CoverageRow");
    ASSERT_NE(coverage, nullptr);
    QStringList chips;
    for (QLabel* chip : coverage->findChildren<QLabel*>("CoverageChip")) {
        // Joins the spoken name and the covered flag into one string, so a single comparison
        // checks the words, the state and the order of the chips.
        chips << chip->accessibleName() + (chip->property("covered").toBool() ? " +" : " -");
    }
    EXPECT_EQ(chips, (QStringList{"Agua: lo cubre Pikachu +", "Acero: sin cobertura -"}));
    EXPECT_EQ(coverage->findChild<QLabel*>("UncoveredLabel")->text(),
              "Sin cobertura contra: Acero.");
}

TEST(TeamGridColours, EveryStrengthReadsInBothLooksAndNoTwoLookAlike) {
    // Neutral is left out because it has no fill; that is checked on its own at the end of the
    // loop.
    const std::vector<HitStrength> coloured = {HitStrength::immune, HitStrength::quarter,
                                               HitStrength::half, HitStrength::twice,
                                               HitStrength::four_times};
    for (const bool dark : {false, true}) {
        std::vector<QColor> fills;
        for (const HitStrength strength : coloured) {
            const CellColours colours = hit_colours(strength, dark);
            // 4.5 is the least contrast WCAG level AA asks for text of normal size.
            EXPECT_GE(contrast(colours.fill, colours.text), 4.5)
                << static_cast<int>(strength) << (dark ? " dark" : " light");
            fills.push_back(colours.fill);
        }
        // The weak spot and the uncounted member stand in the same grid as the strengths, so their
        // fills join the list compared below.
        for (const CellColours& other : {weak_spot_colours(dark), absent_colours(dark)}) {
            EXPECT_GE(contrast(other.fill, other.text), 4.5);
            fills.push_back(other.fill);
        }
        // Compares each pair once: five strengths and two special fills make seven colours and 21
        // pairs in each look.
        for (std::size_t one = 0; one < fills.size(); ++one) {
            for (std::size_t other = one + 1; other < fills.size(); ++other) {
                EXPECT_NE(fills[one], fills[other]);
            }
        }
        EXPECT_FALSE(hit_colours(HitStrength::neutral, dark).fill.isValid());
    }
    // These multipliers are zero or powers of two, which a double holds exactly, so no rounding
    // can push one into its neighbour's class.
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
    // The scroll range is final only once the layout has run, so it is waited for rather than read
    // once.
    EXPECT_TRUE(
        QTest::qWaitFor([area] { return area->horizontalScrollBar()->maximum() == 0; }, 10'000))
        << area->horizontalScrollBar()->maximum();
    // The first member has nowhere to go up and the last nowhere to go down.
    EXPECT_FALSE(card_button(w, "Subir a Pikachu")->isEnabled());
    EXPECT_FALSE(card_button(w, "Bajar a Magnemite")->isEnabled());

    // Pikachu goes from place 0 to 1, which brings Bronzong to the front; then Magnemite goes from
    // 2 to 1 and pushes Pikachu to the end. Both directions are tried, and each card is looked up
    // by its spoken name, not by its place.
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
    // Two members left and the two counts; with three members there were five columns.
    EXPECT_EQ(grid(w)->model()->columnCount(), 4);
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            return load_team().team == team_of({"bronzong", "magnemite"});
        },
        60'000));
}

// A weak spot needs members that are weak and none that resists. Changing one ability turns
// Bronzong from x2 to x0 against Ground, and that single resisting member removes the weak spot,
// though Pikachu at x2 and Magnemite at x4 stay weak.
TEST_F(TeamViewTest, LevitateTakesTheGroundWeakSpotAway) {
    remember(stored_team(team_of({"pikachu", "bronzong", "magnemite"})));
    VelmoraApp& w = window_with_team();
    open_team(w);
    // Heatproof, Bronzong's first ability, does nothing against Ground: three weak, none
    // resisting.
    EXPECT_EQ(grid_cell(w, "Tierra", "Bronzong").data().toString(), "x2");
    EXPECT_EQ(grid_cell(w, "Tierra", "Pikachu").data(Qt::AccessibleTextRole).toString(),
              "Pikachu recibe x2 de Tierra");
    // Magnemite is Electric and Steel, each weak to Ground, so the two factors of 2 multiply to 4.
    EXPECT_EQ(grid_cell(w, "Tierra", "Magnemite").data().toString(), "x4");
    ASSERT_EQ(weak_spot_lines(w).size(), 1);
    EXPECT_TRUE(weak_spot_lines(w)[0].contains("Tierra")) << weak_spot_lines(w)[0].toStdString();

    QComboBox* ability = nullptr;
    // The cards' ability boxes share one object name, so only the spoken name tells whose box it
    // is.
    for (QComboBox* box : team_view(w)->findChildren<QComboBox*>("TeamAbilityBox")) {
        if (box->accessibleName() == "Habilidad de Bronzong") {
            ability = box;
        }
    }
    ASSERT_NE(ability, nullptr);
    // Two choices, so one press of Down goes from the first, at index 0, to Levitate at index 1.
    ASSERT_EQ(ability->count(), 2);
    // The wheel scrolls the page past the box, and chooses nothing.
    QWheelEvent wheel(QPointF(5, 5), ability->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // One notch down, sent straight to the box. A plain QComboBox would move to its next entry
    // here, and the key press below would then no longer be what chose Levitate.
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
            // The size is checked first, so that members[1] is read only when it exists.
            return load_team().team.members.size() == 3 &&
                   load_team().team.members[1].ability == "levitate";
        },
        60'000));
}

// The Fighting type is "Lucha" in Spain and "Pelea" in Latin America, which makes its row show the
// variant in use. The change is made with the team page already open.
TEST_F(TeamViewTest, TheSpanishOfTheWindowReachesTheTeam) {
    remember(stored_team(team_of({"pikachu"})));
    VelmoraApp& w = window_with_team();
    open_team(w);
    ASSERT_TRUE(grid_cell(w, "Lucha", "Pikachu").isValid());
    w.set_spanish_variant(SpanishVariant::latin_america);
    settle_team(w);
    EXPECT_TRUE(grid_cell(w, "Pelea", "Pikachu").isValid());
    // The old name must be gone too: the row is renamed, not added a second time.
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
    // With no game remembered, the first of the list is chosen.
    EXPECT_EQ(box->currentText(), "Escarlata / Púrpura");

    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    settle_team(w);
    EXPECT_EQ(box->currentText(), "X / Y");
    // The settings hold the game's identifier, not the label the box shows, so the label can
    // change without losing the choice.
    EXPECT_TRUE(QTest::qWaitFor([] { return load_team_game() == "x-y"; }, 60'000));
    // The page's own game stays as it was.
    EXPECT_EQ(QSettings(SETTINGS_OWNER, SETTINGS_OWNER).value("game/version-group"), QVariant());

    // The first window goes before the next is made, so the choice can only come back through the
    // settings.
    window_.reset();
    VelmoraApp& again = window_with_team();
    open_team(again);
    EXPECT_EQ(team_view(again)->findChild<QComboBox*>("TeamGameBox")->currentText(), "X / Y");
}

// --- Copying, emptying and pasting ----------------------------------------------------

TEST_F(TeamViewTest, ACopiedTeamEmptiedAndPastedBackIsTheSameTeam) {
    // An ability other than the first and a chosen move, so the round trip fails if the text
    // carries only the names.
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
        // Must exist before the click, as a modal box holds the click until it is answered. The
        // braces end it before the next step, which uses an answerer of its own.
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
    // Compares the whole team, so Levitate and Thunder Shock must have come back along with the
    // order of the members.
    EXPECT_EQ(team_view(w)->team(), team);
    EXPECT_EQ(status(w), "Equipo pegado.");
    EXPECT_EQ(card_names(w), (QStringList{"Pikachu", "Bronzong"}));
    {
        // Over a team, it asks; "No" keeps the team.
        QGuiApplication::clipboard()->setText("Magnemite\n");
        // The clipboard now holds a different team, so a "No" taken for a "Yes" would show in the
        // team checked last.
        testing::ModalAnswerer answerer({QMessageBox::No});
        button(team_view(w), "TeamPasteButton")->click();
        ASSERT_EQ(answerer.boxes().size(), 1U);
        EXPECT_EQ(answerer.boxes()[0].text, "¿Reemplazar tu equipo por el pegado?");
    }
    EXPECT_EQ(team_view(w)->team(), team);
}

// One pasted text and what must come of it: the identifiers that end up in the team, in order, and
// the exact status line.
struct PasteCase {
    const char* name;
    const char* text;
    std::vector<std::string> team;
    const char* message;
};
// GoogleTest finds this by its name and prints the case with it when a test fails.
void PrintTo(const PasteCase& test_case, std::ostream* out) {
    *out << test_case.name;
}

class TeamPasteTest : public TeamViewTest, public ::testing::WithParamInterface<PasteCase> {};

// No team is remembered, so pasting asks nothing first, and the one box counted here is the notice
// about the text.
TEST_P(TeamPasteTest, WhatThePastedTextLacksIsListed) {
    VelmoraApp& w = window_with_team();
    open_team(w);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(GetParam().text));
    testing::ModalAnswerer answerer;
    button(team_view(w), "TeamPasteButton")->click();
    EXPECT_EQ(status(w), QString::fromUtf8(GetParam().message));
    ASSERT_EQ(answerer.boxes().size(), 1U);
    EXPECT_EQ(answerer.boxes()[0].icon, QMessageBox::Information);
    // Pasted text may hold tags, and Qt's automatic format could render them; as plain text they
    // stay letters.
    EXPECT_EQ(answerer.boxes()[0].text_format, Qt::PlainText);
    EXPECT_EQ(member_ids(team_view(w)->team()), GetParam().team);
}

// An unknown ability does not cost its Pokémon: Pikachu stays and "Inventada" is listed before
// "Pikachuu", as in the text. Of eight names the first six are kept, leaving out Ditto and
// Bulbasaur. A text with no known name leaves the team empty.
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
