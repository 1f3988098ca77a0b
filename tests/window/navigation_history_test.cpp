// Going back and forward through the Pokémon shown, as a browser does.
#include "window/navigation_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmoria {
namespace {

// One step of a walk: "+name" visits a page, "<" goes back, ">" goes forward. After each
// step the walk expects the current entry and which ways are open.
struct Step {
    std::string action;
    // The name is in lower case as it was first visited, and an empty string stands for a history
    // without entries.
    std::string current;
    bool back_open;
    bool forward_open;
};

struct Walk {
    const char* label;
    std::vector<Step> steps;
};

// The expected values trace the rules of the history. After pikachu, raichu, pichu and two steps
// back, visiting eevee leaves only pikachu and eevee, so ">" stays on eevee and "<" gives pikachu.
// Visiting "Pikachu" while on "pikachu" adds no entry, since case is ignored, and it keeps the way
// forward to raichu open.
TEST(NavigationHistoryTest, WalksAsABrowserDoes) {
    const std::vector<Walk> walks = {
        {"nothing shown yet", {{"<", "", false, false}, {">", "", false, false}}},
        {"one page", {{"+pikachu", "pikachu", false, false}, {"<", "pikachu", false, false}}},
        {"back and forward",
         {{"+pikachu", "pikachu", false, false},
          {"+raichu", "raichu", true, false},
          {"+pichu", "pichu", true, false},
          {"<", "raichu", true, true},
          {"<", "pikachu", false, true},
          {"<", "pikachu", false, true},
          {">", "raichu", true, true},
          {">", "pichu", true, false},
          {">", "pichu", true, false}}},
        {"a new search in the middle drops the forward entries",
         {{"+pikachu", "pikachu", false, false},
          {"+raichu", "raichu", true, false},
          {"+pichu", "pichu", true, false},
          {"<", "raichu", true, true},
          {"<", "pikachu", false, true},
          {"+eevee", "eevee", true, false},
          {">", "eevee", true, false},
          {"<", "pikachu", false, true}}},
        {"showing the current page again adds nothing",
         {{"+pikachu", "pikachu", false, false},
          {"+Pikachu", "pikachu", false, false},
          {"+raichu", "raichu", true, false},
          {"<", "pikachu", false, true},
          {"+pikachu", "pikachu", false, true},
          {">", "raichu", true, false}}},
        {"the same Pokémon later in the walk is a new entry",
         {{"+pikachu", "pikachu", false, false},
          {"+raichu", "raichu", true, false},
          {"+pikachu", "pikachu", true, false},
          {"<", "raichu", true, true},
          {"<", "pikachu", false, true}}},
    };
    for (const Walk& walk : walks) {
        // Each walk starts from an empty history, so the walks do not depend on their order.
        NavigationHistory history;
        for (std::size_t i = 0; i < walk.steps.size(); ++i) {
            const Step& step = walk.steps[i];
            if (step.action == "<") {
                history.back();
            } else if (step.action == ">") {
                history.forward();
            } else {
                // Anything other than "<" or ">" lands here and loses its first character, so the
                // "+" must not be left out of an action.
                history.visit(QString::fromStdString(step.action.substr(1)));
            }
            // The same three checks serve all walks, so a failure names its walk and the step,
            // counted from 0.
            const std::string where = std::string(walk.label) + ", step " + std::to_string(i);
            EXPECT_EQ(history.current().toStdString(), step.current) << where;
            EXPECT_EQ(history.can_go_back(), step.back_open) << where;
            EXPECT_EQ(history.can_go_forward(), step.forward_open) << where;
        }
    }
}

// The history hands back the text as it was visited, here the number "25", so that the caller can
// search for it again.
TEST(NavigationHistoryTest, MovingGivesTheQueryToSearchOrNothingAtTheEnds) {
    NavigationHistory history;
    history.visit(QStringLiteral("25"));
    history.visit(QStringLiteral("raichu"));
    EXPECT_EQ(history.back(), QStringLiteral("25"));
    // A move past the end returns nothing and leaves the position alone: the forward step below
    // still finds raichu.
    EXPECT_EQ(history.back(), std::nullopt);
    EXPECT_EQ(history.forward(), QStringLiteral("raichu"));
    EXPECT_EQ(history.forward(), std::nullopt);
}

}  // namespace
}  // namespace velmoria
