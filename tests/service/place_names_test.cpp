// Capture places named by their locations: the locations' listing, an area's location
// found from its identifier alone, and the locations' Spanish names, without English.
#include "service/place_names.h"
#include "sample_answers.h"
#include "service/encounters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace velmoria {
namespace {

// The addresses are made up and never requested: the lookup is tested on names alone.
std::vector<ServiceRef> named(std::initializer_list<const char*> names) {
    std::vector<ServiceRef> locations;
    for (const char* name : names) {
        locations.push_back({name, std::string("https://service/location/") + name + "/"});
    }
    return locations;
}

// A location matches when the area is its name, or its name followed by a hyphen, and the longest
// match wins. "mt-coronet-summit-area" starts with both "mt-coronet" and "mt-coronet-summit" and
// belongs to the second. "granite-caves" has an "s" where the hyphen should be and belongs to
// none.
TEST(PlaceNamesTest, AnAreaIsInTheLongestLocationThatStartsItAtAWordsEnd) {
    // Shorter names stand before the longer ones that begin with them, so taking the first match
    // would give "kanto" for "kanto-route-15-area".
    const std::vector<ServiceRef> locations =
        named({"kanto", "kanto-route-15", "granite-cave", "mt-coronet", "mt-coronet-summit",
               "route-1", "route-10"});
    struct Case {
        const char* area;
        const char* location;  // null: none
        const char* floor;
    };
    // A floor is read only from the word right after the location: digits and an "f", with or
    // without a "b" before them, given back in capitals. So "b1f-left" gives "B1F", while "f1" and
    // "area-2" give no floor.
    const Case cases[] = {
        {"kanto-route-15-area", "kanto-route-15", ""},
        {"granite-cave-1f", "granite-cave", "1F"},
        {"granite-cave-b2f", "granite-cave", "B2F"},
        {"granite-cave-b1f-left", "granite-cave", "B1F"},
        {"granite-cave-100f", "granite-cave", "100F"},
        {"granite-cave-area-2", "granite-cave", ""},
        {"granite-cave-f1", "granite-cave", ""},
        {"granite-cave", "granite-cave", ""},
        {"mt-coronet-summit-area", "mt-coronet-summit", ""},
        {"mt-coronet-1f-route-207", "mt-coronet", "1F"},
        // "route-10" does not start "route-1-area", nor "route-1" "route-10-area".
        {"route-1-area", "route-1", ""},
        {"route-10-area", "route-10", ""},
        {"granite-caves", nullptr, ""},
        {"unknown", nullptr, ""},
        {"", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        const std::optional<AreaLocation> found = location_of_area(c.area, locations);
        if (c.location == nullptr) {
            EXPECT_FALSE(found.has_value());
            continue;
        }
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->location.name, c.location);
        EXPECT_EQ(found->floor, c.floor);
    }
}

// Makes the label with the function that shapes the encounters and turns it back, so a change to
// the form of the label has to be made on both sides. "unknown" must survive the trip as well.
TEST(PlaceNamesTest, APlaceLabelGivesBackItsArea) {
    for (const char* area : {"kanto-route-15-area", "granite-cave-b1f", "unknown"}) {
        const std::string json = std::string(R"([{"location_area": {"name": ")") + area +
                                 R"(", "url": "x"}, "version_details": []}])";
        const EncounterMap places = shape_encounters(JsonDocument(json).root());
        ASSERT_EQ(places.size(), 1u);
        EXPECT_EQ(area_of_place(places[0].first), area);
    }
}

// Every area of the sample is found in the location its own answer names, from the
// locations' listing alone.
TEST(PlaceNamesTest, EverySampleAreaIsFoundInItsOwnLocation) {
    VELMORIA_NEEDS_SAMPLE();
    const std::string listing = testing::sample_answer("location").dump();
    const std::optional<std::vector<ServiceRef>> locations =
        locations_in(HttpResponse{200, listing});
    ASSERT_TRUE(locations.has_value());
    // Counted so that an empty directory can't pass: without a single area the loop would check
    // nothing.
    int areas = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(testing::sample_dir() / "api/v2/location-area")) {
        // Read with the program's own reader: the area answers are many and large.
        std::ifstream file(entry.path() / "index.json");
        // The extra parentheses around the first iterator keep the line from being read as the
        // declaration of a function.
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        const JsonDocument area(text);
        const std::string name(as_text(member(area.root(), "name")));
        SCOPED_TRACE(name);
        const std::optional<AreaLocation> found = location_of_area(name, *locations);
        ASSERT_TRUE(found.has_value());
        // The expected location comes from the area's own answer, which location_of_area is never
        // given: it sees only the identifier and the listing.
        EXPECT_EQ(found->location.name, as_text(member(member(area.root(), "location"), "name")));
        ++areas;
    }
    EXPECT_GT(areas, 0);
}

// A name in another language is never used in place of a Spanish one: with English only, the
// result is empty. When "es" is the only Spanish entry, it is the whole text.
TEST(PlaceNamesTest, ALocationHasOnlyItsSpanishNames) {
    struct Case {
        const char* name;
        const char* names;  // the answer's `names`
        SpanishText expected;
    };
    const Case cases[] = {
        {"both",
         R"([{"language": {"name": "es"}, "name": "Bosque Verde"},
                     {"language": {"name": "es-419"}, "name": "Bosque Viridian"}])",
         {"Bosque Verde", "Bosque Viridian"}},
        {"Spain's only", R"([{"language": {"name": "en"}, "name": "Santalune Forest"},
                            {"language": {"name": "es"}, "name": "Bosque de Novarte"}])",
         "Bosque de Novarte"},
        {"English only", R"([{"language": {"name": "en"}, "name": "Canalave City"}])", {}},
        {"none", "[]", {}},
        {"not a list", R"("Bosque")", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `names` is pasted in as raw JSON, which lets the last case put a text where the list
        // should be.
        const std::string body = std::string(R"({"name": "x", "names": )") + c.names + "}";
        EXPECT_EQ(location_names_in(HttpResponse{200, body}), c.expected);
    }
    // A failed status, a body that is not JSON and no response at all end alike, in an empty text
    // and not in an error.
    EXPECT_EQ(location_names_in(HttpResponse{500, R"({"names": []})"}), SpanishText{});
    EXPECT_EQ(location_names_in(HttpResponse{200, "<html>"}), SpanishText{});
    EXPECT_EQ(location_names_in(std::nullopt), SpanishText{});
}

TEST(PlaceNamesTest, AListingOfAnotherShapeIsNoListing) {
    EXPECT_EQ(locations_in(HttpResponse{200, R"({"results": [{"name": "a", "url": "u"}]})"}),
              (std::vector<ServiceRef>{{"a", "u"}}));
    // One entry without a usable name makes the whole listing unusable; it is not left out by
    // itself.
    EXPECT_FALSE(locations_in(HttpResponse{200, R"({"results": [{"name": 3}]})"}).has_value());
    EXPECT_FALSE(locations_in(HttpResponse{200, R"([])"}).has_value());
    // The body here has the right shape, so it is the status that rules it out.
    EXPECT_FALSE(locations_in(HttpResponse{404, R"({"results": []})"}).has_value());
}

}  // namespace
}  // namespace velmoria
