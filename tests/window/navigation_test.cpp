// Moving between Pokémon: evolution stages as links, back and forward (buttons, keys,
// the mouse's side buttons), did-you-mean names after a failed search, the keyboard
// reaching the page, and what a screen reader is told.
#include "service_fixture.h"
#include "window/chip_link.h"
#include "window/page_links.h"
#include "window_fixture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace velmoria {
namespace {

using testing::answer_json;
using testing::let_links_open;
using testing::ModalAnswerer;
using testing::WindowTest;

// The widgets of type T that `part` shows (those it keeps hidden for a longer page
// left out), in the order they were made; none while `part` itself is hidden.
template <typename T>
std::vector<T*> all_of(QWidget* part) {
    // The result keeps the order of findChildren, which also looks into nested widgets. Callers
    // rely on that order when they pick an entry by index.
    std::vector<T*> found;
    // isHidden and isVisibleTo ask whether a widget was itself hidden, not whether it is on the
    // screen. The helper therefore also works in tests that never show their window, where
    // isVisible would be false throughout.
    if (part->isHidden()) {
        return found;
    }
    for (T* widget : part->findChildren<T*>()) {
        // This also leaves out a widget that is not hidden itself but sits in a hidden container
        // below the part.
        if (widget->isVisibleTo(part)) {
            found.push_back(widget);
        }
    }
    return found;
}

// The texts keep the order of the links, so comparing the list checks the order on the page as
// well as the names.
QStringList texts_of(const std::vector<QPushButton*>& links) {
    QStringList texts;
    for (const QPushButton* link : links) {
        texts << link->text();
    }
    return texts;
}

class NavigationTest : public WindowTest {
protected:
    // The pages are served before a test body makes its window. A test may serve a name again with
    // other data before it searches, as the tab order test does with ivysaur.
    void SetUp() override {
        WindowTest::SetUp();
        testing::serve_bulbasaur(server());
        testing::serve_pikachu(server());
        // Ivysaur and Venusaur share Bulbasaur's chain.
        const std::string chain = server().url("api/v2/evolution-chain/1/");
        // With one chain for all three, searching any of them shows the same stages: Bulbasaur at
        // index 0, Ivysaur at 1 and Venusaur at 2. Several tests below pick stages by these
        // indexes.
        testing::serve_plain_pokemon(server(), "ivysaur", 2, {"grass", "poison"}, 2, chain);
        testing::serve_plain_pokemon(server(), "venusaur", 3, {"grass", "poison"}, 3, chain);
    }

    // Setting the text starts no search by itself, so the signal of the Enter key is emitted by
    // hand, which needs neither focus nor a shown window. The helper returns once the page has
    // settled, so callers can read the widgets straight away.
    void search(VelmoraApp& w, const QString& text) {
        parts(w).search_input->setText(text);
        emit parts(w).search_input->returnPressed();
        EXPECT_TRUE(testing::settle_page(w));
    }

    // A shown, active window, so that its short-cuts and focus work.
    VelmoraApp& shown_window() {
        // Tests that send keys need this rather than make_window alone, because Qt gives focus and
        // window short-cuts only to an active window. The wait is checked with EXPECT_TRUE, since
        // the ASSERT macros cannot be used in a function that returns a value.
        VelmoraApp& w = make_window();
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }

    // The pointers are the page's own widgets at the time of the call, so a test asks again after
    // a new search instead of keeping an older list.
    std::vector<StageLink*> stages(VelmoraApp& w) {
        return all_of<StageLink>(parts(w).evolution.body);
    }

    // Picks the requests for Pokémon records out of all the targets since the last reset.
    // "/api/v2/pokemon/pikachu/" is kept, a target ending in "encounters" is dropped, and
    // "/api/v2/pokemon-species/pikachu/" fails the prefix because of the slash after "pokemon".
    std::vector<std::string> record_requests() {
        std::vector<std::string> records;
        for (const std::string& target : server().request_targets()) {
            if (target.starts_with("/api/v2/pokemon/") && !target.ends_with("encounters")) {
                records.push_back(target);
            }
        }
        return records;
    }
};

// --- Evolution stages ---------------------------------------------------------------

TEST_F(NavigationTest, StagesAreLinksButTheShownOneIsMarkedAndInert) {
    // Ivysaur is searched because it is the middle stage: the loop then meets an ordinary link on
    // both sides of the marked one, which is index 1.
    VelmoraApp& w = make_window();
    search(w, "ivysaur");
    const auto links = stages(w);
    ASSERT_EQ(links.size(), 3u);
    const QStringList names = {"Bulbasaur", "Ivysaur", "Venusaur"};
    for (std::size_t i = 0; i < links.size(); ++i) {
        const bool shown = i == 1;
        // A property that was never set reads as false here, so an ordinary stage passes with or
        // without it.
        EXPECT_EQ(links[i]->property("current").toBool(), shown) << i;
        EXPECT_EQ(links[i]->toolTip(), shown ? QString() : "Ver " + names[i]);
        EXPECT_EQ(links[i]->cursor().shape(), shown ? Qt::ArrowCursor : Qt::PointingHandCursor);
        EXPECT_EQ(links[i]->focusPolicy(), shown ? Qt::NoFocus : Qt::StrongFocus);
    }

    // The search above has made requests of its own. Clearing them makes the check below count
    // only what the click causes.
    server().reset_requests();
    QTest::mouseClick(links[1], Qt::LeftButton);
    let_links_open(w);
    EXPECT_TRUE(server().requests().empty());
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Ivysaur");
}

// The name becomes the end of the test's name, so it may hold only letters, digits and
// underscores. The function receives the link to Ivysaur and has to activate it in its own way.
struct StageActivation {
    std::string name;
    std::function<void(StageLink*)> act;
};

class StageActivationTest : public NavigationTest,
                            public ::testing::WithParamInterface<StageActivation> {};

// Starting from bulbasaur makes Ivysaur a working link and leaves one page behind, which is why
// the back button must be enabled at the end. The window is shown because two of the ways use the
// keyboard.
TEST_P(StageActivationTest, OpensTheStageAsIfItsNameHadBeenTyped) {
    VelmoraApp& w = shown_window();
    search(w, "bulbasaur");
    // If the stage is missing, at() throws, which GoogleTest reports as a failure, instead of
    // reading past the end of the list.
    StageLink* ivysaur = stages(w).at(1);
    GetParam().act(ivysaur);
    let_links_open(w);
    // The field takes the name as the stage displays it, with its capital, where a search in these
    // tests is typed in lower case.
    EXPECT_EQ(parts(w).search_input->text(), "Ivysaur");
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Ivysaur");
    EXPECT_EQ(parts(w).pokemon_name_label->text(), "Pokémon: <strong>Ivysaur</strong> (#2)");
    EXPECT_TRUE(parts(w).back_button->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Ways, StageActivationTest,
                         ::testing::Values(StageActivation{"ClickOnPicture",
                                                           [](StageLink* s) {
                                                               // The click is sent to the label inside the link,
                                                               // label 0 being the picture and label 1 the name,
                                                               // and not to the link itself. It passes only if the
                                                               // labels let the mouse through to the link around
                                                               // them.
                                                               QTest::mouseClick(
                                                                   s->findChildren<QLabel*>().at(0),
                                                                   Qt::LeftButton);
                                                           }},
                                           StageActivation{"ClickOnName",
                                                           [](StageLink* s) {
                                                               QTest::mouseClick(
                                                                   s->findChildren<QLabel*>().at(1),
                                                                   Qt::LeftButton);
                                                           }},
                                           StageActivation{"Enter",
                                                           [](StageLink* s) {
                                                               // The focus is put on the link first, as a user
                                                               // would reach it with Tab before pressing the key.
                                                               s->setFocus();
                                                               QTest::keyClick(s, Qt::Key_Return);
                                                           }},
                                           StageActivation{"Space",
                                                           [](StageLink* s) {
                                                               s->setFocus();
                                                               QTest::keyClick(s, Qt::Key_Space);
                                                           }}),
                         [](const auto& test_case) { return test_case.param.name; });

// --- Back and forward -----------------------------------------------------------------

enum class Step { Search, Back, Forward };

// The steps run in order in a new window, and the other fields describe the window after the last
// one. The text of a back or forward step is left empty and is not read.
struct HistoryCase {
    std::string name;
    std::vector<std::pair<Step, QString>> steps;  // the text for a search
    QString shown;                                // the name shown at the end
    bool can_go_back;
    bool can_go_forward;
};

class HistoryTest : public NavigationTest, public ::testing::WithParamInterface<HistoryCase> {};

// In the longest case pikachu, bulbasaur and ivysaur are searched and two steps back lead to
// pikachu. Searching venusaur then drops bulbasaur and ivysaur, so the final forward step finds
// nothing and Venusaur stays.
TEST_P(HistoryTest, MovesThroughTheShownPokemonAsABrowserDoes) {
    VelmoraApp& w = make_window();
    for (const auto& [step, text] : GetParam().steps) {
        switch (step) {
            case Step::Search:
                search(w, text);
                break;
            case Step::Back:
                // click() does nothing on a disabled button, so a step at either end of the
                // history leaves the page as it is.
                parts(w).back_button->click();
                break;
            case Step::Forward:
                parts(w).forward_button->click();
                break;
        }
        // A search has already waited inside its helper, but for the two buttons this is the only
        // wait. Without it the next step could start while the page is still changing.
        ASSERT_TRUE(testing::settle_page(w));
    }
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: " + GetParam().shown);
    // The field may hold the text as typed, "pikachu", while the status line shows "Pikachu", so
    // both are compared in lower case.
    EXPECT_EQ(parts(w).search_input->text().toLower(), GetParam().shown.toLower());
    EXPECT_EQ(parts(w).back_button->isEnabled(), GetParam().can_go_back);
    EXPECT_EQ(parts(w).forward_button->isEnabled(), GetParam().can_go_forward);
}

// In the last case missingno fails after bulbasaur. As it adds no entry, the history still stands
// on bulbasaur, and going back shows that page again and not pikachu. Pikachu is still behind it,
// so back stays enabled.
INSTANTIATE_TEST_SUITE_P(
    Sequences, HistoryTest,
    ::testing::Values(
        HistoryCase{"OneSearch", {{Step::Search, "pikachu"}}, "Pikachu", false, false},
        HistoryCase{"BackAtTheStartStays",
                    {{Step::Search, "pikachu"}, {Step::Back, {}}},
                    "Pikachu",
                    false,
                    false},
        HistoryCase{"Back",
                    {{Step::Search, "pikachu"}, {Step::Search, "bulbasaur"}, {Step::Back, {}}},
                    "Pikachu",
                    false,
                    true},
        HistoryCase{"BackThenForward",
                    {{Step::Search, "pikachu"},
                     {Step::Search, "bulbasaur"},
                     {Step::Back, {}},
                     {Step::Forward, {}}},
                    "Bulbasaur",
                    true,
                    false},
        HistoryCase{"NewSearchAfterBackDropsForward",
                    {{Step::Search, "pikachu"},
                     {Step::Search, "bulbasaur"},
                     {Step::Search, "ivysaur"},
                     {Step::Back, {}},
                     {Step::Back, {}},
                     {Step::Search, "venusaur"},
                     {Step::Forward, {}}},
                    "Venusaur",
                    true,
                    false},
        HistoryCase{"FailedSearchIsNoEntryAndBackShowsTheLastPageAgain",
                    {{Step::Search, "pikachu"},
                     {Step::Search, "bulbasaur"},
                     {Step::Search, "missingno"},
                     {Step::Back, {}}},
                    "Bulbasaur",
                    true,
                    false}),
    [](const auto& test_case) { return test_case.param.name; });

TEST_F(NavigationTest, HistoryButtonsCarryTheirNames) {
    VelmoraApp& w = make_window();
    // The search row, with the busy indicator under it.
    QLayout* search_row = w.centralWidget()->layout()->itemAt(2)->layout()->itemAt(0)->layout();
    // Back comes first in the row and forward second, both ahead of whatever else the row holds.
    EXPECT_EQ(search_row->itemAt(0)->widget(), parts(w).back_button);
    EXPECT_EQ(search_row->itemAt(1)->widget(), parts(w).forward_button);
    EXPECT_EQ(parts(w).back_button->toolTip(), "Atrás");
    EXPECT_EQ(parts(w).forward_button->toolTip(), "Adelante");
    EXPECT_EQ(parts(w).back_button->accessibleName(), "Atrás");
    EXPECT_EQ(parts(w).forward_button->accessibleName(), "Adelante");
    EXPECT_EQ(parts(w).back_button->objectName(), "BackButton");
    EXPECT_EQ(parts(w).forward_button->objectName(), "ForwardButton");
    // A new window has shown no page yet, so neither direction is open.
    EXPECT_FALSE(parts(w).back_button->isEnabled());
    EXPECT_FALSE(parts(w).forward_button->isEnabled());
}

// Both records are loaded by the two searches, and the requests are cleared only afterwards. Going
// back must then show Pikachu without asking for its record again. Other requests, such as one for
// encounters, would not fail this test.
TEST_F(NavigationTest, GoingBackTakesTheRecordFromTheRecordCache) {
    VelmoraApp& w = make_window();
    search(w, "pikachu");
    search(w, "bulbasaur");
    server().reset_requests();
    w.go_back();
    ASSERT_TRUE(testing::settle_page(w));
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Pikachu");
    EXPECT_TRUE(record_requests().empty());
}

// The function is called with true to go back and false to go forward, and sends its input to the
// widget it is given.
struct HistoryInput {
    std::string name;
    std::function<void(QWidget* target, bool back)> press;
};

class HistoryInputTest : public NavigationTest,
                         public ::testing::WithParamInterface<HistoryInput> {};

// Back is sent to the results and forward to the search field, so the input has to work from
// different parts of the window. The search field matters most for Alt with an arrow, as a line
// edit handles arrow keys itself.
TEST_P(HistoryInputTest, KeysAndMouseButtonsGoBackAndForward) {
    VelmoraApp& w = shown_window();
    search(w, "pikachu");
    search(w, "bulbasaur");
    GetParam().press(parts(w).results_widget, true);
    ASSERT_TRUE(testing::settle_page(w));
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Pikachu");
    GetParam().press(parts(w).search_input, false);
    ASSERT_TRUE(testing::settle_page(w));
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Bulbasaur");
}

INSTANTIATE_TEST_SUITE_P(Inputs, HistoryInputTest,
                         ::testing::Values(HistoryInput{"AltArrows",
                                                        [](QWidget* target, bool back) {
                                                            // Key events belong to the focused widget, so the
                                                            // target takes the focus before the keys are sent.
                                                            target->setFocus();
                                                            QTest::keyClick(
                                                                target,
                                                                back ? Qt::Key_Left : Qt::Key_Right,
                                                                Qt::AltModifier);
                                                        }},
                                           HistoryInput{"MouseSideButtons",
                                                        [](QWidget* target, bool back) {
                                                            // Only a press is sent, without a release, so the
                                                            // move has to happen as soon as the side button goes
                                                            // down.
                                                            QTest::mousePress(
                                                                target, back ? Qt::BackButton
                                                                             : Qt::ForwardButton);
                                                        }}),
                         [](const auto& test_case) { return test_case.param.name; });

// --- Species names -------------------------------------------------------------------

TEST_F(NavigationTest, SpeciesNameShowsItsDefaultForm) {
    // No Pokémon record is served under the plain name "deoxys", only this species answer. The
    // window has to take the variety marked as default, "deoxys-normal", and load its record,
    // which is served below. The attack form is listed second and must not be chosen.
    answer_json(
        server(), "/api/v2/pokemon-species/deoxys/",
        {{"varieties",
          json::array({{{"is_default", true}, {"pokemon", {{"name", "deoxys-normal"}}}},
                       {{"is_default", false}, {"pokemon", {{"name", "deoxys-attack"}}}}})}});
    testing::serve_plain_pokemon(server(), "deoxys-normal", 386, {"psychic"}, 386);
    VelmoraApp& w = make_window();
    search(w, "deoxys");
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Deoxys-normal");
    // The field keeps the text that was typed, although the status line names the form that was
    // found.
    EXPECT_EQ(parts(w).search_input->text(), "deoxys");
    // The species lookup succeeded, so the page must not offer other names as it does after a
    // failed search.
    EXPECT_TRUE(all_of<QPushButton>(parts(w).suggestions).empty());
}

// --- Did you mean -----------------------------------------------------------------

struct SuggestionCase {
    std::string name;
    QString query;
    // The names in the order they must appear; an empty list means that the whole suggestion area
    // shows neither links nor a title.
    QStringList offered;
};

class SuggestionTest : public NavigationTest,
                       public ::testing::WithParamInterface<SuggestionCase> {};

// Offering names does not turn the failed search into another state: the status line stays "No
// encontrado." whether or not there is something to offer.
TEST_P(SuggestionTest, NotFoundOffersCloseNamesAndKeepsItsStatus) {
    VelmoraApp& w = make_window();
    search(w, GetParam().query);
    EXPECT_EQ(w.statusBar()->currentMessage(), "No encontrado.");
    const auto links = all_of<QPushButton>(parts(w).suggestions);
    EXPECT_EQ(texts_of(links), GetParam().offered);
    const auto titles = all_of<QLabel>(parts(w).suggestions);
    if (GetParam().offered.isEmpty()) {
        EXPECT_TRUE(titles.empty());
    } else {
        // This stops the test before titles[0] is read from an empty list.
        ASSERT_FALSE(titles.empty());
        EXPECT_EQ(titles[0]->text(), "¿Quisiste decir…?");
    }
}

// "ichu" is contained in both names offered, but Pichu needs one more letter and Raichu two, so
// Pichu comes first. "bulbasuar" has two neighbouring letters swapped, and "lanzallamaz" differs
// from Lanzallamas only in its last letter.
INSTANTIATE_TEST_SUITE_P(
    Queries, SuggestionTest,
    ::testing::Values(SuggestionCase{"Typo", "pikachuu", {"Pikachu"}},
                      SuggestionCase{"Transposition", "bulbasuar", {"Bulbasaur"}},
                      SuggestionCase{"ContainedClosestFirst", "ichu", {"Pichu", "Raichu"}},
                      SuggestionCase{
                          "SpanishNameOfAMove", "lanzallamaz", {"Lanzallamas", "Danza llama"}},
                      SuggestionCase{"NothingClose", "zzzzzz", {}}),
    [](const auto& test_case) { return test_case.param.name; });

// The suggestion acts like a search for its name. Once Pikachu is shown the old suggestions must
// be gone, or they would stand beside a page that was found.
TEST_F(NavigationTest, ClickingASuggestionOpensIt) {
    VelmoraApp& w = make_window();
    search(w, "pikachuu");
    const auto links = all_of<QPushButton>(parts(w).suggestions);
    ASSERT_FALSE(links.empty());
    EXPECT_EQ(links[0]->toolTip(), "Ver Pikachu");
    QTest::mouseClick(links[0], Qt::LeftButton);
    let_links_open(w);
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Pikachu");
    EXPECT_TRUE(all_of<QPushButton>(parts(w).suggestions).empty());
}

// --- Keyboard -------------------------------------------------------------------------

TEST_F(NavigationTest, CtrlLAndCtrlFSelectTheSearchField) {
    VelmoraApp& w = shown_window();
    search(w, "pikachu");
    for (const Qt::Key key : {Qt::Key_L, Qt::Key_F}) {
        // The focus goes to the table and the selection is cleared before each key. Otherwise the
        // second key could pass on what the first one left behind.
        parts(w).moves_table->setFocus();
        parts(w).search_input->deselect();
        QTest::keyClick(parts(w).moves_table, key, Qt::ControlModifier);
        EXPECT_TRUE(parts(w).search_input->hasFocus());
        EXPECT_EQ(parts(w).search_input->selectedText(), "pikachu");
    }
}

TEST_F(NavigationTest, EnterOrSpaceOnAMoveRowOpensItsBox) {
    VelmoraApp& w = shown_window();
    search(w, "bulbasaur");
    // This has to exist before the first key is sent, because the detail boxes are modal and would
    // otherwise wait for an answer inside keyClick. It also keeps the boxes for the checks below.
    ModalAnswerer answerer;
    parts(w).moves_table->setFocus();
    QTableView* table = parts(w).moves_table;
    table->setCurrentIndex(table->model()->index(2, 0));  // Razor leaf, the third row
    // Both keys act on the same current row, so two boxes with the same title are expected, one
    // for each key.
    QTest::keyClick(parts(w).moves_table, Qt::Key_Return);
    QTest::keyClick(parts(w).moves_table, Qt::Key_Space);
    ASSERT_EQ(answerer.boxes().size(), 2u);
    EXPECT_EQ(answerer.boxes()[0].title, "Detalle: Razor leaf");
    EXPECT_EQ(answerer.boxes()[1].title, "Detalle: Razor leaf");
}

// Ivysaur is searched first, so its stage was the inert one before Bulbasaur took that place. The
// test thus also covers a stage that has to become reachable again when another page is shown.
TEST_F(NavigationTest, TabReachesTheMoveTableAndTheStages) {
    VelmoraApp& w = shown_window();
    search(w, "ivysaur");
    search(w, "bulbasaur");
    parts(w).search_input->setFocus();
    std::vector<QWidget*> reached;
    // Forty presses are meant to be enough to pass all the widgets looked for. Only whether they
    // are reached counts here; their order is checked in the next test.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    const auto has = [&reached](QWidget* widget) {
        return std::find(reached.begin(), reached.end(), widget) != reached.end();
    };
    EXPECT_TRUE(has(parts(w).moves_table));
    const auto links = stages(w);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_FALSE(has(links[0]));  // the shown one
    EXPECT_TRUE(has(links[1]));
    EXPECT_TRUE(has(links[2]));
    // The back button is a tab stop only because the first search lies behind the second; a
    // disabled button takes no focus.
    EXPECT_TRUE(has(parts(w).back_button));
}

TEST_F(NavigationTest, TabWalksThePageInTheOrderItReads) {
    // Forms above the counters, although the search makes the counters first.
    testing::answer_type(server(), "psychic", {"abra"});
    // This replaces the plain Ivysaur from the set-up with one that has a second form, so that the
    // page has a link among its forms.
    testing::serve_plain_pokemon(
        server(), "ivysaur", 2, {"grass", "poison"}, 2, server().url("api/v2/evolution-chain/1/"),
        json::array({{{"is_default", true}, {"pokemon", {{"name", "ivysaur"}}}},
                     {{"is_default", false}, {"pokemon", {{"name", "ivysaur-gmax"}}}}}));
    VelmoraApp& w = shown_window();
    // With a single search, back and forward stay disabled and do not turn up among the stops.
    search(w, "ivysaur");
    parts(w).search_input->setFocus();
    std::vector<QString> reached;
    // The chips (links to the types' and abilities' pages) are stops of their own.
    std::vector<QString> chips;
    // The walk ends at the theme button. The limit of 60 keeps the test from looping for ever if
    // that button is never reached.
    for (int i = 0; i < 60 && QApplication::focusWidget() != parts(w).theme_button; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // Chips are collected apart. Only the first one leaves a mark in the list of stops, so the
        // test fixes where the chips begin but not how many there are.
        if (auto* chip = qobject_cast<ChipLink*>(focus)) {
            chips.push_back(chip->query());
            if (chips.size() == 1) {
                // The first ones, before the forms: the head's.
                reached.push_back(QStringLiteral("head chips"));
            }
        } else if (auto* link = qobject_cast<QPushButton*>(focus);
                   link != nullptr && link != parts(w).theme_button) {
            reached.push_back(link->text());
        } else if (auto* stage = qobject_cast<StageLink*>(focus)) {
            reached.push_back(stage->accessibleName());
        } else if (focus == parts(w).moves_table) {
            reached.push_back("moves");
        }
    }
    // Ivysaur-gmax is the form and Abra the counter, from the psychic type served above, so the
    // form must come first. Ivysaur's own stage is missing between its neighbours because the
    // shown stage takes no focus.
    EXPECT_EQ(reached,
              std::vector<QString>({"Buscar", "Mi equipo", "head chips", "Añadir al equipo",
                                    "Ivysaur-gmax", "Abra", "Ver Bulbasaur", "Ver Venusaur"}));
    ASSERT_GE(chips.size(), 2u);
    EXPECT_EQ(chips[0], "type/grass");
    EXPECT_EQ(chips[1], "type/poison");
}

// --- Screen reader ------------------------------------------------------------------

TEST_F(NavigationTest, PageWidgetsCarryAccessibleNames) {
    VelmoraApp& w = make_window();
    // The button's name changes with the theme, so it is read both before and after a click.
    EXPECT_EQ(parts(w).theme_button->accessibleName(), "Modo noche");
    parts(w).theme_button->click();
    EXPECT_EQ(parts(w).theme_button->accessibleName(), "Modo claro");

    search(w, "bulbasaur");
    EXPECT_EQ(parts(w).pokemon_sprite_label->accessibleName(), "Imagen de Bulbasaur");
    QStringList chips;
    for (QLabel* chip : all_of<QLabel>(parts(w).pokemon_types_widget)) {
        chips << chip->accessibleName();
    }
    EXPECT_EQ(chips, QStringList({"Tipo Planta", "Tipo Veneno"}));
    QStringList bars;
    // The name of a bar holds both the label and the value, so a reader tells the figure and not
    // just that there is a bar.
    for (QProgressBar* bar : all_of<QProgressBar>(parts(w).stats.body)) {
        bars << bar->accessibleName();
    }
    EXPECT_EQ(bars, QStringList({"PS: 45", "Ataque: 49", "Defensa: 49", "Atq. Esp: 65",
                                 "Def. Esp: 65", "Vel: 45"}));
    QStringList pictures;
    // The picture in a stage carries the bare name, while the link around it says "Ver Ivysaur",
    // which tells what activating it does.
    for (StageLink* stage : stages(w)) {
        pictures << stage->findChildren<QLabel*>().at(0)->accessibleName();
    }
    EXPECT_EQ(pictures, QStringList({"Bulbasaur", "Ivysaur", "Venusaur"}));
    EXPECT_EQ(stages(w).at(1)->accessibleName(), "Ver Ivysaur");

    // A failed search must clear the name of the picture, or a screen reader would still announce
    // Bulbasaur.
    search(w, "missingno");
    EXPECT_EQ(parts(w).pokemon_sprite_label->accessibleName(), "");
}

}  // namespace
}  // namespace velmoria
