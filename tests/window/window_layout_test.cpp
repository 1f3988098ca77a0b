// The window skeleton: what init_ui builds (the search row, the page's sections in
// order, the footer), the banner, completion, the status line and the empty page.
#include "window_fixture.h"

#include <QCompleter>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace velmoria {
namespace {

using testing::Reply;
using testing::WindowTest;

// The titles in the order of the page's sections. The test that checks them pairs this list by
// index with its own table of texts and object names, so a section added, removed or moved here
// needs the same change there.
std::vector<QLabel*> section_titles(VelmoraApp& w) {
    const WindowParts p = parts(w);
    return {p.abilities.title, p.stats.title,     p.weaknesses.title, p.resistances.title,
            p.counters.title,  p.evolution.title, p.moves.title,      p.capture.title};
}

// What must be hidden while no record is shown. The head is left out, since expect_start_page
// checks it by itself; the suggestions row, which parts() finds inside the head, is listed because
// it carries its own hidden state.
std::vector<QWidget*> hidden_when_empty(VelmoraApp& w) {
    const WindowParts p = parts(w);
    return {p.pokedex_entry_label, p.forms,
            p.suggestions,         p.abilities.section,
            p.stats.section,       p.weaknesses.section,
            p.resistances.section, p.counters.section,
            p.evolution.section,   p.moves.section,
            p.capture.section};
}

// The page before the first search: the start page, with nothing remembered yet; the
// head waits, hidden, for the first record.
void expect_start_page(VelmoraApp& w) {
    const WindowParts p = parts(w);
    // Holds because SetUp points the user's settings at a fresh temporary folder: recently viewed
    // Pokémon of an earlier test or of the real user would change the page.
    EXPECT_EQ(w.page(), start_page({}));
    // isHidden() reads the widget's own state, not whether it is on screen. isVisible() would also
    // depend on its parents and on the window having been shown.
    EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("StartSection"))->isHidden());
    EXPECT_TRUE(p.head->isHidden());
    EXPECT_EQ(p.pokemon_name_label->text(), "Pokémon:");
    EXPECT_TRUE(p.pokemon_sprite_label->text().isEmpty());
    EXPECT_TRUE(p.pokemon_sprite_label->pixmap().isNull());
    EXPECT_TRUE(p.pokedex_entry_label->text().isEmpty());
    EXPECT_EQ(row_count(p.moves_table), 0);
    EXPECT_TRUE(shown_widgets(p.pokemon_types_widget).empty());
    for (QWidget* widget : hidden_when_empty(w)) {
        EXPECT_TRUE(widget->isHidden()) << widget->objectName().toStdString();
    }
    // These three lie inside the hidden head but are not hidden themselves, so showing the head is
    // enough to bring them up. The casts give the braced list one element type; QLabel* and
    // QWidget* mixed would not compile.
    for (QWidget* widget : {static_cast<QWidget*>(p.pokemon_name_label), p.pokemon_types_widget,
                            static_cast<QWidget*>(p.pokemon_sprite_label)}) {
        EXPECT_FALSE(widget->isHidden());
    }
}

// Walks the main layout by index: update bar 0, banner 1, search block 2, game row 3, page stack
// 4, footer 5. Other tests here reach the rows through the same indexes, so a row put in between
// shifts them too.
TEST_F(WindowTest, FrameTitleGeometryAndMainLayout) {
    VelmoraApp& w = make_window();
    const WindowParts p = parts(w);
    EXPECT_EQ(w.windowTitle(), "Velmoria v3.3");
    EXPECT_EQ(w.geometry(), QRect(100, 100, 750, 850));
    // The cast gives null for another kind of layout, and the assertion after it ends the test
    // before anything is read through the pointer.
    auto* main_layout = qobject_cast<QVBoxLayout*>(w.centralWidget()->layout());
    ASSERT_NE(main_layout, nullptr);
    EXPECT_EQ(main_layout->spacing(), 15);
    EXPECT_EQ(main_layout->contentsMargins(), QMargins(20, 10, 20, 20));
    // The update bar first, hidden until a newer version is found.
    ASSERT_EQ(main_layout->count(), 6);
    EXPECT_EQ(main_layout->itemAt(0)->widget()->objectName(), "UpdateBar");
    EXPECT_EQ(main_layout->itemAt(1)->widget(), p.banner_label);
    // The search row, with the busy indicator under it.
    QLayout* search_block = main_layout->itemAt(2)->layout();
    // indexOf() gives -1 for a widget that is not in the layout, so comparing with 2 checks both
    // that the field is in this row and that two entries precede it.
    EXPECT_EQ(search_block->itemAt(0)->layout()->indexOf(p.search_input), 2);
    EXPECT_EQ(search_block->itemAt(1)->widget()->objectName(), "BusyIndicator");
    EXPECT_EQ(main_layout->itemAt(3)->layout()->indexOf(w.findChild<QWidget*>("GameBox")), 1);
    // The page in its scroll area, in a stack that holds the team page in its place once
    // the team is first needed.
    auto* stack = qobject_cast<QStackedWidget*>(main_layout->itemAt(4)->widget());
    ASSERT_NE(stack, nullptr);
    // Has to come before show_team_view(), which adds the second page and makes it the current
    // one.
    EXPECT_EQ(stack->currentWidget(), p.scroll_area);
    w.show_team_view();
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->currentWidget()->objectName(), "TeamScrollArea");
    EXPECT_EQ(main_layout->itemAt(5)->layout()->indexOf(p.theme_button), 3);
    EXPECT_EQ(main_layout->stretch(4), 1);
    // Stretches are not negative, so a sum of 0 means that each of the five is 0. With 1 on the
    // stack alone, spare height goes to the page and the other rows keep theirs.
    EXPECT_EQ(main_layout->stretch(0) + main_layout->stretch(1) + main_layout->stretch(2) +
                  main_layout->stretch(3) + main_layout->stretch(5),
              0);
}

TEST_F(WindowTest, SearchRowAndFooter) {
    VelmoraApp& w = make_window();
    const WindowParts p = parts(w);
    EXPECT_EQ(p.search_input->placeholderText(), "Nombre del pokémon...");
    EXPECT_EQ(p.search_button->text(), "Buscar");
    auto* main_layout = w.centralWidget()->layout();
    // Item 2 of the main layout is the search block, and item 0 of that is the row itself. The
    // cast is needed because stretch() belongs to QBoxLayout, not to QLayout.
    auto* search_row =
        qobject_cast<QBoxLayout*>(main_layout->itemAt(2)->layout()->itemAt(0)->layout());
    // Back and forward come first (their own tests check them).
    EXPECT_EQ(search_row->itemAt(2)->widget(), p.search_input);
    // The field takes the row's spare width.
    EXPECT_EQ(search_row->stretch(2), 1);
    EXPECT_EQ(search_row->itemAt(3)->widget(), p.search_button);
    EXPECT_EQ(search_row->itemAt(4)->widget()->objectName(), "TeamButton");
    // The moon beside the words is a picture.
    EXPECT_EQ(p.theme_button->text(), "Modo noche");
    EXPECT_FALSE(p.theme_button->icon().isNull());
    // Under it, the choice of game with its label and its note.
    auto* game_row = main_layout->itemAt(3)->layout();
    auto* game_label = qobject_cast<QLabel*>(game_row->itemAt(0)->widget());
    ASSERT_NE(game_label, nullptr);
    EXPECT_EQ(game_label->text(), "&Juego:");
    // The ampersand in the text makes J the label's shortcut key, and the buddy is the widget that
    // gets the focus from it. Without a buddy the shortcut would lead nowhere.
    EXPECT_EQ(game_label->buddy(), game_row->itemAt(1)->widget());
    EXPECT_EQ(game_row->itemAt(1)->widget()->objectName(), "GameBox");
    EXPECT_EQ(game_row->itemAt(2)->widget()->objectName(), "GameNoteLabel");
    auto* footer = main_layout->itemAt(5)->layout();
    // The choice of Spanish, with its label, beside the look button.
    ASSERT_EQ(footer->count(), 4);
    // spacerItem() is null for an entry that holds a widget, so this proves that entry 0 is a gap.
    // It is also why the look button stands at index 3.
    EXPECT_NE(footer->itemAt(0)->spacerItem(), nullptr);
    auto* label = qobject_cast<QLabel*>(footer->itemAt(1)->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "&Nombres en:");
    EXPECT_EQ(label->buddy(), footer->itemAt(2)->widget());
    EXPECT_EQ(footer->itemAt(2)->widget()->objectName(), "SpanishVariantBox");
    EXPECT_EQ(footer->itemAt(3)->widget(), p.theme_button);
}

// Checks the page's skeleton before any search: each section exists from the start, hidden or not,
// at a fixed place, so a search has only to fill and show it.
TEST_F(WindowTest, ResultPageSectionsInOrderWithTheirTextsAndHooks) {
    VelmoraApp& w = make_window();
    const WindowParts p = parts(w);
    EXPECT_TRUE(p.scroll_area->widgetResizable());
    EXPECT_EQ(p.scroll_area->widget(), p.results_widget);
    auto* page_layout = qobject_cast<QBoxLayout*>(p.results_widget->layout());
    EXPECT_EQ(page_layout->alignment(), Qt::AlignTop);

    // The expected order from top to bottom. Widgets without a field in WindowParts are looked up
    // by object name.
    const std::vector<QWidget*> sections = {
        w.findChild<QWidget*>(QStringLiteral("StartSection")),
        p.head,
        w.findChild<QWidget*>(QStringLiteral("AlternativesRow")),
        p.forms,
        p.pokedex_entry_label,
        p.abilities.section,
        p.stats.section,
        p.weaknesses.section,
        p.resistances.section,
        p.counters.section,
        p.evolution.section,
        p.moves.section,
        p.capture.section,
        w.findChild<QWidget*>(QStringLiteral("SubjectSection"))};
    // Must stop the test on a difference, since the loop indexes `sections` by the layout's count.
    // An extra spacer would show here as well.
    ASSERT_EQ(page_layout->count(), static_cast<int>(sections.size()));
    for (int i = 0; i < page_layout->count(); ++i) {
        EXPECT_EQ(page_layout->itemAt(i)->widget(), sections[static_cast<std::size_t>(i)])
            << "entry " << i;
        // No stretch, together with the top alignment, keeps a short page packed at the top
        // instead of spreading its sections over the height.
        EXPECT_EQ(page_layout->stretch(i), 0);
    }
    // A section's parts stand as the page's own would: no margins of its own.
    for (QWidget* section : sections) {
        // Entries without a layout have no inner margins to compare and are passed over.
        if (section->layout() != nullptr) {
            EXPECT_EQ(section->layout()->contentsMargins(), QMargins())
                << section->objectName().toStdString();
        }
    }

    // Equal minimum and maximum fix the label at 200 by 200, so a picture of another size, or
    // none, does not move what stands beside it.
    EXPECT_EQ(p.pokemon_sprite_label->minimumSize(), QSize(200, 200));
    EXPECT_EQ(p.pokemon_sprite_label->maximumSize(), QSize(200, 200));
    EXPECT_EQ(p.pokemon_sprite_label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(p.pokemon_name_label->objectName(), "InfoLabel");
    EXPECT_TRUE(p.pokedex_entry_label->wordWrap());
    // Plain text shows any markup in an entry as its characters instead of interpreting it.
    EXPECT_EQ(p.pokedex_entry_label->textFormat(), Qt::PlainText);
    EXPECT_EQ(p.pokedex_entry_label->styleSheet(), "font-style: italic; margin: 5px;");

    // Text and object name of each title, in the order of section_titles(). The object names are
    // what style sheet selectors such as QLabel#TitleLabel match, so renaming one silently drops
    // its look.
    const std::vector<std::pair<QString, QString>> titles = {
        {"Habilidades (pasa el ratón por encima):", "ResultValueLabel"},
        {"Estadísticas base:", "ResultTitleLabel"},
        {"Debilidades (x2 / x4):", "ResultTitleLabel"},
        {"Resistencias e inmunidades:", "ResultTitleLabel"},
        {"Counters sugeridos:", "ResultTitleLabel"},
        {"Cadena evolutiva:", "ResultTitleLabel"},
        {"Movimientos (haz clic para detalles):", "ResultTitleLabel"},
        {"Ubicación y captura:", "CaptureInfoTitleLabel"}};
    const auto labels = section_titles(w);
    ASSERT_EQ(labels.size(), titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(labels[i]->text(), titles[i].first);
        EXPECT_EQ(labels[i]->objectName(), titles[i].second);
    }
    // The weaknesses and the capture places have no line of their own.
    EXPECT_EQ(p.weaknesses.line, nullptr);
    // section_parts() leaves the line null when a section's layout has only title, notice and
    // body; a fourth entry that is a QFrame would be taken as the line.
    EXPECT_EQ(p.capture.line, nullptr);
    for (QFrame* line : {p.abilities.line, p.stats.line, p.counters.line, p.evolution.line,
                         p.moves.line, p.resistances.line}) {
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->frameShape(), QFrame::HLine);
        EXPECT_EQ(line->frameShadow(), QFrame::Sunken);
    }
}

TEST_F(WindowTest, MoveTableSettings) {
    VelmoraApp& w = make_window();
    const QAbstractItemModel* moves = parts(w).moves_table->model();
    // Before any page: the level tab's columns, the name's stretching.
    ASSERT_EQ(moves->columnCount(), 7);
    EXPECT_EQ(moves->headerData(0, Qt::Horizontal).toString(), "Nv.");
    EXPECT_EQ(moves->headerData(1, Qt::Horizontal).toString(), "Movimiento");
    EXPECT_TRUE(parts(w).moves_table->verticalHeader()->isHidden());
    // With this off, Tab leaves the table for the next widget instead of walking through its
    // cells.
    EXPECT_FALSE(parts(w).moves_table->tabKeyNavigation());
    EXPECT_EQ(parts(w).moves_table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(parts(w).moves_table->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(parts(w).moves_table->minimumHeight(), 320);
    EXPECT_EQ(parts(w).moves_filter->placeholderText(), "Filtrar movimientos…");
    // The tabs come with a record's moves, so there are none yet.
    EXPECT_EQ(parts(w).moves_tabs->count(), 0);
}

TEST_F(WindowTest, StartsWithTheStartPage) {
    VelmoraApp& w = make_window();
    expect_start_page(w);
}

TEST_F(WindowTest, ValidLogoPlaysAt250By100WithoutTheTitleLook) {
    // Before the event loop runs: a picture of one frame stops once it has been shown.
    window_ = std::make_unique<VelmoraApp>();
    // make_window() would not do here: it waits in the event loop, and by then the single frame
    // could have ended the movie.
    VelmoraApp& w = *window_;
    QMovie* movie = parts(w).banner_label->movie();
    ASSERT_NE(movie, nullptr);
    // SetUp's logo is 400 by 100, so a scaling that kept the 4:1 shape could not give 250 by 100.
    // The size shows that the banner sets both sides itself.
    EXPECT_EQ(movie->scaledSize(), QSize(250, 100));
    EXPECT_EQ(movie->state(), QMovie::Running);
    EXPECT_EQ(movie->currentPixmap().size(), QSize(250, 100));
    // Not the text banner's look.
    EXPECT_NE(parts(w).banner_label->objectName(), "TitleLabel");
    EXPECT_EQ(parts(w).banner_label->alignment(), Qt::AlignCenter);
}

// The parameter is either the word "missing", for no logo file at all, or the content to write
// into it.
class FallbackBannerTest : public WindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FallbackBannerTest, ShowsTheTitleTextStyledAtOnce) {
    const std::string content = GetParam();
    if (content == "missing") {
        // SetUp has already written a valid logo, so it is removed or overwritten here, before the
        // window is made: the constructor is what loads the banner.
        std::filesystem::remove(LOGO_FILE);
    } else {
        testing::write_file(LOGO_FILE, content);
    }
    // An unusual colour, so that finding it in the palette below proves the selector matched the
    // banner's object name. TearDown clears the application's style sheet again.
    qApp->setStyleSheet("QLabel#TitleLabel { color: rgb(1, 2, 3); }");
    VelmoraApp& w = make_window();
    EXPECT_EQ(parts(w).banner_label->text(), "Velmoria");
    EXPECT_EQ(parts(w).banner_label->objectName(), "TitleLabel");
    EXPECT_EQ(parts(w).banner_label->movie(), nullptr);
    EXPECT_EQ(parts(w).banner_label->palette().color(QPalette::WindowText), QColor(1, 2, 3));
}

INSTANTIATE_TEST_SUITE_P(Logos, FallbackBannerTest,
                         ::testing::Values("missing", "not a picture", ""));

TEST_F(WindowTest, NamesGiveCompletionAndReadyStatus) {
    VelmoraApp& w = make_window();
    QCompleter* completer = parts(w).search_input->completer();
    ASSERT_NE(completer, nullptr);
    EXPECT_EQ(completer->filterMode(), Qt::MatchContains);
    // The fake listing sends pikachu, raichu, pichu, bulbasaur; the window holds them sorted.
    EXPECT_EQ(w.pokemon_names(), QStringList({"bulbasaur", "pichu", "pikachu", "raichu"}));
    // Collects what the completer offers for a typed text. setCurrentRow() returns false past the
    // last match, which ends the loop. For "chu" the listing gives pichu, pikachu and raichu,
    // since matching looks inside names, but not bulbasaur.
    const auto offered = [completer](const QString& typed) {
        completer->setCompletionPrefix(typed);
        QStringList names;
        for (int i = 0; completer->setCurrentRow(i); ++i) {
            names << completer->currentCompletion();
        }
        return names;
    };
    // The Pokémon first, then the names table's names with their kinds, once it is read.
    ASSERT_TRUE(QTest::qWaitFor([&offered] { return offered("chu").size() > 3; }, 60'000));
    // Asked again after the wait, which needed more than the listing's three matches: a fourth can
    // only come from the names table.
    const QStringList chu = offered("chu");
    EXPECT_EQ(chu.mid(0, 3), QStringList({"pichu", "pikachu", "raichu"}));
    // Each further name must end with its kind, which tells a move, ability or type from a Pokémon
    // in the one list.
    for (const QString& name : chu.mid(3)) {
        EXPECT_TRUE(name.endsWith(QStringLiteral(" — movimiento")) ||
                    name.endsWith(QStringLiteral(" — habilidad")) ||
                    name.endsWith(QStringLiteral(" — tipo")) ||
                    name.endsWith(QStringLiteral(" — Pokémon")))
            << name.toStdString();
    }
    // Case and accents aside.
    EXPECT_EQ(offered("CHÚ"), chu);
    EXPECT_EQ(w.statusBar()->currentMessage(), "Listo.");
}

TEST_F(WindowTest, WithoutNamesNoCompletionOfflineStatusAndNoUpdateCheck) {
    // Nothing is expected to listen on this port, so the connection is refused at once rather than
    // running into the long time-outs. It must be set after SetUp, which points the address at the
    // fake service, and before the window starts its requests.
    POKEAPI_BASE_URL = "http://127.0.0.1:1/api/v2/";
    VelmoraApp& w = make_window();
    // The names table's names are offered; no Pokémon's.
    EXPECT_TRUE(w.pokemon_names().isEmpty());
    EXPECT_EQ(w.statusBar()->currentMessage(), "Modo sin conexión o error de red.");
    // The update check's address still leads to the fake service, so an empty request list proves
    // that the check was not made after the listing failed.
    EXPECT_TRUE(server().requests().empty());
    // A failed listing leaves no cache behind, so the next start asks the service again.
    EXPECT_FALSE(std::filesystem::exists(POKEMON_LIST_CACHE_FILE));
}

TEST_F(WindowTest, FirstStartWritesTheNamesCacheAndTheSecondMakesNoListRequest) {
    make_window();
    EXPECT_TRUE(std::filesystem::exists(POKEMON_LIST_CACHE_FILE));
    // The first window goes before the second is made; otherwise make_window() would construct the
    // new one while the old still lives.
    window_.reset();
    server().reset();
    VelmoraApp& w = make_window();
    // The four names now come from the file that the first start wrote.
    EXPECT_EQ(w.pokemon_names().size(), 4);
    // The question mark limits this to the listing's own request with its query; a path to a
    // single Pokémon goes on with a slash and would not count.
    for (const auto& target : server().request_targets()) {
        EXPECT_FALSE(target.starts_with(testing::LISTING_PATH + "?")) << target;
    }
}

}  // namespace
}  // namespace velmoria
