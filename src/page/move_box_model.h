// The move details box as plain data: its title and its text, already decided, for the
// move of a row of the move table in the game shown. Built without widgets.
#pragma once

#include "page/page_model.h"
#include "service/records.h"
#include "service/version_groups.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace velmoria {

struct MoveBoxModel {
    QString title;
    // Rich text: the values, then the description; with no details, "Info no disponible."
    QString text;
    // The link to the move's page: its text ("Ver la página de Impactrueno") and the
    // page's address ("move/thunderbolt").
    QString page_link;
    std::string page;

    friend bool operator==(const MoveBoxModel&, const MoveBoxModel&) = default;
};

// The box of `move`'s row with its `details` (absent: they could not be had) in `game`
// (a version group identifier) as `groups` place it: its name, type, category, power,
// accuracy, PP, priority when not 0, and description, followed by the game it was taken
// from when another, or "(en inglés)" (text_sources.h; versions named from `names`);
// and the link to the move's page.
MoveBoxModel move_box_model(const MoveRowModel& move, const std::optional<MoveDetails>& details,
                            const std::string& game, const std::vector<VersionGroup>& groups,
                            const NameBook& names, SpanishVariant variant);

}  // namespace velmoria
