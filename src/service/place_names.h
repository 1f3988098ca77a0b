// Where a capture place is: the service's locations (a city, a route, a cave) hold the
// Spanish names, while the encounters name areas ("granite-cave-1f"), whose answers are
// large and almost never have one. An area's identifier starts with its location's, so
// one listing of the locations finds every area's location without asking the areas.
#pragma once

#include "net/http_client.h"
#include "service/records.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmoria {

// The locations' listing, every location on one page.
std::string location_listing_url();

// The listing's locations (identifier and address) in its order; absent on any failure.
// Never throws.
std::optional<std::vector<ServiceRef>> locations_in(const std::optional<HttpResponse>& answer);

// A location answer's Spanish names (never English: a place without one keeps the label
// the encounters give it); empty on any failure. Never throws.
SpanishText location_names_in(const std::optional<HttpResponse>& answer);

// The area identifier of a capture place as the encounters show it ("Granite cave 1f"
// is "granite-cave-1f"): the place label undone.
std::string area_of_place(std::string_view place);

// An area's location, and the floor the area's own part names ("1F", "B2F"; empty when
// it names none: "area", "east", "max-den-b").
struct AreaLocation {
    ServiceRef location;
    std::string floor;

    friend bool operator==(const AreaLocation&, const AreaLocation&) = default;
};

// The location of `area` among `locations`: the longest identifier that is the area's
// or starts it before a "-" ("kanto-route-15-area" is in "kanto-route-15", not in
// "kanto"); absent when none is.
std::optional<AreaLocation> location_of_area(std::string_view area,
                                             const std::vector<ServiceRef>& locations);

}  // namespace velmoria
