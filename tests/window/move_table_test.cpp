// The move table in the window: one tab per learn method for the newest game in which
// the Pokémon learns moves by level, rows that show at once and fill as each move's
// answer comes in (a failed one with "—"), other tabs' moves asked for when the tab
// first shows, sorting with numbers as numbers and "—" last, the name filter, the
// details box from the table's own answer, the keyboard, a move learned on evolving
// ("Evo.") and the categories of a game before generation IV.
#include "service_fixture.h"
#include "window_fixture.h"

#include "net/request.h"
#include "window/recent_pokemon.h"

#include <QSettings>

#include <QAccessible>
#include <QHeaderView>
#include <QTabBar>
#include <QWheelEvent>

namespace velmoria {
namespace {

using testing::answer_json;
using testing::ModalAnswerer;
using testing::Reply;
using testing::WindowTest;

// Serves Eevee, its moves and three version groups from the fake service, runs searches in the
// window and reads the move table back as text, one joined string per row. Each entry built here
// says in which game and by which method a move is learned; the level stays 0 for methods without
// one. The list of moves becomes Eevee's answer plus one answer per move, which a test may replace
// before it searches. A search returns once the page's sections are there, while reading the rows
// also waits for the moves, so some tests call it for that wait alone.
json way(const std::string& game, const std::string& method, int level = 0) {
    return {{"level_learned_at", level},
            {"move_learn_method", {{"name", method}}},
            {"version_group", {{"name", game}}}};
}

// One record feeds two answers: the identifier and the ways go into Eevee's, the other details
// into the move's own. The id links them through the address.
struct ServedMove {
    int id;
    std::string identifier;
    std::string spanish;  // empty: the answer fails
    // Held as json so that a status move such as Gruñido can send null.
    json power;
    std::string type;
    std::string damage_class;
    std::vector<json> ways;
};

// Eevee, learning moves in an old game and in Escarlata / Púrpura, and in a newer one
// only by training; the version groups' order is not their ids' order.
const std::vector<ServedMove> MOVES = {
    {98,
     "quick-attack",
     "Ataque Rápido",
     40,
     "normal",
     "physical",
     {way("red-blue", "level-up", 27), way("scarlet-violet", "level-up", 1)}},
    {45, "growl", "Gruñido", nullptr, "normal", "status", {way("scarlet-violet", "level-up", 5)}},
    {33, "tackle", "", 40, "normal", "physical", {way("scarlet-violet", "level-up", 10)}},
    {231,
     "iron-tail",
     "Cola Férrea",
     100,
     "steel",
     "physical",
     {way("scarlet-violet", "level-up", 30)}},
    {85,
     "thunderbolt",
     "Rayo",
     90,
     "electric",
     "special",
     {way("red-blue", "machine"), way("scarlet-violet", "machine")}},
    {44, "bite", "Mordisco", 60, "dark", "physical", {way("scarlet-violet", "egg")}},
    {87, "thunder", "Trueno", 110, "electric", "special", {way("champions", "train")}},
    // A Fire move, physical today, that Rojo / Azul teaches: special there.
    {7, "fire-punch", "Puño Fuego", 75, "fire", "physical", {way("red-blue", "level-up", 30)}},
};

// Tags a description with its game, which lets a test see whose text the box picks.
json game_entry(const std::string& text, const std::string& game) {
    json entry = testing::entry(text, "es");
    entry["version_group"] = {{"name", game}};
    return entry;
}

// Gives the path with its leading slash, the form in which answers are set and requests are
// logged. Callers that build a full address drop the slash first.
std::string move_path(int id) {
    return "/api/v2/move/" + std::to_string(id) + "/";
}

class MoveTableTest : public WindowTest {
protected:
    // Runs before each test, so the standard answers are in place and a test sets just what it
    // changes.
    void SetUp() override {
        WindowTest::SetUp();
        serve_eevee(MOVES);
        json listing = json::array();
        // The order is sent apart from the id: Escarlata / Púrpura has id 25 and order 27,
        // Champions 32 for both. That makes Champions the newest game, although it teaches nothing
        // by level here.
        for (const auto& [id, name, order, generation] :
             {std::tuple{1, "red-blue", 3, "generation-i"},
              std::tuple{25, "scarlet-violet", 27, "generation-ix"},
              std::tuple{32, "champions", 32, "generation-ix"}}) {
            const std::string path = "/api/v2/version-group/" + std::to_string(id) + "/";
            listing.push_back({{"name", name}, {"url", server().url(path.substr(1))}});
            answer_json(server(), path,
                        {{"name", name},
                         {"order", order},
                         {"generation", {{"name", generation}}},
                         {"versions", json::array()}});
        }
        // The listing is served after the loop, once it holds the name and address of the three
        // groups.
        answer_json(server(), "/api/v2/version-group/", {{"results", listing}});
    }

    // Eevee's answer learning `served`, and each move's answer.
    void serve_eevee(const std::vector<ServedMove>& served) {
        // A test may call this again before searching, as the one about evolving does, to serve
        // another set of moves on the same paths.
        json moves = json::array();
        for (const ServedMove& move : served) {
            moves.push_back(
                {{"move",
                  {{"name", move.identifier}, {"url", server().url(move_path(move.id).substr(1))}}},
                 {"version_group_details", move.ways}});
            // The move is already in Eevee's list at this point, so a failing answer still leaves
            // a row, named from its identifier: "tackle" reads "Tackle", with dashes for the rest.
            if (move.spanish.empty()) {
                server().answer(move_path(move.id), Reply{.status = 500});
                continue;
            }
            // The answers share accuracy and PP, and Ataque Rápido alone gets a priority other
            // than zero, which its box has to show. Rojo's description comes first, so taking the
            // first entry would give the wrong text for Escarlata.
            answer_json(
                server(), move_path(move.id),
                {{"name", move.identifier},
                 {"names", json::array({{{"name", move.spanish}, {"language", {{"name", "es"}}}}})},
                 {"power", move.power},
                 {"accuracy", 100},
                 {"pp", 30},
                 {"priority", move.identifier == "quick-attack" ? 1 : 0},
                 {"type", {{"name", move.type}}},
                 {"damage_class", {{"name", move.damage_class}}},
                 {"flavor_text_entries",
                  json::array({game_entry("Texto de Rojo.", "red-blue"),
                               game_entry("Texto de Escarlata.", "scarlet-violet")})}});
        }
        testing::serve_plain_pokemon(server(), "eevee", 133, {"normal"}, 133);
        json answer = testing::plain_pokemon_answer(server(), "eevee", 133, {"normal"},
                                                    "api/v2/pokemon-species/133/");
        answer["moves"] = moves;
        // Set last, so that the answer with the moves is the one that stands for Eevee's path.
        answer_json(server(), "/api/v2/pokemon/eevee/", answer);
    }

    // Waits for the sections but not for the moves, so a test can look at a table that is still
    // loading. The check is an EXPECT because an ASSERT cannot be used in a function that returns
    // a value.
    VelmoraApp& search_eevee() {
        VelmoraApp& w = make_window();
        parts(w).search_input->setText(QStringLiteral("eevee"));
        w.search_pokemon();
        EXPECT_TRUE(testing::settle_sections(w));
        return w;
    }

    // Reads the cells in the order shown, so a comparison covers sorting and filtering too. The
    // columns are counted from the model because their number depends on the tab: seven by level,
    // six for the machines, which have no level.
    static QStringList rows(VelmoraApp& w) {
        EXPECT_TRUE(testing::settle_page(w));
        QStringList shown;
        const QTableView* table = parts(w).moves_table;
        for (int row = 0; row < row_count(table); ++row) {
            QStringList cells;
            for (int column = 0; column < table->model()->columnCount(); ++column) {
                cells << cell(table, row, column);
            }
            shown << cells.join(QStringLiteral(" | "));
        }
        return shown;
    }

    // A disabled tab gets " (off)" after its title, so one list comparison covers both the counts
    // and which tabs can be opened.
    static QStringList tab_titles(VelmoraApp& w) {
        QStringList titles;
        for (int tab = 0; tab < parts(w).moves_tabs->count(); ++tab) {
            titles << parts(w).moves_tabs->tabText(tab) +
                          (parts(w).moves_tabs->isTabEnabled(tab) ? "" : " (off)");
        }
        return titles;
    }

    // Looks for the move's path among the requests logged so far, or since the log was last
    // cleared.
    bool asked(int id) {
        const auto targets = server().request_targets();
        return std::find(targets.begin(), targets.end(), move_path(id)) != targets.end();
    }
};

// Ataque Rápido shows level 1, not the 27 of Rojo / Azul, and Puño Fuego is absent because only
// the old game teaches it.
TEST_F(MoveTableTest, TabsShowTheNewestGameLearnedByLevelFilledFromEachMove) {
    VelmoraApp& w = search_eevee();
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Eevee");
    EXPECT_EQ(rows(w), (QStringList{"1 | Ataque Rápido | Normal | Físico | 40 | 100 | 30",
                                    "5 | Gruñido | Normal | Estado | — | 100 | 30",
                                    "10 | Tackle | — | — | — | — | —",
                                    "30 | Cola Férrea | Acero | Físico | 100 | 100 | 30"}));
    // Champions teaches only by training, so the game is Escarlata / Púrpura.
    EXPECT_EQ(tab_titles(w), (QStringList{"Nivel (4)", "MT (1)", "Huevo (1)", "Tutor (0) (off)"}));
    // The other tabs' moves wait until their tab shows.
    EXPECT_FALSE(asked(85));
    EXPECT_FALSE(asked(44));
    // Showing the machine tab is what sends the request for Rayo; reading the rows then waits for
    // its answer.
    parts(w).moves_tabs->setCurrentIndex(1);
    EXPECT_EQ(rows(w), (QStringList{"Rayo | Eléctrico | Especial | 90 | 100 | 30"}));
    EXPECT_TRUE(asked(85));
    EXPECT_FALSE(asked(44));
    // Trueno is learned only by training in Champions, so it belongs to none of the tabs and is
    // not asked for.
    EXPECT_FALSE(asked(87));
}

TEST_F(MoveTableTest, HeadersSortNumbersFromTheHighestWithDashesLast) {
    VelmoraApp& w = search_eevee();
    // Called for its wait: sorting is checked on filled rows, not on ones still loading.
    rows(w);
    QHeaderView* header = parts(w).moves_table->horizontalHeader();
    const QAbstractItemModel* model = parts(w).moves_table->model();
    QStringList headers;
    QStringList spoken;
    for (int column = 0; column < model->columnCount(); ++column) {
        headers << model->headerData(column, Qt::Horizontal).toString();
        // A screen reader gets the full words where the visible header is shortened, as with "Nv."
        // and "Nivel".
        spoken << model->headerData(column, Qt::Horizontal, Qt::AccessibleTextRole).toString();
    }
    EXPECT_EQ(headers, (QStringList{"Nv.", "Movimiento", "Tipo", "Categoría", "Potencia",
                                    "Precisión", "PP"}));
    EXPECT_EQ(spoken, (QStringList{"Nivel", "Movimiento", "Tipo", "Categoría", "Potencia",
                                   "Precisión", "Puntos de poder"}));
    const auto column_of = [&](int column) {
        QStringList cells;
        for (int row = 0; row < model->rowCount(); ++row) {
            cells << cell(parts(w).moves_table, row, column);
        }
        return cells;
    };
    struct Click {
        int column;
        QStringList expected;
    };
    // The order of the clicks matters: a second click on the same column turns the order round,
    // and another column starts afresh. Power starts from the highest, names and levels from the
    // lowest. As text, "100" would sort before "40" and "5" after "30", so these lists fail unless
    // numbers are compared as numbers. The dashes stay last both ways.
    for (const Click& click : {Click{4, {"100", "40", "—", "—"}}, Click{4, {"40", "100", "—", "—"}},
                               Click{1, {"Ataque Rápido", "Cola Férrea", "Gruñido", "Tackle"}},
                               Click{1, {"Tackle", "Gruñido", "Cola Férrea", "Ataque Rápido"}},
                               Click{0, {"1", "5", "10", "30"}}}) {
        // Emits the header's signal directly, so no mouse position has to be worked out.
        emit header->sectionClicked(click.column);
        EXPECT_EQ(column_of(click.column), click.expected) << "column " << click.column;
    }
}

TEST_F(MoveTableTest, FilterNarrowsTheRowsByName) {
    VelmoraApp& w = search_eevee();
    rows(w);
    EXPECT_EQ(parts(w).moves_filter->placeholderText(), "Filtrar movimientos…");
    // Typed in capitals to show that case is ignored, also for the accented letter.
    QTest::keyClicks(parts(w).moves_filter, "RÁPIDO");
    EXPECT_EQ(rows(w), (QStringList{"1 | Ataque Rápido | Normal | Físico | 40 | 100 | 30"}));
    parts(w).moves_filter->clear();
    EXPECT_EQ(rows(w).size(), 4);
}

TEST_F(MoveTableTest, RowReadsAsOneLineAndOpensItsBoxWithoutAskingAgain) {
    VelmoraApp& w = search_eevee();
    rows(w);
    // The name cell speaks for the whole row. The level comes last there, although its column is
    // first.
    const QModelIndex name = parts(w).moves_table->model()->index(0, 1);
    EXPECT_EQ(name.data(Qt::AccessibleTextRole).toString(),
              "Ataque Rápido, Normal, Físico, potencia 40, precisión 100, PP 30, nivel 1");
    // The log is cleared after the moves have come in, so an empty log at the end means the box
    // was built from what the table already held.
    server().reset_requests();
    ModalAnswerer answerer;
    click_cell(parts(w).moves_table, 0, 3);
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_EQ(answerer.boxes()[0].title, "Detalle: Ataque Rápido");
    // The priority is written with its sign. The description is the one tagged with the game
    // shown, although Rojo's comes first in the answer.
    EXPECT_EQ(answerer.boxes()[0].text,
              "<h3>Ataque Rápido</h3><p><b>Tipo:</b> Normal<br><b>Categoría:</b> Físico<br>"
              "<b>Potencia:</b> 40<br><b>Precisión:</b> 100%<br><b>PP:</b> 30<br>"
              "<b>Prioridad:</b> +1</p><hr><p>Texto de Escarlata.</p>");
    EXPECT_TRUE(server().requests().empty());
}

TEST_F(MoveTableTest, CtrlTabGoesToTheNextTabWithMoves) {
    VelmoraApp& w = make_window();
    w.show();
    w.activateWindow();
    // Keyboard focus needs an active window, so the window is shown and activated before the table
    // takes the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    parts(w).search_input->setText(QStringLiteral("eevee"));
    w.search_pokemon();
    rows(w);
    parts(w).moves_table->setFocus();
    // Each tab shown for the first time asks for its moves, which come while the keys
    // go on.
    QTest::keyClick(parts(w).moves_table, Qt::Key_Tab, Qt::ControlModifier);
    // Read straight after the key, without waiting for moves: changing tab must not depend on
    // their answers.
    EXPECT_EQ(parts(w).moves_tabs->currentIndex(), 1);
    QTest::keyClick(parts(w).moves_table, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(parts(w).moves_tabs->currentIndex(), 2);
    // The tutor tab has no moves: the next is the first again.
    QTest::keyClick(parts(w).moves_table, Qt::Key_Tab, Qt::ControlModifier);
    // From the third tab the key passes the disabled fourth one and wraps round to index 0.
    EXPECT_EQ(parts(w).moves_tabs->currentIndex(), 0);
}

TEST_F(MoveTableTest, TheMouseWheelScrollsThePagePastTheTabs) {
    VelmoraApp& w = search_eevee();
    rows(w);
    // An angle of -120 is one notch downwards. A plain tab bar would take that as a move to the
    // next tab.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(parts(w).moves_tabs, &wheel);
    EXPECT_EQ(parts(w).moves_tabs->currentIndex(), 0);
    // Had the tab changed, Rayo would have been asked for, so this checks the effect as well as
    // the index.
    EXPECT_FALSE(asked(85));
}

TEST_F(MoveTableTest, ANewSearchAbandonsTheMovesOfTheOldOne) {
    // Eevee's moves answer only after the test ends; pikachu's page replaces it.
    for (const ServedMove& move : MOVES) {
        // Set before the search, in place of the normal answers. The 30 seconds keep the requests
        // open while the second search runs.
        server().answer(move_path(move.id), Reply{.body = "{}", .delay = std::chrono::seconds(30)});
    }
    testing::serve_pikachu(server());
    VelmoraApp& w = search_eevee();
    ASSERT_TRUE(testing::settle_sections(w));
    // While moves are outstanding the title gives those loaded and the total: none of four.
    EXPECT_EQ(tab_titles(w).front(), "Nivel (0/4)");
    // Four is the number of moves in the level tab; the other tabs have not asked yet.
    EXPECT_EQ(pending_requests(), 4u);
    parts(w).search_input->setText(QStringLiteral("pikachu"));
    w.search_pokemon();
    EXPECT_TRUE(testing::settle_page(w));
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Pikachu");
    // The old requests are gone although their answers were never sent, so they were dropped and
    // not waited for.
    EXPECT_EQ(pending_requests(), 0u);
    EXPECT_EQ(rows(w), (QStringList{"1 | Thunder shock | — | — | — | — | —"}));
}

// An entry of `past_values` holds the values before its game: in Escarlata / Púrpura,
// older than Champions, Rayo has the power of the entry tagged Champions, once the
// version groups are known; the row and the box agree.
TEST_F(MoveTableTest, RowAndBoxShowTheMoveValuesOfTheGameShown) {
    // With order 32, Champions is newer than the game shown, order 27, so its entry applies and
    // the power is 95, not 90. The null PP leaves today's 15, and accuracy, which the entry lacks,
    // stays 100. The other entry names a game missing from the listing, and its power of 1 must
    // not appear.
    answer_json(
        server(), move_path(85),
        {{"name", "thunderbolt"},
         {"names", json::array({{{"name", "Rayo"}, {"language", {{"name", "es"}}}}})},
         {"power", 90},
         {"accuracy", 100},
         {"pp", 15},
         {"type", {{"name", "electric"}}},
         {"damage_class", {{"name", "special"}}},
         {"past_values",
          json::array({{{"power", 95}, {"pp", nullptr}, {"version_group", {{"name", "champions"}}}},
                       {{"power", 1}, {"version_group", {{"name", "a-game-to-come"}}}}})}});
    VelmoraApp& w = search_eevee();
    rows(w);
    parts(w).moves_tabs->setCurrentIndex(1);
    const QTableView* table = parts(w).moves_table;
    // Waits for the value itself, since it also depends on the version groups having come in. The
    // row count is tested first so that no cell is read from an empty table. Without a level
    // column, power is column 3 here.
    EXPECT_TRUE(QTest::qWaitFor(
        [table] { return row_count(table) == 1 && cell(table, 0, 3) == "95"; }, 60'000));
    EXPECT_EQ(rows(w), (QStringList{"Rayo | Eléctrico | Especial | 95 | 100 | 15"}));
    ModalAnswerer answerer;
    click_cell(parts(w).moves_table, 0, 1);
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_TRUE(answerer.boxes()[0].text.contains("<b>Potencia:</b> 95<br>"))
        << answerer.boxes()[0].text.toStdString();
}

// A move learned on evolving comes with level 0: "Evo.", first in the level order and
// last the other way round; a screen reader hears "al evolucionar".
TEST_F(MoveTableTest, AMoveLearnedOnEvolvingReadsEvoAndSortsBeforeLevelOne) {
    // Works on a copy, because the shared list is constant and serves the other tests.
    std::vector<ServedMove> moves = MOVES;
    moves.push_back(
        {343, "covet", "Antojo", 60, "normal", "physical", {way("scarlet-violet", "level-up", 0)}});
    // Has to come before the search, which reads Eevee's answer with the added move.
    serve_eevee(moves);
    VelmoraApp& w = search_eevee();
    EXPECT_EQ(rows(w), (QStringList{"Evo. | Antojo | Normal | Físico | 60 | 100 | 30",
                                    "1 | Ataque Rápido | Normal | Físico | 40 | 100 | 30",
                                    "5 | Gruñido | Normal | Estado | — | 100 | 30",
                                    "10 | Tackle | — | — | — | — | —",
                                    "30 | Cola Férrea | Acero | Físico | 100 | 100 | 30"}));
    const QAbstractItemModel* model = parts(w).moves_table->model();
    EXPECT_EQ(model->index(0, 1).data(Qt::AccessibleTextRole).toString(),
              "Antojo, Normal, Físico, potencia 60, precisión 100, PP 30, al evolucionar");
    // The level cell on its own speaks the words too, while an ordinary level is read as its
    // number.
    EXPECT_EQ(model->index(0, 0).data(Qt::AccessibleTextRole).toString(), "al evolucionar");
    EXPECT_EQ(model->index(1, 0).data(Qt::AccessibleTextRole).toString(), "1");
    // The level column is wide enough for "Evo.".
    QTableView* table = parts(w).moves_table;
    EXPECT_GE(table->horizontalHeader()->sectionSize(0),
              table->fontMetrics().horizontalAdvance(QStringLiteral("Evo.")));
    QHeaderView* header = table->horizontalHeader();
    const auto levels = [&] {
        QStringList cells;
        for (int row = 0; row < model->rowCount(); ++row) {
            cells << cell(table, row, 0);
        }
        return cells;
    };
    // Sorting by name first makes the next click a change of column, which starts from the lowest
    // level. The click after that reverses it, and "Evo." goes from first to last because it
    // counts as level 0 and not as a missing value.
    emit header->sectionClicked(1);
    emit header->sectionClicked(0);
    EXPECT_EQ(levels(), (QStringList{"Evo.", "1", "5", "10", "30"}));
    emit header->sectionClicked(0);
    EXPECT_EQ(levels(), (QStringList{"30", "10", "5", "1", "Evo."}));
}

// In Rojo / Azul a move's type decides its category: Puño Fuego is special there, in
// its row, in the order of the category column and in its box.
TEST_F(MoveTableTest, InAGameBeforeGenerationIVTheTypeDecidesTheCategory) {
    // Stored before the window is made, so that the search finds the game already chosen. The
    // temporary object ends with the statement, which writes the value out.
    QSettings(SETTINGS_OWNER, SETTINGS_OWNER).setValue("game/version-group", "red-blue");
    VelmoraApp& w = search_eevee();
    // Stops here if another game is shown, since the rows below hold only for this one.
    ASSERT_EQ(w.shown_game().version_group, "red-blue");
    EXPECT_EQ(rows(w), (QStringList{"27 | Ataque Rápido | Normal | Físico | 40 | 100 | 30",
                                    "30 | Puño Fuego | Fuego | Especial | 75 | 100 | 30"}));
    QHeaderView* header = parts(w).moves_table->horizontalHeader();
    // "Especial" sorts before "Físico", so Puño Fuego moves to the top. With the category its
    // answer gives, "physical", the two rows would tie.
    emit header->sectionClicked(3);
    EXPECT_EQ(rows(w), (QStringList{"30 | Puño Fuego | Fuego | Especial | 75 | 100 | 30",
                                    "27 | Ataque Rápido | Normal | Físico | 40 | 100 | 30"}));
    // The filter leaves Puño Fuego as row 0, the row that the spoken text and the click below
    // refer to.
    QTest::keyClicks(parts(w).moves_filter, "fuego");
    EXPECT_EQ(rows(w), (QStringList{"30 | Puño Fuego | Fuego | Especial | 75 | 100 | 30"}));
    EXPECT_EQ(parts(w).moves_table->model()->index(0, 1).data(Qt::AccessibleTextRole).toString(),
              "Puño Fuego, Fuego, Especial, potencia 75, precisión 100, PP 30, nivel 30");
    ModalAnswerer answerer;
    click_cell(parts(w).moves_table, 0, 1);
    ASSERT_EQ(answerer.boxes().size(), 1u);
    // The box has to use the game's category as well, not the one in the move's answer.
    EXPECT_TRUE(answerer.boxes()[0].text.contains("<b>Categoría:</b> Especial<br>"))
        << answerer.boxes()[0].text.toStdString();
}

}  // namespace
}  // namespace velmoria
