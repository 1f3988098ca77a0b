// The team page in the window: "Mi equipo" (the search row's button, Ctrl+E) shows the
// team view in the result page's place, "Volver", Esc, a search, a link, back or forward
// show the result page again. The team is read once the names table came (after the
// first frame), or when it is first needed, and the team view is made then; "Añadir al
// equipo" on a Pokémon's page adds the Pokémon shown.
#include "page/answer_store.h"
#include "page/team.h"
#include "window/sections/head_section.h"
#include "window/sections/page_view.h"
#include "window/team_view.h"
#include "window/velmora_app.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>

#include <utility>

namespace velmoria {

void VelmoraApp::init_team() {
    // The shortcut works from the start; the view it opens is made at its first need.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    connect(shortcut, &QShortcut::activated, this, &VelmoraApp::toggle_team_view);
}

TeamView* VelmoraApp::team_view() {
    if (team_view_ != nullptr) {
        return team_view_;
    }
    auto* view = new TeamView(
        *store_, settings_writer_,
        TeamViewHooks{
            .open = [this](const QString& query) { open_pokemon(query); },
            .report = [this](const QString& message) { statusBar()->showMessage(message); },
            .back = [this] { show_page_view(); },
            .team_changed = [this] { update_add_button(); },
            .relaid = [this] { chain_page_tab_order(); }});
    view->set_variant(variant_);
    view->set_dark(current_theme_ == QLatin1String("dark"));
    auto* area = new QScrollArea;
    area->setObjectName(QStringLiteral("TeamScrollArea"));
    area->setWidgetResizable(true);
    area->setWidget(view);
    // Hidden in the stack behind the result page until it is turned to.
    result_stack_->addWidget(area);
    team_view_ = view;
    team_area_ = area;
    chain_page_tab_order();
    return team_view_;
}

void VelmoraApp::read_team() {
    if (std::exchange(team_asked_, true)) {
        return;
    }
    team_view()->set_pixel_ratio(devicePixelRatioF());
    team_view_->read_team();
}

bool VelmoraApp::team_view_shown() const {
    return team_area_ != nullptr && result_stack_->currentWidget() == team_area_;
}

void VelmoraApp::show_team_view() {
    // The team's names, and the text copied and pasted, come from the names table.
    take_names_table_now();
    read_team();
    team_view()->set_pixel_ratio(devicePixelRatioF());
    team_view_->prepare();
    result_stack_->setCurrentWidget(team_area_);
    // The page's game row is the page's: the team has its own.
    for (QWidget* part : {static_cast<QWidget*>(game_label_), static_cast<QWidget*>(game_box_),
                          static_cast<QWidget*>(game_note_)}) {
        part->hide();
    }
    team_button_->setChecked(true);
    chain_page_tab_order();
    team_view_->back_button()->setFocus(Qt::OtherFocusReason);
}

void VelmoraApp::show_page_view() {
    team_button_->setChecked(false);
    if (!team_view_shown()) {
        return;
    }
    // The keyboard was on the team page: it goes back to the button that opened it.
    const bool focus_inside = team_area_->isAncestorOf(QApplication::focusWidget());
    result_stack_->setCurrentIndex(0);
    game_label_->show();
    game_box_->show();
    game_note_->setVisible(!game_note_->text().isEmpty());
    if (focus_inside) {
        team_button_->setFocus(Qt::OtherFocusReason);
    }
}

void VelmoraApp::toggle_team_view() {
    if (team_view_shown()) {
        show_page_view();
    } else {
        show_team_view();
    }
}

void VelmoraApp::add_to_team() {
    const Page& shown_page = page_view_->shown_page();
    if (!load_ || !shown_page.head.record || shown_page.subject) {
        return;
    }
    read_team();
    team_view()->set_pixel_ratio(devicePixelRatioF());
    team_view_->add(load_->shown().found_name, shown_page.head.name);
}

void VelmoraApp::update_add_button() {
    const Page& shown_page = page_view_->shown_page();
    if (!load_ || !shown_page.head.record) {
        return;
    }
    read_team();
    const Team& team = team_view()->team();
    const std::string& shown = load_->shown().found_name;
    page_view_->head_section()->show_team_state(team_full(team),
                                                !shown.empty() && team_holds(team, shown));
}

}  // namespace velmoria
