// The capture section of a page shown in one game: its places under their locations'
// Spanish names, floors kept, areas of one location as one; and for a game without
// places, the line that says so and the games where the Pokémon is caught, newest first.
#include "page/capture_places.h"
#include "page/game_choice.h"
#include "page/qt_text.h"
#include "sample_records.h"
#include "service/place_names.h"
#include "service/text_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

// A namespace of its own: the program is compiled in batches of test files.
namespace velmoria::capture_places_cases {
namespace {

using testing::sample_answer;

constexpr SpanishVariant SPAIN = SpanishVariant::spain;

// Keeps the order of the listing. Each address doubles as the key under which
// sample_location_names files that location's names, so both helpers must work from the same list.
std::vector<ServiceRef> sample_locations() {
    std::vector<ServiceRef> locations;
    const nlohmann::json listing = sample_answer("location");
    for (const nlohmann::json& listed : listing["results"]) {
        locations.push_back({listed["name"], listed["url"]});
    }
    return locations;
}

// The Spanish names of every location of the sample that has one, by address.
NameBook sample_location_names(const std::vector<ServiceRef>& locations) {
    NameBook names;
    for (const ServiceRef& location : locations) {
        const nlohmann::json answer = sample_answer(testing::sample_path(location.url));
        const std::string spain = testing::sample_name(answer, "es");
        const std::string latin_america = testing::sample_name(answer, "es-419");
        // A location with neither Spanish name gets no entry at all rather than an empty one, so a
        // lookup by its address finds nothing. With only one of the two, that one fills both
        // variants.
        if (!spain.empty() || !latin_america.empty()) {
            names.emplace(location.url, SpanishText(spain.empty() ? latin_america : spain,
                                                    latin_america.empty() ? spain : latin_america));
        }
    }
    return names;
}

// Builds the expected places a second way, by following each area's own link to its location,
// while the model is given only the places, the list of locations and the name books. The two must
// agree in number, order and text.
TEST(CapturePlacesTest, PikachuInXYIsFoundUnderItsLocationsSpanishNames) {
    VELMORIA_NEEDS_SAMPLE();
    const std::vector<VersionGroup> groups = testing::sample_groups();
    const std::vector<ServiceRef> locations = sample_locations();
    const NameBook place_names = sample_location_names(locations);
    const NameBook version_names = testing::sample_version_names(groups);
    const CaptureModel capture =
        game_capture_model(testing::sample_places(25), shown_game("x-y", groups), groups,
                           &locations, place_names, version_names, SPAIN, true);
    // Expected from the sample: each X or Y encounter's area, its location as the area's
    // own answer names it, and that location's Spanish name, else the area's label.
    std::vector<QString> expected;
    for (const nlohmann::json& encounter : sample_answer("pokemon/25/encounters")) {
        // An encounter counts when at least one of its versions is X or Y; one with neither adds
        // no line to this game's section.
        const bool in_xy = std::any_of(
            encounter["version_details"].begin(), encounter["version_details"].end(),
            [](const nlohmann::json& detail) {
                return detail["version"]["name"] == "x" || detail["version"]["name"] == "y";
            });
        if (!in_xy) {
            continue;
        }
        // Two answers are needed per encounter: the encounter names only the area, and the area's
        // answer links the location that carries the Spanish name.
        const nlohmann::json area =
            sample_answer(testing::sample_path(encounter["location_area"]["url"]));
        const std::string spanish = testing::sample_name(
            sample_answer(testing::sample_path(area["location"]["url"])), "es");
        const QString place = spanish.empty()
                                  ? qs(capitalised(dehyphenated(area["name"].get<std::string>())))
                                  : qs(spanish);
        // Several areas can share a location and so a name; only the first is kept. A vector with
        // a linear search is used because the lines are compared by position below, so the order
        // of first appearance matters.
        if (std::find(expected.begin(), expected.end(), place) == expected.end()) {
            expected.push_back(place);
        }
    }
    // Without this, a sample with no X or Y encounter would let the comparison below pass with
    // nothing compared.
    ASSERT_FALSE(expected.empty());
    // Fatal on purpose: the loop below indexes capture.lines by the positions of expected.
    ASSERT_EQ(capture.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The line is rich text, so the place is escaped before it is put between the tags. Only
        // the start is checked here; the versions after the colon are checked for one place below.
        EXPECT_TRUE(
            capture.lines[i].text.startsWith("<b>" + expected[i].toHtmlEscaped() + "</b>: "))
            << capture.lines[i].text.toStdString();
    }
    // A fixed text, independent of the expectations derived above: one line for the place, with
    // both versions of the game after it.
    EXPECT_TRUE(std::any_of(capture.lines.begin(), capture.lines.end(), [](const auto& line) {
        return line.text.startsWith(QStringLiteral("<b>Bosque de Novarte</b>: X, Y"));
    }));
    // The note and the links to other games belong to a game without places; here lines were
    // found, so both stay empty.
    EXPECT_TRUE(capture.note.isEmpty());
    EXPECT_TRUE(capture.games.empty());
}

TEST(CapturePlacesTest, AGameWithoutPlacesSaysSoAndLinksTheGamesWhereItIsCaught) {
    VELMORIA_NEEDS_SAMPLE();
    const std::vector<VersionGroup> groups = testing::sample_groups();
    const NameBook version_names = testing::sample_version_names(groups);
    const std::optional<EncounterMap> places = testing::sample_places(25);
    const ShownGame scarlet_violet = shown_game("scarlet-violet", groups);

    // Same input as the call below except for the last argument. With false the note is already
    // there, but the links to other games are held back.
    const CaptureModel waiting = game_capture_model(places, scarlet_violet, groups, nullptr, {},
                                                    version_names, SPAIN, false);
    EXPECT_EQ(waiting.note, QStringLiteral("No se captura en Escarlata / Púrpura."));
    EXPECT_TRUE(waiting.lines.empty());
    EXPECT_TRUE(waiting.games.empty());

    const CaptureModel capture =
        game_capture_model(places, scarlet_violet, groups, nullptr, {}, version_names, SPAIN, true);
    EXPECT_EQ(capture.note, waiting.note);
    // Expected from the sample: the groups with a version that an encounter names, by
    // their order, newest first.
    std::set<std::string> versions;
    // Collects the versions over all encounters, whatever the game; the set drops the repeats that
    // come from one version finding it in several places.
    for (const nlohmann::json& encounter : sample_answer("pokemon/25/encounters")) {
        for (const nlohmann::json& detail : encounter["version_details"]) {
            versions.insert(detail["version"]["name"].get<std::string>());
        }
    }
    std::vector<const VersionGroup*> expected;
    // One caught version is enough for the whole group to be listed, and a group is added once
    // however many of its versions match.
    for (const VersionGroup& group : groups) {
        if (std::any_of(group.versions.begin(), group.versions.end(),
                        [&versions](const ServiceRef& v) { return versions.contains(v.name); })) {
            expected.push_back(&group);
        }
    }
    // A higher order means a newer game. Groups of equal order would keep the order they have in
    // the list.
    std::stable_sort(
        expected.begin(), expected.end(),
        [](const VersionGroup* a, const VersionGroup* b) { return a->order > b->order; });
    ASSERT_EQ(capture.games.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The group's identifier is carried twice, as the model's own field and as the link's
        // query, while the reader sees the label. No link is current, since the game shown is not
        // among those where it is caught.
        EXPECT_EQ(capture.games[i].version_group, expected[i]->name);
        EXPECT_EQ(capture.games[i].link.text, game_label(*expected[i], version_names, SPAIN));
        EXPECT_EQ(capture.games[i].link.query.toStdString(), expected[i]->name);
        EXPECT_FALSE(capture.games[i].link.current);
    }
    // The labels expected above come from game_label itself, so one is also checked against a
    // fixed text.
    const auto x_y =
        std::find_if(capture.games.begin(), capture.games.end(),
                     [](const GameLinkModel& game) { return game.version_group == "x-y"; });
    ASSERT_NE(x_y, capture.games.end());
    EXPECT_EQ(x_y->link.text, QStringLiteral("X / Y"));
}

// An empty map and no map are different inputs: the first means the places are known and there are
// none, which earns a note; the second gives a default model, with no note. Both hold with a game
// shown and with a default ShownGame. The data is written by hand, so no sample is needed.
TEST(CapturePlacesTest, APokemonCaughtNowhereSaysSoAndOneNotHadShowsNothing) {
    const std::vector<VersionGroup> groups = {
        {"red-blue", "g/1", 3, "generation-i", {{"red", "v/1"}, {"blue", "v/2"}}}};
    const ShownGame red_blue = shown_game("red-blue", groups);
    for (const ShownGame& game : {red_blue, ShownGame{}}) {
        const CaptureModel nowhere =
            game_capture_model(EncounterMap{}, game, groups, nullptr, {}, {}, SPAIN, true);
        EXPECT_EQ(nowhere.note, QStringLiteral("No se captura en ningún juego."));
        EXPECT_TRUE(nowhere.lines.empty());
        EXPECT_TRUE(nowhere.games.empty());
        EXPECT_EQ(game_capture_model(std::nullopt, game, groups, nullptr, {}, {}, SPAIN, true),
                  CaptureModel{});
    }
}

TEST(CapturePlacesTest, FloorsStayAndOtherAreasOfALocationAreOne) {
    // The third location has no entry in place_names, which makes its area keep its own label
    // although the location is known.
    const std::vector<ServiceRef> locations = {
        {"granite-cave", "l/1"}, {"great-marsh", "l/2"}, {"canalave-city", "l/3"}};
    const NameBook place_names = {{"l/1", "Cueva Granito"},
                                  {"l/2", SpanishText("Gran Pantano", "Gran Ciénaga")}};
    const ServiceRef ruby{"ruby", ""};
    const ServiceRef sapphire{"sapphire", ""};
    // Covers the same label twice, two floors of one cave, two numbered areas of one marsh, a
    // location without a name and a label that matches no location.
    const EncounterMap places = {
        {"Granite cave 1f", {ruby}},
        {"Great marsh area 1", {ruby}},
        {"Granite cave b1f", {sapphire}},
        {"Great marsh area 2", {sapphire, ruby}},
        {"Canalave city area", {ruby}},
        {"Granite cave 1f", {sapphire}},
        {"Unknown", {ruby}},
    };
    // Seven places become five, each where its location or floor first appeared. The marsh has
    // ruby from area 1, then area 2 adds sapphire and its repeated ruby is dropped. Floors 1F and
    // B1F stay apart, with the floor in capitals after the name.
    const EncounterMap expected = {
        {"Cueva Granito (1F)", {ruby, sapphire}},
        {"Gran Pantano", {ruby, sapphire}},
        {"Cueva Granito (B1F)", {sapphire}},
        {"Canalave city area", {ruby}},
        {"Unknown", {ruby}},
    };
    EXPECT_EQ(places_by_location(places, locations, place_names, SPAIN), expected);
    // Index 1 is the marsh, because merging keeps the order of first appearance.
    EXPECT_EQ(
        places_by_location(places, locations, place_names, SpanishVariant::latin_america)[1].first,
        "Gran Ciénaga");
    // Without the locations' names, every place keeps its own label.
    EXPECT_EQ(places_by_location(places, locations, {}, SPAIN).size(), 6u);
    // Each address comes once although the cave and the marsh appear several times. Canalave's is
    // included even without a name in the book, and "Unknown" adds none.
    EXPECT_EQ(place_location_urls(places, locations),
              (std::vector<std::string>{"l/1", "l/2", "l/3"}));
}

}  // namespace
}  // namespace velmoria::capture_places_cases
