/*
 * Keeps the list under one settings key, passing what it reads through page_model.h's helpers
 * before returning it or writing it back.
 */
#include "window/recent_pokemon.h"

#include "page/page_model.h"

#include <QSettings>

namespace velmoria {
namespace {

const QString RECENT_KEY = QStringLiteral("recent/pokemon");

}  // namespace

std::vector<std::string> load_recent_pokemon() {
    const QSettings file(SETTINGS_OWNER, SETTINGS_OWNER);
    // A missing key gives an invalid QVariant, whose string list is empty.
    return plain_recent_names(file.value(RECENT_KEY).toStringList());
}

void remember_viewed_pokemon(const std::string& name) {
    QSettings file(SETTINGS_OWNER, SETTINGS_OWNER);
    file.setValue(RECENT_KEY, with_recent_name(file.value(RECENT_KEY).toStringList(), name));
}

}  // namespace velmoria
