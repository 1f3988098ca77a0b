/*
 * Turns an area identifier, or the label of a capture place, into the location that holds its
 * names and the floor it is on. A caller fetches location_listing_url, reads the answer with
 * locations_in, and passes that list to location_of_area with an identifier from area_of_place.
 * Nothing here sends a request or keeps state; a failed answer comes out as an absent or empty
 * result.
 */
#include "service/place_names.h"

#include "service/flavor_text.h"
#include "service/lookup.h"
#include "settings.h"

#include <cctype>

namespace velmoria {
namespace {

// "1f", "b2f", "100f": a floor, written as the games write it ("1F", "B2F").
std::string floor_of(std::string_view part) {
    std::size_t at = part.starts_with('b') ? 1 : 0;
    const std::size_t digits = at;
    while (at < part.size() && std::isdigit(static_cast<unsigned char>(part[at])) != 0) {
        ++at;
    }
    // Needs at least one digit and one closing "f" with nothing after it: "b2f" stops at index 2
    // of 3 and passes, while "bf", "f" and "1f2" give an empty text.
    if (at == digits || at + 1 != part.size() || part[at] != 'f') {
        return {};
    }
    std::string floor(part);
    for (char& c : floor) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return floor;
}

}  // namespace

std::string location_listing_url() {
    return POKEAPI_BASE_URL + "location/?limit=10000";
}

std::optional<std::vector<ServiceRef>> locations_in(const std::optional<HttpResponse>& answer) {
    return read_answer<std::vector<ServiceRef>>(answer, StatusRule::below_400, shape_listing);
}

SpanishText location_names_in(const std::optional<HttpResponse>& answer) {
    return read_answer<SpanishText>(answer, StatusRule::below_400, spanish_names_of)
        .value_or(SpanishText{});
}

std::string area_of_place(std::string_view place) {
    std::string area(place);
    for (char& c : area) {
        c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return area;
}

std::optional<AreaLocation> location_of_area(std::string_view area,
                                             const std::vector<ServiceRef>& locations) {
    const ServiceRef* best = nullptr;
    for (const ServiceRef& location : locations) {
        const std::string_view name = location.name;
        const bool holds = area == name || (area.size() > name.size() && area.starts_with(name) &&
                                            area[name.size()] == '-');
        // The strict comparison keeps the first of two equal names. An empty name is refused
        // because it would match an area that begins with "-".
        if (holds && !name.empty() && (best == nullptr || name.size() > best->name.size())) {
            best = &location;
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    // When the area is the location itself, nothing is left here and the floor comes out empty.
    std::string_view own = area.substr(best->name.size());
    if (own.starts_with('-')) {
        own.remove_prefix(1);
    }
    // Only a floor at the start of the area's own part is kept ("b1f-left" is on B1F).
    return AreaLocation{*best, floor_of(own.substr(0, own.find('-')))};
}

}  // namespace velmoria
