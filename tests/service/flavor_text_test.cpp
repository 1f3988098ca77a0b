// The one rule for descriptive texts: the first entry in the preferred language, else
// the first English one, else the two fixed texts; line feeds and form feeds become
// spaces and nothing else changes. For the two variants of Spanish each tries its own
// code, then the other's, then English, and keeps the game of the entry it took and
// whether it is English; names lists follow the same order.
#include "service/flavor_text.h"

#include "case_names.h"
#include "record_printers.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace velmoria {
namespace {

// Feeds small JSON lists to the look-ups for descriptions and names and compares what they return.
// A case struct carries a label, the JSON and the expected outcome, its PrintTo gives the label to
// GoogleTest, and the TEST_P body parses and compares. chosen_from joins parsing and choosing for
// one language and serves both the selection table, which expects a text, and the table of
// malformed lists, which expects a JsonShapeError. The variant table runs sourced_flavor_texts and
// get_flavor_texts on the same document, and names lists have a plain test.
struct SelectionCase {
    std::string label;
    std::string entries;  // JSON text
    std::string expected;
    // Left out by the cases that ask for Spanish; the Japanese case passes "ja" as its fourth
    // value.
    std::string lang = "es";
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SelectionCase. Without it a failure would show the bytes of the struct.
void PrintTo(const SelectionCase& c, std::ostream* out) {
    *out << c.label;
}

// Expected for a list without entries. It is a std::string, like UNAVAILABLE, so that the tables
// can put it into their string fields.
const std::string NONE(NO_DESCRIPTION);
// Expected in two situations: the list has entries but none in the preferred language or English,
// or the chosen entry's text is missing or empty-like.
const std::string UNAVAILABLE(DESCRIPTION_UNAVAILABLE);

class SelectionTest : public ::testing::TestWithParam<SelectionCase> {};

// The choice from the list written as JSON `entries`.
std::string chosen_from(const std::string& entries, std::string_view lang = "es") {
    // Named so that the parsed document outlives the look-up that walks its root. A JsonShapeError
    // passes through uncaught, which MalformedListTest relies on.
    const JsonDocument document(entries);
    return get_flavor_text_entry(document.root(), lang);
}

TEST_P(SelectionTest, ChoosesTheExpectedText) {
    const SelectionCase& c = GetParam();
    EXPECT_EQ(chosen_from(c.entries, c.lang), c.expected);
}

TEST(MissingList, GivesTheTextForNoEntries) {
    EXPECT_EQ(get_flavor_text_entry(std::nullopt), NONE);
}

// The language alone picks the entry: an empty or null Spanish text is not passed over for a later
// entry, and an empty flavor_text is not replaced by effect. Escapes inside the raw strings are
// decoded by the JSON reader, those in the expected texts by the compiler. In "nothing else
// changes" both line feeds become spaces while the carriage return and the tab stay, so the two
// spaces and the line feed at the end give three trailing spaces.
INSTANTIATE_TEST_SUITE_P(
    Lists, SelectionTest,
    ::testing::Values(
        // An empty-like value counts as a list without entries.
        SelectionCase{"null list", "null", NONE}, SelectionCase{"empty list", "[]", NONE},
        SelectionCase{"empty object", "{}", NONE}, SelectionCase{"empty text", R"("")", NONE},
        SelectionCase{"zero", "0", NONE}, SelectionCase{"false", "false", NONE},
        SelectionCase{"only German and Japanese",
                      R"([{"language":{"name":"de"},"flavor_text":"Blitz"},
                          {"language":{"name":"ja"},"flavor_text":"でんき"}])",
                      UNAVAILABLE},
        SelectionCase{"empty Spanish text blocks the English one",
                      R"([{"language":{"name":"es"},"flavor_text":""},
                          {"language":{"name":"en"},"flavor_text":"Electric."}])",
                      UNAVAILABLE},
        SelectionCase{"first of two Spanish entries",
                      R"([{"language":{"name":"en"},"flavor_text":"Electric."},
                          {"language":{"name":"es"},"flavor_text":"Primero."},
                          {"language":{"name":"es"},"flavor_text":"Segundo."}])",
                      "Primero."},
        SelectionCase{"first Spanish entry even when empty-like",
                      R"([{"language":{"name":"es"},"flavor_text":null},
                          {"language":{"name":"es"},"flavor_text":"Segundo."}])",
                      UNAVAILABLE},
        SelectionCase{"first of two English entries without a Spanish one",
                      R"([{"language":{"name":"fr"},"flavor_text":"Éclair."},
                          {"language":{"name":"en"},"flavor_text":"First."},
                          {"language":{"name":"en"},"flavor_text":"Second."}])",
                      "First."},
        SelectionCase{"flavour text wins over effect",
                      R"([{"language":{"name":"es"},"flavor_text":"Sabor.","effect":"Efecto."}])",
                      "Sabor."},
        SelectionCase{"presence of an empty flavour text decides over effect",
                      R"([{"language":{"name":"es"},"flavor_text":"","effect":"Efecto."}])",
                      UNAVAILABLE},
        SelectionCase{"effect when there is no flavour text",
                      R"([{"language":{"name":"es"},"effect":"Efecto."}])", "Efecto."},
        SelectionCase{"entry without either text member",
                      R"([{"language":{"name":"es"},"short_effect":"Corto."}])", UNAVAILABLE},
        SelectionCase{"false-like text values",
                      R"([{"language":{"name":"es"},"flavor_text":false},
                          {"language":{"name":"en"},"flavor_text":"Unused."}])",
                      UNAVAILABLE},
        SelectionCase{"zero as text", R"([{"language":{"name":"es"},"effect":0}])", UNAVAILABLE},
        SelectionCase{"empty array as text", R"([{"language":{"name":"es"},"effect":[]}])",
                      UNAVAILABLE},
        SelectionCase{"empty object as text", R"([{"language":{"name":"es"},"effect":{}}])",
                      UNAVAILABLE},
        SelectionCase{"upper-case code does not match",
                      R"([{"language":{"name":"ES"},"flavor_text":"Mayúsculas."},
                          {"language":{"name":"en"},"flavor_text":"English."}])",
                      "English."},
        SelectionCase{"code with a region does not match",
                      R"([{"language":{"name":"es-ES"},"flavor_text":"Región."},
                          {"language":{"name":"en"},"flavor_text":"English."}])",
                      "English."},
        SelectionCase{"entries without a language name match nothing",
                      R"([{"flavor_text":"Sin idioma."},
                          {"language":{},"flavor_text":"Sin nombre."},
                          {"language":{"name":7},"flavor_text":"Número."},
                          {"language":{"name":"en"},"flavor_text":"English."}])",
                      "English."},
        SelectionCase{"another preferred language",
                      R"([{"language":{"name":"es"},"flavor_text":"Español."},
                          {"language":{"name":"ja"},"flavor_text":"日本語"}])",
                      "日本語", "ja"},
        SelectionCase{"line feed becomes one space",
                      R"([{"language":{"name":"es"},"flavor_text":"Ratón\neléctrico."}])",
                      "Ratón eléctrico."},
        SelectionCase{"two line feeds become two spaces",
                      R"([{"language":{"name":"es"},"flavor_text":"Uno\n\ndos"}])", "Uno  dos"},
        SelectionCase{"form feed becomes one space",
                      R"([{"language":{"name":"es"},"flavor_text":"Uno\fdos"}])", "Uno dos"},
        SelectionCase{"nothing else changes",
                      R"([{"language":{"name":"es"},"flavor_text":"  Uno\r\n\tdos  \n"}])",
                      "  Uno\r \tdos   "},
        // The walk stops at the Spanish entry: what follows it is never read.
        SelectionCase{"entries after the chosen one are not read",
                      R"([{"language":{"name":"es"},"flavor_text":"Elegido."}, 42, "x"])",
                      "Elegido."}),
    testing::LabelName());

class MalformedListTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MalformedListTest, Throws) {
    // Asks for Spanish by the default argument, on which the last shape depends: after the English
    // entry the walk goes on looking for a Spanish one and so reaches 42.
    EXPECT_THROW(chosen_from(GetParam()), JsonShapeError) << GetParam();
}

// Counterparts of the cases above: as a chosen text 0, false, [] and {} give UNAVAILABLE, but 5,
// true and ["a"] throw. The 42 after an English entry throws here, while the 42 after a Spanish
// entry in the other table is never reached.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MalformedListTest,
    ::testing::Values(
        // A list that is neither missing nor empty-like must be an array.
        R"("some text")", "1", "true", R"({"language":{"name":"es"}})",
        // Entries that are not objects.
        "[42]", R"(["es"])", "[null]", "[[]]",
        // A language that is present but not an object.
        R"([{"language":"es","flavor_text":"x"}])", R"([{"language":null,"flavor_text":"x"}])",
        // A chosen text that is neither text nor empty-like.
        R"([{"language":{"name":"es"},"flavor_text":5}])",
        R"([{"language":{"name":"es"},"effect":["a"]}])",
        R"([{"language":{"name":"es"},"flavor_text":true}])",
        // Without a Spanish entry every entry is read, also after the English one.
        R"([{"language":{"name":"en"},"flavor_text":"English."}, 42])"));

// Cases that leave out the sources expect default ones: no game and not English, for both
// variants.
struct VariantCase {
    std::string label;
    std::string entries;  // JSON text
    // One text alone fills both variants; of two, the first is Spain's and the second Latin
    // America's.
    SpanishText expected;
    // Where each variant's text was taken from: the `version` of its entry, English.
    TextSources sources;
};

void PrintTo(const VariantCase& c, std::ostream* out) {
    *out << c.label;
}

class VariantTextTest : public ::testing::TestWithParam<VariantCase> {};

TEST_P(VariantTextTest, EachVariantTriesItsOwnCodeThenTheOtherThenEnglish) {
    const JsonDocument document(GetParam().entries);
    const SourcedText chosen = sourced_flavor_texts(document.root(), "version");
    EXPECT_EQ(chosen.text.spain, GetParam().expected.spain);
    EXPECT_EQ(chosen.text.latin_america, GetParam().expected.latin_america);
    EXPECT_EQ(chosen.sources, GetParam().sources);
    // The look-up without sources has to choose the same texts; chosen.text has just been checked
    // against the expected ones.
    EXPECT_EQ(get_flavor_texts(document.root()), chosen.text);
}

const TextSource ENGLISH{.game = "", .english = true};

// The first of two sources belongs to Spain's text, the second to Latin America's. In "both
// variants" the entries stand in the order en, es-419, es, and Spain still gets "Ratón." from x
// and Latin America "Ratoncito." from sun. When one entry serves both variants, its game appears
// twice. A version given as the plain text "red" leaves the game empty instead of throwing, unlike
// a language of the wrong shape in MalformedListTest.
INSTANTIATE_TEST_SUITE_P(
    Lists, VariantTextTest,
    ::testing::Values(
        VariantCase{"both variants",
                    R"([{"language":{"name":"en"},"flavor_text":"Mouse."},
                        {"language":{"name":"es-419"},"flavor_text":"Ratoncito.",
                         "version":{"name":"sun"}},
                        {"language":{"name":"es"},"flavor_text":"Ratón.",
                         "version":{"name":"x"}}])",
                    {"Ratón.", "Ratoncito."},
                    {{.game = "x"}, {.game = "sun"}}},
        VariantCase{"only Spain's serves both",
                    R"([{"language":{"name":"en"},"flavor_text":"Mouse."},
                        {"language":{"name":"es"},"flavor_text":"Ratón.",
                         "version":{"name":"shield"}}])",
                    "Ratón.",
                    {{.game = "shield"}, {.game = "shield"}}},
        VariantCase{"only Latin America's serves both, without a version",
                    R"([{"language":{"name":"es-419"},"flavor_text":"Ratoncito."}])", "Ratoncito."},
        VariantCase{"English when neither",
                    R"([{"language":{"name":"en"},"flavor_text":"Mouse.",
                         "version":{"name":"red"}}])",
                    "Mouse.",
                    {{.game = "red", .english = true}, {.game = "red", .english = true}}},
        VariantCase{"a version of another shape names none",
                    R"([{"language":{"name":"en"},"flavor_text":"Mouse.","version":"red"}])",
                    "Mouse.",
                    {ENGLISH, ENGLISH}},
        VariantCase{"neither nor English",
                    R"([{"language":{"name":"fr"},"flavor_text":"Souris."}])", UNAVAILABLE},
        VariantCase{"an empty list", "[]", NONE}),
    testing::LabelName());

TEST(NamesListTest, GivesEachVariantItsNameAndSkipsWhatIsNotAName) {
    // Names are read more leniently than descriptions: an entry that is not an object, a language
    // given as text, and a name that is empty or a number are passed over. Of the three es entries
    // the first two drop out ("" and 12), so Spain gets "Rayo"; a description look-up would have
    // stopped at the first.
    const JsonDocument names(R"({"names": [
        {"language": {"name": "en"}, "name": "Thunderbolt"},
        {"language": "es", "name": "Roto"}, 7, null,
        {"language": {"name": "es"}, "name": ""},
        {"language": {"name": "es"}, "name": 12},
        {"language": {"name": "es"}, "name": "Rayo"},
        {"language": {"name": "es-419"}, "name": "Atactrueno"}]})");
    // The parentheses around the SpanishText keep the comma inside its braces from splitting the
    // macro's arguments.
    EXPECT_EQ(names_of(names.root()), (SpanishText{"Rayo", "Atactrueno"}));
    const JsonDocument english(R"({"names": [{"language": {"name": "en"}, "name": "Static"}]})");
    EXPECT_EQ(names_of(english.root()), SpanishText("Static"));
    // A list that is missing or of the wrong kind, and a root that is not an object, give an empty
    // result here, although find_member itself throws on such roots.
    for (const char* text : {"{}", R"({"names": "Rayo"})", R"({"names": null})", "[]", "7"}) {
        const JsonDocument none(text);
        EXPECT_EQ(names_of(none.root()), SpanishText{}) << text;
    }
}

}  // namespace
}  // namespace velmoria
