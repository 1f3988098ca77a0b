// The team page's load, an object of its own as a Pokémon's page load is (page_load.h):
// it asks for every member's record at once (overlapped, through the disk cache: a team
// seen before asks nothing while its answers are fresh), the chosen moves' answers, and
// each member's picture; it builds the team page (team_page.h) as answers come and
// publishes it. A change of the team, the variant or the game asks only for what it
// lacks and publishes again. Dropping it abandons its requests.
#pragma once

#include "net/request.h"
#include "page/answer_store.h"
#include "page/pictures.h"
#include "page/team.h"
#include "page/team_page.h"
#include "service/pokemon_record.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmoria {

// A member's picture box, in logical pixels.
inline constexpr QSize TEAM_PICTURE_BOX(96, 96);

// The records the team's loads read, by normalised query, for the life of the process.
// Kept apart from CACHE: they are read without their abilities' descriptions (the team
// names abilities from the names table), which a Pokémon's page takes every record of
// CACHE to have. A record of CACHE serves the team too.
inline RecordCache TEAM_RECORDS;

// What shapes the team page besides the team.
struct TeamChoices {
    SpanishVariant variant = SpanishVariant::spain;
    // The team's own game (a version group's identifier); empty for the default.
    std::string game;
    qreal pixel_ratio = 1.0;
};

// Everything the window shows of the team.
struct TeamShown {
    TeamPageModel page;
    // One per member, in the team's order.
    std::vector<PagePicture> pictures;
    // "Cargando el equipo...", "Equipo: 6 Pokémon", "Sin conexión: datos guardados"...
    QString status;
    // Requests of the team are under way.
    bool busy = false;
    // Answers kept from before stood in for the network.
    bool offline = false;
};

class TeamLoad : public QObject {
    Q_OBJECT

public:
    // `store` outlives the load.
    TeamLoad(AnswerStore& store, Team team, TeamChoices choices);
    ~TeamLoad() override;
    TeamLoad(const TeamLoad&) = delete;
    TeamLoad& operator=(const TeamLoad&) = delete;

    // Asks for what the team needs and publishes the first state before it returns.
    void start();

    // The team changed (a member added, removed, moved, an ability or moves chosen, a
    // team pasted): shown again, asking only for the records and moves it lacks; the
    // requests of members no longer in it are abandoned. shown() gives the new team at
    // once; `published` comes once the event that changed it is handled, so that the page
    // never changes under the control handling it.
    void set_team(Team team);
    // Choices made in a box: published before they return.
    void set_variant(SpanishVariant variant);
    void set_game(const std::string& version_group);
    // Abandons every request under way; a later change asks again.
    void stop();

    const Team& team() const { return team_; }
    const TeamShown& shown();
    bool running() const;
    // The record of the member `pokemon` once had (what copying the team and the move
    // choice need), else null.
    std::shared_ptr<const PokemonInfo> record(const std::string& pokemon) const;

signals:
    void published();

private:
    struct State;
    void update_soon();
    void update();
    // Asks for what the team lacks: each member's record and picture, the chosen moves'
    // answers, the names of the versions that label the games.
    void ask_missing();
    void ask_member(const std::string& pokemon);
    void take_member(const std::string& pokemon, const RequestResult& result);
    void ask_moves();
    void ask_version_names();
    // Asks for `url` into `requests` (by address), unless it is there: its report drops its
    // handle, then `take` runs and the page is shown again soon.
    using Take = std::function<void(const RequestResult& result)>;
    void ask(std::map<std::string, std::unique_ptr<Request>>& requests, const std::string& url,
             int timeout_seconds, RequestRank rank, Take take);
    // What the page is built from now.
    TeamSources sources() const;
    // Makes shown_ anew; publish() then says so.
    void rebuild();
    void publish();

    AnswerStore& store_;
    Team team_;
    TeamChoices choices_;
    std::unique_ptr<State> state_;
    TeamShown shown_;
    bool shown_stale_ = true;
    QTimer update_timer_;
};

}  // namespace velmoria
