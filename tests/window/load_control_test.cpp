// The window while a page loads: it never waits for the service, Esc stops the load
// (before the page shows: nothing changes; after: what came stays and the rest says so),
// back and links start a new load at any time, closing the window leaves nothing under
// way, and a first start asks for each address once.
#include "net/request.h"
#include "service_fixture.h"
#include "window_fixture.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>

namespace velmoria {
namespace {

using testing::Reply;
using testing::WindowTest;

const std::string BULBASAUR = "/api/v2/pokemon/bulbasaur/";

class LoadControlTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        testing::serve_bulbasaur(server());
        testing::serve_pikachu(server());
    }

    // Holds the answers to `paths` until release().
    void hold(const std::vector<std::string>& paths) { server().hold(paths, gate_); }
    void release() { gate_.release(); }

    // Lets the window's event loop run until the server has received each of `paths`.
    bool received(const std::vector<std::string>& paths) {
        return QTest::qWaitFor(
            [&] {
                const std::vector<testing::ReceivedRequest> requests = server().requests();
                return std::all_of(paths.begin(), paths.end(), [&](const std::string& path) {
                    return std::any_of(
                        requests.begin(), requests.end(),
                        [&path](const auto& request) { return request.path == path; });
                });
            },
            60'000);
    }

    static void type_and_enter(VelmoraApp& w, const QString& text) {
        parts(w).search_input->setText(text);
        emit parts(w).search_input->returnPressed();
    }

    static void search(VelmoraApp& w, const QString& text) {
        type_and_enter(w, text);
        ASSERT_TRUE(testing::settle_page(w));
    }

    static QProgressBar* busy(VelmoraApp& w) {
        return w.findChild<QProgressBar*>(QStringLiteral("BusyIndicator"));
    }

    static QString notice(const SectionParts& section) {
        return section.notice->isHidden() ? QString() : section.notice->text();
    }

    void TearDown() override {
        release();
        WindowTest::TearDown();
    }

private:
    testing::AnswerGate gate_;
};

// A search returns at once: the record's answer is held, and meanwhile the status says
// so, the busy indicator runs for screen readers and eyes, and the field takes typing.
TEST_F(LoadControlTest, TheWindowNeverWaitsForTheService) {
    hold({BULBASAUR});
    VelmoraApp& w = make_window();
    type_and_enter(w, "bulbasaur");
    EXPECT_FALSE(server().has_answered(BULBASAUR));
    EXPECT_EQ(w.statusBar()->currentMessage(), "Buscando 'bulbasaur'...");
    ASSERT_NE(busy(w), nullptr);
    EXPECT_FALSE(busy(w)->isHidden());
    EXPECT_EQ(busy(w)->accessibleName(), "Cargando");
    EXPECT_FALSE(w.load_finished());
    ASSERT_TRUE(received({BULBASAUR}));
    QTest::keyClicks(parts(w).search_input, "x");
    EXPECT_EQ(parts(w).search_input->text(), "bulbasaurx");
    EXPECT_FALSE(server().has_answered(BULBASAUR));

    release();
    ASSERT_TRUE(testing::settle_page(w));
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Bulbasaur");
    EXPECT_TRUE(busy(w)->isHidden());
}

// Esc before anything of the new page shows: the page, the history and the field's
// completion stay as they were, and the new search's requests are abandoned.
TEST_F(LoadControlTest, EscBeforeTheNewPageShowsKeepsThePageAndTheHistory) {
    VelmoraApp& w = make_window();
    search(w, "pikachu");
    hold({BULBASAUR});
    type_and_enter(w, "bulbasaur");
    ASSERT_TRUE(received({BULBASAUR}));
    QTest::keyClick(parts(w).search_input, Qt::Key_Escape);

    EXPECT_EQ(w.statusBar()->currentMessage(), "Búsqueda cancelada.");
    EXPECT_TRUE(busy(w)->isHidden());
    EXPECT_TRUE(w.load_finished());
    EXPECT_EQ(pending_requests(), 0u);
    EXPECT_EQ(parts(w).pokemon_name_label->text(), "Pokémon: <strong>Pikachu</strong> (#25)");
    EXPECT_EQ(w.history().current(), "pikachu");
    EXPECT_FALSE(w.history().can_go_back());
    EXPECT_FALSE(parts(w).back_button->isEnabled());
    // Nothing of the abandoned search comes later.
    release();
    QTest::qWait(200);
    EXPECT_EQ(parts(w).pokemon_name_label->text(), "Pokémon: <strong>Pikachu</strong> (#25)");
}

// Esc once the head shows: what came stays, each section still waiting says "Búsqueda
// cancelada.", and a later choice asks for what the page lacks.
TEST_F(LoadControlTest, EscAfterTheHeadShowsKeepsWhatCameAndMarksTheRest) {
    const std::vector<std::string> held = {"/api/v2/pokemon-species/1/",
                                           "/api/v2/pokemon/1/encounters"};
    hold(held);
    VelmoraApp& w = make_window();
    type_and_enter(w, "bulbasaur");
    ASSERT_TRUE(received(held));
    // The head, and the match-ups with the abilities' answers.
    ASSERT_TRUE(QTest::qWaitFor(
        [&w] {
            return parts(w).pokemon_name_label->text().contains("Bulbasaur") &&
                   !shown_widgets(parts(w).weaknesses.body).empty();
        },
        60'000));
    QTest::keyClick(parts(w).search_input, Qt::Key_Escape);

    const QString stopped = QStringLiteral("Búsqueda cancelada.");
    EXPECT_EQ(w.statusBar()->currentMessage(), stopped);
    EXPECT_TRUE(w.load_finished());
    EXPECT_EQ(pending_requests(), 0u);
    EXPECT_EQ(parts(w).pokemon_name_label->text(), "Pokémon: <strong>Bulbasaur</strong> (#1)");
    EXPECT_EQ(shown_widgets(parts(w).stats.body).size(), 6u);
    EXPECT_EQ(parts(w).pokedex_entry_label->text(), stopped);
    EXPECT_EQ(notice(parts(w).evolution), stopped);
    EXPECT_EQ(notice(parts(w).capture), stopped);
    EXPECT_TRUE(notice(parts(w).stats).isEmpty());
    EXPECT_TRUE(notice(parts(w).weaknesses).isEmpty());
    EXPECT_EQ(w.history().current(), "bulbasaur");

    // Looking again asks again.
    release();
    search(w, "bulbasaur");
    EXPECT_EQ(parts(w).pokedex_entry_label->text(), "\"Lleva una semilla en el lomo.\"");
    EXPECT_TRUE(notice(parts(w).evolution).isEmpty());
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Bulbasaur");
}

// With the completion list open, Esc closes the list and the search goes on; a second
// Esc stops it.
TEST_F(LoadControlTest, EscClosesAnOpenCompletionListFirst) {
    VelmoraApp& w = make_window();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    hold({BULBASAUR});
    type_and_enter(w, "bulbasaur");
    ASSERT_TRUE(received({BULBASAUR}));
    parts(w).search_input->setFocus();
    parts(w).search_input->clear();
    QTest::keyClicks(parts(w).search_input, "pi");
    QCompleter* completer = parts(w).search_input->completer();
    ASSERT_NE(completer, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([completer] { return completer->popup()->isVisible(); }, 20'000));
    QTest::keyClick(completer->popup(), Qt::Key_Escape);
    EXPECT_FALSE(completer->popup()->isVisible());
    EXPECT_FALSE(w.load_finished());
    QTest::keyClick(parts(w).search_input, Qt::Key_Escape);
    EXPECT_TRUE(w.load_finished());
    EXPECT_EQ(w.statusBar()->currentMessage(), "Búsqueda cancelada.");
}

// Back, forward and links work while a page loads, each starting a load of its own.
TEST_F(LoadControlTest, BackAndLinksWorkWhileAPageLoads) {
    VelmoraApp& w = make_window();
    search(w, "pikachu");
    search(w, "bulbasaur");
    testing::serve_plain_pokemon(server(), "raichu", 26, {"electric"}, 26);
    hold({"/api/v2/pokemon/raichu/"});
    type_and_enter(w, "raichu");
    ASSERT_TRUE(received({"/api/v2/pokemon/raichu/"}));
    w.go_back();
    ASSERT_TRUE(testing::settle_page(w));
    EXPECT_EQ(parts(w).pokemon_name_label->text(), "Pokémon: <strong>Pikachu</strong> (#25)");
    EXPECT_EQ(w.history().current(), "pikachu");
    EXPECT_TRUE(w.history().can_go_forward());
    EXPECT_EQ(pending_requests(), 0u);
}

struct ClosingMoment {
    std::string name;
    std::vector<std::string> held;
    // What the window does before it closes.
    std::function<void(VelmoraApp& w)> act;
};

class ClosingTest : public LoadControlTest, public ::testing::WithParamInterface<ClosingMoment> {};

// Closing the window at any moment drops everything under way: nothing is left that
// could keep the program running after its window went.
TEST_P(ClosingTest, ClosingTheWindowLeavesNothingUnderWay) {
    hold(GetParam().held);
    window_ = std::make_unique<VelmoraApp>();
    VelmoraApp& w = *window_;
    w.show();
    GetParam().act(w);
    ASSERT_TRUE(received(GetParam().held));
    const long abandoned = http_counters().abandoned;
    EXPECT_TRUE(w.close());
    EXPECT_EQ(pending_requests(), 0u);
    EXPECT_GT(http_counters().abandoned, abandoned);
    EXPECT_TRUE(w.load_finished());
    EXPECT_TRUE(w.start_requests_finished());
    window_.reset();
    EXPECT_EQ(pending_requests(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Moments, ClosingTest,
                         ::testing::Values(
                             // The start's requests: the names list (no names file) and the games.
                             ClosingMoment{"DuringTheStartsRequests",
                                           {testing::LISTING_PATH, "/api/v2/version-group/"},
                                           [](VelmoraApp&) {}},
                             ClosingMoment{"DuringASearch",
                                           {BULBASAUR},
                                           [](VelmoraApp& w) {
                                               parts(w).search_input->setText("bulbasaur");
                                               w.search_pokemon();
                                           }},
                             // The page shows; its move table's answers are under way.
                             ClosingMoment{"WhileTheMovesLoad",
                                           {"/api/v2/move/33/", "/api/v2/move/45/"},
                                           [](VelmoraApp& w) {
                                               parts(w).search_input->setText("bulbasaur");
                                               w.search_pokemon();
                                           }}),
                         [](const auto& test_case) { return test_case.param.name; });

// A first start (no names file, no answer kept on disk), searched at once: each address
// is asked for once, the games' and their versions' too.
TEST_F(LoadControlTest, AFirstStartAsksForEachAddressOnce) {
    json listing = json::array();
    for (const auto& [id, name, order] :
         {std::tuple{1, "red-blue", 3}, std::tuple{25, "scarlet-violet", 27}}) {
        const std::string path = "api/v2/version-group/" + std::to_string(id) + "/";
        listing.push_back({{"name", name}, {"url", server().url(path)}});
        json versions = json::array();
        for (int version : {2 * id - 1, 2 * id}) {
            versions.push_back(
                {{"name", "v" + std::to_string(version)},
                 {"url", server().url("api/v2/version/" + std::to_string(version) + "/")}});
        }
        testing::answer_json(server(), "/" + path,
                             {{"name", name},
                              {"order", order},
                              {"generation", {{"name", "generation-i"}}},
                              {"versions", versions}});
    }
    testing::answer_json(server(), "/api/v2/version-group/", {{"results", listing}});
    VelmoraApp w;
    type_and_enter(w, "bulbasaur");
    ASSERT_TRUE(testing::settle_page(w));
    ASSERT_TRUE(testing::settle(w));
    std::map<std::string, int> asked;
    for (const std::string& target : server().request_targets()) {
        ++asked[target];
    }
    for (const auto& [target, times] : asked) {
        EXPECT_EQ(times, 1) << target;
    }
    EXPECT_TRUE(asked.contains(BULBASAUR));
    EXPECT_TRUE(asked.contains("/api/v2/version-group/1/"));
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Bulbasaur");
}

}  // namespace
}  // namespace velmoria
