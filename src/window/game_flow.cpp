// The game the page is shown for: the "Juego:" box fills with the games of the record
// found as its answers and the version groups' come in, the choice (stored, or the
// first start's) decides the game shown, and a change shows the page again from the
// answers at hand. What a game needs and no answer at hand holds is asked in the
// background: the names of the versions that label the box, the moves of the tabs
// shown, the Pokémon of the counter types that its type chart adds and the names of
// the items and places of its evolution conditions. None of these
// ever fails the page; a failed one leaves what was there.
#include "net/background_get.h"
#include "net/request_timeouts.h"
#include "rules/game_values.h"
#include "service/evolution_conditions.h"
#include "service/service_names.h"
#include "service/type_members.h"
#include "window/game_selector.h"
#include "window/velmora_app.h"

#include <QComboBox>
#include <QLabel>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace velmoria {
namespace {

const std::vector<VersionGroup>& known_groups(
    const std::shared_ptr<const std::vector<VersionGroup>>& groups) {
    static const std::vector<VersionGroup> none;
    return groups ? *groups : none;
}

// Asks in the background for the Spanish name that the answer at `url` gives, kept in
// `requests` under its address; `take` gets it when the answer has one, and nothing
// follows a failure.
void ask_name(std::map<std::string, std::unique_ptr<BackgroundGet>>& requests,
              const std::string& url, std::function<void(const SpanishText&)> take) {
    requests.emplace(url, std::make_unique<BackgroundGet>(
                              url, NAME_TIMEOUT_SECONDS, DiskCache::use,
                              [take = std::move(take)](const HttpResponse& answer) {
                                  const SpanishText name = names_in_answer(answer);
                                  if (!name.spain.empty() || !name.latin_america.empty()) {
                                      take(name);
                                  }
                              },
                              [](const std::string&) {}));
}

}  // namespace

bool VelmoraApp::game_requests_finished() const {
    const auto finished = [](const auto& requests) {
        return std::all_of(requests.begin(), requests.end(),
                           [](const auto& request) { return request.second->finished(); });
    };
    return finished(version_name_requests_) && finished(counter_requests_) &&
           finished(condition_name_requests_);
}

bool VelmoraApp::follow_game_choice() {
    const std::vector<VersionGroup>& groups = known_groups(version_groups_);
    GameChoice choice;
    if (game_learnset_) {
        choice = game_choice(*game_learnset_, sources_.places, groups, chosen_game_, version_names_,
                             variant_);
    }
    show_game_choice(game_box_, game_note_, choice);
    std::vector<std::string> games;
    for (const GameOption& game : choice.games) {
        games.push_back(game.version_group);
    }
    // The stored game, when the Pokémon is not in it, is named in the note.
    if (!choice.note.isEmpty()) {
        games.push_back(chosen_game_);
    }
    ask_version_names(game_version_urls(games, groups));
    const ShownGame game =
        game_learnset_ ? velmoria::shown_game(choice.shown, groups) : ShownGame{};
    if (game == shown_game_) {
        return false;
    }
    shown_game_ = game;
    return true;
}

void VelmoraApp::choose_game(const std::string& version_group) {
    chosen_game_ = version_group;
    remember_game_choice(version_group);
    update_game();
}

void VelmoraApp::update_game() {
    if (follow_game_choice()) {
        ask_game_needs();
        show_page_again();
    }
}

void VelmoraApp::ask_game_needs() {
    if (!sources_.record) {
        return;
    }
    for (std::size_t tab = 0; tab < MOVE_TAB_COUNT; ++tab) {
        if (sources_.asked_move_tabs[tab]) {
            ask_moves(static_cast<MoveTab>(tab), sources_.record->learnset);
        }
    }
    ask_condition_names();
    // Before the search has taken its counters' Pokémon, it takes those of this game.
    if (!sources_.counter_members) {
        return;
    }
    for (const std::string& type : game_counter_types(*sources_.record, shown_game_)) {
        if (sources_.counter_members->contains(type) || counter_requests_.contains(type)) {
            continue;
        }
        counter_requests_.emplace(
            type, std::make_unique<BackgroundGet>(
                      type_members_url(type), TYPE_TIMEOUT_SECONDS, DiskCache::use,
                      [this, type](const HttpResponse& answer) {
                          take_counter_members(type, type_members_in(answer));
                      },
                      [this, type](const std::string&) { take_counter_members(type, {}); }));
    }
}

void VelmoraApp::ask_condition_names() {
    // The search asked for those of the newest conditions: one that failed there stays
    // as it is.
    const std::vector<std::string> asked = condition_name_urls(sources_.stages);
    const std::vector<EvolutionStage> stages =
        stages_in_game(sources_.stages, shown_game_.version_group, known_groups(version_groups_));
    for (const std::string& url : condition_name_urls(stages)) {
        if (sources_.names.contains(url) || condition_name_requests_.contains(url) ||
            std::find(asked.begin(), asked.end(), url) != asked.end()) {
            continue;
        }
        ask_name(condition_name_requests_, url, [this, url](const SpanishText& name) {
            sources_.names.emplace(url, name);
            show_page_again();
        });
    }
}

void VelmoraApp::take_counter_members(const std::string& type, std::vector<std::string> members) {
    if (!sources_.counter_members) {
        return;
    }
    sources_.counter_members->emplace(type, std::move(members));
    show_page_again();
}

void VelmoraApp::ask_version_names(const std::vector<std::string>& urls) {
    for (const std::string& url : urls) {
        if (version_names_.contains(url) || version_name_requests_.contains(url)) {
            continue;
        }
        ask_name(version_name_requests_, url, [this, url](const SpanishText& name) {
            version_names_.emplace(url, name);
            update_game();
        });
    }
}

void VelmoraApp::forget_failed_version_names() {
    std::erase_if(version_name_requests_, [this](const auto& request) {
        return request.second->finished() && !version_names_.contains(request.first);
    });
}

void VelmoraApp::show_page_again() {
    if (!sources_.record || search_running_) {
        return;
    }
    show_page(record_page(sources_, variant_, shown_game_), pictures_);
    chain_page_tab_order();
}

}  // namespace velmoria
