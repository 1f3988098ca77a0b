#include "move_details.h"
namespace velmoria {
std::optional<MoveDetails> fetch_move_details_data(const std::string&) { return std::nullopt; }
MoveDetails shape_move_details(const json&) { return {}; }
}  // namespace velmoria
