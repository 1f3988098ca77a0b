/*
 * Asks PokéAPI for one type and turns the answer into a short list of names. Address, request and
 * shaping are separate steps, so an answer obtained some other way can enter at type_members_in.
 */
#include "service/type_members.h"

#include "net/request_timeouts.h"
#include "service/lookup.h"
#include "service/text_rules.h"
#include "settings.h"

namespace velmoria {

std::string type_members_url(const std::string& t_name) {
    return POKEAPI_BASE_URL + "type/" + encode_path_segment(t_name) + "/";
}

std::vector<std::string> shape_type_members(JsonValue answer) {
    std::vector<std::string> names;
    for (const JsonValue entry : as_array(member(answer, "pokemon"))) {
        // Tested before an entry is read, so a malformed entry past the twelfth is not looked at,
        // while one among the first twelve throws and costs the whole list.
        if (names.size() == MAX_TYPE_MEMBERS) {
            break;
        }
        names.push_back(capitalised(as_text(member(member(entry, "pokemon"), "name"))));
    }
    return names;
}

std::vector<std::string> type_members_in(const std::optional<HttpResponse>& answer) {
    // An answer of any status with a usable body counts.
    return read_answer<std::vector<std::string>>(answer, StatusRule::any_status, shape_type_members)
        .value_or(std::vector<std::string>{});
}

std::vector<std::string> fetch_type_data(const std::string& t_name) {
    return type_members_in(answer_or_none(type_members_url(t_name), TYPE_TIMEOUT_SECONDS));
}

}  // namespace velmoria
