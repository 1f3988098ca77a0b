// Display text from service identifiers: letter case for ASCII and for other scripts;
// the encoding of a query as one path segment.
#include "service/text_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace velmoria {
namespace {

using Case = std::tuple<std::string, std::string>;

// Only the first character of the whole text is raised: "ho-Oh" gives "Ho-oh", since a hyphen
// starts no new word, and "1st-floor" keeps its small s because the digit is the first character.
// "É" takes two bytes in UTF-8, so case has to change by character, not by byte. The signs in
// "[]{}@`" lie just outside the ASCII letter ranges or 32 apart from each other, so a range check
// that is off by one would alter them.
TEST(TextRulesTest, CapitalisedRaisesTheFirstCharacterAndLowersTheRest) {
    const std::vector<Case> cases = {{"pikachu", "Pikachu"},
                                     {"MR-MIME", "Mr-mime"},
                                     {"route-1-area", "Route-1-area"},
                                     {"", ""},
                                     {"1st-floor", "1st-floor"},
                                     {"élan-VITAL", "Élan-vital"},
                                     {"ÉCLAIR", "Éclair"},
                                     {"ωμέγα", "Ωμέγα"},
                                     {"x", "X"},
                                     {"ho-Oh", "Ho-oh"},
                                     {"[]{}@`", "[]{}@`"},
                                     {"pokémon", "Pokémon"},
                                     {"ÇAĞ", "Çağ"}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(capitalised(text), expected) << text;
    }
}

// Digits and apostrophes count as non-letters, so "x2y" gives "X2Y" and "o'hara" gives "O'Hara".
// Accented letters count as letters: in "ÉTÉ" the T follows one and is lowered.
TEST(TextRulesTest, TitleCasedRaisesEveryLetterAfterANonLetter) {
    const std::vector<Case> cases = {{"shadow tag", "Shadow Tag"}, {"SOLAR POWER", "Solar Power"},
                                     {"o'hara x2y", "O'Hara X2Y"}, {"", ""},
                                     {"  lead", "  Lead"},         {"élan vital", "Élan Vital"},
                                     {"ÉTÉ-CHAUD", "Été-Chaud"},   {"a@b[c`d{e", "A@B[C`D{E"}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(title_cased(text), expected) << text;
    }
}

class PathSegmentTest : public ::testing::TestWithParam<Case> {};

TEST_P(PathSegmentTest, KeepsOnlyUnreservedCharacters) {
    const auto& [text, expected] = GetParam();
    EXPECT_EQ(encode_path_segment(text), expected);
}

// Encoding goes byte by byte with uppercase hex, so "é" becomes %C3%A9 and the lone byte FF, which
// is no UTF-8, still becomes %FF. A percent sign in the input is plain text, hence "%2F" gives
// "%252F".
INSTANTIATE_TEST_SUITE_P(
    Segments, PathSegmentTest,
    ::testing::Values(Case("porygon-z", "porygon-z"), Case("Az09-._~", "Az09-._~"), Case("", ""),
                      Case("mr. mime", "mr.%20mime"), Case("a/b?c#d", "a%2Fb%3Fc%23d"),
                      Case("50%", "50%25"), Case("%2F", "%252F"),
                      Case("flabébé", "flab%C3%A9b%C3%A9"),
                      Case("+:@!$&'()*,;=", "%2B%3A%40%21%24%26%27%28%29%2A%2C%3B%3D"),
                      Case(std::string("a\0b", 3), "a%00b"), Case("\x7F\xFF", "%7F%FF"),
                      // Only the dot-segments have their dots encoded.
                      Case(".", "%2E"), Case("..", "%2E%2E"), Case("...", "..."), Case(".a", ".a"),
                      Case("a..", "a..")));

}  // namespace
}  // namespace velmoria
