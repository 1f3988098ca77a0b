// The page model alone, without a window or any widget: what each section shows for a
// record, in which order, with which links and rules.
#include "page/page_model.h"
#include "rules/type_chart.h"
#include "rules/type_names.h"

#include <gtest/gtest.h>

#include <ostream>

// Qt's texts in test failures as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace velmoria {
namespace {

// The two variants appear throughout because the same record reads differently in each: the type
// "fighting" gives "Lucha" for Spain and "Pelea" for Latin America.
constexpr SpanishVariant SPAIN = SpanishVariant::spain;
constexpr SpanishVariant LATIN_AMERICA = SpanishVariant::latin_america;

// Puts the marked entry in square brackets, so that one list comparison checks the texts, their
// order and which one is current: {"Sr. Mime", "[Mr-mime-galar]"} says that only the second is
// marked.
QStringList texts_of(const std::vector<LinkModel>& links) {
    QStringList texts;
    for (const LinkModel& link : links) {
        texts << (link.current ? "[" + link.text + "]" : link.text);
    }
    return texts;
}

// A record of the given types and abilities, as the match-up sections read it.
PokemonInfo fighter(const std::string& name, std::vector<std::string> types,
                    std::vector<AbilityInfo> abilities) {
    // Only the name, the types and the abilities are filled; the other fields keep their defaults,
    // so a match-up test that passes depends on nothing else in the record.
    PokemonInfo record;
    record.name = name;
    record.types = std::move(types);
    record.abilities_full = std::move(abilities);
    return record;
}

// No localized name is given, so the models fall back on the title-cased identifier. That is why
// the expected lines below say "Lightning Rod" for "lightning-rod". The description is the same
// for each ability because the match-up tests never look at it.
AbilityInfo ability(const std::string& name, bool hidden = false) {
    return {name, hidden, "Descripción."};
}

// The multiplier text already carries its brackets and its "x", so a row for ground at 4.0 reads
// "Tierra (x4.0)" without further formatting here.
QStringList row_texts(const MultiplierListModel& list) {
    QStringList rows;
    for (const MultiplierRowModel& row : list.rows) {
        rows << row.type.text + " " + row.multiplier;
    }
    return rows;
}

// A default-constructed page has to be a valid page with nothing found: every section is hidden or
// empty, and the name line alone keeps its label. A new section with a different default would
// show up on the empty page, so its default belongs in this list.
TEST(PageModelTest, EmptyPageShowsOnlyTheNameLine) {
    const Page empty;
    EXPECT_FALSE(empty.head.record);
    EXPECT_EQ(empty.head.name_line, "Pokémon:");
    EXPECT_TRUE(empty.head.types.empty());
    EXPECT_TRUE(empty.head.picture_urls.empty());
    EXPECT_FALSE(empty.abilities.visible);
    EXPECT_FALSE(empty.stats.visible);
    EXPECT_FALSE(empty.entry);
    EXPECT_TRUE(empty.suggestions.names.empty());
    EXPECT_TRUE(empty.forms.names.empty());
    EXPECT_TRUE(empty.weaknesses.rows.empty());
    EXPECT_FALSE(empty.counters.separator);
    EXPECT_TRUE(empty.evolution.stages.empty());
    EXPECT_TRUE(empty.moves.tabs.empty());
    EXPECT_TRUE(empty.capture.lines.empty());
}

// The name line is markup, with its own strong tags around the name, so the name inside it must be
// escaped. The accessible names are plain text and keep the same characters as they are; escaping
// them too would make a screen reader speak "&lt;".
TEST(PageModelTest, HeadEscapesTheNameAndNamesEveryType) {
    PokemonInfo record;
    record.name = "<i>Mr-mime</i>&";
    record.id = 122;
    record.types = {"psychic", "fairy"};
    record.sprite_url = "http://pictures/122.png";
    const HeadModel head = head_model(record, QString::fromStdString(record.name), SPAIN);
    EXPECT_TRUE(head.record);
    EXPECT_EQ(head.name_line, "Pokémon: <strong>&lt;i&gt;Mr-mime&lt;/i&gt;&amp;</strong> (#122)");
    // An assertion rather than an expectation: with fewer chips the test stops here instead of
    // indexing past the end of the vector.
    ASSERT_EQ(head.types.size(), 2u);
    EXPECT_EQ(head.types[0], (TypeChipModel{"psychic", "Psíquico", "Tipo Psíquico"}));
    EXPECT_EQ(head.types[1], (TypeChipModel{"fairy", "Hada", "Tipo Hada"}));
    // The chips follow the variant.
    record.types = {"fighting", "bug"};
    // A fresh model is built for the changed types, and the name "x" does not matter as only the
    // chips are compared. The picture checks after it still read the first model, which was made
    // before the types changed.
    EXPECT_EQ(head_model(record, "x", LATIN_AMERICA).types,
              (std::vector<TypeChipModel>{{"fighting", "Pelea", "Tipo Pelea"},
                                          {"bug", "Insecto", "Tipo Insecto"}}));
    EXPECT_EQ(head.picture_urls, std::vector<std::string>{"http://pictures/122.png"});
    EXPECT_EQ(head.picture_accessible_name, "Imagen de <i>Mr-mime</i>&");
    EXPECT_EQ(head.shiny_picture_accessible_name, "Imagen variocolor de <i>Mr-mime</i>&");
    EXPECT_EQ(head.cry_accessible_name, "Reproducir el grito de <i>Mr-mime</i>&");
}

TEST(PageModelTest, HeadWithoutAPictureAddressAsksForNone) {
    // A missing address and an empty one must give the same result: an empty list, not a list
    // holding an empty string, which would count as a picture to fetch.
    for (const std::optional<std::string>& address :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        PokemonInfo record;
        record.name = "Pikachu";
        record.sprite_url = address;
        EXPECT_TRUE(head_model(record, "Pikachu", SPAIN).picture_urls.empty());
    }
}

// The head picture's sources as shown, best first, with the switch off and on: the
// artwork and the HOME render before the sprite; the shiny ones only when there are any.
TEST(PageModelTest, HeadPictureSourcesInEachColour) {
    // The first three fields go into the record; the last two are what is expected with the shiny
    // switch off and on. The values are labels instead of real addresses, since only their order
    // and choice matter, and a star marks the shiny ones.
    struct Case {
        std::vector<std::string> artwork;
        std::optional<std::string> sprite;
        std::vector<std::string> shiny;
        std::vector<std::string> plain_shown;
        std::vector<std::string> shiny_shown;
    };
    const std::vector<Case> cases = {
        {{"art", "home"},
         "sprite",
         {"art*", "home*", "sprite*"},
         {"art", "home", "sprite"},
         {"art*", "home*", "sprite*"}},
        // An artwork without a sprite (pikachu-starter), and no shiny picture at all: the
        // switch changes nothing.
        {{"art"}, std::nullopt, {}, {"art"}, {"art"}},
        {{}, "sprite", {"sprite*"}, {"sprite"}, {"sprite*"}},
        {{}, std::nullopt, {}, {}, {}},
    };
    for (const Case& c : cases) {
        PokemonInfo record;
        record.artwork_urls = c.artwork;
        record.sprite_url = c.sprite;
        record.shiny_picture_urls = c.shiny;
        const HeadModel head = head_model(record, "Pikachu", SPAIN);
        // The plain list is the artwork followed by the sprite, so {"art", "home"} with "sprite"
        // gives three sources in that order. With the switch on, the shiny list replaces it whole,
        // unless that list is empty: then {"art"} stays {"art"}.
        EXPECT_EQ(shown_picture_urls(head, false), c.plain_shown);
        EXPECT_EQ(shown_picture_urls(head, true), c.shiny_shown);
        // The head must keep an empty shiny list empty instead of filling it with the plain
        // pictures; otherwise a caller could no longer tell from the model that the record has no
        // shiny ones.
        EXPECT_EQ(head.shiny_picture_urls.empty(), c.shiny.empty());
    }
}

TEST(PageModelTest, AbilitiesAreNamedInTheVariantMarkedWhenHiddenAndDescribedLiterally) {
    // Each ability is its identifier, whether it is hidden, its description and its name. The
    // pairs in the first hold the text for Spain and then the one for Latin America, and they
    // differ so that a mixed-up variant would fail.
    const std::vector<AbilityInfo> abilities = {{"sand-veil",
                                                 true,
                                                 {"Atrae <b>arena</b>.", "Atrae arena."},
                                                 {"Velo Arena", "Velo de Arena"}},
                                                {"static", false, "Puede paralizar.", {}}};
    const AbilitiesModel spain = abilities_model(abilities, SPAIN);
    EXPECT_TRUE(spain.visible);
    ASSERT_EQ(spain.chips.size(), 2u);
    EXPECT_EQ(spain.chips[0].text, "Velo Arena (Oculta)");
    // A rich-text tool tip that reads as the plain text.
    EXPECT_TRUE(spain.chips[0].tool_tip.contains("Atrae &lt;b&gt;arena&lt;/b&gt;."));
    EXPECT_TRUE(spain.chips[0].tool_tip.contains("Velo Arena (Oculta):"));
    // Without a name from the service, the identifier title-cased.
    EXPECT_EQ(spain.chips[1].text, "Static");
    // Each opens its ability's page.
    EXPECT_EQ(spain.chips[0].query, "ability/sand-veil");
    EXPECT_EQ(spain.chips[1].query, "ability/static");
    const AbilitiesModel latin_america = abilities_model(abilities, LATIN_AMERICA);
    EXPECT_EQ(latin_america.chips[0].text, "Velo de Arena (Oculta)");
    EXPECT_TRUE(latin_america.chips[0].tool_tip.contains("Atrae arena."));
    // A record without abilities still shows the section's title.
    EXPECT_TRUE(abilities_model({}, SPAIN).visible);
}

TEST(PageModelTest, StatsHaveTheirSpanishLabelsColoursAndBoundedBars) {
    // Each row keeps the value twice: as a bar length held within 0 to 255, and as text with the
    // number untouched. So 300 gives a bar of 255 beside "300", and -3 gives 0 beside "-3". The
    // rows follow the order of the input.
    const StatsModel stats =
        stats_model({{"hp", 45}, {"special-attack", 300}, {"luck", -3}, {"speed", 255}});
    EXPECT_TRUE(stats.visible);
    ASSERT_EQ(stats.rows.size(), 4u);
    EXPECT_EQ(stats.rows[0], (StatRowModel{"PS", "#FF5959", 45, "45", "PS: 45"}));
    // Above the bar's range: a full bar with its own number.
    EXPECT_EQ(stats.rows[1], (StatRowModel{"Atq. Esp", "#9DB7F5", 255, "300", "Atq. Esp: 300"}));
    // A stat the program does not know: its identifier, in grey.
    EXPECT_EQ(stats.rows[2], (StatRowModel{"luck", "#888", 0, "-3", "luck: -3"}));
    EXPECT_EQ(stats.rows[3], (StatRowModel{"Vel", "#FA92B2", 255, "255", "Vel: 255"}));
}

TEST(PageModelTest, MultipliersReadInTheirShortestForm) {
    // The multipliers are deliberately not in order of size, and the rows must come back as given:
    // this function formats, and sorting is left to what supplies the list.
    const MultiplierListModel list = multiplier_list_model(
        {{"ground", 4.0}, {"water", 2.0}, {"ghost", 0.0}, {"fire", 0.25}}, SPAIN);
    EXPECT_EQ(row_texts(list),
              QStringList({"Tierra (x4.0)", "Agua (x2.0)", "Fantasma (x0.0)", "Fuego (x0.25)"}));
    // A whole number keeps one decimal, as in "4.0", while a fraction shows all the digits it
    // needs and no trailing zeros. Rounding to two decimals would turn 0.625 into a wrong value.
    EXPECT_EQ(format_multiplier(1.25), "1.25");
    EXPECT_EQ(format_multiplier(0.625), "0.625");
}

struct CountersCase {
    // Also the last part of the test's name, through the lambda at the end of each suite.
    // GoogleTest accepts only letters, digits and underscores there, and each name must be unique
    // within its suite.
    std::string name;
    std::vector<std::string> types;
    std::vector<AbilityInfo> abilities;
    // The names found for each type. A type absent from this map is one whose request gave
    // nothing, and it gets no row even when it is among the counter types.
    std::map<std::string, std::vector<std::string>> members;
    std::vector<std::string> counter_types;  // those whose members are asked for
    QStringList rows;  // the type, then its names, then " | " and the note if any
    bool separator;
};

class CountersModelTest : public ::testing::TestWithParam<CountersCase> {};

TEST_P(CountersModelTest, RowsForTheStrongestTypesWithoutTheShownPokemon) {
    // The shown Pokémon is "geodude" in every case, so a case that lists geodude among the members
    // checks that it is left out of its own counters.
    const PokemonInfo record = fighter("geodude", GetParam().types, GetParam().abilities);
    // Checked apart from the rows because the types are chosen before any members are known. For
    // fire they are water and rock, although water then loses its row, as geodude was its only
    // member.
    EXPECT_EQ(counter_types(record), GetParam().counter_types);
    const CountersModel counters = counters_model(record, GetParam().members, SPAIN);
    QStringList rows;
    for (const CounterRowModel& row : counters.rows) {
        EXPECT_EQ(row.columns, 4);
        const QString names = (QStringList{row.type.text} + texts_of(row.names)).join(' ');
        rows << (row.note.isEmpty() ? names : names + " | " + row.note);
    }
    EXPECT_EQ(rows, GetParam().rows);
    // The separator depends on the weaknesses, not on the rows: it stays when every row has been
    // left out, and goes only for "shadow", which has no weaknesses at all.
    EXPECT_EQ(counters.separator, GetParam().separator);
}

// Rock and ground together take x4 from water and grass and x2 from four more types, so only the
// first two get rows, and the members given for ice go unused. An ability that cancels a chosen
// type either removes it or adds a note: it is removed when every ability of the record cancels
// it, and noted when only some do, naming those.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountersModelTest,
    ::testing::Values(
        CountersCase{"TwoStrongestOfSix",
                     {"rock", "ground"},
                     {},
                     {{"water", {"squirtle"}}, {"grass", {"oddish"}}, {"ice", {"jynx"}}},
                     {"water", "grass"},
                     {"Agua squirtle", "Planta oddish"},
                     true},
        CountersCase{"ShownPokemonLeftOutAndATypeWithNoOtherGone",
                     {"fire"},
                     {},
                     {{"water", {"geodude"}}, {"rock", {"sandshrew", "geodude"}}},
                     {"water", "rock"},
                     {"Roca sandshrew"},
                     true},
        CountersCase{
            "TypeWhoseMembersFailedIsLeftOut", {"grass"}, {}, {}, {"poison", "ice"}, {}, true},
        CountersCase{"NoWeaknessesNoLine", {"shadow"}, {}, {}, {}, {}, false},
        // Abilities that change nothing keep the rows as the types give them.
        CountersCase{"AbilitiesOutsideTheTable",
                     {"electric"},
                     {ability("static"), ability("sand-veil", true)},
                     {{"ground", {"sandshrew"}}},
                     {"ground"},
                     {"Tierra sandshrew"},
                     true},
        // Psychic and Ground are the strongest; Ground does nothing with Levitate, the
        // only ability, and no third type takes its place.
        CountersCase{"TypeUselessWithEveryAbilityLeftOut",
                     {"ghost", "poison"},
                     {ability("levitate")},
                     {{"psychic", {"abra"}}, {"ground", {"sandshrew"}}},
                     {"psychic"},
                     {"Psíquico abra"},
                     true},
        CountersCase{"TypeUselessWithBothAbilitiesLeftOut",
                     {"electric"},
                     {ability("levitate"), ability("earth-eater", true)},
                     {{"ground", {"sandshrew"}}},
                     {},
                     {},
                     true},
        CountersCase{
            "TypeUselessWithSomeAbilitiesMarked",
            {"water"},
            {ability("swift-swim"), ability("water-veil"), ability("lightning-rod", true)},
            {{"grass", {"oddish"}}, {"electric", {"pikachu"}}},
            {"grass", "electric"},
            {"Planta oddish", "Eléctrico pikachu | Con Lightning Rod (Oculta): no le afecta"},
            true},
        CountersCase{"TwoOfThreeAbilitiesNamed",
                     {"electric"},
                     {ability("levitate"), ability("static"), ability("earth-eater", true)},
                     {{"ground", {"sandshrew"}}},
                     {"ground"},
                     {"Tierra sandshrew | Con Levitate o Earth Eater (Oculta): no le afecta"},
                     true}),
    [](const auto& test_case) { return test_case.param.name; });

// --- What the abilities change in the weaknesses and the resistances ----------------

struct AbilityLinesCase {
    std::string name;
    std::vector<std::string> types;
    std::vector<AbilityInfo> abilities;
    std::vector<QString> weakness_lines;
    std::vector<QString> resistance_lines;
};

// The body is empty because the fixture only carries the parameter type; each case reaches the
// test through GetParam().
class AbilityLinesTest : public ::testing::TestWithParam<AbilityLinesCase> {};

// Both sections are built from the same record, so a line that lands under the wrong one fails
// twice: as an extra in one list and as a gap in the other.
TEST_P(AbilityLinesTest, OneLinePerAbilityUnderTheSectionItChanges) {
    const PokemonInfo record = fighter("probe", GetParam().types, GetParam().abilities);
    const MultiplierListModel weaknesses = weaknesses_model(record, SPAIN);
    const MultiplierListModel resistances = resistances_model(record, SPAIN);
    EXPECT_EQ(weaknesses.notes, GetParam().weakness_lines);
    EXPECT_EQ(resistances.notes, GetParam().resistance_lines);
    // The rows stay those of the types, whatever the abilities.
    EXPECT_EQ(weaknesses.rows, multiplier_list_model(get_weaknesses(record.types), SPAIN).rows);
    // This holds for every case in this suite. A record whose only ability is Wonder Guard is the
    // exception, where the resistance rows go away, and it has a test of its own further down.
    EXPECT_EQ(resistances.rows,
              multiplier_list_model(get_resistances_and_immunities(record.types), SPAIN).rows);
}

// A change goes under the section where the types alone put the attack, so Levitate's immunity to
// Ground is a weakness line for ghost and poison (x2.0) but a resistance line for normal (x1.0). A
// neutral type raised above x1.0 goes under the weaknesses, as with Fluffy. The numbers are the
// types' multiplier times the ability's: Filter turns 2.0 into 1.5, and Dry Skin turns 4.0 into
// 5.0 for Fire. Types with the same change share one phrase, and different changes are split by a
// semicolon.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbilityLinesTest,
    ::testing::Values(
        AbilityLinesCase{"HiddenAbsorbingAbility",
                         {"electric"},
                         {ability("static"), ability("lightning-rod", true)},
                         {},
                         {"Con Lightning Rod (Oculta): inmune a Eléctrico"}},
        AbilityLinesCase{"AbsorbingAbility",
                         {"water"},
                         {ability("water-absorb"), ability("hydration", true)},
                         {},
                         {"Con Water Absorb: inmune a Agua"}},
        AbilityLinesCase{"WeaknessesFilteredInTheirOrder",
                         {"psychic", "fairy"},
                         {ability("soundproof"), ability("filter"), ability("technician", true)},
                         {"Con Filter: Acero, Veneno y Fantasma hacen x1.5 en vez de x2.0"},
                         {}},
        AbilityLinesCase{"ImmuneToAWeakness",
                         {"ghost", "poison"},
                         {ability("levitate")},
                         {"Con Levitate: inmune a Tierra"},
                         {}},
        AbilityLinesCase{"OneAbilityUnderBothSections",
                         {"grass", "bug"},
                         {ability("effect-spore"), ability("dry-skin"), ability("damp", true)},
                         {"Con Dry Skin: Fuego hace x5.0 en vez de x4.0"},
                         {"Con Dry Skin: inmune a Agua"}},
        AbilityLinesCase{"StrongestChangeFirst",
                         {"grass", "flying"},
                         {ability("thick-fat")},
                         {"Con Thick Fat: Hielo hace x2.0 en vez de x4.0; Fuego hace x1.0 en vez "
                          "de x2.0"},
                         {}},
        AbilityLinesCase{"NeutralTypesResisted",
                         {"normal"},
                         {ability("thick-fat"), ability("heatproof", true)},
                         {},
                         {"Con Thick Fat: Fuego y Hielo hacen x0.5 en vez de x1.0",
                          "Con Heatproof (Oculta): Fuego hace x0.5 en vez de x1.0"}},
        AbilityLinesCase{"NeutralTypeMadeAWeakness",
                         {"normal"},
                         {ability("fluffy")},
                         {"Con Fluffy: Fuego hace x2.0 en vez de x1.0"},
                         {}},
        AbilityLinesCase{"NothingToSay",
                         {"rock", "ground"},
                         {ability("rock-head"), ability("sturdy"), ability("sand-veil", true)},
                         {},
                         {}},
        // Its other ability may be the one it has: the type rows stay.
        AbilityLinesCase{"OnlySuperEffectiveBesideAnotherAbility",
                         {"normal"},
                         {ability("wonder-guard"), ability("levitate", true)},
                         {},
                         {"Con Wonder Guard: solo le hacen daño los tipos de sus debilidades "
                          "(Lucha)",
                          "Con Levitate (Oculta): inmune a Tierra"}},
        AbilityLinesCase{"NoAbilities", {"electric"}, {}, {}, {}}),
    [](const auto& test_case) { return test_case.param.name; });

// With Wonder Guard as the only ability, every type outside the weaknesses does no damage, so
// listing resistances such as x0.5 would mislead. One note takes the place of the rows and names
// the types that still hit, in the order of the weakness rows.
TEST(PageModelTest, OnlySuperEffectiveHitsReplaceTheResistances) {
    const PokemonInfo shedinja = fighter("Shedinja", {"bug", "ghost"}, {ability("wonder-guard")});
    const MultiplierListModel resistances = resistances_model(shedinja, SPAIN);
    EXPECT_TRUE(resistances.rows.empty());
    EXPECT_EQ(resistances.notes,
              std::vector<QString>{"Con Wonder Guard: solo le hacen daño los tipos de sus "
                                   "debilidades (Roca, Fantasma, Volador, Fuego y Siniestro)"});
    // Its weaknesses, the types that do hit it, are as the types give them.
    const MultiplierListModel weaknesses = weaknesses_model(shedinja, SPAIN);
    EXPECT_EQ(row_texts(weaknesses),
              QStringList({"Roca (x2.0)", "Fantasma (x2.0)", "Volador (x2.0)", "Fuego (x2.0)",
                           "Siniestro (x2.0)"}));
    EXPECT_TRUE(weaknesses.notes.empty());
    // A type outside the chart has no weaknesses, so the list in brackets would be empty. The note
    // then has a wording of its own instead of ending in "()".
    EXPECT_EQ(
        resistances_model(fighter("Probe", {"shadow"}, {ability("wonder-guard")}), SPAIN).notes,
        std::vector<QString>{"Con Wonder Guard: ningún tipo le hace daño"});
}

SpeciesInfo species_named(std::vector<std::string> varieties, std::string default_variety,
                          SpanishText name) {
    // Only the fields that decide a shown name or a list of forms are set. Passing {} as the name
    // stands for a species that the service gives no Spanish name.
    SpeciesInfo species;
    species.varieties = std::move(varieties);
    species.default_variety = std::move(default_variety);
    species.local_name = std::move(name);
    return species;
}

TEST(PageModelTest, ShownNameIsTheSpeciesNameForTheDefaultVarietyOnly) {
    PokemonInfo record;
    // The record's name starts with a capital while the species lists "type-null", so the match
    // with the default variety has to allow for that. An exact comparison would never find it, and
    // the localized name would never show.
    record.name = "Type-null";
    const SpeciesInfo species = species_named({"type-null"}, "type-null", "Código Cero");
    EXPECT_EQ(shown_name(record, &species, SPAIN), "Código Cero");
    // Not at hand, or no name in the service: the record's own name.
    EXPECT_EQ(shown_name(record, nullptr, SPAIN), "Type-null");
    const SpeciesInfo unnamed = species_named({"type-null"}, "type-null", {});
    EXPECT_EQ(shown_name(record, &unnamed, SPAIN), "Type-null");
    record.name = "Charizard-mega-x";
    // Charizard-mega-x shares its species with charizard. Giving it the species' name would make
    // the two forms look the same, so a variety other than the default keeps its own name.
    const SpeciesInfo charizard =
        species_named({"charizard", "charizard-mega-x"}, "charizard", "Charizard");
    EXPECT_EQ(shown_name(record, &charizard, LATIN_AMERICA), "Charizard-mega-x");
}

TEST(PageModelTest, FormsNeedTwoVarietiesAndMarkTheShownOne) {
    PokemonInfo record;
    record.name = "Pikachu";
    // A single variety leaves nothing to switch to, so the list is empty rather than holding just
    // the shown Pokémon.
    EXPECT_TRUE(
        forms_model(species_named({"pikachu"}, "pikachu", {}), record, SPAIN).names.empty());
    record.name = "Mr-mime-galar";
    const SpeciesInfo species =
        species_named({"mr-mime", "mr-mime-galar"}, "mr-mime", {"Mr. Mime", "Sr. Mime"});
    const NameRowModel forms = forms_model(species, record, LATIN_AMERICA);
    EXPECT_EQ(forms.title, "Formas:");
    EXPECT_EQ(forms.title_object_name, "ResultValueLabel");
    EXPECT_EQ(forms.columns, 3);
    EXPECT_EQ(texts_of(forms.names), QStringList({"Sr. Mime", "[Mr-mime-galar]"}));
    // The default form shows the species' name and is searched by its identifier.
    EXPECT_EQ(forms.names[0].query, "Mr-mime");
    // The shown form has an empty query, since following it would only load the same page again.
    EXPECT_TRUE(forms.names[1].query.isEmpty());
}

// texts_of would put brackets around a marked name, so the plain texts prove that none is current.
// The title also uses another object name than the forms' row, which styles can tell apart.
TEST(PageModelTest, SuggestionsAreLinksWithNoneMarked) {
    const NameRowModel suggestions = suggestions_model({"pikachu", "pichu"});
    EXPECT_EQ(suggestions.title, "¿Quisiste decir…?");
    EXPECT_EQ(suggestions.title_object_name, "ResultTitleLabel");
    EXPECT_EQ(texts_of(suggestions.names), QStringList({"Pikachu", "Pichu"}));
    EXPECT_TRUE(suggestions_model({}).names.empty());
}

TEST(PageModelTest, EntryIsQuotedInTheVariantAndAbsentWithoutText) {
    // The entry comes back with its tags as they are, only put between quotes; the escaping seen
    // in the head's name line does not happen at this step.
    EXPECT_EQ(entry_model(SpanishText("Ratón <b>eléctrico</b>."), SPAIN),
              "\"Ratón <b>eléctrico</b>.\"");
    EXPECT_EQ(entry_model(SpanishText("Ratón.", "Ratoncito."), LATIN_AMERICA), "\"Ratoncito.\"");
    // An absent text gives an absent entry, not a pair of empty quotes.
    EXPECT_FALSE(entry_model(std::nullopt, SPAIN));
}

TEST(PageModelTest, EvolutionMarksTheShownStageWithItsNameAndTellsEachCondition) {
    const std::vector<EvolutionStage> stages = {
        {"Pichu", "172", {}, "p/172.png", -1},
        {"Pikachu", "25", {{.trigger = "level-up", .min_happiness = 220}}, "p/25.png", 0},
        {"Raichu",
         "26",
         {{.trigger = "use-item", .item = ServiceRef{"thunder-stone", "http://x/item/83/"}}},
         "p/26.png",
         1}};
    PokemonInfo record;
    // The record has no name here, so the shown stage can only be found through the number at the
    // end of this address: 25 matches the second stage's id.
    record.species_url = "http://x/api/v2/pokemon-species/25/";
    // Names are looked up by the address of what they name, so this key must equal the item's
    // address in the stage above, character for character.
    const NameBook names = {{"http://x/item/83/", "Piedra Trueno"}};
    const EvolutionModel chain = evolution_model(stages, record, "Pikachu (es)", names, SPAIN);
    EXPECT_EQ(chain.stages, stages);
    // Current marks, names and conditions are lists parallel to the stages, one entry for each.
    // Only the shown stage takes the name passed in; the others keep their own. The first stage
    // evolves from nothing, so its condition is an empty string that holds its position.
    EXPECT_EQ(chain.current, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(chain.names, (std::vector<QString>{"Pichu", "Pikachu (es)", "Raichu"}));
    EXPECT_EQ(chain.conditions, (std::vector<QString>{"", "Amistad alta", "Piedra Trueno"}));
    // Without the item's names, its identifier.
    EXPECT_EQ(evolution_model(stages, record, "Pikachu", {}, SPAIN).conditions[2], "Thunder Stone");
}

// The address is made from the identifier, "red" giving "v/red", so that a test can write the
// matching keys of a name book by hand.
std::vector<ServiceRef> versions(const std::vector<std::string>& identifiers) {
    std::vector<ServiceRef> refs;
    for (const std::string& identifier : identifiers) {
        refs.push_back({identifier, "v/" + identifier});
    }
    return refs;
}

TEST(PageModelTest, CaptureLinesEscapeServiceTextAndWrapWhenLong) {
    // The lines must come out in the order the places are written here, which is not alphabetical.
    // The second place has no versions and still gets its line, ending after the colon.
    const EncounterMap places = {{"Viridian Forest", versions({"blue", "red"})},
                                 {"<b>cave</b>", {}},
                                 {"Route 2", versions({"black", "black-2", "blue", "crystal",
                                                       "gold", "red", "silver", "white"})}};
    const CaptureModel capture = capture_model(places, {}, SPAIN);
    ASSERT_EQ(capture.lines.size(), 3u);
    EXPECT_EQ(capture.lines[0], (CaptureLineModel{"<b>Viridian Forest</b>: Blue, Red", false}));
    EXPECT_EQ(capture.lines[1], (CaptureLineModel{"<b>&lt;b&gt;cave&lt;/b&gt;</b>: ", false}));
    // Eight versions make this line long enough to wrap, while the line with two does not. Only
    // the flag is compared, so the full text need not be repeated.
    EXPECT_TRUE(capture.lines[2].wraps);
    EXPECT_TRUE(capture_model(std::nullopt, {}, SPAIN).lines.empty());
}

TEST(PageModelTest, VersionsAreNamedInTheVariantOnceEachInTheirOrder) {
    const EncounterMap places = {
        {"Route 1", versions({"red-japan", "blue", "red", "lets-go-pikachu"})}};
    // Two versions share the name "Rojo", and repeats are dropped by the shown name, not by the
    // identifier: red-japan puts "Rojo" first, and the later red adds nothing. An entry with a
    // single text serves both variants. "lets-go-pikachu" is missing on purpose, to show the
    // fallback: hyphens become spaces and only the first letter is raised.
    const NameBook names = {
        {"v/red-japan", "Rojo"}, {"v/red", "Rojo"}, {"v/blue", {"Azul", "Azul (LA)"}}};
    EXPECT_EQ(capture_model(places, names, SPAIN).lines[0].text,
              "<b>Route 1</b>: Rojo, Azul, Lets go pikachu");
    EXPECT_EQ(capture_model(places, names, LATIN_AMERICA).lines[0].text,
              "<b>Route 1</b>: Rojo, Azul (LA), Lets go pikachu");
}

struct RecentCase {
    std::string name;
    // The list as it was stored, which may hold anything; the expected result beside it is what
    // may be shown as links.
    QStringList stored;
    std::vector<std::string> shown;
};

class RecentNamesTest : public ::testing::TestWithParam<RecentCase> {};

TEST_P(RecentNamesTest, OnlyPlainNamesEachOnceAtMostEight) {
    EXPECT_EQ(plain_recent_names(GetParam().stored), GetParam().shown);
}

// Numbered from 0, so the name at the end of a shortened list tells exactly where it was cut.
QStringList many_names(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names << QStringLiteral("pokemon-%1").arg(i);
    }
    return names;
}

// A name passes with lower-case letters, digits and hyphens. "Raichu" fails for its capital, "
// eevee" for its space and "ñu" for a letter outside ASCII. The length limit is 40: a name of 41
// is dropped whole, not shortened to fit. Names that fail take up none of the eight places.
INSTANTIATE_TEST_SUITE_P(
    Stored, RecentNamesTest,
    ::testing::Values(
        RecentCase{"Nothing", {}, {}},
        RecentCase{"Plain", {"pikachu", "mr-mime", "porygon2"}, {"pikachu", "mr-mime", "porygon2"}},
        RecentCase{"MarkupAndOddTextDropped",
                   {"<b>pikachu</b>", "pikachu", "<img src=x>", "Raichu", " eevee", "", "ñu",
                    "a&amp;b", "bulbasaur"},
                   {"pikachu", "bulbasaur"}},
        RecentCase{"RepeatsOnce", {"pikachu", "eevee", "pikachu"}, {"pikachu", "eevee"}},
        RecentCase{"TooLong", {QString(41, u'a'), QString(40, u'b')}, {std::string(40, 'b')}},
        RecentCase{"ThousandsCutToEight",
                   many_names(5000),
                   {"pokemon-0", "pokemon-1", "pokemon-2", "pokemon-3", "pokemon-4", "pokemon-5",
                    "pokemon-6", "pokemon-7"}}),
    [](const auto& test_case) { return test_case.param.name; });

TEST(PageModelTest, AViewedNameGoesFirstOnceAndTheListKeepsEight) {
    EXPECT_EQ(with_recent_name({}, "pikachu"), QStringList{"pikachu"});
    // The viewed name moves from second place to the front instead of appearing twice, and the odd
    // stored text is dropped on the way, so each view also tidies the stored list.
    EXPECT_EQ(with_recent_name({"eevee", "pikachu", "<b>x</b>"}, "pikachu"),
              QStringList({"pikachu", "eevee"}));
    const QStringList kept = with_recent_name(many_names(8), "eevee");
    // Eight stored names and a new one make nine, so the oldest, "pokemon-7", falls off and
    // "pokemon-6" becomes the last. The size is asserted first because front() and back() need a
    // list that is not empty.
    ASSERT_EQ(kept.size(), 8);
    EXPECT_EQ(kept.front(), "eevee");
    EXPECT_EQ(kept.back(), "pokemon-6");
    // A viewed name that is not plain is not added, and the list already there is kept.
    EXPECT_EQ(with_recent_name({"eevee"}, "<script>"), QStringList{"eevee"});
}

TEST(PageModelTest, StartPageInvitesAndListsTheRecentNamesAsLinks) {
    const Page start = start_page({"pikachu", "mr-mime"});
    EXPECT_TRUE(start.start.visible);
    EXPECT_EQ(start.start.invitation,
              "Escribe el nombre o el número de un Pokémon (por ejemplo, pikachu o 25) y pulsa "
              "Intro o Buscar.");
    EXPECT_EQ(start.start.recent.title, "Vistos recientemente:");
    EXPECT_EQ(texts_of(start.start.recent.names), QStringList({"Pikachu", "Mr-mime"}));
    // The start page is otherwise an empty page: the invitation shows while the head still holds
    // no record.
    EXPECT_FALSE(start.head.record);
    // Any page a search builds leaves the start page.
    EXPECT_FALSE(Page{}.start.visible);
    // Without recent names the page still stands, and its list is simply empty.
    EXPECT_TRUE(start_page({}).start.recent.names.empty());
}

}  // namespace
}  // namespace velmoria
