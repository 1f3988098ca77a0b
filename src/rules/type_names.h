// The names of the types and of the move damage classes in each variant of Spanish,
// built in beside the chart: the set is fixed, so no request is made for them. The
// tables follow the service's own `names` of the types.
#pragma once

#include "service/spanish_text.h"

#include <string>
#include <string_view>

namespace velmoria {

// The type's name in `variant`: "Lucha" and "Pelea" for fighting. A type the table
// doesn't know is written capitalised, as its identifier: "Shadow".
std::string type_name(std::string_view type, SpanishVariant variant);

// "Físico", "Especial", "Estado"; another damage class capitalised.
std::string damage_class_name(std::string_view damage_class);

}  // namespace velmoria
