// The player's team between runs: its members under "team/members" and the team page's
// own game under "team/game", in the settings file of the recently viewed Pokémon
// (recent_pokemon.h). Read on the window's thread once its first frame is drawn; written
// from the settings writer's thread (settings_writer.h), in the order of the changes.
#pragma once

#include "page/team.h"

#include <string>

namespace velmoria {

class SettingsWriter;

// The team remembered, with the count of damaged entries dropped (team.h); an empty team
// when none is remembered or the file can't be read.
StoredTeam load_team();
// Remembers `team` from `writer`'s thread. A file that can't be written keeps the team
// for this run only.
void save_team(SettingsWriter& writer, const Team& team);

// The team page's game (a version group's identifier); empty when none is remembered or
// the stored value is damaged.
std::string load_team_game();
void save_team_game(SettingsWriter& writer, const std::string& version_group);

}  // namespace velmoria
