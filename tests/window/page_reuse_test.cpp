// The page's sections show each page in place, reusing their rows: a page shown after
// any sequence of searches must read exactly as the same page shown on a fresh window.
#include "page_contents.h"
#include "service_fixture.h"
#include "window/page_links.h"
#include "window/page_widgets.h"
#include "window_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTableView>

#include <algorithm>
#include <functional>
#include <set>

namespace velmoria {
namespace {

using testing::answer_json;
using testing::answer_png;
using testing::answer_type;
using testing::serve_plain_pokemon;
using testing::WindowTest;

// --- Pages shown after others ------------------------------------------------------

// One widget of the page as the user meets it.
QString read_widget(QWidget* widget) {
    QString line = QString::fromLatin1(widget->metaObject()->className());
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        line += " " + label->text() + " " + testing::page_reading::picture_of(label) + " " +
                label->property("class").toString();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        line += " " + button->text() + QString(button->isEnabled() ? " enabled" : " disabled");
    } else if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
        line += QStringLiteral(" %1 %2 %3").arg(bar->value()).arg(bar->text(), bar->styleSheet());
    } else if (auto* table = qobject_cast<QTableView*>(widget)) {
        for (int row = 0; row < row_count(table); ++row) {
            line += " " + cell(table, row, 0) + "/" + cell(table, row, 1);
        }
    }
    // Where it stands on the page: a part that kept the size of what it showed before
    // would be seen at once.
    const QRect place(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    line += QStringLiteral(" @%1,%2 %3x%4")
                .arg(place.x())
                .arg(place.y())
                .arg(place.width())
                .arg(place.height());
    return line + " | " + widget->accessibleName() + " | " + widget->accessibleDescription() +
           " | " + widget->toolTip() + " | " + widget->property("current").toString() + " | " +
           widget->styleSheet() + " | " + widget->objectName();
}

// The page in layout order, then its shown sections in the order a screen reader
// meets them (the order of their parent's children) with what each shows, then the
// status line.
QStringList shown_page(VelmoraApp& w) {
    // Every shown widget of every layout, with its text, picture, state and accessible
    // texts.
    QStringList lines;
    walk_page(parts(w).results_widget->layout(), [&lines](QWidget* widget) {
        if (widget->isHidden()) {
            return false;
        }
        lines << read_widget(widget);
        return true;
    });
    for (QObject* child : parts(w).results_widget->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && !widget->isHidden()) {
            QStringList texts;
            for (const QWidget* part : widget->findChildren<QWidget*>()) {
                if (!part->isVisibleTo(widget)) {
                    continue;  // as hidden from a screen reader
                }
                const auto* label = qobject_cast<const QLabel*>(part);
                const auto* button = qobject_cast<const QAbstractButton*>(part);
                texts << (label != nullptr    ? label->text()
                          : button != nullptr ? button->text()
                                              : part->accessibleName());
            }
            lines << "reader: " + widget->accessibleName() + " " + texts.join(',');
        }
    }
    lines << w.statusBar()->currentMessage();
    return lines;
}

json reuse_variety(const std::string& name, bool is_default) {
    return {{"is_default", is_default}, {"pokemon", {{"name", name}, {"url", "unused"}}}};
}

// What the test service answers: bulbasaur and pikachu in full, two forms of one
// species, two stages of one chain, two Pokémon alike but for one base value, and
// ground-type counters for pikachu.
void serve_all(testing::FakeServer& server) {
    testing::serve_bulbasaur(server);
    testing::serve_pikachu(server);
    const json forms =
        json::array({reuse_variety("charizard", true), reuse_variety("charizard-mega-x", false)});
    serve_plain_pokemon(server, "charizard", 6, {"fire", "flying"}, 6, "", forms);
    serve_plain_pokemon(server, "charizard-mega-x", 10034, {"fire", "dragon"}, 6, "", forms);
    const std::string chain = server.url("api/v2/evolution-chain/50/");
    answer_json(
        server, "/api/v2/evolution-chain/50/",
        {{"chain", testing::chain_node(server, "oddish", 43, json::array(),
                                       json::array({testing::chain_node(
                                           server, "gloom", 44, testing::level_details(21))}))}});
    serve_plain_pokemon(server, "oddish", 43, {"grass", "poison"}, 43, chain);
    serve_plain_pokemon(server, "gloom", 44, {"grass", "poison"}, 44, chain);
    answer_png(server, testing::stage_picture_path(43), 96, 96);
    answer_png(server, testing::stage_picture_path(44), 96, 96);
    serve_plain_pokemon(server, "weak", 901, {"water"}, 901);
    serve_plain_pokemon(server, "strong", 902, {"water"}, 902);
    answer_json(server, "/api/v2/pokemon/strong/",
                {{"id", 902},
                 {"name", "strong"},
                 {"types", json::array({{{"slot", 1}, {"type", {{"name", "water"}}}}})},
                 {"sprites", {{"front_default", nullptr}}},
                 {"stats", json::array({testing::stat("hp", 150)})},
                 {"abilities", json::array()},
                 {"moves", json::array()},
                 {"species", {{"url", server.url("api/v2/pokemon-species/902/")}}}});
    answer_type(server, "ground", {"sandshrew", "geodude"});
}

struct ReuseStep {
    QString search;
    // Changes the service's answers before the search.
    std::function<void(testing::FakeServer&)> change = [](testing::FakeServer&) {};
};

struct ReuseCase {
    std::string name;
    std::vector<ReuseStep> steps;
};

void PrintTo(const ReuseCase& reuse_case, std::ostream* out) {
    *out << reuse_case.name;
}

class PageReuseTest : public WindowTest, public ::testing::WithParamInterface<ReuseCase> {
protected:
    void search(VelmoraApp& w, const QString& text) {
        parts(w).search_input->setText(text);
        w.search_pokemon();
        EXPECT_TRUE(testing::settle_page(w));
    }
};

TEST_P(PageReuseTest, PageAfterAnotherReadsAsTheSamePageMadeAnew) {
    serve_all(server());
    VelmoraApp& w = make_window();
    w.show();
    for (const ReuseStep& step : GetParam().steps) {
        step.change(server());
        search(w, step.search);
        testing::let_links_open(w);
        const QStringList after_others = shown_page(w);
        VelmoraApp fresh;
        fresh.show();
        search(fresh, step.search);
        testing::let_links_open(fresh);  // settled as the other, scroll bars and all
        // As one text, so that a failure shows the lines that differ.
        EXPECT_EQ(after_others.join('\n').toStdString(), shown_page(fresh).join('\n').toStdString())
            << step.search.toStdString();
    }
    // Not only empty pages were compared.
    EXPECT_TRUE(shown_page(w).last().startsWith("Mostrando: "));
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, PageReuseTest,
    ::testing::Values(ReuseCase{"SamePokemonAgain", {{"bulbasaur"}, {"bulbasaur"}}},
                      ReuseCase{"BackAndForth",
                                {{"bulbasaur"}, {"pikachu"}, {"bulbasaur"}, {"pikachu"}}},
                      ReuseCase{"OtherFormOfTheSpecies", {{"charizard"}, {"charizard-mega-x"}}},
                      ReuseCase{"NextStageOfTheChain", {{"oddish"}, {"gloom"}, {"oddish"}}},
                      ReuseCase{"SameTypesOtherBaseValue", {{"weak"}, {"strong"}}},
                      ReuseCase{"NotFoundBetween", {{"pikachu"}, {"nothing"}, {"pikachu"}}},
                      ReuseCase{"PicturesChangedAtTheirAddresses",
                                {{"bulbasaur"},
                                 {"bulbasaur",
                                  [](testing::FakeServer& server) {
                                      answer_png(server, "/sprites/pokemon/1.png", 40, 20);
                                      answer_png(server, testing::stage_picture_path(2), 30, 30);
                                  }}}},
                      ReuseCase{"CountersChanged",
                                {{"pikachu"},
                                 {"pikachu",
                                  [](testing::FakeServer& server) {
                                      answer_type(server, "ground", {"diglett"});
                                  }}}}),
    [](const auto& test_case) { return test_case.param.name; });

// Every widget of the page, in reading order, shown or not.
std::vector<QWidget*> page_widgets(VelmoraApp& w) {
    std::vector<QWidget*> widgets;
    walk_page(parts(w).results_widget->layout(), [&widgets](QWidget* widget) {
        widgets.push_back(widget);
        return true;
    });
    return widgets;
}

TEST_F(WindowTest, SectionsAreMadeOnceAndTheirRowsReusedByPosition) {
    testing::serve_bulbasaur(server());
    testing::serve_pikachu(server());
    VelmoraApp& w = make_window();
    w.show();
    const auto search = [&w](const QString& text) {
        parts(w).search_input->setText(text);
        w.search_pokemon();
        testing::let_links_open(w);
    };
    // The page's widgets but the chain's tree, which is drawn again when it changes.
    const auto rows = [&w] {
        const QWidget* tree = parts(w).evolution.body;
        std::vector<QWidget*> widgets = page_widgets(w);
        std::erase_if(widgets, [tree](QWidget* widget) { return tree->isAncestorOf(widget); });
        return widgets;
    };
    search("bulbasaur");
    const std::vector<QWidget*> first = page_widgets(w);
    const std::vector<QWidget*> first_rows = rows();
    search("bulbasaur");
    // The same page again: the very same widgets, nothing made or dropped.
    EXPECT_EQ(page_widgets(w), first);
    // Going back and forth makes no more widgets than the two pages need: rows are
    // reused, and only the chain, which differs, is drawn again.
    search("pikachu");
    const std::size_t both = parts(w).results_widget->findChildren<QWidget*>().size();
    for (int i = 0; i < 3; ++i) {
        search("bulbasaur");
        search("pikachu");
    }
    EXPECT_EQ(parts(w).results_widget->findChildren<QWidget*>().size(), both);
    search("bulbasaur");
    EXPECT_EQ(rows(), first_rows);
}

}  // namespace
}  // namespace velmoria
