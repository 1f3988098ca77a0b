// The species entry (entry text and chain address) and the evolution chain flattened
// depth-first, with the rules that tell how each stage is reached; any fault gives
// the empty result, never a partial one.
#include "evolution.h"

#include "case_names.h"
#include "flavor_text.h"
#include "record_printers.h"
#include "service_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmoria {
namespace {

using testing::ServiceTest;

// The texts carry a line feed (English) and a form feed (Spanish) between two words, and the tests
// expect a plain space in place of either. The order matters too: the case without a Spanish entry
// erases index 1.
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

EvolutionStage stage(std::string name, std::string id, std::string details, int parent = -1) {
    std::string sprite =
        "http://sprites.test/PokeAPI/sprites/master/sprites/pokemon/" + id + ".png";
    // `sprite` has to be complete before this line, since `id` is moved from here.
    return {std::move(name), std::move(id), std::move(details), std::move(sprite), parent};
}

// A chain node in the service's shape.
json node(const std::string& name, int id, json evolution_details = json::array(),
          json evolves_to = json::array()) {
    // The number appears only inside the species address, as in node("pichu", 172), whose address
    // ends in "/172/"; the stage's id has to be read back from there. With the default arguments
    // the node is a stage without details or children.
    return {{"species",
             {{"name", name},
              {"url", "http://x.test/api/v2/pokemon-species/" + std::to_string(id) + "/"}}},
            {"evolution_details", std::move(evolution_details)},
            {"evolves_to", std::move(evolves_to)}};
}

json chain_answer(json root) {
    return {{"id", 1}, {"chain", std::move(root)}};
}

// A chain of `stages` stages, each the only child of the one before; stage n is
// reached at level n.
json linear_chain(int stages) {
    // Built from the last stage back to the root, so that each finished subtree is moved into its
    // parent without recursion. linear_chain(3) starts with "last" (3), wraps it in "stage" 2 with
    // min_level 2, then in "stage" 1 with min_level 1. The last stage itself has no details, and
    // for one stage the loop does not run.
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
    EXPECT_EQ(info.entry_text, "Su código genético es irregular.");
    EXPECT_EQ(info.chain_url, api_url("evolution-chain/67/"));
    // The chain address is only handed back, not followed: the species request is the single one
    // the server saw.
    EXPECT_EQ(server().request_targets(), std::vector<std::string>{"/api/v2/pokemon-species/133/"});
}

// One variation of Eevee's answer and the pair it must give. The last two members have defaults,
// so a case names them only when the status or the whole body is what it tests.
struct SpeciesCase {
    std::string label;
    std::function<void(json&)> change;  // applied to Eevee's species answer
    SpeciesInfo expected;
    int status = 200;
    std::string body;  // used instead of the answer when not empty
};

// GoogleTest finds this overload through the type's namespace and prints the label in its failure
// messages instead of the raw bytes of the struct.
void PrintTo(const SpeciesCase& c, std::ostream* out) {
    *out << c.label;
}

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SpeciesTest : public EvolutionTest, public ::testing::WithParamInterface<SpeciesCase> {};

TEST_P(SpeciesTest, GivesTheExpectedPair) {
    const SpeciesCase& c = GetParam();
    json answer = json::parse(with_api(EEVEE_SPECIES));
    // The status and body cases pass nullptr, and calling an empty std::function would throw.
    if (c.change) {
        c.change(answer);
    }
    serve("pokemon-species/133/", c.body.empty() ? answer.dump() : c.body, c.status);
    // The parameter is const, so the placeholder in the expected address is replaced in a copy. A
    // case without an address skips this and is compared as it stands.
    SpeciesInfo expected = c.expected;
    if (expected.chain_url) {
        expected.chain_url = with_api(*expected.chain_url);
    }
    EXPECT_EQ(fetch_species_info(api_url("pokemon-species/133/")), expected);
}

// Keeps the placeholder because these values are made outside any running fixture; the test puts
// in the server's address when it runs.
const std::string CHAIN_67 = "@API@evolution-chain/67/";
const SpeciesInfo NOTHING{};

// These cases separate what is lost from what is kept. A missing or empty entry list costs only
// the text, and a chain url that is present but null costs only the address. A missing url, or a
// missing or null evolution_chain, empties the whole pair. So does the number 3 placed before the
// entries, although the good Spanish one still follows it. With status 500 the body is Eevee's
// unchanged answer, and the result is empty all the same.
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
                    {"Its genetic code is irregular.", CHAIN_67}},
        SpeciesCase{"no chain member", [](json& a) { a.erase("evolution_chain"); }, NOTHING},
        SpeciesCase{"null chain", [](json& a) { a["evolution_chain"] = nullptr; }, NOTHING},
        SpeciesCase{"chain without url", [](json& a) { a["evolution_chain"].erase("url"); },
                    NOTHING},
        SpeciesCase{"chain url null keeps the entry text",
                    [](json& a) { a["evolution_chain"]["url"] = nullptr; },
                    {"Su código genético es irregular.", std::nullopt}},
        SpeciesCase{
            "malformed entry",
            [](json& a) { a["flavor_text_entries"].insert(a["flavor_text_entries"].begin(), 3); },
            NOTHING},
        SpeciesCase{"status 404", nullptr, NOTHING, 404},
        SpeciesCase{"status 500 with a usable body", nullptr, NOTHING, 500},
        SpeciesCase{"body not JSON", nullptr, NOTHING, 200, "Service Unavailable"},
        SpeciesCase{"body an array", nullptr, NOTHING, 200, "[{}]"}),
    testing::LabelName());

// A failed connection gives the same default value as an unusable answer, so a caller gets no
// exception to handle and cannot tell the two apart.
TEST_F(EvolutionTest, UnreachableSpeciesGivesNothing) {
    EXPECT_EQ(fetch_species_info(unreachable_url("pokemon-species/133/")), SpeciesInfo{});
}

// Beautifly comes before Cascoon because Silcoon's branch is finished first; a walk by levels
// would put Cascoon third. Dustox has parent 3, Cascoon's position in this list, while both
// children of the root have parent 0.
TEST_F(EvolutionTest, BranchedChainIsFlattenedDepthFirst) {
    serve("evolution-chain/135/", WURMPLE_CHAIN);
    EXPECT_EQ(fetch_evolution_chain(api_url("evolution-chain/135/")),
              (std::vector<EvolutionStage>{
                  stage("Wurmple", "265", ""), stage("Silcoon", "266", "Lvl 7", 0),
                  stage("Beautifly", "267", "Lvl 10", 1), stage("Cascoon", "268", "Lvl 7", 0),
                  stage("Dustox", "269", "Lvl 10", 3)}));
    EXPECT_EQ(server().request_targets(), std::vector<std::string>{"/api/v2/evolution-chain/135/"});
}

// Three siblings share parent 0 and keep the order of the array. Their entries also name the
// trigger "use-item", but the item is what the details show.
TEST_F(EvolutionTest, ChildrenFollowInTheOrderOfTheAnswer) {
    const auto stone = [](const char* item) {
        return json::array({{{"item", {{"name", item}}}, {"trigger", {{"name", "use-item"}}}}});
    };
    serve_json("evolution-chain/67/",
               chain_answer(node("eevee", 133, json::array(),
                                 {node("vaporeon", 134, stone("water-stone")),
                                  node("jolteon", 135, stone("thunder-stone")),
                                  node("flareon", 136, stone("fire-stone"))})));
    EXPECT_EQ(fetch_evolution_chain(api_url("evolution-chain/67/")),
              (std::vector<EvolutionStage>{stage("Eevee", "133", ""),
                                           stage("Vaporeon", "134", "Obj: water-stone", 0),
                                           stage("Jolteon", "135", "Obj: thunder-stone", 0),
                                           stage("Flareon", "136", "Obj: fire-stone", 0)}));
}

// Only the first letter is raised: "mr-mime" becomes "Mr-mime", and the part after the hyphen
// stays as it was.
TEST_F(EvolutionTest, SingleStageChainGivesOneStage) {
    serve_json("evolution-chain/1/", chain_answer(node("mr-mime", 122)));
    EXPECT_EQ(fetch_evolution_chain(api_url("evolution-chain/1/")),
              std::vector<EvolutionStage>{stage("Mr-mime", "122", "")});
}

struct DetailsCase {
    std::string label;
    std::string evolution_details;  // JSON array
    std::string expected;
};

void PrintTo(const DetailsCase& c, std::ostream* out) {
    *out << c.label;
}

class DetailsTest : public EvolutionTest, public ::testing::WithParamInterface<DetailsCase> {};

// The entry under test goes on the second stage, as the only child of a root without details.
TEST_P(DetailsTest, TellHowTheStageIsReached) {
    serve_json("evolution-chain/1/",
               chain_answer(node("base", 1, json::array(),
                                 {node("evolved", 2, json::parse(GetParam().evolution_details))})));
    const auto stages = fetch_evolution_chain(api_url("evolution-chain/1/"));
    // ASSERT ends the test here if the chain was refused; the next line would otherwise index past
    // the end of an empty list.
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[1].details, GetParam().expected);
}

// The cases fix the order of precedence: level, item, trigger, then happiness. Zero, null and {}
// count as absent and pass the choice on, so min_level 0 with a moon-stone gives "Obj:
// moon-stone". Happiness shows only when no trigger is named: 220 together with "level-up" gives
// "level-up", without it "Felicidad". Only the first entry is looked at, so [{}, {"min_level":
// 20}] gives no text at all.
INSTANTIATE_TEST_SUITE_P(
    Rules, DetailsTest,
    ::testing::Values(
        DetailsCase{"no entry", "[]", ""},
        DetailsCase{"level", R"([{"min_level": 16, "trigger": {"name": "level-up"}}])", "Lvl 16"},
        DetailsCase{"level wins over item",
                    R"([{"min_level": 16, "item": {"name": "moon-stone"}}])", "Lvl 16"},
        DetailsCase{"level zero gives way to the item",
                    R"([{"min_level": 0, "item": {"name": "moon-stone"}}])", "Obj: moon-stone"},
        DetailsCase{"item wins over trigger",
                    R"([{"min_level": null, "item": {"name": "king-s-rock"},
                         "trigger": {"name": "trade"}}])",
                    "Obj: king-s-rock"},
        DetailsCase{"empty item gives way to the trigger",
                    R"([{"item": {}, "trigger": {"name": "trade"}}])", "trade"},
        DetailsCase{"trigger wins over happiness",
                    R"([{"min_level": null, "item": null, "min_happiness": 220,
                         "trigger": {"name": "level-up"}}])",
                    "level-up"},
        DetailsCase{"happiness without a trigger",
                    R"([{"min_level": null, "item": null, "min_happiness": 220}])", "Felicidad"},
        DetailsCase{"happiness with a null trigger", R"([{"min_happiness": 160, "trigger": null}])",
                    "Felicidad"},
        DetailsCase{"happiness with an empty trigger", R"([{"min_happiness": 160, "trigger": {}}])",
                    "Felicidad"},
        DetailsCase{"nothing that matches",
                    R"([{"min_level": 0, "item": null, "trigger": null, "min_happiness": 0,
                         "gender": 1}])",
                    ""},
        DetailsCase{"only the first entry counts",
                    R"([{"trigger": {"name": "shed"}}, {"min_level": 20}])", "shed"},
        DetailsCase{"an empty first entry hides later ones", R"([{}, {"min_level": 20}])", ""}),
    testing::LabelName());

// Three shapes of address: trailing slashes are ignored however many there are ("1///" gives "1"),
// none is needed ("2"), and a text without a slash is the id as a whole. That id need not be a
// number; it goes into the picture address just the same.
TEST_F(EvolutionTest, IdIsTheLastSegmentOfTheSpeciesAddress) {
    json root = node("bulbasaur", 1);
    root["species"]["url"] = "http://x.test/api/v2/pokemon-species/1///";
    json child = node("ivysaur", 2);
    child["species"]["url"] = "http://x.test/api/v2/pokemon-species/2";
    json grandchild = node("venusaur", 3);
    grandchild["species"]["url"] = "venusaur-form";
    // push_back copies here, so the chain is joined from the bottom up: a grandchild added to
    // `child` after `child` went into the root would be missing from the answer.
    child["evolves_to"].push_back(grandchild);
    root["evolves_to"].push_back(child);
    serve_json("evolution-chain/1/", chain_answer(root));
    EXPECT_EQ(
        fetch_evolution_chain(api_url("evolution-chain/1/")),
        (std::vector<EvolutionStage>{stage("Bulbasaur", "1", ""), stage("Ivysaur", "2", "", 0),
                                     stage("Venusaur", "venusaur-form", "", 1)}));
}

TEST_F(EvolutionTest, PicturesAreUnderTheSpriteHost) {
    // The address is put together when the chain is fetched, so the base has to be set before
    // that. The base ends in a slash and the path adds none of its own.
    SPRITE_BASE_URL = "https://pictures.example/";
    serve_json("evolution-chain/1/", chain_answer(node("pichu", 172)));
    const auto stages = fetch_evolution_chain(api_url("evolution-chain/1/"));
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(stages[0].sprite_url,
              "https://pictures.example/PokeAPI/sprites/master/sprites/pokemon/172.png");
}

struct StatusCase {
    int status;
    std::string body;
    std::size_t stages;
};

// There is no PrintTo or label for StatusCase, unlike the other parameter types here.
class ChainStatusTest : public EvolutionTest, public ::testing::WithParamInterface<StatusCase> {};

// The status is never examined: only whether the body is a usable chain counts.
TEST_P(ChainStatusTest, OnlyTheBodyCounts) {
    serve("evolution-chain/135/", GetParam().body, GetParam().status);
    EXPECT_EQ(fetch_evolution_chain(api_url("evolution-chain/135/")).size(), GetParam().stages);
}

// Each status comes with an unusable and a usable body: 404 gives 0 stages for "Not Found" and all
// 5 for Wurmple's chain. Species answers follow the other rule, where status 500 with a usable
// body gives nothing; code shared by the two fetches has to keep that difference.
INSTANTIATE_TEST_SUITE_P(Statuses, ChainStatusTest,
                         ::testing::Values(StatusCase{404, "Not Found", 0},
                                           StatusCase{500, "<html>", 0},
                                           StatusCase{404, WURMPLE_CHAIN, 5},
                                           StatusCase{500, WURMPLE_CHAIN, 5}));

struct BrokenChainCase {
    std::string label;
    std::function<void(json&)> change;  // applied to Wurmple's chain answer
};

void PrintTo(const BrokenChainCase& c, std::ostream* out) {
    *out << c.label;
}

class BrokenChainTest : public EvolutionTest,
                        public ::testing::WithParamInterface<BrokenChainCase> {};

// Here `change` is called without a check, so a case must supply one, unlike in SpeciesCase.
TEST_P(BrokenChainTest, GivesTheEmptyList) {
    json answer = json::parse(with_api(WURMPLE_CHAIN));
    GetParam().change(answer);
    serve_json("evolution-chain/135/", answer);
    EXPECT_EQ(fetch_evolution_chain(api_url("evolution-chain/135/")),
              std::vector<EvolutionStage>{});
}

// Dustox, reached through Cascoon (index 1) and its only child. It is the last stage in
// depth-first order, so a fault placed here comes after four good stages, and an empty result
// shows that those are dropped too. The path depends on the shape of WURMPLE_CHAIN.
json& last_stage(json& answer) {
    return answer["chain"]["evolves_to"][1]["evolves_to"][0];
}

// These faults differ from the absent values that DetailsTest allows. A null or zero level passes
// the choice on, but a level written as "10" is a wrong type and refuses the chain. Likewise an
// empty evolves_to ends a branch, while a missing one, or an object in its place, is a fault at
// the root and at the third level alike.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenChainTest,
    ::testing::Values(
        BrokenChainCase{"no chain", [](json& a) { a.erase("chain"); }},
        BrokenChainCase{"null chain", [](json& a) { a["chain"] = nullptr; }},
        BrokenChainCase{"root without species", [](json& a) { a["chain"].erase("species"); }},
        BrokenChainCase{"root without evolves_to", [](json& a) { a["chain"].erase("evolves_to"); }},
        BrokenChainCase{"third level without evolves_to",
                        [](json& a) { last_stage(a).erase("evolves_to"); }},
        BrokenChainCase{"third level without evolution_details",
                        [](json& a) { last_stage(a).erase("evolution_details"); }},
        BrokenChainCase{"third level species without name",
                        [](json& a) { last_stage(a)["species"].erase("name"); }},
        BrokenChainCase{"third level species without url",
                        [](json& a) { last_stage(a)["species"].erase("url"); }},
        BrokenChainCase{"evolves_to not an array",
                        [](json& a) { last_stage(a)["evolves_to"] = json::object(); }},
        BrokenChainCase{"matching item without name",
                        [](json& a) {
                            // This item is not empty, so it is chosen, and its missing name is
                            // then a fault; an empty {} would have given way to the trigger.
                            last_stage(a)["evolution_details"][0] = {{"item", {{"id", 80}}}};
                        }},
        BrokenChainCase{"matching trigger without name",
                        [](json& a) {
                            // With neither level nor item in the entry the choice reaches the
                            // trigger, which has content but no name.
                            last_stage(a)["evolution_details"][0] = {{"trigger", {{"id", 1}}}};
                        }},
        BrokenChainCase{"level as text",
                        [](json& a) { last_stage(a)["evolution_details"][0]["min_level"] = "10"; }},
        BrokenChainCase{"first detail not an object",
                        [](json& a) { last_stage(a)["evolution_details"][0] = "level-up"; }}),
    testing::LabelName());

TEST_F(EvolutionTest, UnusableAnswersGiveTheEmptyList) {
    // The bodies go from no text at all to the right member with the wrong type, a chain that is
    // an array. The body is printed on failure because the five share one check.
    for (const std::string body : {"", "not json", "[]", "{}", R"({"chain": []})"}) {
        serve("evolution-chain/1/", body);
        EXPECT_TRUE(fetch_evolution_chain(api_url("evolution-chain/1/")).empty()) << body;
    }
    EXPECT_TRUE(fetch_evolution_chain(unreachable_url("evolution-chain/1/")).empty());
}

// The limit counts stages and is inclusive. Finding "Last" at the end shows that the walk reached
// the deepest node, and index 1 holding "Lvl 2" shows that stage n stands at position n - 1.
TEST_F(EvolutionTest, ChainAsDeepAsTheLimitIsWalkedWhole) {
    serve_json("evolution-chain/1/", linear_chain(MAX_EVOLUTION_DEPTH));
    const auto stages = fetch_evolution_chain(api_url("evolution-chain/1/"));
    ASSERT_EQ(stages.size(), static_cast<std::size_t>(MAX_EVOLUTION_DEPTH));
    EXPECT_EQ(stages.back().name, "Last");
    EXPECT_EQ(stages[1].details, "Lvl 2");
}

// One stage too many refuses the whole chain; the result is not cut off at the limit.
TEST_F(EvolutionTest, ChainDeeperThanTheLimitGivesTheEmptyList) {
    serve_json("evolution-chain/1/", linear_chain(MAX_EVOLUTION_DEPTH + 1));
    EXPECT_TRUE(fetch_evolution_chain(api_url("evolution-chain/1/")).empty());
}

TEST_F(EvolutionTest, HostileNestingGivesTheEmptyListWithoutCrashing) {
    // Each repetition opens two brackets, the node's object and its evolves_to array, and leaves
    // both open. The members are all well formed, so depth is the only thing wrong with the body.
    const std::string level = R"({"species": {"name": "x", "url": "u/1/"}, )"
                              R"("evolution_details": [], "evolves_to": [)";
    // The 100000 repetitions nest 200000 brackets. The body is joined as text, so the test itself
    // never holds a json value of that depth.
    const int depth = 100000;
    std::string body = R"({"chain": )";
    for (int i = 0; i < depth; ++i) {
        body += level;
    }
    body +=
        R"({"species": {"name": "x", "url": "u/1/"}, "evolution_details": [], "evolves_to": []})";
    for (int i = 0; i < depth; ++i) {
        // Closes one level in the reverse order of its opening: the evolves_to array, then its
        // node. The brace after the loop closes the outer object.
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
    // A linear chain of n stages nests 2n + 1 deep: the outer object, two levels for each stage.
    // With an even bound of 100, say, this gives 49 stages and depth 99, which the reader takes,
    // while one stage more gives 101, which it refuses.
    const int stages = static_cast<int>(MAX_JSON_DEPTH) / 2 - 1;
    const JsonDocument answer(linear_chain(stages).dump());
    // shape_evolution_chain() is called directly because fetch_evolution_chain() gives an empty
    // list for either refusal; the exception type tells whether the walk or the reader stopped the
    // chain.
    EXPECT_THROW(shape_evolution_chain(answer.root()), JsonShapeError);
    EXPECT_THROW(JsonDocument(linear_chain(stages + 1).dump()), JsonSyntaxError);
}

}  // namespace
}  // namespace velmoria
