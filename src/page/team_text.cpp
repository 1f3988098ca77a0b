#include "page/team_text.h"

namespace velmoria {

// Stand-ins until the text is written and read: no text, and nothing read.
QString team_text(const Team&, const NamesTable&) {
    return {};
}

PastedTeam read_team_text(const QString&, const NamesTable&) {
    return {};
}

}  // namespace velmoria
