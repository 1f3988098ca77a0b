#include "type_members.h"
namespace velmoria {
std::vector<std::string> fetch_type_data(const std::string&) { return {}; }
std::vector<std::string> shape_type_members(const json&) { return {}; }
}  // namespace velmoria
