/*
 * Builds the widgets of one team member's card once, then redraws them in place from each model
 * given to show(). A redraw first compares its whole input with what the card already shows, and
 * goes on to the chips, picture, ability box and move boxes only when something differs. The move
 * boxes read one shared list, so its rows and the boxes' indexes change together while the boxes'
 * signals are blocked. The player's choices run the other way: activated boxes and clicked buttons
 * call the functions in actions_ with pokemon_, the identifier kept by the last redraw.
 */
#include "window/sections/team_member_card.h"

#include "page/page_model.h"
#include "page/qt_text.h"
#include "page/team_load.h"
#include "window/chip_link.h"
#include "window/page_widgets.h"
#include "window/sections/titled_section.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <memory>

namespace velmoria {
namespace {

// Goes with an empty identifier wherever it is listed, which is how report_moves() tells an
// unfilled box from a move.
const QString NO_CHOICE = QStringLiteral("—");
// Characters a box is wide enough for, whatever the length of its names: the card's
// width comes from the page, not from the longest move.
constexpr int BOX_CHARACTERS = 12;

// A card's box leaves the mouse wheel to the page: scrolling the team page past the
// cards changes no choice.
class ChoiceBox : public QComboBox {
protected:
    // An ignored event goes on to the parent widget, while the base class would step to another
    // entry.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

// The box has no parent here; the layout it is added to gives it one.
QComboBox* choice_box(const char* object_name) {
    auto* box = new ChoiceBox;
    box->setObjectName(QString::fromLatin1(object_name));
    // Focus comes by click or Tab, without the wheel focus that a combo box has by default.
    box->setFocusPolicy(Qt::StrongFocus);
    // The size hint comes from the minimum length set below, so refilling the box with longer
    // names doesn't widen the card.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(BOX_CHARACTERS);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
}

QPushButton* card_button(const QString& text, const char* object_name) {
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(object_name));
    button->setAutoDefault(false);
    return button;
}

QLabel* field_label(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("TeamFieldLabel"));
    label->setBuddy(buddy);
    return label;
}

// The words become the card's "state" property, which style rules can match, so renaming one
// changes what such rules select.
const char* state_name(TeamMemberModel::State state) {
    switch (state) {
        case TeamMemberModel::State::loading:
            return "loading";
        case TeamMemberModel::State::shown:
            return "shown";
        case TeamMemberModel::State::absent:
            return "absent";
        case TeamMemberModel::State::failed:
            return "failed";
    }
    // Reached only by a value outside the enumerators; with no default case, a compiler can warn
    // about a state left out above.
    return "shown";
}

}  // namespace

// The choices of the four move boxes, shared by them: one list of names, however many
// moves the member learns, instead of an item per move in each box.
class ChoiceListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The reset makes every attached box drop the row it held, so the caller must set the boxes'
    // indexes again afterwards.
    void show(std::vector<NamedChoice> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    // The first row with this identifier, or -1 when there is none.
    int row_of(const std::string& identifier) const {
        const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const NamedChoice& row) {
            return row.identifier == identifier;
        });
        return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) {
            return {};
        }
        const NamedChoice& row = rows_[static_cast<std::size_t>(index.row())];
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            return row.name;
        }
        // The role that currentData() and itemData() read by default, so a box hands back the
        // identifier and not the name on screen.
        if (role == Qt::UserRole) {
            return qs(row.identifier);
        }
        return {};
    }

private:
    std::vector<NamedChoice> rows_;
};

// name_ is given the member open_, which is declared before it and so already filled; the
// constructor's parameter has been moved from by then.
TeamMemberCard::TeamMemberCard(MemberActions actions, OpenPokemon open)
    : actions_(std::move(actions)),
      open_(std::move(open)),
      picture_(new QLabel),
      name_(new PageLink(LinkModel{}, open_)),
      types_layout_(new QHBoxLayout),
      note_(note_label({})),
      ability_(choice_box("TeamAbilityBox")),
      up_(card_button(QStringLiteral("Subir"), "TeamUpButton")),
      down_(card_button(QStringLiteral("Bajar"), "TeamDownButton")),
      remove_(card_button(QStringLiteral("Quitar"), "TeamRemoveButton")),
      move_choices_(new ChoiceListModel(this)) {
    setObjectName(QStringLiteral("TeamMemberCard"));
    setFrameShape(QFrame::StyledPanel);
    auto* card = new QVBoxLayout(this);

    picture_->setObjectName(QStringLiteral("TeamMemberPicture"));
    picture_->setAlignment(Qt::AlignCenter);
    // The fixed size keeps the card's layout still while the picture is loading, missing or
    // replaced.
    picture_->setFixedSize(TEAM_PICTURE_BOX);
    auto* names = new QVBoxLayout;
    names->addWidget(name_, 0, Qt::AlignLeft);
    types_layout_->setContentsMargins(0, 0, 0, 0);
    // The stretch has to stay last: show_rows() inserts chip i at position i, ahead of it, which
    // keeps the chips to the left.
    types_layout_->addStretch();
    names->addLayout(types_layout_);
    names->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(picture_);
    top->addLayout(names, 1);
    card->addLayout(top);
    note_->setObjectName(QStringLiteral("TeamMemberNote"));
    card->addWidget(note_);

    auto* choices = new QVBoxLayout;
    choices->setSpacing(4);
    choices->addWidget(field_label(QStringLiteral("Habilidad:"), ability_));
    choices->addWidget(ability_);
    // activated comes only from the player's own choice, not from setCurrentIndex(), so a redraw
    // is never reported as a choice. pokemon_ is read when the signal comes, so the handler
    // follows the member shown at that moment.
    connect(ability_, &QComboBox::activated, this, [this](int index) {
        actions_.choose_ability(pokemon_, ability_->itemData(index).toString().toStdString());
    });
    for (std::size_t slot = 0; slot < MEMBER_MOVES; ++slot) {
        moves_[slot] = choice_box("TeamMoveBox");
        moves_[slot]->setModel(move_choices_);
        if (slot == 0) {
            choices->addWidget(field_label(QStringLiteral("Movimientos:"), moves_[slot]));
        }
        choices->addWidget(moves_[slot]);
        // A change in one box reports the moves of all of them, as the action takes the full list.
        connect(moves_[slot], &QComboBox::activated, this, [this] { report_moves(); });
    }
    card->addLayout(choices);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(up_);
    buttons->addWidget(down_);
    buttons->addStretch();
    buttons->addWidget(remove_);
    card->addLayout(buttons);
    card->addStretch();
    connect(up_, &QPushButton::clicked, this, [this] { actions_.move(pokemon_, -1); });
    connect(down_, &QPushButton::clicked, this, [this] { actions_.move(pokemon_, 1); });
    connect(remove_, &QPushButton::clicked, this, [this] { actions_.remove(pokemon_); });
}

void TeamMemberCard::show(const TeamMemberModel& member, const PagePicture& picture,
                          SpanishVariant variant, bool first, bool last) {
    // Everything the redraw depends on must be part of Shown: an input left out could change alone
    // and the card would keep its old look. The picture is compared by its cache key, with 0 for a
    // missing or null one, instead of by its pixels.
    Shown now{member,
              picture.picture && !picture.picture->isNull() ? picture.picture->cacheKey() : 0,
              picture.loading,
              variant,
              first,
              last};
    if (shown_ == now) {
        return;
    }
    shown_ = std::move(now);
    pokemon_ = member.pokemon;
    // A screen reader names the card as the member, and says when it does not count.
    setAccessibleName(member.name);
    setAccessibleDescription(member.note);
    const char* state = state_name(member.state);
    // Style rules that match a property are not evaluated again when it changes, so the card is
    // unpolished and polished by hand, and only on a real change. On the first redraw the property
    // is unset and differs from every state name.
    if (property("state").toString() != QLatin1String(state)) {
        setProperty("state", QString::fromLatin1(state));
        style()->unpolish(this);
        style()->polish(this);
    }
    name_->show_link(LinkModel{.text = member.name, .query = qs(member.pokemon), .action = {}});
    std::vector<TypeChipModel> chips;
    for (const std::string& type : member.types) {
        chips.push_back(type_chip_model(type, variant));
    }
    // Chips are reused by position: after a member with two types, one with a single type updates
    // the first chip and hides the second.
    show_rows(
        types_, types_layout_, chips,
        [this](const TypeChipModel& chip) { return type_link(chip, open_); },
        [](ChipLink* link, const TypeChipModel& chip) { show_type_link(link, chip); });
    show_picture(member, picture);
    note_->setText(member.note);
    note_->setVisible(!member.note.isEmpty());
    show_abilities(member);
    show_moves(member);
    for (std::size_t slot = 0; slot < MEMBER_MOVES; ++slot) {
        moves_[slot]->setAccessibleName(
            QStringLiteral("Movimiento %1 de %2").arg(slot + 1).arg(member.name));
    }
    ability_->setAccessibleName(QStringLiteral("Habilidad de %1").arg(member.name));
    up_->setEnabled(!first);
    down_->setEnabled(!last);
    up_->setAccessibleName(QStringLiteral("Subir a %1").arg(member.name));
    down_->setAccessibleName(QStringLiteral("Bajar a %1").arg(member.name));
    remove_->setAccessibleName(QStringLiteral("Quitar a %1").arg(member.name));
    up_->setToolTip(QStringLiteral("Un puesto antes en el equipo"));
    down_->setToolTip(QStringLiteral("Un puesto después en el equipo"));
    remove_->setToolTip(QStringLiteral("Quitar a %1 del equipo").arg(member.name));
}

// Call it after show() has set the buttons, since a disabled button can't take the focus. With
// step -1 the choice is up_, or down_ once the member is first; with step 1 it is down_, or up_
// once it is last.
void TeamMemberCard::focus_move_button(int step, bool first, bool last) {
    const bool at_end = step < 0 ? first : last;
    QPushButton* button = (step < 0) != at_end ? up_ : down_;
    button->setFocus(Qt::OtherFocusReason);
}

// A picture at hand wins over the loading flag, and the text appears only when none is awaited.
// Each branch replaces the label's former content, so no earlier picture stays behind.
void TeamMemberCard::show_picture(const TeamMemberModel& member, const PagePicture& picture) {
    picture_->setAccessibleName(QStringLiteral("Imagen de %1").arg(member.name));
    if (picture.picture && !picture.picture->isNull()) {
        picture_->setPixmap(*picture.picture);
    } else if (picture.loading || member.state == TeamMemberModel::State::loading) {
        picture_->clear();
    } else {
        picture_->setText(QStringLiteral("Sin imagen"));
    }
}

void TeamMemberCard::show_abilities(const TeamMemberModel& member) {
    // The count covers the first redraw: a member without abilities equals the empty initial list,
    // yet the box still needs its "—" entry.
    if (member.abilities != shown_abilities_ || ability_->count() == 0) {
        shown_abilities_ = member.abilities;
        const QSignalBlocker quiet(ability_);
        ability_->clear();
        for (const NamedChoice& ability : member.abilities) {
            ability_->addItem(ability.name, qs(ability.identifier));
        }
        if (member.abilities.empty()) {
            ability_->addItem(NO_CHOICE, QString());
        }
    }
    {
        // Runs even when the list is unchanged, because the chosen ability can change alone. An
        // index out of range falls back to the first entry: with two abilities, both -1 and 2 give
        // 0.
        const QSignalBlocker quiet(ability_);
        ability_->setCurrentIndex(
            member.ability >= 0 && member.ability < ability_->count() ? member.ability : 0);
    }
    ability_->setEnabled(!member.abilities.empty());
    // While the member loads, an empty list doesn't yet mean that there are no abilities, so
    // nothing is claimed.
    ability_->setToolTip(member.abilities.empty() && member.state != TeamMemberModel::State::loading
                             ? QStringLiteral("Sin habilidades en este juego.")
                             : QString());
}

void TeamMemberCard::show_moves(const TeamMemberModel& member) {
    // The chosen moves count as well as the options, since they decide both the extra rows and the
    // boxes' indexes.
    if (member.move_options != shown_options_ || member.moves != shown_moves_ ||
        moves_[0]->count() == 0) {
        shown_options_ = member.move_options;
        shown_moves_ = member.moves;
        std::vector<NamedChoice> rows;
        rows.reserve(member.move_options.size() + MEMBER_MOVES + 1);
        // This must stay row 0, the row that boxes without a move are set to below.
        rows.push_back({{}, NO_CHOICE});
        rows.insert(rows.end(), member.move_options.begin(), member.move_options.end());
        // Without a row of its own such a move would show as "—", and the next report_moves()
        // would drop it from the team. With 60 options and one such move, the options are rows 1
        // to 60 and the move is row 61.
        for (const NamedChoice& chosen : member.moves) {
            if (std::none_of(member.move_options.begin(), member.move_options.end(),
                             [&](const NamedChoice& option) {
                                 return option.identifier == chosen.identifier;
                             })) {
                // Chosen, but not learnt in the game shown: it stays, and says so.
                rows.push_back(
                    {chosen.identifier, QStringLiteral("%1 (no en este juego)").arg(chosen.name)});
            }
        }
        // Held through pointers because a QSignalBlocker can't be made without its object. They
        // silence the boxes, not the model, whose reset must still reach the boxes, and they last
        // until the indexes are set.
        std::array<std::unique_ptr<QSignalBlocker>, MEMBER_MOVES> quiet;
        for (std::size_t slot = 0; slot < MEMBER_MOVES; ++slot) {
            quiet[slot] = std::make_unique<QSignalBlocker>(moves_[slot]);
        }
        move_choices_->show(std::move(rows));
        for (std::size_t slot = 0; slot < MEMBER_MOVES; ++slot) {
            // With two chosen moves, the third and fourth boxes get row 0.
            const int row = slot < member.moves.size()
                                ? move_choices_->row_of(member.moves[slot].identifier)
                                : 0;
            moves_[slot]->setCurrentIndex(std::max(row, 0));
        }
    }
    // Chosen moves alone keep the boxes usable, so the player can still take one out in a game
    // that offers no options.
    const bool choosable = !member.move_options.empty() || !member.moves.empty();
    for (QComboBox* box : moves_) {
        box->setEnabled(choosable);
    }
}

// Gaps close up: boxes holding A, "—", B, "—" report A and B. The same move picked in two boxes is
// reported twice.
void TeamMemberCard::report_moves() {
    std::vector<std::string> chosen;
    for (const QComboBox* box : moves_) {
        const std::string move = box->currentData().toString().toStdString();
        if (!move.empty()) {
            chosen.push_back(move);
        }
    }
    actions_.choose_moves(pokemon_, chosen);
}

}  // namespace velmoria
