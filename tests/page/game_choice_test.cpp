// The "Juego:" box without widgets: which games a Pokémon is in (by its moves and its
// capture places), their labels from the versions' Spanish names, their order, and the
// game shown for a stored choice, against the sample's own answers.
#include "page/game_choice.h"
#include "sample_records.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmoria {
namespace {

using testing::sample_groups;
using testing::sample_places;
using testing::sample_pokemon;
using testing::sample_version_names;

const VersionGroup& group_named(const std::vector<VersionGroup>& groups, const std::string& name) {
    return *std::find_if(groups.begin(), groups.end(),
                         [&](const VersionGroup& group) { return group.name == name; });
}

// A learnset that teaches one move in each of `games`, by `method`.
Learnset learnset_in(const std::vector<std::string>& games, const std::string& method) {
    Learnset learnset{.version_groups = games, .methods = {method}, .moves = {}};
    LearnedMove move{.name = "tackle", .url = "/api/v2/move/33/", .ways = {}};
    for (std::size_t at = 0; at < games.size(); ++at) {
        move.ways.push_back({static_cast<std::uint16_t>(at), 0, 1});
    }
    learnset.moves.push_back(move);
    return learnset;
}

TEST(GameChoiceTest, LabelsJoinTheVersionsSpanishNames) {
    VELMORIA_NEEDS_SAMPLE();
    const std::vector<VersionGroup> groups = sample_groups();
    const NameBook names = sample_version_names(groups);
    struct Case {
        std::string group;
        QString label;
    };
    for (const Case& c :
         {Case{"scarlet-violet", "Escarlata / Púrpura"}, Case{"red-blue", "Rojo / Azul"},
          Case{"red-green-japan", "Rojo / Verde"}, Case{"blue-japan", "Azul"}, Case{"x-y", "X / Y"},
          // No Spanish name: the identifier, as the capture places write it.
          Case{"champions", "Champions"}}) {
        SCOPED_TRACE(c.group);
        EXPECT_EQ(game_label(group_named(groups, c.group), names, SpanishVariant::spain), c.label);
    }
    // Before the names are at hand, every version by its identifier.
    EXPECT_EQ(game_label(group_named(groups, "black-2-white-2"), {}, SpanishVariant::spain),
              "Black 2 / White 2");
    EXPECT_EQ(game_label(VersionGroup{.name = "odd-group"}, names, SpanishVariant::spain),
              "Odd group");
}

TEST(GameChoiceTest, AGameIsOneWhereThePokemonLearnsMovesOrIsCaughtNewestFirst) {
    VELMORIA_NEEDS_SAMPLE();
    const std::vector<VersionGroup> groups = sample_groups();
    const PokemonInfo pikachu = sample_pokemon(25);
    const std::vector<std::string> games = games_of(pikachu.learnset, sample_places(25), groups);
    // Every group of its moves and of its capture places' versions, each once.
    for (const std::string& group : pikachu.learnset.version_groups) {
        EXPECT_EQ(std::count(games.begin(), games.end(), group), 1) << group;
    }
    // ... and the one where it is only caught.
    EXPECT_EQ(std::count(pikachu.learnset.version_groups.begin(),
                         pikachu.learnset.version_groups.end(), "the-isle-of-armor"),
              0);
    EXPECT_EQ(std::count(games.begin(), games.end(), "the-isle-of-armor"), 1);
    EXPECT_EQ(games.size(), pikachu.learnset.version_groups.size() + 1);
    EXPECT_TRUE(std::is_sorted(games.begin(), games.end(), [&](const auto& a, const auto& b) {
        return group_named(groups, a).order > group_named(groups, b).order;
    }));
    // The Japanese-only games are the oldest by the service's order, whatever their ids.
    EXPECT_EQ(std::vector<std::string>(games.end() - 2, games.end()),
              (std::vector<std::string>{"blue-japan", "red-green-japan"}));

    // Caught but learning nothing there, or learning in a game that isn't known.
    const EncounterMap caught{{"Bosque Verde", {{"yellow", "/api/v2/version/3/"}}}};
    EXPECT_EQ(games_of(learnset_in({"future-game", "x-y"}, "machine"), caught, groups),
              (std::vector<std::string>{"x-y", "yellow"}));
    EXPECT_TRUE(games_of(pikachu.learnset, sample_places(25), {}).empty());
    EXPECT_TRUE(games_of({}, std::nullopt, groups).empty());
}

TEST(GameChoiceTest, TheGameShownFollowsTheStoredChoiceOrTheNearestBeforeIt) {
    VELMORIA_NEEDS_SAMPLE();
    const std::vector<VersionGroup> groups = sample_groups();
    const NameBook names = sample_version_names(groups);
    const Learnset three = learnset_in({"red-blue", "x-y", "scarlet-violet"}, "level-up");
    struct Case {
        const char* what;
        Learnset learnset;
        std::string stored;
        std::string shown;
        QString note;
    };
    const Case cases[] = {
        {"first start", three, "", "scarlet-violet", ""},
        {"stored and in it", three, "red-blue", "red-blue", ""},
        {"stored, not in it", three, "sword-shield", "x-y",
         "No aparece en Espada / Escudo; se muestra X / Y"},
        {"stored before all of its games", sample_pokemon(1007).learnset, "red-blue",
         "scarlet-violet", "No aparece en Rojo / Azul; se muestra Escarlata / Púrpura"},
        {"a game that no longer exists", three, "future-game", "scarlet-violet", ""},
        // The newest by level, not the newest of all (pikachu's "champions" teaches by
        // training only).
        {"first start, pikachu", sample_pokemon(25).learnset, "", "scarlet-violet", ""},
        {"no level moves", learnset_in({"x-y", "sun-moon"}, "machine"), "", "sun-moon", ""},
        {"in no game", {}, "red-blue", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameChoice choice =
            game_choice(c.learnset, std::nullopt, groups, c.stored, names, SpanishVariant::spain);
        EXPECT_EQ(choice.shown, c.shown);
        EXPECT_EQ(choice.note, c.note);
    }
    // The groups not yet known: no game, the page in its default one.
    EXPECT_EQ(game_choice(three, std::nullopt, {}, "red-blue", names, SpanishVariant::spain),
              GameChoice{});
}

TEST(GameChoiceTest, TheLabelsNamesAreTheVersionsOfItsGamesOnce) {
    VELMORIA_NEEDS_SAMPLE();
    const std::vector<VersionGroup> groups = sample_groups();
    EXPECT_EQ(game_version_urls({"red-blue", "unknown", "yellow", "red-blue"}, groups),
              (std::vector<std::string>{"/api/v2/version/1/", "/api/v2/version/2/",
                                        "/api/v2/version/3/"}));
}

}  // namespace
}  // namespace velmoria
