#include "page/team_load.h"

namespace velmoria {}  // namespace velmoria
