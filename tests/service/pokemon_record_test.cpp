// The Pokémon record: the query's normalisation and encoding, the request sequence
// (the Pokémon, then one request per ability), the shaping of stats, level-up moves
// and abilities, the record cache and the "Error data: " line on failures.
#include "service/pokemon_record.h"

#include "case_names.h"
#include "record_printers.h"
#include "service/flavor_text.h"
#include "service_fixture.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace velmoria {
namespace {

using testing::Reply;
using testing::ServiceTest;

// One answer built so that each shaping rule shows. thunderbolt is learned by machine alone; growl
// has two level-up details, 5 in yellow and then 1 in red-blue; nuzzle has its level-up detail
// second, at level 0. pikachu() passes the text through with_api before parsing it, so it must not
// be parsed directly. Changing a move here means changing both the moves and the learnset in
// expected_pikachu().
const std::string PIKACHU_ANSWER = R"({
  "id": 25,
  "name": "pikachu",
  "types": [{"slot": 1, "type": {"name": "electric", "url": "@API@type/13/"}}],
  "sprites": {"back_default": null, "front_default": "http://sprites.test/pokemon/25.png"},
  "stats": [
    {"base_stat": 35, "effort": 0, "stat": {"name": "hp", "url": "@API@stat/1/"}},
    {"base_stat": 55, "effort": 0, "stat": {"name": "attack", "url": "@API@stat/2/"}},
    {"base_stat": 90, "effort": 2, "stat": {"name": "speed", "url": "@API@stat/6/"}}
  ],
  "moves": [
    {"move": {"name": "quick-attack", "url": "@API@move/98/"}, "version_group_details": [
      {"level_learned_at": 5, "move_learn_method": {"name": "level-up"},
       "version_group": {"name": "red-blue"}}]},
    {"move": {"name": "thunderbolt", "url": "@API@move/85/"}, "version_group_details": [
      {"level_learned_at": 0, "move_learn_method": {"name": "machine"},
       "version_group": {"name": "red-blue"}}]},
    {"move": {"name": "growl", "url": "@API@move/45/"}, "version_group_details": [
      {"level_learned_at": 0, "move_learn_method": {"name": "machine"},
       "version_group": {"name": "red-blue"}},
      {"level_learned_at": 5, "move_learn_method": {"name": "level-up"},
       "version_group": {"name": "yellow"}},
      {"level_learned_at": 1, "move_learn_method": {"name": "level-up"},
       "version_group": {"name": "red-blue"}}]},
    {"move": {"name": "thunder-shock", "url": "@API@move/84/"}, "version_group_details": [
      {"level_learned_at": 1, "move_learn_method": {"name": "level-up"},
       "version_group": {"name": "red-blue"}}]},
    {"move": {"name": "nuzzle", "url": "@API@move/609/"}, "version_group_details": [
      {"level_learned_at": 0, "move_learn_method": {"name": "egg"},
       "version_group": {"name": "x-y"}},
      {"level_learned_at": 0, "move_learn_method": {"name": "level-up"},
       "version_group": {"name": "sun-moon"}}]}
  ],
  "abilities": [
    {"ability": {"name": "static", "url": "@API@ability/9/"}, "is_hidden": false, "slot": 1},
    {"ability": {"name": "lightning-rod", "url": "@API@ability/31/"}, "is_hidden": true, "slot": 3}
  ],
  "species": {"name": "pikachu", "url": "@API@pokemon-species/25/"}
})";

// An English effect text wins over a Spanish flavour text.
// A Spanish flavour text wins over an English effect; the names name the ability.
const std::string STATIC_ANSWER = R"({"name": "static",
  "names": [{"name": "Electricidad Estática", "language": {"name": "es"}}],
  "effect_entries": [{"effect": "Contact may\nparalyze.", "language": {"name": "en"}}],
  "flavor_text_entries": [{"flavor_text": "Puede paralizar.", "language": {"name": "es"}}]})";
// Without any effect text the flavour texts are the fallback.
const std::string LIGHTNING_ROD_ANSWER = R"({"name": "lightning-rod", "effect_entries": [],
  "flavor_text_entries": [{"flavor_text": "Atrae movimientos\nde tipo Eléctrico.",
                           "language": {"name": "es"}}]})";

// Targets are compared as full paths, with the /api/v2/ prefix, while serve() and api_url() take
// only the part after it.
const std::string PIKACHU_TARGET = "/api/v2/pokemon/pikachu/";
const std::string STATIC_TARGET = "/api/v2/ability/9/";
const std::string LIGHTNING_ROD_TARGET = "/api/v2/ability/31/";

// Each test starts with an empty CACHE and both of Pikachu's abilities served. The Pokémon itself
// is left out, so a test that doesn't call serve_pikachu() or serve() for it gets a 404 for the
// name.
class PokemonRecordTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // CACHE outlives a single test. A record left by an earlier one would answer the next
        // "pikachu" search without a request, and the checks on request targets would fail.
        CACHE.clear();
        serve("ability/9/", STATIC_ANSWER);
        serve("ability/31/", LIGHTNING_ROD_ANSWER);
    }

    // Parses anew on each call, so a test can erase or change members of its copy without touching
    // what other tests serve.
    static json pikachu() { return json::parse(with_api(PIKACHU_ANSWER)); }
    // The default answer is built at each call, not once. Calling this again replaces the answer
    // on the same path, which is how a test turns a failing service into a working one.
    static void serve_pikachu(const json& answer = pikachu(), int status = 200) {
        serve_json("pokemon/pikachu/", answer, status);
    }

    // The record that the unchanged answer must give: only the name's first letter is raised, and
    // types and stats keep the answer's order. In the learnset each triple is the index of the
    // game, the index of the method and the level, so growl's {1, 0, 5} reads as yellow, level-up,
    // level 5.
    static PokemonInfo expected_pikachu() {
        PokemonInfo info;
        info.name = "Pikachu";
        info.id = 25;
        info.types = {"electric"};
        info.sprite_url = "http://sprites.test/pokemon/25.png";
        info.stats = {{"hp", 35}, {"attack", 55}, {"speed", 90}};
        // Only moves with a level-up detail are listed, by rising level, so thunderbolt is left
        // out and nuzzle leads with 0. growl takes 5 from its first level-up detail, not the lower
        // 1 that comes later. At equal levels the answer's order holds: quick-attack stands before
        // growl.
        info.moves = {{"nuzzle", 0, api_url("move/609/")},
                      {"thunder-shock", 1, api_url("move/84/")},
                      {"quick-attack", 5, api_url("move/98/")},
                      {"growl", 5, api_url("move/45/")}};
        // The line break inside each served text becomes a space. lightning-rod's answer has no
        // names member, so its local name stays empty. The last number is the slot, which goes
        // from 1 to 3 because the answer has no slot 2.
        info.abilities_full = {
            {"static", false, "Puede paralizar.", "Electricidad Estática", 1},
            {"lightning-rod", true, "Atrae movimientos de tipo Eléctrico.", {}, 3}};
        info.species_url = api_url("pokemon-species/25/");
        // Every way each move is learned, the games and methods by first mention.
        info.learnset = {
            .version_groups = {"red-blue", "yellow", "x-y", "sun-moon"},
            .methods = {"level-up", "machine", "egg"},
            .moves = {{"quick-attack", api_url("move/98/"), {{0, 0, 5}}},
                      {"thunderbolt", api_url("move/85/"), {{0, 1, 0}}},
                      {"growl", api_url("move/45/"), {{0, 1, 0}, {1, 0, 5}, {0, 0, 1}}},
                      {"thunder-shock", api_url("move/84/"), {{0, 0, 1}}},
                      {"nuzzle", api_url("move/609/"), {{2, 2, 0}, {3, 0, 0}}}}};
        return info;
    }

    // Runs `fetch` and returns what it wrote to standard output.
    static std::string console_of(const std::function<void()>& fetch) {
        ::testing::internal::CaptureStdout();
        // A failed EXPECT inside the callback also prints to standard output, so its message ends
        // up in the returned text and the caller's console check fails along with it.
        fetch();
        // This call ends the capture. GoogleTest allows one capture of standard output at a time,
        // so calls to console_of must not be nested.
        return ::testing::internal::GetCapturedStdout();
    }
};

// The one diagnostic line of a failed fetch: the prefix, a message, one line end.
void expect_error_line(const std::string& console) {
    EXPECT_TRUE(console.starts_with("Error data: ")) << console;
    // The prefix and the line end make 13 characters, so a longer text means that the message
    // between them is not empty.
    EXPECT_GT(console.size(), std::string("Error data: \n").size()) << console;
    EXPECT_TRUE(console.ends_with("\n")) << console;
    // The first line break must also be the last character, which rules out a second line and a
    // message with a break inside it.
    EXPECT_EQ(console.find('\n'), console.size() - 1) << console;
}

TEST_F(PokemonRecordTest, BuildsTheRecordFromThePokemonAndItsAbilities) {
    serve_pikachu();
    std::shared_ptr<const PokemonInfo> record;
    // The callback returns nothing, so the record comes out through a captured variable while
    // console_of returns the printed text.
    const std::string console = console_of([&] { record = fetch_pokemon_data("pikachu"); });
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(*record, expected_pikachu());
    EXPECT_EQ(server().request_targets(),
              (std::vector<std::string>{PIKACHU_TARGET, STATIC_TARGET, LIGHTNING_ROD_TARGET}));
    EXPECT_EQ(console, "");
    // An ASSERT, because at() on the next line would throw if the key were absent.
    ASSERT_EQ(CACHE.count("pikachu"), 1u);
    // Compares pointers, not contents: the cache must hold the very object that the caller
    // received.
    EXPECT_EQ(CACHE.at("pikachu"), record);
}

// Blanks and tabs around the query are dropped and its letters lowered before anything else, so "
// \tPikaCHU  " and "PIKACHU" share the one cache key "pikachu".
TEST_F(PokemonRecordTest, NormalisesTheQueryBeforeTheCacheAndTheRequest) {
    serve_pikachu();
    const auto record = fetch_pokemon_data(" \tPikaCHU  ");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(server().request_targets().front(), PIKACHU_TARGET);
    EXPECT_EQ(CACHE.size(), 1u);
    EXPECT_EQ(CACHE.count("pikachu"), 1u);
    // An equal pointer shows a cache hit; a second fetch would have built another object.
    EXPECT_EQ(fetch_pokemon_data("PIKACHU"), record);
}

TEST_F(PokemonRecordTest, SearchingTheSameTextAgainMakesNoRequest) {
    serve_pikachu();
    const auto first = fetch_pokemon_data("pikachu");
    // Counted after the first search, so the test holds however many requests that search needs.
    const std::size_t requests = server().requests().size();
    const auto second = fetch_pokemon_data("pikachu");
    EXPECT_EQ(second, first);
    EXPECT_EQ(server().requests().size(), requests);
}

// The cache key is the normalised query, not the id or name in the answer. "pikachu" and "25"
// therefore give two entries with equal contents, and the second search asks for both abilities
// again, since nothing is kept per ability between records.
TEST_F(PokemonRecordTest, NameAndNumberAreFetchedAndCachedSeparately) {
    serve_pikachu();
    serve_json("pokemon/25/", pikachu());
    const auto by_name = fetch_pokemon_data("pikachu");
    const auto by_number = fetch_pokemon_data("25");
    ASSERT_NE(by_name, nullptr);
    ASSERT_NE(by_number, nullptr);
    // The pointers differ while the next check finds the contents equal: two separate fetches of
    // the same Pokémon.
    EXPECT_NE(by_name, by_number);
    EXPECT_EQ(*by_name, *by_number);
    EXPECT_EQ(
        server().request_targets(),
        (std::vector<std::string>{PIKACHU_TARGET, STATIC_TARGET, LIGHTNING_ROD_TARGET,
                                  "/api/v2/pokemon/25/", STATIC_TARGET, LIGHTNING_ROD_TARGET}));
    EXPECT_EQ(CACHE.size(), 2u);
}

class EmptyQueryTest : public PokemonRecordTest,
                       public ::testing::WithParamInterface<std::string> {};

// A query that is empty after trimming stops before the cache and the network. It isn't treated as
// an error, so no console line appears and no entry is made under an empty key.
TEST_P(EmptyQueryTest, GivesNothingWithoutRequest) {
    const std::string console =
        console_of([] { EXPECT_EQ(fetch_pokemon_data(GetParam()), nullptr); });
    EXPECT_TRUE(server().requests().empty());
    EXPECT_EQ(console, "");
    EXPECT_TRUE(CACHE.empty());
}

// Covers the empty text as well as blanks, tabs and both kinds of line end, each of which must
// count as whitespace when trimming.
INSTANTIATE_TEST_SUITE_P(Queries, EmptyQueryTest, ::testing::Values("", " ", "\t \n", "\r\n"));

struct EncodingCase {
    std::string query;
    std::string segment;  // as the server must receive it
};

// GoogleTest finds this overload through the argument's namespace and uses it in its messages.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const EncodingCase& c, std::ostream* out) {
    *out << '"' << c.query << '"';
}

class QueryEncodingTest : public PokemonRecordTest,
                          public ::testing::WithParamInterface<EncodingCase> {};

// Nothing is served, so every request is answered 404: nothing, silently. The name is
// asked for as a Pokémon, then once as a species, both times as one path segment.
TEST_P(QueryEncodingTest, IsSentAsOnePathSegment) {
    const std::string console =
        console_of([] { EXPECT_EQ(fetch_pokemon_data(GetParam().query), nullptr); });
    EXPECT_EQ(server().request_targets(),
              (std::vector<std::string>{"/api/v2/pokemon/" + GetParam().segment + "/",
                                        "/api/v2/pokemon-species/" + GetParam().segment + "/"}));
    EXPECT_EQ(console, "");
}

// Lower-casing comes before encoding, and a percent sign in the query is plain text: "A%2Fb"
// becomes "a%2fb", then "a%252fb". É is lowered to é and sent as its two UTF-8 bytes, %C3%A9. "."
// and ".." are escaped because as bare segments they mean a step in the path, which URL handling
// may remove; "..." has no such meaning and stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Queries, QueryEncodingTest,
    ::testing::Values(EncodingCase{"porygon-z", "porygon-z"},
                      EncodingCase{"mr. mime", "mr.%20mime"}, EncodingCase{"a/b", "a%2Fb"},
                      EncodingCase{"why?x=1", "why%3Fx%3D1"}, EncodingCase{"#25", "%2325"},
                      EncodingCase{"50%", "50%25"}, EncodingCase{"A%2Fb", "a%252fb"},
                      EncodingCase{".", "%2E"}, EncodingCase{"..", "%2E%2E"},
                      EncodingCase{"...", "..."}, EncodingCase{"  FLABÉBÉ ", "flab%C3%A9b%C3%A9"},
                      EncodingCase{"tilde~_", "tilde~_"}));

// A 404 counts as an answer, not a failure, so there is no "Error data: " line. As the miss isn't
// cached either, the second search repeats both requests, which makes four in all.
TEST_F(PokemonRecordTest, UnknownPokemonGivesNothingSilentlyAndIsNotRemembered) {
    serve("pokemon/missingno/", R"({"detail": "Not found."})", 404);
    const std::string console = console_of([] {
        EXPECT_EQ(fetch_pokemon_data("missingno"), nullptr);
        EXPECT_EQ(fetch_pokemon_data("missingno"), nullptr);
    });
    EXPECT_EQ(console, "");
    // Each time the name is also asked for as a species.
    const std::vector<std::string> once = {"/api/v2/pokemon/missingno/",
                                           "/api/v2/pokemon-species/missingno/"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(server().request_targets(), twice);
    EXPECT_TRUE(CACHE.empty());
}

// A species answer listing `varieties` as (name, is_default) pairs.
std::string species_answer(const std::vector<std::pair<std::string, bool>>& varieties) {
    // Started as an explicit array so that an empty list is written as [] and not as null.
    json list = json::array();
    for (const auto& [name, is_default] : varieties) {
        // The url leads to pokemon/0/, yet the tests expect a request for the variety's name, so
        // the fallback must go by the name and not by this url.
        list.push_back({{"is_default", is_default},
                        {"pokemon", {{"name", name}, {"url", "@API@pokemon/0/"}}}});
    }
    return json{{"name", "deoxys"}, {"varieties", list}}.dump();
}

// One run of the fallback: what the species request answers, and which requests must follow. The
// targets leave out ability requests, which the test filters away.
struct SpeciesFallbackCase {
    std::string label;
    int species_status = 200;
    std::string species_body;  // empty: the species is not answered (404)
    bool found = false;        // the default variety's record comes back
    std::vector<std::string> targets;
};

void PrintTo(const SpeciesFallbackCase& c, std::ostream* out) {
    *out << c.label;
}

class SpeciesFallbackTest : public PokemonRecordTest,
                            public ::testing::WithParamInterface<SpeciesFallbackCase> {};

// "deoxys" is never served as a Pokémon, so the first request gets a 404 and leads to the species.
// Its default variety, if there is one, is then fetched as an ordinary Pokémon.
TEST_P(SpeciesFallbackTest, ASpeciesNameFindsItsDefaultVariety) {
    const SpeciesFallbackCase& c = GetParam();
    // The variety's own answer is Pikachu's with another name.
    json variety = pikachu();
    variety["name"] = "deoxys-normal";
    serve_json("pokemon/deoxys-normal/", variety);
    if (!c.species_body.empty()) {
        serve("pokemon-species/deoxys/", c.species_body, c.species_status);
    }
    std::shared_ptr<const PokemonInfo> record;
    // The leading blank and the capital show that the fallback works from the normalised query:
    // all the expected targets say "deoxys".
    console_of([&record] { record = fetch_pokemon_data(" Deoxys"); });
    std::vector<std::string> records;
    for (const std::string& target : server().request_targets()) {
        // Only a found variety leads to ability requests. Dropping them lets every case state just
        // the Pokémon and species targets.
        if (!target.starts_with("/api/v2/ability/")) {
            records.push_back(target);
        }
    }
    EXPECT_EQ(records, c.targets);
    if (c.found) {
        ASSERT_NE(record, nullptr);
        // Only the first letter is raised; the part after the hyphen stays in lower case. The name
        // is the variety's, although the cache key is the query.
        EXPECT_EQ(record->name, "Deoxys-normal");
        // Cached under the query: asking again makes no request.
        server().reset_requests();
        EXPECT_EQ(fetch_pokemon_data("deoxys"), record);
        EXPECT_TRUE(server().requests().empty());
    } else {
        EXPECT_EQ(record, nullptr);
        // A fallback that finds nothing leaves no entry behind, neither for the query nor for the
        // species.
        EXPECT_TRUE(CACHE.empty());
    }
}

const std::string POKEMON_DEOXYS = "/api/v2/pokemon/deoxys/";
const std::string SPECIES_DEOXYS = "/api/v2/pokemon-species/deoxys/";
const std::string POKEMON_DEOXYS_NORMAL = "/api/v2/pokemon/deoxys-normal/";

// DefaultVariety lists a variety that isn't the default first, so taking the first entry would ask
// for deoxys-attack and fail. In DefaultIsTheQueryItself the default is the name that has just
// been answered with 404, so the look-up must stop after two requests and not ask for it again.
// The labels become test names unchanged and must therefore be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Species, SpeciesFallbackTest,
    ::testing::Values(
        SpeciesFallbackCase{"DefaultVariety",
                            200,
                            species_answer({{"deoxys-attack", false}, {"deoxys-normal", true}}),
                            true,
                            {POKEMON_DEOXYS, SPECIES_DEOXYS, POKEMON_DEOXYS_NORMAL}},
        SpeciesFallbackCase{"NoSuchSpecies", 404, "", false, {POKEMON_DEOXYS, SPECIES_DEOXYS}},
        SpeciesFallbackCase{"ServiceError",
                            500,
                            species_answer({{"deoxys-normal", true}}),
                            false,
                            {POKEMON_DEOXYS, SPECIES_DEOXYS}},
        SpeciesFallbackCase{"NoDefault",
                            200,
                            species_answer({{"deoxys-normal", false}}),
                            false,
                            {POKEMON_DEOXYS, SPECIES_DEOXYS}},
        SpeciesFallbackCase{
            "NoVarieties", 200, R"({"name": "deoxys"})", false, {POKEMON_DEOXYS, SPECIES_DEOXYS}},
        SpeciesFallbackCase{"NotJson", 200, "<html>", false, {POKEMON_DEOXYS, SPECIES_DEOXYS}},
        SpeciesFallbackCase{"DefaultIsTheQueryItself",
                            200,
                            species_answer({{"deoxys", true}}),
                            false,
                            {POKEMON_DEOXYS, SPECIES_DEOXYS}}),
    [](const auto& test_case) { return test_case.param.label; });

// Pikachu's answer with `member` written first, before its own members.
std::string pikachu_led_by(const std::string& member) {
    // Cuts the opening brace from the answer and writes a new one before the member, so
    // PIKACHU_ANSWER must begin with that brace. The work is done on text because a json object
    // can hold neither a repeated key nor a malformed member.
    return "{" + member + "," + PIKACHU_ANSWER.substr(1);
}

// With neither change nor body set, Pikachu's answer goes out untouched and only the status
// differs. A body that isn't empty takes precedence, and change is then not called.
struct RecordFailureCase {
    std::string label;
    int status = 200;
    std::function<void(json&)> change;  // applied to the Pikachu answer
    std::string body;                   // used instead of the answer when not empty
};

void PrintTo(const RecordFailureCase& c, std::ostream* out) {
    *out << c.label;
}

class RecordFailureTest : public PokemonRecordTest,
                          public ::testing::WithParamInterface<RecordFailureCase> {};

// Whatever the cause, a failure must look the same from outside: a null record, exactly one
// console line and an empty cache.
TEST_P(RecordFailureTest, GivesNothingAndOneConsoleLine) {
    const RecordFailureCase& c = GetParam();
    if (c.body.empty()) {
        json answer = pikachu();
        // Status cases leave change empty, and calling an empty std::function throws.
        if (c.change) {
            c.change(answer);
        }
        serve_pikachu(answer, c.status);
    } else {
        serve("pokemon/pikachu/", c.body, c.status);
    }
    const std::string console =
        console_of([] { EXPECT_EQ(fetch_pokemon_data("pikachu"), nullptr); });
    expect_error_line(console);
    EXPECT_TRUE(CACHE.empty());
}

// Reading is strict. 25.0 is refused as an id although its fraction is zero, and 4294967321 is
// 2^32 + 25, which would pass for 25 if it were cut to 32 bits. A malformed or oversized value
// fails the record even in a member that nothing reads, since the whole text has to be valid.
// moves[1] is thunderbolt, which never reaches the level-up list, yet its missing details still
// fail the record.
INSTANTIATE_TEST_SUITE_P(
    Answers, RecordFailureTest,
    ::testing::Values(
        RecordFailureCase{"status 500 with a usable body", 500},
        RecordFailureCase{"status 403", 403}, RecordFailureCase{"status 400", 400},
        RecordFailureCase{"body not JSON", 200, nullptr, "<html>Bad gateway</html>"},
        RecordFailureCase{"body an array", 200, nullptr, "[]"},
        RecordFailureCase{"body nested too deep", 200, nullptr, std::string(100000, '[')},
        RecordFailureCase{"name missing", 200, [](json& a) { a.erase("name"); }},
        RecordFailureCase{"id as text", 200, [](json& a) { a["id"] = "25"; }},
        RecordFailureCase{"id as a number with a fraction", 200, [](json& a) { a["id"] = 25.0; }},
        RecordFailureCase{"id beyond int", 200, [](json& a) { a["id"] = 4294967321LL; }},
        RecordFailureCase{"id given twice", 200, nullptr, pikachu_led_by(R"("id": 26)")},
        RecordFailureCase{"malformed member that nothing reads", 200, nullptr,
                          pikachu_led_by(R"("held_items": [1,])")},
        RecordFailureCase{"number too large where nothing reads", 200, nullptr,
                          pikachu_led_by(R"("weight": 1e999)")},
        RecordFailureCase{"type without name", 200,
                          [](json& a) { a["types"][0]["type"].erase("name"); }},
        RecordFailureCase{"sprites missing", 200, [](json& a) { a.erase("sprites"); }},
        RecordFailureCase{"front picture missing", 200,
                          [](json& a) { a["sprites"].erase("front_default"); }},
        RecordFailureCase{"base stat as text", 200,
                          [](json& a) { a["stats"][1]["base_stat"] = "55"; }},
        RecordFailureCase{
            "level as a number with a fraction", 200,
            [](json& a) { a["moves"][0]["version_group_details"][0]["level_learned_at"] = 5.5; }},
        RecordFailureCase{"moves missing", 200, [](json& a) { a.erase("moves"); }},
        RecordFailureCase{
            "level-up detail without level", 200,
            [](json& a) { a["moves"][0]["version_group_details"][0].erase("level_learned_at"); }},
        RecordFailureCase{"move without version group details", 200,
                          [](json& a) { a["moves"][1].erase("version_group_details"); }},
        RecordFailureCase{"is_hidden as text", 200,
                          [](json& a) { a["abilities"][0]["is_hidden"] = "no"; }},
        RecordFailureCase{"ability without url", 200,
                          [](json& a) { a["abilities"][1]["ability"].erase("url"); }},
        RecordFailureCase{"species without url", 200, [](json& a) { a["species"].erase("url"); }}),
    testing::LabelName());

// The status must appear somewhere in the line; the rest of the wording is left free.
TEST_F(PokemonRecordTest, FailureMessageNamesTheStatus) {
    serve_pikachu(pikachu(), 503);
    const std::string console = console_of([] { fetch_pokemon_data("pikachu"); });
    expect_error_line(console);
    EXPECT_NE(console.find("503"), std::string::npos) << console;
}

TEST_F(PokemonRecordTest, UnreachableServiceGivesNothingAndOneConsoleLine) {
    // The address is read when the look-up runs, so changing it here, after SetUp, is enough to
    // send the request elsewhere.
    POKEAPI_BASE_URL = unreachable_url();
    const std::string console =
        console_of([] { EXPECT_EQ(fetch_pokemon_data("pikachu"), nullptr); });
    expect_error_line(console);
    EXPECT_TRUE(CACHE.empty());
}

TEST_F(PokemonRecordTest, FailureIsNotRememberedAndTheNextSearchAsksAgain) {
    serve_pikachu(pikachu(), 500);
    // The returned text is dropped; the capture keeps the expected error line out of the test's
    // own output.
    console_of([] { fetch_pokemon_data("pikachu"); });
    // Replaces the 500 answer on the same path, so the next search succeeds if it really asks
    // again.
    serve_pikachu();
    EXPECT_NE(fetch_pokemon_data("pikachu"), nullptr);
    EXPECT_EQ(server().request_targets().front(), PIKACHU_TARGET);
    // Position 1 is the second search's first request. That holds because a 500, unlike a 404,
    // doesn't lead on to a species request.
    EXPECT_EQ(server().request_targets().at(1), PIKACHU_TARGET);
}

// Fixes the order of reading: the species comes after the abilities, so its absence shows only
// once all three requests have been made. The finished parts are thrown away and nothing is
// cached.
TEST_F(PokemonRecordTest, MissingSpeciesFailsOnlyAfterEveryAbilityRequest) {
    json answer = pikachu();
    answer.erase("species");
    serve_pikachu(answer);
    const std::string console =
        console_of([] { EXPECT_EQ(fetch_pokemon_data("pikachu"), nullptr); });
    expect_error_line(console);
    EXPECT_EQ(server().request_targets(),
              (std::vector<std::string>{PIKACHU_TARGET, STATIC_TARGET, LIGHTNING_ROD_TARGET}));
    EXPECT_TRUE(CACHE.empty());
}

// The counterpart of the species case: stats are read before the abilities, so a broken answer
// ends the look-up after one request.
TEST_F(PokemonRecordTest, MissingStatsFailsBeforeAnyAbilityRequest) {
    json answer = pikachu();
    answer.erase("stats");
    serve_pikachu(answer);
    const std::string console =
        console_of([] { EXPECT_EQ(fetch_pokemon_data("pikachu"), nullptr); });
    expect_error_line(console);
    EXPECT_EQ(server().request_targets(), std::vector<std::string>{PIKACHU_TARGET});
}

// A null picture is a valid answer meaning that there is none. Leaving the member out altogether
// is a failure, as the "front picture missing" case shows.
TEST_F(PokemonRecordTest, NullFrontPictureGivesAnAbsentSpriteUrl) {
    json answer = pikachu();
    answer["sprites"]["front_default"] = nullptr;
    serve_pikachu(answer);
    const auto record = fetch_pokemon_data("pikachu");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->sprite_url, std::nullopt);
}

// The better pictures and the cry are extras: read where the answer has them, and
// never a reason to fail the record, whatever their shape.
TEST_F(PokemonRecordTest, PictureSourcesAndCryAreReadWhereTheAnswerHasThem) {
    // Expected lists follow a set preference: official artwork, then home, and for shiny pictures
    // the plain sprites' front_shiny last. The cry is the latest one, or else the legacy one.
    struct ExtrasCase {
        std::string name;
        json sprites_other;  // null: no member
        // Unlike the two members around it, this one is written into every answer, so null is sent
        // as a null member and not left out.
        json front_shiny;
        json cries;  // null: no member
        std::vector<std::string> artwork;
        std::vector<std::string> shiny;
        std::optional<std::string> cry;
    };
    const json artwork = {{"front_default", "http://a/25.png"},
                          {"front_shiny", "http://a/s25.png"}};
    const json home = {{"front_default", "http://h/25.png"},
                       {"front_shiny", "http://h/s25.png"},
                       {"front_female", nullptr}};
    // In ArtworkAloneAndTheLegacyCry three of the four nested pictures are null, so one artwork
    // address remains, the shiny list is empty and the cry falls back to legacy. Empty texts count
    // as absent. In the cases with other shapes, an array, a number or an object where a text
    // belongs is skipped and the record still comes back.
    const std::vector<ExtrasCase> cases = {
        {"Everything",
         {{"official-artwork", artwork}, {"home", home}},
         "http://s/s25.png",
         {{"latest", "http://c/l25.ogg"}, {"legacy", "http://c/g25.ogg"}},
         {"http://a/25.png", "http://h/25.png"},
         {"http://a/s25.png", "http://h/s25.png", "http://s/s25.png"},
         "http://c/l25.ogg"},
        {"ArtworkAloneAndTheLegacyCry",
         {{"official-artwork", {{"front_default", "http://a/10158.png"}, {"front_shiny", nullptr}}},
          {"home", {{"front_default", nullptr}, {"front_shiny", nullptr}}}},
         nullptr,
         {{"latest", nullptr}, {"legacy", "http://c/g.ogg"}},
         {"http://a/10158.png"},
         {},
         "http://c/g.ogg"},
        {"EmptyTexts",
         {{"official-artwork", {{"front_default", ""}}}},
         "",
         {{"latest", ""}, {"legacy", ""}},
         {},
         {},
         std::nullopt},
        {"OtherShapes", "pictures", 7, json::array({"http://c/l25.ogg"}), {}, {}, std::nullopt},
        {"NestedShapes",
         {{"official-artwork", json::array()}, {"home", {{"front_default", 3}}}},
         json::object(),
         {{"latest", {{"url", "x"}}}},
         {},
         {},
         std::nullopt},
        {"Missing", nullptr, nullptr, nullptr, {}, {}, std::nullopt},
    };
    for (const ExtrasCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole loop. Without clearing here, every case after the first
        // would get the first case's record from the cache.
        CACHE.clear();
        json answer = pikachu();
        if (!c.sprites_other.is_null()) {
            answer["sprites"]["other"] = c.sprites_other;
        }
        answer["sprites"]["front_shiny"] = c.front_shiny;
        if (!c.cries.is_null()) {
            answer["cries"] = c.cries;
        }
        serve_pikachu(answer);
        const auto record = fetch_pokemon_data("pikachu");
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->artwork_urls, c.artwork);
        EXPECT_EQ(record->shiny_picture_urls, c.shiny);
        EXPECT_EQ(record->cry_url, c.cry);
        // The ordinary sprite address is read on its own and must not change with any of these
        // extras.
        EXPECT_EQ(record->sprite_url, expected_pikachu().sprite_url);
    }
}

// A stat met again overwrites the value in place: hp goes from 35 to 40 and stays first, speed
// from 90 to 95 and stays last. The added entries carry no effort or url, which shows that neither
// is required.
TEST_F(PokemonRecordTest, RepeatedStatKeepsItsFirstPositionAndItsLastValue) {
    json answer = pikachu();
    answer["stats"].push_back({{"base_stat", 40}, {"stat", {{"name", "hp"}}}});
    answer["stats"].push_back({{"base_stat", 95}, {"stat", {{"name", "speed"}}}});
    serve_pikachu(answer);
    const auto record = fetch_pokemon_data("pikachu");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->stats, (StatMap{{"hp", 40}, {"attack", 55}, {"speed", 95}}));
}

// Alphabetical order would put electric first, so water in front shows that the types are not
// sorted.
TEST_F(PokemonRecordTest, TypesKeepTheAnswersOrder) {
    json answer = pikachu();
    answer["types"] = json::parse(R"([{"slot": 1, "type": {"name": "water"}},
                                      {"slot": 2, "type": {"name": "electric"}}])");
    serve_pikachu(answer);
    const auto record = fetch_pokemon_data("pikachu");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->types, (std::vector<std::string>{"water", "electric"}));
}

// An empty list is a normal answer and gives an empty field, whereas a missing moves member fails
// the record. With no abilities to ask for, the Pokémon's own request is the only one.
TEST_F(PokemonRecordTest, PokemonWithoutAbilitiesOrMovesMakesOneRequest) {
    json answer = pikachu();
    answer["abilities"] = json::array();
    answer["moves"] = json::array();
    serve_pikachu(answer);
    const auto record = fetch_pokemon_data("pikachu");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->abilities_full.empty());
    EXPECT_TRUE(record->moves.empty());
    EXPECT_EQ(server().request_targets(), std::vector<std::string>{PIKACHU_TARGET});
}

// One slow ability must not spoil the record: its description becomes the fixed text and the next
// ability is still fetched as usual.
TEST_F(PokemonRecordTest, AbilityThatTimesOutGetsTheFixedTextAndTheRecordIsCached) {
    serve_pikachu();
    // Far longer than the ability's own time-out.
    server().answer("/api/v2/ability/9/",
                    Reply{.body = STATIC_ANSWER, .delay = std::chrono::seconds(20)});
    // steady_clock never goes backwards, so a change of the system time can't distort the measured
    // wait.
    const auto start = std::chrono::steady_clock::now();
    const auto record = fetch_pokemon_data("pikachu");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->abilities_full.at(0).description, std::string(ABILITY_INFO_UNAVAILABLE));
    EXPECT_EQ(record->abilities_full.at(1).description, "Atrae movimientos de tipo Eléctrico.");
    // The record is cached with the fixed text in it, so a later search for the same query gets
    // that text again and doesn't retry the ability.
    EXPECT_EQ(CACHE.at("pikachu"), record);
    // The ability's own time-out is 3 seconds, well below the record's 8.
    EXPECT_LT(seconds, 7.0);
}

// Here expected holds a text for Spain and one for Latin America, in that order; a single string
// stands for both. Status comes last so that cases answered with 200 can leave it out.
struct AbilityCase {
    std::string label;
    std::string body;
    SpanishText expected;
    int status = 200;
};

void PrintTo(const AbilityCase& c, std::ostream* out) {
    *out << c.label;
}

class AbilityDescriptionTest : public PokemonRecordTest,
                               public ::testing::WithParamInterface<AbilityCase> {};

// Unlike a failed Pokémon, a failed ability prints nothing. Even the cases with status 500 or a
// body that isn't JSON must leave the console empty, since the fixed text already reports the
// failure.
TEST_P(AbilityDescriptionTest, ChoosesTheExpectedText) {
    serve("ability/7/", GetParam().body, GetParam().status);
    const std::string console = console_of([] {
        EXPECT_EQ(fetch_ability_text(api_url("ability/7/")).description, GetParam().expected);
    });
    EXPECT_EQ(console, "");
}

const std::string ABILITY_UNAVAILABLE(ABILITY_INFO_UNAVAILABLE);

// The order of choice, for each variant: a Spanish effect, a Spanish flavour text, an English
// effect, an English flavour text. At each Spanish step the variant's own text comes first, then
// the other variant's. An empty text counts as absent, and the form feed in "Sabor\fes." becomes a
// space. Lists that are empty or missing give NO_DESCRIPTION, while an entry of the wrong shape
// makes the whole ability unavailable.
INSTANTIATE_TEST_SUITE_P(
    Answers, AbilityDescriptionTest,
    ::testing::Values(
        AbilityCase{"Spanish effect",
                    R"({"effect_entries": [{"effect": "Efecto.", "language": {"name": "es"}}],
                        "flavor_text_entries": [{"flavor_text": "Sabor.", "language": {"name": "es"}}]})",
                    "Efecto."},
        AbilityCase{"Spanish flavour wins over English effect",
                    R"({"effect_entries": [{"effect": "Effect.", "language": {"name": "en"}}],
                        "flavor_text_entries": [{"flavor_text": "Sabor.", "language": {"name": "es"}}]})",
                    "Sabor."},
        AbilityCase{"each variant its own text, else the other's",
                    R"({"effect_entries": [{"effect": "Effect.", "language": {"name": "en"}}],
                        "flavor_text_entries": [
                          {"flavor_text": "Sabor latino.", "language": {"name": "es-419"}},
                          {"flavor_text": "Sabor.", "language": {"name": "es"}}]})",
                    {"Sabor.", "Sabor latino."}},
        AbilityCase{"a Latin American effect serves Spain before any flavour",
                    R"({"effect_entries": [{"effect": "Efecto.", "language": {"name": "es-419"}}],
                        "flavor_text_entries": [{"flavor_text": "Sabor.", "language": {"name": "es"}}]})",
                    "Efecto."},
        AbilityCase{"English effect when nothing is in Spanish",
                    R"({"effect_entries": [{"effect": "Effect.", "language": {"name": "en"}}],
                        "flavor_text_entries": [{"flavor_text": "Flavour.", "language": {"name": "en"}}]})",
                    "Effect."},
        AbilityCase{"empty effects fall back to the Spanish flavour",
                    R"({"effect_entries": [],
                        "flavor_text_entries": [{"flavor_text": "Sabor.", "language": {"name": "en"}},
                                                {"flavor_text": "Sabor\fes.", "language": {"name": "es"}}]})",
                    "Sabor es."},
        AbilityCase{"effects in other languages fall back to the flavour",
                    R"({"effect_entries": [{"effect": "Wirkung.", "language": {"name": "de"}}],
                        "flavor_text_entries": [{"flavor_text": "Flavour.", "language": {"name": "en"}}]})",
                    "Flavour."},
        AbilityCase{"empty Spanish effect falls back to the flavour",
                    R"({"effect_entries": [{"effect": "", "language": {"name": "es"}}],
                        "flavor_text_entries": [{"flavor_text": "Sabor.", "language": {"name": "es"}}]})",
                    "Sabor."},
        AbilityCase{"both lists empty", R"({"effect_entries": [], "flavor_text_entries": []})",
                    std::string(NO_DESCRIPTION)},
        AbilityCase{"both lists missing", R"({"name": "x"})", std::string(NO_DESCRIPTION)},
        AbilityCase{
            "fallback result may itself be a fixed text",
            R"({"effect_entries": [], "flavor_text_entries": [{"language": {"name": "fr"}}]})",
            std::string(DESCRIPTION_UNAVAILABLE)},
        AbilityCase{"status 500",
                    R"({"effect_entries": [{"effect": "E.", "language": {"name": "es"}}]})",
                    ABILITY_UNAVAILABLE, 500},
        AbilityCase{"status 404", R"({"detail": "Not found."})", ABILITY_UNAVAILABLE, 404},
        AbilityCase{"body not JSON", "<html>", ABILITY_UNAVAILABLE},
        AbilityCase{"body not an object", R"(["effect_entries"])", ABILITY_UNAVAILABLE},
        AbilityCase{"malformed effect entry", R"({"effect_entries": [7]})", ABILITY_UNAVAILABLE},
        AbilityCase{"malformed flavour entry after an unusable effect list",
                    R"({"effect_entries": [], "flavor_text_entries": [{"language": "es"}]})",
                    ABILITY_UNAVAILABLE}),
    testing::LabelName());

// Where each variant's description was taken from: the flavour text's game (an effect
// names none), and whether it is English.
TEST(AbilitySourceTest, TheDescriptionKeepsItsGameAndLanguage) {
    // These cases need no server or fixture: select_ability_text works on a parsed document, so
    // each body is handed to it directly.
    struct SourceCase {
        std::string label;
        std::string body;
        TextSources expected;
    };
    const TextSource english_effect{.game = "", .english = true};
    // The sources are listed for Spain, then for Latin America. A default one has no game and
    // isn't English, which fits a Spanish effect as well as a fixed text, so the sources alone
    // can't tell those two apart. An English text serves both variants and therefore appears
    // twice.
    for (const SourceCase& c : std::vector<SourceCase>{
             {"a Spanish flavour text of its game",
              R"({"effect_entries": [{"effect": "Effect.", "language": {"name": "en"}}],
                  "flavor_text_entries": [
                    {"flavor_text": "Sabor.", "language": {"name": "es"},
                     "version_group": {"name": "x-y"}},
                    {"flavor_text": "Sabor latino.", "language": {"name": "es-419"},
                     "version_group": {"name": "sun-moon"}}]})",
              {{.game = "x-y"}, {.game = "sun-moon"}}},
             {"a Spanish effect, of no game",
              R"({"effect_entries": [{"effect": "Efecto.", "language": {"name": "es"}}]})",
              {}},
             {"an English effect",
              R"({"effect_entries": [{"effect": "Effect.", "language": {"name": "en"}}],
                  "flavor_text_entries": [{"flavor_text": "Flavour.", "language": {"name": "en"},
                                           "version_group": {"name": "x-y"}}]})",
              {english_effect, english_effect}},
             {"an English flavour text",
              R"({"flavor_text_entries": [{"flavor_text": "Flavour.", "language": {"name": "en"},
                                           "version_group": {"name": "x-y"}}]})",
              {{.game = "x-y", .english = true}, {.game = "x-y", .english = true}}},
             {"a fixed text", R"({"name": "x"})", {}},
         }) {
        SCOPED_TRACE(c.label);
        // The temporary JsonDocument lives until the comparison has finished, so the root taken
        // from it stays valid while the text is selected.
        EXPECT_EQ(select_ability_text(JsonDocument(c.body).root()).description_sources, c.expected);
    }
}

// A connection that fails ends like a bad status: no exception reaches the caller, the local name
// is empty and the description is the fixed text.
TEST_F(PokemonRecordTest, UnreachableAbilityGetsTheFixedTextAndNoName) {
    EXPECT_EQ(fetch_ability_text(unreachable_url("ability/9/")),
              (AbilityText{{}, std::string(ABILITY_INFO_UNAVAILABLE)}));
}

// Names, unlike descriptions, never fall back to English. Ability 9 has "Static" in English and
// "Estática" for Latin America, and the latter serves both variants.
TEST_F(PokemonRecordTest, AbilityNameIsTheServiceNameOfEachVariant) {
    serve("ability/8/", R"({"names": [
        {"language": {"name": "en"}, "name": "Sand Veil"},
        {"language": {"name": "es"}, "name": "Velo Arena"},
        {"language": {"name": "es-419"}, "name": "Velo de Arena"}]})");
    // Replaces the answer that SetUp serves for this path, so the names of STATIC_ANSWER play no
    // part here.
    serve("ability/9/", R"({"names": [{"language": {"name": "en"}, "name": "Static"},
                                      {"language": {"name": "es-419"}, "name": "Estática"}]})");
    // Nothing usable is left: one name is French, one entry gives its language as a plain text and
    // one is a number. The result is an empty name with NO_DESCRIPTION, not the unavailable text
    // that a malformed effect entry would give.
    serve("ability/10/", R"({"names": [{"language": {"name": "fr"}, "name": "Statik"},
                                       {"language": "es", "name": "Roto"}, 7]})");
    EXPECT_EQ(fetch_ability_text(api_url("ability/8/")).local_name,
              (SpanishText{"Velo Arena", "Velo de Arena"}));
    EXPECT_EQ(fetch_ability_text(api_url("ability/9/")).local_name, "Estática");
    // Entries of another shape say nothing, and fail nothing.
    EXPECT_EQ(fetch_ability_text(api_url("ability/10/")),
              (AbilityText{{}, std::string(NO_DESCRIPTION)}));
}

// No event runs inside a look-up, observed through a callback queued on a real
// application object: the look-up waits in libcurl alone (the window never calls it; its
// loads ask without waiting).
class EventPumpTest : public PokemonRecordTest {
protected:
    // Qt allows one application object per process, so it is made once for the suite and not for
    // each test. The base suite is set up first and, in TearDownTestSuite, taken down last.
    static void SetUpTestSuite() {
        PokemonRecordTest::SetUpTestSuite();
        // QCoreApplication keeps references to argc and argv for its whole life. They are static
        // because locals would be gone as soon as this function returned.
        static int argc = 1;
        static char name[] = "pokemon_record_test";
        static char* argv[] = {name, nullptr};
        app_ = new QCoreApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete app_;
        // Cleared after the delete so that no dangling pointer remains should the suite be set up
        // again in the same process.
        app_ = nullptr;
        PokemonRecordTest::TearDownTestSuite();
    }

private:
    static inline QCoreApplication* app_ = nullptr;
};

// Runs one look-up that goes to the network and one answered from the cache, with an event already
// waiting. Any event loop run inside either of them would deliver it and set the flag.
TEST_F(EventPumpTest, NoEventRunsDuringALookUp) {
    serve_pikachu();
    bool ran = false;
    // A queued call is only posted to the application object and runs when that object's thread
    // handles events, even though the caller is on the same thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&ran] { ran = true; }, Qt::QueuedConnection);
    // Uncached, with its abilities, then cached.
    EXPECT_NE(fetch_pokemon_data("pikachu"), nullptr);
    EXPECT_NE(fetch_pokemon_data("pikachu"), nullptr);
    EXPECT_FALSE(ran);
    // The counter-check: once events are handled the callback does run, so the flag stayed false
    // because nothing handled events and not because the call was never queued. It also delivers
    // the callback while `ran`, captured by reference, still exists.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace velmoria
