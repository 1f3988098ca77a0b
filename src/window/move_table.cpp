// The move table's requests: the version groups, asked once at start, fill the game
// box and decide the game shown (game_flow.cpp); the moves of the level tab are asked
// for with the search (as soon as its record is at hand), those of another tab when it
// first shows. Their answers come in from the event loop, after the page's own
// requests, and the table shows them as they come, without touching the rest of the
// page.
#include "service/move_requests.h"
#include "service/version_groups.h"
#include "window/sections/page_view.h"
#include "window/velmora_app.h"

#include <QTimer>

namespace velmoria {
namespace {

// More than the service has moves: the bound only stops an odd service from filling
// memory.
constexpr std::size_t MAX_KNOWN_MOVES = 2000;

}  // namespace

bool VelmoraApp::move_requests_finished() const {
    return (!move_requests_ || move_requests_->pending() == 0) && !moves_show_due_;
}

void VelmoraApp::start_version_groups() {
    version_groups_fetch_ =
        std::make_unique<VersionGroupsFetch>([this](std::vector<VersionGroup> groups) {
            version_groups_ = std::make_shared<const std::vector<VersionGroup>>(std::move(groups));
            sources_.version_groups = version_groups_;
            // The box fills, and the game shown may be another now: what it needs is
            // asked for in turn.
            update_game();
        });
}

void VelmoraApp::ask_moves(MoveTab tab, const Learnset& learnset) {
    if (!move_requests_) {
        move_requests_ = std::make_unique<MoveRequests>(
            [this](const std::string& url, const std::optional<MoveDetails>& details) {
                take_move(url, details);
            });
    }
    sources_.version_groups = version_groups_;
    sources_.asked_move_tabs[static_cast<std::size_t>(tab)] = true;
    static const std::vector<VersionGroup> none;
    const std::vector<VersionGroup>& groups = version_groups_ ? *version_groups_ : none;
    const std::string game = shown_game_.version_group.empty()
                                 ? shown_version_group(learnset, groups)
                                 : shown_game_.version_group;
    const MovesModel moves =
        moves_model(learnset, game, sources_.move_details, sources_.asked_move_tabs, variant_);
    // A move seen on an earlier page is at hand: no request.
    std::vector<std::string> urls;
    for (std::string& url : move_urls(moves, tab)) {
        if (const auto known = known_moves_.find(url); known != known_moves_.end()) {
            sources_.move_details.insert_or_assign(url, known->second);
        } else {
            urls.push_back(std::move(url));
        }
    }
    move_requests_->ask(urls);
    show_moves_later();
}

void VelmoraApp::take_move(const std::string& url, const std::optional<MoveDetails>& details) {
    sources_.move_details.insert_or_assign(url, details);
    if (details && known_moves_.size() < MAX_KNOWN_MOVES) {
        known_moves_.insert_or_assign(url, *details);
    }
    show_moves_later();
}

// Answers that come together show together, once the event loop is free again.
void VelmoraApp::show_moves_later() {
    if (moves_show_due_) {
        return;
    }
    moves_show_due_ = true;
    QTimer::singleShot(0, this, [this] {
        moves_show_due_ = false;
        if (!sources_.record) {
            return;
        }
        page_.moves = record_moves(sources_, variant_, shown_game_);
        page_view_->show_moves(page_.moves);
    });
}

}  // namespace velmoria
