// A damaging move's category in the games of a generation: before generation IV its
// type decided it (physical for Normal, Fighting, Flying, Poison, Ground, Rock, Bug, Ghost
// and Steel, special for the others); status moves and unknown categories stay as they
// are, and from generation IV on every move has its own.
#include "rules/game_values.h"
#include "rules/generation_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

// A namespace of its own: the program is compiled in batches of test files.
namespace velmoria::move_categories_cases {
namespace {

struct CategoryCase {
    std::string damage_class;
    std::string type;
    int generation;
    std::string expected;
};

void PrintTo(const CategoryCase& c, std::ostream* out) {
    *out << c.damage_class << " " << c.type << " in generation " << c.generation;
}

class MoveCategoryTest : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(MoveCategoryTest, FollowsTheTypeBeforeGenerationIV) {
    const CategoryCase& c = GetParam();
    EXPECT_EQ(damage_class_in_generation(c.damage_class, c.type, c.generation), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Types, MoveCategoryTest,
    ::testing::Values(
        // The physical types, whatever the move's own category.
        CategoryCase{"special", "normal", 1, "physical"},
        CategoryCase{"special", "fighting", 3, "physical"},
        CategoryCase{"special", "flying", 2, "physical"},  // Gust
        CategoryCase{"physical", "poison", 1, "physical"},
        CategoryCase{"special", "ground", 1, "physical"},
        CategoryCase{"special", "rock", 3, "physical"},
        CategoryCase{"special", "bug", 3, "physical"},
        CategoryCase{"special", "ghost", 1, "physical"},
        CategoryCase{"special", "steel", 2, "physical"},
        // The others are special.
        CategoryCase{"physical", "grass", 1, "special"},  // Vine Whip
        CategoryCase{"physical", "fire", 3, "special"},   // Fire Punch
        CategoryCase{"physical", "water", 1, "special"},
        CategoryCase{"physical", "electric", 2, "special"},
        CategoryCase{"physical", "ice", 1, "special"},
        CategoryCase{"physical", "psychic", 1, "special"},
        CategoryCase{"physical", "dragon", 1, "special"},
        CategoryCase{"physical", "dark", 2, "special"},  // Bite in Gold / Silver
        CategoryCase{"physical", "fairy", 3, "special"},
        CategoryCase{"physical", "unknown", 2, "special"},
        CategoryCase{"physical", "", 1, "special"},
        CategoryCase{"physical", "grass", INT_MIN, "special"},
        // Status moves and unknown categories stay.
        CategoryCase{"status", "normal", 1, "status"}, CategoryCase{"status", "grass", 3, "status"},
        CategoryCase{"???", "fire", 1, "???"}, CategoryCase{"", "fire", 1, ""},
        // From generation IV on, the move's own.
        CategoryCase{"physical", "grass", 4, "physical"},
        CategoryCase{"special", "normal", 4, "special"},
        CategoryCase{"physical", "dark", 9, "physical"},
        CategoryCase{"special", "flying", NEWEST_GENERATION, "special"}));

TEST(MoveCategoryTest, TheGameTakesItsGroupsGeneration) {
    const std::vector<VersionGroup> groups = {
        {"red-blue", "", 3, "generation-i", {}},
        {"ruby-sapphire", "", 8, "generation-iii", {}},
        {"diamond-pearl", "", 11, "generation-iv", {}},
        {"odd", "", 12, "generation-zero", {}},
    };
    MoveDetails vine_whip;
    vine_whip.type = "grass";
    vine_whip.damage_class = "physical";
    // Bite: Normal in generation I, Dark from Gold / Silver.
    MoveDetails bite;
    bite.type = "dark";
    bite.damage_class = "physical";
    bite.past_values = {{"ruby-sapphire", {}, {}, {}, "normal"}};
    struct Case {
        const MoveDetails* move;
        std::string game;
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{{&vine_whip, "red-blue", "special"},
                                           {&vine_whip, "ruby-sapphire", "special"},
                                           {&vine_whip, "diamond-pearl", "physical"},
                                           {&bite, "red-blue", "physical"},
                                           {&bite, "ruby-sapphire", "special"},
                                           {&bite, "diamond-pearl", "physical"},
                                           // Unknown or unreadable generation: today's.
                                           {&vine_whip, "odd", "physical"},
                                           {&vine_whip, "a-game-to-come", "physical"},
                                           {&vine_whip, "", "physical"}}) {
        SCOPED_TRACE(c.game);
        EXPECT_EQ(move_in_game(*c.move, c.game, groups).damage_class, c.expected);
    }
    EXPECT_EQ(version_group_generation("ruby-sapphire", groups), 3);
    EXPECT_EQ(version_group_generation("odd", groups), std::nullopt);
    EXPECT_EQ(version_group_generation("a-game-to-come", groups), std::nullopt);
}

}  // namespace
}  // namespace velmoria::move_categories_cases
