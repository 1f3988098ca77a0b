// Display text from service identifiers: letter case for ASCII and for other scripts.
#include "text_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace velmoria {
namespace {

using Case = std::tuple<std::string, std::string>;

TEST(TextRulesTest, CapitalisedRaisesTheFirstCharacterAndLowersTheRest) {
    // The pair "[]{}@`" holds the ASCII characters just outside A-Z and a-z, with others near
    // them, so a letter range one too wide would change them. Two kinds of input must come back as
    // they are: empty text, which has no first character, and "1st-floor", where the leading digit
    // takes the first place and the "s" after it stays small.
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

TEST(TextRulesTest, TitleCasedRaisesEveryLetterAfterANonLetter) {
    // A digit or an apostrophe ends a word just as a space does: in "o'hara x2y" the "h" and the
    // "y" are raised too. Two spaces in front stay, and the first letter after them is still
    // raised.
    const std::vector<Case> cases = {{"shadow tag", "Shadow Tag"}, {"SOLAR POWER", "Solar Power"},
                                     {"o'hara x2y", "O'Hara X2Y"}, {"", ""},
                                     {"  lead", "  Lead"},         {"élan vital", "Élan Vital"},
                                     {"ÉTÉ-CHAUD", "Été-Chaud"},   {"a@b[c`d{e", "A@B[C`D{E"}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(title_cased(text), expected) << text;
    }
}

}  // namespace
}  // namespace velmoria
