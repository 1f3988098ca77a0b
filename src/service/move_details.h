// The details of one move, from the move's own address: its row in the move table and
// the box that a click on the row opens.
#pragma once

#include "net/http_client.h"
#include "service/json_reading.h"
#include "service/records.h"

#include <optional>
#include <string>

namespace velmoria {

// Absent on any failure (network, status of 400 or above, bad shape). Never throws.
std::optional<MoveDetails> fetch_move_details_data(const std::string& url);

// A request's answer read as fetch_move_details_data reads its own.
std::optional<MoveDetails> move_details_in(const std::optional<HttpResponse>& answer);

// Shaping without the network; throws on a bad shape (a null `type` or
// `damage_class` among them).
MoveDetails shape_move_details(JsonValue answer);

}  // namespace velmoria
