// A search from the field to the filled page, against the fake service: every section,
// the status line, the requests (each once, and none before the answer that gives its
// address), answers in any order, failures of the look-ups, the error path, and a
// search asked for while one runs, which replaces it.
#include "page_contents.h"
#include "service_fixture.h"
#include "window_fixture.h"

#include <QAbstractItemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>

#include "net/request.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>

namespace velmoria {
namespace {

using testing::answer_json;
using testing::bulbasaur_search_targets;
using testing::FakeServer;
using testing::ModalAnswerer;
using testing::ReceivedRequest;
using testing::Reply;
using testing::WindowTest;

std::vector<std::string> sorted(std::vector<std::string> targets) {
    std::sort(targets.begin(), targets.end());
    return targets;
}

// Every request whose address an answer gives came in only once that answer was
// ready: none went out before the answer that told it where to go.
void expect_each_after_its_source(const std::vector<ReceivedRequest>& requests,
                                  const std::map<std::string, std::string>& source_of) {
    for (const ReceivedRequest& request : requests) {
        const auto source = source_of.find(request.path);
        if (source == source_of.end()) {
            continue;
        }
        const bool after = std::any_of(requests.begin(), requests.end(), [&](const auto& other) {
            return other.path == source->second && other.answered >= 0 &&
                   other.answered < request.arrived;
        });
        EXPECT_TRUE(after) << request.path << " went out before the answer of " << source->second;
    }
}

// The request to `path` (the first one), or null.
const ReceivedRequest* request_to(const std::vector<ReceivedRequest>& requests,
                                  const std::string& path) {
    const auto found = std::find_if(requests.begin(), requests.end(),
                                    [&path](const auto& request) { return request.path == path; });
    return found == requests.end() ? nullptr : &*found;
}

// The widgets that a layout holds, in order (spacers skipped).
std::vector<QWidget*> widgets_of(QLayout* layout) {
    std::vector<QWidget*> widgets;
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget* widget = layout->itemAt(i)->widget()) {
            widgets.push_back(widget);
        }
    }
    return widgets;
}

// The widgets that a section's list shows, in order.
std::vector<QWidget*> widgets_of(const QWidget* list) {
    return shown_widgets(list);
}

QStringList label_texts(QWidget* widget) {
    QStringList texts;
    for (QWidget* child : widgets_of(widget->layout())) {
        if (auto* label = qobject_cast<QLabel*>(child)) {
            texts << label->text();
        }
    }
    return texts;
}

// The evolution section's tree and the widget at one place of its grid.
QScrollArea* evolution_scroller(VelmoraApp& w) {
    const SectionParts section = parts(w).evolution;
    return section.section->isHidden() ? nullptr : qobject_cast<QScrollArea*>(section.body);
}

QGridLayout* evolution_grid(VelmoraApp& w) {
    QScrollArea* scroller = evolution_scroller(w);
    return scroller == nullptr ? nullptr : qobject_cast<QGridLayout*>(scroller->widget()->layout());
}

QWidget* tree_cell(VelmoraApp& w, int row, int column) {
    QGridLayout* grid = evolution_grid(w);
    QLayoutItem* item = grid != nullptr ? grid->itemAtPosition(row, column) : nullptr;
    return item != nullptr ? item->widget() : nullptr;
}

// The evolution tree as drawn, one text per grid row: its cells from left to right
// joined by " | ", a stage as its name, an arrow as its condition and "➡", "^" where a
// stage or arrow from a row above reaches down; empty cells at a row's end left out.
QStringList drawn_tree(VelmoraApp& w) {
    QGridLayout* grid = evolution_grid(w);
    if (grid == nullptr) {
        return {};
    }
    std::vector<QStringList> cells(static_cast<std::size_t>(grid->rowCount()),
                                   QStringList(grid->columnCount(), QString()));
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0;
        int column = 0;
        int rows = 0;
        int columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        EXPECT_EQ(columns, 1);
        QStringList texts = label_texts(grid->itemAt(i)->widget());
        texts.removeAll(QString());
        cells[static_cast<std::size_t>(row)][column] = texts.join(' ');
        for (int below = row + 1; below < row + rows; ++below) {
            cells[static_cast<std::size_t>(below)][column] = QStringLiteral("^");
        }
    }
    QStringList drawn;
    for (QStringList& row : cells) {
        while (!row.isEmpty() && row.last().isEmpty()) {
            row.removeLast();
        }
        drawn << row.join(QStringLiteral(" | "));
    }
    return drawn;
}

// A tool tip as the user reads it (tool tips are handed to Qt as rich text, so that
// service text shows literally and long descriptions wrap).
QString shown_tool_tip(const QWidget* widget) {
    QTextDocument document;
    document.setHtml(widget->toolTip());
    return document.toPlainText();
}

class SearchTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        testing::serve_bulbasaur(server());
        testing::serve_pikachu(server());
    }

    // Types `text` and presses Enter; returns once the search has finished.
    void search(VelmoraApp& w, const QString& text) {
        parts(w).search_input->setText(text);
        server().reset_requests();
        emit parts(w).search_input->returnPressed();
        // The move table's requests follow the search's own.
        EXPECT_TRUE(testing::settle_page(w));
    }

    void TearDown() override {
        // However a search ended, it left no request behind.
        EXPECT_EQ(pending_requests(), 0u);
        WindowTest::TearDown();
    }

    // Shows the window at its starting size, searches, and lets the layouts settle (on
    // posted events).
    void search_on_screen(VelmoraApp& w, const QString& text) {
        w.show();
        search(w, text);
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }

    // No section makes the page wider than the scroll area shows it.
    static void expect_page_fits(VelmoraApp& w) {
        EXPECT_EQ(parts(w).scroll_area->horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(parts(w).results_widget->width(), parts(w).scroll_area->viewport()->width());
    }

    // The status messages shown from now on.
    std::shared_ptr<QStringList> record_status(VelmoraApp& w) {
        auto messages = std::make_shared<QStringList>();
        QObject::connect(w.statusBar(), &QStatusBar::messageChanged,
                         [messages](const QString& message) { messages->append(message); });
        return messages;
    }
};

TEST_F(SearchTest, FillsTheHeadBlock) {
    VelmoraApp& w = make_window();
    search(w, "  Bulbasaur ");
    EXPECT_EQ(parts(w).pokemon_name_label->text(), "Pokémon: <strong>Bulbasaur</strong> (#1)");
    const auto chips = widgets_of(parts(w).pokemon_types_widget);
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_EQ(qobject_cast<QLabel*>(chips[0])->text(), "Planta");
    EXPECT_EQ(chips[0]->property("class").toString(), "type-grass");
    EXPECT_EQ(qobject_cast<QLabel*>(chips[1])->text(), "Veneno");
    EXPECT_EQ(chips[1]->property("class").toString(), "type-poison");
    // The chips sit at the left: a stretch closes the row.
    QLayout* chip_row = parts(w).pokemon_types_widget->layout();
    EXPECT_NE(chip_row->itemAt(chip_row->count() - 1)->spacerItem(), nullptr);
    EXPECT_EQ(parts(w).pokemon_sprite_label->pixmap().size(), QSize(200, 200));
}

TEST_F(SearchTest, DrawsAbilityChipsWithTheirToolTips) {
    VelmoraApp& w = make_window();
    search(w, "bulbasaur");
    EXPECT_FALSE(parts(w).abilities.title->isHidden());
    EXPECT_FALSE(parts(w).abilities.line->isHidden());
    const auto chips = widgets_of(parts(w).abilities.body);
    ASSERT_EQ(chips.size(), 2u);
    const QStringList texts = {"Overgrow", "Chlorophyll (Oculta)"};
    // Overgrow is described in English only, and says so.
    const QStringList tips = {"Overgrow:\nPowers up Grass moves. (en inglés)",
                              "Chlorophyll (Oculta):\nSube la velocidad con sol."};
    for (std::size_t i = 0; i < chips.size(); ++i) {
        auto* chip = qobject_cast<QLabel*>(chips[i]);
        EXPECT_EQ(chip->text(), texts[i]);
        EXPECT_EQ(shown_tool_tip(chip), tips[i]);
        EXPECT_EQ(chip->objectName(), "ResultValueLabel");
        EXPECT_EQ(chip->styleSheet(),
                  "QLabel { padding: 5px; background-color: #f0f0f0; border-radius: 5px; "
                  "border: 1px solid #ccc; } "
                  "QLabel:focus { padding: 4px; border: 2px solid #2f3e9e; }");
        EXPECT_EQ(chip->cursor().shape(), Qt::PointingHandCursor);
    }
    QLayout* chip_row = parts(w).abilities.body->layout();
    EXPECT_NE(chip_row->itemAt(chip_row->count() - 1)->spacerItem(), nullptr);
}

TEST_F(SearchTest, DrawsOneColouredBarPerStat) {
    VelmoraApp& w = make_window();
    search(w, "bulbasaur");
    EXPECT_FALSE(parts(w).stats.title->isHidden());
    EXPECT_FALSE(parts(w).stats.line->isHidden());
    const auto rows = widgets_of(parts(w).stats.body);
    const std::vector<std::tuple<QString, int, QString>> expected = {
        {"PS", 45, "#FF5959"},       {"Ataque", 49, "#F5AC78"},   {"Defensa", 49, "#FAE078"},
        {"Atq. Esp", 65, "#9DB7F5"}, {"Def. Esp", 65, "#A7DB8D"}, {"Vel", 45, "#FA92B2"}};
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto parts = widgets_of(rows[i]->layout());
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(rows[i]->layout()->contentsMargins(), QMargins(0, 2, 0, 2));
        EXPECT_EQ(qobject_cast<QLabel*>(parts[0])->text(), std::get<0>(expected[i]));
        auto* bar = qobject_cast<QProgressBar*>(parts[1]);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 255);
        EXPECT_EQ(bar->value(), std::get<1>(expected[i]));
        EXPECT_EQ(bar->text(), QString::number(std::get<1>(expected[i])));
        EXPECT_EQ(bar->styleSheet(),
                  "QProgressBar::chunk { background-color: " + std::get<2>(expected[i]) + "; }");
    }
}

TEST_F(SearchTest, FillsTheMoveTableSortedByLevel) {
    VelmoraApp& w = make_window();
    search(w, "bulbasaur");
    EXPECT_FALSE(parts(w).moves.title->isHidden());
    EXPECT_FALSE(parts(w).moves_table->isHidden());
    EXPECT_FALSE(parts(w).moves.line->isHidden());
    // Named from each move's answer once it is in; without names, from its identifier.
    ASSERT_TRUE(testing::settle_page(w));
    const std::vector<std::tuple<QString, QString, QString>> rows = {
        {"1", "Placaje", "api/v2/move/33/"},
        {"1", "Gruñido", "api/v2/move/45/"},
        {"27", "Razor leaf", "api/v2/move/75/"}};
    ASSERT_EQ(row_count(parts(w).moves_table), static_cast<int>(rows.size()));
    for (int row = 0; row < row_count(parts(w).moves_table); ++row) {
        const auto& [level, name, path] = rows[static_cast<std::size_t>(row)];
        EXPECT_EQ(cell(parts(w).moves_table, row, 0), level);
        EXPECT_EQ(parts(w).moves_table->model()->index(row, 0).data(Qt::TextAlignmentRole),
                  QVariant::fromValue(Qt::Alignment(Qt::AlignCenter)));
        EXPECT_EQ(cell(parts(w).moves_table, row, 1), name);
        EXPECT_EQ(w.page().moves.tabs.at(0).rows[static_cast<std::size_t>(row)].url,
                  server().url(path.toStdString()));
    }
}

TEST_F(SearchTest, ShowsWeaknessRowsFromTheChart) {
    VelmoraApp& w = make_window();
    search(w, "bulbasaur");
    EXPECT_FALSE(parts(w).weaknesses.title->isHidden());
    EXPECT_FALSE(parts(w).counters.line->isHidden());
    EXPECT_TRUE(parts(w).counters.title->isHidden());
    const auto rows = widgets_of(parts(w).weaknesses.body);
    const QStringList types = {"psychic", "ice", "flying", "fire"};
    const QStringList names = {"Psíquico", "Hielo", "Volador", "Fuego"};
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(types.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(label_texts(rows[i]), QStringList({names[i], "(x2.0)"}));
        EXPECT_EQ(widgets_of(rows[i]->layout())[0]->property("class").toString(),
                  "type-" + types[i]);
        EXPECT_EQ(rows[i]->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    }
}

TEST_F(SearchTest, QuadrupleWeaknessesComeFirst) {
    json record = testing::bulbasaur_record(server());
    record["types"] =
        json::array({{{"type", {{"name", "rock"}}}}, {{"type", {{"name", "ground"}}}}});
    answer_json(server(), "/api/v2/pokemon/bulbasaur/", record);
    VelmoraApp& w = make_window();
    search(w, "bulbasaur");
    QStringList multipliers;
    for (QWidget* row : widgets_of(parts(w).weaknesses.body)) {
        multipliers << label_texts(row).join(' ');
    }
    EXPECT_EQ(multipliers, QStringList({"Agua (x4.0)", "Planta (x4.0)", "Acero (x2.0)",
                                        "Hielo (x2.0)", "Tierra (x2.0)", "Lucha (x2.0)"}));
}

TEST_F(SearchTest, ShowsTheEntryTextBetweenStraightQuotes) {
    VelmoraApp& w = make_window();
    search(w, "bulbasaur");
    EXPECT_FALSE(parts(w).pokedex_entry_label->isHidden());
    EXPECT_EQ(parts(w).pokedex_entry_label->text(), "\"Lleva una semilla en el lomo.\"");
}

TEST_F(SearchTest, DrawsTheEvolutionStripWithArrowsCarryingTheNextStagesDetails) {
    VelmoraApp& w = make_window();
    search(w, "bulbasaur");
    EXPECT_FALSE(parts(w).evolution.title->isHidden());
    EXPECT_FALSE(parts(w).evolution.line->isHidden());
    // A chain without branches is one row: stage, arrow, stage, arrow, stage.
    EXPECT_EQ(drawn_tree(w),
              QStringList({"Bulbasaur | Nivel 16 ➡ | Ivysaur | Piedra Hoja ➡ | Venusaur"}));
    for (int column : {0, 2, 4}) {
        QWidget* stage = tree_cell(w, 0, column);
        ASSERT_NE(stage, nullptr);
        const auto parts = widgets_of(stage->layout());
        ASSERT_EQ(parts.size(), 2u);
        auto* picture = qobject_cast<QLabel*>(parts[0]);
        EXPECT_EQ(picture->size(), QSize(80, 80));
        EXPECT_EQ(picture->minimumSize(), QSize(80, 80));
        EXPECT_EQ(picture->maximumSize(), QSize(80, 80));
        EXPECT_TRUE(picture->hasScaledContents());
        EXPECT_FALSE(picture->pixmap().isNull());
        EXPECT_EQ(stage->layout()->alignment(), Qt::AlignCenter);
    }
    for (int column : {1, 3}) {
        EXPECT_EQ(tree_cell(w, 0, column)->layout()->alignment(), Qt::AlignCenter);
    }
}

// A stage of a chain for the tree cases: the service's name, the species number and
// how it is reached, then the stages that evolve from it.
struct ChainStage {
    std::string name;
    int id = 0;
    json details;
    std::vector<ChainStage> evolves_to;
};

json chain_json(const testing::FakeServer& server, const ChainStage& stage) {
    json children = json::array();
    for (const ChainStage& child : stage.evolves_to) {
        children.push_back(chain_json(server, child));
    }
    return testing::chain_node(server, stage.name, stage.id, stage.details, children);
}

void ids_in_order(const ChainStage& stage, std::vector<int>& ids) {
    ids.push_back(stage.id);
    for (const ChainStage& child : stage.evolves_to) {
        ids_in_order(child, ids);
    }
}

json by_item(const std::string& item) {
    return json::array({{{"item", {{"name", item}}}, {"trigger", {{"name", "use-item"}}}}});
}

json by_friendship() {
    return json::array({{{"min_happiness", 160}, {"trigger", {{"name", "level-up"}}}}});
}

// Eight branches of one stage each.
const ChainStage EEVEE_LINE = {"eevee",
                               133,
                               json::array(),
                               {{"vaporeon", 134, by_item("water-stone")},
                                {"jolteon", 135, by_item("thunder-stone")},
                                {"flareon", 136, by_item("fire-stone")},
                                {"espeon", 196, by_friendship()},
                                {"umbreon", 197, by_friendship()},
                                {"leafeon", 470, by_item("leaf-stone")},
                                {"glaceon", 471, by_item("ice-stone")},
                                {"sylveon", 700, json::array()}}};

struct TreeCase {
    std::string name;
    ChainStage chain;
    QStringList drawn;
};

const TreeCase TREE_CASES[] = {
    {"NoBranches",
     {"bulbasaur",
      1,
      json::array(),
      {{"ivysaur", 2, testing::level_details(16), {{"venusaur", 3, testing::level_details(32)}}}}},
     {"Bulbasaur | Nivel 16 ➡ | Ivysaur | Nivel 32 ➡ | Venusaur"}},
    {"TwoBranchesOfTwo",
     {"wurmple",
      265,
      json::array(),
      {{"silcoon",
        266,
        testing::level_details(7),
        {{"beautifly", 267, testing::level_details(10)}}},
       {"cascoon", 268, testing::level_details(7), {{"dustox", 269, testing::level_details(10)}}}}},
     {"Wurmple | Nivel 7 ➡ | Silcoon | Nivel 10 ➡ | Beautifly",
      "^ | Nivel 7 ➡ | Cascoon | Nivel 10 ➡ | Dustox"}},
    {"EightSingleStageBranches",
     EEVEE_LINE,
     {"Eevee | Water Stone ➡ | Vaporeon", "^ | Thunder Stone ➡ | Jolteon",
      "^ | Fire Stone ➡ | Flareon", "^ | Amistad alta ➡ | Espeon", "^ | Amistad alta ➡ | Umbreon",
      "^ | Leaf Stone ➡ | Leafeon", "^ | Ice Stone ➡ | Glaceon", "^ | ➡ | Sylveon"}},
    {"ABranchThatSplitsAgain",
     {"raiz",
      901,
      json::array(),
      {{"rama",
        902,
        testing::level_details(5),
        {{"hoja", 903, testing::level_details(10)}, {"flor", 904, by_item("moon-stone")}}},
       {"brote", 905, testing::level_details(7)}}},
     {"Raiz | Nivel 5 ➡ | Rama | Nivel 10 ➡ | Hoja", "^ | ^ | ^ | Moon Stone ➡ | Flor",
      "^ | Nivel 7 ➡ | Brote"}},
    {"BranchesAfterAStageWithout",
     {"oddish",
      43,
      json::array(),
      {{"gloom",
        44,
        testing::level_details(21),
        {{"vileplume", 45, by_item("leaf-stone")}, {"bellossom", 182, by_item("sun-stone")}}}}},
     {"Oddish | Nivel 21 ➡ | Gloom | Leaf Stone ➡ | Vileplume",
      "^ | ^ | ^ | Sun Stone ➡ | Bellossom"}},
};

void PrintTo(const TreeCase& tree_case, std::ostream* out) {
    *out << tree_case.name;
}

class EvolutionTreeTest : public SearchTest, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(EvolutionTreeTest, DrawsEachBranchOnARowOfItsOwn) {
    const ChainStage& chain = GetParam().chain;
    answer_json(server(), "/api/v2/evolution-chain/1/", {{"chain", chain_json(server(), chain)}});
    std::vector<int> ids;
    ids_in_order(chain, ids);
    for (int id : ids) {
        testing::answer_png(server(), testing::stage_picture_path(id), 96, 96);
    }
    VelmoraApp& w = make_window();
    search(w, "bulbasaur");
    EXPECT_EQ(drawn_tree(w), GetParam().drawn);

    // Each stage's picture is asked for once (all at once, with the chain's answer),
    // and each stage shows its own.
    std::vector<std::string> asked;
    for (const std::string& target : server().request_targets()) {
        if (target.starts_with("/PokeAPI/")) {
            asked.push_back(target);
        }
    }
    std::vector<std::string> expected;
    for (int id : ids) {
        expected.push_back(testing::stage_picture_path(id));
    }
    EXPECT_EQ(sorted(asked), sorted(expected));
    QGridLayout* grid = evolution_grid(w);
    ASSERT_NE(grid, nullptr);
    int pictures = 0;
    for (QWidget* cell : widgets_of(grid)) {
        auto* picture = qobject_cast<QLabel*>(widgets_of(cell->layout())[0]);
        pictures += picture->pixmap().isNull() ? 0 : 1;
    }
    EXPECT_EQ(pictures, static_cast<int>(ids.size()));
}

INSTANTIATE_TEST_SUITE_P(Chains, EvolutionTreeTest, ::testing::ValuesIn(TREE_CASES),
                         [](const auto& test_case) { return test_case.param.name; });

TEST_F(SearchTest, TheFilledPageFitsTheWindowAtItsStartingSize) {
    // Every section at its widest: eight branches, a long entry text, a place caught in
    // many versions, abilities with long names and many moves with long names.
    answer_json(server(), "/api/v2/evolution-chain/1/",
                {{"chain", chain_json(server(), EEVEE_LINE)}});
    std::string entry;
    for (int i = 0; i < 30; ++i) {
        entry += "Una semilla crece en su lomo desde que nace. ";
    }
    answer_json(server(), "/api/v2/pokemon-species/1/",
                {{"flavor_text_entries", json::array({testing::entry(entry, "es")})},
                 {"evolution_chain", {{"url", server().url("api/v2/evolution-chain/1/")}}}});
    json versions = json::array();
    for (int i = 0; i < 30; ++i) {
        versions.push_back({{"version", {{"name", "ultra-sun-" + std::to_string(i)}}}});
    }
    answer_json(server(), "/api/v2/pokemon/1/encounters",
                json::array({{{"location_area", {{"name", "sinnoh-victory-road-inside-b1f"}}},
                              {"version_details", versions}}}));
    json record = testing::bulbasaur_record(server());
    record["abilities"][0]["ability"]["name"] = "natural-cure";
    record["abilities"][1]["ability"]["name"] = "friend-guard";
    for (int i = 0; i < 40; ++i) {
        record["moves"].push_back(
            testing::level_up(server(), "max-lightning-strike-number-" + std::to_string(i), 1, i));
    }
    answer_json(server(), "/api/v2/pokemon/bulbasaur/", record);

    VelmoraApp& w = make_window();
    search_on_screen(w, "bulbasaur");
    EXPECT_EQ(drawn_tree(w).size(), 8);
    expect_page_fits(w);
    QWidget* viewport = parts(w).scroll_area->viewport();
    // The picture, every stat number and both move columns are in sight.
    const auto right_edge = [viewport](const QWidget* widget) {
        return widget->mapTo(viewport, QPoint(widget->width(), 0)).x();
    };
    EXPECT_LE(right_edge(parts(w).pokemon_sprite_label), viewport->width());
    for (QWidget* row : widgets_of(parts(w).stats.body)) {
        EXPECT_LE(right_edge(widgets_of(row->layout())[1]), viewport->width());
    }
    EXPECT_LE(right_edge(parts(w).moves_table), viewport->width());
    EXPECT_LE(
        parts(w).moves_table->columnViewportPosition(1) + parts(w).moves_table->columnWidth(1),
        parts(w).moves_table->viewport()->width());
    EXPECT_EQ(parts(w).moves_table->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(evolution_scroller(w)->horizontalScrollBar()->maximum(), 0);
}

TEST_F(SearchTest, AChainWiderThanThePageScrollsInItsOwnSection) {
    // Twelve stages in a row, more than any chain of the service.
    ChainStage chain{"stage-11", 911, by_item("thunder-stone")};
    for (int i = 10; i >= 0; --i) {
        chain = {"stage-" + std::to_string(i),
                 900 + i,
                 i == 0 ? json::array() : by_item("thunder-stone"),
                 {chain}};
    }
    answer_json(server(), "/api/v2/evolution-chain/1/", {{"chain", chain_json(server(), chain)}});
    VelmoraApp& w = make_window();
    search_on_screen(w, "bulbasaur");
    ASSERT_EQ(drawn_tree(w).size(), 1);
    EXPECT_EQ(drawn_tree(w)[0].count(QStringLiteral("➡")), 11);
    expect_page_fits(w);
    QScrollArea* scroller = evolution_scroller(w);
    EXPECT_GT(scroller->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(scroller->horizontalScrollBar()->isVisible());
    // The whole height of the stages stays in sight above the scroll bar.
    EXPECT_GE(scroller->viewport()->height(), scroller->widget()->sizeHint().height());
}

TEST_F(SearchTest, ListsCapturePlacesWithTheirVersions) {
    VelmoraApp& w = make_window();
    search(w, "bulbasaur");
    EXPECT_FALSE(parts(w).capture.title->isHidden());
    QStringList lines;
    for (QWidget* line : widgets_of(parts(w).capture.body)) {
        lines << qobject_cast<QLabel*>(line)->text();
    }
    // Santalune Forest's Spanish name; Cerulean Cave's location has none.
    EXPECT_EQ(lines, QStringList({"<b>Bosque de Novarte</b>: Rojo, Azul, Lets go pikachu",
                                  "<b>Cerulean cave 1f</b>: "}));
}

TEST_F(SearchTest, OnAShownWindowTheFilledPageIsShown) {
    VelmoraApp& w = make_window();
    w.show();
    search(w, "bulbasaur");
    EXPECT_TRUE(parts(w).results_widget->isVisible());
    const std::vector<QWidget*> sections = {parts(w).abilities.title,  parts(w).stats.title,
                                            parts(w).weaknesses.title, parts(w).evolution.title,
                                            parts(w).moves_table,      parts(w).capture.title};
    for (QWidget* section : sections) {
        EXPECT_TRUE(section->isVisible());
    }
    for (QWidget* list : {parts(w).stats.body, parts(w).capture.body}) {
        for (QWidget* widget : widgets_of(list)) {
            EXPECT_TRUE(widget->isVisible());
        }
    }
    for (QWidget* widget : widgets_of(evolution_grid(w))) {
        EXPECT_TRUE(widget->isVisible());
    }
    EXPECT_FALSE(parts(w).counters.title->isVisible());
}

TEST_F(SearchTest, EachChainTakesTheHeightOfItsTree) {
    // A chain drawn after another, or after none, gets the room its own tree asks for,
    // and the sections under it move down by as much.
    VelmoraApp& w = make_window();
    w.show();
    for (const char* name : {"pikachu", "bulbasaur", "nothing", "bulbasaur"}) {
        search(w, name);
        testing::let_links_open(w);
        const SectionParts chain = parts(w).evolution;
        if (chain.section->isHidden()) {
            continue;
        }
        const auto* scroller = qobject_cast<QScrollArea*>(chain.body);
        ASSERT_NE(scroller->widget(), nullptr) << name;
        EXPECT_GE(scroller->height(), scroller->widget()->sizeHint().height()) << name;
        EXPECT_GE(parts(w).moves.section->y(), chain.section->y() + chain.section->height())
            << name;
    }
}

TEST_F(SearchTest, MakesEachRequestOnceAfterTheAnswerGivingItsAddressAndReportsProgress) {
    VelmoraApp& w = make_window();
    const auto messages = record_status(w);
    search(w, "Bulbasaur");
    EXPECT_EQ(sorted(server().request_targets()), sorted(bulbasaur_search_targets()));
    EXPECT_EQ(server().request_targets().front(), "/api/v2/pokemon/bulbasaur/");
    expect_each_after_its_source(server().requests(), testing::bulbasaur_request_sources());
    EXPECT_EQ(*messages, QStringList({"Buscando 'Bulbasaur'...", "Mostrando: Bulbasaur"}));
    EXPECT_EQ(parts(w).search_input->text(), "Bulbasaur");
}

TEST_F(SearchTest, CachedSearchAsksOnlyForWhatIsNotCached) {
    VelmoraApp& w = make_window();
    search(w, "bulbasaur");
    search(w, "BULBASAUR ");
    std::vector<std::string> expected = bulbasaur_search_targets();
    expected.erase(expected.begin(), expected.begin() + 3);  // record and both abilities
    // The moves, the versions' names, the locations and their names are at hand since
    // the first search.
    std::erase_if(expected, [](const std::string& path) {
        return path.starts_with("/api/v2/move/") || path.starts_with("/api/v2/version/") ||
               path.starts_with("/api/v2/location/");
    });
    EXPECT_EQ(sorted(server().request_targets()), sorted(expected));
    // The record's own requests start at once; the chain and its pictures still wait for
    // the answers that give their addresses.
    auto sources = testing::bulbasaur_request_sources();
    std::erase_if(sources,
                  [](const auto& source) { return source.second == "/api/v2/pokemon/bulbasaur/"; });
    expect_each_after_its_source(server().requests(), sources);
    EXPECT_EQ(parts(w).pokemon_name_label->text(), "Pokémon: <strong>Bulbasaur</strong> (#1)");
    EXPECT_EQ(row_count(parts(w).moves_table), 3);
}

TEST_F(SearchTest, AnswersInAnotherOrderGiveTheSamePage) {
    VelmoraApp& w = make_window();
    search(w, "bulbasaur");
    const testing::PageContents in_order = testing::page_contents(w);

    // Now the head picture answers first, the abilities and the encounters after it and
    // the species last; the stage pictures last to first. A client that asked one
    // request after another would wait in vain for an answer it had not asked for yet.
    CACHE.clear();
    FakeServer& s = server();
    const std::string picture = "/sprites/pokemon/1.png";
    const std::vector<std::string> after_the_picture = {
        "/api/v2/ability/65/", "/api/v2/ability/34/", "/api/v2/pokemon/1/encounters"};
    for (const std::string& path : after_the_picture) {
        s.answer_when(path, [&s, picture] { return s.has_answered(picture); });
    }
    s.answer_when("/api/v2/pokemon-species/1/", [&s, after_the_picture] {
        return std::all_of(after_the_picture.begin(), after_the_picture.end(),
                           [&s](const std::string& path) { return s.has_answered(path); });
    });
    for (int stage : {1, 2}) {
        s.answer_when(testing::stage_picture_path(stage), [&s, stage] {
            return s.has_answered(testing::stage_picture_path(stage + 1));
        });
    }
    search(w, "bulbasaur");

    EXPECT_EQ(testing::page_contents(w), in_order);
    // The answers did come in the order set up above.
    std::vector<std::string> answer_order;
    auto requests = server().requests();
    std::sort(requests.begin(), requests.end(),
              [](const auto& a, const auto& b) { return a.answered < b.answered; });
    for (const ReceivedRequest& request : requests) {
        answer_order.push_back(request.path);
    }
    const auto position = [&answer_order](const std::string& path) {
        return std::find(answer_order.begin(), answer_order.end(), path) - answer_order.begin();
    };
    for (const std::string& path : after_the_picture) {
        EXPECT_LT(position(picture), position(path)) << path;
        EXPECT_LT(position(path), position("/api/v2/pokemon-species/1/")) << path;
    }
    EXPECT_LT(position(testing::stage_picture_path(3)), position(testing::stage_picture_path(2)));
    EXPECT_LT(position(testing::stage_picture_path(2)), position(testing::stage_picture_path(1)));
}

TEST_F(SearchTest, UnknownNameShowsNotFoundAndAnEmptyPage) {
    VelmoraApp& w = make_window();
    search(w, "bulbasaur");
    const auto messages = record_status(w);
    search(w, "missingno");
    EXPECT_EQ(*messages, QStringList({"Buscando 'missingno'...", "No encontrado."}));
    EXPECT_EQ(parts(w).pokemon_name_label->text(), "Pokémon:");
    EXPECT_EQ(row_count(parts(w).moves_table), 0);
    EXPECT_TRUE(parts(w).moves.section->isHidden());
    EXPECT_TRUE(parts(w).capture.title->isHidden());
    // The name is also asked for as a species, which the service does not know either.
    EXPECT_EQ(server().request_targets(),
              std::vector<std::string>(
                  {"/api/v2/pokemon/missingno/", "/api/v2/pokemon-species/missingno/"}));
}

TEST_F(SearchTest, BlankFieldDoesNothing) {
    VelmoraApp& w = make_window();
    const auto messages = record_status(w);
    search(w, "   ");
    EXPECT_TRUE(messages->isEmpty());
    EXPECT_EQ(w.statusBar()->currentMessage(), "Listo.");
    EXPECT_TRUE(server().requests().empty());
}

TEST_F(SearchTest, PictureFailuresShowTheirMarks) {
    // A picture that times out or is answered with an error page: "No img" in the head
    // block, "?" in a stage box. The late answers come long after the pictures'
    // time-out, however slowly the client runs.
    long_timeouts_.keep(&PICTURE_TIMEOUT_SECONDS);
    server().answer("/sprites/pokemon/1.png", Reply{.delay = std::chrono::seconds(60)});
    server().answer(testing::stage_picture_path(2),
                    Reply{.status = 404, .body = "Not Found", .content_type = "text/plain"});
    server().answer(testing::stage_picture_path(3), Reply{.delay = std::chrono::seconds(60)});
    VelmoraApp& w = make_window();
    search(w, "bulbasaur");
    EXPECT_EQ(parts(w).pokemon_sprite_label->text(), "No img");
    auto picture = [&](int stage) {
        return qobject_cast<QLabel*>(widgets_of(tree_cell(w, 0, 2 * stage)->layout())[0]);
    };
    EXPECT_FALSE(picture(0)->pixmap().isNull());
    EXPECT_TRUE(picture(1)->pixmap().isNull());
    EXPECT_EQ(picture(1)->text(), "?");
    EXPECT_EQ(picture(2)->text(), "?");
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Bulbasaur");
}

struct PictureAnswerCase {
    std::string name;
    Reply reply;
};

class HeadPictureTest : public SearchTest,
                        public ::testing::WithParamInterface<PictureAnswerCase> {};

// An error page (a 404 or a 429 from the picture host, even one whose body is a
// picture) or a body that is no picture: the placeholder, never a blank area.
TEST_P(HeadPictureTest, AnswerThatIsNoPictureShowsThePlaceholder) {
    server().answer("/sprites/pokemon/1.png", GetParam().reply);
    VelmoraApp& w = make_window();
    search(w, "bulbasaur");
    EXPECT_EQ(parts(w).pokemon_sprite_label->text(), "No img");
    EXPECT_TRUE(parts(w).pokemon_sprite_label->pixmap().isNull());
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Bulbasaur");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HeadPictureTest,
    ::testing::Values(
        PictureAnswerCase{"NotFound",
                          Reply{.status = 404, .body = "Not Found", .content_type = "text/plain"}},
        PictureAnswerCase{
            "TooManyRequestsWithAPicture",
            Reply{.status = 429, .body = testing::png_bytes(10, 10), .content_type = "image/png"}},
        PictureAnswerCase{"NoPicture",
                          Reply{.body = "GIF89a broken", .content_type = "image/gif"}}),
    [](const auto& test_case) { return test_case.param.name; });

TEST_F(SearchTest, NullPictureAddressAsksNothing) {
    VelmoraApp& w = make_window();

    search(w, "pikachu");
    EXPECT_EQ(parts(w).pokemon_sprite_label->text(), "No img");
    EXPECT_EQ(sorted(server().request_targets()), sorted(testing::pikachu_search_targets()));
}

TEST_F(SearchTest, SingleStageChainHasNoArrowAndEmptyEncountersSayCaughtNowhere) {
    VelmoraApp& w = make_window();
    search(w, "pikachu");
    EXPECT_EQ(drawn_tree(w), QStringList({"Pikachu"}));
    EXPECT_FALSE(parts(w).capture.title->isHidden());
    EXPECT_EQ(testing::page_contents(w).capture_places,
              QStringList({"No se captura en ningún juego."}));
}

TEST_F(SearchTest, FailedSideLookUpsHideTheirSections) {
    // The species look-up fails: no entry text and no strip, but the capture places
    // are still looked up; encounters answered 500 with a non-JSON body: no section.
    server().answer("/api/v2/pokemon-species/1/", Reply{.status = 500, .body = "oops"});
    server().answer("/api/v2/pokemon/1/encounters", Reply{.status = 500, .body = "oops"});
    VelmoraApp& w = make_window();
    search(w, "bulbasaur");
    EXPECT_TRUE(parts(w).pokedex_entry_label->isHidden());
    EXPECT_TRUE(parts(w).evolution.title->isHidden());
    EXPECT_TRUE(parts(w).evolution.section->isHidden());
    EXPECT_TRUE(parts(w).capture.title->isHidden());
    const auto targets = server().request_targets();
    EXPECT_EQ(std::count(targets.begin(), targets.end(), "/api/v2/pokemon/1/encounters"), 1);
    EXPECT_EQ(std::count(targets.begin(), targets.end(), "/api/v2/evolution-chain/1/"), 0);
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Bulbasaur");
}

TEST_F(SearchTest, ServiceTextIsShownLiterally) {
    json record = testing::bulbasaur_record(server());
    record["name"] = "<i>bulba</i>&co";
    record["abilities"][0]["ability"]["name"] = "<b>over</b>";
    answer_json(server(), "/api/v2/pokemon/bulbasaur/", record);
    answer_json(
        server(), "/api/v2/ability/65/",
        {{"effect_entries", json::array({testing::entry("<b>bold</b> & <br>", "es", "effect")})}});
    answer_json(
        server(), "/api/v2/pokemon-species/1/",
        {{"flavor_text_entries", json::array({testing::entry("<h1>Grande</h1> &amp;", "es")})},
         {"evolution_chain", {{"url", server().url("api/v2/evolution-chain/1/")}}}});
    answer_json(
        server(), "/api/v2/pokemon/1/encounters",
        json::array({{{"location_area", {{"name", "<b>cave</b>&"}}},
                      {"version_details", json::array({{{"version", {{"name", "<i>red"}}}}})}}}));
    VelmoraApp& w = make_window();
    search(w, "bulbasaur");

    EXPECT_EQ(parts(w).pokemon_name_label->text(),
              "Pokémon: <strong>&lt;i&gt;bulba&lt;/i&gt;&amp;co</strong> (#1)");
    auto* chip = qobject_cast<QLabel*>(widgets_of(parts(w).abilities.body)[0]);
    EXPECT_EQ(chip->textFormat(), Qt::PlainText);
    EXPECT_EQ(chip->text(), "<B>Over</B>");
    EXPECT_EQ(shown_tool_tip(chip), "<B>Over</B>:\n<b>bold</b> & <br>");
    EXPECT_EQ(parts(w).pokedex_entry_label->textFormat(), Qt::PlainText);
    EXPECT_EQ(parts(w).pokedex_entry_label->text(), "\"<h1>Grande</h1> &amp;\"");
    auto* place = qobject_cast<QLabel*>(widgets_of(parts(w).capture.body)[0]);
    EXPECT_EQ(place->text(), "<b>&lt;b&gt;cave&lt;/b&gt;&amp;</b>: &lt;i&gt;red");
}

TEST_F(SearchTest, FailureWhileDrawingTakesTheErrorPathAndKeepsWhatWasDrawn) {
    VelmoraApp& w = make_window();
    // A failure raised from inside the drawing of the move table.
    QObject::connect(parts(w).moves_table->model(), &QAbstractItemModel::modelReset,
                     [] { throw std::runtime_error("fallo al dibujar"); });
    ModalAnswerer answerer;
    ::testing::internal::CaptureStdout();
    search(w, "bulbasaur");
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Error principal: fallo al dibujar\n"), std::string::npos) << out;
    // The box opens once the window is back in its event loop.
    EXPECT_TRUE(QTest::qWaitFor([&answerer] { return !answerer.boxes().empty(); }, 20'000));
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_EQ(answerer.boxes()[0].title, "Error");
    EXPECT_EQ(answerer.boxes()[0].text, "fallo al dibujar");
    EXPECT_EQ(answerer.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(answerer.boxes()[0].parent, &w);
    EXPECT_EQ(parts(w).pokemon_name_label->text(), "Pokémon: <strong>Bulbasaur</strong> (#1)");
    EXPECT_EQ(widgets_of(parts(w).stats.body).size(), 6u);
    EXPECT_TRUE(parts(w).weaknesses.title->isHidden());
    EXPECT_EQ(w.statusBar()->currentMessage(), "Buscando 'bulbasaur'...");
}

// Lets the event loop run until the server has received a request to each of `paths`
// (at most 20 s): the window asks while its event loop runs.
void run_until_received(const FakeServer& server, const std::vector<std::string>& paths) {
    const auto received = [&] {
        const auto requests = server.requests();
        return std::all_of(paths.begin(), paths.end(), [&requests](const std::string& path) {
            return request_to(requests, path) != nullptr;
        });
    };
    EXPECT_TRUE(QTest::qWaitFor(received, 20'000));
}

TEST_F(SearchTest, ASearchTypedWhileOneLoadsReplacesIt) {
    VelmoraApp& w = make_window();
    const auto messages = record_status(w);
    // Bulbasaur's abilities are under way when the user types another name and presses
    // Enter, then clicks "Buscar" for it again while that one loads.
    const testing::AnswerGate abilities;
    server().hold({"/api/v2/ability/65/", "/api/v2/ability/34/"}, abilities);
    parts(w).search_input->setText("bulbasaur");
    emit parts(w).search_input->returnPressed();
    run_until_received(server(), {"/api/v2/ability/65/", "/api/v2/ability/34/"});
    parts(w).search_input->setText("pikachu");
    emit parts(w).search_input->returnPressed();
    parts(w).search_button->click();
    ASSERT_TRUE(testing::settle_page(w));
    abilities.release();

    // The page before stayed until pikachu's came: bulbasaur's head had shown, its
    // match-ups never did. (The second "Buscando 'pikachu'..." is the same text again.)
    EXPECT_EQ(messages->front(), "Buscando 'bulbasaur'...");
    EXPECT_EQ(messages->back(), "Mostrando: Pikachu");
    EXPECT_TRUE(messages->contains("Buscando 'pikachu'..."));
    // The stopped search kept no half-described record.
    EXPECT_EQ(CACHE.count("bulbasaur"), 0u);
    EXPECT_EQ(CACHE.count("pikachu"), 1u);
    const auto targets = server().request_targets();
    // The second pikachu search joined the first's requests: each asked once.
    for (const std::string path : {"/api/v2/pokemon/pikachu/", "/api/v2/pokemon-species/25/"}) {
        EXPECT_EQ(std::count(targets.begin(), targets.end(), path), 1) << path;
    }
    EXPECT_EQ(pending_requests(), 0u);
    EXPECT_EQ(parts(w).pokemon_name_label->text(), "Pokémon: <strong>Pikachu</strong> (#25)");
    EXPECT_EQ(widgets_of(parts(w).abilities.body).size(), 1u);
    EXPECT_EQ(widgets_of(parts(w).stats.body).size(), 2u);
    EXPECT_EQ(drawn_tree(w), QStringList({"Pikachu"}));
    EXPECT_EQ(row_count(parts(w).moves_table), 1);
    EXPECT_EQ(testing::page_contents(w).capture_places,
              QStringList({"No se captura en ningún juego."}));
    // Bulbasaur's page had shown its head: it is the entry before.
    EXPECT_EQ(w.history().current(), "pikachu");
    EXPECT_EQ(w.history().at(-1), "bulbasaur");
}

TEST_F(SearchTest, ASearchReplacedGetsNoLaterAnswerToThePage) {
    // Bulbasaur's species and encounters are under way, unanswered, when the user asks
    // for pikachu.
    const std::vector<std::string> held = {"/api/v2/pokemon-species/1/",
                                           "/api/v2/pokemon/1/encounters"};
    const testing::AnswerGate gate;
    server().hold(held, gate);
    VelmoraApp& w = make_window();
    parts(w).search_input->setText("bulbasaur");
    emit parts(w).search_input->returnPressed();
    run_until_received(server(), held);
    parts(w).search_input->setText("pikachu");
    emit parts(w).search_input->returnPressed();
    ASSERT_TRUE(testing::settle_page(w));
    gate.release();
    // Were an answer of the first search to reach the window, it would show now.
    QTest::qWait(200);

    // Nothing followed from the species request, nor reached the page.
    const auto requests = server().requests();
    EXPECT_EQ(request_to(requests, "/api/v2/evolution-chain/1/"), nullptr);
    EXPECT_EQ(parts(w).pokemon_name_label->text(), "Pokémon: <strong>Pikachu</strong> (#25)");
    EXPECT_EQ(parts(w).pokedex_entry_label->text(), "\"Ratón eléctrico.\"");
    EXPECT_EQ(drawn_tree(w), QStringList({"Pikachu"}));
    EXPECT_EQ(testing::page_contents(w).capture_places,
              QStringList({"No se captura en ningún juego."}));
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Pikachu");
    EXPECT_GE(http_counters().abandoned, 2);
}

TEST_F(SearchTest, ASearchForTheSameNameJoinsTheRequestsUnderWay) {
    // The species is under way, the record whole, when the same name is searched
    // again: the new search takes the record from the record cache and joins the
    // species request instead of asking again.
    const testing::AnswerGate species;
    server().hold({"/api/v2/pokemon-species/1/"}, species);
    VelmoraApp& w = make_window();
    parts(w).search_input->setText("bulbasaur");
    emit parts(w).search_input->returnPressed();
    run_until_received(server(), {"/api/v2/pokemon-species/1/"});
    ASSERT_TRUE(QTest::qWaitFor([] { return CACHE.count("bulbasaur") == 1; }, 20'000));
    emit parts(w).search_input->returnPressed();
    species.release();
    ASSERT_TRUE(testing::settle_page(w));

    EXPECT_EQ(parts(w).pokedex_entry_label->text(), "\"Lleva una semilla en el lomo.\"");
    EXPECT_EQ(drawn_tree(w),
              QStringList({"Bulbasaur | Nivel 16 ➡ | Ivysaur | Piedra Hoja ➡ | Venusaur"}));
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Bulbasaur");
    const auto targets = server().request_targets();
    for (const std::string path : {"/api/v2/pokemon-species/1/", "/api/v2/pokemon/bulbasaur/",
                                   "/api/v2/evolution-chain/1/"}) {
        EXPECT_EQ(std::count(targets.begin(), targets.end(), path), 1) << path;
    }
    EXPECT_EQ(w.history().current(), "bulbasaur");
    EXPECT_FALSE(w.history().can_go_back());
}

TEST_F(SearchTest, WindowAcceptsTheNextSearchAfterAnError) {
    VelmoraApp& w = make_window();
    auto connection =
        QObject::connect(parts(w).moves_table->model(), &QAbstractItemModel::modelReset,
                         [] { throw std::runtime_error("fallo"); });
    {
        ModalAnswerer answerer;
        ::testing::internal::CaptureStdout();
        search(w, "bulbasaur");
        EXPECT_TRUE(QTest::qWaitFor([&answerer] { return !answerer.boxes().empty(); }, 20'000));
        ::testing::internal::GetCapturedStdout();
    }
    QObject::disconnect(connection);
    search(w, "pikachu");
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Pikachu");
    EXPECT_EQ(row_count(parts(w).moves_table), 1);
}

}  // namespace
}  // namespace velmoria
