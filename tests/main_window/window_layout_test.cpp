// The window skeleton: what init_ui builds, the banner, completion, the status line,
// and how clear_results and clear_layout return the page to its empty state.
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
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmoria {
namespace {

using testing::Reply;
using testing::WindowTest;

// The order counts: the test of the result page pairs these labels by index with its list of texts
// and object names. A title added here needs its entry at the same position there.
std::vector<QLabel*> section_titles(VelmoraApp& w) {
    return {w.abilities_title, w.stats_title, w.weaknesses_title, w.resistances_title,
            w.counters_title,  w.evo_title,   w.moves_title,      w.capture_info_title};
}

// The parts that a page without a result hides: the entry text, the section titles, the moves
// table and the separators. expect_empty_page checks that they are hidden, and the clearing test
// first shows each of them, so a widget missing here is checked by neither.
std::vector<QWidget*> hidden_after_clearing(VelmoraApp& w) {
    return {w.pokedex_entry_label,
            w.abilities_title,
            w.stats_title,
            w.weaknesses_title,
            w.resistances_title,
            w.counters_title,
            w.evo_title,
            w.moves_title,
            w.moves_table,
            w.capture_info_title,
            w.sep1,
            w.sep2,
            w.sep3,
            w.sep4,
            w.sep5,
            w.resistances_sep};
}

// The layouts whose contents change with the result, each expected to hold no item on an empty
// page. The moves table isn't among them because its rows are counted on their own. They are
// returned as QLayout, since not every caller may assume a box layout.
std::vector<QLayout*> lists(VelmoraApp& w) {
    return {w.pokemon_types_layout, w.forms_layout,       w.suggestions_layout, w.abilities_layout,
            w.stats_layout,         w.weaknesses_layout,  w.resistances_layout, w.counters_layout,
            w.evo_layout,           w.capture_info_layout};
}

// The one definition of an empty page, used both for a new window and after clear_results, so the
// two states must stay alike. It uses EXPECT throughout, so one run reports every part that
// differs instead of stopping at the first.
void expect_empty_page(VelmoraApp& w) {
    EXPECT_EQ(w.pokemon_name_label->text(), "Pokémon:");
    EXPECT_TRUE(w.pokemon_sprite_label->text().isEmpty());
    // Text and picture are checked apart because a QLabel shows one or the other: an empty text
    // alone would also be true of a label that still holds a sprite.
    EXPECT_TRUE(w.pokemon_sprite_label->pixmap().isNull());
    EXPECT_TRUE(w.pokedex_entry_label->text().isEmpty());
    EXPECT_EQ(w.moves_table->rowCount(), 0);
    for (QLayout* layout : lists(w)) {
        EXPECT_EQ(layout->count(), 0);
    }
    // isHidden reads the widget's own hidden flag. isVisible would also be false for a child of a
    // window that isn't on screen, and so would prove nothing here.
    for (QWidget* widget : hidden_after_clearing(w)) {
        EXPECT_TRUE(widget->isHidden()) << widget->metaObject()->className();
    }
    // The name, types and sprite widgets stay in place on an empty page; only their contents go.
    // The casts give the braced list a single element type, which the range-for needs.
    for (QWidget* widget : {static_cast<QWidget*>(w.pokemon_name_label), w.pokemon_types_widget,
                            static_cast<QWidget*>(w.pokemon_sprite_label)}) {
        EXPECT_FALSE(widget->isHidden());
    }
}

TEST_F(WindowTest, FrameTitleGeometryAndMainLayout) {
    VelmoraApp& w = make_window();
    EXPECT_EQ(w.windowTitle(), "Velmoria v3.3");
    EXPECT_EQ(w.geometry(), QRect(100, 100, 750, 850));
    EXPECT_EQ(w.centralWidget(), w.central);
    EXPECT_EQ(w.main_layout->spacing(), 15);
    EXPECT_EQ(w.main_layout->contentsMargins(), QMargins(20, 10, 20, 20));
    // Asserted rather than expected, because itemAt returns null past the end and the lines below
    // would then follow a null pointer.
    ASSERT_EQ(w.main_layout->count(), 4);
    EXPECT_EQ(w.main_layout->itemAt(0)->widget(), w.banner_label);
    EXPECT_EQ(w.main_layout->itemAt(1)->layout(), w.search_layout);
    EXPECT_EQ(w.main_layout->itemAt(2)->widget(), w.scroll_area);
    EXPECT_EQ(w.main_layout->itemAt(3)->layout(), w.footer);
    // Only the scroll area has a stretch factor, so extra window height goes to the results and
    // not to the banner, search row or footer.
    EXPECT_EQ(w.main_layout->stretch(2), 1);
    // Stretch factors aren't negative, so a sum of 0 means that each of the three is 0.
    EXPECT_EQ(w.main_layout->stretch(0) + w.main_layout->stretch(1) + w.main_layout->stretch(3), 0);
    EXPECT_EQ(w.statusBar(), w.status_bar);
}

TEST_F(WindowTest, SearchRowAndFooter) {
    VelmoraApp& w = make_window();
    EXPECT_EQ(w.search_input->placeholderText(), "Nombre del pokémon...");
    EXPECT_EQ(w.search_button->text(), "Buscar");
    // Back and forward come first (their own tests check them).
    EXPECT_EQ(w.search_layout->itemAt(2)->widget(), w.search_input);
    // With a factor of 1 the input takes up spare width in the row.
    EXPECT_EQ(w.search_layout->stretch(2), 1);
    EXPECT_EQ(w.search_layout->itemAt(3)->widget(), w.search_button);
    EXPECT_EQ(w.theme_button->text(), "🌙 Modo noche");
    EXPECT_EQ(w.theme_button->objectName(), "ThemeButton");
    ASSERT_EQ(w.footer->count(), 2);
    // spacerItem returns null for an item that holds a widget or a layout, so this tells that the
    // first entry is a real spacer, with the theme button after it.
    EXPECT_NE(w.footer->itemAt(0)->spacerItem(), nullptr);
    EXPECT_EQ(w.footer->itemAt(1)->widget(), w.theme_button);
}

TEST_F(WindowTest, ResultPageEntriesInOrderWithTheirTextsAndHooks) {
    VelmoraApp& w = make_window();
    EXPECT_TRUE(w.scroll_area->widgetResizable());
    EXPECT_EQ(w.scroll_area->widget(), w.results_widget);
    EXPECT_EQ(w.results_layout->alignment(), Qt::AlignTop);

    // This list and expected_widgets describe the same 25 entries and fill each other's gaps:
    // index 0 is h_info here and null there, index 2 is null here and pokedex_entry_label there.
    // Adding an entry to the page means adding one to both lists at the same index, or all later
    // entries shift.
    const std::vector<QLayoutItem*> expected_layouts = {w.h_info,
                                                        w.forms_layout,
                                                        nullptr,
                                                        nullptr,
                                                        w.abilities_layout,
                                                        nullptr,
                                                        nullptr,
                                                        w.stats_layout,
                                                        nullptr,
                                                        nullptr,
                                                        w.weaknesses_layout,
                                                        nullptr,
                                                        w.resistances_layout,
                                                        nullptr,
                                                        nullptr,
                                                        w.counters_layout,
                                                        nullptr,
                                                        nullptr,
                                                        w.evo_layout,
                                                        nullptr,
                                                        nullptr,
                                                        nullptr,
                                                        nullptr,
                                                        nullptr,
                                                        w.capture_info_layout};
    const std::vector<QWidget*> expected_widgets = {nullptr,
                                                    nullptr,
                                                    w.pokedex_entry_label,
                                                    w.abilities_title,
                                                    nullptr,
                                                    w.sep1,
                                                    w.stats_title,
                                                    nullptr,
                                                    w.sep2,
                                                    w.weaknesses_title,
                                                    nullptr,
                                                    w.resistances_title,
                                                    nullptr,
                                                    w.resistances_sep,
                                                    w.counters_title,
                                                    nullptr,
                                                    w.sep3,
                                                    w.evo_title,
                                                    nullptr,
                                                    w.sep4,
                                                    w.moves_title,
                                                    w.moves_table,
                                                    w.sep5,
                                                    w.capture_info_title,
                                                    nullptr};
    // Stops the test before the loop could index the expected lists past their end.
    ASSERT_EQ(w.results_layout->count(), static_cast<int>(expected_widgets.size()));
    for (int i = 0; i < w.results_layout->count(); ++i) {
        QLayoutItem* item = w.results_layout->itemAt(i);
        // A null widget means that a layout is expected at this index. A spacer there fails too,
        // since its layout() is null and doesn't equal the expected one.
        if (expected_widgets[i] != nullptr) {
            EXPECT_EQ(item->widget(), expected_widgets[i]) << "entry " << i;
        } else {
            EXPECT_EQ(item->layout(), expected_layouts[i]) << "entry " << i;
        }
        // No entry may stretch. Together with the top alignment this keeps a short result packed
        // at the top instead of spread over the height of the page.
        EXPECT_EQ(w.results_layout->stretch(i), 0);
    }

    // The head of the page nests two levels: h_info holds v_info on the left and the sprite beside
    // it, and v_info stacks the name, types and suggestions.
    EXPECT_EQ(w.h_info->itemAt(0)->layout(), w.v_info);
    EXPECT_EQ(w.h_info->stretch(0), 1);
    EXPECT_EQ(w.h_info->itemAt(1)->widget(), w.pokemon_sprite_label);
    EXPECT_EQ(w.v_info->itemAt(0)->widget(), w.pokemon_name_label);
    EXPECT_EQ(w.v_info->itemAt(1)->widget(), w.pokemon_types_widget);
    EXPECT_EQ(w.v_info->itemAt(2)->layout(), w.suggestions_layout);
    EXPECT_NE(w.v_info->itemAt(3)->spacerItem(), nullptr);
    // The types layout belongs to a widget of its own, so it is reached through that widget and
    // not as a nested layout of v_info, unlike suggestions_layout.
    EXPECT_EQ(w.pokemon_types_widget->layout(), w.pokemon_types_layout);
    EXPECT_EQ(w.pokemon_sprite_label->minimumSize(), QSize(120, 120));
    EXPECT_EQ(w.pokemon_sprite_label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(w.pokemon_name_label->objectName(), "InfoLabel");
    EXPECT_TRUE(w.pokedex_entry_label->wordWrap());
    EXPECT_EQ(w.pokedex_entry_label->styleSheet(), "font-style: italic; margin: 5px;");

    // Each pair is the text and the object name of a title. Style sheets select by object name, so
    // a changed name silently drops the title's styling. The first and last titles have names of
    // their own; the six between share one.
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
    // The loop below indexes both lists with one counter, so their sizes must agree first.
    ASSERT_EQ(labels.size(), titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(labels[i]->text(), titles[i].first);
        EXPECT_EQ(labels[i]->objectName(), titles[i].second);
    }
    for (QFrame* sep : {w.sep1, w.sep2, w.sep3, w.sep4, w.sep5, w.resistances_sep}) {
        EXPECT_EQ(sep->frameShape(), QFrame::HLine);
        EXPECT_EQ(sep->frameShadow(), QFrame::Sunken);
    }
}

TEST_F(WindowTest, MoveTableSettings) {
    VelmoraApp& w = make_window();
    // horizontalHeaderItem gives null for a column that doesn't exist, so the count is settled
    // before the header texts are read.
    ASSERT_EQ(w.moves_table->columnCount(), 2);
    EXPECT_EQ(w.moves_table->horizontalHeaderItem(0)->text(), "Nivel");
    EXPECT_EQ(w.moves_table->horizontalHeaderItem(1)->text(), "Movimiento");
    // With both sections set to Stretch, the two columns share the table's width evenly.
    EXPECT_EQ(w.moves_table->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
    EXPECT_EQ(w.moves_table->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
    EXPECT_EQ(w.moves_table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(w.moves_table->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(w.moves_table->minimumHeight(), 200);
}

// A new window must already be in the state that clear_results brings back, so the first search
// starts from the same page as later ones.
TEST_F(WindowTest, StartsWithAnEmptyPage) {
    VelmoraApp& w = make_window();
    expect_empty_page(w);
}

TEST_F(WindowTest, ValidLogoPlaysAt250By100WithoutObjectName) {
    VelmoraApp& w = make_window();
    // The checks below follow this pointer, so a logo that didn't load ends the test here.
    ASSERT_NE(w.movie, nullptr);
    EXPECT_EQ(w.banner_label->movie(), w.movie);
    EXPECT_EQ(w.movie->scaledSize(), QSize(250, 100));
    EXPECT_EQ(w.movie->state(), QMovie::Running);
    // Reads the frame itself: the scaled size above is only a setting, while this shows that a
    // frame was decoded and scaled to it.
    EXPECT_EQ(w.movie->currentPixmap().size(), QSize(250, 100));
    // The name TitleLabel is kept for the text fallback, so a style rule for the title doesn't
    // reach the picture.
    EXPECT_TRUE(w.banner_label->objectName().isEmpty());
    EXPECT_EQ(w.banner_label->alignment(), Qt::AlignCenter);
}

// The parameter is the content to put in the logo file, except for the word "missing", which
// stands for no file at all.
class FallbackBannerTest : public WindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FallbackBannerTest, ShowsTheTitleTextStyledAtOnce) {
    const std::string content = GetParam();
    // The logo must be removed or replaced before make_window, because the window chooses between
    // picture and text while it is being built. The three cases are no file, a file with unusable
    // bytes and a file of zero length.
    if (content == "missing") {
        std::filesystem::remove(LOGO_FILE);
    } else {
        testing::write_file(LOGO_FILE, content);
    }
    // The rule matches only a QLabel named TitleLabel and uses a colour unlikely to come from
    // elsewhere. Qt picks the rules when it polishes a widget, so the palette shows 1, 2, 3 only
    // if the name was in effect by then or the label was polished again.
    qApp->setStyleSheet("QLabel#TitleLabel { color: rgb(1, 2, 3); }");
    VelmoraApp& w = make_window();
    EXPECT_EQ(w.banner_label->text(), "Velmoria");
    EXPECT_EQ(w.banner_label->objectName(), "TitleLabel");
    EXPECT_EQ(w.banner_label->movie(), nullptr);
    EXPECT_EQ(w.banner_label->palette().color(QPalette::WindowText), QColor(1, 2, 3));
}

INSTANTIATE_TEST_SUITE_P(Logos, FallbackBannerTest,
                         ::testing::Values("missing", "not a picture", ""));

TEST_F(WindowTest, NamesGiveCompletionAndReadyStatus) {
    VelmoraApp& w = make_window();
    ASSERT_NE(w.completer, nullptr);
    EXPECT_EQ(w.search_input->completer(), w.completer);
    EXPECT_EQ(w.completer->caseSensitivity(), Qt::CaseInsensitive);
    EXPECT_EQ(w.completer->filterMode(), Qt::MatchContains);
    EXPECT_EQ(w.pokemon_names, QStringList({"bulbasaur", "pichu", "pikachu", "raichu"}));
    // Upper case in the prefix tests that case is ignored, and "chu" stands at the end of each
    // match, so a completer that matched only beginnings would offer nothing. Of the four names
    // only bulbasaur drops out.
    w.completer->setCompletionPrefix("CHU");
    QStringList offered;
    // setCurrentRow returns false for a row past the last match, which ends the loop.
    for (int i = 0; w.completer->setCurrentRow(i); ++i) {
        offered << w.completer->currentCompletion();
    }
    EXPECT_EQ(offered, QStringList({"pichu", "pikachu", "raichu"}));
    EXPECT_EQ(w.status_bar->currentMessage(), "Listo.");
}

TEST_F(WindowTest, WithoutNamesNoCompletionOfflineStatusAndNoUpdateCheck) {
    // Set before the window is built, since the names are loaded during construction. The address
    // points at a local port where no server is expected, so the connection fails without leaving
    // the machine.
    POKEAPI_BASE_URL = "http://127.0.0.1:1/api/v2/";
    VelmoraApp& w = make_window();
    EXPECT_EQ(w.completer, nullptr);
    EXPECT_EQ(w.search_input->completer(), nullptr);
    EXPECT_TRUE(w.pokemon_names.isEmpty());
    EXPECT_EQ(w.status_bar->currentMessage(), "Modo sin conexión o error de red.");
    // The test server still runs on its own address, so a request sent there despite the failed
    // name list would show up here.
    EXPECT_TRUE(server().requests().empty());
    // A failed load must leave no cache file, or the next start would take the names from it
    // instead of asking again.
    EXPECT_FALSE(std::filesystem::exists(POKEMON_LIST_CACHE_FILE));
}

TEST_F(WindowTest, FirstStartWritesTheNamesCacheAndTheSecondMakesNoListRequest) {
    make_window();
    EXPECT_TRUE(std::filesystem::exists(POKEMON_LIST_CACHE_FILE));
    // The first window is destroyed and the server reset before the second start, so that the
    // requests examined below come from the second window alone.
    window_.reset();
    server().reset();
    VelmoraApp& w = make_window();
    EXPECT_EQ(w.pokemon_names.size(), 4);
    // Other requests are allowed. Only one for the listing, which is the listing path followed by
    // a query, would mean that the cache file went unused.
    for (const auto& target : server().request_targets()) {
        EXPECT_FALSE(target.starts_with(testing::LISTING_PATH + "?")) << target;
    }
}

TEST_F(WindowTest, ClearResultsReturnsAFilledPageToItsEmptyState) {
    VelmoraApp& w = make_window();
    // A QPointer turns null when its widget is deleted, so the test can tell a widget that is
    // merely hidden from one that is gone.
    std::vector<QPointer<QWidget>> added;
    for (QLayout* layout : lists(w)) {
        auto* label = new QLabel("x");
        added.emplace_back(label);
        layout->addWidget(label);
        // Box layouts also get a nested row with its own label and a stretch, so clearing has to
        // deal with all three kinds of item: widget, layout and spacer. For other layouts the cast
        // gives null and they keep just the label.
        if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
            auto* nested = new QHBoxLayout;
            auto* inner = new QLabel("y");
            added.emplace_back(inner);
            nested->addWidget(inner);
            box->addLayout(nested);
            box->addStretch();
        }
    }
    w.pokemon_name_label->setText("Pokémon: <strong>X</strong> (#1)");
    w.pokemon_sprite_label->setText("No img");
    w.pokedex_entry_label->setText("\"entry\"");
    w.moves_table->setRowCount(3);
    // Shown first, so that finding them hidden afterwards is the work of clear_results and not
    // left over from construction.
    for (QWidget* widget : hidden_after_clearing(w)) {
        widget->show();
    }

    w.clear_results();
    expect_empty_page(w);
    // The widgets taken out are out of sight at once, and go once control returns to
    // the event loop.
    for (const auto& widget : added) {
        ASSERT_FALSE(widget.isNull());
        EXPECT_TRUE(widget->isHidden());
    }
    // Delivers the pending deleteLater calls directly. No event loop runs in the test, and
    // processEvents alone wouldn't deliver them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& widget : added) {
        EXPECT_TRUE(widget.isNull());
    }

    // A second call on a page already empty, with the old widgets now deleted, must neither change
    // anything nor touch them again.
    w.clear_results();
    expect_empty_page(w);
}

TEST_F(WindowTest, ClearLayoutOfNullOrEmptyLayoutDoesNothing) {
    VelmoraApp& w = make_window();
    w.clear_layout(nullptr);
    // This layout lives on the stack and is read again after the call, so clear_layout may empty a
    // layout but must not delete the one it is given.
    QVBoxLayout empty;
    w.clear_layout(&empty);
    EXPECT_EQ(empty.count(), 0);
}

}  // namespace
}  // namespace velmoria
