// The page model alone, without a window or any widget: what each section shows for a
// record, in which order, with which links and rules.
#include "page_model.h"
#include "type_chart.h"

#include <gtest/gtest.h>

#include <ostream>

// Qt's texts in test failures as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace velmoria {
namespace {

// Flattens links into texts, with the current one in square brackets, so that a single comparison
// checks order, wording and mark together: "[Charizard-mega-x]" is the form being shown.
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
    // Fields not set here keep their defaults, so the match-up models must manage with only a
    // name, types and abilities.
    PokemonInfo record;
    record.name = name;
    record.types = std::move(types);
    record.abilities_full = std::move(abilities);
    return record;
}

// The description is the same for each ability because the match-up tests check only names and the
// hidden mark.
AbilityInfo ability(const std::string& name, bool hidden = false) {
    return {name, hidden, "Descripción."};
}

// Only a space is added between type and multiplier; the brackets and the "x" in "Ground (x4.0)"
// are already part of the row's own text.
QStringList row_texts(const MultiplierListModel& list) {
    QStringList rows;
    for (const MultiplierRowModel& row : list.rows) {
        rows << row.type.text + " " + row.multiplier;
    }
    return rows;
}

TEST(PageModelTest, EmptyPageShowsOnlyTheNameLine) {
    // A default-built page must already be a valid blank page, so every section's default has to
    // mean "nothing to show". The name line is the exception: it keeps its label without a name.
    const Page empty;
    EXPECT_FALSE(empty.head.record);
    EXPECT_EQ(empty.head.name_line, "Pokémon:");
    EXPECT_TRUE(empty.head.types.empty());
    EXPECT_FALSE(empty.head.picture_url);
    EXPECT_FALSE(empty.abilities.visible);
    EXPECT_FALSE(empty.stats.visible);
    EXPECT_FALSE(empty.entry);
    EXPECT_TRUE(empty.suggestions.names.empty());
    EXPECT_TRUE(empty.forms.names.empty());
    EXPECT_TRUE(empty.weaknesses.rows.empty());
    EXPECT_FALSE(empty.counters.separator);
    EXPECT_TRUE(empty.evolution.stages.empty());
    EXPECT_TRUE(empty.moves.rows.empty());
    EXPECT_TRUE(empty.capture.lines.empty());
}

TEST(PageModelTest, HeadEscapesTheNameAndNamesEveryType) {
    PokemonInfo record;
    // The name holds both a tag and a lone ampersand. The name line is rich text, so both must
    // come out escaped there, while the accessible name is plain text and must keep them as they
    // are.
    record.name = "<i>Mr-mime</i>&";
    record.id = 122;
    record.types = {"psychic", "fairy"};
    record.sprite_url = "http://pictures/122.png";
    const HeadModel head = head_model(record);
    EXPECT_TRUE(head.record);
    EXPECT_EQ(head.name_line, "Pokémon: <strong>&lt;i&gt;Mr-mime&lt;/i&gt;&amp;</strong> (#122)");
    ASSERT_EQ(head.types.size(), 2u);
    // Each chip keeps the raw identifier beside the capitalised text, and its accessible text adds
    // the word "Tipo", so a reader that can't see the chip's colour still learns what it is.
    EXPECT_EQ(head.types[0], (TypeChipModel{"psychic", "Psychic", "Tipo Psychic"}));
    EXPECT_EQ(head.types[1], (TypeChipModel{"fairy", "Fairy", "Tipo Fairy"}));
    EXPECT_EQ(head.picture_url, "http://pictures/122.png");
    EXPECT_EQ(head.picture_accessible_name, "Imagen de <i>Mr-mime</i>&");
}

TEST(PageModelTest, HeadWithoutAPictureAddressAsksForNone) {
    // A missing address and an empty one must both end as no value, so that whoever draws the head
    // has a single case to test before asking for a picture.
    for (const std::optional<std::string>& address :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        PokemonInfo record;
        record.name = "Pikachu";
        record.sprite_url = address;
        EXPECT_FALSE(head_model(record).picture_url);
    }
}

TEST(PageModelTest, AbilitiesAreTitleCasedMarkedWhenHiddenAndDescribedLiterally) {
    // The first ability is hidden and has markup in its description; the second has neither, so
    // each rule is seen both applied and left out.
    const AbilitiesModel abilities = abilities_model(
        {{"lightning-rod", true, "Atrae <b>rayos</b>."}, {"static", false, "Puede paralizar."}});
    EXPECT_TRUE(abilities.visible);
    ASSERT_EQ(abilities.chips.size(), 2u);
    EXPECT_EQ(abilities.chips[0].text, "Lightning Rod (Oculta)");
    // A rich-text tool tip that reads as the plain text.
    EXPECT_TRUE(abilities.chips[0].tool_tip.contains("Atrae &lt;b&gt;rayos&lt;/b&gt;."));
    // The tool tip repeats the chip's full title, hidden mark included, before the description.
    EXPECT_TRUE(abilities.chips[0].tool_tip.contains("Lightning Rod (Oculta):"));
    EXPECT_EQ(abilities.chips[1].text, "Static");
    // A record without abilities still shows the section's title.
    EXPECT_TRUE(abilities_model({}).visible);
}

TEST(PageModelTest, StatsHaveTheirSpanishLabelsColoursAndBoundedBars) {
    // The values cover both sides of the bar's range of 0 to 255: 300 is cut to 255, -3 is raised
    // to 0, and 45 and 255 pass unchanged. The number shown as text is never cut.
    const StatsModel stats =
        stats_model({{"hp", 45}, {"special-attack", 300}, {"luck", -3}, {"speed", 255}});
    EXPECT_TRUE(stats.visible);
    ASSERT_EQ(stats.rows.size(), 4u);
    EXPECT_EQ(stats.rows[0], (StatRowModel{"PS", "#FF5959", 45, "45", "PS: 45"}));
    // Above the bar's range: a full bar with its own number.
    EXPECT_EQ(stats.rows[1], (StatRowModel{"Atq. Esp", "#9DB7F5", 255, "300", "Atq. Esp: 300"}));
    // A stat the program does not know: its identifier, in grey.
    EXPECT_EQ(stats.rows[2], (StatRowModel{"luck", "#888", 0, "-3", "luck: -3"}));
    // Exactly the upper limit: the bar is as full as for 300, so only the text tells the two
    // apart.
    EXPECT_EQ(stats.rows[3], (StatRowModel{"Vel", "#FA92B2", 255, "255", "Vel: 255"}));
}

TEST(PageModelTest, MultipliersReadInTheirShortestForm) {
    // The values are given out of numeric order and must come back in the order given: this
    // function formats rows and doesn't sort them.
    const MultiplierListModel list =
        multiplier_list_model({{"ground", 4.0}, {"water", 2.0}, {"ghost", 0.0}, {"fire", 0.25}});
    EXPECT_EQ(row_texts(list),
              QStringList({"Ground (x4.0)", "Water (x2.0)", "Ghost (x0.0)", "Fire (x0.25)"}));
    // Decimals are kept as far as they are needed, but at least one stays: 4 reads "4.0", while
    // 1.25 and 0.625 are neither rounded nor padded.
    EXPECT_EQ(format_multiplier(1.25), "1.25");
    EXPECT_EQ(format_multiplier(0.625), "0.625");
}

// One record's types and abilities, the members known for each attacking type, and what the
// counters section must make of them.
struct CountersCase {
    std::string name;
    std::vector<std::string> types;
    std::vector<AbilityInfo> abilities;
    // Keyed by type. A type without a key stands for one whose members could not be fetched.
    std::map<std::string, std::vector<std::string>> members;
    std::vector<std::string> counter_types;  // those whose members are asked for
    QStringList rows;  // the type, then its names, then " | " and the note if any
    // True whenever the types have a weakness, even if no row is left to show under the line.
    bool separator;
};

class CountersModelTest : public ::testing::TestWithParam<CountersCase> {};

TEST_P(CountersModelTest, RowsForTheStrongestTypesWithoutTheShownPokemon) {
    // The shown Pokémon is always "geodude", so a case tests its exclusion simply by listing that
    // name among the members.
    const PokemonInfo record = fighter("geodude", GetParam().types, GetParam().abilities);
    // This choice comes first in use: it says which types' members to fetch, and counters_model
    // then builds rows from what was fetched. Both must apply the same ability rules, or members
    // would be fetched for rows that are never shown.
    EXPECT_EQ(counter_types(record), GetParam().counter_types);
    const CountersModel counters = counters_model(record, GetParam().members);
    QStringList rows;
    for (const CounterRowModel& row : counters.rows) {
        EXPECT_EQ(row.columns, 4);
        // The type and its names are joined by spaces, and the note follows a bar only when there
        // is one, so a case without a bar also proves that the note is empty.
        const QString names = (QStringList{row.type.text} + texts_of(row.names)).join(' ');
        rows << (row.note.isEmpty() ? names : names + " | " + row.note);
    }
    EXPECT_EQ(rows, GetParam().rows);
    EXPECT_EQ(counters.separator, GetParam().separator);
}

// Rock and Ground take x4 from Water and from Grass, and x2 from Ice, Fighting, Ground and Steel.
// Only the first two are kept, so "jynx" must not appear although Ice has members. A type is
// dropped only when every ability cancels it; when just some do, it stays with a note naming them.
// In the Water case, Lightning Rod stops Electric but the other two abilities don't, so the row
// stays with a note.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountersModelTest,
    ::testing::Values(
        CountersCase{"TwoStrongestOfSix",
                     {"rock", "ground"},
                     {},
                     {{"water", {"squirtle"}}, {"grass", {"oddish"}}, {"ice", {"jynx"}}},
                     {"water", "grass"},
                     {"Water squirtle", "Grass oddish"},
                     true},
        CountersCase{"ShownPokemonLeftOutAndATypeWithNoOtherGone",
                     {"fire"},
                     {},
                     {{"water", {"geodude"}}, {"rock", {"sandshrew", "geodude"}}},
                     {"water", "rock"},
                     {"Rock sandshrew"},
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
                     {"Ground sandshrew"},
                     true},
        // Psychic and Ground are the strongest; Ground does nothing with Levitate, the
        // only ability, and no third type takes its place.
        CountersCase{"TypeUselessWithEveryAbilityLeftOut",
                     {"ghost", "poison"},
                     {ability("levitate")},
                     {{"psychic", {"abra"}}, {"ground", {"sandshrew"}}},
                     {"psychic"},
                     {"Psychic abra"},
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
            {"Grass oddish", "Electric pikachu | Con Lightning Rod (Oculta): no le afecta"},
            true},
        CountersCase{"TwoOfThreeAbilitiesNamed",
                     {"electric"},
                     {ability("levitate"), ability("static"), ability("earth-eater", true)},
                     {{"ground", {"sandshrew"}}},
                     {"ground"},
                     {"Ground sandshrew | Con Levitate o Earth Eater (Oculta): no le afecta"},
                     true}),
    [](const auto& test_case) { return test_case.param.name; });

// --- What the abilities change in the weaknesses and the resistances ----------------

struct AbilityLinesCase {
    std::string name;
    std::vector<std::string> types;
    std::vector<AbilityInfo> abilities;
    // Notes in the order of the record's abilities, not sorted; an empty list means that no
    // ability changes anything in that section.
    std::vector<QString> weakness_lines;
    std::vector<QString> resistance_lines;
};

class AbilityLinesTest : public ::testing::TestWithParam<AbilityLinesCase> {};

TEST_P(AbilityLinesTest, OneLinePerAbilityUnderTheSectionItChanges) {
    const PokemonInfo record = fighter("probe", GetParam().types, GetParam().abilities);
    // Both models read the same record, and each picks the changes that belong to its own section,
    // so one ability can give a line in both.
    const MultiplierListModel weaknesses = weaknesses_model(record);
    const MultiplierListModel resistances = resistances_model(record);
    EXPECT_EQ(weaknesses.notes, GetParam().weakness_lines);
    EXPECT_EQ(resistances.notes, GetParam().resistance_lines);
    // The rows stay those of the types, whatever the abilities.
    EXPECT_EQ(weaknesses.rows, multiplier_list_model(get_weaknesses(record.types)).rows);
    // The expected rows are computed from the types alone. An ability that altered a multiplier in
    // a row, instead of adding a note, would fail here.
    EXPECT_EQ(resistances.rows,
              multiplier_list_model(get_resistances_and_immunities(record.types)).rows);
}

// A change to one of the types' own weaknesses goes under the weaknesses, even if it ends neutral:
// Thick Fat takes Fire from x2.0 to x1.0 for Grass and Flying. A neutral type goes under the
// weaknesses when raised and under the resistances when lowered. Dry Skin does both for Grass and
// Bug: Fire goes from 4.0 to 4.0 x 1.25 = 5.0, and Water, already resisted, becomes an immunity.
// Within a line, changes with different results are parted by a semicolon.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbilityLinesTest,
    ::testing::Values(
        AbilityLinesCase{"HiddenAbsorbingAbility",
                         {"electric"},
                         {ability("static"), ability("lightning-rod", true)},
                         {},
                         {"Con Lightning Rod (Oculta): inmune a Electric"}},
        AbilityLinesCase{"AbsorbingAbility",
                         {"water"},
                         {ability("water-absorb"), ability("hydration", true)},
                         {},
                         {"Con Water Absorb: inmune a Water"}},
        AbilityLinesCase{"WeaknessesFilteredInTheirOrder",
                         {"psychic", "fairy"},
                         {ability("soundproof"), ability("filter"), ability("technician", true)},
                         {"Con Filter: Steel, Poison y Ghost hacen x1.5 en vez de x2.0"},
                         {}},
        AbilityLinesCase{"ImmuneToAWeakness",
                         {"ghost", "poison"},
                         {ability("levitate")},
                         {"Con Levitate: inmune a Ground"},
                         {}},
        AbilityLinesCase{"OneAbilityUnderBothSections",
                         {"grass", "bug"},
                         {ability("effect-spore"), ability("dry-skin"), ability("damp", true)},
                         {"Con Dry Skin: Fire hace x5.0 en vez de x4.0"},
                         {"Con Dry Skin: inmune a Water"}},
        AbilityLinesCase{"StrongestChangeFirst",
                         {"grass", "flying"},
                         {ability("thick-fat")},
                         {"Con Thick Fat: Ice hace x2.0 en vez de x4.0; Fire hace x1.0 en vez "
                          "de x2.0"},
                         {}},
        AbilityLinesCase{"NeutralTypesResisted",
                         {"normal"},
                         {ability("thick-fat"), ability("heatproof", true)},
                         {},
                         {"Con Thick Fat: Fire y Ice hacen x0.5 en vez de x1.0",
                          "Con Heatproof (Oculta): Fire hace x0.5 en vez de x1.0"}},
        AbilityLinesCase{"NeutralTypeMadeAWeakness",
                         {"normal"},
                         {ability("fluffy")},
                         {"Con Fluffy: Fire hace x2.0 en vez de x1.0"},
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
                          "(Fighting)",
                          "Con Levitate (Oculta): inmune a Ground"}},
        AbilityLinesCase{"NoAbilities", {"electric"}, {}, {}, {}}),
    [](const auto& test_case) { return test_case.param.name; });

TEST(PageModelTest, OnlySuperEffectiveHitsReplaceTheResistances) {
    // Wonder Guard is the only ability here, so it surely applies and the resistance rows would
    // say nothing more. Beside a second ability, as in the cases above, the rows must stay.
    const PokemonInfo shedinja = fighter("Shedinja", {"bug", "ghost"}, {ability("wonder-guard")});
    const MultiplierListModel resistances = resistances_model(shedinja);
    EXPECT_TRUE(resistances.rows.empty());
    EXPECT_EQ(resistances.notes,
              std::vector<QString>{"Con Wonder Guard: solo le hacen daño los tipos de sus "
                                   "debilidades (Rock, Ghost, Flying, Fire y Dark)"});
    // Its weaknesses, the types that do hit it, are as the types give them.
    const MultiplierListModel weaknesses = weaknesses_model(shedinja);
    // The note names these five types in this same order, so the two sections can be read against
    // each other.
    EXPECT_EQ(row_texts(weaknesses), QStringList({"Rock (x2.0)", "Ghost (x2.0)", "Flying (x2.0)",
                                                  "Fire (x2.0)", "Dark (x2.0)"}));
    EXPECT_TRUE(weaknesses.notes.empty());
    // The type "shadow" has no weaknesses, so there is nothing to list in brackets and the
    // sentence changes to say that no type does damage.
    EXPECT_EQ(resistances_model(fighter("Probe", {"shadow"}, {ability("wonder-guard")})).notes,
              std::vector<QString>{"Con Wonder Guard: ningún tipo le hace daño"});
}

TEST(PageModelTest, FormsNeedTwoVarietiesAndMarkTheShownOne) {
    // A single variety is the Pokémon itself, so there is nothing to choose between and the row
    // stays empty.
    EXPECT_TRUE(forms_model({"pikachu"}, "Pikachu").names.empty());
    // The shown name comes with a capital and the varieties without one, so the match must not
    // depend on the case of the first letter.
    const NameRowModel forms =
        forms_model({"charizard", "charizard-mega-x", "charizard-mega-y"}, "Charizard-mega-x");
    EXPECT_EQ(forms.title, "Formas:");
    EXPECT_EQ(forms.title_object_name, "ResultValueLabel");
    // Three columns, against four in the counters' rows.
    EXPECT_EQ(forms.columns, 3);
    EXPECT_EQ(texts_of(forms.names),
              QStringList({"Charizard", "[Charizard-mega-x]", "Charizard-mega-y"}));
}

TEST(PageModelTest, SuggestionsAreLinksWithNoneMarked) {
    // Suggestions share the row type of the forms but have another title style and no shown name
    // to compare with, so no link may come out in brackets.
    const NameRowModel suggestions = suggestions_model({"pikachu", "pichu"});
    EXPECT_EQ(suggestions.title, "¿Quisiste decir…?");
    EXPECT_EQ(suggestions.title_object_name, "ResultTitleLabel");
    EXPECT_EQ(texts_of(suggestions.names), QStringList({"Pikachu", "Pichu"}));
    // No names must give no row at all, so the question is not asked with nothing under it.
    EXPECT_TRUE(suggestions_model({}).names.empty());
}

TEST(PageModelTest, EntryIsQuotedAndAbsentWithoutText) {
    // The model adds the quotation marks and passes the text on unchanged, tags included.
    EXPECT_EQ(entry_model(std::string("Ratón <b>eléctrico</b>.")), "\"Ratón <b>eléctrico</b>.\"");
    // Without text the result is no value, not a pair of empty quotation marks, so the label can
    // stay hidden.
    EXPECT_FALSE(entry_model(std::nullopt));
}

TEST(PageModelTest, EvolutionMarksTheShownSpeciesStage) {
    // Stages run from first to last, with the shown species in the middle, so marking simply the
    // first or the last stage would fail.
    const std::vector<EvolutionStage> stages = {{"Pichu", "172", "", "p/172.png", -1},
                                                {"Pikachu", "25", "Amistad", "p/25.png", 0},
                                                {"Raichu", "26", "Obj", "p/26.png", 1}};
    // The species is known by its address: the number at its end, 25, is matched with the second
    // stage's identifier.
    const EvolutionModel chain = evolution_model(stages, "http://x/api/v2/pokemon-species/25/");
    EXPECT_EQ(chain.stages, stages);
    // One flag per stage, at the same index as in stages; the two lists must keep equal length.
    EXPECT_EQ(chain.current, (std::vector<bool>{false, true, false}));
    // An address with no stages must give the default model, so no flag is left without a stage.
    EXPECT_EQ(evolution_model({}, "http://x/api/v2/pokemon-species/25/"), EvolutionModel{});
}

TEST(PageModelTest, MovesKeepTheirOrderAndAddress) {
    // The level becomes text, and the name gets a capital and spaces for hyphens, unlike form
    // names, which keep their hyphens. The second move has no address and must still get its row.
    const MovesModel moves =
        moves_model({{"thunder-shock", 1, "http://x/move/84/"}, {"quick-attack", 6, ""}});
    ASSERT_EQ(moves.rows.size(), 2u);
    EXPECT_EQ(moves.rows[0], (MoveRowModel{"1", "Thunder shock", "http://x/move/84/"}));
    EXPECT_EQ(moves.rows[1], (MoveRowModel{"6", "Quick attack", ""}));
}

TEST(PageModelTest, CaptureLinesEscapeServiceTextAndWrapWhenLong) {
    // The places are not in alphabetical order and the lines must follow them as given. The second
    // has no games, and the third has eight, which makes its line long.
    const EncounterMap places = {
        {"Viridian Forest", {"Blue", "Red"}},
        {"<b>cave</b>", {}},
        {"Route 2", {"Black", "Black 2", "Blue", "Crystal", "Gold", "Red", "Silver", "White"}}};
    const CaptureModel capture = capture_model(places);
    ASSERT_EQ(capture.lines.size(), 3u);
    EXPECT_EQ(capture.lines[0], (CaptureLineModel{"<b>Viridian Forest</b>: Blue, Red", false}));
    // The bold tags around the place are the model's own; those inside come from the name and are
    // escaped. With no games the line still ends in a colon and a space.
    EXPECT_EQ(capture.lines[1], (CaptureLineModel{"<b>&lt;b&gt;cave&lt;/b&gt;</b>: ", false}));
    EXPECT_TRUE(capture.lines[2].wraps);
    // No value, meaning that the places aren't known, gives no lines here; any wording for that
    // case has to come from elsewhere.
    EXPECT_TRUE(capture_model(std::nullopt).lines.empty());
}

struct RecentCase {
    std::string name;
    // The list as read back from storage, which may hold anything, so each entry has to be checked
    // again before it is shown.
    QStringList stored;
    std::vector<std::string> shown;
};

class RecentNamesTest : public ::testing::TestWithParam<RecentCase> {};

TEST_P(RecentNamesTest, OnlyPlainNamesEachOnceAtMostEight) {
    // Order matters in this comparison: the names kept must stay in their stored order, the first
    // of them being the most recent.
    EXPECT_EQ(plain_recent_names(GetParam().stored), GetParam().shown);
}

// Builds "pokemon-0", "pokemon-1" and so on: distinct and plain, so only the limit on the list's
// length can drop any of them. A count of zero gives an empty list.
QStringList many_names(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names << QStringLiteral("pokemon-%1").arg(i);
    }
    return names;
}

// An entry that isn't plain is dropped whole, not repaired: "Raichu" isn't lowered and " eevee"
// isn't trimmed. Lower-case letters, digits and hyphens pass, as in "porygon2" and "mr-mime". The
// length limit is tested at its edge, with 40 letters kept and 41 dropped. A repeated name keeps
// its first place.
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
    // Viewing a stored name moves it to the front instead of adding it twice, and the odd entry is
    // removed on the same pass.
    EXPECT_EQ(with_recent_name({"eevee", "pikachu", "<b>x</b>"}, "pikachu"),
              QStringList({"pikachu", "eevee"}));
    // Eight stored names and a new one make nine, so the oldest, "pokemon-7", falls off and
    // "pokemon-6" becomes the last.
    const QStringList kept = with_recent_name(many_names(8), "eevee");
    ASSERT_EQ(kept.size(), 8);
    EXPECT_EQ(kept.front(), "eevee");
    EXPECT_EQ(kept.back(), "pokemon-6");
    // A viewed name that isn't plain is not stored, and the list stays as it was.
    EXPECT_EQ(with_recent_name({"eevee"}, "<script>"), QStringList{"eevee"});
}

TEST(PageModelTest, StartPageInvitesAndListsTheRecentNamesAsLinks) {
    // The names arrive as identifiers and are capitalised only for display, keeping the hyphen in
    // "Mr-mime". None is marked as current, since no Pokémon is shown yet.
    const Page start = start_page({"pikachu", "mr-mime"});
    EXPECT_TRUE(start.start.visible);
    EXPECT_EQ(start.start.invitation,
              "Escribe el nombre o el número de un Pokémon (por ejemplo, pikachu o 25) y pulsa "
              "Intro o Buscar.");
    EXPECT_EQ(start.start.recent.title, "Vistos recientemente:");
    EXPECT_EQ(texts_of(start.start.recent.names), QStringList({"Pikachu", "Mr-mime"}));
    // The start page has no record, so its head must stay the blank one.
    EXPECT_FALSE(start.head.record);
    // Any page a search builds leaves the start page.
    EXPECT_FALSE(Page{}.start.visible);
    // On a first run there are no recent names, and the list under the invitation must be empty.
    EXPECT_TRUE(start_page({}).start.recent.names.empty());
}

}  // namespace
}  // namespace velmoria
