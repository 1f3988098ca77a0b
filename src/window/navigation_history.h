// The Pokémon shown since start, for going back and forward as a browser does. Each
// entry is the query whose search showed a page, so that revisiting it runs the same
// search and takes the record from the record cache.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velmoria {

class NavigationHistory {
public:
    // A page was shown for `query` by a new search (not by going back or forward):
    // it becomes the current entry, and every entry after the current one is dropped.
    // Showing the current entry again changes nothing.
    void visit(const QString& query);

    // Moves one entry back or forward and gives its query; nothing at the ends.
    std::optional<QString> back();
    std::optional<QString> forward();

    // The query of the entry `offset` entries after the current one (before it when
    // negative); nothing beyond the ends. For a page to be shown before the history
    // moves there (move()), once it shows.
    std::optional<QString> at(qsizetype offset) const;
    // Makes the entry `offset` entries after the current one the current one; nothing
    // changes beyond the ends.
    void move(qsizetype offset);

    bool can_go_back() const { return current_ > 0; }
    bool can_go_forward() const { return current_ + 1 < entries_.size(); }
    // The query of the entry shown now; empty before the first page.
    QString current() const;

private:
    QStringList entries_;
    qsizetype current_ = -1;
};

}  // namespace velmoria
