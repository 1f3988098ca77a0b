#include "page/team_load.h"

#include "net/request_timeouts.h"
#include "page/own_time.h"
#include "page/page_model.h"
#include "page/table_names.h"
#include "service/move_details.h"
#include "service/service_names.h"
#include "service/text_rules.h"

#include <algorithm>
#include <iostream>
#include <set>
#include <utility>

namespace velmoria {

struct TeamLoad::State {
    // What one Pokémon of the team has had, kept while it stays in the team.
    struct Member {
        std::string query;
        // The Pokémon answer sought, and whether its species is asked for instead (the
        // Pokémon answered 404) or was already.
        std::string record_url;
        bool species_asked = false;
        bool species_taken = false;
        std::unique_ptr<Request> request;
        std::shared_ptr<const PokemonInfo> record;
        QString failure;
        std::unique_ptr<PictureLoad> picture;

        bool awaited() const { return !record && failure.isEmpty(); }
    };
    // By the member's identifier.
    std::map<std::string, Member> members;
    // The chosen moves' answers (absent: it failed) and the requests under way, by address.
    std::map<std::string, std::optional<MoveDetails>> moves;
    std::map<std::string, std::unique_ptr<Request>> move_requests;
    // The versions' names asked for the labels, by address: under way, and taken (had or not).
    std::map<std::string, std::unique_ptr<Request>> name_requests;
    std::set<std::string> names_taken;
    bool stopped = false;
    bool offline = false;
};

TeamLoad::TeamLoad(AnswerStore& store, Team team, TeamChoices choices)
    : store_(store),
      team_(std::move(team)),
      choices_(std::move(choices)),
      state_(std::make_unique<State>()) {
    update_timer_.setSingleShot(true);
    update_timer_.setInterval(0);
    connect(&update_timer_, &QTimer::timeout, this, &TeamLoad::update);
    // Games that come change which members count, and the box.
    connect(&store_, &AnswerStore::games_changed, this, &TeamLoad::update_soon);
}

TeamLoad::~TeamLoad() = default;

void TeamLoad::start() {
    const OwnTime timing;
    if (!store_.games()) {
        store_.ask_games();
    }
    update();
}

// The team changes from a member's own controls: what it lacks is asked for at once, and
// the page is made again when it is next looked at, but published once the event that
// changed it is handled, so that it never changes under the widget handling it.
void TeamLoad::set_team(Team team) {
    const OwnTime timing;
    team_ = std::move(team);
    std::erase_if(state_->members,
                  [this](const auto& member) { return !team_holds(team_, member.first); });
    state_->stopped = false;
    ask_missing();
    shown_stale_ = true;
    update_soon();
}

// Choices made in a box show at once.
void TeamLoad::set_variant(SpanishVariant variant) {
    choices_.variant = variant;
    state_->stopped = false;
    update();
}

void TeamLoad::set_game(const std::string& version_group) {
    choices_.game = version_group;
    state_->stopped = false;
    update();
}

void TeamLoad::stop() {
    State& state = *state_;
    if (state.stopped) {
        return;
    }
    state.stopped = true;
    for (auto& [pokemon, member] : state.members) {
        member.request.reset();
        if (member.picture && !member.picture->finished()) {
            member.picture.reset();
        }
    }
    state.move_requests.clear();
    state.name_requests.clear();
    update_timer_.stop();
    if (signalsBlocked()) {
        // Nobody looks now: the page is made again when someone does.
        shown_stale_ = true;
    } else {
        publish();
    }
}

const TeamShown& TeamLoad::shown() {
    if (shown_stale_) {
        const OwnTime timing;
        rebuild();
    }
    return shown_;
}

bool TeamLoad::running() const {
    const State& state = *state_;
    return update_timer_.isActive() || !state.move_requests.empty() ||
           !state.name_requests.empty() ||
           std::any_of(state.members.begin(), state.members.end(),
                       [](const auto& member) {
                           const State::Member& had = member.second;
                           return had.request || (had.picture && !had.picture->finished());
                       }) ||
           (!state.stopped && !store_.games() && store_.games_pending());
}

std::shared_ptr<const PokemonInfo> TeamLoad::record(const std::string& pokemon) const {
    const auto found = state_->members.find(pokemon);
    return found == state_->members.end() ? nullptr : found->second.record;
}

void TeamLoad::update_soon() {
    // Answers that come together are taken together.
    if (!update_timer_.isActive()) {
        update_timer_.start();
    }
}

void TeamLoad::update() {
    const OwnTime timing;
    update_timer_.stop();
    if (!state_->stopped) {
        ask_missing();
    }
    publish();
}

void TeamLoad::publish() {
    const OwnTime timing;
    rebuild();
    emit published();
}

// --- Asking ------------------------------------------------------------------------------

void TeamLoad::ask(std::map<std::string, std::unique_ptr<Request>>& requests,
                   const std::string& url, int timeout_seconds, RequestRank rank, Take take) {
    requests.emplace(
        url, std::make_unique<Request>(
                 url, timeout_seconds, rank,
                 [this, &requests, url, take = std::move(take)](const RequestResult& result) {
                     const OwnTime timing;
                     // The handle goes at the end of its own report.
                     std::unique_ptr<Request> ended;
                     if (const auto asked = requests.find(url); asked != requests.end()) {
                         ended = std::move(asked->second);
                         requests.erase(asked);
                     }
                     state_->offline = state_->offline || result.stale;
                     take(result);
                     update_soon();
                 }));
}

void TeamLoad::ask_missing() {
    for (const TeamMember& member : team_.members) {
        ask_member(member.pokemon);
    }
    ask_moves();
    ask_version_names();
}

void TeamLoad::ask_member(const std::string& pokemon) {
    auto [at, added] = state_->members.try_emplace(pokemon);
    State::Member& member = at->second;
    if (added) {
        member.query = normalised_query(pokemon);
        member.record_url = pokemon_url(member.query);
    }
    if (member.awaited() && !member.request) {
        // A record read before, by a Pokémon's page or by the team, asks nothing.
        for (const RecordCache* cache : {&CACHE, &TEAM_RECORDS}) {
            if (const auto cached = cache->find(member.query); cached != cache->end()) {
                member.record = cached->second;
                break;
            }
        }
    }
    if (member.awaited() && !member.request) {
        const std::string url =
            member.species_asked ? species_query_url(member.query) : member.record_url;
        member.request = std::make_unique<Request>(
            url, POKEMON_TIMEOUT_SECONDS, RequestRank::leading,
            [this, pokemon](const RequestResult& result) { take_member(pokemon, result); });
    }
    if (member.record && !member.picture) {
        member.picture = std::make_unique<PictureLoad>(
            member_picture_urls(*member.record), TEAM_PICTURE_BOX, choices_.pixel_ratio,
            [this] { update_soon(); }, RequestRank::page);
    }
}

void TeamLoad::take_member(const std::string& pokemon, const RequestResult& result) {
    const OwnTime timing;
    const auto at = state_->members.find(pokemon);
    if (at == state_->members.end()) {
        return;
    }
    State::Member& member = at->second;
    // The handle goes at the end of its own report.
    const std::unique_ptr<Request> ended = std::move(member.request);
    state_->offline = state_->offline || result.stale;
    if (member.species_asked) {
        // A name the service knows only as a species: its default variety is the Pokémon.
        const std::optional<std::string> variety = default_variety_in(result.answer);
        member.species_asked = false;
        member.species_taken = true;
        if (!variety || *variety == member.query) {
            member.failure = QString::fromUtf8(TEAM_MEMBER_NOT_FOUND);
        } else {
            member.record_url = pokemon_url(*variety);
        }
    } else if (!result.answer) {
        std::cout << "Error data: " << result.failure << std::endl;
        member.failure = QString::fromUtf8(TEAM_MEMBER_UNAVAILABLE);
    } else if (result.answer->status == 404) {
        if (member.species_taken) {
            member.failure = QString::fromUtf8(TEAM_MEMBER_NOT_FOUND);
        } else {
            member.species_asked = true;
        }
    } else {
        try {
            // Read without its abilities' descriptions: the team names them from the table.
            member.record = std::make_shared<const PokemonInfo>(
                finished_record(draft_record(*result.answer, member.record_url), {}));
            TEAM_RECORDS.insert_or_assign(member.query, member.record);
        } catch (const std::exception& failure) {
            std::cout << "Error data: " << failure.what() << std::endl;
            member.failure = QString::fromUtf8(TEAM_MEMBER_UNAVAILABLE);
        }
    }
    update_soon();
}

void TeamLoad::ask_moves() {
    State& state = *state_;
    std::set<std::string> wanted;
    for (const TeamMember& member : team_.members) {
        const auto at = state.members.find(member.pokemon);
        if (at == state.members.end() || !at->second.record) {
            continue;
        }
        for (const std::string& move : member.moves) {
            const LearnedMove* learned = learnset_move(at->second.record->learnset, move);
            if (learned == nullptr || learned->url.empty()) {
                continue;
            }
            const std::string& url = learned->url;
            wanted.insert(url);
            if (state.moves.contains(url) || state.move_requests.contains(url)) {
                continue;
            }
            // A move seen on an earlier page is at hand: no request.
            if (const MoveDetails* known = store_.known_move(url)) {
                state.moves.insert_or_assign(url, *known);
                continue;
            }
            ask(state.move_requests, url, MOVE_TIMEOUT_SECONDS, RequestRank::page,
                [this, url](const RequestResult& result) {
                    std::optional<MoveDetails> details = move_details_in(result.answer);
                    if (details) {
                        store_.keep_move(url, *details);
                    }
                    state_->moves.insert_or_assign(url, std::move(details));
                });
        }
    }
    // The moves no member chooses any more are not waited for.
    std::erase_if(state.move_requests,
                  [&wanted](const auto& asked) { return !wanted.contains(asked.first); });
}

// The names of the versions that label the box's games and the stored game: the store's
// or the table's, else asked for, as a Pokémon's page asks for its labels.
void TeamLoad::ask_version_names() {
    State& state = *state_;
    const std::shared_ptr<const std::vector<VersionGroup>>& groups = store_.games();
    if (!groups) {
        return;
    }
    std::vector<std::string> games = team_games(sources());
    games.push_back(choices_.game);
    for (const std::string& game : games) {
        const VersionGroup* group = find_version_group(*groups, game);
        if (group == nullptr) {
            continue;
        }
        for (const ServiceRef& version : group->versions) {
            const std::string& url = version.url;
            if (url.empty() || store_.version_names().contains(url) ||
                state.names_taken.contains(url) || state.name_requests.contains(url) ||
                store_.names_table().names_in(NameKind::version, version.name) ||
                table_name_at(store_.names_table(), url)) {
                continue;
            }
            ask(state.name_requests, url, NAME_TIMEOUT_SECONDS, RequestRank::background,
                [this, url](const RequestResult& result) {
                    state_->names_taken.insert(url);
                    const SpanishText name = names_in_answer(result.answer);
                    if (!name.spain.empty() || !name.latin_america.empty()) {
                        // The box's labels, for every page after this one.
                        store_.keep_version_name(url, name);
                    }
                });
        }
    }
}

// --- What the window shows ---------------------------------------------------------------

TeamSources TeamLoad::sources() const {
    TeamSources sources;
    sources.team = team_;
    for (const TeamMember& member : team_.members) {
        const auto at = state_->members.find(member.pokemon);
        const bool had = at != state_->members.end();
        sources.records.push_back(had ? at->second.record : nullptr);
        sources.failures.push_back(had ? at->second.failure : QString());
    }
    for (const auto& [url, details] : state_->moves) {
        if (details) {
            sources.moves.insert_or_assign(url, *details);
        }
    }
    sources.games = store_.games();
    sources.table = &store_.names_table();
    sources.version_names = &store_.version_names();
    return sources;
}

void TeamLoad::rebuild() {
    shown_stale_ = false;
    const State& state = *state_;
    TeamShown next;
    next.page = team_page(sources(), choices_.variant, choices_.game);
    bool awaited = false;
    for (const TeamMember& member : team_.members) {
        const auto at = state.members.find(member.pokemon);
        const State::Member* had = at != state.members.end() ? &at->second : nullptr;
        const bool member_awaited = had == nullptr || had->awaited();
        awaited = awaited || member_awaited;
        if (had != nullptr && had->picture) {
            next.pictures.push_back({had->picture->picture(), !had->picture->finished()});
        } else {
            next.pictures.push_back({std::nullopt, member_awaited && !state.stopped});
        }
    }
    next.busy = running();
    next.offline = state.offline;
    if (awaited) {
        next.status = state.stopped ? QString::fromUtf8(STOPPED_NOTICE)
                                    : QStringLiteral("Cargando el equipo...");
    } else if (state.offline) {
        next.status = QStringLiteral("Sin conexión: datos guardados");
    } else if (team_.members.empty()) {
        next.status = QStringLiteral("Equipo vacío");
    } else {
        next.status = QStringLiteral("Equipo: %1 Pokémon").arg(team_.members.size());
    }
    shown_ = std::move(next);
}

}  // namespace velmoria
