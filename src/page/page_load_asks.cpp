// A page's load: the end of its record (a species' default variety, the record finished, or
// nothing found) and the requests for the parts that the record leads to (pictures, the
// game's parts and names, the capture places' names, the moves, the cry).
#include "page/page_load.h"
#include "page/page_load_detail.h"

#include "net/request_timeouts.h"
#include "page/capture_places.h"
#include "page/own_time.h"
#include "page/qt_text.h"
#include "page/table_names.h"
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
    // Every game's versions have their names in the table, the box's labels among them.
    for (const VersionGroup& group : groups) {
        for (const ServiceRef& version : group.versions) {
            if (!sources_.names.contains(version.url)) {
                name_from_table(version.url, true);
            }
        }
    }
    for (const std::string& url : names) {
        if (!sources_.names.contains(url) &&
            !name_from_table(url,
                             std::find(versions.begin(), versions.end(), url) != versions.end())) {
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

bool PageLoad::name_from_table(const std::string& url, bool version) {
    std::optional<SpanishText> name = table_name_at(store_.names_table(), url);
    if (!name) {
        return false;
    }
    if (version) {
        store_.keep_version_name(url, *name);
    }
    sources_.names.insert_or_assign(url, std::move(*name));
    return true;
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
            if (!sources_.names.contains(url) && !name_from_table(url, true)) {
                ask(url, NAME_TIMEOUT_SECONDS, RequestRank::follow_up,
                    [this, url](const RequestResult& result) { take_name(url, true, result); });
            }
        }
        return;
    }
    if (!store_.locations() && !store_.names_table().empty()) {
        store_.keep_locations(table_locations(store_.names_table()));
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
        if (sources_.place_names.contains(url)) {
            continue;
        }
        if (std::optional<SpanishText> name = table_name_at(store_.names_table(), url)) {
            store_.keep_place_name(url, *name);
            sources_.place_names.insert_or_assign(url, std::move(*name));
        } else {
            ask(url, NAME_TIMEOUT_SECONDS, RequestRank::follow_up,
                [this, url](const RequestResult& result) {
                    // An answer without a Spanish name is kept too (empty): the place
                    // keeps its own label, and no page asks again. A failure is not.
                    if (result.answer && result.answer->status < 400) {
                        const SpanishText taken = location_names_in(result.answer);
                        sources_.place_names.insert_or_assign(url, taken);
                        store_.keep_place_name(url, taken);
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

void PageLoad::take_species_fallback(const RequestResult& result) {
    const std::optional<std::string> variety = default_variety_in(result.answer);
    species_fallback_ = false;
    species_fallback_taken_ = true;
    untrusted_ = !result.answer && result.failure_kind == FailureKind::certificate;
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

}  // namespace velmoria
