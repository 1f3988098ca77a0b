// What outlives a page, shared by the loads: the games (the service's version groups),
// the names of the versions that label them, every move answer taken, the service's
// locations, and the names offered while typing. A load puts here what it takes of these and looks
// here before asking; the store itself asks only for the games: at start, and again with the next
// search once a short pause has passed since they could not all be had.
#pragma once

#include "page/moves_model.h"
#include "service/names_table.h"
#include "service/records.h"
#include "service/version_groups.h"

#include <QObject>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmoria {

// How long after a failed try the games are asked for again at the earliest. A plain
// variable, as the requests' time-outs are, only so that a test can shorten it.
inline std::chrono::milliseconds GAMES_RETRY_PAUSE{2000};

class AnswerStore : public QObject {
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;
    // More than the service has moves: the bound only stops an odd service from filling
    // memory.
    static constexpr std::size_t MAX_KNOWN_MOVES = 2000;

    AnswerStore();
    ~AnswerStore() override;

    // Asks for the games unless they are all at hand, asked for already, or failed less
    // than GAMES_RETRY_PAUSE ago.
    void ask_games();
    // Abandons the request for the games, if one is under way.
    void stop();
    // The games had so far (null before any answer), and whether a request for them is
    // under way.
    const std::shared_ptr<const std::vector<VersionGroup>>& games() const { return games_; }
    bool games_pending() const { return games_fetch_ && !games_fetch_->finished(); }
    // The last try did not give every game (the listing or a group failed).
    bool games_failed() const { return games_failed_; }

    const NameBook& version_names() const { return version_names_; }
    void keep_version_name(const std::string& url, const SpanishText& name);

    // A move's details taken earlier, or null.
    const MoveDetails* known_move(const std::string& url) const;
    void keep_move(const std::string& url, const MoveDetails& details);

    // The service's locations, where the capture places find their names; null until a
    // page had them.
    const std::shared_ptr<const std::vector<ServiceRef>>& locations() const { return locations_; }
    void keep_locations(std::vector<ServiceRef> locations) {
        locations_ = std::make_shared<const std::vector<ServiceRef>>(std::move(locations));
    }
    // The locations' Spanish names, by address (empty: the location has none).
    const NameBook& place_names() const { return place_names_; }
    void keep_place_name(const std::string& url, const SpanishText& name) {
        place_names_.insert_or_assign(url, name);
    }

    // The names table (names_table.h): empty until the program's is read, and when it
    // could not be; the loads then ask the service for names as they always did.
    const NamesTable& names_table() const { return *names_table_; }
    void keep_names_table(std::shared_ptr<const NamesTable> table) {
        if (table) {
            names_table_ = std::move(table);
        }
    }

    const std::vector<std::string>& names() const { return names_; }
    void keep_names(std::vector<std::string> names) { names_ = std::move(names); }

signals:
    // The games arrived (all or some), or their request failed.
    void games_changed();

private:
    void take_games(std::vector<VersionGroup> groups, bool complete);

    std::unique_ptr<VersionGroupsFetch> games_fetch_;
    std::shared_ptr<const std::vector<VersionGroup>> games_;
    bool games_complete_ = false;
    bool games_failed_ = false;
    Clock::time_point games_failed_at_;
    NameBook version_names_;
    std::map<std::string, MoveDetails> known_moves_;
    std::shared_ptr<const std::vector<ServiceRef>> locations_;
    NameBook place_names_;
    std::vector<std::string> names_;
    std::shared_ptr<const NamesTable> names_table_ = std::make_shared<const NamesTable>();
};

}  // namespace velmoria
