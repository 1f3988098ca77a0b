// An ability's and a type's pages from the sample's answers: what an ability changes in
// match-ups in each era, its Pokémon with their hidden abilities marked, a type's rows
// against the damage relations the sample gives for the game's generation, and its lists.
#include "page/subject_page.h"

#include "sample_records.h"
#include "service/past_generations.h"
#include "service/subject_answers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace velmoria {
namespace subject_match_up_tests {

using nlohmann::json;
using testing::sample_answer;
using testing::sample_text;

// Built on the first call and shared after that. The expected texts below depend on these entries:
// "Rojo / Azul", "Rayo", "Trueno" and "Levitación" are read from here. The ability "static" is
// absent, which the test of names taken from the answer needs.
const NamesTable& names_table() {
    static const NamesTable table(std::vector<TableName>{
        {NameKind::species, 25, "pikachu", "Pikachu", "Pikachu", "Pikachu"},
        {NameKind::move, 85, "thunderbolt", "Rayo", "Rayo", "Thunderbolt"},
        {NameKind::move, 87, "thunder", "Trueno", "Trueno", "Thunder"},
        {NameKind::ability, 26, "levitate", "Levitación", "Levitación", "Levitate"},
        {NameKind::version, 1, "red", "Rojo", "Rojo", "Red"},
        {NameKind::version, 2, "blue", "Azul", "Azul", "Blue"},
    });
    return table;
}

// The sample's games are read once, when a test first asks for them, and not while the program
// loads.
const std::vector<VersionGroup>& groups() {
    static const std::vector<VersionGroup> read = testing::sample_groups();
    return read;
}

// The versions named from the table alone, as before any version's answer came.
const NameBook& version_names() {
    // Calling groups() and names_table() here builds both before the book that is made from them,
    // whichever test runs first.
    static const NameBook names = version_names_of(groups(), names_table(), {});
    return names;
}

// Everything a page needs besides its own answer. The variant is fixed to Spain's, so every text
// expected in these tests is in that Spanish.
SubjectContext context_in(const std::string& game) {
    return {.names = names_table(),
            .groups = groups(),
            .version_names = version_names(),
            .game = shown_game(game, groups()),
            .variant = SpanishVariant::spain};
}

// The stored text is wrapped as a response with status 200, so it goes through the service's own
// reading of an answer. The optional is passed on as it is: a page built from std::nullopt is one
// without its answer.
std::optional<AbilityAnswer> sample_ability_answer(int id) {
    return ability_answer_in(HttpResponse{200, sample_text("ability/" + std::to_string(id))});
}

std::optional<TypeAnswer> sample_type_answer(int id) {
    return type_answer_in(HttpResponse{200, sample_text("type/" + std::to_string(id))});
}

// The ability and the id must name the same ability, since the first is given to the page and the
// second picks the answer. The match-ups are the whole expected list in its order, and an empty
// list means that the page must show none.
struct MatchUpCase {
    std::string ability;
    int id = 0;
    std::string game;
    std::vector<QString> match_ups;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints.
void PrintTo(const MatchUpCase& c, std::ostream* out) {
    *out << c.ability << " in " << c.game;
}

class AbilityMatchUpsTest : public ::testing::TestWithParam<MatchUpCase> {};

TEST_P(AbilityMatchUpsTest, AreThoseOfTheGamesGeneration) {
    VELMORIA_NEEDS_SAMPLE();
    const MatchUpCase& c = GetParam();
    const SubjectModel page =
        ability_page(c.ability, sample_ability_answer(c.id), context_in(c.game));
    EXPECT_EQ(page.match_ups, c.match_ups);
    // Some cases expect no match-ups. Without this check, a page whose answer could not be read
    // might pass for one that rightly shows none.
    EXPECT_TRUE(page.failure.isEmpty());
}

// Lightning Rod only drew Electric moves before generation V; Levitate held from III.
INSTANTIATE_TEST_SUITE_P(
    Eras, AbilityMatchUpsTest,
    ::testing::Values(MatchUpCase{"levitate", 26, "ruby-sapphire", {"Inmune a Tierra"}},
                      MatchUpCase{"levitate", 26, "scarlet-violet", {"Inmune a Tierra"}},
                      MatchUpCase{"lightning-rod", 31, "diamond-pearl", {}},
                      MatchUpCase{"lightning-rod", 31, "black-white", {"Inmune a Eléctrico"}},
                      MatchUpCase{"static", 9, "scarlet-violet", {}}));

// Games without abilities show none, and say so.
TEST(AbilityPageTest, GamesWithoutAbilitiesShowNoneAndSaySo) {
    VELMORIA_NEEDS_SAMPLE();
    // The last two games are later than generation III, which brought abilities, so a test on the
    // generation number alone would not be enough for them.
    for (const std::string game :
         {"red-blue", "gold-silver", "lets-go-pikachu-lets-go-eevee", "legends-arceus"}) {
        const SubjectModel page =
            ability_page("levitate", sample_ability_answer(26), context_in(game));
        EXPECT_TRUE(page.match_ups.empty()) << game;
        EXPECT_TRUE(page.note.contains("no hay habilidades")) << game;
    }
    // The loop looks only for the words common to the four notes. This checks one whole note, with
    // the game's name joined from its versions' names in the table.
    EXPECT_EQ(ability_page("levitate", sample_ability_answer(26), context_in("red-blue")).note,
              "En Rojo / Azul no hay habilidades");
}

class AbilityHoldersTest : public ::testing::TestWithParam<int> {};

// Every Pokémon that has it, the hidden ones marked as such, as the sample says.
TEST_P(AbilityHoldersTest, MarkTheHiddenOnesAsTheSampleDoes) {
    VELMORIA_NEEDS_SAMPLE();
    const json sample = sample_answer("ability/" + std::to_string(GetParam()));
    const SubjectModel page = ability_page(sample["name"], sample_ability_answer(GetParam()),
                                           context_in("scarlet-violet"));
    // The list is indexed next, so a missing one has to end the test here.
    ASSERT_EQ(page.lists.size(), 1u);
    const ListModel& holders = page.lists[0];
    EXPECT_EQ(holders.title,
              QStringLiteral("La tienen (%1, en algún juego)").arg(sample["pokemon"].size()));
    // Keyed by the row's query, which is the Pokémon's identifier, so the order of the rows does
    // not matter. Two rows for the same Pokémon would merge into one entry and leave fewer entries
    // than rows.
    std::map<std::string, QString> notes;
    for (const ListRowModel& row : holders.rows) {
        notes[row.query] = row.note;
    }
    ASSERT_EQ(notes.size(), sample["pokemon"].size());
    for (const json& entry : sample["pokemon"]) {
        // An ordinary holder must have an empty note, so a mark on the wrong Pokémon fails as well
        // as a missing one.
        EXPECT_EQ(notes[entry["pokemon"]["name"]], entry["is_hidden"].get<bool>() ? "(Oculta)" : "")
            << entry["pokemon"]["name"];
    }
}

// The parameters are the abilities' ids in the sample: 9 is Static and 31 is Lightning Rod.
INSTANTIATE_TEST_SUITE_P(StaticAndLightningRod, AbilityHoldersTest, ::testing::Values(9, 31));

TEST(AbilityPageTest, NameAndDescriptionComeFromTheAnswerWhenTheTableLacksThem) {
    VELMORIA_NEEDS_SAMPLE();
    const json sample = sample_answer("ability/9");
    // The names table has no entry for "static", so the name expected here is the answer's own
    // Spanish one.
    const SubjectModel page = ability_page("static", sample_ability_answer(9), context_in("x-y"));
    EXPECT_EQ(page.name, QString::fromStdString(testing::sample_name(sample, "es")));
    EXPECT_FALSE(page.description.isEmpty());
    // Without its answer: the table's name, what the rules know, and the failure.
    const SubjectModel failed = ability_page("levitate", std::nullopt, context_in("x-y"));
    EXPECT_EQ(failed.name, "Levitación");
    EXPECT_EQ(failed.match_ups, std::vector<QString>{"Inmune a Tierra"});
    EXPECT_EQ(failed.failure, "Info no disponible.");
}

// The names of the sample's damage relations of `type` in the games of `generation`:
// those of its past entry with the lowest generation not before it, else today's.
std::set<std::string> sample_relations(const json& type, int generation,
                                       const std::string& direction) {
    // Today's relations stand unless a past entry fits. The pointer looks into the caller's JSON,
    // so nothing is copied.
    const json* relations = &type["damage_relations"];
    int nearest = std::numeric_limits<int>::max();
    for (const json& past : type["past_damage_relations"]) {
        const int at = *generation_number(past["generation"]["name"].get<std::string>());
        // A past entry holds up to and including its own generation. With entries for generations
        // 1 and 5, a game of generation 3 skips the first and takes the second, while a game of
        // generation 6 finds none and keeps today's relations.
        if (at >= generation && at < nearest) {
            nearest = at;
            relations = &past["damage_relations"];
        }
    }
    std::set<std::string> names;
    for (const json& other : (*relations)[direction]) {
        names.insert(other["name"]);
    }
    return names;
}

// A row that is not there gives an empty set, the same as a relation with no types in the sample.
// A page may therefore leave out an empty row and still match.
std::set<std::string> row_types(const std::vector<RelationRowModel>& rows, const QString& title) {
    for (const RelationRowModel& row : rows) {
        if (row.title == title) {
            // The braces hold a range of iterators, from which the set is built. As a set, it
            // compares without regard to the order in which the page shows the types.
            return {row.types.begin(), row.types.end()};
        }
    }
    return {};
}

struct TypeCase {
    int id = 0;
    std::string game;
};

void PrintTo(const TypeCase& c, std::ostream* out) {
    *out << "type " << c.id << " in " << c.game;
}

class TypeRowsTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(TypeRowsTest, AreTheSamplesDamageRelationsOfTheGamesGeneration) {
    VELMORIA_NEEDS_SAMPLE();
    const json sample = sample_answer("type/" + std::to_string(GetParam().id));
    const SubjectContext context = context_in(GetParam().game);
    const SubjectModel page = type_page(sample["name"], sample_type_answer(GetParam().id), context);
    // Taken from the game the context settled on, so the page and the expected relations are
    // compared for the same generation.
    const int generation = context.game.generation;
    EXPECT_EQ(page.types, std::vector<std::string>{sample["name"].get<std::string>()});
    // The sample's "_to" relations are those of the type's own attacks and go with the attacking
    // rows. The "_from" ones below go with the defending rows.
    for (const auto& [title, direction] :
         {std::pair{"Hace x2 a", "double_damage_to"}, std::pair{"Hace x0.5 a", "half_damage_to"},
          std::pair{"No afecta a", "no_damage_to"}}) {
        EXPECT_EQ(row_types(page.attacking, title), sample_relations(sample, generation, direction))
            << title;
    }
    for (const auto& [title, direction] : {std::pair{"Recibe x2 de", "double_damage_from"},
                                           std::pair{"Recibe x0.5 de", "half_damage_from"},
                                           std::pair{"Inmune a", "no_damage_from"}}) {
        EXPECT_EQ(row_types(page.defending, title), sample_relations(sample, generation, direction))
            << title;
    }
}

// Types 8 and 9 are each tried in two eras. Steel, type 9, stopped resisting Ghost and Dark in
// generation VI, so its rows must differ between "black-white" and "x-y".
INSTANTIATE_TEST_SUITE_P(Eras, TypeRowsTest,
                         ::testing::Values(TypeCase{13, "scarlet-violet"}, TypeCase{10, "red-blue"},
                                           TypeCase{8, "red-blue"}, TypeCase{8, "black-white"},
                                           TypeCase{9, "black-white"}, TypeCase{9, "x-y"}));

TEST(TypePageTest, AGenerationOneGameLeavesOutTheTypesItLacks) {
    VELMORIA_NEEDS_SAMPLE();
    const SubjectModel electric = type_page("electric", sample_type_answer(13), context_in("x-y"));
    EXPECT_TRUE(row_types(electric.defending, "Recibe x2 de").contains("ground"));
    const SubjectModel fire = type_page("fire", sample_type_answer(10), context_in("red-blue"));
    // With no rows, the loops below would check nothing and pass.
    ASSERT_FALSE(fire.attacking.empty());
    for (const auto& rows : {fire.attacking, fire.defending}) {
        for (const RelationRowModel& row : rows) {
            for (const std::string lacking : {"steel", "dark", "fairy"}) {
                EXPECT_EQ(std::count(row.types.begin(), row.types.end(), lacking), 0)
                    << row.title.toStdString() << " " << lacking;
            }
        }
    }
    // The answer is given here, so the empty rows come from the game, which has no such type, and
    // not from a failed request.
    const SubjectModel fairy = type_page("fairy", sample_type_answer(18), context_in("red-blue"));
    EXPECT_TRUE(fairy.attacking.empty());
    EXPECT_TRUE(fairy.defending.empty());
    EXPECT_EQ(fairy.note, "En Rojo / Azul no existe el tipo Hada");
}

TEST(TypePageTest, ListsItsPokemonAndItsMovesNamedFromTheTable) {
    VELMORIA_NEEDS_SAMPLE();
    const json sample = sample_answer("type/13");
    const SubjectModel page = type_page("electric", sample_type_answer(13), context_in("x-y"));
    EXPECT_EQ(page.name, "Eléctrico");
    ASSERT_EQ(page.lists.size(), 2u);
    const ListModel& pokemon = page.lists[0];
    EXPECT_EQ(pokemon.title,
              QStringLiteral("Pokémon de tipo Eléctrico (%1)").arg(sample["pokemon"].size()));
    // Only the list of Pokémon has pictures; the list of moves below has none, and its rows carry
    // no picture address.
    EXPECT_TRUE(pokemon.pictures);
    EXPECT_EQ(pokemon.rows.size(), sample["pokemon"].size());
    const ListModel& moves = page.lists[1];
    EXPECT_EQ(moves.title, QStringLiteral("Movimientos (%1)").arg(sample["moves"].size()));
    EXPECT_FALSE(moves.pictures);
    ASSERT_EQ(moves.rows.size(), sample["moves"].size());
    // Looked up by its Spanish name, which shows that the row was named from the table and not by
    // its identifier.
    const auto thunderbolt =
        std::find_if(moves.rows.begin(), moves.rows.end(),
                     [](const ListRowModel& row) { return row.name == "Rayo"; });
    // The iterator is dereferenced next, so the test must stop if the row was not found.
    ASSERT_NE(thunderbolt, moves.rows.end());
    // The query carries its kind, because a plain identifier that the table does not name is
    // searched as a Pokémon's.
    EXPECT_EQ(thunderbolt->query, "move/thunderbolt");
    EXPECT_TRUE(thunderbolt->picture_url.empty());
    // By name, as Spanish sorts them: "Rayo" before "Trueno".
    const auto thunder = std::find_if(moves.rows.begin(), moves.rows.end(),
                                      [](const ListRowModel& row) { return row.name == "Trueno"; });
    ASSERT_NE(thunder, moves.rows.end());
    // Both iterators point into the same list, so comparing them compares the rows' positions.
    EXPECT_LT(thunderbolt, thunder);
}

// The chart comes from the rules for the game and needs no answer, so Ground still shows as a
// weakness. The lists of Pokémon and moves come from the answer alone and are left out.
TEST(TypePageTest, WithoutItsAnswerItsChartStillShows) {
    const SubjectModel page = type_page("electric", std::nullopt, context_in("x-y"));
    EXPECT_EQ(page.failure, "Info no disponible.");
    EXPECT_TRUE(row_types(page.defending, "Recibe x2 de").contains("ground"));
    EXPECT_TRUE(page.lists.empty());
}

}  // namespace subject_match_up_tests
}  // namespace velmoria
