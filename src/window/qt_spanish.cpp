/*
 * Loads the catalogue and installs it, giving up if either step fails.
 */
#include "window/qt_spanish.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace velmoria {

QTranslator* install_qt_spanish(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_es"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        // Deleting it also removes it from `app`'s children, so a failed attempt leaves nothing
        // behind.
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace velmoria
