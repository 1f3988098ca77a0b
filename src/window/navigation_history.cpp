#include "window/navigation_history.h"

namespace velmoria {

void NavigationHistory::visit(const QString& query) {
    if (current_ >= 0 && entries_[current_].compare(query, Qt::CaseInsensitive) == 0) {
        return;
    }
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

QString NavigationHistory::current() const {
    return current_ >= 0 ? entries_[current_] : QString();
}

}  // namespace velmoria
