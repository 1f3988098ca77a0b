/*
 * Keeps a list of queries and an index into it, -1 while the list is empty, and checks bounds
 * before each move, so a step past either end leaves the index alone.
 */
#include "window/navigation_history.h"

namespace velmoria {

void NavigationHistory::visit(const QString& query) {
    if (current_ >= 0 && entries_[current_].compare(query, Qt::CaseInsensitive) == 0) {
        return;
    }
    // With A, B, C and B current, visiting D leaves A, B, D; on an empty list, -1 + 1 resizes to
    // 0.
    entries_.resize(current_ + 1);
    entries_.append(query);
    current_ = entries_.size() - 1;
}

std::optional<QString> NavigationHistory::back() {
    if (!can_go_back()) {
        return std::nullopt;
    }
    return entries_[--current_];
}

std::optional<QString> NavigationHistory::forward() {
    if (!can_go_forward()) {
        return std::nullopt;
    }
    return entries_[++current_];
}

std::optional<QString> NavigationHistory::at(qsizetype offset) const {
    const qsizetype target = current_ + offset;
    if (current_ < 0 || target < 0 || target >= entries_.size()) {
        return std::nullopt;
    }
    return entries_[target];
}

void NavigationHistory::move(qsizetype offset) {
    if (at(offset)) {
        current_ += offset;
    }
}

QString NavigationHistory::current() const {
    return current_ >= 0 ? entries_[current_] : QString();
}

}  // namespace velmoria
