/*
 * Builds the team page's widgets once and refills them from what the team's load publishes. A
 * change to the team goes through change_team(), which keeps it, saves it, passes it to the load
 * and tells the window; what the load then publishes comes back through show_team(), which fills
 * the cards, notes, grid and coverage. The load is made at its first need from the team and
 * choices held here, so read_team() has to run before it. Cards are reused by place and hidden
 * when no member needs them, never deleted here.
 */
#include "window/team_view.h"

#include "page/answer_store.h"
#include "page/own_time.h"
#include "page/qt_text.h"
#include "window/game_selector.h"
#include "window/page_widgets.h"
#include "window/sections/team_coverage_row.h"
#include "window/sections/team_defence_grid.h"
#include "window/sections/team_member_card.h"
#include "window/sections/titled_section.h"
#include "window/settings_writer.h"
#include "window/team_settings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace velmoria {
namespace {

QLabel* section_title(const QString& text) {
    auto* title = new QLabel(text);
    title->setObjectName(QStringLiteral("ResultTitleLabel"));
    return title;
}

QPushButton* team_button(const QString& text, const char* object_name, const QString& tool_tip) {
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(object_name));
    button->setToolTip(tool_tip);
    button->setAutoDefault(false);
    return button;
}

// Spanish needs a sentence of its own for one entry: 1 gives the singular, 3 the plural with its
// number. The caller asks only for counts above 0.
QString dropped_message(int dropped) {
    return dropped == 1
               ? QStringLiteral("Se descartó 1 entrada dañada del equipo.")
               : QStringLiteral("Se descartaron %1 entradas dañadas del equipo.").arg(dropped);
}

}  // namespace

TeamView::TeamView(AnswerStore& store, SettingsWriter& writer, TeamViewHooks hooks)
    : store_(store), writer_(writer), hooks_(std::move(hooks)), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("TeamView"));
    // The scroll area stretches the view to its viewport; without this the rows would spread over
    // the spare height.
    layout_->setAlignment(Qt::AlignTop);
    init_head();
    init_body();
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc counts only while the keyboard is in the view or a widget inside it. The default context
    // would take the key in the whole window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { hooks_.back(); });
    // Fills the page once from an empty result, so that the visibility of each part and the state
    // of the buttons are set before any load exists.
    show_team(TeamShown{});
}

TeamView::~TeamView() = default;

void TeamView::init_head() {
    auto* title_row = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Mi equipo"));
    title->setObjectName(QStringLiteral("TeamTitle"));
    back_ = team_button(QStringLiteral("Volver"), "TeamBackButton",
                        QStringLiteral("Vuelve a la página (Esc)"));
    back_->setAccessibleDescription(QStringLiteral("Vuelve a la página que se mostraba"));
    connect(back_, &QPushButton::clicked, this, [this] { hooks_.back(); });
    title_row->addWidget(title);
    title_row->addStretch();
    title_row->addWidget(back_);
    layout_->addLayout(title_row);

    auto* game_row = new QHBoxLayout;
    // The team's game has no labels to ask for: every member's record names its games.
    game_box_ = game_box([] {});
    game_box_->setObjectName(QStringLiteral("TeamGameBox"));
    game_box_->setToolTip(QStringLiteral("Tipos, habilidades y movimientos como en ese juego"));
    game_box_->setAccessibleName(QStringLiteral("Juego del equipo"));
    game_box_->setAccessibleDescription(
        QStringLiteral("El juego para el que se muestra el equipo"));
    // `activated` comes only from the player's choice. Filling the box from show_team() does not
    // send it, so a refill is never saved as a choice.
    connect(game_box_, &QComboBox::activated, this, &TeamView::on_game_chosen);
    auto* game_label = new QLabel(QStringLiteral("Juego:"));
    game_label->setObjectName(QStringLiteral("TeamGameLabel"));
    game_label->setBuddy(game_box_);
    game_note_ = game_note_label();
    game_note_->setObjectName(QStringLiteral("TeamGameNoteLabel"));
    game_row->addWidget(game_label);
    game_row->addWidget(game_box_);
    game_row->addWidget(game_note_, 1);
    game_row->addStretch();
    layout_->addLayout(game_row);

    auto* buttons = new QHBoxLayout;
    copy_ = team_button(QStringLiteral("Copiar como texto"), "TeamCopyButton",
                        QStringLiteral("Copia el equipo como texto, para pegarlo en otras "
                                       "herramientas de equipos"));
    paste_ = team_button(QStringLiteral("Pegar equipo"), "TeamPasteButton",
                         QStringLiteral("Toma un equipo copiado como texto"));
    clear_ = team_button(QStringLiteral("Vaciar equipo"), "TeamClearButton",
                         QStringLiteral("Quita a todos los miembros del equipo"));
    connect(copy_, &QPushButton::clicked, this, &TeamView::copy_team);
    connect(paste_, &QPushButton::clicked, this, &TeamView::paste_team);
    connect(clear_, &QPushButton::clicked, this, &TeamView::clear_team);
    buttons->addWidget(copy_);
    buttons->addWidget(paste_);
    buttons->addWidget(clear_);
    buttons->addStretch();
    layout_->addLayout(buttons);

    status_ = plain_label({});
    status_->setObjectName(QStringLiteral("TeamStatusLabel"));
    layout_->addWidget(status_);
}

void TeamView::init_body() {
    empty_ = note_label(
        QStringLiteral("Tu equipo está vacío. Añade Pokémon con «Añadir al equipo» en su página."));
    empty_->setObjectName(QStringLiteral("TeamEmptyLabel"));
    layout_->addWidget(empty_);

    members_ = new QWidget;
    members_->setObjectName(QStringLiteral("TeamMembers"));
    members_grid_ = new QGridLayout(members_);
    members_grid_->setContentsMargins(0, 0, 0, 0);
    layout_->addWidget(members_);

    // show_team() casts the layout of this widget, and of the weak spots' one below, to QBoxLayout
    // without a check, so both must keep a layout of that kind.
    notes_ = row_list(QBoxLayout::TopToBottom);
    notes_->setObjectName(QStringLiteral("TeamNotes"));
    layout_->addWidget(notes_);

    defence_title_ = section_title(QStringLiteral("Defensa del equipo"));
    layout_->addWidget(defence_title_);
    weak_spots_ = row_list(QBoxLayout::TopToBottom);
    weak_spots_->setObjectName(QStringLiteral("TeamWeakSpots"));
    layout_->addWidget(weak_spots_);
    grid_ = new TeamDefenceGrid;
    layout_->addWidget(grid_);

    coverage_title_ = section_title(QStringLiteral("Cobertura ofensiva"));
    layout_->addWidget(coverage_title_);
    coverage_ = new TeamCoverageRow;
    layout_->addWidget(coverage_);
}

void TeamView::read_team() {
    // The flag is set before the work, so a call that comes back through a hook while the team is
    // being read returns at once.
    if (std::exchange(team_read_, true)) {
        return;
    }
    const StoredTeam stored = load_team();
    // The game has to be in the choices before ensure_load() below, which makes the load from
    // them.
    choices_.game = load_team_game();
    team_ = stored.team;
    if (stored.dropped > 0) {
        // What is left is remembered, so that the same entries are not reported again.
        save_team(writer_, team_);
        hooks_.report(dropped_message(stored.dropped));
    }
    update_buttons();
    hooks_.team_changed();
    if (!team_.members.empty()) {
        ensure_load();
        start_cards_ahead();
    }
}

void TeamView::add_card() {
    auto* card = new TeamMemberCard(member_actions(), hooks_.open);
    // In the view from the start, hidden: never a window of its own, even for a moment.
    card->hide();
    // A cell for the time being: the fourth card made goes to row 3, column 0. Adding it also
    // gives the card its parent. Whoever adds cards calls place_cards() afterwards, which sees the
    // column count of 0 and lays them all out.
    members_grid_->addWidget(card, static_cast<int>(cards_.size()), 0);
    cards_.push_back(card);
    // Every card takes its place anew.
    card_columns_ = 0;
}

void TeamView::start_cards_ahead() {
    if (!std::exchange(cards_ahead_, true)) {
        // With the view as the timer's context, a view destroyed before the turn comes is not
        // called.
        QTimer::singleShot(0, this, &TeamView::make_cards_ahead);
    }
}

void TeamView::make_cards_ahead() {
    // The cards are counted anew each turn because show_team() may have made some in between: if
    // it made 4, the chain goes on after those 4 instead of making them twice.
    if (cards_.size() >= TEAM_SIZE) {
        // Each card added reset the column count, so the finished set still needs its places.
        place_cards();
        return;
    }
    // One card an event-loop turn, polished by the look already, so that the members
    // added later show without making any.
    add_card();
    cards_.back()->ensurePolished();
    QTimer::singleShot(0, this, &TeamView::make_cards_ahead);
}

void TeamView::prepare() {
    read_team();
    // read_team() starts a load only for a team with members; this call covers the empty one, and
    // does nothing when the load is there already.
    ensure_load();
    start_cards_ahead();
}

void TeamView::ensure_load() {
    if (load_) {
        return;
    }
    load_ = std::make_unique<TeamLoad>(store_, team_, choices_);
    connect(load_.get(), &TeamLoad::published, this, [this] { show_team(load_->shown()); });
    // Connected before the start, so that nothing published while starting is missed. The call
    // after it shows what the load already has, without waiting for its first signal.
    load_->start();
    show_team(load_->shown());
}

void TeamView::drop_load() {
    // The choices stay in the view, so a variant or game set while there is no load reaches the
    // next one when ensure_load() makes it.
    load_.reset();
}

bool TeamView::load_finished() const {
    return !load_ || !load_->running();
}

void TeamView::set_variant(SpanishVariant variant) {
    choices_.variant = variant;
    if (load_) {
        load_->set_variant(variant);
    }
}

void TeamView::set_dark(bool dark) {
    grid_->grid_model()->set_dark(dark);
}

std::size_t TeamView::place_of(const std::string& pokemon) const {
    const auto found =
        std::find_if(team_.members.begin(), team_.members.end(),
                     [&pokemon](const TeamMember& member) { return member.pokemon == pokemon; });
    // When nothing is found this is the distance to the end: 3 for a team of 3. The result is an
    // index only while it is below the team's size.
    return static_cast<std::size_t>(found - team_.members.begin());
}

bool TeamView::add(const std::string& pokemon, const QString& name) {
    // The remembered team must be in before the change; otherwise the save would replace it with a
    // team of just this member.
    read_team();
    // Tried on a copy, so that a refused member leaves the team, the settings and the load as they
    // were.
    Team next = team_;
    if (!add_member(next, pokemon)) {
        return false;
    }
    change_team(std::move(next));
    hooks_.report(QStringLiteral("%1 añadido al equipo.").arg(name));
    return true;
}

// Every edit of the team after the reading ends here, and needs read_team() to have run. The new
// team is put in place first, because saving, a newly made load, the buttons and the window's hook
// all read it from the view.
void TeamView::change_team(Team team) {
    team_ = std::move(team);
    save_team(writer_, team_);
    if (load_) {
        load_->set_team(team_);
    } else {
        ensure_load();
    }
    update_buttons();
    hooks_.team_changed();
}

void TeamView::on_game_chosen(int index) {
    choices_.game = game_at(game_box_, index);
    save_team_game(writer_, choices_.game);
    if (load_) {
        load_->set_game(choices_.game);
    }
}

void TeamView::update_buttons() {
    // Only these two depend on having members. Pasting works on an empty team as well, and then
    // replaces nothing and asks nothing.
    copy_->setEnabled(!team_.members.empty());
    clear_->setEnabled(!team_.members.empty());
}

void TeamView::show_team(const TeamShown& shown) {
    const OwnTime timing;
    // Counts the visible cards, the notes, the weak spots and all cards. isHidden() tells whether
    // a card itself was hidden, so the count holds while the whole view is out of sight. Going
    // from 2 members to 3 with six cards made changes the first number only; swapping one member
    // for another changes none.
    const auto widgets_shown = [this] {
        return std::array<std::size_t, 4>{
            static_cast<std::size_t>(
                std::count_if(cards_.begin(), cards_.end(),
                              [](const QWidget* card) { return !card->isHidden(); })),
            note_labels_.size(), weak_spot_labels_.size(), cards_.size()};
    };
    const auto widgets_before = widgets_shown();
    const TeamPageModel& page = shown.page;
    status_->setText(shown.status);
    status_->setVisible(!shown.status.isEmpty());
    show_game_choice(game_box_, game_note_, page.games);
    // The page can lag behind the team: just after the first member is added it may still be
    // empty, and the invitation must not show then.
    empty_->setVisible(page.members.empty() && team_.members.empty());

    // Holds the names of this page's members only; shown_name() falls back to the identifier for
    // the others.
    names_.clear();
    for (std::size_t at = 0; at < page.members.size(); ++at) {
        const TeamMemberModel& member = page.members[at];
        names_.insert_or_assign(member.pokemon, member.name);
        // The place rises by one a turn, so one new card is enough to catch up.
        if (at == cards_.size()) {
            add_card();
        }
        // The list of pictures may be shorter than the members; a place beyond its end gets an
        // empty picture.
        const PagePicture picture = at < shown.pictures.size() ? shown.pictures[at] : PagePicture{};
        // The last two arguments mark the team's ends: of 3 members, place 0 is the first and
        // place 2 the last, while a lone member is both.
        cards_[at]->show(member, picture, page.variant, at == 0, at + 1 == page.members.size());
        cards_[at]->show();
    }
    // With six cards and 2 members, places 2 to 5 are hidden and wait for later members.
    for (std::size_t at = page.members.size(); at < cards_.size(); ++at) {
        cards_[at]->hide();
    }
    members_->setVisible(!page.members.empty());
    // Comes after the filling because the columns are worked out from the first card's minimum
    // width, which its contents can change.
    place_cards();

    const auto make_note = [](const char* object_name) {
        // Keeps the pointer, not the characters, so the name given must outlive the maker; the
        // string literals below do.
        return [object_name](const QString& text) {
            QLabel* label = note_label(text);
            label->setObjectName(QString::fromLatin1(object_name));
            return label;
        };
    };
    const auto set_text = [](QLabel* label, const QString& text) { label->setText(text); };
    show_rows(note_labels_, static_cast<QBoxLayout*>(notes_->layout()), page.notes,
              make_note("TeamNote"), set_text);
    notes_->setVisible(!page.notes.empty());
    show_rows(weak_spot_labels_, static_cast<QBoxLayout*>(weak_spots_->layout()), page.weak_spots,
              make_note("TeamWeakSpot"), set_text);
    weak_spots_->setVisible(!page.weak_spots.empty());

    // The grid's column names follow the order of the page's members, as the cards do.
    std::vector<QString> columns;
    for (const TeamMemberModel& member : page.members) {
        columns.push_back(member.name);
    }
    grid_->grid_model()->show(page.defence, columns);
    const bool defence = !page.defence.empty();
    defence_title_->setVisible(defence);
    grid_->setVisible(defence);

    coverage_->show(page.coverage, page.uncovered);
    const bool coverage = !page.coverage.empty();
    coverage_title_->setVisible(coverage);
    coverage_->setVisible(coverage);
    update_buttons();
    // The Tab order is chained again only when widgets came or went.
    if (hooks_.relaid && widgets_shown() != widgets_before) {
        // This hook may be left empty, and calling an empty std::function throws, hence the test
        // before it.
        hooks_.relaid();
    }
}

}  // namespace velmoria
