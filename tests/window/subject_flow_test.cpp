// A move's, a type's and an ability's pages as a player reaches them: typed in either
// Spanish, opened from the mentions on a Pokémon's page, their lists opening Pokémon,
// and back and forward through pages of every kind; the list of pages viewed lately keeps
// them by address.
#include "page_contents.h"
#include "service_fixture.h"
#include "window/chip_link.h"
#include "window/recent_pokemon.h"
#include "window/velmora_app.h"
#include "window_fixture.h"
#include "window_parts.h"

#include <QLineEdit>
#include <QListView>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

namespace velmoria {
namespace {

using testing::answer_json;
using testing::parts;
using json = nlohmann::json;

// Walks one window through linked pages of a move, a type, an ability and a Pokémon, all served
// locally and all pointing at the same Pokémon. The fixture registers the answers before a test
// makes its window; the helpers then search, open list rows by keyboard and reduce the page on
// show to a kind and a name that can be compared. Each step waits for the page to settle, because
// the next one acts on what that page shows. The order of the steps matters: the expected history
// and the list of recent pages both follow from it.
json spanish_names(const std::string& spain, const std::string& latin_america,
                   const std::string& english) {
    return json::array({{{"name", spain}, {"language", {{"name", "es"}}}},
                        {{"name", latin_america}, {"language", {{"name", "es-419"}}}},
                        {{"name", english}, {"language", {{"name", "en"}}}}});
}

class SubjectFlowTest : public testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        testing::serve_plain_pokemon(server(), "pikachu", 25, {"electric"}, 25);
        // The entry that the move, the type and the ability all list, with its address on the test
        // server.
        const json pikachu = {{"name", "pikachu"}, {"url", server().url("api/v2/pokemon/25/")}};
        answer_json(server(), "/api/v2/move/thunderbolt/",
                    {{"id", 85},
                     {"name", "thunderbolt"},
                     {"names", spanish_names("Rayo", "Atactrueno", "Thunderbolt")},
                     {"accuracy", 100},
                     {"power", 90},
                     {"pp", 15},
                     {"priority", 0},
                     {"type", {{"name", "electric"}}},
                     {"damage_class", {{"name", "special"}}},
                     {"learned_by_pokemon", json::array({pikachu})}});
        // No damage relations are given here, so the "Recibe x2 de" row that a test expects on
        // this page cannot come from this answer.
        answer_json(
            server(), "/api/v2/type/electric/",
            {{"id", 13},
             {"name", "electric"},
             {"pokemon", json::array({{{"slot", 1}, {"pokemon", pikachu}}})},
             {"moves",
              json::array({{{"name", "thunderbolt"}, {"url", server().url("api/v2/move/85/")}}})}});
        // Both variants have the same name for this ability, so checks on it hold whichever
        // Spanish is chosen. Its one Pokémon has it as a hidden ability, which is what the
        // "(Oculta)" note is checked against.
        answer_json(server(), "/api/v2/ability/lightning-rod/",
                    {{"id", 31},
                     {"name", "lightning-rod"},
                     {"names", spanish_names("Pararrayos", "Pararrayos", "Lightning Rod")},
                     {"pokemon", json::array({{{"is_hidden", true}, {"pokemon", pikachu}}})}});
    }

    // Takes whatever a player could type, a name such as "rayo" or an address such as
    // "ability/lightning-rod". A failed ASSERT leaves only this helper, and the calling test goes
    // on.
    void search(VelmoraApp& w, const QString& text) {
        parts(w).search_input->setText(text);
        w.search_pokemon();
        ASSERT_TRUE(testing::settle_page(w));
    }

    // The rows of a list of the page, as shown.
    static QStringList rows(VelmoraApp& w, const char* list) {
        // Stays empty when the page has no such list, so a missing list shows up as a failed
        // comparison.
        QStringList shown;
        if (auto* view = w.findChild<QListView*>(QString::fromLatin1(list))) {
            for (int row = 0; row < view->model()->rowCount(); ++row) {
                shown << view->model()->index(row, 0).data().toString();
            }
        }
        return shown;
    }

    static void open_row(VelmoraApp& w, const char* list, int row) {
        auto* view = w.findChild<QListView*>(QString::fromLatin1(list));
        ASSERT_NE(view, nullptr);
        // Return acts on the current row, so the row has to be made current before the key is
        // sent.
        view->setCurrentIndex(view->model()->index(row, 0));
        QTest::keyClick(view, Qt::Key_Return);
        testing::let_links_open(w);
        ASSERT_TRUE(testing::settle_page(w));
    }

    // A page without a subject counts as a Pokémon's. Its name is fixed to "pikachu", the one
    // Pokémon this fixture adds, and is empty while no record is loaded, so an empty page never
    // equals an expected one. A test that serves a second Pokémon has to change this.
    static PageTarget shown(VelmoraApp& w) {
        return w.page().subject
                   ? w.page().subject->target
                   : PageTarget{PageKind::pokemon, w.page().head.record ? "pikachu" : ""};
    }
};

TEST_F(SubjectFlowTest, EitherSpanishNameOpensTheMovePageWhoseListOpensItsPokemon) {
    VelmoraApp& w = make_window();
    // Spain comes last, so the window is left on the page named "Rayo" for the step after the
    // loop. Both typed names must lead to the same target; only the name shown differs.
    for (const auto& [variant, typed] : {std::pair{SpanishVariant::latin_america, "atactrueno"},
                                         std::pair{SpanishVariant::spain, "rayo"}}) {
        w.set_spanish_variant(variant);
        search(w, QString::fromUtf8(typed));
        ASSERT_TRUE(w.page().subject.has_value()) << typed;
        EXPECT_EQ(w.page().subject->target, (PageTarget{PageKind::move, "thunderbolt"}));
        EXPECT_EQ(w.page().subject->name, variant == SpanishVariant::spain ? "Rayo" : "Atactrueno");
        EXPECT_EQ(rows(w, "LearnersList"), QStringList{"Pikachu"});
    }
    open_row(w, "LearnersList", 0);
    // Only pages of moves, types and abilities have a subject, so its absence shows that the
    // move's page has been left.
    EXPECT_FALSE(w.page().subject.has_value());
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Pikachu");
}

TEST_F(SubjectFlowTest, MentionsOpenTheirPagesAndTheHistoryWalksThemAll) {
    VelmoraApp& w = make_window();
    search(w, "rayo");
    open_row(w, "LearnersList", 0);
    // The head's type chip opens the type's page.
    ChipLink* electric = nullptr;
    for (ChipLink* chip : parts(w).head->findChildren<ChipLink*>()) {
        if (chip->query() == "type/electric") {
            electric = chip;
        }
    }
    ASSERT_NE(electric, nullptr);
    QTest::mouseClick(electric, Qt::LeftButton);
    testing::let_links_open(w);
    ASSERT_TRUE(testing::settle_page(w));
    ASSERT_TRUE(w.page().subject.has_value());
    EXPECT_EQ(w.page().subject->target, (PageTarget{PageKind::type, "electric"}));
    const std::vector<RelationRowModel>& defending = w.page().subject->defending;
    // Stops the test before the first row is read from an empty list.
    ASSERT_FALSE(defending.empty());
    EXPECT_EQ(defending[0].title, "Recibe x2 de");
    EXPECT_EQ(defending[0].types, std::vector<std::string>{"ground"});
    EXPECT_EQ(rows(w, "TypePokemonList"), QStringList{"Pikachu"});
    // The ability's page, by its address as its chip opens it: the hidden one marked.
    search(w, "ability/lightning-rod");
    ASSERT_TRUE(w.page().subject.has_value());
    EXPECT_EQ(w.page().subject->name, "Pararrayos");
    ASSERT_EQ(w.page().subject->lists.size(), 1U);
    ASSERT_EQ(w.page().subject->lists[0].rows.size(), 1U);
    EXPECT_EQ(w.page().subject->lists[0].rows[0].note, "(Oculta)");

    const std::vector<PageTarget> walked = {{PageKind::type, "electric"},
                                            {PageKind::pokemon, "pikachu"},
                                            {PageKind::move, "thunderbolt"}};
    // The pages were opened in the order move, Pokémon, type, ability. The window stands on the
    // ability, so three steps back give the type, the Pokémon and the move.
    for (const PageTarget& expected : walked) {
        w.go_back();
        ASSERT_TRUE(testing::settle_page(w));
        EXPECT_EQ(shown(w), expected);
    }
    // One step forward from the move returns to the Pokémon, which shows that going back did not
    // drop the later pages.
    w.go_forward();
    ASSERT_TRUE(testing::settle_page(w));
    EXPECT_EQ(shown(w), (PageTarget{PageKind::pokemon, "pikachu"}));
    // Remembered by address, most recent first (written from a thread of its own).
    const std::vector<std::string> recent = {"pikachu", "move/thunderbolt", "type/electric",
                                             "ability/lightning-rod"};
    // Pages reached by going back or forward count as viewed, and each is kept once. The last
    // views were type, Pokémon, move and Pokémon again, so the list starts with pikachu, then the
    // move and the type, and the ability comes last. The wait polls the stored list until the
    // write arrives.
    EXPECT_TRUE(QTest::qWaitFor([&recent] { return load_recent_pokemon() == recent; }, 60'000));
    // Compares once more so that a failure prints both lists, where the wait would report only
    // false.
    EXPECT_EQ(load_recent_pokemon(), recent);
}

}  // namespace
}  // namespace velmoria
