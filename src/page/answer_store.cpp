/*
 * Keeps answers for later page loads and runs the one request it makes itself, for the games.
 * ask_games starts it, take_games receives its end, and the flags and time set there decide
 * whether the next ask_games does anything.
 */
#include "page/answer_store.h"

#include <utility>

namespace velmoria {

AnswerStore::AnswerStore() = default;

AnswerStore::~AnswerStore() = default;

void AnswerStore::ask_games() {
    if (games_complete_ || games_pending() ||
        (games_failed_ && Clock::now() - games_failed_at_ < GAMES_RETRY_PAUSE)) {
        return;
    }
    games_fetch_ = std::make_unique<VersionGroupsFetch>(
        [this](std::vector<VersionGroup> groups, bool complete) {
            take_games(std::move(groups), complete);
        });
}

void AnswerStore::stop() {
    // Drops only the request; the games already taken and the failure flags stay.
    games_fetch_.reset();
}

void AnswerStore::take_games(std::vector<VersionGroup> groups, bool complete) {
    // What a failed try had is kept when this one has less.
    if (!games_ || groups.size() >= games_->size()) {
        // A tie goes to the newer list: after 20 groups, a try with 20 replaces them and one with
        // 12 does not.
        games_ = std::make_shared<const std::vector<VersionGroup>>(std::move(groups));
    }
    games_complete_ = complete;
    games_failed_ = !complete;
    games_failed_at_ = Clock::now();
    // The finished fetch stays until the next try replaces it: this runs inside it.
    emit games_changed();
}

void AnswerStore::keep_version_name(const std::string& url, const SpanishText& name) {
    version_names_.insert_or_assign(url, name);
}

const MoveDetails* AnswerStore::known_move(const std::string& url) const {
    const auto known = known_moves_.find(url);
    return known == known_moves_.end() ? nullptr : &known->second;
}

void AnswerStore::keep_move(const std::string& url, const MoveDetails& details) {
    // When full, new addresses are ignored but known ones still update. Nothing is ever removed,
    // so pointers from known_move stay valid while the store lives.
    if (known_moves_.size() < MAX_KNOWN_MOVES || known_moves_.contains(url)) {
        known_moves_.insert_or_assign(url, details);
    }
}

}  // namespace velmoria
