// What the program asks for once its window shows, belonging to no page: the names list
// when the names cache file gave none (from the service itself, never from the disk
// cache; written to the file when it comes), then the update check against the maker's
// version file, whose lines go to standard output; and the connections warmed for the
// first search. Each result is reported by a signal; dropping the object abandons what
// is under way.
#pragma once

#include "net/request.h"

#include <QObject>
#include <QString>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velmoria {

class StartRequests : public QObject {
    Q_OBJECT

public:
    StartRequests();
    ~StartRequests() override;

    // Asks for the names list unless `have_names`; with a list, checks for updates.
    void start(bool have_names);
    // Starts the update check now (again, when one ran before).
    void check_for_updates();
    // Opens a connection to the host of each of `urls` (the service's, the pictures'),
    // with its TLS session, before the first search needs it. libcurl reuses no
    // connection that made no request, so each host gets one small request: a
    // revalidation of that address's stored answer, which the disk cache takes. At most
    // one per host for the object's life; failures are silent.
    void warm_connections(const std::vector<std::string>& urls);
    // Both have ended, as far as each is made.
    bool finished() const;
    // Abandons what is under way; nothing is reported after.
    void stop();

signals:
    void names_arrived(const std::vector<std::string>& names);
    // The names list could not be had: no update check is made.
    void names_failed();
    // The maker's server has a newer version than this one.
    void newer_version(const QString& server_version, const QString& current_version);

private:
    void take_names(const RequestResult& result);
    void take_version(const HttpResponse& answer);

    bool begun_ = false;
    std::unique_ptr<Request> names_;
    std::unique_ptr<Request> update_check_;
    std::set<std::string> warmed_hosts_;
    std::vector<std::unique_ptr<Request>> warm_ups_;
};

}  // namespace velmoria
