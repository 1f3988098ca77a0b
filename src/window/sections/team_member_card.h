// One member of the team page, as a card: its picture, its name as a link to its page,
// its type chips as links to their types' pages, the box of its abilities and four boxes
// of its moves in the game shown (each with an empty first entry "—"), the buttons that
// move it up, down or out of the team, and its note ("No aparece en Rubí / Zafiro.").
// The card says what the player did by the member's identifier, never by its place: the
// team may have changed since the card was drawn.
#pragma once

#include "page/record_page.h"
#include "page/team.h"
#include "page/team_page.h"
#include "window/page_links.h"

#include <QFrame>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace velmoria {

class ChipLink;
class ChoiceListModel;
class PageLink;

// What the player does on a card.
struct MemberActions {
    std::function<void(const std::string& pokemon)> remove;
    // `step` -1 moves it up, +1 down.
    std::function<void(const std::string& pokemon, int step)> move;
    std::function<void(const std::string& pokemon, const std::string& ability)> choose_ability;
    std::function<void(const std::string& pokemon, const std::vector<std::string>& moves)>
        choose_moves;
};

class TeamMemberCard : public QFrame {
public:
    TeamMemberCard(MemberActions actions, OpenPokemon open);

    using QWidget::show;
    // Shows `member` with `picture`; `first` and `last` turn off the buttons that would
    // move it past the team's ends. Boxes whose choices are the same keep their state.
    void show(const TeamMemberModel& member, const PagePicture& picture, SpanishVariant variant,
              bool first, bool last);

    // The keyboard on the button that moves the member by `step`, or on the other one when
    // the member is now `first` or `last`.
    void focus_move_button(int step, bool first, bool last);

private:
    void show_picture(const TeamMemberModel& member, const PagePicture& picture);
    void show_abilities(const TeamMemberModel& member);
    void show_moves(const TeamMemberModel& member);
    void report_moves();

    // What the card shows now: the same again changes nothing.
    struct Shown {
        TeamMemberModel member;
        qint64 picture = 0;
        bool picture_loading = false;
        SpanishVariant variant = SpanishVariant::spain;
        bool first = false;
        bool last = false;

        friend bool operator==(const Shown&, const Shown&) = default;
    };
    std::optional<Shown> shown_;

    MemberActions actions_;
    OpenPokemon open_;
    std::string pokemon_;
    QLabel* picture_;
    PageLink* name_;
    QHBoxLayout* types_layout_;
    std::vector<ChipLink*> types_;
    QLabel* note_;
    QComboBox* ability_;
    std::vector<NamedChoice> shown_abilities_;
    std::array<QComboBox*, MEMBER_MOVES> moves_{};
    std::vector<NamedChoice> shown_options_;
    std::vector<NamedChoice> shown_moves_;
    QPushButton* up_;
    QPushButton* down_;
    QPushButton* remove_;
    // The move boxes' one list: "—", the options, then chosen moves not learnt in the game.
    ChoiceListModel* move_choices_;
};

}  // namespace velmoria
