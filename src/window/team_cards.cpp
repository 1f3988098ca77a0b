// The team view's cards: what a card's buttons and boxes do to the team, and where the
// cards stand, as many a line as the room the view is given holds.
#include "page/qt_text.h"
#include "window/team_view.h"

#include <QEvent>
#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace velmoria {
namespace {

// Cards a line at most: two lines for a whole team.
constexpr int MAX_CARD_COLUMNS = 3;

}  // namespace

MemberActions TeamView::member_actions() {
    // Each changes a copy of the team by the member's place in it now.
    const auto change = [this](const std::string& pokemon, const auto& operation) {
        Team next = team_;
        if (!operation(next, place_of(pokemon))) {
            return false;
        }
        change_team(std::move(next));
        return true;
    };
    return MemberActions{
        .remove =
            [this, change](const std::string& pokemon) {
                const QString name = shown_name(pokemon);
                if (change(pokemon,
                           [](Team& team, std::size_t at) { return remove_member(team, at); })) {
                    hooks_.report(QStringLiteral("%1 quitado del equipo.").arg(name));
                }
            },
        .move =
            [this, change](const std::string& pokemon, int step) {
                if (change(pokemon, [step](Team& team, std::size_t at) {
                        return move_member(team, at, step);
                    })) {
                    follow_moved(pokemon, step);
                }
            },
        .choose_ability =
            [change](const std::string& pokemon, const std::string& ability) {
                change(pokemon, [&ability](Team& team, std::size_t at) {
                    return choose_ability(team, at, ability);
                });
            },
        .choose_moves =
            [change](const std::string& pokemon, const std::vector<std::string>& moves) {
                change(pokemon, [&moves](Team& team, std::size_t at) {
                    return choose_moves(team, at, moves);
                });
            }};
}

QString TeamView::shown_name(const std::string& pokemon) const {
    const auto found = names_.find(pokemon);
    return found != names_.end() ? found->second : qs(pokemon);
}

void TeamView::follow_moved(const std::string& pokemon, int step) {
    // The keyboard stays with the member moved: on the same button of the card that will
    // show it, or on the other one at the team's end.
    const std::size_t place = place_of(pokemon);
    if (place < cards_.size()) {
        cards_[place]->focus_move_button(step, place == 0, place + 1 == team_.members.size());
    }
}

bool TeamView::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange && parentWidget() != nullptr) {
        parentWidget()->installEventFilter(this);
    }
    return QWidget::event(event);
}

bool TeamView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        place_cards();
    }
    return QWidget::eventFilter(watched, event);
}

void TeamView::place_cards() {
    if (cards_.empty()) {
        return;
    }
    // The room the parent gives, not the view's own width: a line of cards too wide for
    // the room makes the view as wide, and would never be narrowed again.
    const QWidget* room = parentWidget() != nullptr ? parentWidget() : this;
    const QMargins margins = layout_->contentsMargins();
    const int spacing = std::max(0, members_grid_->horizontalSpacing());
    const int card = cards_.front()->minimumSizeHint().width();
    const int width = room->width() - margins.left() - margins.right();
    const int columns = std::clamp((width + spacing) / (card + spacing), 1, MAX_CARD_COLUMNS);
    if (columns == card_columns_) {
        return;
    }
    card_columns_ = columns;
    for (TeamMemberCard* shown : cards_) {
        members_grid_->removeWidget(shown);
    }
    for (std::size_t at = 0; at < cards_.size(); ++at) {
        const int place = static_cast<int>(at);
        members_grid_->addWidget(cards_[at], place / columns, place % columns);
    }
    for (int column = 0; column < MAX_CARD_COLUMNS; ++column) {
        members_grid_->setColumnStretch(column, column < columns ? 1 : 0);
    }
}

}  // namespace velmoria
