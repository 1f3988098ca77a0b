// The abilities on the page: the lines under the weaknesses and the resistances, the
// resistances that an only-super-effective ability replaces, and counters left out or
// marked, with the type look-ups the search makes for them.
#include "service_fixture.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>
#include <utility>

namespace velmoria {
namespace {

using testing::answer_json;
using testing::answer_type;
using testing::serve_plain_pokemon;
using testing::WindowTest;

// A plain Pokémon (serve_plain_pokemon) with these abilities, each (name, hidden),
// every one described at its own address.
void serve_with_abilities(FakeServer& server, const std::string& name, int id,
                          const std::vector<std::string>& types,
                          const std::vector<std::pair<std::string, bool>>& abilities) {
    serve_plain_pokemon(server, name, id, types, id);
    json type_list = json::array();
    for (const std::string& type : types) {
        type_list.push_back({{"slot", type_list.size() + 1}, {"type", {{"name", type}}}});
    }
    json ability_list = json::array();
    for (const auto& [ability, hidden] : abilities) {
        const std::string path = "api/v2/ability/" + ability + "/";
        ability_list.push_back(
            {{"ability", {{"name", ability}, {"url", server.url(path)}}}, {"is_hidden", hidden}});
        answer_json(server, "/" + path,
                    {{"effect_entries", json::array({testing::entry("Efecto.", "es", "effect")})}});
    }
    // The plain answer again, with the abilities.
    answer_json(
        server, "/api/v2/pokemon/" + name + "/",
        {{"id", id},
         {"name", name},
         {"types", type_list},
         {"sprites", {{"front_default", nullptr}}},
         {"stats", json::array({testing::stat("hp", 50)})},
         {"abilities", ability_list},
         {"moves", json::array()},
         {"species", {{"url", server.url("api/v2/pokemon-species/" + std::to_string(id) + "/")}}}});
}

// The ability lines that a section shows, in order.
QStringList notes_of(const SectionParts& section) {
    QStringList notes;
    for (QLabel* label : section.body->findChildren<QLabel*>(QStringLiteral("AbilityNote"))) {
        if (label->isVisibleTo(section.section)) {
            notes << label->text();
        }
    }
    return notes;
}

// The type chips that head a section's rows, in order.
QStringList chips_of(const SectionParts& section) {
    QStringList chips;
    for (QWidget* row : shown_widgets(section.body)) {
        for (QLabel* label : row->findChildren<QLabel*>()) {
            if (label->property("class").toString().startsWith("type-")) {
                chips << label->text();
            }
        }
    }
    return chips;
}

std::vector<std::string> type_requests(const std::vector<std::string>& targets) {
    std::vector<std::string> types;
    for (const std::string& target : targets) {
        if (target.starts_with("/api/v2/type/")) {
            types.push_back(target.substr(13, target.size() - 14));
        }
    }
    std::sort(types.begin(), types.end());
    return types;
}

class AbilityMatchUpTest : public WindowTest {
protected:
    void search(VelmoraApp& w, const QString& text) {
        parts(w).search_input->setText(text);
        server().reset_requests();
        emit parts(w).search_input->returnPressed();
    }
};

TEST_F(AbilityMatchUpTest, LinesUnderTheTypeRowsAndResistancesReplacedAfterwards) {
    serve_with_abilities(server(), "pikachu", 25, {"electric"},
                         {{"static", false}, {"lightning-rod", true}});
    serve_with_abilities(server(), "shedinja", 292, {"bug", "ghost"}, {{"wonder-guard", false}});
    answer_type(server(), "ground", {"sandshrew"});
    VelmoraApp& w = make_window();

    search(w, "pikachu");
    EXPECT_EQ(chips_of(parts(w).weaknesses), QStringList{"Ground"});
    EXPECT_TRUE(notes_of(parts(w).weaknesses).isEmpty());
    EXPECT_EQ(chips_of(parts(w).resistances), QStringList({"Electric", "Flying", "Steel"}));
    EXPECT_EQ(notes_of(parts(w).resistances),
              QStringList{"Con Lightning Rod (Oculta): inmune a Electric"});
    // What a screen reader reads: the line's text; no Tab stop of its own.
    QLabel* line = parts(w).resistances.body->findChild<QLabel*>(QStringLiteral("AbilityNote"));
    ASSERT_NE(line, nullptr);
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(line);
    ASSERT_NE(readable, nullptr);
    EXPECT_EQ(readable->text(QAccessible::Name), line->text());
    EXPECT_EQ(line->focusPolicy(), Qt::NoFocus);

    // The same sections show the next page in place: one line for the resistances.
    search(w, "shedinja");
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Shedinja");
    EXPECT_EQ(chips_of(parts(w).weaknesses),
              QStringList({"Rock", "Ghost", "Flying", "Fire", "Dark"}));
    EXPECT_TRUE(chips_of(parts(w).resistances).isEmpty());
    EXPECT_EQ(notes_of(parts(w).resistances),
              QStringList{"Con Wonder Guard: solo le hacen daño los tipos de sus debilidades "
                          "(Rock, Ghost, Flying, Fire y Dark)"});
    EXPECT_FALSE(parts(w).resistances.title->isHidden());

    search(w, "pikachu");
    EXPECT_EQ(chips_of(parts(w).resistances), QStringList({"Electric", "Flying", "Steel"}));
    EXPECT_EQ(notes_of(parts(w).resistances),
              QStringList{"Con Lightning Rod (Oculta): inmune a Electric"});
}

TEST_F(AbilityMatchUpTest, TypeUselessWithEveryAbilityIsNeitherAskedForNorShown) {
    // Psychic and Ground are its strongest weaknesses; Levitate, its only ability,
    // takes Ground away.
    serve_with_abilities(server(), "probe", 900, {"ghost", "poison"}, {{"levitate", false}});
    answer_type(server(), "psychic", {"abra"});
    answer_type(server(), "ground", {"sandshrew"});
    VelmoraApp& w = make_window();
    search(w, "probe");
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Probe");
    EXPECT_EQ(type_requests(server().request_targets()), std::vector<std::string>{"psychic"});
    EXPECT_EQ(chips_of(parts(w).counters), QStringList{"Psychic"});
    EXPECT_TRUE(notes_of(parts(w).counters).isEmpty());
    EXPECT_EQ(notes_of(parts(w).weaknesses), QStringList{"Con Levitate: inmune a Ground"});
}

TEST_F(AbilityMatchUpTest, TypeUselessWithSomeAbilitiesIsMarkedAndItsLinksReachedByTab) {
    serve_with_abilities(server(), "probe", 900, {"water"},
                         {{"swift-swim", false}, {"lightning-rod", true}});
    answer_type(server(), "grass", {"oddish"});
    answer_type(server(), "electric", {"pikachu"});
    VelmoraApp& w = make_window();
    search(w, "probe");
    EXPECT_EQ(type_requests(server().request_targets()),
              (std::vector<std::string>{"electric", "grass"}));
    EXPECT_EQ(chips_of(parts(w).counters), QStringList({"Grass", "Electric"}));
    EXPECT_EQ(notes_of(parts(w).counters), QStringList{"Con Lightning Rod (Oculta): no le afecta"});
    // Tab goes from the search button through both counters' links to the look button.
    QStringList stops;
    for (QWidget* at = parts(w).search_button->nextInFocusChain();
         at != parts(w).theme_button && at != parts(w).search_button; at = at->nextInFocusChain()) {
        if ((at->focusPolicy() & Qt::TabFocus) != 0 && at->isVisibleTo(&w)) {
            if (auto* link = qobject_cast<QPushButton*>(at)) {
                stops << link->text();
            }
        }
    }
    EXPECT_EQ(stops, QStringList({"Oddish", "Pikachu"}));
}

}  // namespace
}  // namespace velmoria
