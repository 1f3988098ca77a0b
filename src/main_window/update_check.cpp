// The update check at start: the maker's version file against the program's own
// version, and the offer to open the download page.
#include "http_client.h"
#include "settings.h"
#include "velmora_app.h"
#include "version_number.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include <ctime>
#include <iostream>

namespace velmoria {

void VelmoraApp::check_for_updates() {
    std::cout << "Comprobando actualizaciones..." << std::endl;
    try {
        // The changing query keeps caches on the way from answering with an old copy.
        const std::string url = UPDATE_CHECK_URL + "?t=" + std::to_string(std::time(nullptr));
        const HttpResponse response = http_get(url, 2, DiskCache::bypass);
        if (response.status != 200) {
            return;
        }
        const QString server_version = QString::fromUtf8(response.body).trimmed();
        const auto server = parse_version(server_version.toStdString());
        if (!server) {
            std::cout << "No se pudo comprobar actualización: "
                         "la respuesta del servidor no es un número de versión"
                      << std::endl;
            return;
        }
        const QString current_version = QString::fromUtf8(CURRENT_VERSION);
        std::cout << "Versión servidor: " << server_version.toStdString()
                  << " | Versión local: " << current_version.toStdString() << std::endl;
        if (compare_versions(*server, *parse_version(CURRENT_VERSION)) <= 0) {
            return;
        }
        const QString question = QStringLiteral(
                                     "Hay una nueva versión de la Velmoria disponible (%1).\n"
                                     "Tienes la versión %2.\n\n"
                                     "¿Quieres descargarla ahora?")
                                     .arg(server_version, current_version);
        const auto answer =
            QMessageBox::question(this, QStringLiteral("¡Nueva versión disponible!"), question,
                                  QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            QDesktopServices::openUrl(QUrl(QString::fromStdString(DOWNLOAD_URL)));
        }
    } catch (const std::exception& failure) {
        std::cout << "No se pudo comprobar actualización: " << failure.what() << std::endl;
    }
}

}  // namespace velmoria
