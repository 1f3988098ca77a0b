// Evolution conditions as the page tells them: one phrase per way from the fields the
// service filled, the names of items, locations and moves in the chosen variant, and
// the service's own chains from the sample beside the project, read end to end.
#include "page/evolution_phrases.h"
#include "sample_answers.h"
#include "service/evolution.h"
#include "service/evolution_conditions.h"
#include "service/flavor_text.h"
#include "service/json_reading.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace velmoria {
namespace {

using nlohmann::json;

// Derives the address from the name, so a condition finds its Spanish name exactly when NAMES has
// the key "u/" plus that name.
ServiceRef ref(const std::string& name) {
    return {name, "u/" + name};
}

// Entries with a single text serve both variants; only mimic differs between them. The moon-stone
// and oval-stone used in the cases below are left out, so that their phrases must fall back to the
// identifier, as in "Moon Stone".
const NameBook NAMES = {{"u/metal-coat", "Revest. Metálico"},
                        {"u/thunder-stone", "Piedra Trueno"},
                        {"u/mimic", {"Mimético", "Mimetismo"}},
                        {"u/eterna-forest", "Bosque Vetusto"}};

struct PhraseCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits or underscores.
    std::string name;
    EvolutionCondition condition;
    QString spain;
    QString latin_america;  // empty: as in Spain
};

class ConditionPhraseTest : public ::testing::TestWithParam<PhraseCase> {};

// Runs each case in both variants. An empty latin_america stands for the text of Spain, so a case
// cannot expect an empty phrase in Latin America alone.
TEST_P(ConditionPhraseTest, TellsTheWayInWords) {
    const PhraseCase& c = GetParam();
    EXPECT_EQ(condition_phrase(c.condition, NAMES, SpanishVariant::spain).toStdString(),
              c.spain.toStdString());
    EXPECT_EQ(condition_phrase(c.condition, NAMES, SpanishVariant::latin_america).toStdString(),
              (c.latin_america.isEmpty() ? c.spain : c.latin_america).toStdString());
}

// Fields not set in a case keep their defaults. A level is told with its number, while friendship,
// affection and beauty are only "alta" or "alto" whatever the minimum. A bare level-up says "Subir
// de nivel", but with min_level 16 just "Nivel 16". For relative_physical_stats, 0 is a condition
// of its own, different from unset: it adds "Ataque igual a Defensa". The parts have a fixed
// order, such as party species before party type. An unknown trigger adds no words, yet its level
// is still told.
INSTANTIATE_TEST_SUITE_P(
    Ways, ConditionPhraseTest,
    ::testing::Values(
        PhraseCase{"Level", {.trigger = "level-up", .min_level = 16}, "Nivel 16", {}},
        PhraseCase{
            "Item", {.trigger = "use-item", .item = ref("thunder-stone")}, "Piedra Trueno", {}},
        PhraseCase{"ItemWithoutItsNames",
                   {.trigger = "use-item", .item = ref("moon-stone")},
                   "Moon Stone",
                   {}},
        PhraseCase{"Trade", {.trigger = "trade"}, "Intercambio", {}},
        PhraseCase{"TradeHoldingAnItem",
                   {.trigger = "trade", .held_item = ref("metal-coat")},
                   "Intercambio llevando Revest. Metálico",
                   {}},
        PhraseCase{"TradeForASpecies",
                   {.trigger = "trade", .trade_species = "shelmet"},
                   "Intercambio por Shelmet",
                   {}},
        PhraseCase{"FriendshipByDay",
                   {.trigger = "level-up", .min_happiness = 160, .time_of_day = "day"},
                   "Amistad alta, de día",
                   {}},
        PhraseCase{"FriendshipByNight",
                   {.trigger = "level-up", .min_happiness = 160, .time_of_day = "night"},
                   "Amistad alta, de noche",
                   {}},
        PhraseCase{"AffectionAndAMoveType",
                   {.trigger = "level-up", .min_affection = 2, .known_move_type = "fighting"},
                   "Afecto alto, conociendo un movimiento de tipo Lucha",
                   "Afecto alto, conociendo un movimiento de tipo Pelea"},
        PhraseCase{"KnownMove",
                   {.trigger = "level-up", .known_move = ref("mimic")},
                   "Conociendo Mimético",
                   "Conociendo Mimetismo"},
        PhraseCase{"HeldItemByDay",
                   {.trigger = "level-up", .held_item = ref("oval-stone"), .time_of_day = "day"},
                   "Subir de nivel llevando Oval Stone, de día",
                   {}},
        PhraseCase{
            "PlaceAndRock",
            {.trigger = "level-up", .location = ref("eterna-forest"), .near_special_rock = true},
            "En Bosque Vetusto, cerca de una roca especial",
            {}},
        PhraseCase{"RelativeStats",
                   {.trigger = "level-up", .min_level = 20, .relative_physical_stats = -1},
                   "Nivel 20, Ataque menor que Defensa",
                   {}},
        PhraseCase{"EqualStats",
                   {.trigger = "level-up", .min_level = 20, .relative_physical_stats = 0},
                   "Nivel 20, Ataque igual a Defensa",
                   {}},
        PhraseCase{"GenderRainAndUpsideDown",
                   {.trigger = "level-up",
                    .min_level = 50,
                    .gender = 1,
                    .needs_overworld_rain = true,
                    .turn_upside_down = true},
                   "Nivel 50, solo hembras, con lluvia, con la consola boca abajo",
                   {}},
        PhraseCase{"PartyTypeAndSpecies",
                   {.trigger = "level-up",
                    .min_level = 32,
                    .party_type = "dark",
                    .party_species = "remoraid"},
                   "Nivel 32, con Remoraid en el equipo, con un Pokémon de tipo Siniestro en el "
                   "equipo",
                   {}},
        PhraseCase{"RegionAndBeauty",
                   {.trigger = "level-up", .min_beauty = 170, .region = "hoenn"},
                   "Belleza alta, en la región de Hoenn",
                   {}},
        PhraseCase{"BareLevelUp", {.trigger = "level-up"}, "Subir de nivel", {}},
        PhraseCase{"KnownTrigger",
                   {.trigger = "three-critical-hits"},
                   "Tres golpes críticos en un combate",
                   {}},
        PhraseCase{"UnknownTriggerSaysNothing", {.trigger = "some-new-trigger"}, "", {}},
        PhraseCase{"UnknownTriggerWithALevel",
                   {.trigger = "some-new-trigger", .min_level = 5},
                   "Nivel 5",
                   {}}),
    [](const auto& test_case) { return test_case.param.name; });

// Of four ways two remain: the second level 16 repeats the first, and the unknown trigger has an
// empty phrase, which must not leave a dangling " o ". No ways at all give an empty text.
TEST(ConditionsPhraseTest, DistinctWaysAreJoinedByO) {
    const std::vector<EvolutionCondition> ways = {
        {.trigger = "level-up", .min_level = 16},
        {.trigger = "use-item", .item = ref("thunder-stone")},
        {.trigger = "level-up", .min_level = 16},
        {.trigger = "some-new-trigger"}};
    EXPECT_EQ(conditions_phrase(ways, NAMES, SpanishVariant::spain), "Nivel 16 o Piedra Trueno");
    EXPECT_EQ(conditions_phrase({}, NAMES, SpanishVariant::spain), "");
}

// --- The service's chains, from the sample ---------------------------------------

class SampleChainTest : public ::testing::Test {
protected:
    // In SetUp, so that it comes before the body of every test of this fixture.
    void SetUp() override { VELMORIA_NEEDS_SAMPLE(); }

    // The sample's answer at a service address ("http://host/api/v2/item/83/").
    static json at_address(const std::string& url) {
        const auto at = url.find("/api/v2/");
        return testing::sample_answer(url.substr(at + 8, url.size() - at - 9));
    }

    // Gives a QString so that a name from the sample can be compared directly with a phrase.
    static QString name_in(const json& answer, const std::string& language) {
        return QString::fromStdString(testing::sample_name(answer, language));
    }

    // Each stage's phrase in `variant`, by species, with the names of the items,
    // locations and moves its conditions name read from their own answers.
    static std::map<std::string, QString> phrases(int chain, SpanishVariant variant) {
        // The answer is turned back into text and read again through JsonDocument, because
        // shape_evolution_chain takes that reader's root and not the test's own json type.
        const JsonDocument answer(
            testing::sample_answer("evolution-chain/" + std::to_string(chain)).dump());
        const std::vector<EvolutionStage> stages = shape_evolution_chain(answer.root());
        NameBook names;
        // The names must all be in the book before any phrase is made: a condition whose address
        // is missing there would show its identifier instead of its Spanish name.
        for (const std::string& url : condition_name_urls(stages)) {
            const JsonDocument named(at_address(url).dump());
            names.emplace(url, names_of(named.root()));
        }
        // Keyed by the stage's name as the chain gives it, which is why the tests ask for
        // "Sirfetchd" without an apostrophe.
        std::map<std::string, QString> by_species;
        for (const EvolutionStage& stage : stages) {
            by_species[stage.name] = conditions_phrase(stage.conditions, names, variant);
        }
        return by_species;
    }
};

// Checks that no two branches read the same, then a few of them against names taken from the
// sample.
TEST_F(SampleChainTest, EveryEeveeBranchIsToldApart) {
    const std::map<std::string, QString> eevee = phrases(67, SpanishVariant::spain);
    std::set<QString> distinct;
    for (const auto& [species, phrase] : eevee) {
        // Eevee starts the chain and has no way of its own to tell, so it is left out here and
        // taken off the count below.
        if (species != "Eevee") {
            EXPECT_FALSE(phrase.isEmpty()) << species;
            distinct.insert(phrase);
        }
    }
    // The set drops equal phrases, so its size matches the number of branches only if every phrase
    // is different.
    EXPECT_EQ(distinct.size(), eevee.size() - 1);
    // Full equality: the stone's name has to be the whole phrase, with no second way joined to it.
    EXPECT_EQ(eevee.at("Jolteon"), name_in(testing::sample_answer("item/83"), "es"));
    EXPECT_TRUE(eevee.at("Espeon").contains("de día"));
    EXPECT_TRUE(eevee.at("Umbreon").contains("de noche"));
    // A condition holds a move's type as a plain identifier with no address, so its Spanish name
    // can't come from the book gathered in phrases. This compares the name the phrase uses with
    // the service's own.
    const QString fairy = name_in(testing::sample_answer("type/18"), "es");
    EXPECT_TRUE(eevee.at("Sylveon").contains(fairy)) << eevee.at("Sylveon").toStdString();
}

// The comparisons are of whole phrases, because an entry of another form that slipped in would
// show up as a further way after " o ". A species missing from the chain makes at() throw, which
// fails the test.
TEST_F(SampleChainTest, OtherFormsEntriesAreLeftOut) {
    // Raichu's sun-moon entry is Alolan Raichu's; Golem's is Alolan Golem's.
    EXPECT_EQ(phrases(10, SpanishVariant::spain).at("Raichu"),
              name_in(testing::sample_answer("item/83"), "es"));
    // A trade without an item: nothing may follow the word.
    EXPECT_EQ(phrases(31, SpanishVariant::spain).at("Golem"), "Intercambio");
    // The item's name is read from its own answer, so the expected text follows the sample, while
    // the words around it are fixed.
    EXPECT_EQ(phrases(41, SpanishVariant::spain).at("Steelix"),
              "Intercambio llevando " + name_in(testing::sample_answer("item/210"), "es"));
    // Sirfetch'd comes from Galarian Farfetch'd alone: that entry is its way.
    EXPECT_FALSE(phrases(35, SpanishVariant::spain).at("Sirfetchd").isEmpty());
}

}  // namespace
}  // namespace velmoria
