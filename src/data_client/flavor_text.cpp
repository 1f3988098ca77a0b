#include "flavor_text.h"
namespace velmoria {
std::string get_flavor_text_entry(const json&, std::string_view) { return std::string(NO_DESCRIPTION); }
}  // namespace velmoria
