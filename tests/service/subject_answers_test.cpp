// The answers of the move, ability and type pages read: the Pokémon and moves they list,
// with a broken entry left out and the rest kept, a list that can't be read absent
// without failing the answer, and a bad shape of what the page needs failing it.
#include "service/subject_answers.h"

#include "sample_answers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace velmoria {
namespace {

using json = nlohmann::json;

json named_ref(const std::string& name, const std::string& url) {
    return {{"name", name}, {"url", url}};
}

json ability_holder(const std::string& name, int id, bool hidden) {
    return {{"is_hidden", hidden},
            {"pokemon", named_ref(name, "/api/v2/pokemon/" + std::to_string(id) + "/")},
            {"slot", hidden ? 3 : 1}};
}

json static_answer() {
    return {{"name", "static"},
            {"names", json::array({{{"name", "Elec. Estática"}, {"language", {{"name", "es"}}}}})},
            {"effect_entries", json::array()},
            {"flavor_text_entries", json::array({{{"flavor_text", "Puede paralizar al contacto."},
                                                  {"language", {{"name", "es"}}},
                                                  {"version_group", {{"name", "x-y"}}}}})},
            {"pokemon", json::array({ability_holder("pikachu", 25, false),
                                     ability_holder("pichu", 172, true)})}};
}

std::optional<HttpResponse> served_answer(const json& body, long status = 200) {
    return HttpResponse{status, body.dump()};
}

TEST(SubjectAnswersTest, AnAbilityGivesItsNameDescriptionAndHolders) {
    const std::optional<AbilityAnswer> ability = ability_answer_in(served_answer(static_answer()));
    ASSERT_TRUE(ability.has_value());
    EXPECT_EQ(ability->identifier, "static");
    EXPECT_EQ(ability->text.local_name.spain, "Elec. Estática");
    EXPECT_EQ(ability->text.description.spain, "Puede paralizar al contacto.");
    EXPECT_EQ(ability->text.description_sources.spain.game, "x-y");
    EXPECT_EQ(ability->holders,
              (std::vector<ListedPokemon>{{"pikachu", 25, false}, {"pichu", 172, true}}));
}

// Each broken entry of a list is left out, the others kept in order.
TEST(SubjectAnswersTest, ABrokenEntryIsLeftOutAndTheRestKept) {
    const std::vector<std::pair<std::string, json>> broken = {
        {"no pokemon object", {{"is_hidden", false}}},
        {"no name", {{"pokemon", {{"url", "/api/v2/pokemon/7/"}}}}},
        {"name of another kind", {{"pokemon", {{"name", 7}, {"url", "/api/v2/pokemon/7/"}}}}},
        {"address without a number", {{"pokemon", named_ref("squirtle", "/api/v2/pokemon/x/")}}},
        {"is_hidden of another kind",
         {{"is_hidden", "no"}, {"pokemon", named_ref("squirtle", "/api/v2/pokemon/7/")}}},
        {"not an object", json("squirtle")},
    };
    for (const auto& [why, entry] : broken) {
        json answer = static_answer();
        answer["pokemon"].insert(answer["pokemon"].begin() + 1, entry);
        const std::optional<AbilityAnswer> ability = ability_answer_in(served_answer(answer));
        ASSERT_TRUE(ability.has_value()) << why;
        ASSERT_TRUE(ability->holders.has_value()) << why;
        EXPECT_EQ(*ability->holders,
                  (std::vector<ListedPokemon>{{"pikachu", 25, false}, {"pichu", 172, true}}))
            << why;
    }
}

// A list that can't be read is absent; the rest of the answer still reads.
TEST(SubjectAnswersTest, AListThatCantBeReadIsAbsentAndTheAnswerKept) {
    for (const json& list : {json(), json("none"), json::object()}) {
        json ability = static_answer();
        ability["pokemon"] = list;
        const std::optional<AbilityAnswer> read = ability_answer_in(served_answer(ability));
        ASSERT_TRUE(read.has_value()) << list;
        EXPECT_FALSE(read->holders.has_value()) << list;
        EXPECT_EQ(read->text.local_name.spain, "Elec. Estática");
    }
    const json type = {{"name", "steel"}, {"names", json::array()}, {"moves", 3}};
    const std::optional<TypeAnswer> read = type_answer_in(served_answer(type));
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->members.has_value());
    EXPECT_FALSE(read->moves.has_value());
}

TEST(SubjectAnswersTest, ATypeGivesItsPokemonAndMoves) {
    const json answer = {
        {"name", "steel"},
        {"names", json::array({{{"name", "Acero"}, {"language", {{"name", "es"}}}}})},
        {"pokemon",
         json::array({{{"pokemon", named_ref("magnemite", "/api/v2/pokemon/81/")}, {"slot", 2}},
                      {{"slot", 1}}})},
        {"moves", json::array({named_ref("iron-tail", "/api/v2/move/231/"), json(5),
                               named_ref("steel-wing", "/api/v2/move/211/")})}};
    const std::optional<TypeAnswer> type = type_answer_in(served_answer(answer));
    ASSERT_TRUE(type.has_value());
    EXPECT_EQ(type->local_name.spain, "Acero");
    EXPECT_EQ(type->members, (std::vector<ListedPokemon>{{"magnemite", 81, false}}));
    EXPECT_EQ(type->moves, (std::vector<ServiceRef>{{"iron-tail", "/api/v2/move/231/"},
                                                    {"steel-wing", "/api/v2/move/211/"}}));
}

// What the page can't do without: its absence fails the reading, which the lenient forms
// turn into no answer; so do a failed status and a body that is no JSON.
TEST(SubjectAnswersTest, ABadShapeThrowsAndTheLenientFormsGiveNothing) {
    json nameless = static_answer();
    nameless.erase("name");
    const JsonDocument document(nameless.dump());
    EXPECT_THROW(shape_ability_answer(document.root()), JsonShapeError);
    EXPECT_FALSE(ability_answer_in(served_answer(nameless)).has_value());
    EXPECT_FALSE(type_answer_in(served_answer(json{{"name", 13}})).has_value());
    // A move whose type is null is malformed (shape_move_details).
    EXPECT_FALSE(move_answer_in(served_answer(json{{"name", "x"}, {"type", nullptr}})).has_value());
    EXPECT_FALSE(ability_answer_in(served_answer(static_answer(), 500)).has_value());
    EXPECT_FALSE(ability_answer_in(HttpResponse{200, "{"}).has_value());
    EXPECT_FALSE(move_answer_in(std::nullopt).has_value());
}

// Thunderbolt's answer in the sample: every Pokémon that learns it, by name and number.
TEST(SubjectAnswersTest, TheSamplesMoveListsEveryLearner) {
    VELMORIA_NEEDS_SAMPLE();
    const json sample = testing::sample_answer("move/85");
    const std::optional<MoveAnswer> move = move_answer_in(served_answer(sample));
    ASSERT_TRUE(move.has_value());
    ASSERT_TRUE(move->learners.has_value());
    ASSERT_EQ(move->learners->size(), sample["learned_by_pokemon"].size());
    EXPECT_EQ(move->details.power, sample["power"].get<int>());
    const auto pikachu =
        std::find_if(move->learners->begin(), move->learners->end(),
                     [](const ListedPokemon& p) { return p.identifier == "pikachu"; });
    ASSERT_NE(pikachu, move->learners->end());
    EXPECT_EQ(pikachu->number, 25);
}

}  // namespace
}  // namespace velmoria
