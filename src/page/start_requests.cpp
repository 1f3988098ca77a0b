#include "page/start_requests.h"

#include "net/request_timeouts.h"
#include "service/pokemon_list.h"
#include "settings.h"

#include <QUrl>
#include <QVersionNumber>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <optional>

namespace velmoria {
namespace {

constexpr int UPDATE_CHECK_TIMEOUT_SECONDS = 2;
constexpr int WARM_UP_TIMEOUT_SECONDS = 10;

// "scheme://host:port" of an address, the unit of a connection; empty for one that
// names no host.
std::string host_of(const std::string& url) {
    const QUrl address(QString::fromStdString(url));
    if (!address.isValid() || address.host().isEmpty()) {
        return {};
    }
    const int default_port = address.scheme() == QLatin1String("https") ? 443 : 80;
    return QStringLiteral("%1://%2:%3")
        .arg(address.scheme(), address.host(), QString::number(address.port(default_port)))
        .toStdString();
}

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

StartRequests::StartRequests() = default;

StartRequests::~StartRequests() = default;

void StartRequests::start(bool have_names) {
    begun_ = true;
    if (have_names) {
        check_for_updates();
        return;
    }
    // As the names list always was, from the service itself, never from the disk cache.
    names_ = std::make_unique<Request>(
        pokemon_listing_url(), LISTING_TIMEOUT_SECONDS, RequestRank::background,
        [this](const RequestResult& result) { take_names(result); }, DiskCache::bypass);
}

bool StartRequests::finished() const {
    return begun_ && (!names_ || names_->finished()) &&
           (!update_check_ || update_check_->finished()) &&
           std::all_of(warm_ups_.begin(), warm_ups_.end(),
                       [](const std::unique_ptr<Request>& warm_up) { return warm_up->finished(); });
}

void StartRequests::stop() {
    begun_ = true;
    names_.reset();
    update_check_.reset();
    warm_ups_.clear();
}

void StartRequests::warm_connections(const std::vector<std::string>& urls) {
    for (const std::string& url : urls) {
        const std::string host = host_of(url);
        if (host.empty() || !warmed_hosts_.insert(host).second) {
            continue;
        }
        warm_ups_.push_back(std::make_unique<Request>(
            url, WARM_UP_TIMEOUT_SECONDS, RequestRank::background, [](const RequestResult&) {},
            DiskCache::revalidate));
    }
}

void StartRequests::take_names(const RequestResult& result) {
    std::optional<std::vector<std::string>> names;
    if (result.answer) {
        names = names_from_listing(*result.answer);
    }
    if (!names || names->empty()) {
        emit names_failed();
        return;
    }
    keep_pokemon_list(*names);
    emit names_arrived(*names);
    check_for_updates();
}

void StartRequests::check_for_updates() {
    std::cout << "Comprobando actualizaciones..." << std::endl;
    // The changing query keeps caches on the way from answering with an old copy.
    const std::string url = UPDATE_CHECK_URL + "?t=" + std::to_string(std::time(nullptr));
    update_check_ = std::make_unique<Request>(
        url, UPDATE_CHECK_TIMEOUT_SECONDS, RequestRank::background,
        [this](const RequestResult& result) {
            if (result.answer) {
                take_version(*result.answer);
            } else {
                report_failure(result.failure);
            }
        },
        DiskCache::bypass);
}

void StartRequests::take_version(const HttpResponse& answer) {
    if (answer.status != 200) {
        return;
    }
    const QString server_version = QString::fromUtf8(answer.body).trimmed();
    const auto server = version_number(server_version);
    if (!server) {
        report_failure("la respuesta del servidor no es un número de versión");
        return;
    }
    const QString current_version = QString::fromUtf8(CURRENT_VERSION);
    std::cout << "Versión servidor: " << server_version.toStdString()
              << " | Versión local: " << current_version.toStdString() << std::endl;
    if (*server > QVersionNumber::fromString(current_version).normalized()) {
        emit newer_version(server_version, current_version);
    }
}

}  // namespace velmoria
