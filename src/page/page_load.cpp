#include "page/page_load.h"

#include "net/request_timeouts.h"
#include "page/capture_places.h"
#include "page/own_time.h"
#include "page/qt_text.h"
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
namespace {

const std::vector<VersionGroup>& groups_of(
    const std::shared_ptr<const std::vector<VersionGroup>>& groups) {
    static const std::vector<VersionGroup> none;
    return groups ? *groups : none;
}

std::size_t shiny_index(bool shiny) {
    return shiny ? 1 : 0;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

PageLoad::PageLoad(AnswerStore& store, QString query, PageChoices choices)
    : store_(store),
      query_(std::move(query)),
      normalised_(normalised_query(query_.toStdString())),
      choices_(std::move(choices)) {
    tabs_[static_cast<std::size_t>(MoveTab::level)] = true;
    record_url_ = pokemon_url(normalised_);
    // The versions' names at hand from earlier pages.
    sources_.names = store_.version_names();
    sources_.place_names = store_.place_names();
    update_timer_.setSingleShot(true);
    update_timer_.setInterval(0);
    connect(&update_timer_, &QTimer::timeout, this, &PageLoad::update);
    connect(&store_, &AnswerStore::games_changed, this, &PageLoad::update_soon);
}

PageLoad::~PageLoad() = default;

void PageLoad::start() {
    const OwnTime timing;
    if (normalised_.empty()) {
        not_found();
    } else {
        // Games that could not be had at start, or with the search before, are asked
        // for again with this one.
        store_.ask_games();
    }
    update();
}

bool PageLoad::running() const {
    return !requests_.empty() || sections_loading();
}

bool PageLoad::sections_loading() const {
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
    update();
}

void PageLoad::set_game(const std::string& version_group) {
    choices_.game = version_group;
    resume();
    update();
}

void PageLoad::set_shiny(bool shiny) {
    choices_.shiny = shiny;
    resume();
    update_soon();
}

void PageLoad::open_tab(MoveTab tab) {
    if (tabs_[static_cast<std::size_t>(tab)]) {
        return;
    }
    tabs_[static_cast<std::size_t>(tab)] = true;
    resume();
    update_soon();
}

void PageLoad::want_game_labels() {
    if (labels_wanted_) {
        return;
    }
    labels_wanted_ = true;
    resume();
    update_soon();
}

void PageLoad::play_cry() {
    cry_wanted_ = true;
    resume();
    update_soon();
}

void PageLoad::open_move(const MoveRowModel& move) {
    if (move.url.empty()) {
        return;
    }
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
    resume();
    taken_.erase(move.url);
    opening_request_ = std::make_unique<Request>(
        move.url, MOVE_TIMEOUT_SECONDS, RequestRank::page,
        [this, url = move.url](const RequestResult& result) { take_move(url, result); });
    publish();
}

void PageLoad::stop() {
    if (stopped_) {
        return;
    }
    stopped_parts_ = unfinished_parts();
    stopped_ = true;
    requests_.clear();
    opening_request_.reset();
    opening_move_.reset();
    for (auto& picture : head_pictures_) {
        if (picture && !picture->finished()) {
            picture.reset();
        }
    }
    for (auto& stages : stage_pictures_) {
        if (std::any_of(stages.begin(), stages.end(),
                        [](const auto& picture) { return picture && !picture->finished(); })) {
            stages.clear();
        }
    }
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
    if (shown_stale_) {
        rebuild();
    }
    return shown_;
}

void PageLoad::resume() {
    stopped_ = false;
    stopped_parts_.clear();
}

// --- Asking -------------------------------------------------------------------------

void PageLoad::ask(const std::string& url, int timeout_seconds, RequestRank rank, Take take) {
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
    update_timer_.stop();
    for (std::size_t tab = 0; tab < MOVE_TAB_COUNT; ++tab) {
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
        not_found(result.failure);
        return;
    }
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
    if (draft_->ability_urls.empty()) {
        finish_record();
    }
}

void PageLoad::take_species_fallback(const RequestResult& result) {
    const std::optional<std::string> variety = default_variety_in(result.answer);
    species_fallback_ = false;
    species_fallback_taken_ = true;
    if (!variety || *variety == normalised_) {
        not_found();
        return;
    }
    record_url_ = pokemon_url(*variety);
}

void PageLoad::finish_record() {
    std::vector<AbilityText> texts;
    for (const std::string& url : draft_->ability_urls) {
        texts.push_back(ability_texts_[url]);
    }
    try {
        auto record =
            std::make_shared<const PokemonInfo>(finished_record(*draft_, std::move(texts)));
        CACHE.insert_or_assign(normalised_, record);
        sources_.record = std::move(record);
        sources_.abilities_described = true;
        outcome_ = Outcome::found;
    } catch (const std::exception& failure) {
        not_found(failure.what());
    }
}

void PageLoad::not_found(const std::string& failure) {
    if (!failure.empty()) {
        std::cout << "Error data: " << failure << std::endl;
    }
    outcome_ = Outcome::not_found;
    sources_ = PageSources{};
    requests_.clear();
}

void PageLoad::ask_pictures() {
    const bool shiny = choices_.shiny;
    const std::size_t colours = shiny_index(shiny);
    const PokemonInfo& record = *sources_.record;
    if (!head_pictures_[colours]) {
        head_pictures_[colours] =
            std::make_unique<PictureLoad>(head_picture_urls(record, shiny), HEAD_PICTURE_BOX,
                                          choices_.pixel_ratio, [this] { update_soon(); });
    }
    std::vector<std::unique_ptr<PictureLoad>>& stages = stage_pictures_[colours];
    if (chain_taken_ && stages.empty()) {
        for (const EvolutionStage& stage : sources_.stages) {
            stages.push_back(std::make_unique<PictureLoad>(stage_picture_urls(stage, shiny),
                                                           STAGE_PICTURE_BOX, choices_.pixel_ratio,
                                                           [this] { update_soon(); }));
        }
    }
}

PageLoad::GameNow PageLoad::game_now() const {
    GameNow now;
    if (!sources_.record) {
        return now;
    }
    const std::vector<VersionGroup>& groups = groups_of(store_.games());
    const Learnset& learnset = sources_.record->learnset;
    now.choice = game_choice(learnset, sources_.places, groups, choices_.game, sources_.names,
                             choices_.variant);
    now.game = shown_game(now.choice.shown, groups);
    // A stored game in which the Pokémon learns nothing may be one it is caught in: its
    // capture places decide, before any of its moves is asked for.
    const bool chosen_known = std::any_of(groups.begin(), groups.end(), [this](const auto& group) {
        return group.name == choices_.game;
    });
    const bool waits_for_places = chosen_known && !sources_.places &&
                                  !taken_.contains(encounters_url(sources_.record->id)) &&
                                  !contains(learnset.version_groups, choices_.game);
    // Some games are enough; with none, the request for them is waited for.
    now.settled = (!groups.empty() || !store_.games_pending()) && !waits_for_places;
    if (groups.empty() && now.settled) {
        // Without the games, the moves shown are those of the game the learnset alone
        // gives; the note says which.
        const std::string fallback = shown_version_group(learnset, groups);
        if (!fallback.empty()) {
            now.choice.note = QStringLiteral("Sin la lista de juegos: los movimientos son de %1")
                                  .arg(qs(capitalised(dehyphenated(fallback))));
        }
    }
    return now;
}

void PageLoad::ask_game_parts() {
    sources_.version_groups = store_.games();
    const GameNow now = game_now();
    const std::vector<VersionGroup>& groups = groups_of(store_.games());
    const PokemonInfo& record = *sources_.record;
    // The counters of the game's type chart.
    for (const std::string& type : game_counter_types(record, now.game)) {
        if (!sources_.counter_members.contains(type)) {
            ask(type_members_url(type), TYPE_TIMEOUT_SECONDS, RequestRank::page,
                [this, type](const RequestResult& result) {
                    sources_.counter_members.insert_or_assign(type, type_members_in(result.answer));
                });
        }
    }
    // The names its page shows: the items, places and moves of the game's evolution
    // conditions, and the versions of the game (its label and its capture places), of
    // the stored game the note names, of the games that notes name after texts taken from
    // them (text_sources.h), and, once the player looks at the box, of every game in it.
    std::vector<std::string> names;
    if (chain_taken_) {
        names =
            condition_name_urls(stages_in_game(sources_.stages, now.game.version_group, groups));
    }
    std::vector<std::string> games = {now.choice.shown};
    if (!now.choice.note.isEmpty()) {
        games.push_back(choices_.game);
    }
    if (labels_wanted_) {
        for (const GameOption& game : now.choice.games) {
            games.push_back(game.version_group);
        }
    }
    std::vector<std::string> versions = game_version_urls(games, groups);
    const auto add_versions = [&versions](const std::vector<std::string>& urls) {
        for (const std::string& url : urls) {
            if (!contains(versions, url)) {
                versions.push_back(url);
            }
        }
    };
    // The versions its capture places show, once the game shown is known.
    if (const std::optional<EncounterMap> places =
            now.settled ? places_in_game(sources_.places, now.game.versions) : std::nullopt) {
        add_versions(version_urls(*places));
    }
    add_versions(note_name_urls(sources_, now.game));
    // Those of the move box, which fills in the background as the move table does.
    const std::size_t page_versions = versions.size();
    add_versions(move_note_urls(sources_, now.game));
    names.insert(names.end(), versions.begin(), versions.end());
    for (const std::string& url : names) {
        if (!sources_.names.contains(url)) {
            const auto at = std::find(versions.begin(), versions.end(), url);
            const bool version = at != versions.end();
            const bool move_box =
                version && static_cast<std::size_t>(at - versions.begin()) >= page_versions;
            ask(url, NAME_TIMEOUT_SECONDS, move_box ? RequestRank::follow_up : RequestRank::page,
                [this, url, version](const RequestResult& result) {
                    take_name(url, version, result);
                });
        }
    }
    if (now.settled) {
        ask_place_names(now);
    }
}

void PageLoad::take_name(const std::string& url, bool version, const RequestResult& result) {
    const SpanishText name = names_in_answer(result.answer);
    if (name.spain.empty() && name.latin_america.empty()) {
        return;
    }
    sources_.names.insert_or_assign(url, name);
    if (version) {
        // The box's labels, for every page after this one.
        store_.keep_version_name(url, name);
    }
}

// What names the capture places, after the page's own requests: the locations' Spanish
// names for the game's places, or, for a game without places, the names of the games
// where the Pokémon is caught, whose links show once they are in.
void PageLoad::ask_place_names(const GameNow& now) {
    const std::optional<EncounterMap> places = places_in_game(sources_.places, now.game.versions);
    if (!places) {
        return;
    }
    const std::vector<VersionGroup>& groups = groups_of(store_.games());
    if (places->empty()) {
        for (const std::string& url :
             game_version_urls(capture_games(sources_.places, groups), groups)) {
            if (!sources_.names.contains(url)) {
                ask(url, NAME_TIMEOUT_SECONDS, RequestRank::follow_up,
                    [this, url](const RequestResult& result) { take_name(url, true, result); });
            }
        }
        return;
    }
    if (!store_.locations()) {
        ask(location_listing_url(), LISTING_TIMEOUT_SECONDS, RequestRank::follow_up,
            [this](const RequestResult& result) {
                if (std::optional<std::vector<ServiceRef>> locations =
                        locations_in(result.answer)) {
                    store_.keep_locations(std::move(*locations));
                }
            });
        return;
    }
    for (const std::string& url : place_location_urls(*places, *store_.locations())) {
        if (!sources_.place_names.contains(url)) {
            ask(url, NAME_TIMEOUT_SECONDS, RequestRank::follow_up,
                [this, url](const RequestResult& result) {
                    // An answer without a Spanish name is kept too (empty): the place
                    // keeps its own label, and no page asks again. A failure is not.
                    if (result.answer && result.answer->status < 400) {
                        const SpanishText name = location_names_in(result.answer);
                        sources_.place_names.insert_or_assign(url, name);
                        store_.keep_place_name(url, name);
                    }
                });
        }
    }
}

void PageLoad::ask_moves() {
    const GameNow now = game_now();
    if (!now.settled) {
        return;
    }
    const Learnset& learnset = sources_.record->learnset;
    const std::string game = now.game.version_group.empty()
                                 ? shown_version_group(learnset, groups_of(store_.games()))
                                 : now.game.version_group;
    for (std::size_t tab = 0; tab < MOVE_TAB_COUNT; ++tab) {
        if (!tabs_[tab]) {
            continue;
        }
        for (const std::string& url : move_urls(learnset, game, static_cast<MoveTab>(tab))) {
            if (url.empty() || sources_.move_details.contains(url)) {
                continue;
            }
            // A move seen on an earlier page is at hand: no request.
            if (const MoveDetails* known = store_.known_move(url)) {
                sources_.move_details.insert_or_assign(url, *known);
                continue;
            }
            ask(url, MOVE_TIMEOUT_SECONDS, RequestRank::follow_up,
                [this, url](const RequestResult& result) { take_move(url, result); });
        }
    }
}

void PageLoad::take_move(const std::string& url, const RequestResult& result) {
    taken_.insert(url);
    const std::optional<MoveDetails> details = move_details_in(result.answer);
    sources_.move_details.insert_or_assign(url, details);
    if (details) {
        store_.keep_move(url, *details);
    }
    if (opening_move_ && opening_move_->url == url) {
        const MoveRowModel move = *std::exchange(opening_move_, std::nullopt);
        opening_request_.reset();
        // Said from the event loop, never inside the report that brought the answer.
        QTimer::singleShot(
            0, this,
            [this,
             box = move_box_model(move, details, shown_.page.moves.game, groups_of(store_.games()),
                                  sources_.names, choices_.variant)] { emit move_opened(box); });
        update_soon();
    }
}

void PageLoad::ask_cry() {
    const std::optional<std::string>& url = sources_.record->cry_url;
    if (!cry_wanted_ || !url ||
        (cry_.state != CryShown::State::not_asked && cry_.state != CryShown::State::loading)) {
        return;
    }
    cry_.state = CryShown::State::loading;
    ask(*url, CRY_TIMEOUT_SECONDS, RequestRank::page, [this](const RequestResult& result) {
        const CryAnswer answer = cry_in(result.answer);
        switch (answer.outcome) {
            case CryOutcome::sound:
                cry_.state = CryShown::State::sound;
                cry_.sound =
                    std::make_shared<const QByteArray>(QByteArray::fromStdString(answer.sound));
                break;
            case CryOutcome::broken:
                cry_.state = CryShown::State::broken;
                break;
            case CryOutcome::failed:
                cry_.state = CryShown::State::failed;
                break;
        }
    });
}

// --- What the window shows -------------------------------------------------------------

std::vector<PagePart> PageLoad::unfinished_parts() const {
    std::vector<PagePart> parts;
    if (!sources_.record) {
        return parts;
    }
    const GameNow now = game_now();
    const std::vector<VersionGroup>& groups = groups_of(store_.games());
    if (!sources_.abilities_described) {
        parts.push_back(PagePart::abilities);
        parts.push_back(PagePart::match_ups);
    }
    const std::vector<std::string> counters = game_counter_types(*sources_.record, now.game);
    if (!sources_.abilities_described ||
        std::any_of(counters.begin(), counters.end(), [this](const std::string& type) {
            return !sources_.counter_members.contains(type);
        })) {
        parts.push_back(PagePart::counters);
    }
    const auto pending = [this](const std::string& url) { return requests_.contains(url); };
    const std::vector<std::string> entry_names = entry_name_urls(sources_, now.game);
    if (!sources_.species || std::any_of(entry_names.begin(), entry_names.end(), pending)) {
        parts.push_back(PagePart::entry);
    }
    const bool stage_pictures_loading =
        std::any_of(stage_pictures_[shiny_index(choices_.shiny)].begin(),
                    stage_pictures_[shiny_index(choices_.shiny)].end(),
                    [](const auto& picture) { return picture && !picture->finished(); });
    const std::vector<std::string> condition_names = chain_name_urls(sources_, now.game);
    if (!sources_.species || (sources_.species->chain_url && !chain_taken_) ||
        stage_pictures_loading ||
        std::any_of(condition_names.begin(), condition_names.end(), pending)) {
        parts.push_back(PagePart::evolution);
    }
    bool moves_awaited = !now.settled;
    const Learnset& learnset = sources_.record->learnset;
    const std::string game = now.game.version_group.empty() ? shown_version_group(learnset, groups)
                                                            : now.game.version_group;
    for (std::size_t tab = 0; tab < MOVE_TAB_COUNT && !moves_awaited; ++tab) {
        if (tabs_[tab]) {
            const std::vector<std::string> urls =
                move_urls(learnset, game, static_cast<MoveTab>(tab));
            moves_awaited = std::any_of(urls.begin(), urls.end(), [this](const std::string& url) {
                return !url.empty() && !sources_.move_details.contains(url);
            });
        }
    }
    if (moves_awaited) {
        parts.push_back(PagePart::moves);
    }
    const std::optional<EncounterMap> places = places_in_game(sources_.places, now.game.versions);
    const std::vector<std::string> versions =
        places ? version_urls(*places) : std::vector<std::string>{};
    if (!sources_.places || std::any_of(versions.begin(), versions.end(), pending)) {
        parts.push_back(PagePart::capture);
    }
    return parts;
}

void PageLoad::publish() {
    rebuild();
    emit published();
}

void PageLoad::rebuild() {
    shown_stale_ = false;
    PageShown next;
    next.cry = cry_;
    next.offline = offline_;
    if (outcome_ == Outcome::not_found) {
        next.ready = true;
        next.page.suggestions =
            suggestions_model(get_name_suggestions(query_.toStdString(), store_.names()));
        next.status =
            stopped_ ? QString::fromUtf8(STOPPED_NOTICE) : QStringLiteral("No encontrado.");
        shown_ = std::move(next);
        return;
    }
    next.busy = running();
    const bool busy = sections_loading();
    if (!sources_.record) {
        next.status = stopped_ ? QString::fromUtf8(STOPPED_NOTICE)
                               : QStringLiteral("Buscando '%1'...").arg(query_);
        shown_ = std::move(next);
        return;
    }
    const GameNow now = game_now();
    const std::vector<VersionGroup>& groups = groups_of(store_.games());
    const auto pending = [this](const std::vector<std::string>& urls) {
        return std::any_of(urls.begin(), urls.end(),
                           [this](const std::string& url) { return requests_.contains(url); });
    };
    chain_named_ =
        chain_named_ || stopped_ || (chain_taken_ && !pending(chain_name_urls(sources_, now.game)));
    entry_named_ = entry_named_ || stopped_ ||
                   (sources_.species && !pending(entry_name_urls(sources_, now.game)));
    const std::optional<EncounterMap> places = places_in_game(sources_.places, now.game.versions);
    places_named_ = places_named_ || stopped_ || (places && !pending(version_urls(*places)));
    sources_.stages_named = chain_named_;
    sources_.entry_named = entry_named_;
    sources_.places_named = places_named_;
    sources_.locations = store_.locations();
    sources_.capture_games_named =
        stopped_ || !pending(game_version_urls(capture_games(sources_.places, groups), groups));
    next.ready = true;
    // The box shows its games once the game shown (and the one a note names) has its
    // name, so that it never changes from identifiers to names before the player's eyes.
    std::vector<std::string> labelled = {now.choice.shown};
    if (!now.choice.note.isEmpty()) {
        labelled.push_back(choices_.game);
    }
    if (stopped_ || !pending(game_version_urls(labelled, groups))) {
        next.games = now.choice;
    } else {
        next.games.note = now.choice.note;
    }
    next.game = now.game;
    next.page = record_page(sources_, choices_.variant, now.game);
    if (stopped_) {
        next.page.stopped = stopped_parts_;
    }
    next.found_name = qs(sources_.record->name).toLower().toStdString();
    const std::size_t colours = shiny_index(choices_.shiny);
    next.pictures.shiny = choices_.shiny;
    if (const auto& head = head_pictures_[colours]) {
        next.pictures.head = {head->picture(), !head->finished()};
    }
    const std::vector<std::unique_ptr<PictureLoad>>& stages = stage_pictures_[colours];
    for (std::size_t i = 0; i < next.page.evolution.stages.size(); ++i) {
        if (i < stages.size() && stages[i]) {
            next.pictures.stages.push_back({stages[i]->picture(), !stages[i]->finished()});
        } else {
            next.pictures.stages.push_back({std::nullopt, !stopped_});
        }
    }
    const SpeciesInfo* species = sources_.species ? &*sources_.species : nullptr;
    if (opening_move_) {
        next.status = QStringLiteral("Cargando %1...").arg(opening_move_->name);
    } else if (stopped_) {
        next.status = QString::fromUtf8(STOPPED_NOTICE);
    } else if (busy && !shown_.ready) {
        next.status = QStringLiteral("Buscando '%1'...").arg(query_);
    } else if (busy && shown_.status.startsWith(QStringLiteral("Buscando"))) {
        next.status = shown_.status;
    } else {
        next.status = QStringLiteral("Mostrando: %1")
                          .arg(shown_name(*sources_.record, species, choices_.variant));
    }
    shown_ = std::move(next);
}

}  // namespace velmoria
