#include "page/team_page.h"

namespace velmoria {}  // namespace velmoria
