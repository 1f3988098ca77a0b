// "Did you mean": which names count as close to a query, and in which order they come.
#include "service/name_suggestions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmoria {
namespace {

using Names = std::vector<std::string>;

// The parameter takes a U"" literal, in which each element is one code point, so é counts as one
// letter in a distance and not as its two UTF-8 bytes.
std::u32string u32(const char32_t* text) {
    return text;
}

TEST(NameSuggestionsTest, EditDistanceCountsEachKindOfMistakeAsOneStep) {
    struct DistanceCase {
        std::u32string a;
        std::u32string b;
        std::size_t expected;
    };
    // Swapping two neighbours is one step, so "ipkachu" is 1 from "pikachu", but a swapped pair is
    // not edited again: "ca" to "abc" stays at 3, although a swap followed by an insertion between
    // the two letters would make 2. An empty side costs the length of the other.
    const std::vector<DistanceCase> cases = {
        {u32(U"pikachu"), u32(U"pikachu"), 0},
        {u32(U"pikachuu"), u32(U"pikachu"), 1},
        {u32(U"pikchu"), u32(U"pikachu"), 1},
        {u32(U"pikacho"), u32(U"pikachu"), 1},
        {u32(U"pikahcu"), u32(U"pikachu"), 1},
        {u32(U"ipkachu"), u32(U"pikachu"), 1},
        {u32(U"ab"), u32(U"ba"), 1},
        {u32(U"ca"), u32(U"abc"), 3},
        {u32(U""), u32(U"mew"), 3},
        {u32(U"mew"), u32(U""), 3},
        {u32(U"flabébé"), u32(U"flabebe"), 2},
        {u32(U"kitten"), u32(U"sitting"), 3},
        {u32(U"charmander"), u32(U"charmeleon"), 5},
    };
    for (const DistanceCase& c : cases) {
        EXPECT_EQ(edit_distance(c.a, c.b), c.expected);
        EXPECT_EQ(edit_distance(c.b, c.a), c.expected) << "the distance is symmetric";
    }
}

TEST(NameSuggestionsTest, OffersCloseNamesClosestFirstThenByCodePoint) {
    const Names names = {"pichu",   "pikachu",  "raichu",    "pikachu-rock-star",
                         "mew",     "mewtwo",   "charizard", "charmander",
                         "zubat",   "golbat",   "crobat",    "abra",
                         "kadabra", "alakazam", "eevee",     "flabébé"};
    struct SuggestionCase {
        const char* label;
        std::string query;
        Names expected;
    };
    // In these cases a contained query ranks by the letters the name adds. For "bat", "zubat" adds
    // two and comes first, while "crobat" and "golbat" add three each and fall back to code point
    // order. For "a", "kadabra" would add six and is cut after five names.
    const std::vector<SuggestionCase> cases = {
        {"one extra letter", "pikachuu", {"pikachu"}},
        {"transposed letters", "pikahcu", {"pikachu"}},
        {"letter case and spaces as a search normalises them", "  PIKACHUU ", {"pikachu"}},
        {"contained query, shorter names first",
         "chu",
         {"pichu", "raichu", "pikachu", "pikachu-rock-star"}},
        {"typos and containment ranked together", "mewt", {"mew", "mewtwo"}},
        {"equal closeness ordered by code point", "bat", {"zubat", "crobat", "golbat"}},
        {"at most five", "a", {"abra", "zubat", "crobat", "golbat", "raichu"}},
        {"two mistakes allowed for eight letters", "charmadr", {"charmander"}},
        {"non-ASCII letters are single characters", "flabebé", {"flabébé"}},
        {"nothing close", "xyzzyqq", {}},
        {"blank query", "   ", {}},
        {"the query itself is no suggestion", "mew", {"mewtwo"}},
    };
    for (const SuggestionCase& c : cases) {
        EXPECT_EQ(get_name_suggestions(c.query, names), c.expected) << c.label;
    }
}

TEST(NameSuggestionsTest, ShortQueriesAllowFewerMistakes) {
    const Names names = {"muk", "mew", "onix", "ekans"};
    // "mxx" is two mistakes away from "muk" and "mew": too many for three letters.
    EXPECT_EQ(get_name_suggestions("mxx", names), Names{});
    // Both names are one replaced letter away from "mek", so the tie is settled by 'e' coming
    // before 'u'.
    EXPECT_EQ(get_name_suggestions("mek", names), (Names{"mew", "muk"}));
}

TEST(NameSuggestionsTest, AVeryLongQueryEndsAndOffersNothing) {
    const Names names(2000, "pikachu");
    // Each name is at least 99,993 insertions away, far beyond the mistakes allowed. Filling a
    // whole distance table would take 700,000 cells for a name and 1.4 billion for the list.
    EXPECT_EQ(get_name_suggestions(std::string(100000, 'p'), names), Names{});
}

TEST(NameSuggestionsTest, LimitIsHonoured) {
    const Names names = {"abra", "kadabra", "crabrawler"};
    // "crabrawler" contains "abr" too but adds seven letters, against one for "abra" and four for
    // "kadabra", so it is the one the limit drops.
    EXPECT_EQ(get_name_suggestions("abr", names, 2), (Names{"abra", "kadabra"}));
    EXPECT_EQ(get_name_suggestions("abr", names, 0), Names{});
}

}  // namespace
}  // namespace velmoria
