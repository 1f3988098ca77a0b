/*
 * Fetches one type from the service and reduces the answer to a capped list of capitalised names,
 * in the answer's order.
 */
#include "type_members.h"

#include "http_client.h"
#include "settings.h"
#include "text_rules.h"

#include <algorithm>

namespace velmoria {
namespace {

constexpr int TYPE_TIMEOUT_SECONDS = 5;

}  // namespace

std::vector<std::string> shape_type_members(const json& answer) {
    const json& members = as_array(member(answer, "pokemon"));
    // The cap bounds the loop and the reservation alike; members past it are dropped, not
    // reported.
    const std::size_t count = std::min(members.size(), MAX_TYPE_MEMBERS);
    std::vector<std::string> names;
    names.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        names.push_back(capitalised(as_text(member(member(members[i], "pokemon"), "name"))));
    }
    return names;
}

std::vector<std::string> fetch_type_data(const std::string& t_name) {
    try {
        // The status is not examined: an answer of any status with a usable body counts.
        const HttpResponse response = http_get(
            POKEAPI_BASE_URL + "type/" + encode_path_segment(t_name) + "/", TYPE_TIMEOUT_SECONDS);
        return shape_type_members(parse_json(response.body));
    } catch (const std::exception&) {
        // Failed requests and unreadable bodies that throw end here, so a caller can't tell them
        // from a type with no members.
        return {};
    }
}

}  // namespace velmoria
