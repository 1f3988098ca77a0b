/*
 * Turns the team and its game into settings values and back. Loading opens the file on the calling
 * thread; saving converts there too and hands the writer a job that holds the finished value.
 */
#include "window/team_settings.h"

#include "page/qt_text.h"
#include "window/game_selector.h"
#include "window/recent_pokemon.h"
#include "window/settings_writer.h"

#include <QSettings>

namespace velmoria {
namespace {

const QString MEMBERS_KEY = QStringLiteral("team/members");
const QString GAME_KEY = QStringLiteral("team/game");

}  // namespace

StoredTeam load_team() {
    const QSettings file(SETTINGS_OWNER, SETTINGS_OWNER);
    return team_from_stored(file.value(MEMBERS_KEY));
}

void save_team(SettingsWriter& writer, const Team& team) {
    // The job owns its converted value, so `team` may change or go before it runs.
    writer.write([stored = stored_team(team)] {
        QSettings(SETTINGS_OWNER, SETTINGS_OWNER).setValue(MEMBERS_KEY, stored);
    });
}

std::string load_team_game() {
    const QSettings file(SETTINGS_OWNER, SETTINGS_OWNER);
    return game_from_stored(file.value(GAME_KEY));
}

void save_team_game(SettingsWriter& writer, const std::string& version_group) {
    writer.write([game = qs(version_group)] {
        QSettings(SETTINGS_OWNER, SETTINGS_OWNER).setValue(GAME_KEY, game);
    });
}

}  // namespace velmoria
