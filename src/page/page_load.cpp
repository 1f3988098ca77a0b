/*
 * Drives a page by repeated passes: answers and choices are recorded in fields, then update() asks
 * for what those fields still lack and publishes the result. The record comes first, from CACHE or
 * as a draft that its ability answers complete, and its addresses lead to the other requests.
 * ask() holds one request per address in requests_ and notes the address in taken_ once answered,
 * so passes can repeat freely. When the query names something other than a Pokémon, subject_ does
 * the loading and the public calls are forwarded to it or ignored.
 */
#include "page/page_load.h"
#include "page/page_load_detail.h"

#include "net/request_timeouts.h"
#include "page/capture_places.h"
#include "page/own_time.h"
#include "page/qt_text.h"
#include "page/search_target.h"
#include "page/subject_load.h"
#include "page/text_sources.h"
#include "rules/game_values.h"
#include "service/cry_sound.h"
#include "service/encounters.h"
#include "service/evolution.h"
#include "service/evolution_conditions.h"
#include "service/move_details.h"
#include "service/name_suggestions.h"
#include "service/picture_addresses.h"
#include "service/place_names.h"
#include "service/service_names.h"
#include "service/text_rules.h"
#include "service/type_members.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace velmoria {

using namespace page_load_detail;

PageLoad::PageLoad(AnswerStore& store, QString query, PageChoices choices)
    : store_(store), query_(std::move(query)), choices_(std::move(choices)) {
    SearchTarget found =
        resolve_search(query_.toStdString(), store_.names_table(), choices_.variant);
    others_ = std::move(found.others);
    // Stays empty when no Pokémon was resolved; start() then reports not found without a request.
    normalised_ = found.target.kind == PageKind::pokemon ? found.target.identifier : "";
    if (found.target.kind != PageKind::pokemon) {
        subject_ = std::make_unique<SubjectLoad>(store_, found.target, choices_);
        connect(subject_.get(), &SubjectLoad::published, this, &PageLoad::published);
    }
    // The level tab counts as opened from the start, so its moves are asked for without
    // open_tab().
    tabs_[static_cast<std::size_t>(MoveTab::level)] = true;
    record_url_ = pokemon_url(normalised_);
    // The versions' names at hand from earlier pages.
    sources_.names = store_.version_names();
    sources_.place_names = store_.place_names();
    // Single shot with interval 0: it fires when control is back in the event loop, so several
    // answers handled before then share one update().
    update_timer_.setSingleShot(true);
    update_timer_.setInterval(0);
    connect(&update_timer_, &QTimer::timeout, this, &PageLoad::update);
    connect(&store_, &AnswerStore::games_changed, this, &PageLoad::update_soon);
}

PageLoad::~PageLoad() = default;

void PageLoad::start() {
    const OwnTime timing;
    if (subject_) {
        subject_->start();
        return;
    }
    if (normalised_.empty()) {
        not_found();
    } else {
        // Games that could not be had at start, or with the search before, are asked
        // for again with this one.
        store_.ask_games();
    }
    // After not_found() this pass asks for nothing and just publishes that outcome.
    update();
}

bool PageLoad::running() const {
    if (subject_) {
        return subject_->running();
    }
    return !requests_.empty() || sections_loading();
}

bool PageLoad::sections_loading() const {
    if (subject_) {
        return subject_->running();
    }
    // An empty slot was never asked for, or was dropped by stop(), and does not count as loading.
    const auto loading = [](const std::unique_ptr<PictureLoad>& picture) {
        return picture && !picture->finished();
    };
    // Answers taken and not yet shown count as loading too.
    return update_timer_.isActive() ||
           std::any_of(
               requests_.begin(), requests_.end(),
               [](const auto& asked) { return asked.second.rank != RequestRank::follow_up; }) ||
           std::any_of(head_pictures_.begin(), head_pictures_.end(), loading) ||
           std::any_of(stage_pictures_.begin(), stage_pictures_.end(),
                       [&loading](const auto& stages) {
                           return std::any_of(stages.begin(), stages.end(), loading);
                       }) ||
           (outcome_ == Outcome::found && !stopped_ && !game_now().settled);
}

// --- The player's choices -------------------------------------------------------------

// A choice made in a box shows at once, and what it lacks is asked for in the same turn;
// one made on the page (a tab, the switch, the cry) once the event that made it is
// handled, so that the page never changes under the widget that is handling it.
void PageLoad::set_variant(SpanishVariant variant) {
    choices_.variant = variant;
    if (subject_) {
        subject_->set_variant(variant);
        return;
    }
    // There is no resume() here: on a stopped load update() skips ask_missing() and only shows the
    // page in the new variant.
    update();
}

void PageLoad::set_game(const std::string& version_group) {
    choices_.game = version_group;
    if (subject_) {
        subject_->set_game(version_group);
        return;
    }
    resume();
    update();
}

void PageLoad::set_shiny(bool shiny) {
    choices_.shiny = shiny;
    if (subject_) {
        return;
    }
    resume();
    update_soon();
}

void PageLoad::open_tab(MoveTab tab) {
    if (subject_) {
        return;
    }
    // Tabs are never closed again, so coming back to an opened one changes nothing and does not
    // resume a stopped load.
    if (tabs_[static_cast<std::size_t>(tab)]) {
        return;
    }
    tabs_[static_cast<std::size_t>(tab)] = true;
    resume();
    update_soon();
}

void PageLoad::want_game_labels() {
    if (subject_) {
        return;
    }
    if (labels_wanted_) {
        return;
    }
    labels_wanted_ = true;
    resume();
    update_soon();
}

void PageLoad::play_cry() {
    if (subject_) {
        return;
    }
    cry_wanted_ = true;
    resume();
    update_soon();
}

void PageLoad::open_move(const MoveRowModel& move) {
    if (subject_) {
        return;
    }
    if (move.url.empty()) {
        return;
    }
    // An entry holding null is an answer that failed; it falls through to the new request below
    // instead of opening a box.
    if (const auto known = sources_.move_details.find(move.url);
        known != sources_.move_details.end() && known->second) {
        emit move_opened(move_box_model(move, known->second, shown_.page.moves.game,
                                        groups_of(store_.games()), sources_.names,
                                        choices_.variant));
        return;
    }
    // Asked for now, ahead of the table's other moves: again when it failed, else
    // hurrying the table's own request, which this one joins.
    opening_move_ = move;
    // Made directly and not through ask(), which would ignore an address already under way. There
    // is one slot: activating a second row replaces both the move and its request, so only the
    // latest row gets its box.
    resume();
    taken_.erase(move.url);
    opening_request_ = std::make_unique<Request>(
        move.url, MOVE_TIMEOUT_SECONDS, RequestRank::page,
        [this, url = move.url](const RequestResult& result) { take_move(url, result); });
    publish();
}

void PageLoad::stop() {
    if (subject_) {
        subject_->stop();
        return;
    }
    // A second stop would list the unfinished parts after their requests were dropped, overwriting
    // the first list.
    if (stopped_) {
        return;
    }
    // Listed before the lines below drop the requests and pictures it is about.
    stopped_parts_ = unfinished_parts();
    stopped_ = true;
    // These addresses never reached taken_, so ask() accepts them again after a resume().
    requests_.clear();
    opening_request_.reset();
    opening_move_.reset();
    for (auto& picture : head_pictures_) {
        if (picture && !picture->finished()) {
            picture.reset();
        }
    }
    for (auto& stages : stage_pictures_) {
        // One unfinished picture drops the whole list, because ask_pictures() fills a colour's
        // stages only when the list is empty. The head's slots are separate, so finished ones
        // stay.
        if (std::any_of(stages.begin(), stages.end(),
                        [](const auto& picture) { return picture && !picture->finished(); })) {
            stages.clear();
        }
    }
    // The wish is dropped with the request; otherwise a later change of choice would ask for the
    // sound again unprompted.
    if (cry_.state == CryShown::State::loading) {
        cry_ = {};
        cry_wanted_ = false;
    }
    update_timer_.stop();
    if (signalsBlocked()) {
        // Nobody looks now: the page is made again when someone does.
        shown_stale_ = true;
    } else {
        publish();
    }
}

const PageShown& PageLoad::shown() {
    if (subject_) {
        if (others_.empty()) {
            return subject_->shown();
        }
        // A copy, so that the alternatives can be added without touching the subject's own page.
        // The returned reference shows new content after the next call.
        subject_shown_ = subject_->shown();
        subject_shown_.page.alternatives =
            alternatives_model(others_, store_.names_table(), choices_.variant);
        return subject_shown_;
    }
    if (shown_stale_) {
        rebuild();
    }
    return shown_;
}

// Only lifts the stop; the requests go out in the update() that follows.
void PageLoad::resume() {
    stopped_ = false;
    stopped_parts_.clear();
}

// --- Asking -------------------------------------------------------------------------

void PageLoad::ask(const std::string& url, int timeout_seconds, RequestRank rank, Take take) {
    // A failed answer is in taken_ as well, so later passes do not retry it.
    if (url.empty() || requests_.contains(url) || taken_.contains(url)) {
        return;
    }
    requests_.emplace(
        url, Asked{std::make_unique<Request>(
                       url, timeout_seconds, rank,
                       [this, url, take = std::move(take)](const RequestResult& result) {
                           const OwnTime timing;
                           // The handle goes at the end of its own report.
                           std::unique_ptr<Request> ended;
                           if (const auto asked = requests_.find(url); asked != requests_.end()) {
                               // Erasing the entry with the request still in it would destroy this
                               // callback while it runs. Moving it out first also lets take() call
                               // not_found(), which clears requests_.
                               ended = std::move(asked->second.request);
                               requests_.erase(asked);
                           }
                           taken_.insert(url);
                           offline_ = offline_ || result.stale;
                           take(result);
                           update_soon();
                       }),
                   rank});
}

void PageLoad::update_soon() {
    // Answers that come together are taken together.
    if (!update_timer_.isActive()) {
        update_timer_.start();
    }
}

void PageLoad::update() {
    const OwnTime timing;
    // A direct call also covers an update already scheduled, which would otherwise run a second
    // time.
    update_timer_.stop();
    for (std::size_t tab = 0; tab < MOVE_TAB_COUNT; ++tab) {
        // Copied on every pass because not_found() replaces sources_ as a whole.
        sources_.asked_move_tabs[tab] = tabs_[tab];
    }
    if (!stopped_) {
        ask_missing();
    }
    publish();
}

void PageLoad::ask_missing() {
    if (outcome_ == Outcome::not_found) {
        return;
    }
    ask_record();
    // The remaining addresses come from the record. A CACHE hit has just filled it, so the pass
    // then continues without waiting.
    if (!sources_.record) {
        return;
    }
    const PokemonInfo& record = *sources_.record;
    ask(record.species_url, SPECIES_TIMEOUT_SECONDS, RequestRank::leading,
        [this](const RequestResult& result) { sources_.species = species_in(result.answer); });
    if (sources_.species && sources_.species->chain_url) {
        ask(*sources_.species->chain_url, CHAIN_TIMEOUT_SECONDS, RequestRank::leading,
            [this](const RequestResult& result) {
                sources_.stages = chain_in(result.answer);
                // Set even when the request failed, so an empty chain can be told from one still
                // awaited.
                chain_taken_ = true;
            });
    }
    // The page's top first: the picture, then the counters; nothing waits for the
    // capture places at the bottom.
    ask_pictures();
    ask_game_parts();
    ask(encounters_url(record.id), ENCOUNTERS_TIMEOUT_SECONDS, RequestRank::page,
        [this](const RequestResult& result) { sources_.places = places_in(result.answer); });
    ask_moves();
    ask_cry();
}

void PageLoad::ask_record() {
    if (sources_.record && sources_.abilities_described) {
        return;
    }
    if (!draft_) {
        // Keyed by the name searched, not the variety found, so a species name that needed the
        // fallback hits directly next time.
        if (const auto cached = CACHE.find(normalised_); cached != CACHE.end()) {
            sources_.record = cached->second;
            sources_.abilities_described = true;
            outcome_ = Outcome::found;
            return;
        }
        if (species_fallback_) {
            ask(species_query_url(normalised_), POKEMON_TIMEOUT_SECONDS, RequestRank::leading,
                [this](const RequestResult& result) { take_species_fallback(result); });
        } else {
            ask(record_url_, POKEMON_TIMEOUT_SECONDS, RequestRank::leading,
                [this](const RequestResult& result) { take_record(result); });
        }
        return;
    }
    for (const std::string& url : draft_->ability_urls) {
        if (!ability_texts_.contains(url)) {
            ask(url, ABILITY_TIMEOUT_SECONDS, RequestRank::page,
                [this, url](const RequestResult& result) {
                    ability_texts_[url] = ability_text_in(result.answer);
                    // Failed answers get an entry too, so one failure cannot hold the record back.
                    // With two abilities, the first answer leaves one missing and the second calls
                    // finish_record().
                    if (std::all_of(draft_->ability_urls.begin(), draft_->ability_urls.end(),
                                    [this](const std::string& at) {
                                        return ability_texts_.contains(at);
                                    })) {
                        finish_record();
                    }
                });
        }
    }
}

void PageLoad::take_record(const RequestResult& result) {
    if (!result.answer) {
        untrusted_ = result.failure_kind == FailureKind::certificate;
        not_found(result.failure);
        return;
    }
    // Suppose "deoxys" answers 404 and its species gives "deoxys-normal": record_url_ changes to
    // that variety's address, which is not in taken_, so the next pass asks for it. A 404 there
    // ends the search, as the fallback is used once.
    if (result.answer->status == 404) {
        if (species_fallback_taken_) {
            not_found();
        } else {
            // Perhaps a species name: its default variety is the Pokémon meant.
            species_fallback_ = true;
        }
        return;
    }
    draft_ = draft_record(*result.answer, record_url_);
    if (!draft_->failure) {
        // The head shows now; the abilities and match-ups once the abilities are described.
        sources_.record = std::make_shared<const PokemonInfo>(draft_->record);
        sources_.abilities_described = false;
        outcome_ = Outcome::found;
    }
    // Without abilities no later answer would trigger the finish. An exception while finishing
    // becomes not_found().
    if (draft_->ability_urls.empty()) {
        finish_record();
    }
}

}  // namespace velmoria
