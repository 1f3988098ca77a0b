// The Spanish of game terms: Spain's by default, switched with the footer's box (by
// keyboard too), shown at once from the answers the page was built from, without a
// request, and remembered in the settings file; a damaged stored value means Spain's.
#include "page_contents.h"
#include "service_fixture.h"
#include "window/recent_pokemon.h"
#include "window/spanish_variant_choice.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QSettings>

#include <gtest/gtest.h>

namespace velmoria {
namespace {

// Runs a whole window against the test server and reads from it which Spanish is in use. The
// ability and the species are served with a different name for each variant, so one compared text
// tells the two apart. A test that searches registers the answers first, then makes the window,
// searches, and compares widgets and page model with the expected words. The stored choice
// outlives a window, so it has to be written before the window meant to read it is made.
json names(const std::string& es, const std::string& es_419, const std::string& en) {
    return json::array({{{"name", en}, {"language", {{"name", "en"}}}},
                        {{"name", es}, {"language", {{"name", "es"}}}},
                        {{"name", es_419}, {"language", {{"name", "es-419"}}}}});
}

class SpanishVariantTest : public testing::WindowTest {
protected:
    // A fighting-type Pokémon whose ability, species and entry text have a name or text
    // of their own in each variant.
    void serve_fighter() {
        json record = testing::plain_pokemon_answer(server(), "hitmonchan", 107, {"fighting"},
                                                    "api/v2/pokemon-species/107/");
        // The ability is given by address only: its Spanish names and texts are in the separate
        // answer registered below, under the same path.
        record["abilities"] = json::array(
            {{{"ability", {{"name", "sand-veil"}, {"url", server().url("api/v2/ability/8/")}}},
              {"is_hidden", false}}});
        testing::answer_json(server(), "/api/v2/pokemon/hitmonchan/", record);
        testing::answer_json(
            server(), "/api/v2/ability/8/",
            {{"names", names("Velo Arena", "Velo de Arena", "Sand Veil")},
             {"flavor_text_entries", json::array({testing::entry("Evasión en arena.", "es"),
                                                  testing::entry("Evade en arena.", "es-419")})}});
        // Every field the two variants could share differs here, down to the entry text. The
        // evolution chain's address is null, so this answer leads to no further one that would
        // need serving.
        testing::answer_json(
            server(), "/api/v2/pokemon-species/107/",
            {{"names", names("Púgil", "Boxeador", "Boxer")},
             {"varieties",
              json::array({{{"is_default", true}, {"pokemon", {{"name", "hitmonchan"}}}}})},
             {"flavor_text_entries",
              json::array({testing::entry("Golpea.", "es"), testing::entry("Pega.", "es-419")})},
             {"evolution_chain", {{"url", nullptr}}}});
        testing::answer_json(server(), "/api/v2/pokemon/107/encounters", json::array());
    }

    static QComboBox* box(VelmoraApp& w) {
        return w.findChild<QComboBox*>(QStringLiteral("SpanishVariantBox"));
    }

    // The text of the first type label, or an empty string when there is none, so that a missing
    // chip fails the comparison instead of reading the front of an empty list.
    static QString chip(VelmoraApp& w) {
        const auto labels = testing::parts(w).pokemon_types_widget->findChildren<QLabel*>();
        return labels.isEmpty() ? QString() : labels.front()->text();
    }

    static void search(VelmoraApp& w, const QString& query) {
        testing::parts(w).search_input->setText(query);
        w.search_pokemon();
        EXPECT_TRUE(testing::settle_page(w));
    }
};

TEST_F(SpanishVariantTest, SpainsByDefaultInABoxThatTabReaches) {
    serve_fighter();
    VelmoraApp& w = make_window();
    ASSERT_NE(box(w), nullptr);
    EXPECT_EQ(w.spanish_variant(), SpanishVariant::spain);
    EXPECT_EQ(box(w)->currentText(), "Español (España)");
    EXPECT_EQ(box(w)->itemText(1), "Español (Latinoamérica)");
    EXPECT_FALSE(box(w)->accessibleName().isEmpty());
    search(w, QStringLiteral("hitmonchan"));
    EXPECT_EQ(chip(w), "Lucha");
    EXPECT_EQ(w.page().abilities.chips.at(0).text, "Velo Arena");
    EXPECT_EQ(w.page().head.name_line, "Pokémon: <strong>Púgil</strong> (#107)");
    EXPECT_EQ(testing::parts(w).status_bar->currentMessage(), "Mostrando: Púgil");
    // Tab walks from the search row through the page to the box, then the look button.
    QWidget* stop = testing::parts(w).search_button;
    QStringList stops;
    // Qt's focus chain is a ring, so the walk needs its own limit: without the 100 steps it would
    // go round forever if the look button were not in it. Comparing the whole list then catches a
    // box that is missed as well as one met twice.
    for (int i = 0; i < 100 && stop != testing::parts(w).theme_button; ++i) {
        stop = stop->nextInFocusChain();
        if (stop == box(w)) {
            stops << "box";
        }
    }
    EXPECT_EQ(stops, QStringList{"box"});
    EXPECT_EQ(box(w)->nextInFocusChain(), testing::parts(w).theme_button);
}

TEST_F(SpanishVariantTest, SwitchingShowsThePageAgainWithoutARequestAndSurvivesARestart) {
    serve_fighter();
    VelmoraApp& w = make_window();
    search(w, QStringLiteral("hitmonchan"));
    // Counted once the page has settled, so that the search's own requests are in the number and
    // anything above it later comes from the switch.
    const std::size_t requests = server().requests().size();

    box(w)->setFocus();
    // Down moves the box from index 0 to index 1, the same change a player makes without a mouse.
    QTest::keyClick(box(w), Qt::Key_Down);

    EXPECT_EQ(w.spanish_variant(), SpanishVariant::latin_america);
    EXPECT_EQ(chip(w), "Pelea");
    EXPECT_EQ(w.page().abilities.chips.at(0).text, "Velo de Arena");
    EXPECT_TRUE(w.page().abilities.chips.at(0).tool_tip.contains("Evade en arena."));
    EXPECT_EQ(w.page().entry, "\"Pega.\"");
    EXPECT_EQ(w.page().head.name_line, "Pokémon: <strong>Boxeador</strong> (#107)");
    EXPECT_EQ(testing::parts(w).status_bar->currentMessage(), "Mostrando: Boxeador");
    EXPECT_EQ(server().requests().size(), requests);

    // The first window is destroyed before the second is made, so the choice can reach the second
    // only through what was stored. From here on `w` refers to a window that is gone; use `again`.
    window_.reset();
    VelmoraApp& again = make_window();
    EXPECT_EQ(again.spanish_variant(), SpanishVariant::latin_america);
    EXPECT_EQ(box(again)->currentText(), "Español (Latinoamérica)");
    search(again, QStringLiteral("hitmonchan"));
    EXPECT_EQ(chip(again), "Pelea");
}

class StoredVariantTest : public SpanishVariantTest,
                          public ::testing::WithParamInterface<std::pair<QVariant, bool>> {};

TEST_P(StoredVariantTest, OnlyTheLatinAmericanCodeChoosesIt) {
    // The temporary settings object is destroyed at the end of this statement, which writes the
    // value out before the window is made.
    QSettings(SETTINGS_OWNER, SETTINGS_OWNER).setValue("language/variant", GetParam().first);
    VelmoraApp& w = make_window();
    EXPECT_EQ(w.spanish_variant() == SpanishVariant::latin_america, GetParam().second);
    EXPECT_EQ(box(w)->currentIndex(), GetParam().second ? 1 : 0);
}

// Each pair is a stored value and whether it selects Latin America. Only an exact match does:
// "ES-419" differs in case and " es-419" by one leading space, so both leave the box at index 0.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredVariantTest,
    ::testing::Values(std::pair{QVariant("es-419"), true}, std::pair{QVariant("es"), false},
                      std::pair{QVariant("ES-419"), false}, std::pair{QVariant("fr"), false},
                      std::pair{QVariant(""), false}, std::pair{QVariant(" es-419"), false},
                      std::pair{QVariant("es-419\nes"), false}));

}  // namespace
}  // namespace velmoria
