// The species entry (name, entry text and chain address) and the evolution chain
// flattened depth-first, with the entries that tell how each stage is reached; any
// fault in the chain's own shape gives the empty result, never a partial one, while a
// fault in a stage's conditions only leaves that condition out.
#include "service/evolution.h"

#include "case_names.h"
#include "record_printers.h"
#include "sample_answers.h"
#include "service/flavor_text.h"
#include "service_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace velmoria {
namespace {

using testing::ServiceTest;

// Runs fetch_species_info and fetch_evolution_chain against a test server: a test registers an
// answer under a path, fetches it through api_url and compares the result with a literal one.
// Answers come from the raw strings here, from the builders node, chain_answer and linear_chain,
// or from the sample. The mark @API@ in a raw string is replaced by the server's address, either
// on serving or by with_api when a test parses the text first. Expected chains are flat lists in
// which each stage points to its parent by index. The closing test skips the server and calls the
// shaping function directly, to tell two depth limits apart.
const std::string EEVEE_SPECIES = R"({
  "id": 133, "name": "eevee",
  "evolution_chain": {"url": "@API@evolution-chain/67/"},
  "flavor_text_entries": [
    {"flavor_text": "Its genetic code\nis irregular.", "language": {"name": "en"},
     "version": {"name": "red"}},
    {"flavor_text": "Su código genético\fes irregular.", "language": {"name": "es"},
     "version": {"name": "x"}}
  ]
})";

// Two branches of two stages each.
const std::string WURMPLE_CHAIN = R"({"id": 135, "chain": {
  "species": {"name": "wurmple", "url": "@API@pokemon-species/265/"},
  "evolution_details": [], "is_baby": false,
  "evolves_to": [
    {"species": {"name": "silcoon", "url": "@API@pokemon-species/266/"},
     "evolution_details": [{"min_level": 7, "item": null, "min_happiness": null,
                            "trigger": {"name": "level-up", "url": "@API@evolution-trigger/1/"}}],
     "evolves_to": [
       {"species": {"name": "beautifly", "url": "@API@pokemon-species/267/"},
        "evolution_details": [{"min_level": 10, "trigger": {"name": "level-up"}}],
        "evolves_to": []}]},
    {"species": {"name": "cascoon", "url": "@API@pokemon-species/268/"},
     "evolution_details": [{"min_level": 7, "trigger": {"name": "level-up"}}],
     "evolves_to": [
       {"species": {"name": "dustox", "url": "@API@pokemon-species/269/"},
        "evolution_details": [{"min_level": 10, "trigger": {"name": "level-up"}}],
        "evolves_to": []}]}
  ]}})";

// Builds an expected stage. The parent is an index into the flattened list, not a species id, and
// -1 marks the root. Omitted conditions mean that the stage must have none.
EvolutionStage stage(std::string name, std::string id,
                     std::vector<EvolutionCondition> conditions = {}, int parent = -1) {
    // Put together before the return statement, which moves from `id`; afterwards its contents
    // could no longer be relied on.
    std::string sprite =
        "http://sprites.test/PokeAPI/sprites/master/sprites/pokemon/" + id + ".png";
    return {std::move(name), std::move(id), std::move(conditions), std::move(sprite), parent};
}

// Members not named here keep their defaults, so comparing with this value also proves that no
// other condition was read from the answer.
std::vector<EvolutionCondition> by_level(int level) {
    return {{.trigger = "level-up", .min_level = level}};
}

// The address is empty because the answers compared with this give the item a name but no url.
std::vector<EvolutionCondition> by_item(const std::string& item) {
    return {{.trigger = "use-item", .item = ServiceRef{item, ""}}};
}

// A chain node in the service's shape.
json node(const std::string& name, int id, json evolution_details = json::array(),
          json evolves_to = json::array()) {
    // A braced list becomes a JSON object when each of its elements is a pair that starts with a
    // string; otherwise it becomes an array. Each member here therefore has to stay a pair of its
    // own.
    return {{"species",
             {{"name", name},
              {"url", "http://x.test/api/v2/pokemon-species/" + std::to_string(id) + "/"}}},
            {"evolution_details", std::move(evolution_details)},
            {"evolves_to", std::move(evolves_to)}};
}

// The id is 1 whatever path the answer is served under. The Eevee test serves it as chain 67 and
// still expects the stages, so the two numbers need not agree.
json chain_answer(json root) {
    return {{"id", 1}, {"chain", std::move(root)}};
}

// A chain of `stages` stages, each the only child of the one before; stage n is
// reached at level n.
json linear_chain(int stages) {
    // Built from the deepest stage outwards, so that each finished subtree is moved into its
    // parent. For three stages, "last" with id 3 is wrapped by stage 2 and then by stage 1, which
    // becomes the root. The last stage has no conditions, and with one stage the loop does not
    // run.
    json current = node("last", stages);
    for (int i = stages - 1; i >= 1; --i) {
        json parent = node("stage", i, json::array({{{"min_level", i}}}));
        parent["evolves_to"].push_back(std::move(current));
        current = std::move(parent);
    }
    return chain_answer(std::move(current));
}

class EvolutionTest : public ServiceTest {};

TEST_F(EvolutionTest, SpeciesGivesTheSpanishEntryTextAndTheChainAddress) {
    serve("pokemon-species/133/", EEVEE_SPECIES);
    const SpeciesInfo info = fetch_species_info(api_url("pokemon-species/133/"));
    // The form feed in the answer has become a space, and the Spanish entry wins although the
    // English one is listed first.
    EXPECT_EQ(info.entry_text, "Su código genético es irregular.");
    EXPECT_EQ(info.chain_url, api_url("evolution-chain/67/"));
    // There is a single request: the chain's address is handed back, not followed.
    EXPECT_EQ(server().request_targets(), std::vector<std::string>{"/api/v2/pokemon-species/133/"});
}

TEST_F(EvolutionTest, SpeciesGivesItsNameFormsAndEntryTextInEachVariant) {
    VELMORIA_NEEDS_SAMPLE();
    // Type: Null, whose Spanish name is not its identifier, and Eevee, with forms.
    for (const std::string id : {"772", "133"}) {
        const json answer = testing::sample_answer("pokemon-species/" + id);
        serve_json("pokemon-species/" + id + "/", answer);
        const SpeciesInfo info = fetch_species_info(api_url("pokemon-species/" + id + "/"));
        EXPECT_EQ(info.local_name.spain, testing::sample_name(answer, "es")) << id;
        EXPECT_EQ(info.local_name.latin_america, testing::sample_name(answer, "es-419")) << id;
        std::vector<std::string> varieties;
        std::string default_variety;
        for (const json& variety : answer["varieties"]) {
            varieties.push_back(variety["pokemon"]["name"]);
            if (variety["is_default"]) {
                default_variety = variety["pokemon"]["name"];
            }
        }
        // The names are compared as vectors, so the varieties must keep the order of the answer.
        EXPECT_EQ(info.varieties, varieties) << id;
        EXPECT_EQ(info.default_variety, default_variety) << id;
        // Must end the test when there is no text, because the loop below dereferences the
        // optional.
        ASSERT_TRUE(info.entry_text) << id;
        // Each variant's first entry, in its own words when it has one.
        for (const auto& [language, text] : {std::pair{"es", info.entry_text->spain},
                                             std::pair{"es-419", info.entry_text->latin_america}}) {
            // Found by a plain scan of the answer, apart from the code under test. It stays empty
            // if the language has no entry, so a species added to the list above should have an
            // entry in both languages.
            std::string expected;
            for (const json& entry : answer["flavor_text_entries"]) {
                if (entry["language"]["name"] == language) {
                    expected = entry["flavor_text"];
                    break;
                }
            }
            // Line breaks and form feeds are replaced one for one, and runs of them are not
            // collapsed into a single space.
            std::replace(expected.begin(), expected.end(), '\n', ' ');
            std::replace(expected.begin(), expected.end(), '\f', ' ');
            EXPECT_EQ(text, expected) << id << " " << language;
        }
    }
}

// An empty `change` leaves Eevee's answer as it is, and a `body` replaces that answer altogether,
// so a case needs one of them at most. The chain address in `expected` still holds the
// placeholder, which the test fills in before comparing.
struct SpeciesCase {
    // Also becomes the test's name, with "_" for each character that is not a letter or digit.
    // Labels must still differ after that, as GoogleTest refuses duplicate names within a suite.
    std::string label;
    std::function<void(json&)> change;  // applied to Eevee's species answer
    SpeciesInfo expected;
    int status = 200;
    std::string body;  // used instead of the answer when not empty
};

void PrintTo(const SpeciesCase& c, std::ostream* out) {
    *out << c.label;
}

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one that the fixture already has.
class SpeciesTest : public EvolutionTest, public ::testing::WithParamInterface<SpeciesCase> {};

TEST_P(SpeciesTest, GivesTheExpectedPair) {
    const SpeciesCase& c = GetParam();
    json answer = json::parse(with_api(EEVEE_SPECIES));
    // Calling an empty std::function throws, and the cases about the status or the body pass
    // nullptr here.
    if (c.change) {
        c.change(answer);
    }
    // The 404 and 500 cases have no body of their own, so they send Eevee's complete, usable
    // answer. It is the status alone that makes the species come out empty, unlike the chain,
    // where the status is ignored.
    serve("pokemon-species/133/", c.body.empty() ? answer.dump() : c.body, c.status);
    SpeciesInfo expected = c.expected;
    // Cases that expect no address have nothing to fill in, and dereferencing the empty optional
    // would be undefined.
    if (expected.chain_url) {
        expected.chain_url = with_api(*expected.chain_url);
    }
    SpeciesInfo info = fetch_species_info(api_url("pokemon-species/133/"));
    info.version_entries.clear();  // by version: SpeciesKeepsItsSpanishEntriesByVersion
    EXPECT_EQ(info, expected);
}

const std::string CHAIN_67 = "@API@evolution-chain/67/";
// A default SpeciesInfo, the result when the whole answer is refused: even a readable entry text
// is not kept.
const SpeciesInfo NOTHING{};

// `info` with its entry text taken from `source` in both variants.
SpeciesInfo taken_from(SpeciesInfo info, const TextSource& source) {
    // The source is set twice because the two variants record theirs separately, even when both
    // show the same text.
    info.entry_sources = {source, source};
    return info;
}

// A missing or empty entry list costs just the text, which becomes NO_DESCRIPTION. A missing or
// null evolution_chain, or one without a url member, costs the whole result, while a url that is
// present but null keeps the text. In the malformed case the number 3 is put before two good
// entries, and they do not rescue the answer. Erasing entry 1 removes the Spanish text and leaves
// the English one from "red".
INSTANTIATE_TEST_SUITE_P(
    Answers, SpeciesTest,
    ::testing::Values(
        SpeciesCase{"empty entry list keeps the chain",
                    [](json& a) { a["flavor_text_entries"] = json::array(); },
                    {std::string(NO_DESCRIPTION), CHAIN_67}},
        SpeciesCase{"missing entry list keeps the chain",
                    [](json& a) { a.erase("flavor_text_entries"); },
                    {std::string(NO_DESCRIPTION), CHAIN_67}},
        SpeciesCase{"English entry when there is no Spanish one",
                    [](json& a) { a["flavor_text_entries"].erase(1); },
                    taken_from({"Its genetic code is irregular.", CHAIN_67},
                               {.game = "red", .english = true})},
        SpeciesCase{"no chain member", [](json& a) { a.erase("evolution_chain"); }, NOTHING},
        SpeciesCase{"null chain", [](json& a) { a["evolution_chain"] = nullptr; }, NOTHING},
        SpeciesCase{"chain without url", [](json& a) { a["evolution_chain"].erase("url"); },
                    NOTHING},
        SpeciesCase{"chain url null keeps the entry text",
                    [](json& a) { a["evolution_chain"]["url"] = nullptr; },
                    taken_from({"Su código genético es irregular.", std::nullopt}, {.game = "x"})},
        SpeciesCase{
            "malformed entry",
            [](json& a) { a["flavor_text_entries"].insert(a["flavor_text_entries"].begin(), 3); },
            NOTHING},
        SpeciesCase{"status 404", nullptr, NOTHING, 404},
        SpeciesCase{"status 500 with a usable body", nullptr, NOTHING, 500},
        SpeciesCase{"body not JSON", nullptr, NOTHING, 200, "Service Unavailable"},
        SpeciesCase{"body an array", nullptr, NOTHING, 200, "[{}]"}),
    testing::LabelName());

TEST_F(EvolutionTest, UnreachableSpeciesGivesNothing) {
    // A failed connection gives the same empty value as a refused answer, and no exception reaches
    // the caller.
    EXPECT_EQ(fetch_species_info(unreachable_url("pokemon-species/133/")), SpeciesInfo{});
}

TEST_F(EvolutionTest, BranchedChainIsFlattenedDepthFirst) {
    serve("evolution-chain/135/", WURMPLE_CHAIN);
    // The indices are Wurmple 0, Silcoon 1, Beautifly 2, Cascoon 3 and Dustox 4. Cascoon therefore
    // points back to 0 after the first branch is finished, and Dustox points to 3, not to the
    // entry of the other branch.
    EXPECT_EQ(
        fetch_evolution_chain(api_url("evolution-chain/135/")),
        (std::vector<EvolutionStage>{
            stage("Wurmple", "265"), stage("Silcoon", "266", by_level(7), 0),
            stage("Beautifly", "267", by_level(10), 1), stage("Cascoon", "268", by_level(7), 0),
            stage("Dustox", "269", by_level(10), 3)}));
    EXPECT_EQ(server().request_targets(), std::vector<std::string>{"/api/v2/evolution-chain/135/"});
}

TEST_F(EvolutionTest, ChildrenFollowInTheOrderOfTheAnswer) {
    const auto stone = [](const char* item) {
        return json::array({{{"item", {{"name", item}}}, {"trigger", {{"name", "use-item"}}}}});
    };
    serve_json("evolution-chain/67/",
               chain_answer(node("eevee", 133, json::array(),
                                 {node("vaporeon", 134, stone("water-stone")),
                                  node("jolteon", 135, stone("thunder-stone")),
                                  node("flareon", 136, stone("fire-stone"))})));
    // The three children share parent 0. Sorting them by name would put Flareon first, so this
    // fixes the answer's own order.
    EXPECT_EQ(fetch_evolution_chain(api_url("evolution-chain/67/")),
              (std::vector<EvolutionStage>{stage("Eevee", "133"),
                                           stage("Vaporeon", "134", by_item("water-stone"), 0),
                                           stage("Jolteon", "135", by_item("thunder-stone"), 0),
                                           stage("Flareon", "136", by_item("fire-stone"), 0)}));
}

TEST_F(EvolutionTest, SingleStageChainGivesOneStage) {
    // The hyphenated name shows that just the first letter is raised and the hyphen stays:
    // "mr-mime" becomes "Mr-mime".
    serve_json("evolution-chain/1/", chain_answer(node("mr-mime", 122)));
    EXPECT_EQ(fetch_evolution_chain(api_url("evolution-chain/1/")),
              std::vector<EvolutionStage>{stage("Mr-mime", "122")});
}

struct ConditionsCase {
    std::string label;
    std::string evolution_details;  // JSON array; the evolved stage is number 2, its base 1
    std::vector<EvolutionCondition> expected;
};

void PrintTo(const ConditionsCase& c, std::ostream* out) {
    *out << c.label;
}

class ConditionsTest : public EvolutionTest,
                       public ::testing::WithParamInterface<ConditionsCase> {};

TEST_P(ConditionsTest, AreTheStageOwnEntriesOfTheNewestGame) {
    // The numbers matter to the cases about forms: an entry naming base form 1 or evolved form 2
    // belongs to these stages, while one naming 10109 or 10100 belongs to another form.
    serve_json("evolution-chain/1/",
               chain_answer(node("base", 1, json::array(),
                                 {node("evolved", 2, json::parse(GetParam().evolution_details))})));
    const auto stages = fetch_evolution_chain(api_url("evolution-chain/1/"));
    // Guards the index below, which would be out of range if the chain had been refused.
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[1].conditions, GetParam().expected);
}

// Two zeros are treated differently: a min_level of 0 counts as no condition, while a
// relative_physical_stats of 0 is kept as a value. Other forms are set aside before the newest
// game is chosen: the sun-moon entry for the Alolan form is newer, yet the red-blue entry is the
// one kept. Entries that are not objects, such as null or 7, are skipped and add no blank
// condition.
INSTANTIATE_TEST_SUITE_P(
    Entries, ConditionsTest,
    ::testing::Values(
        ConditionsCase{"no entry", "[]", {}},
        ConditionsCase{"every field the service fills is read",
                       R"([{"trigger": {"name": "trade"}, "min_level": 0, "min_happiness": 160,
                            "min_affection": 2, "min_beauty": 170, "gender": 1,
                            "relative_physical_stats": 0, "time_of_day": "night",
                            "held_item": {"name": "metal-coat", "url": "http://x.test/item/210/"},
                            "known_move": {"name": "mimic", "url": "http://x.test/move/102/"},
                            "known_move_type": {"name": "fairy"}, "party_type": {"name": "dark"},
                            "party_species": {"name": "remoraid"},
                            "trade_species": {"name": "shelmet"}, "region": {"name": "alola"},
                            "location": {"name": "mt-coronet", "url": "http://x.test/location/10/"},
                            "near_special_rock": true, "needs_overworld_rain": true,
                            "turn_upside_down": true, "needs_multiplayer": false,
                            "min_steps": 1000, "min_damage_taken": 49, "min_move_count": 20,
                            "used_move": {"name": "psyshield-bash"}}])",
                       {{.trigger = "trade",
                         .min_happiness = 160,
                         .min_affection = 2,
                         .min_beauty = 170,
                         .min_damage_taken = 49,
                         .min_move_count = 20,
                         .min_steps = 1000,
                         .gender = 1,
                         .relative_physical_stats = 0,
                         .held_item = ServiceRef{"metal-coat", "http://x.test/item/210/"},
                         .known_move = ServiceRef{"mimic", "http://x.test/move/102/"},
                         .used_move = ServiceRef{"psyshield-bash", ""},
                         .location = ServiceRef{"mt-coronet", "http://x.test/location/10/"},
                         .known_move_type = "fairy",
                         .party_type = "dark",
                         .party_species = "remoraid",
                         .trade_species = "shelmet",
                         .region = "alola",
                         .time_of_day = "night",
                         .near_special_rock = true,
                         .needs_overworld_rain = true,
                         .turn_upside_down = true}}},
        ConditionsCase{"only the newest game's entries, in the answer's order",
                       R"([{"min_level": 20, "version_group": {"name": "red-blue"}},
                           {"item": {"name": "ice-stone"}, "version_group": {"name": "sword-shield"}},
                           {"min_level": 30, "version_group": {"name": "x-y"}},
                           {"min_level": 40, "version_group": {"name": "sword-shield"}}])",
                       {{.item = ServiceRef{"ice-stone", ""}}, {.min_level = 40}}},
        ConditionsCase{"the Japanese games, numbered last, are the oldest",
                       R"([{"min_level": 20, "version_group": {"name": "red-blue"}},
                           {"min_level": 30, "version_group": {"name": "blue-japan"}}])",
                       {{.min_level = 20}}},
        ConditionsCase{"a game newer than every known one",
                       R"([{"min_level": 20, "version_group": {"name": "scarlet-violet"}},
                           {"min_level": 30, "version_group": {"name": "a-future-game"}}])",
                       {{.min_level = 30}}},
        ConditionsCase{
            "another evolved form's entry is left out",
            R"([{"item": {"name": "thunder-stone"}, "version_group": {"name": "red-blue"},
                            "evolved_form": {"name": "evolved", "url": "http://x.test/pokemon/2/"}},
                           {"item": {"name": "thunder-stone"}, "region": {"name": "alola"},
                            "version_group": {"name": "sun-moon"},
                            "evolved_form": {"name": "evolved-alola",
                                             "url": "http://x.test/pokemon/10100/"}}])",
            {{.item = ServiceRef{"thunder-stone", ""}}}},
        ConditionsCase{"another base form's entry is left out",
                       R"([{"min_level": 25, "version_group": {"name": "red-blue"},
                            "base_form": {"name": "base", "url": "http://x.test/pokemon/1/"}},
                           {"min_level": 25, "trigger": {"name": "level-up"},
                            "version_group": {"name": "sun-moon"},
                            "base_form": {"name": "base-alola", "url": "http://x.test/pokemon/10109/"}}])",
                       {{.min_level = 25}}},
        ConditionsCase{"another base form's entries when they are the only ones",
                       R"([{"trigger": {"name": "three-critical-hits"},
                            "base_form": {"name": "base-galar", "url": "http://x.test/pokemon/10166/"}}])",
                       {{.trigger = "three-critical-hits"}}},
        ConditionsCase{"a field of another shape is left out, the rest read",
                       R"([{"min_level": "10", "item": {"id": 80}, "trigger": {"url": "x"},
                            "held_item": "metal-coat", "gender": 1.5, "time_of_day": 3,
                            "near_special_rock": "yes", "min_happiness": 220},
                           "level-up", null, 7])",
                       {{.min_happiness = 220}}}),
    testing::LabelName());

TEST_F(EvolutionTest, ConditionsOfAnotherShapeNeverFailTheChain) {
    for (const std::string details : {R"({"min_level": 16})", R"("level-up")", "null", "7"}) {
        json answer = chain_answer(node("base", 1, json::array(), {node("evolved", 2)}));
        // Replaces the whole list by an object, a string, null or a number. The stage must survive
        // with no conditions, since just the members that give the chain its shape can make it
        // fail.
        answer["chain"]["evolves_to"][0]["evolution_details"] = json::parse(details);
        serve_json("evolution-chain/1/", answer);
        EXPECT_EQ(fetch_evolution_chain(api_url("evolution-chain/1/")),
                  (std::vector<EvolutionStage>{stage("Base", "1"), stage("Evolved", "2", {}, 0)}))
            << details;
    }
    json answer = chain_answer(node("base", 1, json::array(), {node("evolved", 2)}));
    // A missing list is forgiven as well, whereas a missing evolves_to refuses the whole chain.
    answer["chain"]["evolves_to"][0].erase("evolution_details");
    serve_json("evolution-chain/1/", answer);
    EXPECT_EQ(fetch_evolution_chain(api_url("evolution-chain/1/")).size(), 2u);
}

TEST_F(EvolutionTest, ARepeatedMemberOfTheConditionsIsLeftOutNotTheChain) {
    // Written by hand: a JSON library would keep only one of the repeated members.
    serve("evolution-chain/1/", R"({"chain": {
        "species": {"name": "base", "url": "u/1/"}, "evolution_details": [], "evolves_to": [
          {"species": {"name": "one", "url": "u/2/"}, "evolves_to": [],
           "evolution_details": [{"min_level": 16, "min_level": 18, "min_happiness": 160}]},
          {"species": {"name": "two", "url": "u/3/"}, "evolves_to": [],
           "evolution_details": [{"min_level": 16}], "evolution_details": []}]}})");
    const auto stages = fetch_evolution_chain(api_url("evolution-chain/1/"));
    ASSERT_EQ(stages.size(), 3u);
    // Neither 16 nor 18 is taken for the repeated min_level, while the min_happiness beside it is
    // still read.
    EXPECT_EQ(stages[1].conditions, std::vector<EvolutionCondition>{{.min_happiness = 160}});
    // Here the list itself is repeated, so the usable min_level of 16 in the first copy is not
    // taken either.
    EXPECT_TRUE(stages[2].conditions.empty());
}

// Covers three endings: slashes at the end are ignored, so ".../1///" gives "1"; an address
// without a final slash gives "2"; and text without any slash is the id as a whole, which shows
// that an id need not be a number.
TEST_F(EvolutionTest, IdIsTheLastSegmentOfTheSpeciesAddress) {
    json root = node("bulbasaur", 1);
    root["species"]["url"] = "http://x.test/api/v2/pokemon-species/1///";
    json child = node("ivysaur", 2);
    child["species"]["url"] = "http://x.test/api/v2/pokemon-species/2";
    json grandchild = node("venusaur", 3);
    grandchild["species"]["url"] = "venusaur-form";
    // push_back copies its argument here, so the tree must be filled from the bottom up. A
    // grandchild added to `child` after the next line would not reach `root`.
    child["evolves_to"].push_back(grandchild);
    root["evolves_to"].push_back(child);
    serve_json("evolution-chain/1/", chain_answer(root));
    EXPECT_EQ(fetch_evolution_chain(api_url("evolution-chain/1/")),
              (std::vector<EvolutionStage>{stage("Bulbasaur", "1"), stage("Ivysaur", "2", {}, 0),
                                           stage("Venusaur", "venusaur-form", {}, 1)}));
}

TEST_F(EvolutionTest, PicturesAreUnderTheSpriteHost) {
    // Set before the fetch, because the address is composed while the stages are built. The slash
    // at the end of this base must not be doubled in the result.
    SPRITE_BASE_URL = "https://pictures.example/";
    serve_json("evolution-chain/1/", chain_answer(node("pichu", 172)));
    const auto stages = fetch_evolution_chain(api_url("evolution-chain/1/"));
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(stages[0].sprite_url,
              "https://pictures.example/PokeAPI/sprites/master/sprites/pokemon/172.png");
}

struct ChainStatusCase {
    int status;
    std::string body;
    // Either 0 for a refused body or 5 for the whole Wurmple chain.
    std::size_t stages;
};

class ChainStatusTest : public EvolutionTest,
                        public ::testing::WithParamInterface<ChainStatusCase> {};

// The status is never examined: only whether the body is a usable chain counts.
TEST_P(ChainStatusTest, OnlyTheBodyCounts) {
    serve("evolution-chain/135/", GetParam().body, GetParam().status);
    EXPECT_EQ(fetch_evolution_chain(api_url("evolution-chain/135/")).size(), GetParam().stages);
}

// The same two statuses appear with an unusable body and with a good one, so a difference in the
// result can come from the body alone.
INSTANTIATE_TEST_SUITE_P(Statuses, ChainStatusTest,
                         ::testing::Values(ChainStatusCase{404, "Not Found", 0},
                                           ChainStatusCase{500, "<html>", 0},
                                           ChainStatusCase{404, WURMPLE_CHAIN, 5},
                                           ChainStatusCase{500, WURMPLE_CHAIN, 5}));

struct BrokenChainCase {
    std::string label;
    std::function<void(json&)> change;  // applied to Wurmple's chain answer
};

void PrintTo(const BrokenChainCase& c, std::ostream* out) {
    *out << c.label;
}

class BrokenChainTest : public EvolutionTest,
                        public ::testing::WithParamInterface<BrokenChainCase> {};

TEST_P(BrokenChainTest, GivesTheEmptyList) {
    json answer = json::parse(with_api(WURMPLE_CHAIN));
    // Called without a check for an empty function, so each case has to supply a change.
    GetParam().change(answer);
    serve_json("evolution-chain/135/", answer);
    EXPECT_EQ(fetch_evolution_chain(api_url("evolution-chain/135/")),
              std::vector<EvolutionStage>{});
}

// Gives Dustox, the child of the second branch, by reference, so that a case edits the answer in
// place. The non-const [] would silently add a missing member as null, so the path must match the
// shape of WURMPLE_CHAIN.
json& last_stage(json& answer) {
    return answer["chain"]["evolves_to"][1]["evolves_to"][0];
}

// The faults on the third level sit in the last stage of the depth-first order, after four good
// ones, and so prove that stages already gathered are dropped too. An empty object for evolves_to
// is a fault and is not read as "no children".
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenChainTest,
    ::testing::Values(
        BrokenChainCase{"no chain", [](json& a) { a.erase("chain"); }},
        BrokenChainCase{"null chain", [](json& a) { a["chain"] = nullptr; }},
        BrokenChainCase{"root without species", [](json& a) { a["chain"].erase("species"); }},
        BrokenChainCase{"root without evolves_to", [](json& a) { a["chain"].erase("evolves_to"); }},
        BrokenChainCase{"third level without evolves_to",
                        [](json& a) { last_stage(a).erase("evolves_to"); }},
        BrokenChainCase{"third level species without name",
                        [](json& a) { last_stage(a)["species"].erase("name"); }},
        BrokenChainCase{"third level species without url",
                        [](json& a) { last_stage(a)["species"].erase("url"); }},
        BrokenChainCase{"evolves_to not an array",
                        [](json& a) { last_stage(a)["evolves_to"] = json::object(); }}),
    testing::LabelName());

TEST_F(EvolutionTest, UnusableAnswersGiveTheEmptyList) {
    // These go from no text at all, through text that is not JSON, to valid JSON of the wrong
    // shape; the last one has a chain that is an array where an object is needed.
    for (const std::string body : {"", "not json", "[]", "{}", R"({"chain": []})"}) {
        serve("evolution-chain/1/", body);
        EXPECT_TRUE(fetch_evolution_chain(api_url("evolution-chain/1/")).empty()) << body;
    }
    EXPECT_TRUE(fetch_evolution_chain(unreachable_url("evolution-chain/1/")).empty());
}

TEST_F(EvolutionTest, ChainAsDeepAsTheLimitIsWalkedWhole) {
    // The limit counts stages, root included, so a chain of exactly this length must pass.
    serve_json("evolution-chain/1/", linear_chain(MAX_EVOLUTION_DEPTH));
    const auto stages = fetch_evolution_chain(api_url("evolution-chain/1/"));
    ASSERT_EQ(stages.size(), static_cast<std::size_t>(MAX_EVOLUTION_DEPTH));
    EXPECT_EQ(stages.back().name, "Last");
    // Index 1 holds stage 2, hence level 2. This relies on a limit of at least 3, since with 2
    // that stage would be the last one, which has no conditions.
    EXPECT_EQ(stages[1].conditions, std::vector<EvolutionCondition>{{.min_level = 2}});
}

TEST_F(EvolutionTest, ChainDeeperThanTheLimitGivesTheEmptyList) {
    // One stage more than the limit loses the whole chain; it is not cut off at the limit.
    serve_json("evolution-chain/1/", linear_chain(MAX_EVOLUTION_DEPTH + 1));
    EXPECT_TRUE(fetch_evolution_chain(api_url("evolution-chain/1/")).empty());
}

TEST_F(EvolutionTest, HostileNestingGivesTheEmptyListWithoutCrashing) {
    // Joined as text because dumping a json value nested this deeply would recurse in the test
    // itself. Each copy leaves an object and an array open, to be closed in reverse order by a
    // matching "]}" further down.
    const std::string level = R"({"species": {"name": "x", "url": "u/1/"}, )"
                              R"("evolution_details": [], "evolves_to": [)";
    const int depth = 100000;
    std::string body = R"({"chain": )";
    for (int i = 0; i < depth; ++i) {
        body += level;
    }
    // The innermost stage is complete, so the body is well-formed JSON and the refusal comes from
    // its depth, not from a syntax slip.
    body +=
        R"({"species": {"name": "x", "url": "u/1/"}, "evolution_details": [], "evolves_to": []})";
    for (int i = 0; i < depth; ++i) {
        body += "]}";
    }
    body += "}";
    serve("evolution-chain/1/", body);
    EXPECT_TRUE(fetch_evolution_chain(api_url("evolution-chain/1/")).empty());
}

// Each stage nests two levels deeper (the node, its evolves_to), so the reader's own
// bound lets chains through that are twice as deep as the walk's: the walk's bound must
// hold by itself.
TEST(EvolutionShapingTest, DeepestChainTheReaderAllowsIsRefusedByTheWalk) {
    // The answer object adds one level and each stage two, so n stages nest 2n + 1 deep. Were the
    // limit 64, this would give 31 stages nesting 63 deep, which fit, while 32 stages would nest
    // 65 deep and not fit.
    const int stages = static_cast<int>(MAX_JSON_DEPTH) / 2 - 1;
    // Constructed outside any EXPECT_THROW, so the test also fails if the reader itself refuses
    // this depth.
    const JsonDocument answer(linear_chain(stages).dump());
    // The type of the exception tells which bound acted: JsonShapeError comes from the walk,
    // JsonSyntaxError from the reader. Through fetch_evolution_chain both would look like the same
    // empty list.
    EXPECT_THROW(shape_evolution_chain(answer.root()), JsonShapeError);
    EXPECT_THROW(JsonDocument(linear_chain(stages + 1).dump()), JsonSyntaxError);
}

}  // namespace
}  // namespace velmoria
