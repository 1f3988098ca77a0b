// The names table: how names compare, how a typed text is matched and ranked, the names
// the page shows when one is missing, the table's file (damaged or whole), and the
// table built into the program checked against the service's own answers.
#include "service/names_table.h"
#include "sample_answers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace velmoria {
namespace {

using json = nlohmann::json;

// The two Spanish names stand side by side and have the same type, so swapping them compiles:
// Spain's comes first, then Latin America's, then the English one. An empty string means that the
// name is missing.
TableName table_entry(NameKind kind, int id, std::string identifier, std::string es,
                      std::string es_419, std::string en) {
    return {kind, id, std::move(identifier), std::move(es), std::move(es_419), std::move(en)};
}

QByteArray compressed_table(const std::string& text) {
    // qCompress puts the uncompressed length in front of the zlib data as four big-endian bytes.
    // The damaged tables further down rely on that layout.
    return qCompress(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

TEST(NormaliseNameTest, WaysOfWritingOneNameCompareEqual) {
    // Each pair differs in something the comparison ignores: case, accents, the straight or curly
    // apostrophe, full stops, and the kind or number of separators. The gender signs turn into a
    // word of their own, so "Nidoran♀" and "nidoran-f" both become "nidoran f".
    const std::vector<std::pair<std::string, std::string>> same = {
        {"Sirfetch’d", "sirfetchd"}, {"Farfetch'd", "FARFETCHD"}, {"Mr. Mime", "mr-mime"},
        {"Mime Jr.", "mime_jr"},     {"Type: Null", "type-null"}, {"Psíquico", "psiquico"},
        {"ELÉCTRICO", "electrico"},  {"Flabébé", "FLABEBE"},      {"Nidoran♀", "nidoran-f"},
        {"Nidoran ♂", "nidoran m"},  {"Ho–Oh", "ho-oh"},          {"  Tail   Whip  ", "tail whip"},
    };
    for (const auto& [a, b] : same) {
        EXPECT_EQ(normalise_name(a), normalise_name(b)) << a << " / " << b;
        // Two names that were both reduced to nothing would compare equal as well, so the result
        // must also hold some text.
        EXPECT_FALSE(normalise_name(a).empty()) << a;
    }
}

TEST(NormaliseNameTest, DifferentNamesStayApart) {
    // The signs must become different letters and not just be dropped, or both Nidoran would be
    // "nidoran". A digit is kept too, which holds "porygon2" apart from "porygon z".
    const std::vector<std::pair<std::string, std::string>> different = {
        {"Nidoran♀", "Nidoran♂"},
        {"Porygon2", "Porygon-Z"},
        // Words stay words: only their separators are made one.
        {"Mr. Mime", "mrmime"},
        {"Rayo", "Rayo Hielo"},
    };
    for (const auto& [a, b] : different) {
        EXPECT_NE(normalise_name(a), normalise_name(b)) << a << " / " << b;
    }
}

TEST(NormaliseNameTest, GivesLowerCaseWordsSeparatedByOneSpace) {
    // In "  Mr.  Mime " the outer spaces and the full stop go and the inner run of spaces becomes
    // one, which gives "mr mime". Text made of separators alone leaves no word and so gives an
    // empty string, the same as no text.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  Mr.  Mime ", "mr mime"},
        {"Sirfetch’d", "sirfetchd"},
        {"Bola Sombra", "bola sombra"},
        {"Nidoran♀", "nidoran f"},
        {"Añadir", "anadir"},
        {" - _ ", ""},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(normalise_name(text), expected) << text;
    }
}

// A table where names cross: a name of one variant is the other variant's name of
// another entry, a type and a move share their names, and an English name and an
// identifier repeat a Spanish name of another kind.
NamesTable crossing_names() {
    // The psychic move is listed before the psychic type, and the stretch move before the species,
    // so matches returned simply in this order would not pass for the ranking that the test
    // expects.
    return NamesTable({
        table_entry(NameKind::move, 18, "whirlwind", "Remolino", "Viento", "Whirlwind"),
        table_entry(NameKind::move, 250, "whirlpool", "Torbellino", "Remolino", "Whirlpool"),
        table_entry(NameKind::move, 94, "psychic", "Psíquico", "Psíquico", "Psychic"),
        table_entry(NameKind::type, 14, "psychic", "Psíquico", "Psíquico", "Psychic"),
        table_entry(NameKind::ability, 7, "limber", "Flexibilidad", "Flexibilidad", "Limber"),
        table_entry(NameKind::move, 901, "stretch", "Estirón", "Estirón", "Flexibilidad"),
        table_entry(NameKind::species, 902, "flexibilidad", "Elastimón", "Elastimón", "Stretchmon"),
        // Only named, never opened: no match.
        table_entry(NameKind::item, 903, "whirl-stone", "Remolino", "Remolino", "Whirl Stone"),
        table_entry(NameKind::location, 904, "psychic-cave", "Psíquico", "Psíquico", "Psychic"),
    });
}

TEST(NamesTableTest, MatchesRankByHowTheyMatchedThenByKind) {
    const NamesTable table = crossing_names();
    struct Expected {
        NameKind kind;
        std::string identifier;
        MatchedBy by;
    };
    struct Case {
        const char* label;
        std::string typed;
        SpanishVariant variant;
        std::vector<Expected> expected;
    };
    // For "remolino" with Spain chosen, whirlwind matches by its es name and whirlpool only by its
    // es-419 name; choosing Latin America swaps both the order and the reasons. An entry that
    // matches in several ways appears once, under the best of them: "psychic" is both English name
    // and identifier and is reported as English. "whirl-pool" becomes two words, so it does not
    // equal "whirlpool".
    const std::vector<Case> cases = {
        {"the chosen variant's name before the other's",
         "remolino",
         SpanishVariant::spain,
         {{NameKind::move, "whirlwind", MatchedBy::chosen_variant},
          {NameKind::move, "whirlpool", MatchedBy::other_variant}}},
        {"the other variant chosen",
         "Remolino",
         SpanishVariant::latin_america,
         {{NameKind::move, "whirlpool", MatchedBy::chosen_variant},
          {NameKind::move, "whirlwind", MatchedBy::other_variant}}},
        {"a type before a move of the same name",
         "Psíquico",
         SpanishVariant::spain,
         {{NameKind::type, "psychic", MatchedBy::chosen_variant},
          {NameKind::move, "psychic", MatchedBy::chosen_variant}}},
        {"written without its accent",
         "PSIQUICO",
         SpanishVariant::latin_america,
         {{NameKind::type, "psychic", MatchedBy::chosen_variant},
          {NameKind::move, "psychic", MatchedBy::chosen_variant}}},
        {"an English name, also the identifier",
         "psychic",
         SpanishVariant::spain,
         {{NameKind::type, "psychic", MatchedBy::english},
          {NameKind::move, "psychic", MatchedBy::english}}},
        {"Spanish, then English, then the identifier, whatever the kinds",
         "flexibilidad",
         SpanishVariant::spain,
         {{NameKind::ability, "limber", MatchedBy::chosen_variant},
          {NameKind::move, "stretch", MatchedBy::english},
          {NameKind::species, "flexibilidad", MatchedBy::identifier}}},
        {"a near identifier", "whirl-pool", SpanishVariant::spain, {}},
        {"nothing of that name", "Rayo", SpanishVariant::spain, {}},
        {"nothing typed", "  ", SpanishVariant::spain, {}},
    };
    for (const Case& c : cases) {
        // Copied into the test's own type so that each field can be compared separately and a
        // failure names the match and the field that differ.
        std::vector<Expected> found;
        for (const NameMatch& match : table.match(c.typed, c.variant)) {
            ASSERT_NE(match.entry, nullptr) << c.label;
            found.push_back({match.entry->kind, match.entry->identifier, match.by});
        }
        // Fatal on purpose: the loop below indexes both lists with one counter and would run past
        // the end of the shorter one.
        ASSERT_EQ(found.size(), c.expected.size()) << c.label;
        for (std::size_t at = 0; at < found.size(); ++at) {
            EXPECT_EQ(found[at].kind, c.expected[at].kind) << c.label << ", match " << at;
            EXPECT_EQ(found[at].identifier, c.expected[at].identifier)
                << c.label << ", match " << at;
            EXPECT_EQ(found[at].by, c.expected[at].by) << c.label << ", match " << at;
        }
    }
}

TEST(NamesTableTest, AMissingNameFallsBackToTheOtherVariantThenEnglish) {
    const NamesTable table({
        table_entry(NameKind::move, 1, "both", "Destructor", "Golpe", "Pound"),
        table_entry(NameKind::move, 2, "spain-only", "Arañazo", "", "Scratch"),
        table_entry(NameKind::move, 3, "latin-only", "", "Corte", "Cut"),
        table_entry(NameKind::ability, 4, "english-only", "", "", "Stench"),
        table_entry(NameKind::item, 5, "unnamed", "", "", ""),
    });
    struct Case {
        NameKind kind;
        std::string identifier;
        std::optional<SpanishText> expected;
    };
    // With both Spanish names present each variant keeps its own. With one present, that name
    // serves both variants, and English is used only when neither is there. An identifier is never
    // shown in place of a name: "unnamed" gives no value, the same as an entry that is not in the
    // table.
    const std::vector<Case> cases = {
        {NameKind::move, "both", SpanishText("Destructor", "Golpe")},
        {NameKind::move, "spain-only", SpanishText("Arañazo")},
        {NameKind::move, "latin-only", SpanishText("Corte")},
        {NameKind::ability, "english-only", SpanishText("Stench")},
        {NameKind::item, "unnamed", std::nullopt},
        {NameKind::move, "not-there", std::nullopt},
        // The identifier of another kind.
        {NameKind::ability, "both", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.names_in(c.kind, c.identifier), c.expected) << c.identifier;
    }
}

TEST(NamesTableTest, ReadsBackWhatItWrote) {
    // Covers all seven kinds and entries with one, two or all three names missing. Empty fields
    // must survive the trip, since dropping one would shift the fields after it.
    const std::vector<TableName> entries = {
        table_entry(NameKind::species, 29, "nidoran-f", "Nidoran♀", "Nidoran♀", "Nidoran♀"),
        table_entry(NameKind::type, 14, "psychic", "Psíquico", "Psíquico", "Psychic"),
        table_entry(NameKind::move, 250, "whirlpool", "Torbellino", "Remolino", "Whirlpool"),
        table_entry(NameKind::ability, 61, "shed-skin", "Mudar", "", "Shed Skin"),
        table_entry(NameKind::version, 1, "red", "", "", "Red"),
        table_entry(NameKind::item, 1, "master-ball", "Master Ball", "Master Ball", "Master Ball"),
        table_entry(NameKind::location, 1, "canalave-city", "", "", ""),
    };
    // Starts with text so that the check below proves that a successful read clears it.
    std::string failure = "not cleared";
    const NamesTable table =
        NamesTable::read(compressed_table(NamesTable::write(entries)), &failure);
    // Compares the order of the entries as well as their contents.
    EXPECT_EQ(table.entries(), entries);
    EXPECT_EQ(failure, "");
    ASSERT_NE(table.find(NameKind::move, "whirlpool"), nullptr);
    EXPECT_EQ(table.find(NameKind::move, "whirlpool")->id, 250);
    // An identifier is looked up within its kind, so a move's identifier finds no type.
    EXPECT_EQ(table.find(NameKind::type, "whirlpool"), nullptr);

    // Only the header is written here. The result is as empty as that of a damaged table, so the
    // failure text is what tells the two apart.
    const NamesTable none = NamesTable::read(compressed_table(NamesTable::write({})), &failure);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(failure, "") << "a table without entries is not damaged";
}

TEST(NamesTableTest, ALineBreakInANameIsWrittenAsASpace) {
    // Tabs separate the fields and line breaks the entries, so either one inside a name would
    // break the line apart when read. Each such character becomes one space, which is why "\r\n"
    // leaves two spaces in "Pou  nd".
    const NamesTable table = NamesTable::read(compressed_table(NamesTable::write(
        {table_entry(NameKind::move, 1, "pound", "Des\ttructor", "Des\ntructor", "Pou\r\nnd")})));
    ASSERT_EQ(table.entries().size(), 1u);
    EXPECT_EQ(table.entries()[0],
              table_entry(NameKind::move, 1, "pound", "Des tructor", "Des tructor", "Pou  nd"));
}

TEST(NamesTableTest, ADamagedTableReadsAsAnEmptyOneAndSaysWhy) {
    // The header carries the format's version, and a table with any other number is refused even
    // when its lines are well formed.
    const std::string header = "velmoria-names 1\n";
    // A valid line has six fields: kind, identifier, number, then the es, es-419 and English
    // names. The cases below change one thing at a time against this one.
    const std::string line = "move\tpound\t1\tDestructor\tDestructor\tPound\n";
    const QByteArray whole = compressed_table(header + line + line);
    struct Case {
        const char* label;
        QByteArray bytes;
    };
    // The first cases damage the compressed bytes, the later ones compress a faulty text. Lengths
    // are given where the bytes begin with zeros, which would otherwise end the string: the small
    // size claims 32 bytes before 15 characters that are not zlib data. The size of 4 GiB stands
    // before intact data, so only the claim is wrong. 99999999999 does not fit a 32-bit int, whose
    // largest value is 2147483647.
    const std::vector<Case> cases = {
        {"nothing", QByteArray()},
        {"fewer bytes than a size", QByteArray("\x00\x01", 2)},
        {"not compressed", QByteArray::fromStdString(header + line)},
        {"a small size, then no compressed text",
         QByteArray("\x00\x00\x00\x20not zlib at all", 19)},
        {"a size of 4 GiB", QByteArray("\xff\xff\xff\xff") + whole.mid(4)},
        {"truncated", whole.left(whole.size() / 2)},
        {"its last byte lost", whole.left(whole.size() - 1)},
        {"another header", compressed_table("velmoria-names 2\n" + line)},
        {"no header", compressed_table(line)},
        {"a field missing", compressed_table(header + "move\tpound\t1\tDestructor\tPound\n")},
        {"a field too many", compressed_table(header + "move\tpound\t1\ta\tb\tc\td\n")},
        {"an unknown kind", compressed_table(header + "berry\tcheri\t1\tZreza\tZreza\tCheri\n")},
        {"no identifier", compressed_table(header + "move\t\t1\tDestructor\tDestructor\tPound\n")},
        {"a number with letters", compressed_table(header + "move\tpound\t1x\ta\tb\tc\n")},
        {"no number", compressed_table(header + "move\tpound\t\ta\tb\tc\n")},
        {"number zero", compressed_table(header + "move\tpound\t0\ta\tb\tc\n")},
        {"a number too large", compressed_table(header + "move\tpound\t99999999999\ta\tb\tc\n")},
        {"an empty line", compressed_table(header + line + "\n" + line)},
    };
    for (const Case& c : cases) {
        // Declared anew for each case, so a text left by the previous case cannot pass for this
        // one's reason.
        std::string failure;
        NamesTable table;
        EXPECT_NO_THROW(table = NamesTable::read(c.bytes, &failure)) << c.label;
        // One bad line empties the whole table: in the empty line case the good lines before and
        // after it are not kept.
        EXPECT_TRUE(table.empty()) << c.label;
        EXPECT_FALSE(failure.empty()) << c.label;
        // A table that failed to load can still be asked and simply finds nothing.
        EXPECT_TRUE(table.match("Destructor", SpanishVariant::spain).empty()) << c.label;
    }
}

// The table built into the program against the sample of the service's answers: every
// move, ability and type with the names of its own answer, and every species, version,
// item and location that the service lists.
class BuiltInNamesTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        VELMORIA_NEEDS_SAMPLE();
        table_ = built_in_names_table();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use table_
        // without checking it again.
        ASSERT_NE(table_, nullptr);
        ASSERT_FALSE(table_->empty()) << "the resource :/velmoria/names-table.zz was not found";
    }

    // The sample's listing of `kind` ("move"), each entry's identifier and its answer's
    // path ("move/1").
    static std::vector<std::pair<std::string, std::string>> listed(const std::string& kind) {
        std::vector<std::pair<std::string, std::string>> entries;
        // Kept in a variable because the loop walks a reference into it. Indexing the returned
        // value directly in the loop header would leave that reference pointing into a destroyed
        // temporary.
        const json listing = testing::sample_answer(kind);
        for (const json& result : listing["results"]) {
            std::string path = result["url"].get<std::string>();
            // 8 is the length of "/api/v2/", so an address ending in "/api/v2/move/1/" leaves
            // "move/1/", whatever host stands before it.
            path = path.substr(path.find("/api/v2/") + 8);
            // Cuts the closing slash, giving "move/1". A path without one is left as it is, since
            // the position is then its end.
            path.erase(path.find_last_not_of('/') + 1);
            entries.emplace_back(result["name"].get<std::string>(), path);
        }
        return entries;
    }

    // Holding the shared pointer keeps the table alive, and with it the entries that find and
    // match point to.
    std::shared_ptr<const NamesTable> table_;
};

TEST_F(BuiltInNamesTableTest, MovesAbilitiesAndTypesHaveTheNamesOfTheirAnswers) {
    for (const auto& [kind, path] :
         {std::pair(NameKind::move, "move"), std::pair(NameKind::ability, "ability"),
          std::pair(NameKind::type, "type")}) {
        const auto entries = listed(path);
        // An empty listing would let the loop below pass without checking anything.
        ASSERT_FALSE(entries.empty()) << path;
        for (const auto& [identifier, answer_path] : entries) {
            const TableName* found = table_->find(kind, identifier);
            // Fatal, because the checks that follow read through the pointer.
            ASSERT_NE(found, nullptr) << answer_path << " " << identifier;
            const json answer = testing::sample_answer(answer_path);
            EXPECT_EQ(found->id, answer["id"].get<int>()) << answer_path;
            // The stored names are compared directly and not through names_in, whose fallback
            // would hide a missing Spanish name behind another one.
            EXPECT_EQ(found->es, testing::sample_name(answer, "es")) << answer_path;
            EXPECT_EQ(found->es_419, testing::sample_name(answer, "es-419")) << answer_path;
            EXPECT_EQ(found->en, testing::sample_name(answer, "en")) << answer_path;
        }
    }
}

TEST_F(BuiltInNamesTableTest, HoldsEverySpeciesVersionItemAndLocationListed) {
    for (const auto& [kind, path] :
         {std::pair(NameKind::species, "pokemon-species"), std::pair(NameKind::version, "version"),
          std::pair(NameKind::item, "item"), std::pair(NameKind::location, "location")}) {
        const auto entries = listed(path);
        ASSERT_FALSE(entries.empty()) << path;
        for (const auto& [identifier, answer_path] : entries) {
            // Only the presence of the entry is checked for these kinds, so no answer of each
            // single entry is needed from the sample; a failure still names its path.
            EXPECT_NE(table_->find(kind, identifier), nullptr) << answer_path << " " << identifier;
        }
    }
    // One answer read whole, for each kind: its names too.
    const TableName* pikachu = table_->find(NameKind::species, "pikachu");
    // The pointer is read below, so a missing entry has to end the test here.
    ASSERT_NE(pikachu, nullptr);
    const json answer = testing::sample_answer("pokemon-species/25");
    EXPECT_EQ(pikachu->es, testing::sample_name(answer, "es"));
    EXPECT_EQ(pikachu->en, testing::sample_name(answer, "en"));
}

TEST_F(BuiltInNamesTableTest, FindsWhatThePlayerTypes) {
    // The psychic type's Spanish name, as the sample has it, typed in capitals: the type
    // first, then the move of the same name.
    const json psychic = testing::sample_answer("type/14");
    // Upper case is made by QString because it works on characters: "í" becomes "Í", which a byte
    // by byte conversion of the UTF-8 text would leave alone. Matching then has to undo both the
    // case and the accent.
    const std::string typed =
        QString::fromStdString(testing::sample_name(psychic, "es")).toUpper().toStdString();
    const std::vector<NameMatch> matches = table_->match(typed, SpanishVariant::spain);
    // At least two, not exactly two: the test fixes the first two places and leaves room for
    // weaker matches after them.
    ASSERT_GE(matches.size(), 2u) << typed;
    // Both entries match by their name in Spain's variant, so the kind alone decides that the type
    // comes first.
    EXPECT_EQ(matches[0].entry->kind, NameKind::type);
    EXPECT_EQ(matches[0].entry->identifier, "psychic");
    EXPECT_EQ(matches[0].by, MatchedBy::chosen_variant);
    EXPECT_EQ(matches[1].entry->kind, NameKind::move);
    EXPECT_EQ(matches[1].entry->identifier, "psychic");
}

}  // namespace
}  // namespace velmoria
