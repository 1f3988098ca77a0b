// The details of one move, fetched from the move's own address when the user clicks
// it in the move table.
#pragma once

#include "service/json_reading.h"
#include "service/records.h"

#include <optional>
#include <string>

namespace velmoria {

// Absent on any failure (network, status of 400 or above, bad shape). Never throws.
std::optional<MoveDetails> fetch_move_details_data(const std::string& url);

// Shaping without the network; throws on a bad shape (a null `type` or
// `damage_class` among them).
MoveDetails shape_move_details(JsonValue answer);

}  // namespace velmoria
