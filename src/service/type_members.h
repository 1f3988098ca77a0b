// The display names of the first Pokémon of one type ("type/{t_name}/"): the page's
// suggested counters.
#pragma once

#include "net/http_client.h"
#include "service/json_reading.h"

#include <string>
#include <vector>

namespace velmoria {

inline constexpr std::size_t MAX_TYPE_MEMBERS = 12;

// At most MAX_TYPE_MEMBERS capitalised names in answer order; empty on any failure.
// `t_name` is sent as one path segment; the answer's status is not examined.
std::vector<std::string> fetch_type_data(const std::string& t_name);
// The address of type `t_name`'s answer, where its Pokémon are listed.
std::string type_members_url(const std::string& t_name);
// The Pokémon of one type answer, of any status, as fetch_type_data takes them; none
// when its body can't be read or there was no answer. Never throws.
std::vector<std::string> type_members_in(const std::optional<HttpResponse>& answer);

// Shaping without the network; throws on a bad shape.
std::vector<std::string> shape_type_members(JsonValue answer);

}  // namespace velmoria
