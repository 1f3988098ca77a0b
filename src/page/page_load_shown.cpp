// A page's load: what the window shows of it, made from what it has.
#include "page/page_load.h"
#include "page/page_load_detail.h"

#include "net/request_timeouts.h"
#include "page/capture_places.h"
#include "page/own_time.h"
#include "page/qt_text.h"
#include "page/search_target.h"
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

// --- What the window shows -------------------------------------------------------------

std::vector<PagePart> PageLoad::unfinished_parts() const {
    // Each part is tested on its own and pushed in a fixed order, so the list never holds a part
    // twice.
    std::vector<PagePart> parts;
    // An empty list also comes back while there is no record, so it does not by itself mean that
    // the page is complete.
    if (!sources_.record) {
        return parts;
    }
    const GameNow now = game_now();
    const std::vector<VersionGroup>& groups = groups_of(store_.games());
    // One flag holds back three parts: the abilities, the match-ups and, below, the counters.
    if (!sources_.abilities_described) {
        parts.push_back(PagePart::abilities);
        parts.push_back(PagePart::match_ups);
    }
    // A type counts as had once it has a key in counter_members, even if its list of names is
    // empty; only a missing key keeps the part unfinished.
    const std::vector<std::string> counters = game_counter_types(*sources_.record, now.game);
    if (!sources_.abilities_described ||
        std::any_of(counters.begin(), counters.end(), [this](const std::string& type) {
            return !sources_.counter_members.contains(type);
        })) {
        parts.push_back(PagePart::counters);
    }
    // Only a request still in requests_ holds a part back. An address that is no longer being
    // asked for counts as done, whether or not it brought a name.
    const auto pending = [this](const std::string& url) { return requests_.contains(url); };
    const std::vector<std::string> entry_names = entry_name_urls(sources_, now.game);
    if (!sources_.species || std::any_of(entry_names.begin(), entry_names.end(), pending)) {
        parts.push_back(PagePart::entry);
    }
    // Only the colour now chosen matters, and an empty slot does not count as loading.
    const bool stage_pictures_loading =
        std::any_of(stage_pictures_[shiny_index(choices_.shiny)].begin(),
                    stage_pictures_[shiny_index(choices_.shiny)].end(),
                    [](const auto& picture) { return picture && !picture->finished(); });
    const std::vector<std::string> condition_names = chain_name_urls(sources_, now.game);
    // A species without a chain address has no chain to wait for, so chain_taken_ is asked only
    // when there is one.
    if (!sources_.species || (sources_.species->chain_url && !chain_taken_) ||
        stage_pictures_loading ||
        std::any_of(condition_names.begin(), condition_names.end(), pending)) {
        parts.push_back(PagePart::evolution);
    }
    // While the game is not settled the moves are awaited whatever the tabs hold, and the loop
    // below does not run at all.
    bool moves_awaited = !now.settled;
    const Learnset& learnset = sources_.record->learnset;
    // With no version group in the game, the learnset itself decides which group's moves are
    // looked at.
    const std::string game = now.game.version_group.empty() ? shown_version_group(learnset, groups)
                                                            : now.game.version_group;
    for (std::size_t tab = 0; tab < MOVE_TAB_COUNT && !moves_awaited; ++tab) {
        if (tabs_[tab]) {
            const std::vector<std::string> urls =
                move_urls(learnset, game, static_cast<MoveTab>(tab));
            // An empty address has no details to wait for. One missing detail in one tab is
            // enough, and the loop then ends.
            moves_awaited = std::any_of(urls.begin(), urls.end(), [this](const std::string& url) {
                return !url.empty() && !sources_.move_details.contains(url);
            });
        }
    }
    if (moves_awaited) {
        parts.push_back(PagePart::moves);
    }
    // Places still missing and names of versions still on their way both leave the capture part
    // unfinished.
    const std::optional<EncounterMap> places = places_in_game(sources_.places, now.game.versions);
    const std::vector<std::string> versions =
        places ? version_urls(*places) : std::vector<std::string>{};
    if (!sources_.places || std::any_of(versions.begin(), versions.end(), pending)) {
        parts.push_back(PagePart::capture);
    }
    return parts;
}

// The rebuild comes first because a directly connected slot runs inside the emit and must find the
// new shown_.
void PageLoad::publish() {
    rebuild();
    emit published();
}

// Fills a fresh PageShown and moves it into shown_ at each of its four exits: an untrusted
// service, a name not found, no record yet, and a record. Until that move shown_ still holds what
// was shown before, which the choice of status near the end reads.
void PageLoad::rebuild() {
    shown_stale_ = false;
    PageShown next;
    next.cry = cry_;
    next.offline = offline_;
    if (outcome_ == Outcome::not_found) {
        next.ready = true;
        // Stopped is asked before untrusted: with both set, the stopped notice shows and
        // suggestions are still made.
        if (stopped_) {
            next.status = QString::fromUtf8(STOPPED_NOTICE);
        } else if (untrusted_) {
            // Nothing is known of the name: no suggestion either.
            next.status = QString::fromUtf8(UNTRUSTED_SERVICE_NOTICE);
            shown_ = std::move(next);
            return;
        } else {
            next.status = QStringLiteral("No encontrado.");
        }
        next.page.suggestions = suggestions_model(close_names(
            query_.toStdString(), store_.names(), store_.names_table(), choices_.variant));
        shown_ = std::move(next);
        return;
    }
    // The two readings differ in use: running() goes to the window, while sections_loading() only
    // helps to choose the status text.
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
    // This flag and the two below are latches: once true they stay so here, even if another game
    // brings new name requests. Stopping sets them too, as the names still missing are no longer
    // awaited.
    chain_named_ =
        chain_named_ || stopped_ || (chain_taken_ && !pending(chain_name_urls(sources_, now.game)));
    entry_named_ = entry_named_ || stopped_ ||
                   (sources_.species && !pending(entry_name_urls(sources_, now.game)));
    const std::optional<EncounterMap> places = places_in_game(sources_.places, now.game.versions);
    places_named_ = places_named_ || stopped_ || (places && !pending(version_urls(*places)));
    // These fields must be set before record_page, which is given sources_ to make the page from.
    sources_.stages_named = chain_named_;
    sources_.entry_named = entry_named_;
    sources_.places_named = places_named_;
    sources_.locations = store_.locations();
    // Unlike the three latches above, this is worked out afresh each time and can turn false
    // again.
    sources_.capture_games_named =
        stopped_ || !pending(game_version_urls(capture_games(sources_.places, groups), groups));
    next.ready = true;
    // The box shows its games once the game shown (and the one a note names) has its
    // name, so that it never changes from identifiers to names before the player's eyes.
    std::vector<std::string> labelled = {now.choice.shown};
    if (!now.choice.note.isEmpty()) {
        labelled.push_back(choices_.game);
    }
    // While a label is still awaited only the note is passed on, and the list of games stays
    // empty.
    if (stopped_ || !pending(game_version_urls(labelled, groups))) {
        next.games = now.choice;
    } else {
        next.games.note = now.choice.note;
    }
    next.game = now.game;
    next.page = record_page(sources_, choices_.variant, now.game);
    // Works on the finished page in place, so it has to follow record_page.
    name_pokemon_from_table(next.page, store_.names_table(), choices_.variant);
    next.page.alternatives = alternatives_model(others_, store_.names_table(), choices_.variant);
    if (stopped_) {
        next.page.stopped = stopped_parts_;
    }
    // Taken from the record and not from the query: a search for 25 gives "pikachu".
    next.found_name = qs(sources_.record->name).toLower().toStdString();
    const std::size_t colours = shiny_index(choices_.shiny);
    next.pictures.shiny = choices_.shiny;
    if (const auto& head = head_pictures_[colours]) {
        next.pictures.head = {head->picture(), !head->finished()};
    }
    const std::vector<std::unique_ptr<PictureLoad>>& stages = stage_pictures_[colours];
    // Runs over the page's stages, not over the loads, so that each stage gets a picture entry at
    // its own index. With three stages and one load, the last two get no picture and are marked as
    // loading, unless the load was stopped.
    for (std::size_t i = 0; i < next.page.evolution.stages.size(); ++i) {
        if (i < stages.size() && stages[i]) {
            next.pictures.stages.push_back({stages[i]->picture(), !stages[i]->finished()});
        } else {
            next.pictures.stages.push_back({std::nullopt, !stopped_});
        }
    }
    const SpeciesInfo* species = sources_.species ? &*sources_.species : nullptr;
    // The order is the priority: a move being opened hides the stopped notice, which hides the
    // search, which hides the name shown.
    if (opening_move_) {
        next.status = QStringLiteral("Cargando %1...").arg(opening_move_->name);
    } else if (stopped_) {
        next.status = QString::fromUtf8(STOPPED_NOTICE);
    } else if (busy && !shown_.ready) {
        // shown_ is still the previous state here, so this branch is for the first time a record
        // is shown.
        next.status = QStringLiteral("Buscando '%1'...").arg(query_);
    } else if (busy && shown_.status.startsWith(QStringLiteral("Buscando"))) {
        // Keeps the search text until the sections are in; a page already at "Mostrando" does not
        // go back to it. The test reads the text itself, so the wording of the search status and
        // this prefix must change together.
        next.status = shown_.status;
    } else {
        next.status = QStringLiteral("Mostrando: %1")
                          .arg(shown_name(*sources_.record, species, choices_.variant));
    }
    shown_ = std::move(next);
}

}  // namespace velmoria
