#include "page/team_text.h"

namespace velmoria {}  // namespace velmoria
