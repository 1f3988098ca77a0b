#include "type_chart.h"
namespace velmoria {
const std::array<std::string_view, 18> ALL_TYPES = {};
const std::vector<TypeChartRow> TYPE_EFFECTIVENESS = {};
double calculate_damage_multiplier(std::string_view, const std::vector<std::string>&) { return 1.0; }
std::vector<TypeMultiplier> get_weaknesses(const std::vector<std::string>&) { return {}; }
std::vector<TypeMultiplier> get_resistances_and_immunities(const std::vector<std::string>&) { return {}; }
}  // namespace velmoria
