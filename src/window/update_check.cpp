// The update check, made in the background once the window shows: the maker's version
// file against the program's own version, and the bar that offers the download page.
#include "net/background_get.h"
#include "settings.h"
#include "window/update_bar.h"
#include "window/velmora_app.h"

#include <QVersionNumber>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <optional>

namespace velmoria {
namespace {

constexpr int UPDATE_CHECK_TIMEOUT_SECONDS = 2;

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

void report_failure(const std::string& why) {
    std::cout << "No se pudo comprobar actualización: " << why << std::endl;
}

}  // namespace

void VelmoraApp::check_for_updates() {
    std::cout << "Comprobando actualizaciones..." << std::endl;
    // The changing query keeps caches on the way from answering with an old copy.
    const std::string url = UPDATE_CHECK_URL + "?t=" + std::to_string(std::time(nullptr));
    update_check_ = std::make_unique<BackgroundGet>(
        url, UPDATE_CHECK_TIMEOUT_SECONDS, DiskCache::bypass,
        [this](const HttpResponse& answer) { take_version_answer(answer); }, &report_failure);
}

void VelmoraApp::take_version_answer(const HttpResponse& response) {
    if (response.status != 200) {
        return;
    }
    const QString server_version = QString::fromUtf8(response.body).trimmed();
    const auto server = version_number(server_version);
    if (!server) {
        report_failure("la respuesta del servidor no es un número de versión");
        return;
    }
    const QString current_version = QString::fromUtf8(CURRENT_VERSION);
    std::cout << "Versión servidor: " << server_version.toStdString()
              << " | Versión local: " << current_version.toStdString() << std::endl;
    if (*server > QVersionNumber::fromString(current_version).normalized()) {
        update_bar_->offer(server_version, current_version);
    }
}

}  // namespace velmoria
