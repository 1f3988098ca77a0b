// The Pokémon viewed lately, remembered between runs with QSettings, in the user's
// settings folder (~/.config/velmoria/velmoria.conf, $XDG_CONFIG_HOME/velmoria/ when
// that is set). Only plain names come back from it (plain_recent_names, page_model.h).
#pragma once

#include <QString>

#include <string>
#include <vector>

namespace velmoria {

// The organisation and application that name the settings file. Named here rather
// than taken from the application's names, so that tests read the same file as the
// program.
inline const QString SETTINGS_OWNER = QStringLiteral("velmoria");

// The names remembered, most recent first, at most eight; none when the file is
// missing, damaged or holds nothing usable.
std::vector<std::string> load_recent_pokemon();

// Puts `name` first in the remembered list. A file that can't be written keeps the
// list as it was; nothing is reported. It writes the file (the window does so from a
// thread of its own, settings_writer.h).
void remember_viewed_pokemon(const std::string& name);

}  // namespace velmoria
