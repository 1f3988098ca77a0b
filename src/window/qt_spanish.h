// Qt's own texts in Spanish: the buttons of message boxes ("Sí", "No", "Aceptar"), the
// search field's context menu and the like come from the catalogue that Qt ships
// (qtbase_es.qm, Debian qt6-translations-l10n). The program's own texts are fixed in
// the code and need no catalogue.
#pragma once

class QCoreApplication;
class QTranslator;

namespace velmoria {

// Loads Qt's Spanish catalogue from Qt's translations folder and installs it on `app`,
// which owns it. Returns the installed translator, or null when the catalogue can't be
// loaded: Qt's texts then stay English, and nothing else changes.
QTranslator* install_qt_spanish(QCoreApplication& app);

}  // namespace velmoria
