/*
 * Loads the page of one move, ability or type and keeps it current as choices and shared data
 * change. start sends the request, take reads its answer into the state, and publish rebuilds the
 * shown page from that state before it emits published. Changing the variant or the game goes
 * through the same publish, so the answer already held is reused. Games and names come from the
 * shared store, whose games_changed signal publishes again too. A listener reads the result
 * through shown.
 */
#include "page/subject_load.h"
#include "page/page_load_detail.h"

#include "net/request_timeouts.h"
#include "page/own_time.h"
#include "page/subject_page.h"
#include "service/subject_answers.h"
#include "service/text_rules.h"
#include "settings.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace velmoria {

using namespace page_load_detail;

// The outcome leaves searching when a result is taken; a stopped load stays in searching with
// `stopped` set. At most one of the three answers is filled, the one of the target's kind.
struct SubjectLoad::State {
    enum class Outcome { searching, found, failed, not_found };
    Outcome outcome = Outcome::searching;
    std::unique_ptr<Request> request;
    // The answer read, of the target's kind.
    std::optional<MoveAnswer> move;
    std::optional<AbilityAnswer> ability;
    std::optional<TypeAnswer> type;
    // The request was abandoned before its answer came.
    bool stopped = false;
    // Copied from the result's stale mark, whatever the outcome.
    bool offline = false;
    // The request failed on the service's certificate.
    bool untrusted = false;
    // Replaced whole by each rebuild.
    PageShown shown;
};

namespace {

// A Pokémon leaves the switch for the last return, which also gives the function a value after the
// switch.
const char* kind_path(PageKind kind) {
    switch (kind) {
        case PageKind::move:
            return "move/";
        case PageKind::ability:
            return "ability/";
        case PageKind::type:
            return "type/";
        case PageKind::pokemon:
            break;
    }
    return "pokemon/";
}

// The games of the box, newest first, each labelled as on a Pokémon's page; the one shown
// is the chosen game when the store has it, else the newest.
GameChoice all_games(const std::vector<VersionGroup>& groups, const std::string& chosen,
                     const NameBook& names, SpanishVariant variant) {
    // The pointers lead into `groups`, so sorting copies no group.
    std::vector<const VersionGroup*> sorted;
    for (const VersionGroup& group : groups) {
        sorted.push_back(&group);
    }
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const VersionGroup* a, const VersionGroup* b) { return a->order > b->order; });
    GameChoice choice;
    for (const VersionGroup* group : sorted) {
        choice.games.push_back({group->name, game_label(*group, names, variant)});
        if (group->name == chosen) {
            choice.shown = chosen;
        }
    }
    // An empty choice and one the store does not have both end here. Groups of order 1, 3 and 2
    // are listed 3, 2, 1, and the one of order 3 is shown; without groups `shown` stays empty.
    if (choice.shown.empty() && !sorted.empty()) {
        choice.shown = sorted.front()->name;
    }
    return choice;
}

}  // namespace

// The store is held by reference and must outlive the load. No request goes out until start. As
// `this` is the connection's context, the connection ends with the object.
SubjectLoad::SubjectLoad(AnswerStore& store, PageTarget target, PageChoices choices)
    : store_(store),
      target_(std::move(target)),
      choices_(std::move(choices)),
      state_(std::make_unique<State>()) {
    // Games that come while the page shows change its values: it shows again.
    connect(&store_, &AnswerStore::games_changed, this, [this] { publish(); });
}

// Defined here because destroying the unique_ptr needs State complete, which it is just in this
// file.
SubjectLoad::~SubjectLoad() = default;

void SubjectLoad::start() {
    store_.ask_games();
    // The page's own answer, which everything it shows waits for, as a Pokémon's.
    const std::string url =
        POKEAPI_BASE_URL + kind_path(target_.kind) + encode_path_segment(target_.identifier) + "/";
    // The request is held before publish runs, so the first page published already counts as busy.
    state_->request =
        std::make_unique<Request>(url, POKEMON_TIMEOUT_SECONDS, RequestRank::leading,
                                  [this](const RequestResult& result) { take(result); });
    publish();
}

// Moving the request out leaves the member null, so running no longer counts it when publish is
// reached below.
void SubjectLoad::take(const RequestResult& result) {
    const OwnTime timing;
    // The handle goes at the end of its own report.
    const std::unique_ptr<Request> ended = std::move(state_->request);
    State& state = *state_;
    state.offline = result.stale;
    if (!result.answer) {
        std::cout << "Error data: " << result.failure << std::endl;
        state.outcome = State::Outcome::failed;
        // A certificate failure is kept apart because it gets its own notice in the status.
        state.untrusted = result.failure_kind == FailureKind::certificate;
    } else if (result.answer->status == 404) {
        // A 404 is an answer in its own right: the name does not exist, which is shown differently
        // from a failure.
        state.outcome = State::Outcome::not_found;
    } else {
        // Any other status goes to the reader of the target's kind, and an answer it can't read
        // counts as failed. A Pokémon target has no reader here, so it ends as failed too.
        bool read = false;
        switch (target_.kind) {
            case PageKind::move:
                state.move = move_answer_in(result.answer);
                read = state.move.has_value();
                break;
            case PageKind::ability:
                state.ability = ability_answer_in(result.answer);
                read = state.ability.has_value();
                break;
            case PageKind::type:
                state.type = type_answer_in(result.answer);
                read = state.type.has_value();
                break;
            case PageKind::pokemon:
                break;
        }
        state.outcome = read ? State::Outcome::found : State::Outcome::failed;
    }
    publish();
}

void SubjectLoad::set_variant(SpanishVariant variant) {
    choices_.variant = variant;
    publish();
}

// The identifier is kept even when the store does not have that group: the newest game shows
// meanwhile, and the choice takes effect in the first rebuild that finds it.
void SubjectLoad::set_game(const std::string& version_group) {
    choices_.game = version_group;
    publish();
}

// Without a request under way nothing changes, so an outcome already reached is kept. `stopped` is
// set before publish because running reads it to stop waiting for the games.
void SubjectLoad::stop() {
    if (!state_->request) {
        return;
    }
    state_->request.reset();
    state_->stopped = true;
    publish();
}

// The reference stays valid for the load's life, but its contents change with the next publish.
const PageShown& SubjectLoad::shown() {
    return state_->shown;
}

// With the answer in but the first games still pending, the load remains busy. Once there are
// games, a further request for them does not count.
bool SubjectLoad::running() const {
    // The first games are awaited too: they decide the values shown.
    return state_->request != nullptr ||
           (!state_->stopped && !store_.games() && store_.games_pending());
}

void SubjectLoad::publish() {
    const OwnTime timing;
    // The rebuild comes first, so that a listener calling shown from the signal gets the new page.
    rebuild();
    emit published();
}

// Works from the state alone and sends nothing, so it can run at any time and as often as needed.
// The order matters: the names label the games, the games settle which one is shown, and the
// context for the page builders needs them all.
void SubjectLoad::rebuild() {
    const State& state = *state_;
    const std::vector<VersionGroup>& groups = groups_of(store_.games());
    const NamesTable& table = store_.names_table();
    const NameBook names = version_names_of(groups, table, store_.version_names());
    PageShown next;
    next.offline = state.offline;
    next.busy = running();
    next.games = all_games(groups, choices_.game, names, choices_.variant);
    // The game comes from the box's resolved choice rather than from choices_, so that the values
    // and the box agree when the chosen game is unknown.
    next.game = shown_game(next.games.shown, groups);
    const SubjectContext context{.names = table,
                                 .groups = groups,
                                 .version_names = names,
                                 .game = next.game,
                                 .variant = choices_.variant};
    const QString name = subject_name(target_, table, choices_.variant);
    switch (state.outcome) {
        case State::Outcome::searching:
            // A stopped load still gets a page, with its name and the notice but no values.
            if (state.stopped) {
                SubjectModel stopped;
                stopped.target = target_;
                stopped.name = name;
                stopped.variant = choices_.variant;
                stopped.failure = QString::fromUtf8(STOPPED_NOTICE);
                next.page.subject = std::move(stopped);
                next.status = QString::fromUtf8(STOPPED_NOTICE);
            } else {
                next.status = QStringLiteral("Buscando '%1'...").arg(name);
            }
            break;
        case State::Outcome::not_found:
            next.ready = true;
            next.status = QStringLiteral("No encontrado.");
            break;
        // A failure goes through the same builders, which then receive an empty answer; the status
        // below tells the two outcomes apart.
        case State::Outcome::failed:
        case State::Outcome::found:
            next.ready = true;
            switch (target_.kind) {
                case PageKind::move:
                    next.page.subject = move_page(target_.identifier, state.move, context);
                    break;
                case PageKind::ability:
                    next.page.subject = ability_page(target_.identifier, state.ability, context);
                    break;
                case PageKind::type:
                    next.page.subject = type_page(target_.identifier, state.type, context);
                    break;
                case PageKind::pokemon:
                    break;
            }
            // found_name is set just here, so a failed or stopped load leaves it as constructed.
            if (state.outcome == State::Outcome::found && next.page.subject) {
                next.found_name = page_address(target_);
                next.status = QStringLiteral("Mostrando: %1").arg(next.page.subject->name);
            } else {
                next.status = QString::fromUtf8(state.untrusted ? UNTRUSTED_SERVICE_NOTICE
                                                                : SUBJECT_UNAVAILABLE);
            }
            break;
    }
    // The page is swapped in whole at the end, so nothing of the previous one remains.
    state_->shown = std::move(next);
}

}  // namespace velmoria
