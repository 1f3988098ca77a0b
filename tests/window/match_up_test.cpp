// The whole match-up on the page: resistance and immunity rows from the type chart,
// suggested counters from the type look-ups, what the abilities change in both, and
// the species' other forms.
#include "service_fixture.h"
#include "window/page_links.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace velmoria {
namespace {

using testing::answer_json;
using testing::answer_type;
using testing::FakeServer;
using testing::let_links_open;
using testing::Reply;
using testing::serve_plain_pokemon;
using testing::WindowTest;

// A row as text: the chip's text and `class`, then what follows it (the multiplier, or
// the names of the links, a marked one in brackets).
QString row_text(QWidget* row) {
    // findChildren goes through the whole subtree, so the row may nest its parts in layouts or
    // holders without changing the text.
    QStringList texts;
    for (QWidget* part : row->findChildren<QWidget*>()) {
        // isVisibleTo(row) asks whether the part would show if the row did, so it gives the right
        // answer even when the window itself isn't on screen.
        if (!part->isVisibleTo(row)) {
            continue;  // kept for a longer row
        }
        if (auto* link = qobject_cast<QPushButton*>(part)) {
            // An unset "current" property converts to false, so ordinary links come out bare. With
            // the shown form marked, a forms row reads "Formas: [Charizard] Charizard-mega-x".
            texts << (link->property("current").toBool() ? "[" + link->text() + "]" : link->text());
        } else if (auto* label = qobject_cast<QLabel*>(part)) {
            // Only the chip carries a `class`, so it gets the suffix and the multiplier stays
            // plain: "Eléctrico/type-electric (x0.5)".
            const QString hook = label->property("class").toString();
            texts << (hook.isEmpty() ? label->text() : label->text() + "/" + hook);
        }
    }
    return texts.join(' ');
}

// Each row that a section's list shows, as text.
QStringList rows_of(QWidget* list) {
    QStringList rows;
    for (QWidget* row : shown_widgets(list)) {
        rows << row_text(row);
    }
    return rows;
}

// A row of its own (the forms) as a list: empty while hidden.
QStringList rows_of_row(QWidget* row) {
    // isHidden() reads the row's own flag and not whether it is on screen. The list form keeps a
    // hidden row (no element) apart from a shown row with no text (one empty element).
    return row->isHidden() ? QStringList() : QStringList{row_text(row)};
}

// The types whose members the search asked for, sorted.
std::vector<std::string> type_requests(const std::vector<std::string>& targets) {
    std::vector<std::string> types;
    for (const std::string& target : targets) {
        if (target.starts_with("/api/v2/type/")) {
            // The prefix is 13 characters long and the closing slash is one more, hence the 14.
            // "/api/v2/type/ground/" has 20 characters, so substr(13, 6) gives "ground". A target
            // must end in a slash, or its last letter would be cut off.
            types.push_back(target.substr(13, target.size() - 14));
        }
    }
    // Look-ups that start together may arrive in either order, so the callers compare sorted
    // lists. Repeats are kept, so a type asked for twice makes the comparison fail.
    std::sort(types.begin(), types.end());
    return types;
}

// Gives the suites below one way to search. Each test first sets up the server's answers, then
// makes the window and calls search(), and only then reads the page or the request list.
class MatchUpTest : public WindowTest {
protected:
    void search(VelmoraApp& w, const QString& text) {
        parts(w).search_input->setText(text);
        // Forgets what was asked for so far, so that request_targets() afterwards holds this
        // search alone. It has to come before the signal, which starts the search.
        server().reset_requests();
        emit parts(w).search_input->returnPressed();
        // Waits for the page to settle, as the callers read the widgets straight after this
        // returns.
        EXPECT_TRUE(testing::settle_page(w));
    }
};

// --- Resistances and immunities ----------------------------------------------------

struct ResistanceCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and made of
    // letters, digits or underscores.
    std::string name;
    std::vector<std::string> types;
    // Written the way row_text() gives them, in the order shown; empty when the whole section must
    // be hidden.
    QStringList rows;
};

class ResistanceTest : public MatchUpTest, public ::testing::WithParamInterface<ResistanceCase> {};

TEST_P(ResistanceTest, RowsFollowTheWeaknessesImmunitiesFirst) {
    // The two 900s are the record's own id and its species' id. They account for the species and
    // encounter addresses that are allowed further down.
    serve_plain_pokemon(server(), "probe", 900, GetParam().types, 900);
    VelmoraApp& w = make_window();
    search(w, "probe");
    EXPECT_EQ(rows_of(parts(w).resistances.body), GetParam().rows);
    // The title and the dividing line follow the rows, so no heading stands over an empty list.
    // The title's text is checked in the empty case as well, since the label exists even while
    // hidden.
    EXPECT_EQ(parts(w).resistances.title->isHidden(), GetParam().rows.isEmpty());
    EXPECT_EQ(parts(w).resistances.line->isHidden(), GetParam().rows.isEmpty());
    EXPECT_EQ(parts(w).resistances.title->text(), "Resistencias e inmunidades:");
    EXPECT_EQ(parts(w).resistances.title->objectName(), "ResultTitleLabel");
    // No request of its own: only the record, the counters' types, the species and the
    // capture places are asked for.
    const std::vector<std::string> others = {
        "/api/v2/pokemon/probe/", "/api/v2/pokemon-species/900/", "/api/v2/pokemon/900/encounters"};
    for (const std::string& target : server().request_targets()) {
        EXPECT_TRUE(target.starts_with("/api/v2/type/") ||
                    std::find(others.begin(), others.end(), target) != others.end())
            << target;
    }
}

// A multiplier is the product over the defender's types. Grass attacks are halved by Grass and
// again by Poison, giving x0.25, and Ground's immunity makes Electric x0.0 whatever Rock adds.
// Rows go from the lowest multiplier up, and equal ones follow the English type names: electric,
// fairy, fighting, water. A type that isn't in the chart, like "shadow", gives no rows at all.
INSTANTIATE_TEST_SUITE_P(
    Types, ResistanceTest,
    ::testing::Values(ResistanceCase{"Electric",
                                     {"electric"},
                                     {"Eléctrico/type-electric (x0.5)",
                                      "Volador/type-flying (x0.5)", "Acero/type-steel (x0.5)"}},
                      ResistanceCase{"GrassPoison",
                                     {"grass", "poison"},
                                     {"Planta/type-grass (x0.25)", "Eléctrico/type-electric (x0.5)",
                                      "Hada/type-fairy (x0.5)", "Lucha/type-fighting (x0.5)",
                                      "Agua/type-water (x0.5)"}},
                      ResistanceCase{
                          "RockGround",
                          {"rock", "ground"},
                          {"Eléctrico/type-electric (x0.0)", "Veneno/type-poison (x0.25)",
                           "Fuego/type-fire (x0.5)", "Volador/type-flying (x0.5)",
                           "Normal/type-normal (x0.5)", "Roca/type-rock (x0.5)"}},
                      ResistanceCase{"UnknownTypeHasNone", {"shadow"}, {}}),
    [](const auto& test_case) { return test_case.param.name; });

TEST_F(MatchUpTest, ResistancesSitRightAfterTheWeaknesses) {
    // Nothing is searched here: the order of the sections is fixed when the window is built, and
    // the resistances' title starts out hidden.
    VelmoraApp& w = make_window();
    QLayout* page = parts(w).results_widget->layout();
    const int weaknesses = page->indexOf(parts(w).weaknesses.section);
    EXPECT_EQ(page->indexOf(parts(w).resistances.section), weaknesses + 1);
    EXPECT_EQ(page->indexOf(parts(w).counters.section), weaknesses + 2);
    EXPECT_TRUE(parts(w).resistances.title->isHidden());
}

// --- Suggested counters -------------------------------------------------------------

struct CounterCase {
    std::string name;
    std::vector<std::string> types;
    // Type look-ups answered: type -> names; a type missing here answers 500.
    std::vector<std::pair<std::string, std::vector<std::string>>> answers;
    std::vector<std::string> asked;  // the type look-ups made (started together)
    QStringList rows;
};

class CounterTest : public MatchUpTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(CounterTest, RowsForTheStrongestWeaknesses) {
    serve_plain_pokemon(server(), "probe", 900, GetParam().types, 900);
    for (const auto& [type, names] : GetParam().answers) {
        answer_type(server(), type, names);
    }
    // Gives a 500 to each expected look-up that the case left without an answer. In
    // FailedLookUpGivesNoRow that is "water"; Grass still gets its row.
    for (const std::string& type : GetParam().asked) {
        if (std::none_of(GetParam().answers.begin(), GetParam().answers.end(),
                         [&type](const auto& answer) { return answer.first == type; })) {
            server().answer("/api/v2/type/" + type + "/", Reply{.status = 500, .body = "down"});
        }
    }
    VelmoraApp& w = make_window();
    search(w, "probe");
    // A copy, because the parameter is const and the list has to be sorted to match
    // type_requests().
    std::vector<std::string> expected = GetParam().asked;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(type_requests(server().request_targets()), expected);
    EXPECT_EQ(rows_of(parts(w).counters.body), GetParam().rows);
    EXPECT_EQ(parts(w).counters.title->isHidden(), GetParam().rows.isEmpty());
    // The status line names the Pokémon in every case, so a counter look-up that fails or isn't
    // made doesn't turn the search into an error.
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Probe");
}

// Rock and Ground together take x4 from Water and Grass (2 x 2) but only x2 from Steel, so Steel's
// answer stays unused. Grass and Poison together have no x4 weakness, so the first two x2 types in
// the weaknesses' order are taken, Psychic and Ice, and Flying is left out. When the shown Pokémon
// is the only member returned, its row goes altogether instead of standing empty.
INSTANTIATE_TEST_SUITE_P(
    Weaknesses, CounterTest,
    ::testing::Values(
        CounterCase{"SingleWeakness",
                    {"electric"},
                    {{"ground", {"sandshrew", "sandslash", "geodude"}}},
                    {"ground"},
                    {"Tierra/type-ground Sandshrew Sandslash Geodude"}},
        CounterCase{"QuadrupleTypesFirst",
                    {"rock", "ground"},
                    {{"water", {"squirtle"}}, {"grass", {"oddish"}}, {"steel", {"magnemite"}}},
                    {"water", "grass"},
                    {"Agua/type-water Squirtle", "Planta/type-grass Oddish"}},
        CounterCase{"AtMostTwoDoubleTypesInWeaknessOrder",
                    {"grass", "poison"},
                    {{"psychic", {"abra"}}, {"ice", {"jynx"}}, {"flying", {"pidgey"}}},
                    {"psychic", "ice"},
                    {"Psíquico/type-psychic Abra", "Hielo/type-ice Jynx"}},
        CounterCase{"ShownPokemonLeftOut",
                    {"electric"},
                    {{"ground", {"probe", "sandshrew"}}},
                    {"ground"},
                    {"Tierra/type-ground Sandshrew"}},
        CounterCase{
            "NoRowWhenOnlyTheShownOne", {"electric"}, {{"ground", {"probe"}}}, {"ground"}, {}},
        CounterCase{"FailedLookUpGivesNoRow",
                    {"rock", "ground"},
                    {{"grass", {"oddish"}}},
                    {"water", "grass"},
                    {"Planta/type-grass Oddish"}},
        CounterCase{"NoWeaknessNoLookUp", {"shadow"}, {}, {}, {}}),
    [](const auto& test_case) { return test_case.param.name; });

TEST_F(MatchUpTest, CounterLookUpStartsWithTheRecordsAnswerAndIsMadeOnce) {
    testing::serve_pikachu(server());
    VelmoraApp& w = make_window();
    search(w, "pikachu");
    std::vector<std::string> targets = server().request_targets();
    std::vector<std::string> expected = testing::pikachu_search_targets();
    // Only the order of arrival is open. Sorting keeps duplicates, so a second look-up of the same
    // type would make the lists differ.
    std::sort(targets.begin(), targets.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(targets, expected);
    // Its address comes from the record's types: it leaves only once the record is in.
    const auto requests = server().requests();
    const auto to = [&requests](const std::string& path) {
        return *std::find_if(requests.begin(), requests.end(),
                             [&path](const auto& request) { return request.path == path; });
    };
    // Compares the moment the record was answered with the moment the type request arrived. Had
    // both been sent at once, the second could arrive before the first was answered.
    EXPECT_LT(to("/api/v2/pokemon/pikachu/").answered, to("/api/v2/type/ground/").arrived);
}

TEST_F(MatchUpTest, ClickingACounterOpensIt) {
    testing::serve_pikachu(server());
    // Puts a known list in place of the Ground answer for this test, so that Geodude is sure to be
    // among the links.
    answer_type(server(), "ground", {"sandshrew", "geodude"});
    // The link's target needs a record of its own, or the click would end in a failed search.
    serve_plain_pokemon(server(), "geodude", 74, {"rock", "ground"}, 74);
    VelmoraApp& w = make_window();
    search(w, "pikachu");
    QPushButton* geodude = nullptr;
    for (QPushButton* link : parts(w).results_widget->findChildren<QPushButton*>()) {
        // The search covers the whole results area, so the ancestor check makes sure the link
        // belongs to the counters and not to another section with the same name in it.
        if (link->text() == "Geodude" && parts(w).counters.body->isAncestorOf(link)) {
            geodude = link;
        }
    }
    ASSERT_NE(geodude, nullptr);
    EXPECT_EQ(geodude->toolTip(), "Ver Geodude");
    EXPECT_EQ(geodude->accessibleName(), "Ver Geodude");
    EXPECT_EQ(geodude->objectName(), "PageLink");
    // StrongFocus takes both Tab and click, so the counter can be reached from the keyboard as
    // well.
    EXPECT_EQ(geodude->focusPolicy(), Qt::StrongFocus);
    QTest::mouseClick(geodude, Qt::LeftButton);
    let_links_open(w);
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Geodude");
    // The link searches the Pokémon's identifier.
    EXPECT_EQ(parts(w).search_input->text(), "geodude");
}

// --- Abilities ----------------------------------------------------------------------

// A plain Pokémon (serve_plain_pokemon) with these abilities, each (name, hidden),
// every one described at its own address.
void serve_with_abilities(FakeServer& server, const std::string& name, int id,
                          const std::vector<std::string>& types,
                          const std::vector<std::pair<std::string, bool>>& abilities) {
    // Sets up the record together with its species and the other plain answers. Only the record is
    // replaced at the end, so this call has to come first.
    serve_plain_pokemon(server, name, id, types, id);
    json answer = plain_pokemon_answer(server, name, id, types,
                                       "api/v2/pokemon-species/" + std::to_string(id) + "/");
    answer["abilities"] = json::array();
    for (const auto& [ability, hidden] : abilities) {
        // Without a leading slash, as server.url() takes it; the slash is added where the same
        // path is registered as a route.
        const std::string path = "api/v2/ability/" + ability + "/";
        answer["abilities"].push_back(
            {{"ability", {{"name", ability}, {"url", server.url(path)}}}, {"is_hidden", hidden}});
        answer_json(server, "/" + path,
                    {{"effect_entries", json::array({testing::entry("Efecto.", "es", "effect")})}});
    }
    // The plain answer again, with the abilities.
    answer_json(server, "/api/v2/pokemon/" + name + "/", answer);
}

// The ability lines that a section shows, in order.
QStringList notes_of(const SectionParts& section) {
    QStringList notes;
    // Lines are found by their object name. Ones left over from an earlier page may still exist
    // but hidden, so each is tested for visibility too, against the whole section, so that a
    // hidden body leaves its lines out as well.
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
            // The prefix picks out the chips: the multiplier's label has no such `class`, and an
            // ability line gives none either, so a section can have notes and yet no chips.
            if (label->property("class").toString().startsWith("type-")) {
                chips << label->text();
            }
        }
    }
    return chips;
}

TEST_F(MatchUpTest, LinesUnderTheTypeRowsAndResistancesReplacedAfterwards) {
    // Static changes no type match-up and so gets no line. Lightning Rod does, and its hidden flag
    // is what adds "(Oculta)".
    serve_with_abilities(server(), "pikachu", 25, {"electric"},
                         {{"static", false}, {"lightning-rod", true}});
    serve_with_abilities(server(), "shedinja", 292, {"bug", "ghost"}, {{"wonder-guard", false}});
    answer_type(server(), "ground", {"sandshrew"});
    VelmoraApp& w = make_window();

    search(w, "pikachu");
    EXPECT_EQ(chips_of(parts(w).weaknesses), QStringList{"Tierra"});
    EXPECT_TRUE(notes_of(parts(w).weaknesses).isEmpty());
    EXPECT_EQ(chips_of(parts(w).resistances), QStringList({"Eléctrico", "Volador", "Acero"}));
    EXPECT_EQ(notes_of(parts(w).resistances),
              QStringList{"Con Lightning Rod (Oculta): inmune a Eléctrico"});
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
              QStringList({"Roca", "Fantasma", "Volador", "Fuego", "Siniestro"}));
    EXPECT_TRUE(chips_of(parts(w).resistances).isEmpty());
    EXPECT_EQ(notes_of(parts(w).resistances),
              QStringList{"Con Wonder Guard: solo le hacen daño los tipos de sus debilidades "
                          "(Roca, Fantasma, Volador, Fuego y Siniestro)"});
    EXPECT_FALSE(parts(w).resistances.title->isHidden());

    // Back to the first page, to show that the rows return after having been replaced and that
    // Wonder Guard's line doesn't linger.
    search(w, "pikachu");
    EXPECT_EQ(chips_of(parts(w).resistances), QStringList({"Eléctrico", "Volador", "Acero"}));
    EXPECT_EQ(notes_of(parts(w).resistances),
              QStringList{"Con Lightning Rod (Oculta): inmune a Eléctrico"});
}

TEST_F(MatchUpTest, TypeUselessWithEveryAbilityIsNeitherAskedForNorShown) {
    // Psychic and Ground are its strongest weaknesses; Levitate, its only ability,
    // takes Ground away.
    serve_with_abilities(server(), "probe", 900, {"ghost", "poison"}, {{"levitate", false}});
    answer_type(server(), "psychic", {"abra"});
    // Ground could be answered, so its missing row can only mean that it wasn't asked for.
    answer_type(server(), "ground", {"sandshrew"});
    VelmoraApp& w = make_window();
    search(w, "probe");
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Probe");
    // Psychic alone: Ghost and Dark also hit this pair for x2, but neither moves up into the place
    // that Ground left.
    EXPECT_EQ(type_requests(server().request_targets()), std::vector<std::string>{"psychic"});
    EXPECT_EQ(chips_of(parts(w).counters), QStringList{"Psíquico"});
    EXPECT_TRUE(notes_of(parts(w).counters).isEmpty());
    // The reason for the missing counter is given under the weaknesses. The counters have no line,
    // because the type it would mark isn't there.
    EXPECT_EQ(notes_of(parts(w).weaknesses), QStringList{"Con Levitate: inmune a Tierra"});
}

TEST_F(MatchUpTest, TypeUselessWithSomeAbilitiesIsMarkedAndItsLinksReachedByTab) {
    // Lightning Rod is one of two abilities, so Electric may still do damage. It is therefore
    // asked for and shown, with a line saying when it has no effect.
    serve_with_abilities(server(), "probe", 900, {"water"},
                         {{"swift-swim", false}, {"lightning-rod", true}});
    answer_type(server(), "grass", {"oddish"});
    answer_type(server(), "electric", {"pikachu"});
    VelmoraApp& w = make_window();
    search(w, "probe");
    EXPECT_EQ(type_requests(server().request_targets()),
              (std::vector<std::string>{"electric", "grass"}));
    EXPECT_EQ(chips_of(parts(w).counters), QStringList({"Planta", "Eléctrico"}));
    EXPECT_EQ(notes_of(parts(w).counters), QStringList{"Con Lightning Rod (Oculta): no le afecta"});
    // Tab goes from the search button through "Mi equipo", the head's three buttons and
    // both counters' links to the look button.
    QStringList stops;
    // The focus chain is a ring. The walk ends at the look button, and the check for the search
    // button stops it after one full round if the look button is never met.
    for (QWidget* at = parts(w).search_button->nextInFocusChain();
         at != parts(w).theme_button && at != parts(w).search_button; at = at->nextInFocusChain()) {
        // The chain also holds widgets that take no Tab focus and links kept hidden for a longer
        // row; neither is a stop for the user. Stops that aren't push buttons are passed over
        // without being listed.
        if ((at->focusPolicy() & Qt::TabFocus) != 0 && at->isVisibleTo(&w)) {
            if (auto* link = qobject_cast<QPushButton*>(at)) {
                stops << link->text();
            }
        }
    }
    EXPECT_EQ(stops, QStringList({"Mi equipo", "Añadir al equipo", "Variocolor", "▶ Grito",
                                  "Oddish", "Pikachu"}));
}

// --- Other forms ------------------------------------------------------------------

json variety(const std::string& name, bool is_default) {
    // The url is no real address, so a form has to be opened by its name.
    return {{"is_default", is_default}, {"pokemon", {{"name", name}, {"url", "unused"}}}};
}

struct FormsCase {
    std::string name;
    json varieties;  // null: the species answer has no such member
    // The row's links without the "Formas:" label, the shown form in brackets. Empty means that
    // the row must be hidden.
    QStringList row;
};

class FormsTest : public MatchUpTest, public ::testing::WithParamInterface<FormsCase> {};

TEST_P(FormsTest, RowUnderTheHeadBlockOnlyForSeveralVarieties) {
    // A one-stage chain, to show that the chain is drawn whatever the varieties are.
    const std::string chain = server().url("api/v2/evolution-chain/6/");
    testing::answer_json(
        server(), "/api/v2/evolution-chain/6/",
        {{"chain", testing::chain_node(server(), "charizard", 900, json::array())}});
    // The record's id is 6 but its species is 900. The species request checked at the end must
    // therefore follow the address in the record and not be built from the id.
    serve_plain_pokemon(server(), "charizard", 6, {"fire", "flying"}, 900, chain,
                        GetParam().varieties);
    VelmoraApp& w = make_window();
    search(w, "charizard");
    const QStringList rows = rows_of_row(parts(w).forms);
    if (GetParam().row.isEmpty()) {
        EXPECT_TRUE(rows.isEmpty()) << rows.join('|').toStdString();
    } else {
        EXPECT_EQ(rows, QStringList{"Formas: " + GetParam().row.join(' ')});
    }
    // The Pokédex text comes from the same species answer, so these checks show that unusable
    // varieties cost the page only the forms row and not the text or the evolution chain.
    EXPECT_EQ(parts(w).pokedex_entry_label->text(), "\"Texto.\"");
    EXPECT_FALSE(parts(w).evolution.title->isHidden());
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Charizard");
    // Read from the species answer the search fetches anyway.
    const std::vector<std::string> targets = server().request_targets();
    // Exactly one: a second request for the species made just for the forms would be counted here.
    EXPECT_EQ(std::count(targets.begin(), targets.end(), "/api/v2/pokemon-species/900/"), 1);
}

// A single variety leaves nothing to choose between, so it gets no row. json() is null, and
// json{{"charizard", true}} is an object where a list is expected. The last case has one good
// element beside one with no "pokemon" member, and it too must end without a row and without an
// error.
INSTANTIATE_TEST_SUITE_P(
    Varieties, FormsTest,
    ::testing::Values(
        FormsCase{"OneVariety", json::array({variety("charizard", true)}), {}},
        FormsCase{"Several",
                  json::array({variety("charizard", true), variety("charizard-mega-x", false),
                               variety("charizard-mega-y", false)}),
                  {"[Charizard]", "Charizard-mega-x", "Charizard-mega-y"}},
        FormsCase{"Missing", json(), {}}, FormsCase{"NotAList", json{{"charizard", true}}, {}},
        FormsCase{"ElementWithoutName",
                  json::array({variety("charizard", true), {{"is_default", false}}}),
                  {}}),
    [](const auto& test_case) { return test_case.param.name; });

TEST_F(MatchUpTest, ClickingAFormOpensIt) {
    const json varieties =
        json::array({variety("charizard", true), variety("charizard-mega-x", false)});
    // Both records share species 6 and the same varieties, so either page can draw the same row.
    // 10034 is the mega form's own record id.
    serve_plain_pokemon(server(), "charizard", 6, {"fire", "flying"}, 6, "", varieties);
    serve_plain_pokemon(server(), "charizard-mega-x", 10034, {"fire", "dragon"}, 6, "", varieties);
    VelmoraApp& w = make_window();
    search(w, "charizard");
    const auto links = parts(w).results_widget->findChildren<PageLink*>();
    const auto mega = std::find_if(links.begin(), links.end(), [](PageLink* link) {
        return link->text() == "Charizard-mega-x";
    });
    // Must stop the test here, as the iterator is dereferenced on the next line.
    ASSERT_NE(mega, links.end());
    EXPECT_EQ((*mega)->toolTip(), "Ver Charizard-mega-x");
    QTest::mouseClick(*mega, Qt::LeftButton);
    let_links_open(w);
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Charizard-mega-x");
    // The same two forms in the same order, with the brackets moved: the mark follows the Pokémon
    // on show, not the variety flagged as default.
    EXPECT_EQ(rows_of_row(parts(w).forms), QStringList{"Formas: Charizard [Charizard-mega-x]"});
}

}  // namespace
}  // namespace velmoria
