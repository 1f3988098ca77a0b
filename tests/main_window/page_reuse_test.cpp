// Widgets kept from one page for the next: the keeping itself, and pages filled with
// kept widgets, which must read exactly as the same page made anew.
#include "kept_widgets.h"
#include "page_contents.h"
#include "page_links.h"
#include "page_widgets.h"
#include "service_fixture.h"
#include "window_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTableWidget>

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

// --- Keeping widgets -------------------------------------------------------------------

// A parent whose children are cleared as the page clears them: a new page is started,
// then each is hidden, then kept when keyed and due for deletion otherwise.
class KeptWidgetsTest : public ::testing::Test {
protected:
    QWidget* cleared_child(const QString& key) {
        kept_.start_page();
        auto* child = new QWidget(&parent_);
        if (!key.isEmpty()) {
            set_page_key(child, key);
        }
        child->hide();
        EXPECT_EQ(kept_.keep(child), !key.isEmpty());
        if (key.isEmpty()) {
            child->deleteLater();
        }
        return child;
    }
    static void run_deletions() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget parent_;
    KeptWidgets kept_{&parent_};
};

TEST_F(KeptWidgetsTest, TakenBackWidgetIsNoLongerKeptNorDeleted) {
    QPointer<QWidget> child = cleared_child("row");
    EXPECT_EQ(kept_.take("other"), nullptr);
    EXPECT_EQ(kept_.take("row"), child.data());
    EXPECT_EQ(kept_.take("row"), nullptr);
    kept_.start_page();
    kept_.start_page();
    run_deletions();
    ASSERT_FALSE(child.isNull());
    // Cleared again later, it goes as any other.
    child->deleteLater();
    run_deletions();
    EXPECT_TRUE(child.isNull());
}

TEST_F(KeptWidgetsTest, KeptWidgetsLastTwoPagesThenGo) {
    struct Case {
        const char* name;
        QString key;
        int pages_after;  // pages started after the one that kept it
        bool lives;
    };
    const std::vector<Case> cases = {
        {"without a key", QString(), 0, false},
        {"kept, the next page", "row", 0, true},
        {"kept, the page after", "row", 1, true},
        {"kept, two pages later", "row", 2, false},
    };
    for (const Case& c : cases) {
        QPointer<QWidget> child = cleared_child(c.key);
        for (int page = 0; page < c.pages_after; ++page) {
            kept_.start_page();
        }
        run_deletions();
        EXPECT_EQ(child.isNull(), !c.lives) << c.name;
        // A live one is handed out, and never a deleted one.
        EXPECT_EQ(kept_.take("row"), c.lives ? child.data() : nullptr) << c.name;
        if (!child.isNull()) {
            child->deleteLater();
            run_deletions();
        }
    }
}

TEST_F(KeptWidgetsTest, TheMostRecentlyKeptComesFirst) {
    QWidget* older = cleared_child("row");
    QWidget* newer = cleared_child("row");
    EXPECT_EQ(kept_.take("row"), newer);
    EXPECT_EQ(kept_.take("row"), older);
    EXPECT_EQ(kept_.take("row"), nullptr);
}

TEST_F(KeptWidgetsTest, WidgetDeletedWithItsParentIsNoLongerKept) {
    auto* row = new QWidget(&parent_);
    auto* chip = new QWidget(row);
    set_page_key(chip, "chip");
    chip->hide();
    ASSERT_TRUE(kept_.keep(chip));
    delete row;
    EXPECT_EQ(kept_.take("chip"), nullptr);
    run_deletions();
}

TEST(KeptWidgetsOwnerTest, OwnerDeletedFirstTakesTheKeptWidgetsAlong) {
    auto* owner = new QWidget;
    QPointer<QWidget> child = new QWidget(owner);
    set_page_key(child, "row");
    {
        KeptWidgets kept(owner);
        ASSERT_TRUE(kept.keep(child));
    }
    delete owner;
    EXPECT_TRUE(child.isNull());
    // The deletion asked of the event loop finds nothing left to delete.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(KeptWidgetsTest, EachKeptWidgetIsHandedOutOnce) {
    QWidget* first = cleared_child("row");
    QWidget* second = new QWidget(&parent_);
    set_page_key(second, "row");
    EXPECT_TRUE(kept_.keep(second));
    EXPECT_TRUE(kept_.keep(second));  // kept twice, still one widget
    const std::set<QWidget*> taken = {kept_.take("row"), kept_.take("row")};
    EXPECT_EQ(taken, (std::set<QWidget*>{first, second}));
    EXPECT_EQ(kept_.take("row"), nullptr);
}

TEST(PageKeyTest, ListsThatJoinAlikeStillGiveDifferentKeys) {
    const std::vector<std::pair<QStringList, QStringList>> pairs = {
        {{"ab"}, {"a", "b"}}, {{"a", "bc"}, {"ab", "c"}},       {{"1:a"}, {"", "a"}},
        {{"", ""}, {""}},     {{"Formas:", "x"}, {"Formas:x"}},
    };
    for (const auto& [one, other] : pairs) {
        EXPECT_NE(page_key(one), page_key(other)) << one.join('|').toStdString();
        EXPECT_EQ(page_key(one), page_key(QStringList(one)));
    }
}

// --- Pages filled with kept widgets -------------------------------------------------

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
    } else if (auto* table = qobject_cast<QTableWidget*>(widget)) {
        for (int row = 0; row < table->rowCount(); ++row) {
            line += " " + table->item(row, 0)->text() + "/" + table->item(row, 1)->text();
        }
    }
    return line + " | " + widget->accessibleName() + " | " + widget->accessibleDescription() +
           " | " + widget->toolTip() + " | " + widget->property("current").toString() + " | " +
           widget->styleSheet() + " | " + widget->objectName();
}

// The page in layout order, then its shown widgets in the order a screen reader
// meets them (the order of their parent's children), then the status line.
QStringList shown_page(VelmoraApp& w) {
    // Every shown widget of every layout, with its text, picture, state and accessible
    // texts.
    QStringList lines;
    walk_page(w.results_layout, [&lines](QWidget* widget) {
        if (widget->isHidden()) {
            return false;
        }
        lines << read_widget(widget);
        return true;
    });
    for (QObject* child : w.results_widget->children()) {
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
    lines << w.status_bar->currentMessage();
    return lines;
}

json variety(const std::string& name, bool is_default) {
    return {{"is_default", is_default}, {"pokemon", {{"name", name}, {"url", "unused"}}}};
}

// What the test service answers: bulbasaur and pikachu in full, two forms of one
// species, two stages of one chain, two Pokémon alike but for one base value, and
// ground-type counters for pikachu.
void serve_all(testing::FakeServer& server) {
    testing::serve_bulbasaur(server);
    testing::serve_pikachu(server);
    const json forms =
        json::array({variety("charizard", true), variety("charizard-mega-x", false)});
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

struct Step {
    QString search;
    // Changes the service's answers before the search.
    std::function<void(testing::FakeServer&)> change = [](testing::FakeServer&) {};
};

struct ReuseCase {
    std::string name;
    std::vector<Step> steps;
};

void PrintTo(const ReuseCase& reuse_case, std::ostream* out) {
    *out << reuse_case.name;
}

class PageReuseTest : public WindowTest, public ::testing::WithParamInterface<ReuseCase> {
protected:
    void search(VelmoraApp& w, const QString& text) {
        w.search_input->setText(text);
        w.search_pokemon();
    }
};

TEST_P(PageReuseTest, PageAfterAnotherReadsAsTheSamePageMadeAnew) {
    serve_all(server());
    VelmoraApp& w = make_window();
    w.show();
    for (const Step& step : GetParam().steps) {
        step.change(server());
        search(w, step.search);
        testing::let_links_open();
        const QStringList after_others = shown_page(w);
        VelmoraApp fresh;
        fresh.show();
        search(fresh, step.search);
        testing::let_links_open();  // settled as the other, scroll bars and all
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

// Every widget of the page, in reading order, but what `left_out` holds.
std::vector<QWidget*> page_widgets(QLayout* layout, const QWidget* left_out = nullptr) {
    std::vector<QWidget*> widgets;
    walk_page(layout, [&widgets, left_out](QWidget* widget) {
        widgets.push_back(widget);
        return widget != left_out;
    });
    return widgets;
}

TEST_F(WindowTest, SamePageAgainShowsItsWidgetsAgainAndOtherPagesLetThemGo) {
    testing::serve_bulbasaur(server());
    testing::serve_pikachu(server());
    VelmoraApp& w = make_window();
    w.show();
    const auto search = [&w](const QString& text) {
        w.search_input->setText(text);
        w.search_pokemon();
        testing::let_links_open();
    };
    const auto visibility = [](const std::vector<QWidget*>& widgets) {
        std::vector<bool> visible;
        for (QWidget* widget : widgets) {
            visible.push_back(widget->isVisible());
        }
        return visible;
    };
    search("bulbasaur");
    const std::vector<QWidget*> first = page_widgets(w.results_layout);
    const std::vector<bool> first_visible = visibility(first);
    std::vector<QPointer<QWidget>> watched(first.begin(), first.end());
    search("bulbasaur");
    EXPECT_EQ(page_widgets(w.results_layout), first);
    EXPECT_EQ(visibility(first), first_visible);
    // Back from another page: all of it again but the chain, whose one scroller held
    // the other's chain meanwhile.
    const std::vector<QWidget*> rows = page_widgets(w.results_layout, w.evo_scroller);
    search("pikachu");
    search("bulbasaur");
    EXPECT_EQ(page_widgets(w.results_layout, w.evo_scroller), rows);
    // Of bulbasaur's widgets, those that pikachu's page doesn't show again are kept for
    // that page and the next, and then go.
    for (int page = 0; page < 3; ++page) {
        search("pikachu");
    }
    const std::vector<QWidget*> shown = page_widgets(w.results_layout);
    const std::set<QWidget*> on_page(shown.begin(), shown.end());
    for (const QPointer<QWidget>& widget : watched) {
        EXPECT_TRUE(widget.isNull() || on_page.contains(widget.data()))
            << widget->metaObject()->className() << " " << widget->accessibleName().toStdString();
    }
    EXPECT_TRUE(std::any_of(watched.begin(), watched.end(),
                            [](const QPointer<QWidget>& widget) { return widget.isNull(); }));
}

}  // namespace
}  // namespace velmoria
