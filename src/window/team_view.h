// "Mi equipo", the team page: the player's team, its own "Juego:" box, the buttons that
// copy the team as text, paste one and empty it, a card per member, the notes and weak
// spots, the defence grid and the coverage chips. The view holds the team (read from the
// settings once, after the window's first frame, and saved at every change) and the
// team's load (page/team_load.h), made when the team is first needed, and shows what the
// load publishes. The window shows it in the place of the result page.
#pragma once

#include "page/team.h"
#include "page/team_load.h"
#include "window/page_links.h"
#include "window/sections/team_member_card.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace velmoria {

class AnswerStore;
class SettingsWriter;
class TeamCoverageRow;
class TeamDefenceGrid;

// What the team view asks of the window.
struct TeamViewHooks {
    // A link of the page: a member's or a type's page.
    OpenPokemon open;
    // A line for the status line.
    std::function<void(const QString& message)> report;
    // "Volver" or Esc: the result page again.
    std::function<void()> back;
    // The team changed (what the window's "Añadir al equipo" button says depends on it).
    std::function<void()> team_changed;
    // The view made or hid widgets: the window chains the Tab order again.
    std::function<void()> relaid;
};

class TeamView : public QWidget {
    Q_OBJECT

public:
    // `store` and `writer` outlive the view (or its load: drop_load() first).
    TeamView(AnswerStore& store, SettingsWriter& writer, TeamViewHooks hooks);
    ~TeamView() override;

    // Reads the remembered team, once (later calls do nothing): damaged entries are
    // dropped and reported; a team with members starts its load.
    void read_team();
    // Before the view shows: the team read and its load started, so that what is had
    // shows at once.
    void prepare();
    // Drops the load and its requests; the team stays, and the next need makes a new one.
    void drop_load();

    const Team& team() const { return team_; }
    // Adds `pokemon` (an identifier) named `name`; false when the team is full or holds
    // it. Reports "Pikachu añadido al equipo.".
    bool add(const std::string& pokemon, const QString& name);

    void set_variant(SpanishVariant variant);
    void set_pixel_ratio(qreal ratio) { choices_.pixel_ratio = ratio; }
    // The look: the grid's colours.
    void set_dark(bool dark);

    // The team's load has no request under way (or there is none).
    bool load_finished() const;
    // Shows `shown` (what the load publishes), also while the view is out of sight: a team
    // read at start is built in the background, and opens at once.
    void show_team(const TeamShown& shown);

    QPushButton* back_button() const { return back_; }

    QVBoxLayout* view_layout() const { return layout_; }

protected:
    // The room the view is given (its scroll area's viewport) decides how many cards a
    // line holds.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void init_head();
    void init_body();
    void ensure_load();
    void change_team(Team team);
    void on_game_chosen(int index);
    // The member's place in the team, or the team's size when it is not there.
    std::size_t place_of(const std::string& pokemon) const;
    void update_buttons();
    // team_clipboard.cpp
    void copy_team();
    void paste_team();
    void clear_team();
    // team_cards.cpp
    MemberActions member_actions();
    // The member's name as last shown, else its identifier.
    QString shown_name(const std::string& pokemon) const;
    void follow_moved(const std::string& pokemon, int step);
    // As many cards a line as fit the room, up to three; the cards take their places
    // again only when that number changes.
    void place_cards();
    // A card for one more member, hidden in the view.
    void add_card();
    // The cards of a full team made ahead while the window idles, once there is a team to
    // show or the view opens (not at every start: an empty team never shown costs nothing).
    void start_cards_ahead();
    void make_cards_ahead();

    AnswerStore& store_;
    SettingsWriter& writer_;
    TeamViewHooks hooks_;
    Team team_;
    bool team_read_ = false;
    TeamChoices choices_;
    std::unique_ptr<TeamLoad> load_;
    bool dark_ = false;

    QVBoxLayout* layout_;
    QPushButton* back_ = nullptr;
    QComboBox* game_box_ = nullptr;
    QLabel* game_note_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* paste_ = nullptr;
    QPushButton* clear_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* empty_ = nullptr;
    QWidget* members_ = nullptr;
    QGridLayout* members_grid_ = nullptr;
    std::vector<TeamMemberCard*> cards_;
    int card_columns_ = 0;
    bool cards_ahead_ = false;
    std::map<std::string, QString> names_;
    QWidget* notes_ = nullptr;
    std::vector<QLabel*> note_labels_;
    QLabel* defence_title_ = nullptr;
    QWidget* weak_spots_ = nullptr;
    std::vector<QLabel*> weak_spot_labels_;
    TeamDefenceGrid* grid_ = nullptr;
    QLabel* coverage_title_ = nullptr;
    TeamCoverageRow* coverage_ = nullptr;
};

}  // namespace velmoria
