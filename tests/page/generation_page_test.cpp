// The page of a record as the games of one generation show it: the types and abilities
// of then, no abilities before generation III, and the match-ups under that
// generation's chart; by default the newest games, as today.
#include "page/record_page.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

// A namespace of its own: the program is compiled in batches of test files.
namespace velmoria::generation_page_cases {
namespace {

// Checks how a record's page changes with the generation it is shown for. Two hand-built records
// carry past types and abilities, and a helper wraps them in the sources the page is built from.
// The parameterized test builds a page per case and compares its chips, weakness rows, notes and
// counters with Spanish texts written out in the table. Two further tests pin the defaults: a page
// built without a game equals the models made directly from today's record, and a group name that
// gives no usable generation yields a default game.
constexpr SpanishVariant SPAIN = SpanishVariant::spain;

// The arguments are in a different order from the fields they fill: the hidden flag comes last
// here but second in the aggregate, and the description is the same fixed text for both records.
AbilityInfo ability(const std::string& name, const std::string& local_name, int slot,
                    bool hidden = false) {
    return {name, hidden, "Descripción.", local_name, slot};
}

// Psychic alone up to generation V; its second ability came in IV, its hidden one in V.
PokemonInfo mime() {
    PokemonInfo record;
    record.name = "Mr-mime";
    record.id = 122;
    record.types = {"psychic", "fairy"};
    record.abilities_full = {ability("soundproof", "Insonorizar", 1),
                             ability("filter", "Filtro", 2),
                             ability("technician", "Experto", 3, true)};
    // The number is the last generation the entry holds for, inclusive: generation 5 still shows
    // Psychic alone, generation 6 falls through to today's Psychic and Fairy.
    record.past_types = {{5, {"psychic"}}};
    // Each entry gives a last generation and the slots that differed up to it, where nullopt means
    // the slot was empty. Entries add up: in generation 3 both apply, so slots 2 and 3 drop out
    // and Insonorizar alone is left; in generation 5 neither applies and the three abilities show.
    record.past_abilities = {{3, {{2, std::nullopt}}}, {4, {{3, std::nullopt}}}};
    return record;
}

// Levitate up to generation VI.
PokemonInfo gengar() {
    PokemonInfo record;
    record.name = "Gengar";
    record.id = 94;
    record.types = {"ghost", "poison"};
    record.abilities_full = {ability("cursed-body", "Cuerpo Maldito", 1)};
    // Here the past slot holds another ability instead of nothing, so slot 1 reads Levitación
    // through generation 6 and Cuerpo Maldito from 7 on.
    record.past_abilities = {{6, {{1, ability("levitate", "Levitación", 1)}}}};
    return record;
}

PageSources sources_of(const PokemonInfo& record) {
    PageSources sources;
    sources.record = std::make_shared<const PokemonInfo>(record);
    // Members are listed for more types than the counter rows use. Gengar in generation IV is weak
    // to Ghost and Dark, and both have members here, yet Psíquico is the one counter expected: a
    // dropped Ground is not replaced by a later weakness.
    sources.counter_members = std::map<std::string, std::vector<std::string>>{
        {"bug", {"scyther"}},     {"ghost", {"gastly"}}, {"dark", {"umbreon"}},
        {"steel", {"steelix"}},   {"poison", {"ekans"}}, {"psychic", {"abra"}},
        {"ground", {"sandshrew"}}};
    return sources;
}

QStringList chip_texts(const std::vector<TypeChipModel>& chips) {
    QStringList texts;
    for (const TypeChipModel& chip : chips) {
        texts << chip.text;
    }
    return texts;
}

// The multiplier text brings its own parentheses, so joining with a space gives "Bicho (x2.0)".
QStringList row_texts(const MultiplierListModel& list) {
    QStringList rows;
    for (const MultiplierRowModel& row : list.rows) {
        rows << row.type.text + " " + row.multiplier;
    }
    return rows;
}

struct GenerationPageCase {
    std::string label;
    PokemonInfo record;
    // Passed to the page unchanged, so a case may use a number outside the real range, such as
    // INT_MIN or 40.
    int generation;
    QStringList types;
    // Kept apart from the list, since an empty list alone would not tell whether the section
    // itself is hidden.
    bool abilities_shown;
    QStringList abilities;
    QStringList weaknesses;
    // Notes stand beside the rows and leave them as they are: with Filtro the row still reads x2.0
    // and the note gives x1.5.
    QStringList weakness_notes;
    QStringList counters;  // the counter rows' types
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type. Failures then print the label instead of the raw bytes of the struct.
void PrintTo(const GenerationPageCase& c, std::ostream* out) {
    *out << c.label;
}

class GenerationPageTest : public ::testing::TestWithParam<GenerationPageCase> {};

TEST_P(GenerationPageTest, ShowsTheRecordAsThoseGamesDid) {
    const GenerationPageCase& c = GetParam();
    const Page page =
        record_page(sources_of(c.record), SPAIN, ShownGame{.generation = c.generation});
    EXPECT_EQ(chip_texts(page.head.types), c.types);
    EXPECT_EQ(page.abilities.visible, c.abilities_shown);
    QStringList abilities;
    for (const AbilityChipModel& chip : page.abilities.chips) {
        abilities << chip.text;
    }
    EXPECT_EQ(abilities, c.abilities);
    EXPECT_EQ(row_texts(page.weaknesses), c.weaknesses);
    // Copied into a QStringList so that both sides of the comparison have the same type.
    EXPECT_EQ(QStringList(page.weaknesses.notes.begin(), page.weaknesses.notes.end()),
              c.weakness_notes);
    // Order counts here as in the other lists: the rows must come in the order of the weaknesses
    // they answer.
    QStringList counters;
    for (const CounterRowModel& row : page.counters.rows) {
        counters << row.type.text;
    }
    EXPECT_EQ(counters, c.counters);
    // What no generation changes.
    EXPECT_EQ(page.head.name_line, record_page(sources_of(c.record), SPAIN).head.name_line);
}

// The values are positional and follow the field order of the case struct, so a field added in the
// middle shifts those after it. The label also becomes the test's name, which GoogleTest requires
// to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, GenerationPageTest,
    ::testing::Values(
        // Ghost did nothing to Psychic, and there was no Dark: Bug alone hits hard.
        GenerationPageCase{"MimeInGenerationI",
                           mime(),
                           1,
                           {"Psíquico"},
                           false,
                           {},
                           {"Bicho (x2.0)"},
                           {},
                           {"Bicho"}},
        GenerationPageCase{"MimeInGenerationIII",
                           mime(),
                           3,
                           {"Psíquico"},
                           true,
                           {"Insonorizar"},
                           {"Fantasma (x2.0)", "Siniestro (x2.0)", "Bicho (x2.0)"},
                           {},
                           {"Fantasma", "Siniestro"}},
        GenerationPageCase{"MimeInGenerationV",
                           mime(),
                           5,
                           {"Psíquico"},
                           true,
                           {"Insonorizar", "Filtro", "Experto (Oculta)"},
                           {"Fantasma (x2.0)", "Siniestro (x2.0)", "Bicho (x2.0)"},
                           {"Con Filtro: Fantasma, Siniestro y Bicho hacen x1.5 en vez de x2.0"},
                           {"Fantasma", "Siniestro"}},
        GenerationPageCase{"MimeInGenerationVI",
                           mime(),
                           6,
                           {"Psíquico", "Hada"},
                           true,
                           {"Insonorizar", "Filtro", "Experto (Oculta)"},
                           {"Acero (x2.0)", "Veneno (x2.0)", "Fantasma (x2.0)"},
                           {"Con Filtro: Acero, Veneno y Fantasma hacen x1.5 en vez de x2.0"},
                           {"Acero", "Veneno"}},
        // Levitate lifts the weakness to Ground, which is then no counter.
        GenerationPageCase{
            "GengarInGenerationIV",
            gengar(),
            4,
            {"Fantasma", "Veneno"},
            true,
            {"Levitación"},
            {"Psíquico (x2.0)", "Tierra (x2.0)", "Fantasma (x2.0)", "Siniestro (x2.0)"},
            {"Con Levitación: inmune a Tierra"},
            {"Psíquico"}},
        GenerationPageCase{
            "GengarInGenerationVII",
            gengar(),
            7,
            {"Fantasma", "Veneno"},
            true,
            {"Cuerpo Maldito"},
            {"Psíquico (x2.0)", "Tierra (x2.0)", "Fantasma (x2.0)", "Siniestro (x2.0)"},
            {},
            {"Psíquico", "Tierra"}},
        // No generation before I: its rule; one after the newest: today's.
        GenerationPageCase{"GengarBeforeAnyGeneration",
                           gengar(),
                           INT_MIN,
                           {"Fantasma", "Veneno"},
                           false,
                           {},
                           // Generation I had no Dark.
                           {"Psíquico (x2.0)", "Tierra (x2.0)", "Fantasma (x2.0)"},
                           {},
                           {"Psíquico", "Tierra"}},
        GenerationPageCase{"MimeAfterTheNewest",
                           mime(),
                           40,
                           {"Psíquico", "Hada"},
                           true,
                           {"Insonorizar", "Filtro", "Experto (Oculta)"},
                           {"Acero (x2.0)", "Veneno (x2.0)", "Fantasma (x2.0)"},
                           {"Con Filtro: Acero, Veneno y Fantasma hacen x1.5 en vez de x2.0"},
                           {"Acero", "Veneno"}}),
    [](const auto& test_case) { return test_case.param.label; });

TEST(DefaultGenerationPageTest, IsThatOfTheNewestGamesAsToday) {
    for (const PokemonInfo& record : {mime(), gengar()}) {
        const PageSources sources = sources_of(record);
        const Page page = record_page(sources, SPAIN);
        // Today's types and abilities, under today's chart.
        EXPECT_EQ(page.head, head_model(record, QString::fromStdString(record.name), SPAIN));
        // The full list goes in unfiltered, so a past ability leaking into the default page, such
        // as Levitación for Gengar, would fail here.
        EXPECT_EQ(page.abilities, abilities_model(record.abilities_full, SPAIN));
        EXPECT_EQ(page.weaknesses, weaknesses_model(record, SPAIN, NEWEST_TYPE_CHART));
        EXPECT_EQ(page.resistances, resistances_model(record, SPAIN, NEWEST_TYPE_CHART));
    }
}

TEST(ShownGameTest, TakesTheGroupsGenerationAndVersionsElseTheDefault) {
    // The generation is read from the Roman numeral in the identifier: "generation-i" gives 1 and
    // "generation-vi" gives 6. "generation-zero" has no such numeral, which makes the last group a
    // known name without a usable generation.
    const std::vector<VersionGroup> groups{
        {"red-blue", "", 3, "generation-i", {{"red", ""}, {"blue", ""}}},
        {"x-y", "", 15, "generation-vi", {{"x", ""}, {"y", ""}}},
        {"odd", "", 40, "generation-zero", {{"odd-one", ""}}},
    };
    EXPECT_EQ(
        shown_game("red-blue", groups),
        (ShownGame{.version_group = "red-blue", .generation = 1, .versions = {"red", "blue"}}));
    EXPECT_EQ(shown_game("x-y", groups),
              (ShownGame{.version_group = "x-y", .generation = 6, .versions = {"x", "y"}}));
    // Three ways to reach the default: no name, a name missing from the groups, and a group whose
    // generation can't be read. The last must give up its name and versions too, since the whole
    // struct is compared.
    for (const char* name : {"", "sun-moon", "odd"}) {
        EXPECT_EQ(shown_game(name, groups), ShownGame{}) << name;
    }
}

}  // namespace
}  // namespace velmoria::generation_page_cases
