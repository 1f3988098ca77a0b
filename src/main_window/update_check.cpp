// The update check at start: the maker's version file against the program's own
// version, and the offer to open the download page.
#include "http_client.h"
#include "settings.h"
#include "velmora_app.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>
#include <QVersionNumber>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <optional>

namespace velmoria {
namespace {

// `text` as a version number when it is one and nothing else: groups of digits joined
// by dots, without a dot or anything else at either end. QVersionNumber alone would
// also take a sign or white space before a group ("3.+4", "3. 4"), hence the look at
// the characters; a group too large for an int ends its reading, so such a text is no
// version either. Trailing zero groups are dropped, so that 3.3.0 compares equal to
// 3.3 (QVersionNumber orders 3.3 before 3.3.0).
std::optional<QVersionNumber> version_number(const QString& text) {
    const bool digits_and_dots = std::all_of(
        text.begin(), text.end(), [](QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); });
    qsizetype end = 0;
    const QVersionNumber version = QVersionNumber::fromString(text, &end);
    if (!digits_and_dots || version.isNull() || end != text.size()) {
        return std::nullopt;
    }
    return version.normalized();
}

}  // namespace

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
        const auto server = version_number(server_version);
        if (!server) {
            std::cout << "No se pudo comprobar actualización: "
                         "la respuesta del servidor no es un número de versión"
                      << std::endl;
            return;
        }
        const QString current_version = QString::fromUtf8(CURRENT_VERSION);
        std::cout << "Versión servidor: " << server_version.toStdString()
                  << " | Versión local: " << current_version.toStdString() << std::endl;
        if (*server <= QVersionNumber::fromString(current_version).normalized()) {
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
