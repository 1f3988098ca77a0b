// The single-request look-ups: where a Pokémon is caught (grouped place labels with
// their distinct versions in the answer's order), a move's details (defaults only for
// missing members), the first Pokémon of a type, and the names of the resources that a
// page names (a failed one is only missing).
#include "service/encounters.h"
#include "service/flavor_text.h"
#include "service/move_details.h"
#include "service/service_names.h"
#include "service/type_members.h"

#include "case_names.h"
#include "record_printers.h"
#include "sample_answers.h"
#include "service_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmoria {
namespace {

using testing::ServiceTest;

// ---- Encounters ------------------------------------------------------------------

const std::string ENCOUNTERS_PATH = "pokemon/25/encounters";

// Builds one place of an encounters answer as text, ready for array_of(). The addresses keep the
// @API@ marker, which serve() replaces later, so they end up equal to those that
// EncountersTest::version() builds.
std::string encounter(const std::string& area, const std::vector<std::string>& versions) {
    // Starting from an explicit array makes an empty version list come out as [] and not as null,
    // which the look-up refuses.
    json details = json::array();
    for (const auto& version : versions) {
        details.push_back(
            {{"encounter_details", json::array()},
             {"max_chance", 5},
             {"version", {{"name", version}, {"url", "@API@version/" + version + "/"}}}});
    }
    return json{{"location_area", {{"name", area}, {"url", "@API@location-area/1/"}}},
                {"version_details", details}}
        .dump();
}

// Joins JSON texts that are already serialised, without parsing them: a and b give [a,b], and no
// elements give [].
std::string array_of(const std::vector<std::string>& elements) {
    std::string text = "[";
    for (const auto& element : elements) {
        // A length above 1 means that something follows the opening bracket, so the comma is left
        // out before the first element.
        text += (text.size() > 1 ? "," : "") + element;
    }
    return text + "]";
}

class EncountersTest : public ServiceTest {
protected:
    // A version as encounter() lists it.
    static ServiceRef version(const std::string& name) {
        // Has to run inside a test, after the server is up, because the address contains the
        // server's own.
        return {name, api_url("version/" + name + "/")};
    }

    // The answer is stored before the look-up asks for it. The number 25 must match the one in
    // ENCOUNTERS_PATH, or the request would miss the stored answer.
    static std::optional<EncounterMap> fetch_served(const std::string& body, int status = 200) {
        serve(ENCOUNTERS_PATH, body, status);
        return fetch_pokemon_location_data(25);
    }
};

// The forest occurs twice, with red, blue and then yellow, blue, red. The repeated blue and red
// are dropped and yellow is appended, which gives red, blue, yellow; the forest keeps its place
// ahead of the power plant.
TEST_F(EncountersTest, GroupsByPlaceInFirstOccurrenceOrderWithDistinctVersionsInOrder) {
    const auto places = fetch_served(array_of({
        encounter("viridian-forest-area", {"red", "blue"}),
        encounter("power-plant-area", {"yellow"}),
        encounter("viridian-forest-area", {"yellow", "blue", "red"}),
    }));
    EXPECT_EQ(places, (EncounterMap{{"Viridian forest area",
                                     {version("red"), version("blue"), version("yellow")}},
                                    {"Power plant area", {version("yellow")}}}));
    // Yellow belongs to both places, yet its address is listed once across the whole map.
    EXPECT_EQ(version_urls(*places),
              (std::vector<std::string>{api_url("version/red/"), api_url("version/blue/"),
                                        api_url("version/yellow/")}));
    // One request serves the whole look-up, and its path has no slash at the end, unlike those for
    // moves and types.
    EXPECT_EQ(server().request_targets(),
              std::vector<std::string>{"/api/v2/pokemon/25/encounters"});
}

// An optional without a value is unequal to any map, so this also proves that an empty answer
// counts as a success and not as a failure.
TEST_F(EncountersTest, NoPlaceGivesAnEmptyMap) {
    EXPECT_EQ(fetch_served("[]"), EncounterMap{});
}

// The body here is not JSON, so the empty map must come from the status. Without that rule the
// result would be no map at all.
TEST_F(EncountersTest, UnknownPokemonGivesAnEmptyMap) {
    EXPECT_EQ(fetch_served("Not Found", 404), EncounterMap{});
}

// Hyphens become spaces, the first letter is raised and the rest lowered, so SOUTH ends as south.
// The version's identifier is left as it is, hyphens included.
TEST_F(EncountersTest, PlaceLabelsAreDehyphenatedThenCapitalised) {
    EXPECT_EQ(fetch_served(array_of({encounter("kanto-route-2-SOUTH", {"lets-go-pikachu"})})),
              (EncounterMap{{"Kanto route 2 south", {version("lets-go-pikachu")}}}));
}

// Both spellings turn into the label Cerulean cave 1f, so their versions are merged under one key.
TEST_F(EncountersTest, PlacesAreGroupedByTheirLabelNotTheirIdentifier) {
    EXPECT_EQ(fetch_served(array_of({encounter("cerulean-cave-1f", {"red"}),
                                     encounter("cerulean cave 1F", {"blue"})})),
              (EncounterMap{{"Cerulean cave 1f", {version("red"), version("blue")}}}));
}

// A missing version list counts as an empty one. The second a finds its label already present and
// adds nothing, so two places remain out of three elements.
TEST_F(EncountersTest, PlaceWithoutVersionsIsStillListed) {
    EXPECT_EQ(fetch_served(R"([{"location_area": {"name": "a"}, "version_details": []},
                               {"location_area": {"name": "b"}},
                               {"location_area": {"name": "a"}, "version_details": []}])"),
              (EncounterMap{{"A", {}}, {"B", {}}}));
}

// A missing location_area and one without a name share the label Unknown, so red and blue land
// together. Neither version has an address, which gives an empty one.
TEST_F(EncountersTest, PlaceWithoutANameIsFiledUnderUnknown) {
    EXPECT_EQ(fetch_served(R"([{"version_details": [{"version": {"name": "red"}}]},
                               {"location_area": {"url": "x"},
                                "version_details": [{"version": {"name": "blue"}}]}])"),
              (EncounterMap{{"Unknown", {{"red", ""}, {"blue", ""}}}}));
}

// The second detail has no version and the third no name, so both have the empty identifier and
// leave a single entry. The address x of the later one does not show up in it.
TEST_F(EncountersTest, VersionWithoutANameHasAnEmptyIdentifier) {
    EXPECT_EQ(fetch_served(R"([{"location_area": {"name": "a"},
                                "version_details": [{"version": {"name": "red"}},
                                                    {"rarity": 5},
                                                    {"version": {"url": "x"}}]}])"),
              (EncounterMap{{"A", {{"red", ""}, {"", ""}}}}));
}

// With status 500 the body still decides: a readable list gives its places, while plain text gives
// no map. Just the 404 above is answered by its status.
TEST_F(EncountersTest, OnlyA404IsAStatusOfItsOwn) {
    EXPECT_EQ(fetch_served(array_of({encounter("a", {"red"})}), 500),
              (EncounterMap{{"A", {version("red")}}}));
    EXPECT_EQ(fetch_served("Internal Server Error", 500), std::nullopt);
}

// Inherits fetch_served(), so the broken bodies take the same path as the good ones, with status
// 200.
class BrokenEncountersTest : public EncountersTest,
                             public ::testing::WithParamInterface<std::string> {};

// No value is expected here, as opposed to the empty map for a Pokémon without places. The body is
// added to the message to tell the cases apart.
TEST_P(BrokenEncountersTest, GiveNoMap) {
    EXPECT_EQ(fetch_served(GetParam()), std::nullopt) << GetParam();
}

// A missing member is tolerated in the tests above, but one that is present as null or with
// another type spoils the answer. One bad element is enough: the list with a valid place followed
// by "b" gives no map, not a map with one place.
INSTANTIATE_TEST_SUITE_P(
    Answers, BrokenEncountersTest,
    ::testing::Values("", "<html>", "{}", R"({"location_area": {"name": "a"}})", "[1]",
                      R"([{"location_area": {"name": "a"}}, "b"])", R"([{"location_area": null}])",
                      R"([{"location_area": {"name": null}}])", R"([{"location_area": "a"}])",
                      R"([{"location_area": {"name": 7}}])", R"([{"version_details": null}])",
                      R"([{"version_details": {}}])",
                      R"([{"version_details": [{"version": null}]}])",
                      R"([{"version_details": [{"version": {"name": null}}]}])",
                      R"([{"version_details": [null]}])"));

TEST_F(EncountersTest, UnreachableServiceGivesNoMap) {
    // The look-up takes a number and builds its address from this setting, so the setting has to
    // change. SetUp() points it back at the server before the next test.
    POKEAPI_BASE_URL = unreachable_url();
    EXPECT_EQ(fetch_pokemon_location_data(25), std::nullopt);
}

// ---- Move details ----------------------------------------------------------------

const std::string THUNDERBOLT = R"({
  "id": 85, "name": "thunderbolt", "accuracy": 100, "power": 90, "pp": 15,
  "type": {"name": "electric", "url": "@API@type/13/"},
  "damage_class": {"name": "special", "url": "@API@move-damage-class/3/"},
  "flavor_text_entries": [
    {"flavor_text": "A strong electric\nblast.", "language": {"name": "en"},
     "version_group": {"name": "gold-silver"}},
    {"flavor_text": "Un fuerte ataque\neléctrico.", "language": {"name": "es"},
     "version_group": {"name": "x-y"}}
  ]
})";

// The record for the unchanged THUNDERBOLT answer, which the cases below adjust. The line break in
// the Spanish text becomes a space. With no es-419 entry, Latin America takes the text and source
// of Spain, so x-y stands twice; the English entry adds nothing per game.
MoveDetails thunderbolt_details() {
    return MoveDetails{.name = "thunderbolt",
                       .accuracy = 100,
                       .power = 90,
                       .pp = 15,
                       .type = "electric",
                       .damage_class = "special",
                       .description = "Un fuerte ataque eléctrico.",
                       .game_descriptions = {{"x-y", "Un fuerte ataque eléctrico."}},
                       .description_sources = {{.game = "x-y"}, {.game = "x-y"}}};
}

// One variation of the Thunderbolt answer with its effect on the record. Both functions edit their
// argument in place and start from matching baselines, so a case states just what differs.
struct MoveCase {
    std::string label;
    std::function<void(json&)> change;           // applied to Thunderbolt's answer
    std::function<void(MoveDetails&)> expected;  // applied to Thunderbolt's record
};

// Gives GoogleTest the label to show, since the functions in the case have no readable form.
void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.label;
}

// Shared by the plain tests and the two parameterised suites below, so that they serve and fetch
// the move in the same way.
class MoveLookupTest : public ServiceTest {
protected:
    static std::optional<MoveDetails> fetch_served(const std::string& body, int status = 200) {
        serve("move/85/", body, status);
        // This look-up takes a whole address and not a number, so it must name the same path as
        // the line above.
        return fetch_move_details_data(api_url("move/85/"));
    }
};

class MoveDetailsTest : public MoveLookupTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_F(MoveLookupTest, ReadsEveryFieldFromTheMoveAddress) {
    EXPECT_EQ(fetch_served(THUNDERBOLT), thunderbolt_details());
    // The description, names and numbers come from this one answer; the type and damage class
    // addresses in it are not requested.
    EXPECT_EQ(server().request_targets(), std::vector<std::string>{"/api/v2/move/85/"});
}

// Applies a case's change to the answer and its counterpart to the expected record, then compares
// the two. Fields that a case doesn't mention are checked against the baseline too.
TEST_P(MoveDetailsTest, ShapesTheAnswer) {
    // The marker is replaced before parsing, so a change works on real addresses. serve() looks
    // for it again and finds none.
    json answer = json::parse(with_api(THUNDERBOLT));
    GetParam().change(answer);
    MoveDetails expected = thunderbolt_details();
    GetParam().expected(expected);
    EXPECT_EQ(fetch_served(answer.dump()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MoveDetailsTest,
    ::testing::Values(
        MoveCase{"null numbers stay null",
                 [](json& a) { a["power"] = a["accuracy"] = a["pp"] = nullptr; },
                 [](MoveDetails& m) { m.power = m.accuracy = m.pp = std::nullopt; }},
        MoveCase{"missing numbers are null",
                 [](json& a) {
                     a.erase("power");
                     a.erase("accuracy");
                     a.erase("pp");
                 },
                 [](MoveDetails& m) { m.power = m.accuracy = m.pp = std::nullopt; }},
        MoveCase{"null name stays null", [](json& a) { a["name"] = nullptr; },
                 [](MoveDetails& m) { m.name = std::nullopt; }},
        MoveCase{"missing name", [](json& a) { a.erase("name"); },
                 [](MoveDetails& m) { m.name = "???"; }},
        MoveCase{"priority", [](json& a) { a["priority"] = -6; },
                 [](MoveDetails& m) { m.priority = -6; }},
        // Per game, each variant's own text first; an entry of another shape is none.
        MoveCase{
            "descriptions per game",
            [](json& a) {
                // This game has a text for Latin America alone, so that text fills both variants
                // of sun-moon.
                a["flavor_text_entries"].push_back({{"flavor_text", "Descarga\nfuerte."},
                                                    {"language", {{"name", "es-419"}}},
                                                    {"version_group", {{"name", "sun-moon"}}}});
                // The baseline already has a Spanish text for x-y, so here each variant keeps its
                // own. This entry comes after the sun-moon one, which matters for the description
                // without regard to the game.
                a["flavor_text_entries"].push_back({{"flavor_text", "Otro texto."},
                                                    {"language", {{"name", "es-419"}}},
                                                    {"version_group", {{"name", "x-y"}}}});
                // A text that is a number is passed over: sword-shield gets no entry, and the rest
                // of the answer is still read.
                a["flavor_text_entries"].push_back({{"flavor_text", 5},
                                                    {"language", {{"name", "es"}}},
                                                    {"version_group", {{"name", "sword-shield"}}}});
            },
            [](MoveDetails& m) {
                m.game_descriptions = {{"x-y", {"Un fuerte ataque eléctrico.", "Otro texto."}},
                                       {"sun-moon", "Descarga fuerte."}};
                // Without regard to the game, the first text of each variant, with its game.
                m.description = {"Un fuerte ataque eléctrico.", "Descarga fuerte."};
                // The first es-419 text is the one for sun-moon, although x-y has one as well, so
                // the sources name two different games.
                m.description_sources = {{.game = "x-y"}, {.game = "sun-moon"}};
            }},
        MoveCase{"missing type", [](json& a) { a.erase("type"); },
                 [](MoveDetails& m) { m.type = "normal"; }},
        MoveCase{"type without name", [](json& a) { a["type"].erase("name"); },
                 [](MoveDetails& m) { m.type = "normal"; }},
        MoveCase{"missing damage class", [](json& a) { a.erase("damage_class"); },
                 [](MoveDetails& m) { m.damage_class = "???"; }},
        MoveCase{"damage class without name", [](json& a) { a["damage_class"].erase("name"); },
                 [](MoveDetails& m) { m.damage_class = "???"; }},
        MoveCase{"missing entry list", [](json& a) { a.erase("flavor_text_entries"); },
                 [](MoveDetails& m) {
                     // An absent list is no failure. The placeholder text has no source, so both
                     // sources are reset as well.
                     m.description = std::string(NO_DESCRIPTION);
                     m.game_descriptions.clear();
                     m.description_sources = {};
                 }},
        MoveCase{"English entry only", [](json& a) { a["flavor_text_entries"].erase(1); },
                 [](MoveDetails& m) {
                     // Once the Spanish entry at index 1 is gone, English is the last resort for
                     // the description. The list per game stays empty, because English texts are
                     // not put in it.
                     m.description = "A strong electric blast.";
                     m.game_descriptions.clear();
                     const TextSource english{.game = "gold-silver", .english = true};
                     // Both variants fall back to the same English entry, so both sources carry
                     // its game and the English flag.
                     m.description_sources = {english, english};
                 }},
        MoveCase{"a Latin American entry for its variant",
                 [](json& a) {
                     // Without a version group the text can still be the general description, but
                     // it belongs to no game. The expected game_descriptions therefore stay as in
                     // the baseline.
                     a["flavor_text_entries"].push_back({{"flavor_text", "Un ataque\neléctrico."},
                                                         {"language", {{"name", "es-419"}}}});
                 },
                 [](MoveDetails& m) {
                     m.description = {"Un fuerte ataque eléctrico.", "Un ataque eléctrico."};
                     // A source with an empty game tells that the text was found without one;
                     // Spain keeps x-y.
                     m.description_sources.latin_america = {};
                 }},
        MoveCase{"the move's names in each variant",
                 [](json& a) {
                     a["names"] = {{{"name", "Thunderbolt"}, {"language", {{"name", "en"}}}},
                                   {{"name", "Rayo"}, {"language", {{"name", "es"}}}},
                                   {{"name", "Atactrueno"}, {"language", {{"name", "es-419"}}}}};
                 },
                 [](MoveDetails& m) {
                     // The English name is ignored, as both variants have their own.
                     m.local_name = {"Rayo", "Atactrueno"};
                 }},
        MoveCase{"names of another shape give none", [](json& a) { a["names"] = "Rayo"; },
                 [](MoveDetails&) {}},
        // An entry holds the values before its group; a null one did not change there.
        MoveCase{"older values, null ones unchanged",
                 [](json& a) {
                     a["past_values"] = {{{"accuracy", nullptr},
                                          {"power", 95},
                                          {"pp", nullptr},
                                          {"type", nullptr},
                                          {"version_group", {{"name", "x-y"}}}},
                                         {{"accuracy", 70},
                                          {"power", nullptr},
                                          {"pp", 20},
                                          {"type", {{"name", "normal"}}},
                                          {"version_group", {{"name", "gold-silver"}}}}};
                 },
                 [](MoveDetails& m) {
                     // The members run game, accuracy, power, pp, type. A null number is an empty
                     // optional and a null type an empty text, so x-y holds just the power 95. The
                     // order of the answer is kept.
                     m.past_values = {{"x-y", std::nullopt, 95, std::nullopt, ""},
                                      {"gold-silver", 70, std::nullopt, 20, "normal"}};
                 }},
        // What can't be read of an entry did not change; one without a game says nothing.
        MoveCase{"older values of another shape",
                 [](json& a) {
                     // The first three elements are dropped, as they have no usable game: a bare
                     // number, an object without a group and one with a null group. The last has a
                     // game, so it stays, but none of its values can be used: power is text, 1e300
                     // does not fit an int and the type's name is a number.
                     a["past_values"] = {5,
                                         {{"power", 95}},
                                         {{"power", 95}, {"version_group", nullptr}},
                                         {{"power", "95"},
                                          {"accuracy", 1e300},
                                          {"type", {{"name", 13}}},
                                          {"version_group", {{"name", "sun-moon"}}}}};
                 },
                 [](MoveDetails& m) { m.past_values = {{.version_group = "sun-moon"}}; }},
        MoveCase{"older values as no list", [](json& a) { a["past_values"] = "none"; },
                 [](MoveDetails&) {}},
        MoveCase{"nothing but an empty object", [](json& a) { a = json::object(); },
                 [](MoveDetails& m) {
                     // An empty object still gives a record, with the defaults of the single cases
                     // above all at once.
                     m = MoveDetails{.name = "???",
                                     .type = "normal",
                                     .damage_class = "???",
                                     .description = std::string(NO_DESCRIPTION)};
                 }}),
    testing::LabelName());

// The status defaults to 200, so a case that gives just a body is about that body.
struct BrokenMoveCase {
    std::string label;
    std::string body;
    int status = 200;
};

void PrintTo(const BrokenMoveCase& c, std::ostream* out) {
    *out << c.label;
}

class BrokenMoveTest : public MoveLookupTest,
                       public ::testing::WithParamInterface<BrokenMoveCase> {};

// The look-up must give no value at all, in contrast to the record of defaults that an empty
// object gives.
TEST_P(BrokenMoveTest, GivesNoRecord) {
    const BrokenMoveCase& c = GetParam();
    EXPECT_EQ(fetch_served(c.body, c.status), std::nullopt);
}

// Used while the cases are being registered, before any SetUp() has run, so there is no server
// address to put in yet. The @API@ marker stays in the text until serve() replaces it.
json thunderbolt_with(const std::function<void(json&)>& change) {
    json answer = json::parse(THUNDERBOLT);
    change(answer);
    return answer;
}

// Unlike the encounters, a move is refused for its status even when the body could be read. A null
// or text in place of the type fails, although a missing type gives normal. Power as text fails
// here too, whereas the same mistake inside past_values counts as no change.
INSTANTIATE_TEST_SUITE_P(
    Answers, BrokenMoveTest,
    ::testing::Values(
        BrokenMoveCase{"status 404", R"({"detail": "Not found."})", 404},
        BrokenMoveCase{"status 500 with a usable body", THUNDERBOLT, 500},
        BrokenMoveCase{"status 400 with a usable body", THUNDERBOLT, 400},
        BrokenMoveCase{"body not JSON", "<html>"}, BrokenMoveCase{"body an array", "[]"},
        BrokenMoveCase{"null type", thunderbolt_with([](json& a) { a["type"] = nullptr; }).dump()},
        BrokenMoveCase{"null damage class",
                       thunderbolt_with([](json& a) { a["damage_class"] = nullptr; }).dump()},
        BrokenMoveCase{"type as text",
                       thunderbolt_with([](json& a) { a["type"] = "electric"; }).dump()},
        BrokenMoveCase{"power as text",
                       thunderbolt_with([](json& a) { a["power"] = "90"; }).dump()},
        BrokenMoveCase{"malformed entry before the Spanish one",
                       thunderbolt_with([](json& a) {
                           // Index 0 is the English entry, ahead of the Spanish one. Its language
                           // is now text where an object belongs, and that spoils the whole answer
                           // even though a good Spanish entry follows.
                           a["flavor_text_entries"][0]["language"] = "en";
                       }).dump()}),
    testing::LabelName());

TEST_F(MoveLookupTest, UnreachableMoveGivesNoRecord) {
    // The address is passed in whole, so the base address can stay as SetUp() left it.
    EXPECT_EQ(fetch_move_details_data(unreachable_url("move/85/")), std::nullopt);
}

// ---- Type members ----------------------------------------------------------------

std::string type_answer(int members) {
    json pokemon = json::array();
    // Numbered from 1 to match member_names(), which expects the same names with a capital: mon-1
    // becomes Mon-1.
    for (int i = 1; i <= members; ++i) {
        pokemon.push_back(
            {{"pokemon", {{"name", "mon-" + std::to_string(i)}, {"url", "u"}}}, {"slot", 1}});
    }
    return json{{"id", 10}, {"name", "fire"}, {"pokemon", pokemon}}.dump();
}

// The names that fetch_type_data() should give for the first count members of type_answer().
std::vector<std::string> member_names(int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        names.push_back("Mon-" + std::to_string(i));
    }
    return names;
}

class TypeMembersTest : public ServiceTest {};

TEST_F(TypeMembersTest, FewMembersAreAllNamedInAnswerOrder) {
    serve("type/fire/", type_answer(5));
    EXPECT_EQ(fetch_type_data("fire"), member_names(5));
    EXPECT_EQ(server().request_targets(), std::vector<std::string>{"/api/v2/type/fire/"});
}

// The list is cut after twelve of the 300, in the order of the answer: Mon-1 to Mon-12.
TEST_F(TypeMembersTest, ManyMembersGiveTheFirstTwelve) {
    serve("type/fire/", type_answer(300));
    EXPECT_EQ(fetch_type_data("fire"), member_names(12));
}

// The first letter is raised and the rest lowered, so MIME-JR gives Mime-jr. Place labels lose
// their hyphens; these names keep them.
TEST_F(TypeMembersTest, NamesAreCapitalisedWithTheirHyphens) {
    serve("type/psychic/", R"({"pokemon": [{"pokemon": {"name": "mr-mime"}},
                                           {"pokemon": {"name": "MIME-JR"}}]})");
    EXPECT_EQ(fetch_type_data("psychic"), (std::vector<std::string>{"Mr-mime", "Mime-jr"}));
}

TEST_F(TypeMembersTest, MembersPastTheTwelfthAreNotRead) {
    json answer = json::parse(type_answer(13));
    // Index 12 is the thirteenth member. A number there would be unreadable, so a full result
    // shows that reading stops at the twelfth.
    answer["pokemon"][12] = 7;
    serve_json("type/fire/", answer);
    EXPECT_EQ(fetch_type_data("fire"), member_names(12));
}

// A 404 with a readable list still gives its names. Here the body alone decides, unlike the
// look-ups for places and moves.
TEST_F(TypeMembersTest, TheStatusIsNotExamined) {
    serve("type/fire/", type_answer(2), 404);
    EXPECT_EQ(fetch_type_data("fire"), member_names(2));
}

// This look-up has no separate value for failure: a broken body, a member without a usable name
// and a failed connection all end in an empty list.
TEST_F(TypeMembersTest, UnusableAnswersGiveTheEmptyList) {
    for (const std::string body :
         {"", "Not Found", "[]", "{}", R"({"pokemon": null})", R"({"pokemon": [{"slot": 1}]})",
          R"({"pokemon": [{"pokemon": {"url": "u"}}]})",
          R"({"pokemon": [{"pokemon": {"name": 4}}]})"}) {
        // Every round stores its body under the same path, so each fetch has to follow its own
        // serve().
        serve("type/fire/", body);
        EXPECT_TRUE(fetch_type_data("fire").empty()) << body;
    }
    // Comes after the loop, because from here on the look-up no longer reaches the server.
    POKEAPI_BASE_URL = unreachable_url();
    EXPECT_TRUE(fetch_type_data("fire").empty());
}

// ---- Names of items, locations, moves and versions -----------------------------

class NamesTest : public ServiceTest {};

// Six addresses give two entries. The item takes its Spanish name over the English one, and the
// version falls back to English. The empty name list, the 404, the body that isn't JSON and the
// refused connection each cost just their own entry.
TEST_F(NamesTest, EachAddressGivesItsNamesAndAFailureOnlyLeavesOneOut) {
    serve("item/83/", R"({"names": [{"language": {"name": "es"}, "name": "Piedra Trueno"},
                                    {"language": {"name": "en"}, "name": "Thunder Stone"}]})");
    serve("version/1/", R"({"names": [{"language": {"name": "en"}, "name": "Red"}]})");
    serve("location/8/", R"({"names": []})");
    serve("item/84/", "Not Found", 404);
    serve("item/85/", "<html>");
    const std::vector<std::string> urls = {api_url("item/83/"),    api_url("version/1/"),
                                           api_url("location/8/"), api_url("item/84/"),
                                           api_url("item/85/"),    unreachable_url("item/86/")};
    // The book is keyed by the full address that was asked for. One text stands for both variants
    // here, as neither answer has an es-419 name.
    EXPECT_EQ(fetch_names(urls),
              (NameBook{{api_url("item/83/"), "Piedra Trueno"}, {api_url("version/1/"), "Red"}}));
}

// The service's own answers, where the sample of them is at hand.
class SampleNamesTest : public ServiceTest {
protected:
    void SetUp() override {
        // The base comes first, so the server and the addresses are ready before the sample is
        // asked for.
        ServiceTest::SetUp();
        VELMORIA_NEEDS_SAMPLE();
    }
};

TEST_F(SampleNamesTest, ItemsLocationsAndVersionsGiveTheirServiceNames) {
    // An item whose names are Spanish in both variants, a location with English
    // names only, and versions.
    for (const std::string path : {"item/210", "item/83", "location/8", "version/1", "version/3"}) {
        const json answer = testing::sample_answer(path);
        // The sample is looked up without the final slash, but the service address has one, so it
        // is added both here and in the fetch below.
        serve_json(path + "/", answer);
        const NameBook names = fetch_names({api_url(path + "/")});
        // Stops the test if the book is empty, because the next line dereferences its first
        // element.
        ASSERT_EQ(names.size(), 1u) << path;
        const SpanishText& name = names.begin()->second;
        const std::string es = testing::sample_name(answer, "es");
        const std::string es_419 = testing::sample_name(answer, "es-419");
        const std::string en = testing::sample_name(answer, "en");
        // Spain takes es, then es-419, then en. A location with English names only therefore
        // expects the English one in both variants.
        EXPECT_EQ(name.spain, !es.empty() ? es : !es_419.empty() ? es_419 : en) << path;
        // The same chain with the first two swapped: Latin America prefers its own name and falls
        // back to the one for Spain before English.
        EXPECT_EQ(name.latin_america, !es_419.empty() ? es_419 : !es.empty() ? es : en) << path;
    }
}

}  // namespace
}  // namespace velmoria
